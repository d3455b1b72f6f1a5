/*
 * Works out which parts of the screen differ between two frames, so that a painter can redraw just
 * those. DamageTracker::Next remembers the previous frame with its extents and viewport,
 * FrameDamage compares the two command lists, and MergeRects joins the changed areas. A result
 * without a value means no useful list of parts exists; an empty list means nothing changed.
 */
#include "frontends/common/frame_damage.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

// How far ahead a missing command is looked for before it counts as changed.
constexpr size_t kLookAhead = 48;

// An empty rect is ignored, so its position does not stretch the result.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Shared edges and corners count, unlike in Intersects: spans 0 to 10 and 10 to 20 touch but do
// not intersect.
bool Touch(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

PixelRect Clip(const PixelRect& r, Size size) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.w, size.w), y1 = std::min(r.y + r.h, size.h);
  return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

}  // namespace

bool Intersects(const PixelRect& a, const PixelRect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
         a.y < b.y + b.h && b.y < a.y + a.h;
}

PixelRect CommandBounds(const DrawCommand& c) {
  if (c.kind != DrawKind::Line) return c.rect;
  // Half the width covers the round caps, plus a pixel to spare. A line from x 10 to 20 of width 4
  // gets r = 3 and spans 7 to 23.
  const float r = c.width * 0.5f + 1.0f;
  const int x0 = static_cast<int>(std::floor(std::min(c.from.x, c.to.x) - r));
  const int y0 = static_cast<int>(std::floor(std::min(c.from.y, c.to.y) - r));
  const int x1 = static_cast<int>(std::ceil(std::max(c.from.x, c.to.x) + r));
  const int y1 = static_cast<int>(std::ceil(std::max(c.from.y, c.to.y) + r));
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect LaidOutExtent(const DrawCommand& c) {
  PixelRect r = CommandBounds(c);
  if (c.kind != DrawKind::Text) return r;
  // Laid out lines can run past the text's box, so each one's own box is added with two pixels of
  // margin per side.
  for (const TextLine& line : c.lines)
    if (!line.text.empty())
      r = Union(r, {line.box.x - 2, line.box.y - 2, line.box.w + 4, line.box.h + 4});
  return r;
}

// Expects one extent per command, in the same order. The first frame and a changed viewport give
// no value, as there is nothing comparable to start from.
std::optional<std::vector<PixelRect>> DamageTracker::Next(const Frame& frame,
                                                          std::vector<PixelRect> extents,
                                                          const PixelRect& viewport) {
  std::optional<std::vector<PixelRect>> damage;
  if (have_last_ && viewport == last_viewport_)
    damage = FrameDamage(last_, last_extents_, frame, extents);
  if (damage) {
    // The merged rects do not overlap, so the plain sum counts no pixel twice.
    double area = 0;
    for (const PixelRect& r : *damage) area += static_cast<double>(r.w) * r.h;
    if (area > kMostlyChanged * frame.size.w * frame.size.h) damage.reset();
  }
  // Stored even when the damage was dropped, so the next call compares with this frame. The
  // extents are moved only now because FrameDamage reads them above.
  last_ = frame;
  last_extents_ = std::move(extents);
  last_viewport_ = viewport;
  have_last_ = true;
  return damage;
}

std::optional<std::vector<PixelRect>> FrameDamage(const Frame& before,
                                                  const std::vector<PixelRect>& beforeExtents,
                                                  const Frame& after,
                                                  const std::vector<PixelRect>& afterExtents) {
  if (before.size != after.size || before.background != after.background ||
      beforeExtents.size() != before.commands.size() ||
      afterExtents.size() != after.commands.size())
    return std::nullopt;
  const std::vector<DrawCommand>& a = before.commands;
  const std::vector<DrawCommand>& b = after.commands;
  std::vector<PixelRect> damage;
  // Returns the list's size when there is no match within kLookAhead places, which bounds the work
  // for each step.
  auto find = [](const std::vector<DrawCommand>& list, size_t from, const DrawCommand& c) {
    for (size_t k = from; k < list.size() && k < from + kLookAhead; ++k)
      if (list[k] == c) return k;
    return list.size();
  };
  // Walk both lists in step. Commands both paint stay in the same order (each match is made
  // after the previous one in both lists); the rest are damage where they were or now are.
  size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
      continue;
    }
    // Looks for each side's current command further on in the other list. With A, B, C before and
    // A, C after, C is found one ahead in the old list and B is not in the new one, so only B's
    // old area is damage.
    const size_t in_a = j < b.size() ? find(a, i, b[j]) : a.size();
    const size_t in_b = i < a.size() ? find(b, j, a[i]) : b.size();
    // The nearer match wins, as it skips fewer commands; a tie goes to the old list.
    if (in_a < a.size() && (in_b >= b.size() || in_a - i <= in_b - j)) {
      for (; i < in_a; ++i) damage.push_back(beforeExtents[i]);  // gone from the new frame
    } else if (in_b < b.size()) {
      for (; j < in_b; ++j) damage.push_back(afterExtents[j]);  // new in this frame
    } else {
      // Neither command turns up again nearby, as when a text changes in place: both the old and
      // the new area need repainting.
      if (i < a.size()) damage.push_back(beforeExtents[i++]);
      if (j < b.size()) damage.push_back(afterExtents[j++]);
    }
  }
  std::vector<PixelRect> clipped;
  // Clip returns either a rect with both sides positive or an empty one, so testing the width is
  // enough.
  for (const PixelRect& r : damage)
    if (PixelRect c = Clip(r, after.size); c.w > 0) clipped.push_back(c);
  return MergeRects(std::move(clipped));
}

std::vector<PixelRect> MergeRects(std::vector<PixelRect> rects) {
  rects.erase(std::remove_if(rects.begin(), rects.end(),
                             [](const PixelRect& r) { return r.w <= 0 || r.h <= 0; }),
              rects.end());
  // Starts over after each merge, since the grown rect may now touch one already passed. At equal
  // heights, 0 to 10, 20 to 30 and 10 to 20 become 0 to 20 and 20 to 30, then 0 to 30. Each merge
  // removes a rect, so the loop ends, with no two rects touching.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects.size() && !merged; ++i)
      for (size_t k = i + 1; k < rects.size() && !merged; ++k)
        if (Touch(rects[i], rects[k])) {
          rects[i] = Union(rects[i], rects[k]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
          merged = true;
        }
  }
  return rects;
}

}  // namespace frontend
