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

SDL_Rect ToSdl(const frontend::PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, SpriteSource& sprites, engine::Log& log,
                         std::string fontPath)
    : renderer_(renderer), sprite_source_(sprites), log_(log), font_path_(std::move(fontPath)) {}

SceneDrawer::~SceneDrawer() {
  DropTextures();
  for (auto& [px, font] : fonts_) TTF_CloseFont(font);
}

std::optional<std::string> SceneDrawer::Check() {
  if (Font(40) == nullptr) return "cannot open the font " + font_path_ + ": " + TTF_GetError();
  return std::nullopt;
}

void SceneDrawer::DropTextures() {
  for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : sprites_) SDL_DestroyTexture(c.texture);
  texts_.clear();
  sprites_.clear();
}

TTF_Font* SceneDrawer::Font(int px) {
  px = std::max(px, kSmallestFont);
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(font_path_.c_str(), px);
  if (font == nullptr) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[px] = font;
  return font;
}

SceneDrawer::Cached* SceneDrawer::TextTexture(const std::string& text, int px, int boxW, int boxH,
                                              bool wrap, engine::Text::Align align) {
  const auto key = std::make_tuple(text, px, boxW, boxH, wrap, static_cast<int>(align));
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.used = frame_;
    return &it->second;
  }
  const SDL_Color white{255, 255, 255, 255};
  const bool multiline = wrap || text.find('\n') != std::string::npos;
  SDL_Surface* surface = nullptr;
  // Shrink the text until it fits its box, as a label that cannot grow must.
  for (int size = px; size >= kSmallestFont;) {
    TTF_Font* font = Font(size);
    if (font == nullptr) return nullptr;
    if (!multiline) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, text.c_str(), &w, &h);
      if (w > boxW && size > kSmallestFont) {
        size = std::max(kSmallestFont, std::min(size - 1, size * boxW / std::max(w, 1)));
        continue;
      }
      surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
      break;
    }
    TTF_SetFontWrappedAlign(font, WrapAlign(align));
    surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                             wrap ? static_cast<Uint32>(std::max(boxW, 1)) : 0);
    if (surface != nullptr && surface->h > boxH && size > kSmallestFont) {
      SDL_FreeSurface(surface);
      surface = nullptr;
      size = std::max(kSmallestFont, size * 9 / 10);
      continue;
    }
    break;
  }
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
  Cached* t = SpriteTexture(c.name, c.rect.w, c.rect.h, c.stretch);
  if (t == nullptr) return;
  SDL_SetTextureColorMod(t->texture, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(t->texture, c.color.a);
  const SDL_Rect dst = ToSdl(c.rect);
  SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

void SceneDrawer::Text(const frontend::DrawCommand& c) {
  const frontend::PixelRect& box = c.rect;
  Cached* t = TextTexture(c.name, c.fontPx, box.w, box.h, c.wrap, c.align);
  if (t == nullptr) return;
  int x = box.x + (box.w - t->w) / 2;
  if (c.align == engine::Text::Align::Left) x = box.x;
  if (c.align == engine::Text::Align::Right) x = box.x + box.w - t->w;
  const SDL_Rect dst{x, box.y + (box.h - t->h) / 2, t->w, t->h};
  SDL_SetTextureColorMod(t->texture, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(t->texture, c.color.a);
  SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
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

void SceneDrawer::Draw(engine::Engine& engine, const adsdk::ScreenState& ads,
                       const frontend::PixelRect& viewport) {
  Paint(frontend::BuildFrame(
            engine, ads, [this](const std::string& name) { return sprite_source_.Aspect(name); }),
        viewport);
}

void SceneDrawer::Paint(const frontend::Frame& frame, const frontend::PixelRect& viewport) {
  ++frame_;
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, frame.background.r, frame.background.g, frame.background.b,
                         frame.background.a);
  SDL_RenderClear(renderer_);
  const SDL_Rect game{viewport.x, viewport.y, viewport.w, viewport.h};
  SDL_RenderSetViewport(renderer_, &game);
  for (const frontend::DrawCommand& c : frame.commands) {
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
  Sweep();
}

}  // namespace desktop
