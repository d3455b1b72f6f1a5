// One frame of the game as an ordered list of draw commands, in pixels from the top-left of the
// game's screen. Every frontend paints this list (SDL on the desktop, a canvas on the web), so a
// layout change or a new effect is made once, here, and looks the same everywhere.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "adsdk/screen.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontends/common/geometry.h"

namespace frontend {

// Texts shrink to fit their box, but never below this size in pixels.
inline constexpr int kSmallestFontPx = 8;
// The banner's label is asked for at no less than this.
inline constexpr float kReadableFontPx = 11;

enum class DrawKind : uint8_t {
  Fill,    // rect filled with color (blended)
  Sprite,  // the sprite `name` over rect, tinted with color
  Text,    // `name` (UTF-8) in rect: aligned across, centred down, shrunk until it fits
  Line,    // a thick line from `from` to `to` with round caps
};

struct DrawCommand {
  DrawKind kind = DrawKind::Fill;
  PixelRect rect;       // Fill, Sprite (already fitted to the picture's aspect), Text box
  engine::Color color;  // fill, tint, text or line colour
  std::string name;     // Sprite: the sprite's name; Text: the text
  // Sprite: drawn over the whole rect whatever its own aspect (else rect already has it).
  bool stretch = false;
  // Text only.
  int fontPx = 0;
  engine::Text::Align align = engine::Text::Align::Center;
  bool wrap = false;  // wrapped at the box's width (else only at newlines)
  // Line only, in pixels from the top-left.
  engine::Vec2 from, to;
  float width = 0;

  bool operator==(const DrawCommand&) const = default;
};

struct Frame {
  Size size;                                 // the game's screen in pixels
  engine::Color background{8, 10, 26, 255};  // behind everything, and the bars beside the screen
  std::vector<DrawCommand> commands;
};

// The picture's width / height for a sprite name, or 0 when unknown (then it is stretched).
using SpriteAspect = std::function<float(const std::string& sprite)>;

// The frame the engine's shown scenes and the ads on screen make now.
Frame BuildFrame(engine::Engine& engine, const adsdk::ScreenState& ads,
                 const SpriteAspect& aspectOf);

}  // namespace frontend
