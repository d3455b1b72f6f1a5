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

}  // namespace frontend
