// The game's page in the app store, opened by the rate buttons of the settings and the
// level-complete panels.
#pragma once

#include <string>

namespace game {

class StorePage {
 public:
  // Opens the store page; where it cannot be opened (no web browser), says so on screen and in
  // one log line.
  static void Rate();
  static inline const std::string kNoBrowserNotice = "NO WEB BROWSER TO OPEN THE STORE PAGE";
};

}  // namespace game
