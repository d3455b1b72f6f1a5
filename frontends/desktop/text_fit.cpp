/*
 * Renders white text at a size that suits its box, trying smaller fonts until the result fits or
 * the smallest size is reached. FitText() takes its fonts from a FontSet, which opens each size
 * once and owns it, so a surface outlives the fonts but a font pointer must not outlive the set.
 */
#include "frontends/desktop/text_fit.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "frontends/common/draw_list.h"

namespace desktop {

namespace {

constexpr int kSmallestFont = frontend::kSmallestFontPx;

int WrapAlign(engine::Text::Align align) {
  switch (align) {
    case engine::Text::Align::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case engine::Text::Align::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case engine::Text::Align::Center:
      break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

FontSet::~FontSet() {
  // SDL_ttf must still be running here, so the set has to go before TTF_Quit().
  for (auto& [px, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* FontSet::At(int px) {
  // Raised before the lookup, so all smaller requests share one entry.
  px = std::max(px, kSmallestFont);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(path_.c_str(), px);
  // A failure is not stored; the next request tries to open the file again.
  if (font == nullptr) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[px] = font;
  return font;
}

FittedText FitText(FontSet& fonts, const std::string& text, int px, int boxW, int boxH, bool wrap,
                   engine::Text::Align align) {
  const SDL_Color white{255, 255, 255, 255};
  const bool multiline = wrap || text.find('\n') != std::string::npos;
  FittedText out;
  // Shrink the text until it fits its box, as a label that cannot grow must.
  for (int size = std::max(px, kSmallestFont);;) {
    TTF_Font* font = fonts.At(size);
    if (font == nullptr) return out;
    out.px = size;
    if (!multiline) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, text.c_str(), &w, &h);
      if (w > boxW && size > kSmallestFont) {
        // Jumps by the ratio of the widths: size 40 at 300 pixels wide in a box of 200 goes to 40
        // * 200 / 300 = 26. The size - 1 makes sure that each round gets smaller, so the loop
        // ends.
        size = std::max(kSmallestFont, std::min(size - 1, size * boxW / std::max(w, 1)));
        continue;
      }
      out.surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
      // One line stays inside its box when its capitals do; the line's gap below may not.
      out.fits = w <= boxW && TTF_FontAscent(font) <= boxH;
      return out;
    }
    // The font is shared between texts, so its alignment is set before each rendering.
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    out.surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 wrap ? static_cast<Uint32>(std::max(boxW, 1)) : 0);
    if (out.surface != nullptr && out.surface->h > boxH && size > kSmallestFont) {
      SDL_FreeSurface(out.surface);
      out.surface = nullptr;
      // Nine tenths, rounded down (20 gives 18), is always smaller for a positive size.
      size = std::max(kSmallestFont, size * 9 / 10);
      continue;
    }
    out.fits = out.surface != nullptr && out.surface->h <= boxH && out.surface->w <= boxW;
    return out;
  }
}

}  // namespace desktop
