/*
 * Converts between window units, drawable pixels and the game's screen, and works out the shapes
 * painters need. GameViewport picks the part of the drawable the game fills, MakeMapping stores it
 * with both sizes, and the ScreenMapping conversions read those stored values, so a new surface
 * needs a new mapping. Window and pixel y run down while game y runs up from the viewport's bottom
 * edge, hence the flips. Nothing is clamped to the viewport: a point on the bars beside it maps
 * outside the game's screen.
 */
#include "frontends/common/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace frontend {

namespace {

// Drawable pixels per window unit on one axis; 1 when the window has no size, so nothing divides
// by zero.
float Ratio(int drawable, int window) {
  return window > 0 ? static_cast<float>(drawable) / static_cast<float>(window) : 1.0f;
}

}  // namespace

PixelRect GameViewport(Size drawable) {
  const float w = static_cast<float>(drawable.w), h = static_cast<float>(drawable.h);
  if (drawable.w <= 0 || drawable.h <= 0)
    return {0, 0, std::max(drawable.w, 0), std::max(drawable.h, 0)};
  int vw = drawable.w, vh = drawable.h;
  if (w > h * kWidestScreen) vw = static_cast<int>(std::lround(h * kWidestScreen));
  if (w < h * kNarrowestScreen) vh = static_cast<int>(std::lround(w / kNarrowestScreen));
  // Centred by integer division, so an odd spare pixel goes right or below: 1001 wide with vw 600
  // gives x 200 and leaves 201 on the right.
  return {(drawable.w - vw) / 2, (drawable.h - vh) / 2, vw, vh};
}

ScreenMapping MakeMapping(Size window, Size drawable) {
  return {window, drawable, GameViewport(drawable)};
}

engine::Vec2 ScreenMapping::PixelToGame(float px, float py) const {
  return {px - static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.h) - py};
}

engine::Vec2 ScreenMapping::GameToPixel(engine::Vec2 p) const {
  return {p.x + static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.h) - p.y};
}

engine::Vec2 ScreenMapping::WindowToGame(float x, float y) const {
  const float sx = Ratio(drawable.w, window.w), sy = Ratio(drawable.h, window.h);
  // The window point at the centre of the window pixel it falls in.
  return PixelToGame((x + 0.5f) * sx, (y + 0.5f) * sy);
}

engine::Vec2 ScreenMapping::TouchToGame(float nx, float ny) const {
  return PixelToGame(nx * static_cast<float>(drawable.w), ny * static_cast<float>(drawable.h));
}

// Undoes WindowToGame, half unit included: at two pixels per unit, window x 10 becomes pixel 21,
// and 21 / 2 - 0.5 is 10 again.
engine::Vec2 ScreenMapping::GameToWindow(engine::Vec2 p) const {
  const float sx = Ratio(drawable.w, window.w), sy = Ratio(drawable.h, window.h);
  const engine::Vec2 px = GameToPixel(p);
  return {px.x / sx - 0.5f, px.y / sy - 0.5f};
}

PixelRect ScreenMapping::GameToWindow(const engine::Rect& r) const {
  const float sx = Ratio(drawable.w, window.w), sy = Ratio(drawable.h, window.h);
  const float left = (r.x + static_cast<float>(viewport.x)) / sx;
  const float right = (r.x + r.w + static_cast<float>(viewport.x)) / sx;
  const float top = (static_cast<float>(viewport.y + viewport.h) - (r.y + r.h)) / sy;
  const float bottom = (static_cast<float>(viewport.y + viewport.h) - r.y) / sy;
  const int l = static_cast<int>(std::lround(left)), t = static_cast<int>(std::lround(top));
  // The size is the difference of rounded edges, so rectangles sharing an edge leave no gap: edges
  // 10.4 and 20.8 give 10 and width 11, though the width itself would round to 10. No half unit
  // here, as these are edges, not pixel centres.
  return {l, t, static_cast<int>(std::lround(right)) - l,
          static_cast<int>(std::lround(bottom)) - t};
}

// Flips y within the game's screen alone, without the viewport's offset: at height 100, a
// rectangle with y 10 and h 20 gets top 70 and bottom 90.
PixelRect ToPixelRect(const engine::Rect& r, int screenHeight) {
  const int left = static_cast<int>(std::lround(r.x));
  const int right = static_cast<int>(std::lround(r.x + r.w));
  const int top = static_cast<int>(std::lround(static_cast<float>(screenHeight) - (r.y + r.h)));
  const int bottom = static_cast<int>(std::lround(static_cast<float>(screenHeight) - r.y));
  return {left, top, right - left, bottom - top};
}

// Aspect is width over height. Full width is tried first, then full height if that is too tall:
// 200 by 100 at aspect 1 becomes 100 by 100, moved 50 in.
engine::Rect FitInside(const engine::Rect& r, float aspect) {
  if (aspect <= 0 || r.w <= 0 || r.h <= 0) return r;
  float w = r.w, h = r.w / aspect;
  if (h > r.h) {
    h = r.h;
    w = r.h * aspect;
  }
  return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

std::vector<engine::Vec2> RoundCappedLine(engine::Vec2 a, engine::Vec2 b, float width,
                                          int capSegments) {
  std::vector<engine::Vec2> out;
  if (width <= 0) return out;
  const float radius = width * 0.5f;
  const float dx = b.x - a.x, dy = b.y - a.y;
  // The direction of the line; a zero-length line becomes a dot.
  const float angle = (dx == 0 && dy == 0) ? 0.0f : std::atan2(dy, dx);
  const int n = std::max(capSegments, 2);
  const float pi = std::numbers::pi_v<float>;
  // Half circle around b from +90 to -90 degrees of the direction, then around a from -90
  // round to +90 (that is, the far side), so the outline runs once around the stadium.
  for (int i = 0; i <= n; ++i) {
    const float t = angle + pi * 0.5f - pi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({b.x + radius * std::cos(t), b.y + radius * std::sin(t)});
  }
  for (int i = 0; i <= n; ++i) {
    const float t = angle - pi * 0.5f - pi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({a.x + radius * std::cos(t), a.y + radius * std::sin(t)});
  }
  // Holds 2 * (n + 1) points with the first not repeated; the closing edge from the last one is
  // the second straight side.
  return out;
}

FullscreenAdLayout LayoutFullscreenAd(Size drawable, float scale) {
  const float w = static_cast<float>(drawable.w), h = static_cast<float>(drawable.h);
  FullscreenAdLayout l;
  const float margin = 40.0f * scale;
  l.card = {margin, h * 0.18f, w - 2 * margin, h * 0.64f};
  // Rectangles start at their lower left corner, so the texts hang down from top while the timer
  // stands on the card's bottom; detail and timer stay apart while the card is at least 560 *
  // scale tall.
  const float cx = l.card.x, cw = l.card.w, top = l.card.y + l.card.h;
  l.label = {cx, top - 190.0f * scale, cw, 110.0f * scale};
  l.title = {cx + 20 * scale, top - 300.0f * scale, cw - 40 * scale, 70.0f * scale};
  // Room for the label in two or three lines, so a small window shrinks it rather than cut it.
  l.detail = {cx + 20 * scale, top - 420.0f * scale, cw - 40 * scale, 100.0f * scale};
  l.timer = {cx + 20 * scale, l.card.y + 60.0f * scale, cw - 40 * scale, 80.0f * scale};
  const float close = 96.0f * scale;
  l.close = {w - close - 24.0f * scale, h - close - 24.0f * scale, close, close};
  return l;
}

}  // namespace frontend
