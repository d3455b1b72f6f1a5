/*
 * Puts a text on the clipboard through SDL and, when given a callback, reports the outcome before
 * returning.
 */
#include "frontends/desktop/clipboard_share.h"

#include <SDL.h>

namespace desktop {

void ClipboardSharer::Share(const std::string& text, engine::ShareDone done) {
  const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
  if (!done) return;
  if (copied)
    done("THE RESULT IS COPIED: PASTE IT WHEREVER YOU SHARE");
  else
    done("THE RESULT COULD NOT BE COPIED: " + std::string(SDL_GetError()));
}

}  // namespace desktop
