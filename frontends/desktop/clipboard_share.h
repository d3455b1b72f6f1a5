// Sharing on the desktop: the text goes to the clipboard, to paste wherever the player likes.
#pragma once

#include "engine/services.h"

namespace desktop {

class ClipboardSharer final : public engine::TextSharer {
 public:
  // Needs SDL's video set up (the clipboard belongs to it).
  void Share(const std::string& text, engine::ShareDone done) override;
};

}  // namespace desktop
