#include "frontends/desktop/font_set.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/files/bounded_read.h"
#include "frontends/common/text_layout.h"

namespace desktop {

FontSet::~FontSet() {
  for (auto& [px, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* FontSet::At(int px) {
  px = std::max(px, frontend::kSmallestFontPx);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  if (!bytes_) {
    engine::Result<std::string> read = engine::ReadBoundedFile(path_, engine::kMaxFontFileBytes);
    if (!read) {
      SDL_SetError("%s", read.fault().Message().c_str());
      return nullptr;
    }
    bytes_ = std::move(*read);
  }
  TTF_Font* font =
      TTF_OpenFontRW(SDL_RWFromConstMem(bytes_->data(), static_cast<int>(bytes_->size())), 1, px);
  if (font == nullptr) return nullptr;
  // The layout measures with these glyph positions (unhinted advances on the 1/64 pixel).
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[px] = font;
  return font;
}

}  // namespace desktop
