/*
 * Builds one frame as a list of commands in paint order: the scenes, then the banner, then a
 * fullscreen ad over both. FrameBuilder walks the engine's objects and appends a command for each
 * visible image, text and line segment, turning the engine's upward y into pixels from the top.
 * Two things depart from plain walking order: text under a grid is held back so that lines
 * following the board go beneath it, and line outlines are inserted before the lines of their run.
 */
#include "frontends/common/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace frontend {

namespace {

// The search begins at the parent, so the object that carries the GridLayout is not itself in the
// grid.
bool UnderGrid(const engine::Object& o) {
  for (const engine::Object* p = o.parent(); p != nullptr; p = p->parent())
    if (p->GetComponent<engine::GridLayout>() != nullptr) return true;
  return false;
}

// Good for one frame: call Scene, then the ad methods, then Take, which moves the frame out. It
// keeps references to the engine and the aspect function, so both must outlive it.
class FrameBuilder {
 public:
  FrameBuilder(engine::Engine& engine, const SpriteAspect& aspectOf)
      : engine_(engine), aspect_of_(aspectOf), scale_(engine.screen().scale()) {
    frame_.size = {engine.screen().width, engine.screen().height};
  }

  void Scene() {
    engine_.ForEachObject([this](engine::Object& o) { Object(o); });
    // Grid text still waiting when the walk ends, with no later image or text to release it, would
    // otherwise be lost.
    FlushDeferred();
  }
  void Banner(const adsdk::BannerScreenState& banner);
  void Fullscreen(const adsdk::FullscreenScreenState& ad);
  Frame Take() { return std::move(frame_); }

 private:
  // Borrowed pointers into the engine's objects; Scene empties the list before it returns, so they
  // are not kept past the walk.
  struct DeferredText {
    const engine::Object* object;
    const engine::Text* text;
  };

  void Object(const engine::Object& o);
  void Line(const engine::LineRenderer& line);
  void FlushDeferred() {
    for (const DeferredText& d : deferred_) ObjectText(*d.object, *d.text);
    deferred_.clear();
  }
  void ObjectText(const engine::Object& o, const engine::Text& text) {
    TextIn(o.ScreenRect(), text.text(), text.fontSize * scale_, text.color(), text.align,
           text.wrap);
  }

  void Fill(const engine::Rect& r, engine::Color c) {
    DrawCommand cmd;
    cmd.kind = DrawKind::Fill;
    cmd.rect = ToPixelRect(r, frame_.size.h);
    cmd.color = c;
    frame_.commands.push_back(std::move(cmd));
  }
  void SpriteIn(const engine::Rect& area, const std::string& sprite, bool keepAspect,
                engine::Color tint) {
    // With keepAspect the rect itself is fitted to the picture and stretch stays false, so a
    // painter needs no aspect of its own; without it the lookup is skipped.
    const float aspect = keepAspect ? aspect_of_(sprite) : 0.0f;
    DrawCommand cmd;
    cmd.kind = DrawKind::Sprite;
    cmd.rect = ToPixelRect(keepAspect ? FitInside(area, aspect) : area, frame_.size.h);
    if (cmd.rect.w <= 0 || cmd.rect.h <= 0) return;
    cmd.name = sprite;
    cmd.stretch = !keepAspect;
    cmd.color = tint;
    frame_.commands.push_back(std::move(cmd));
  }
  void TextIn(const engine::Rect& r, const std::string& text, float px, engine::Color color,
              engine::Text::Align align, bool wrap) {
    if (text.empty() || color.a == 0) return;
    DrawCommand cmd;
    cmd.kind = DrawKind::Text;
    cmd.rect = ToPixelRect(r, frame_.size.h);
    if (cmd.rect.w <= 0 || cmd.rect.h <= 0) return;
    // Layout works in the final pixel rect with the size rounded to whole pixels. The size stored
    // below is the one the layout settled on, not the one asked for.
    TextLayout layout = LayoutText(text, cmd.rect, static_cast<int>(std::lround(px)), align, wrap);
    cmd.name = text;
    cmd.color = color;
    cmd.fontPx = layout.px;
    cmd.lines = std::move(layout.lines);
    cmd.fits = layout.fits;
    cmd.align = align;
    cmd.wrap = wrap;
    frame_.commands.push_back(std::move(cmd));
  }

  engine::Engine& engine_;
  const SpriteAspect& aspect_of_;
  float scale_;
  Frame frame_;
  std::vector<DeferredText> deferred_;
  // Lines drawn one after another: where the last one's commands end, and where the next edge
  // goes (after the run's edges, before its lines).
  size_t line_run_end_ = SIZE_MAX;
  size_t edge_at_ = 0;
};

// Components are handled in their stored order. A line is added without releasing the waiting grid
// text, whereas the next image or text outside a grid releases it first, so that later objects
// still cover the letters.
void FrameBuilder::Object(const engine::Object& o) {
  if (!o.activeInHierarchy() || o.pendingDestroy()) return;
  const bool in_grid = UnderGrid(o);
  for (const auto& component : o.components()) {
    const engine::Component* c = component.get();
    if (const auto* line = engine::ComponentAs<engine::LineRenderer>(c)) {
      Line(*line);
      continue;
    }
    const auto* image = engine::ComponentAs<engine::Image>(c);
    const auto* text = engine::ComponentAs<engine::Text>(c);
    // The board's letters wait until the selection lines that follow the board are drawn.
    if (!in_grid && (image != nullptr || text != nullptr)) FlushDeferred();
    if (image != nullptr) {
      // An image without a sprite is a plain rectangle of its colour.
      if (image->sprite().empty())
        Fill(o.ScreenRect(), image->color);
      else
        SpriteIn(o.ScreenRect(), image->sprite(), image->preserveAspect, image->color);
    } else if (text != nullptr) {
      if (in_grid)
        deferred_.push_back({&o, text});
      else
        ObjectText(o, *text);
    }
  }
}

// Makes one command per pair of neighbouring points; fewer than two points make no segment.
void FrameBuilder::Line(const engine::LineRenderer& line) {
  if (!line.visible() || line.positionCount() < 2) return;
  const engine::Screen& screen = engine_.screen();
  const engine::Camera& camera = engine_.camera();
  // orthographicSize is half the height the camera sees, hence the doubling: a 1920 pixel high
  // screen at size 5 gives 192 pixels per unit. The lower bound keeps a zero size from dividing by
  // zero.
  const float pixels_per_unit =
      static_cast<float>(screen.height) / std::max(camera.orthographicSize * 2.0f, 1e-6f);
  // A command has a single width, so a tapering line is drawn at its wider end throughout.
  const float width = std::max(line.startWidth, line.endWidth) * pixels_per_unit;
  const float h = static_cast<float>(frame_.size.h);
  const float edge = line.outlineWidth * pixels_per_unit;
  const bool edged = edge > 0 && line.outlineColor.a > 0;
  // If commands were added since the last line, or none was drawn yet, a new run starts here.
  // Otherwise this line joins the run, and its edges go below the earlier lines too, so that
  // crossing lines do not cut each other with their outlines.
  if (line_run_end_ != frame_.commands.size()) edge_at_ = frame_.commands.size();
  for (int i = 0; i + 1 < line.positionCount(); ++i) {
    engine::Vec2 a = camera.WorldToScreenPoint(screen, line.GetPosition(i));
    engine::Vec2 b = camera.WorldToScreenPoint(screen, line.GetPosition(i + 1));
    DrawCommand cmd;
    cmd.kind = DrawKind::Line;
    cmd.from = {a.x, h - a.y};
    cmd.to = {b.x, h - b.y};
    cmd.width = width;
    cmd.color = line.color;
    if (edged) {
      DrawCommand under = cmd;
      // The edge shows on both sides: width 20 with an edge of 3 gives 26.
      under.width = width + 2.0f * edge;
      under.color = line.outlineColor;
      // With 10 commands before a three-point line, the first edge goes in at 10 and its segment
      // follows at 11; the second edge goes in at 11 and pushes that segment to 12. The order ends
      // as edge, edge, segment, segment.
      frame_.commands.insert(frame_.commands.begin() + static_cast<std::ptrdiff_t>(edge_at_++),
                             std::move(under));
    }
    frame_.commands.push_back(std::move(cmd));
  }
  line_run_end_ = frame_.commands.size();
}

void FrameBuilder::Banner(const adsdk::BannerScreenState& banner) {
  const engine::Screen& s = engine_.screen();
  const adsdk::ScreenRect br =
      adsdk::BannerRect(banner.size, banner.position, s.width, s.height, s.dpi);
  const engine::Rect r{static_cast<float>(br.x), static_cast<float>(br.y),
                       static_cast<float>(br.width), static_cast<float>(br.height)};
  Fill(r, {236, 238, 246, 255});
  // A two pixel rule on the side facing the game: the top of a bottom banner, the bottom of a top
  // one, since y still grows upward here.
  Fill({r.x, banner.position == adsdk::AdPosition::Bottom ? r.y + r.h - 2 : r.y, r.w, 2},
       {120, 126, 160, 255});
  // A tag at the left says what this is; the network's label fills the rest.
  const float tag_w = std::min(r.w * 0.3f, std::min(r.h * 2.6f, 230 * scale_));
  const engine::Rect tag{r.x + r.h * 0.2f, r.y + r.h * 0.2f, tag_w, r.h * 0.6f};
  Fill(tag, {198, 40, 40, 255});
  TextIn(tag, "SAMPLE AD", std::min(r.h * 0.3f, 30 * scale_), {255, 255, 255, 255},
         engine::Text::Align::Center, false);
  // Starts 0.3 of the height after the tag; taking 0.5 off the width leaves 0.2 free at the right
  // end, matching the tag's margin at the left.
  const engine::Rect rest{tag.x + tag.w + r.h * 0.3f, r.y, r.x + r.w - (tag.x + tag.w + r.h * 0.5f),
                          r.h};
  // The tag already says "SAMPLE AD"; the rest of the label says which ad and network.
  std::string label = banner.label;
  const std::string prefix = "SAMPLE AD - ";
  if (label.rfind(prefix, 0) == 0) label = label.substr(prefix.size());
  // Never smaller than a label a player can read, however the screen is shaped.
  TextIn(rest, label, std::max(kReadableFontPx, std::min(r.h * 0.28f, 26 * scale_)),
         {40, 44, 70, 255}, engine::Text::Align::Left, true);
}

// Lays the ad out from the frame's size and scale, back to front. The first fill is opaque and
// covers the whole frame, so the scene and banner commands before it stay in the list but are
// hidden.
void FrameBuilder::Fullscreen(const adsdk::FullscreenScreenState& ad) {
  const FullscreenAdLayout l = LayoutFullscreenAd(frame_.size, scale_);
  const float w = static_cast<float>(frame_.size.w), h = static_cast<float>(frame_.size.h);
  Fill({0, 0, w, h}, {14, 16, 34, 255});
  Fill(l.card, {244, 241, 255, 255});
  Fill({l.card.x, l.card.y + l.card.h - 12 * scale_, l.card.w, 12 * scale_}, {198, 40, 40, 255});
  TextIn(l.label, "SAMPLE AD", 96 * scale_, {198, 40, 40, 255}, engine::Text::Align::Center, false);
  const bool video = ad.kind == adsdk::FullscreenKind::RewardedVideo;
  TextIn(l.title, video ? "REWARDED VIDEO" : "INTERSTITIAL", 52 * scale_, {40, 34, 110, 255},
         engine::Text::Align::Center, false);
  TextIn(l.detail, ad.label, 26 * scale_, {60, 60, 84, 255}, engine::Text::Align::Center, true);
  // Sits under the detail box: 60 down and 44 high leaves a gap of 16, all times the scale.
  const engine::Rect id_box{l.detail.x, l.detail.y - 60 * scale_, l.detail.w, 44 * scale_};
  TextIn(id_box, ad.adId, 24 * scale_, {90, 90, 110, 255}, engine::Text::Align::Center, false);
  if (ad.remainingSeconds) {
    // Rounds up, so 4.2 seconds left shows 5 and 0 appears only once the time is up; a negative
    // remainder also shows 0.
    const int left = static_cast<int>(std::ceil(std::max(*ad.remainingSeconds, 0.0)));
    const std::string what = video ? "VIDEO ENDS IN " : "CLOSES BY ITSELF IN ";
    TextIn(l.timer, what + std::to_string(left) + " S", 40 * scale_, {40, 34, 110, 255},
           engine::Text::Align::Center, false);
  }
  SpriteIn(l.close, "btn_round", false, {255, 255, 255, 255});
  // The icon takes the middle 60% of the button, with 20% free on each side.
  const engine::Rect icon{l.close.x + l.close.w * 0.2f, l.close.y + l.close.h * 0.2f,
                          l.close.w * 0.6f, l.close.h * 0.6f};
  SpriteIn(icon, "icon_close", true, {255, 255, 255, 255});
}

}  // namespace

// The order of these calls is the paint order. aspectOf is used only during the call.
Frame BuildFrame(engine::Engine& engine, const adsdk::ScreenState& ads,
                 const SpriteAspect& aspectOf) {
  FrameBuilder builder(engine, aspectOf);
  builder.Scene();
  if (ads.banner && ads.banner->Drawn()) builder.Banner(*ads.banner);
  if (ads.fullscreen) builder.Fullscreen(*ads.fullscreen);
  return builder.Take();
}

}  // namespace frontend
