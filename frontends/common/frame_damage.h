// Where a frame differs from the one painted before it, so that a painter whose window keeps
// its pixels between frames repaints and presents only that part: a drag changes a few cells
// and a line, not the whole screen.
#pragma once

#include <optional>
#include <vector>

#include "frontends/common/draw_list.h"
#include "frontends/common/geometry.h"

namespace frontend {

// The pixels a command may touch without knowing how its text is laid out: a fill's or
// sprite's rectangle, a text's box, a line's stroke with its round caps (plus a pixel of
// rounding). Painters widen a text's extent to where its letters land.
PixelRect CommandBounds(const DrawCommand& c);

// The rectangles (pixels of the game's screen, clipped to it) covering every command one frame
// paints and the other does not, given each command's extent; empty when the frames look the
// same. Commands both frames paint are matched in order, so a command that moved in the order
// counts as changed where it was and where it is. Nothing (repaint it all) for another size or
// background.
std::optional<std::vector<PixelRect>> FrameDamage(const Frame& before,
                                                  const std::vector<PixelRect>& beforeExtents,
                                                  const Frame& after,
                                                  const std::vector<PixelRect>& afterExtents);

// Overlapping or touching rectangles joined into their bounding boxes until none overlap.
std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects);

bool Intersects(const PixelRect& a, const PixelRect& b);

// A text's extent for a painter that draws each line where the layout put it (its box, which
// holds the line's ink as the font's metrics give it), widened by two pixels for the
// antialiasing at the ink's edges; other commands' bounds as CommandBounds gives them.
PixelRect LaidOutExtent(const DrawCommand& c);

// The frame a painter drew last, kept to say what the next one changes: every painter (the
// desktop window, the web page's canvas) repaints only that when its target keeps its pixels.
class DamageTracker {
 public:
  // Past this share of the screen a partial repaint costs about as much as a whole one.
  static constexpr double kMostlyChanged = 0.6;

  // The rectangles of `frame` (pixels of the game's screen) to repaint over the last frame
  // given here, `extents` being where each of its commands paints; nothing when the whole
  // frame is to be painted: the first one, another place on the target (`viewport`), another
  // size or background, or most of the screen changed. The frame is kept as the last one.
  std::optional<std::vector<PixelRect>> Next(const Frame& frame, std::vector<PixelRect> extents,
                                             const PixelRect& viewport);
  // The target lost its pixels (a new canvas, lost textures): the next frame is painted whole.
  void Forget() { have_last_ = false; }

 private:
  Frame last_;
  std::vector<PixelRect> last_extents_;
  PixelRect last_viewport_;
  bool have_last_ = false;
};

}  // namespace frontend
