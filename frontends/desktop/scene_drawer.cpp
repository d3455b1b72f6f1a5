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
constexpr int kSmallestFont = 8;

bool UnderGrid(const engine::Object& o) {
  for (const engine::Object* p = o.parent(); p != nullptr; p = p->parent())
    if (p->GetComponent<engine::GridLayout>() != nullptr) return true;
  return false;
}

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

SDL_Rect ToSdl(const PixelRect& r) {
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

void SceneDrawer::Fill(const engine::Rect& r, engine::Color c) {
  const SDL_Rect rect = ToSdl(ToPixelRect(r, drawable_.h));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRect(renderer_, &rect);
}

void SceneDrawer::SpriteIn(const engine::Rect& area, const std::string& sprite, bool keepAspect,
                           engine::Color tint) {
  const PixelRect px = SpritePixels(area, keepAspect,
                                    keepAspect ? sprite_source_.Aspect(sprite) : 0.0f, drawable_.h);
  if (px.w <= 0 || px.h <= 0) return;
  Cached* c = SpriteTexture(sprite, px.w, px.h, !keepAspect);
  if (c == nullptr) return;
  SDL_SetTextureColorMod(c->texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(c->texture, tint.a);
  const SDL_Rect dst = ToSdl(px);
  SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
}

void SceneDrawer::TextIn(const engine::Rect& r, const std::string& text, float px,
                         engine::Color color, engine::Text::Align align, bool wrap) {
  if (text.empty() || color.a == 0) return;
  const PixelRect box = ToPixelRect(r, drawable_.h);
  if (box.w <= 0 || box.h <= 0) return;
  Cached* c = TextTexture(text, std::max(kSmallestFont, static_cast<int>(std::lround(px))), box.w,
                          box.h, wrap, align);
  if (c == nullptr) return;
  int x = box.x + (box.w - c->w) / 2;
  if (align == engine::Text::Align::Left) x = box.x;
  if (align == engine::Text::Align::Right) x = box.x + box.w - c->w;
  const SDL_Rect dst{x, box.y + (box.h - c->h) / 2, c->w, c->h};
  SDL_SetTextureColorMod(c->texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(c->texture, color.a);
  SDL_RenderCopy(renderer_, c->texture, nullptr, &dst);
}

void SceneDrawer::DrawImage(const engine::Object& o, const engine::Image& image) {
  const engine::Rect r = o.ScreenRect();
  if (image.sprite().empty()) {
    Fill(r, image.color);
    return;
  }
  SpriteIn(r, image.sprite(), image.preserveAspect, image.color);
}

void SceneDrawer::DrawText(const engine::Object& o, const engine::Text& text) {
  TextIn(o.ScreenRect(), text.text(), text.fontSize * scale_, text.color(), text.align, text.wrap);
}

void SceneDrawer::DrawLine(const engine::LineRenderer& line) {
  if (!line.visible() || line.positionCount() < 2) return;
  const engine::Screen& screen = engine_->screen();
  const engine::Camera& camera = engine_->camera();
  const float pixels_per_unit =
      static_cast<float>(screen.height) / std::max(camera.orthographicSize * 2.0f, 1e-6f);
  const float width = std::max(line.startWidth, line.endWidth) * pixels_per_unit;
  const SDL_Color color{line.color.r, line.color.g, line.color.b, line.color.a};
  for (int i = 0; i + 1 < line.positionCount(); ++i) {
    engine::Vec2 a = camera.WorldToScreenPoint(screen, line.GetPosition(i));
    engine::Vec2 b = camera.WorldToScreenPoint(screen, line.GetPosition(i + 1));
    a.y = static_cast<float>(drawable_.h) - a.y;
    b.y = static_cast<float>(drawable_.h) - b.y;
    const std::vector<engine::Vec2> outline = RoundCappedLine(a, b, width);
    if (outline.size() < 3) continue;
    // A fan around the middle of the line: one convex shape, so no pixel is blended twice.
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(outline.size() + 1);
    vertices.push_back({{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, color, {0, 0}});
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
}

void SceneDrawer::FlushDeferred() {
  for (const DeferredText& d : deferred_) DrawText(*d.object, *d.text);
  deferred_.clear();
}

void SceneDrawer::DrawObject(const engine::Object& o) {
  if (!o.activeInHierarchy() || o.pendingDestroy()) return;
  const bool in_grid = UnderGrid(o);
  for (const auto& component : o.components()) {
    const engine::Component* c = component.get();
    if (const auto* line = dynamic_cast<const engine::LineRenderer*>(c)) {
      DrawLine(*line);
      continue;
    }
    // The board's letters wait until the selection lines that follow the board are drawn.
    if (!in_grid && (dynamic_cast<const engine::Image*>(c) != nullptr ||
                     dynamic_cast<const engine::Text*>(c) != nullptr))
      FlushDeferred();
    if (const auto* image = dynamic_cast<const engine::Image*>(c)) {
      DrawImage(o, *image);
    } else if (const auto* text = dynamic_cast<const engine::Text*>(c)) {
      if (in_grid)
        deferred_.push_back({&o, text});
      else
        DrawText(o, *text);
    }
  }
}

void SceneDrawer::DrawBanner(const adsdk::BannerScreenState& banner) {
  const engine::Screen& s = engine_->screen();
  const adsdk::ScreenRect br =
      adsdk::BannerRect(banner.size, banner.position, s.width, s.height, s.dpi);
  const engine::Rect r{static_cast<float>(br.x), static_cast<float>(br.y),
                       static_cast<float>(br.width), static_cast<float>(br.height)};
  Fill(r, {236, 238, 246, 255});
  Fill({r.x, banner.position == adsdk::AdPosition::Bottom ? r.y + r.h - 2 : r.y, r.w, 2},
       {120, 126, 160, 255});
  // A tag at the left says what this is; the network's label fills the rest.
  const float tag_w = std::min(r.w * 0.3f, std::min(r.h * 2.6f, 230 * scale_));
  const engine::Rect tag{r.x + r.h * 0.2f, r.y + r.h * 0.2f, tag_w, r.h * 0.6f};
  Fill(tag, {198, 40, 40, 255});
  TextIn(tag, "SAMPLE AD", std::min(r.h * 0.3f, 30 * scale_), {255, 255, 255, 255},
         engine::Text::Align::Center, false);
  const engine::Rect rest{tag.x + tag.w + r.h * 0.3f, r.y, r.x + r.w - (tag.x + tag.w + r.h * 0.5f),
                          r.h};
  // The tag already says "SAMPLE AD"; the rest of the label says which ad and network.
  std::string label = banner.label;
  const std::string prefix = "SAMPLE AD - ";
  if (label.rfind(prefix, 0) == 0) label = label.substr(prefix.size());
  TextIn(rest, label, std::min(r.h * 0.28f, 26 * scale_), {40, 44, 70, 255},
         engine::Text::Align::Left, true);
}

void SceneDrawer::DrawFullscreen(const adsdk::FullscreenScreenState& ad) {
  const FullscreenAdLayout l = LayoutFullscreenAd(drawable_, scale_);
  const float w = static_cast<float>(drawable_.w), h = static_cast<float>(drawable_.h);
  Fill({0, 0, w, h}, {14, 16, 34, 255});
  Fill(l.card, {244, 241, 255, 255});
  Fill({l.card.x, l.card.y + l.card.h - 12 * scale_, l.card.w, 12 * scale_}, {198, 40, 40, 255});
  TextIn(l.label, "SAMPLE AD", 96 * scale_, {198, 40, 40, 255}, engine::Text::Align::Center, false);
  const bool video = ad.kind == adsdk::FullscreenKind::RewardedVideo;
  TextIn(l.title, video ? "REWARDED VIDEO" : "INTERSTITIAL", 52 * scale_, {40, 34, 110, 255},
         engine::Text::Align::Center, false);
  TextIn(l.detail, ad.label, 26 * scale_, {60, 60, 84, 255}, engine::Text::Align::Center, true);
  const engine::Rect id_box{l.detail.x, l.detail.y - 60 * scale_, l.detail.w, 44 * scale_};
  TextIn(id_box, ad.adId, 24 * scale_, {90, 90, 110, 255}, engine::Text::Align::Center, false);
  if (ad.remainingSeconds) {
    const int left = static_cast<int>(std::ceil(std::max(*ad.remainingSeconds, 0.0)));
    const std::string what = video ? "VIDEO ENDS IN " : "CLOSES BY ITSELF IN ";
    TextIn(l.timer, what + std::to_string(left) + " S", 40 * scale_, {40, 34, 110, 255},
           engine::Text::Align::Center, false);
  }
  if (ad.closeOffered) {
    SpriteIn(l.close, "btn_round", false, {255, 255, 255, 255});
    const engine::Rect icon{l.close.x + l.close.w * 0.2f, l.close.y + l.close.h * 0.2f,
                            l.close.w * 0.6f, l.close.h * 0.6f};
    SpriteIn(icon, "icon_close", true, {255, 255, 255, 255});
  }
}

void SceneDrawer::Draw(engine::Engine& engine, const adsdk::ScreenState& ads,
                       const PixelRect& viewport) {
  ++frame_;
  engine_ = &engine;
  drawable_ = {engine.screen().width, engine.screen().height};
  scale_ = engine.screen().scale();
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 8, 10, 26, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect game{viewport.x, viewport.y, viewport.w, viewport.h};
  SDL_RenderSetViewport(renderer_, &game);
  engine.ForEachObject([this](engine::Object& o) { DrawObject(o); });
  FlushDeferred();
  if (ads.banner && ads.banner->Drawn()) DrawBanner(*ads.banner);
  if (ads.fullscreen) DrawFullscreen(*ads.fullscreen);
  Sweep();
}

}  // namespace desktop
