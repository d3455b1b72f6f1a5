// Paints the shared frame list (frontends/common/draw_list.h) with an SDL renderer: sprites
// rasterised at the size they are shown, the lines of texts in DejaVu Sans Bold cached as
// textures and drawn where the list puts them, lines as thick round-capped strokes.
#pragma once

#include <array>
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
struct SDL_Surface;
struct SDL_Texture;

namespace desktop {

class SceneDrawer {
 public:
  // `target`, when given, is the surface the software renderer draws into: the backdrop is
  // then scaled straight into its pixels.
  SceneDrawer(SDL_Renderer* renderer, SDL_Surface* target, SpriteSource& sprites, engine::Log& log,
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
  // Paint in two steps, for a target smaller than the output: Plan() says which rectangles of
  // the output (pixels) the frame repaints, as Paint() would; then PaintArea() paints each
  // piece of them, the target's first row being output row `top`, and Finish() ends the frame.
  std::vector<frontend::PixelRect> Plan(const frontend::Frame& frame,
                                        const frontend::PixelRect& viewport, bool partial,
                                        frontend::Size output);
  void PaintArea(const frontend::PixelRect& area, int top);
  void Finish();
  // Draws with another renderer from now on (its textures made anew).
  void SetRenderer(SDL_Renderer* renderer, SDL_Surface* target);
  // The renderer's surface was made anew (the window's, after a change of size).
  void SetTarget(SDL_Surface* target) { target_ = target; }
  // Forgets every texture (the renderer lost them, or the screen changed size).
  void DropTextures();

  // Whether what a later solid picture hides is left unpainted (on unless a test compares).
  void SetSkipHidden(bool skip) { skip_hidden_ = skip; }

  size_t cachedTexts() const { return texts_.size(); }
  size_t cachedSprites() const { return sprites_.size(); }

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    SDL_Surface* opaque = nullptr;  // an opaque backdrop, in the target's format, scaled by us
    int w = 0, h = 0;
    uint64_t used = 0;                         // the frame that last drew it
    int pictureW = 0, pictureH = 0;            // the picture's own size
    std::array<frontend::PixelRect, 2> solid;  // where it is opaque, in its own pixels
  };
  void PaintCommand(const frontend::DrawCommand& c);
  // Where the command paints, in pixels of the game's screen.
  frontend::PixelRect Extent(const frontend::DrawCommand& c);
  // Where it hides everything painted before it (pixels of the game's screen).
  std::vector<frontend::PixelRect> Covers(const frontend::DrawCommand& c);
  void Fill(const frontend::DrawCommand& c);
  void Sprite(const frontend::DrawCommand& c);
  void Text(const frontend::DrawCommand& c);
  void Line(const frontend::DrawCommand& c);

  // One line of a text, white, at that size.
  Cached* LineTexture(const std::string& line, int px);
  Cached* SpriteTexture(const std::string& name, int w, int h, bool stretch, bool backdrop);
  // A picture stretched over the whole screen.
  bool IsBackdrop(const frontend::DrawCommand& c) const;
  // Scales an opaque backdrop into the target; false when it is to be drawn as a texture.
  bool Backdrop(const frontend::DrawCommand& c, Cached& t);
  void Sweep();

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  SpriteSource& sprite_source_;
  engine::Log& log_;
  FontSet fonts_;
  std::map<std::pair<std::string, int>, Cached> texts_;
  std::map<std::tuple<std::string, int, int, bool>, Cached> sprites_;
  std::vector<std::string> missing_reported_;
  uint64_t frame_ = 0;     // frames painted
  frontend::Size screen_;  // the game's screen in the frame being painted
  // The frame being painted, from Plan() to Finish().
  const frontend::Frame* frame_now_ = nullptr;
  std::vector<frontend::PixelRect> extents_;
  frontend::PixelRect viewport_;
  bool whole_ = false;
  frontend::PixelRect clip_;  // the output pixels being painted, and the target's first row
  int top_ = 0;
  bool skip_hidden_ = true;
  // The frame painted last, to repaint only what the next one changes.
  frontend::DamageTracker damage_;
};

}  // namespace desktop
