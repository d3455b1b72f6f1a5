// The desktop's way of carrying a save code: EXPORT copies it to the clipboard, IMPORT reads
// whatever the clipboard holds.
#pragma once

#include "game/progress/save_transfer.h"

namespace desktop {

class ClipboardTransfer final : public game::SaveTransfer {
 public:
  std::string Give(const std::string& code) override;
  void Ask(std::function<void(const std::string& text)> got) override;
};

}  // namespace desktop
