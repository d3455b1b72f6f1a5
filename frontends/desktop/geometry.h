// Screen geometry shared by drawing, input and the state file. The engine measures pixels from
// the bottom-left corner of the drawable; SDL from the top-left of the window, whose coordinates
// differ from drawable pixels on high-density screens. Every conversion lives here.
#pragma once

#include <optional>
#include <vector>

#include "engine/types.h"

namespace desktop {

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// A rectangle in whole pixels from the top-left corner, as SDL draws it.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// A point in window coordinates (top-left origin) as engine screen pixels (bottom-left origin,
// drawable pixels); the point is taken at the centre of the window pixel it falls in.
engine::Vec2 WindowToScreen(float x, float y, Size window, Size drawable);
// An engine screen point in window coordinates (top-left origin), the inverse of the above.
engine::Vec2 ScreenToWindow(engine::Vec2 p, Size window, Size drawable);
// A touch point given as 0..1 of the window (SDL's finger events) in engine screen pixels.
engine::Vec2 TouchToScreen(float nx, float ny, Size drawable);

// An engine rectangle as whole drawable pixels from the top-left. Edges are rounded one by one,
// so rectangles that touch in the layout still touch on screen.
PixelRect ToPixelRect(const engine::Rect& r, int drawableHeight);
// An engine rectangle as a window-coordinate rectangle (top-left origin), for tools that move
// the real pointer.
PixelRect ToWindowRect(const engine::Rect& r, Size window, Size drawable);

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

}  // namespace desktop
