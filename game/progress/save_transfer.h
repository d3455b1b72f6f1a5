// How the platform hands the player a save code and takes one back: the desktop's clipboard, a
// text box on the web page, the driver's own clipboard. The game provides none itself; a
// frontend hands one to its game session, and without one EXPORT and IMPORT say so.
#pragma once

#include <functional>
#include <string>

namespace game {

class SaveTransfer {
 public:
  virtual ~SaveTransfer() = default;
  // Gives the player the code. Returns what the game tells them of it ("THE CODE IS COPIED TO
  // THE CLIPBOARD."), or "" when the platform shows the code itself.
  virtual std::string Give(const std::string& code) = 0;
  // Asks the player for a code. `got` runs on the main thread with the text they gave, at once
  // or later; never when they cancel.
  virtual void Ask(std::function<void(const std::string& text)> got) = 0;
};

// The clipboard the driver and the tests use: it keeps what was given and what is to be read.
class MemoryTransfer final : public SaveTransfer {
 public:
  // Called with each code given, before it is kept.
  std::function<void(const std::string& code)> onGive;
  std::string clipboard;
  std::string Give(const std::string& code) override {
    if (onGive) onGive(code);
    clipboard = code;
    return "THE CODE IS COPIED TO THE CLIPBOARD.";
  }
  void Ask(std::function<void(const std::string& text)> got) override { got(clipboard); }
};

}  // namespace game
