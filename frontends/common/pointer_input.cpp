#include "frontends/common/pointer_input.h"

#include <algorithm>
#include <cmath>

#include "adsdk/screen.h"
#include "frontends/common/geometry.h"

namespace frontend {

bool PointerInput::OverBanner(engine::Vec2 p) const {
  const adsdk::ScreenState screen = ads_.Screen();
  if (!screen.banner || !screen.banner->Drawn()) return false;
  const engine::Screen& s = engine_.screen();
  const adsdk::ScreenRect r =
      adsdk::BannerRect(screen.banner->size, screen.banner->position, s.width, s.height, s.dpi);
  return engine::Rect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                      static_cast<float>(r.height)}
      .Contains(p);
}

bool PointerInput::OverAdClose(engine::Vec2 p) const {
  const engine::Screen& s = engine_.screen();
  return LayoutFullscreenAd({s.width, s.height}, s.scale()).close.Contains(p);
}

PointerInput::Route PointerInput::RouteOf(engine::Vec2 p, std::string* why) const {
  const adsdk::ScreenState screen = ads_.Screen();
  if (screen.fullscreen) {
    // A full-screen ad takes every press; only its close button does anything, and not before
    // the ad has been up for a moment.
    if (why != nullptr) *why = guard_.Refusal();
    if (guard_.AdTooNew(why)) return Route::Ad;
    return OverAdClose(p) ? Route::AdClose : Route::Ad;
  }
  if (OverBanner(p)) {
    if (why != nullptr) *why = "the banner is over it";
    return Route::Banner;
  }
  // Just after an ad has gone, a press aimed at its close button must not land on the game; just
  // after the screen changed, the second tap of a double tap must not land on the new screen.
  if (std::string refusal = guard_.PressRefusal(); !refusal.empty()) {
    if (why != nullptr) *why = std::move(refusal);
    return Route::Gate;
  }
  return Route::Game;
}

void PointerInput::Down(engine::Vec2 p) {
  if (press_ != Press::None) return;  // one pointer at a time
  switch (RouteOf(p)) {
    case Route::AdClose:
      press_ = Press::AdClose;
      return;
    case Route::Ad:
    case Route::Gate:
      press_ = Press::AdElsewhere;
      return;
    case Route::Banner:
      press_ = Press::Banner;
      return;
    case Route::Game:
      press_ = Press::Game;
      last_ = p;
      sink_.Down(p);
      return;
  }
}

void PointerInput::DragTo(engine::Vec2 p) {
  const float dx = p.x - last_.x, dy = p.y - last_.y;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / drag_step_)));
  const engine::Engine::PointerSteps in_a_row(engine_);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    sink_.Move({last_.x + dx * t, last_.y + dy * t});
  }
  last_ = p;
}

void PointerInput::Move(engine::Vec2 p) {
  if (press_ == Press::Game) {
    DragTo(p);
    return;
  }
  // Hovering reaches the game only where no ad covers it.
  if (press_ == Press::None && !ads_.Screen().fullscreen && !OverBanner(p)) {
    last_ = p;
    sink_.Move(p);
  }
}

void PointerInput::Up(engine::Vec2 p) {
  const Press was = press_;
  press_ = Press::None;
  switch (was) {
    case Press::None:
    case Press::AdElsewhere:
      return;
    case Press::Game:
      DragTo(p);  // the last stretch of the drag still belongs to the game
      sink_.Up(p);
      return;
    case Press::AdClose:
      // The guard notes the close now, not a frame later.
      if (ads_.Screen().fullscreen && OverAdClose(p) && guard_.CloseAd()) sink_.AdClosed();
      return;
    case Press::Banner:
      if (OverBanner(p) && ads_.ClickBanner()) sink_.BannerClicked();
      return;
  }
}

void PointerInput::Cancel() {
  const Press was = press_;
  press_ = Press::None;
  if (was == Press::Game) sink_.Cancel();
}

void PointerInput::Drop() {
  const Press was = press_;
  press_ = Press::None;
  if (was == Press::Game) sink_.Drop();
}

}  // namespace frontend
