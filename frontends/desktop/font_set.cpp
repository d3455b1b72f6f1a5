#include "frontends/desktop/font_set.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "frontends/common/text_layout.h"

namespace desktop {

FontSet::~FontSet() {
  for (auto& [px, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* FontSet::At(int px) {
  px = std::max(px, frontend::kSmallestFontPx);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), px);
  if (font == nullptr) return nullptr;
  // The layout measures with these glyph positions (unhinted advances on the 1/64 pixel).
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[px] = font;
  return font;
}

}  // namespace desktop
