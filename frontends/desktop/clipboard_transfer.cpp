/*
 * Carries a save code through the system clipboard in both directions.
 */
#include "frontends/desktop/clipboard_transfer.h"

#include <SDL.h>

namespace desktop {

std::string ClipboardTransfer::Give(const std::string& code) {
  if (SDL_SetClipboardText(code.c_str()) != 0)
    return "THE CODE COULD NOT BE COPIED TO THE CLIPBOARD; WRITE IT DOWN:";
  return "THE CODE IS COPIED TO THE CLIPBOARD. PASTE IT INTO IMPORT ON YOUR OTHER DEVICE:";
}

void ClipboardTransfer::Ask(std::function<void(const std::string& text)> got) {
  char* text = SDL_GetClipboardText();  // "" when the clipboard holds no text
  // SDL allocates the returned text, so it is copied and then freed before the callback runs.
  const std::string held = text != nullptr ? text : "";
  SDL_free(text);
  got(held);
}

}  // namespace desktop
