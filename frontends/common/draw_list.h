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
#include "frontends/common/text_layout.h"

namespace frontend {

// The banner's label is asked for at no less than this.
inline constexpr float kReadableFontPx = 11;

enum class DrawKind : uint8_t {
  Fill,    // rect filled with color (blended)
  Sprite,  // the sprite `name` over rect, tinted with color
  Text,    // `name` (UTF-8) in rect, laid out (text_layout.h) into `lines` at fontPx
  Line,    // a thick line from `from` to `to` with round caps
};

struct DrawCommand {
  DrawKind kind = DrawKind::Fill;
  PixelRect rect;       // Fill, Sprite (already fitted to the picture's aspect), Text box
  engine::Color color;  // fill, tint, text or line colour
  std::string name;     // Sprite: the sprite's name; Text: the text
  // Sprite: drawn over the whole rect whatever its own aspect (else rect already has it).
  bool stretch = false;
  // Text only: the size it is drawn at (the size asked for, or smaller to fit) and its lines,
  // each where it goes; painters draw these and nothing else.
  int fontPx = 0;
  std::vector<TextLine> lines;
  bool fits = true;  // false: even the smallest size runs past the box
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
