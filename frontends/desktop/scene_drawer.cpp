#include "frontends/desktop/scene_drawer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "frontends/desktop/backdrop_scaler.h"

namespace desktop {

namespace {

constexpr size_t kTextCacheLimit = 160;
constexpr size_t kSpriteCacheLimit = 96;

SDL_Rect ToSdl(const frontend::PixelRect& r) {
  return {r.x, r.y, r.w, r.h};
}

frontend::PixelRect Meet(const frontend::PixelRect& a, const frontend::PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return x1 > x0 && y1 > y0 ? frontend::PixelRect{x0, y0, x1 - x0, y1 - y0} : frontend::PixelRect{};
}

frontend::PixelRect Moved(const frontend::PixelRect& r, int dx, int dy) {
  return {r.x + dx, r.y + dy, r.w, r.h};
}

bool Contains(const frontend::PixelRect& outer, const frontend::PixelRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Up to two rectangles of fully opaque pixels through the picture's middle, a wide and a tall
// one (a rounded panel's whole face but its corners); none when its middle is see-through.
std::array<frontend::PixelRect, 2> SolidRects(SDL_Surface* s) {
  std::array<frontend::PixelRect, 2> solid{};
  if (s->format->BytesPerPixel != 4 || s->w < 1 || s->h < 1) return solid;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return solid;
  const Uint32 amask = s->format->Amask;
  auto at = [s](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                           static_cast<ptrdiff_t>(y) * s->pitch)[x];
  };
  auto solid_at = [&](int x, int y) { return amask == 0 || (at(x, y) & amask) == amask; };
  const int xm = s->w / 2, ym = s->h / 2;
  if (solid_at(xm, ym)) {
    // Wide: the middle row's solid run, grown up and down while every row is solid along it.
    int x0 = xm, x1 = xm + 1;
    while (x0 > 0 && solid_at(x0 - 1, ym)) --x0;
    while (x1 < s->w && solid_at(x1, ym)) ++x1;
    auto row_solid = [&](int y) {
      for (int x = x0; x < x1; ++x)
        if (!solid_at(x, y)) return false;
      return true;
    };
    int y0 = ym, y1 = ym + 1;
    while (y0 > 0 && row_solid(y0 - 1)) --y0;
    while (y1 < s->h && row_solid(y1)) ++y1;
    solid[0] = {x0, y0, x1 - x0, y1 - y0};
    // Tall: the middle column's run, grown sideways.
    int t0 = ym, t1 = ym + 1;
    while (t0 > 0 && solid_at(xm, t0 - 1)) --t0;
    while (t1 < s->h && solid_at(xm, t1)) ++t1;
    auto column_solid = [&](int x) {
      for (int y = t0; y < t1; ++y)
        if (!solid_at(x, y)) return false;
      return true;
    };
    int l0 = xm, l1 = xm + 1;
    while (l0 > 0 && column_solid(l0 - 1)) --l0;
    while (l1 < s->w && column_solid(l1)) ++l1;
    solid[1] = {l0, t0, l1 - l0, t1 - t0};
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return solid;
}

bool Opaque(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) return s->format->BytesPerPixel == 4;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                      static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & s->format->Amask) != s->format->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, SDL_Surface* target, SpriteSource& sprites,
                         engine::Log& log, std::string fontPath)
    : renderer_(renderer),
      target_(target),
      sprite_source_(sprites),
      log_(log),
      fonts_(std::move(fontPath)) {}

std::optional<std::string> SceneDrawer::Check() {
  if (fonts_.At(40) == nullptr)
    return "cannot open the font " + fonts_.path() + ": " + TTF_GetError();
  return std::nullopt;
}

void SceneDrawer::SetRenderer(SDL_Renderer* renderer, SDL_Surface* target) {
  DropTextures();
  renderer_ = renderer;
  target_ = target;
}

SceneDrawer::~SceneDrawer() {
  DropTextures();
}

void SceneDrawer::DropTextures() {
  damage_.Forget();
  for (auto& [key, c] : texts_) SDL_DestroyTexture(c.texture);
  for (auto& [key, c] : sprites_) {
    if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
    SDL_FreeSurface(c.opaque);
  }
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
  Cached c;
  c.texture = texture;
  c.w = surface->w;
  c.h = surface->h;
  c.used = frame_;
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return &(texts_[key] = c);
}

SceneDrawer::Cached* SceneDrawer::SpriteTexture(const std::string& name, int w, int h, bool stretch,
                                                bool backdrop) {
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
  // An opaque backdrop is kept in the target's own format and scaled into it by us: SDL would
  // scale the whole of it into a window-sized scratch copy before blending, for every piece.
  if (backdrop && target_ != nullptr && Opaque(surface))
    if (SDL_Surface* opaque = SDL_ConvertSurface(surface, target_->format, 0)) {
      SDL_FreeSurface(surface);
      // The byte a format leaves unused set, as the renderer's own blits leave it.
      const Uint32 f = opaque->format->Rmask | opaque->format->Gmask | opaque->format->Bmask;
      for (int y = 0; y < opaque->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(opaque->pixels) +
                                              static_cast<ptrdiff_t>(y) * opaque->pitch);
        for (int x = 0; x < opaque->w; ++x) row[x] |= ~f;
      }
      Cached made;
      made.opaque = opaque;
      made.w = w;
      made.h = h;
      made.used = frame_;
      return &(sprites_[key] = made);
    }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Cached made;
  made.texture = texture;
  made.w = w;
  made.h = h;
  made.used = frame_;
  made.pictureW = surface->w;
  made.pictureH = surface->h;
  made.solid = SolidRects(surface);
  SDL_FreeSurface(surface);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return &(sprites_[key] = made);
}

void SceneDrawer::Sweep() {
  // Keep what this frame drew; drop the rest once a cache grows past its limit.
  auto sweep = [this](auto& cache, size_t limit) {
    if (cache.size() <= limit) return;
    for (auto it = cache.begin(); it != cache.end();) {
      if (it->second.used != frame_) {
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        SDL_FreeSurface(it->second.opaque);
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

bool SceneDrawer::IsBackdrop(const frontend::DrawCommand& c) const {
  return c.stretch && c.rect.x <= 0 && c.rect.y <= 0 && c.rect.x + c.rect.w >= screen_.w &&
         c.rect.y + c.rect.h >= screen_.h;
}

bool SceneDrawer::Backdrop(const frontend::DrawCommand& c, Cached& t) {
  if (t.opaque == nullptr || target_ == nullptr) return false;
  if (c.color.r != 255 || c.color.g != 255 || c.color.b != 255 || c.color.a != 255) return false;
  SDL_RenderFlush(renderer_);  // what was drawn before it reaches the pixels first
  // The game's screen clips, as the renderer's viewport does.
  const frontend::PixelRect clip = Moved(Meet(clip_, viewport_), 0, -top_);
  const frontend::PixelRect rect = Moved(c.rect, viewport_.x, viewport_.y - top_);
  if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return false;
  ScaleOpaqueInto(
      {static_cast<uint32_t*>(t.opaque->pixels), t.opaque->w, t.opaque->h, t.opaque->pitch},
      {static_cast<uint32_t*>(target_->pixels), target_->w, target_->h, target_->pitch}, rect,
      clip);
  if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
  return true;
}

void SceneDrawer::Sprite(const frontend::DrawCommand& c) {
  const frontend::Size size = sprite_source_.RasterSize(c, screen_);
  Cached* t = SpriteTexture(c.name, size.w, size.h, c.stretch, IsBackdrop(c));
  if (t == nullptr) return;
  if (t->texture == nullptr) {
    Backdrop(c, *t);
    return;
  }
  SDL_SetTextureColorMod(t->texture, c.color.r, c.color.g, c.color.b);
  SDL_SetTextureAlphaMod(t->texture, c.color.a);
  const SDL_Rect dst = ToSdl(c.rect);
  SDL_RenderCopy(renderer_, t->texture, nullptr, &dst);
}

frontend::PixelRect SceneDrawer::Extent(const frontend::DrawCommand& c) {
  if (c.kind != frontend::DrawKind::Text) return frontend::CommandBounds(c);
  // Exactly where its lines' pictures land (Text() draws nothing else): inside the box for a
  // short word, past it for letters that could not shrink into it.
  frontend::PixelRect r;
  for (const frontend::TextLine& line : c.lines) {
    const Cached* t = line.text.empty() ? nullptr : LineTexture(line.text, c.fontPx);
    if (t == nullptr) continue;
    const frontend::PixelRect drawn{line.box.x, line.box.y, t->w, t->h};
    if (r.w <= 0 || r.h <= 0) {
      r = drawn;
      continue;
    }
    const int x0 = std::min(r.x, drawn.x), y0 = std::min(r.y, drawn.y);
    const int x1 = std::max(r.x + r.w, drawn.x + drawn.w);
    const int y1 = std::max(r.y + r.h, drawn.y + drawn.h);
    r = {x0, y0, x1 - x0, y1 - y0};
  }
  return r;
}

std::vector<frontend::PixelRect> SceneDrawer::Covers(const frontend::DrawCommand& c) {
  if (c.color.a != 255) return {};
  if (c.kind == frontend::DrawKind::Fill) return {c.rect};
  if (c.kind != frontend::DrawKind::Sprite) return {};
  // Made now if it is new: it reaches the area, so it is drawn unless it is hidden itself.
  const frontend::Size size = sprite_source_.RasterSize(c, screen_);
  const Cached* found = SpriteTexture(c.name, size.w, size.h, c.stretch, IsBackdrop(c));
  if (found == nullptr) return {};
  const Cached& t = *found;
  if (t.opaque != nullptr) return {c.rect};  // scaled over all of it
  // Where the picture is solid, as long as it is drawn at its own size.
  if (t.pictureW != c.rect.w || t.pictureH != c.rect.h) return {};
  std::vector<frontend::PixelRect> covers;
  for (const frontend::PixelRect& r : t.solid)
    if (r.w > 0 && r.h > 0) covers.push_back(Moved(r, c.rect.x, c.rect.y));
  return covers;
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
  const int n = static_cast<int>(outline.size());
  if (n < 3) return;
  const SDL_Color color{c.color.r, c.color.g, c.color.b, c.color.a};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(outline.size());
  for (const engine::Vec2& p : outline) vertices.push_back({{p.x, p.y}, color, {0, 0}});
  // The outline is a half circle around one end, then one around the other. Each cap is a fan
  // from its own first point, and the body between them two triangles: the same convex shape
  // as one fan from the middle, so the same pixels, each blended once, but every triangle stays
  // small instead of reaching from the middle to the caps (the renderer tests every pixel of a
  // triangle's bounding box).
  std::vector<int> indices;
  const int half = n / 2;
  auto triangle = [&indices](int p, int q, int r) {
    indices.push_back(p);
    indices.push_back(q);
    indices.push_back(r);
  };
  if (n % 2 == 0 && half >= 2) {
    for (int k = 1; k + 1 < half; ++k) triangle(0, k, k + 1);
    for (int k = half + 1; k + 1 < n; ++k) triangle(half, k, k + 1);
    triangle(half - 1, half, n - 1);
    triangle(n - 1, 0, half - 1);
  } else {
    // Not two caps: one fan from the first point.
    for (int k = 1; k + 1 < n; ++k) triangle(0, k, k + 1);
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

std::vector<frontend::PixelRect> SceneDrawer::Plan(const frontend::Frame& frame,
                                                   const frontend::PixelRect& viewport,
                                                   bool partial, frontend::Size output) {
  ++frame_;
  screen_ = frame.size;
  frame_now_ = &frame;
  viewport_ = viewport;
  extents_.clear();
  extents_.reserve(frame.commands.size());
  for (const frontend::DrawCommand& c : frame.commands) extents_.push_back(Extent(c));

  std::optional<std::vector<frontend::PixelRect>> damage = damage_.Next(frame, extents_, viewport);
  whole_ = !partial || !damage;
  if (whole_) return {{0, 0, output.w, output.h}};
  std::vector<frontend::PixelRect> areas;
  for (const frontend::PixelRect& r : *damage) areas.push_back(Moved(r, viewport.x, viewport.y));
  return areas;
}

void SceneDrawer::PaintArea(const frontend::PixelRect& area, int top) {
  if (frame_now_ == nullptr) return;
  const frontend::Frame& frame = *frame_now_;
  clip_ = area;
  top_ = top;
  // The area is cleared and gets every command that reaches into it, in order, so that it ends
  // up as a whole repaint would have left it (the bars beside the game's screen included).
  const SDL_Rect cleared = ToSdl(Moved(area, 0, -top));
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, frame.background.r, frame.background.g, frame.background.b,
                         frame.background.a);
  SDL_RenderFillRect(renderer_, &cleared);
  const frontend::PixelRect in_game = Moved(Meet(area, viewport_), -viewport_.x, -viewport_.y);
  if (in_game.w <= 0) return;
  const SDL_Rect game{viewport_.x, viewport_.y - top, viewport_.w, viewport_.h};
  SDL_RenderSetViewport(renderer_, &game);
  const SDL_Rect clip = ToSdl(in_game);
  SDL_RenderSetClipRect(renderer_, &clip);
  std::vector<size_t> reaching;
  for (size_t k = 0; k < frame.commands.size(); ++k)
    if (frontend::Intersects(extents_[k], in_game)) reaching.push_back(k);
  // What a later solid picture or fill hides here is not painted at all: under the board
  // during a drag, the backdrop and the tray.
  std::vector<std::vector<frontend::PixelRect>> covers(reaching.size());
  if (skip_hidden_)
    for (size_t i = 0; i < reaching.size(); ++i) covers[i] = Covers(frame.commands[reaching[i]]);
  for (size_t i = 0; i < reaching.size(); ++i) {
    const frontend::PixelRect here = Meet(extents_[reaching[i]], in_game);
    bool hidden = false;
    for (size_t j = i + 1; j < reaching.size() && !hidden; ++j)
      for (const frontend::PixelRect& cover : covers[j])
        if (Contains(cover, here)) {
          hidden = true;
          break;
        }
    if (!hidden) PaintCommand(frame.commands[reaching[i]]);
  }
}

void SceneDrawer::Finish() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (whole_) Sweep();
  frame_now_ = nullptr;
}

std::vector<frontend::PixelRect> SceneDrawer::Paint(const frontend::Frame& frame,
                                                    const frontend::PixelRect& viewport,
                                                    bool partial) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  std::vector<frontend::PixelRect> areas = Plan(frame, viewport, partial, {w, h});
  for (const frontend::PixelRect& area : areas) PaintArea(area, 0);
  Finish();
  return areas;
}

}  // namespace desktop
