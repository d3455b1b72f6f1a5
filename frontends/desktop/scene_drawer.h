// Paints the shared frame list (frontends/common/draw_list.h) with an SDL renderer: sprites
// rasterised at the size they are shown, the lines of texts in DejaVu Sans Bold cached as
// textures and drawn where the list puts them, lines as thick round-capped strokes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "adsdk/screen.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "frontends/common/draw_list.h"
#include "frontends/common/frame_damage.h"
#include "frontends/common/geometry.h"
#include "frontends/desktop/font_set.h"
#include "frontends/desktop/sprite_source.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

class SceneDrawer {
 public:
  SceneDrawer(SDL_Renderer* renderer, SpriteSource& sprites, engine::Log& log,
              std::string fontPath);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Checks that the font opens; the reason on failure.
  std::optional<std::string> Check();
  // Paints a frame into the viewport: all of it, or (partial, for a target that keeps its
  // pixels between frames) only where it differs from the frame painted last. Returns the
  // rectangles painted, in the renderer's output pixels; empty when nothing changed.
  std::vector<frontend::PixelRect> Paint(const frontend::Frame& frame,
                                         const frontend::PixelRect& viewport, bool partial = false);
  // Forgets every texture (the renderer lost them, or the screen changed size).
  void DropTextures();

  size_t cachedTexts() const { return texts_.size(); }
  size_t cachedSprites() const { return sprites_.size(); }

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;  // the frame that last drew it
  };
  void PaintCommand(const frontend::DrawCommand& c);
  // Where the command paints, in pixels of the game's screen.
  frontend::PixelRect Extent(const frontend::DrawCommand& c);
  void Fill(const frontend::DrawCommand& c);
  void Sprite(const frontend::DrawCommand& c);
  void Text(const frontend::DrawCommand& c);
  void Line(const frontend::DrawCommand& c);

  // One line of a text, white, at that size.
  Cached* LineTexture(const std::string& line, int px);
  Cached* SpriteTexture(const std::string& name, int w, int h, bool stretch);
  void Sweep();

  SDL_Renderer* renderer_;
  SpriteSource& sprite_source_;
  engine::Log& log_;
  FontSet fonts_;
  std::map<std::pair<std::string, int>, Cached> texts_;
  std::map<std::tuple<std::string, int, int, bool>, Cached> sprites_;
  std::vector<std::string> missing_reported_;
  uint64_t frame_ = 0;     // frames painted
  frontend::Size screen_;  // the game's screen in the frame being painted
  // The frame painted last, to repaint only what the next one changes.
  frontend::DamageTracker damage_;
};

}  // namespace desktop
