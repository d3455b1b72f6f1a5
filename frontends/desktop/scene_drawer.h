// Draws the engine's scene tree and the simulated networks' ads with an SDL renderer: sprites
// rasterised at the size they are shown, texts in DejaVu Sans Bold cached as textures, the
// selection's lines as thick round-capped strokes.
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
#include "frontends/desktop/geometry.h"
#include "frontends/desktop/sprite_source.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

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
  // Draws one frame (without presenting it).
  // The game's screen is the viewport (pixels from the top-left); the rest of the window is
  // left dark.
  void Draw(engine::Engine& engine, const adsdk::ScreenState& ads, const PixelRect& viewport);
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
  struct DeferredText {
    const engine::Object* object;
    const engine::Text* text;
  };

  void DrawObject(const engine::Object& o);
  void DrawImage(const engine::Object& o, const engine::Image& image);
  void DrawText(const engine::Object& o, const engine::Text& text);
  void DrawLine(const engine::LineRenderer& line);
  void DrawBanner(const adsdk::BannerScreenState& banner);
  void DrawFullscreen(const adsdk::FullscreenScreenState& ad);
  void FlushDeferred();

  void Fill(const engine::Rect& r, engine::Color c);
  // Draws a text inside the rectangle: aligned across, centred down, shrunk to fit.
  void TextIn(const engine::Rect& r, const std::string& text, float px, engine::Color color,
              engine::Text::Align align, bool wrap);
  void SpriteIn(const engine::Rect& r, const std::string& sprite, bool keepAspect,
                engine::Color tint);

  TTF_Font* Font(int px);
  Cached* TextTexture(const std::string& text, int px, int boxW, int boxH, bool wrap,
                      engine::Text::Align align);
  Cached* SpriteTexture(const std::string& name, int w, int h, bool stretch);
  void Sweep();

  SDL_Renderer* renderer_;
  SpriteSource& sprite_source_;
  engine::Log& log_;
  std::string font_path_;
  std::map<int, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, int, int, bool, int>, Cached> texts_;
  std::map<std::tuple<std::string, int, int, bool>, Cached> sprites_;
  std::vector<std::string> missing_reported_;
  std::vector<DeferredText> deferred_;

  // Per frame.
  uint64_t frame_ = 0;
  Size drawable_;
  float scale_ = 1;
  engine::Engine* engine_ = nullptr;
};

}  // namespace desktop
