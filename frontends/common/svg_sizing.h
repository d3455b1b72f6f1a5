// Rasterising SVG sprites at the size they are drawn: the root element is rewritten to ask for
// that pixel size, so SDL_image draws them sharp instead of scaling a bitmap.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources.h"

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

// The largest sprite file read: the game's biggest is a few KB.
inline constexpr std::uintmax_t kMaxSvgBytes = 1024 * 1024;

// The sprites' SVG files (sprites/NAME.svg under the assets), each read once, and their shapes:
// one cache for the frame's layout and the painters.
class SpriteFiles {
 public:
  explicit SpriteFiles(const engine::Resources& resources) : resources_(resources) {}
  // The file's text, or null when there is none that can be read.
  const std::string* Svg(const std::string& name);
  // The picture's width / height, or 0 when it is unknown (it is then stretched over its box).
  float Aspect(const std::string& name);
  // The file a sprite's SVG is read from, for messages.
  std::string PathOf(const std::string& name) const;

 private:
  const engine::Resources& resources_;
  std::map<std::string, engine::Result<std::string>> texts_;
  std::map<std::string, float> aspects_;
};

}  // namespace frontend
