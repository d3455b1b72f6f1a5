#include "frontends/desktop/scene_drawer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

constexpr size_t kTextCacheLimit = 160;
constexpr size_t kSpriteCacheLimit = 96;

SDL_Rect ToSdl(const frontend::PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, SpriteSource& sprites, engine::Log& log,
                         std::string fontPath)
    : renderer_(renderer), sprite_source_(sprites), log_(log), fonts_(std::move(fontPath)) {}

SceneDrawer::~SceneDrawer() {
  DropTextures();
}

std::optional<std::string> SceneDrawer::Check() {
  if (fonts_.At(40) == nullptr)
    return "cannot open the font " + fonts_.path() + ": " + TTF_GetError();
  return std::nullopt;
}

void SceneDrawer::DropTextures() {
  damage_.Forget();
  for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : sprites_) SDL_DestroyTexture(c.texture);
  texts_.clear();
  sprites_.clear();
}

SceneDrawer::Cached* SceneDrawer::LineTexture(const std::string& line, int px) {
  const auto key = std::make_pair(line, px);
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.used = frame_;
    return &it->second;
  }
  TTF_Font* font = fonts_.At(px);
  if (font == nullptr) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), {255, 255, 255, 255});
  if (surface == nullptr) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Cached c{texture, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return &(texts_[key] = c);
}

SceneDrawer::Cached* SceneDrawer::SpriteTexture(const std::string& name, int w, int h,
                                                bool stretch) {
  const auto key = std::make_tuple(name, w, h, stretch);
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    it->second.used = frame_;
    return &it->second;
  }
  SDL_Surface* surface = sprite_source_.Surface(name, w, h, stretch);
  if (surface == nullptr) {
    if (std::find(missing_reported_.begin(), missing_reported_.end(), name) ==
        missing_reported_.end()) {
      missing_reported_.push_back(name);
      log_.Warning("sprite '" + name + "': cannot load " + sprite_source_.PathOf(name) +
                   " (nor .png): " + IMG_GetError());
    }
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return &(sprites_[key] = Cached{texture, w, h, frame_});
}

void SceneDrawer::Sweep() {
  // Keep what this frame drew; drop the rest once a cache grows past its limit.
  auto sweep = [this](auto& cache, size_t limit) {
    if (cache.size() <= limit) return;
    for (auto it = cache.begin(); it != cache.end();) {
      if (it->second.used != frame_) {
        SDL_DestroyTexture(it->second.texture);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  };
  sweep(texts_, kTextCacheLimit);
  sweep(sprites_, kSpriteCacheLimit);
}

void SceneDrawer::Fill(const frontend::DrawCommand& c) {
  const SDL_Rect rect = ToSdl(c.rect);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
  SDL_RenderFillRect(renderer_, &rect);
}

void SceneDrawer::Sprite(const frontend::DrawCommand& c) {
  const frontend::Size size = sprite_source_.RasterSize(c, screen_);
  Cached* t = SpriteTexture(c.name, size.w, size.h, c.stretch);
  if (t == nullptr) return;
  SDL_SetTextureColorMod(t->texture, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(t->texture, c.color.a);
  const SDL_Rect dst = ToSdl(c.rect);
  SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

frontend::PixelRect SceneDrawer::Extent(const frontend::DrawCommand& c) {
  frontend::PixelRect r = frontend::CommandBounds(c);
  if (c.kind != frontend::DrawKind::Text) return r;
  // Letters may reach past a box they could not shrink into.
  for (const frontend::TextLine& line : c.lines) {
    const Cached* t = line.text.empty() ? nullptr : LineTexture(line.text, c.fontPx);
    if (t == nullptr) continue;
    const int x0 = std::min(r.x, line.box.x), y0 = std::min(r.y, line.box.y);
    const int x1 = std::max(r.x + r.w, line.box.x + t->w);
    const int y1 = std::max(r.y + r.h, line.box.y + t->h);
    r = {x0, y0, x1 - x0, y1 - y0};
  }
  return r;
}

void SceneDrawer::Text(const frontend::DrawCommand& c) {
  for (const frontend::TextLine& line : c.lines) {
    Cached* t = line.text.empty() ? nullptr : LineTexture(line.text, c.fontPx);
    if (t == nullptr) continue;
    const SDL_Rect dst{line.box.x, line.box.y, t->w, t->h};
    SDL_SetTextureColorMod(t->texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(t->texture, c.color.a);
    SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
  }
}

void SceneDrawer::Line(const frontend::DrawCommand& c) {
  const std::vector<engine::Vec2> outline = frontend::RoundCappedLine(c.from, c.to, c.width);
  if (outline.size() < 3) return;
  // A fan around the middle of the line: one convex shape, so no pixel is blended twice.
  const SDL_Color color{c.color.r, c.color.g, c.color.b, c.color.a};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(outline.size() + 1);
  vertices.push_back({{(c.from.x + c.to.x) * 0.5f, (c.from.y + c.to.y) * 0.5f}, color, {0, 0}});
  for (const engine::Vec2& p : outline) vertices.push_back({{p.x, p.y}, color, {0, 0}});
  std::vector<int> indices;
  const int n = static_cast<int>(outline.size());
  for (int k = 0; k < n; ++k) {
    indices.push_back(0);
    indices.push_back(1 + k);
    indices.push_back(1 + (k + 1) % n);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

void SceneDrawer::PaintCommand(const frontend::DrawCommand& c) {
  switch (c.kind) {
    case frontend::DrawKind::Fill:
      Fill(c);
      break;
    case frontend::DrawKind::Sprite:
      Sprite(c);
      break;
    case frontend::DrawKind::Text:
      Text(c);
      break;
    case frontend::DrawKind::Line:
      Line(c);
      break;
  }
}

std::vector<frontend::PixelRect> SceneDrawer::Paint(const frontend::Frame& frame,
                                                    const frontend::PixelRect& viewport,
                                                    bool partial) {
  ++frame_;
  screen_ = frame.size;
  std::vector<frontend::PixelRect> extents;
  extents.reserve(frame.commands.size());
  for (const frontend::DrawCommand& c : frame.commands) extents.push_back(Extent(c));

  std::optional<std::vector<frontend::PixelRect>> damage = damage_.Next(frame, extents, viewport);
  if (!partial) damage.reset();

  const SDL_Rect game{viewport.x, viewport.y, viewport.w, viewport.h};
  if (!damage) {
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, frame.background.r, frame.background.g, frame.background.b,
                           frame.background.a);
    SDL_RenderClear(renderer_);
    SDL_RenderSetViewport(renderer_, &game);
    for (const frontend::DrawCommand& c : frame.commands) PaintCommand(c);
    Sweep();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {{0, 0, w, h}};
  }
  // Only the damaged rectangles: each is cleared and gets every command that reaches into it,
  // in order, so it ends up as a whole repaint would have left it.
  SDL_RenderSetViewport(renderer_, &game);
  std::vector<frontend::PixelRect> painted;
  for (const frontend::PixelRect& r : *damage) {
    const SDL_Rect clip = ToSdl(r);
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, frame.background.r, frame.background.g, frame.background.b,
                           frame.background.a);
    SDL_RenderFillRect(renderer_, &clip);
    for (size_t k = 0; k < frame.commands.size(); ++k)
      if (frontend::Intersects(extents[k], r)) PaintCommand(frame.commands[k]);
    painted.push_back({r.x + viewport.x, r.y + viewport.y, r.w, r.h});
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  return painted;
}

}  // namespace desktop
