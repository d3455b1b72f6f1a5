// Rasterising SVG sprites at the size they are drawn: the root element is rewritten to ask for
// that pixel size, so SDL_image draws them sharp instead of scaling a bitmap.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace frontend {

struct SvgSize {
  float w = 0, h = 0;
};

// The size the document's root element asks for: its width and height, else its viewBox.
std::optional<SvgSize> SvgNaturalSize(std::string_view svg);

// The document with its root element asking for w x h pixels. With stretch the drawing fills
// them exactly whatever its own aspect; without, it keeps its aspect, centred. Nothing when the
// text has no <svg> root element with a usable size.
std::optional<std::string> SvgAtSize(std::string_view svg, int w, int h, bool stretch);

}  // namespace frontend
