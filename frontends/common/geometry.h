// Screen geometry shared by drawing, input and the state file. The engine measures pixels from
// the bottom-left corner of the drawable; SDL from the top-left of the window, whose coordinates
// differ from drawable pixels on high-density screens. Every conversion lives here.
#pragma once

#include <optional>
#include <vector>

#include "engine/types.h"

namespace frontend {

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// A rectangle in whole pixels from the top-left corner, as SDL draws it.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// The shapes of game screen the layout is made for (width / height): the 750 x 1334 reference
// is 0.562; from 0.50 to 0.59 every widget stays on screen and clear of the others.
inline constexpr float kNarrowestScreen = 0.50f;
inline constexpr float kWidestScreen = 0.59f;

// The game's screen inside a drawable of this size: all of it when its shape suits the layout,
// else the largest centred part that does (bars at the sides of a wide window, above and below
// a narrow one). In pixels from the top-left.
PixelRect GameViewport(Size drawable);

// How the window, its pixels and the game's screen inside them relate. The engine measures the
// game's screen in pixels from its bottom-left corner; SDL's events come in window coordinates
// from the top-left, which differ from pixels on high-density screens.
struct ScreenMapping {
  Size window;         // window coordinates: mouse events, xdotool
  Size drawable;       // pixels
  PixelRect viewport;  // the game's screen, pixels from the drawable's top-left

  // The window point, taken at the centre of the window pixel it falls in, on the game's screen.
  engine::Vec2 WindowToGame(float x, float y) const;
  // A point in drawable pixels from the top-left (a canvas's) on the game's screen.
  engine::Vec2 PixelToGame(float px, float py) const;
  // A point of the game's screen in drawable pixels from the top-left.
  engine::Vec2 GameToPixel(engine::Vec2 p) const;
  // A touch at 0..1 of the window (SDL's finger events) on the game's screen.
  engine::Vec2 TouchToGame(float nx, float ny) const;
  // A point of the game's screen in window coordinates (the inverse of WindowToGame).
  engine::Vec2 GameToWindow(engine::Vec2 p) const;
  // A rectangle of the game's screen in window coordinates, rounded to whole units.
  PixelRect GameToWindow(const engine::Rect& r) const;
  Size game() const { return {viewport.w, viewport.h}; }
};
ScreenMapping MakeMapping(Size window, Size drawable);

// An engine rectangle as whole pixels from the top-left of the game's screen. Edges are rounded
// one by one, so rectangles that touch in the layout still touch on screen.
PixelRect ToPixelRect(const engine::Rect& r, int screenHeight);
// The largest rectangle of the given aspect (w / h) centred inside r.
engine::Rect FitInside(const engine::Rect& r, float aspect);

// The outline of a thick line from a to b with round caps, as a convex polygon (points in the
// same space as a and b). Empty when the width is not positive.
std::vector<engine::Vec2> RoundCappedLine(engine::Vec2 a, engine::Vec2 b, float width,
                                          int capSegments = 10);

// Where the parts of a full-screen ad go on a screen of this size, in engine screen pixels.
struct FullscreenAdLayout {
  engine::Rect card;    // the sample ad's card
  engine::Rect label;   // "SAMPLE AD"
  engine::Rect title;   // what kind of ad, on which network
  engine::Rect detail;  // the ad unit or placement
  engine::Rect timer;   // seconds left of a video
  engine::Rect close;   // the close button
};
FullscreenAdLayout LayoutFullscreenAd(Size drawable, float scale);

}  // namespace frontend
