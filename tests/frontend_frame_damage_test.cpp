// Where a frame differs from the one before it: the painter repaints only there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "frontends/common/frame_damage.h"

namespace {

using frontend::DrawCommand;
using frontend::DrawKind;
using frontend::Frame;
using frontend::PixelRect;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Opaque grey whose red, green and blue all equal `shade`, so passing another shade changes the
// command while its rectangle stays the same.
DrawCommand FillAt(int x, int y, int w, int h, uint8_t shade = 200) {
  DrawCommand c;
  c.kind = DrawKind::Fill;
  c.rect = {x, y, w, h};
  c.color = {shade, shade, shade, 255};
  return c;
}

// `rect` is left unset: a line's extent has to come from its two ends and its width.
DrawCommand LineFrom(float x0, float y0, float x1, float y1, float width) {
  DrawCommand c;
  c.kind = DrawKind::Line;
  c.from = {x0, y0};
  c.to = {x1, y1};
  c.width = width;
  return c;
}

Frame Make(std::vector<DrawCommand> commands) {
  Frame f;
  // Fixed at 100 x 200, or 20000 pixels; the clipping tests and the tracker's three-quarters case
  // count on these numbers.
  f.size = {100, 200};
  f.commands = std::move(commands);
  return f;
}

// One rectangle per command at the same index, the parallel list that FrameDamage takes beside
// each frame.
std::vector<PixelRect> Bounds(const Frame& f) {
  std::vector<PixelRect> out;
  for (const DrawCommand& c : f.commands) out.push_back(frontend::CommandBounds(c));
  return out;
}

// Two results must be kept apart: nullopt asks for a full repaint, while an empty list means
// nothing has to be repainted.
std::optional<std::vector<PixelRect>> Damage(const Frame& a, const Frame& b) {
  return frontend::FrameDamage(a, Bounds(a), b, Bounds(b));
}

// The cells lie 30 pixels apart (x 10 to 30 and 60 to 80) and end well above the footer at y 180,
// so a change to one never merges with a change to another by accident.
const DrawCommand kBack = FillAt(0, 0, 100, 200, 30);
const DrawCommand kCellA = FillAt(10, 10, 20, 20);
const DrawCommand kCellB = FillAt(60, 10, 20, 20);
const DrawCommand kFooter = FillAt(0, 180, 100, 20);

TEST(FrameDamage, OnlyWhatChangedIsDamaged) {
  const Frame before = Make({kBack, kCellA, kCellB, kFooter});
  EXPECT_THAT(*Damage(before, before), IsEmpty());

  // A cell changes colour: its own rectangle.
  EXPECT_THAT(*Damage(before, Make({kBack, FillAt(10, 10, 20, 20, 90), kCellB, kFooter})),
              ElementsAre(PixelRect{10, 10, 20, 20}));
  // A cell moves: where it was and where it is now, joined when they touch.
  EXPECT_THAT(*Damage(before, Make({kBack, FillAt(10, 40, 20, 20), kCellB, kFooter})),
              UnorderedElementsAre(PixelRect{10, 10, 20, 20}, PixelRect{10, 40, 20, 20}));
  // The old cell ends at y 30, just where the new one starts. Sharing an edge is enough to join
  // them into y 10 to 50.
  EXPECT_THAT(*Damage(before, Make({kBack, FillAt(10, 30, 20, 20), kCellB, kFooter})),
              ElementsAre(PixelRect{10, 10, 20, 40}));
  // A line drawn between the cells: its stroke with the caps.
  const DrawCommand line = LineFrom(20, 20, 70, 20, 8);
  // With half of width 8 on every side the stroke spans x 16 to 74 and y 16 to 24; one more pixel
  // around it gives 15 to 75 and 15 to 25. The footer moves from index 3 to 4 but is unchanged, so
  // it must not count as damage.
  EXPECT_THAT(*Damage(before, Make({kBack, kCellA, kCellB, line, kFooter})),
              ElementsAre(PixelRect{15, 15, 60, 10}));
  // Removing it again damages the same place.
  EXPECT_THAT(*Damage(Make({kBack, kCellA, kCellB, line, kFooter}), before),
              ElementsAre(PixelRect{15, 15, 60, 10}));
  // Two separate changes stay separate.
  EXPECT_THAT(
      *Damage(before, Make({kBack, FillAt(10, 10, 20, 20, 1), kCellB, FillAt(0, 180, 100, 20, 2)})),
      UnorderedElementsAre(PixelRect{10, 10, 20, 20}, PixelRect{0, 180, 100, 20}));
}

TEST(FrameDamage, CommandsThatSwapPlacesAreRepaintedWhereTheyOverlap) {
  const DrawCommand over = FillAt(20, 20, 20, 20, 10);
  const Frame before = Make({kBack, kCellA, over});
  const auto damage = Damage(before, Make({kBack, over, kCellA}));
  ASSERT_TRUE(damage);
  ASSERT_FALSE(damage->empty());
  PixelRect all = damage->front();
  // The two fills overlap, so even if both are reported they merge into one. Only the shared
  // square, x and y from 20 to 30, looks different after the swap, and the damage must reach it.
  EXPECT_EQ(damage->size(), 1u);
  EXPECT_TRUE(frontend::Intersects(all, PixelRect{20, 20, 10, 10}));
}

TEST(FrameDamage, AnotherSizeOrBackgroundRepaintsEverything) {
  const Frame before = Make({kBack, kCellA});
  Frame bigger = before;
  bigger.size = {200, 400};
  EXPECT_FALSE(Damage(before, bigger));
  Frame other = before;
  // The commands stay equal and kBack covers the whole frame, yet a new background alone still
  // forces a full repaint.
  other.background = {1, 2, 3, 255};
  EXPECT_FALSE(Damage(before, other));
}

TEST(FrameDamage, DamageIsClippedToTheScreen) {
  const Frame before = Make({kBack});
  EXPECT_THAT(*Damage(before, Make({kBack, FillAt(90, 190, 50, 50)})),
              ElementsAre(PixelRect{90, 190, 10, 10}));
  // This fill starts at x 200, past the right edge at 100, so clipping leaves nothing, not a
  // rectangle of zero size.
  EXPECT_THAT(*Damage(before, Make({kBack, FillAt(200, 10, 5, 5)})), IsEmpty());
}

// The tracker a painter keeps: what it must repaint, frame after frame.
TEST(DamageTracker, RepaintsTheWholeFrameOnlyWhenItMust) {
  // The tracker carries state from call to call: each Next is judged against the frame and view of
  // the call before it, so the order of the calls below matters.
  frontend::DamageTracker tracker;
  const PixelRect view{0, 10, 100, 200};
  const Frame base = Make({kBack, kCellA, kCellB});
  const Frame picked = Make({kBack, FillAt(10, 10, 20, 20, 90), kCellB});
  Frame other_background = base;
  other_background.background = {1, 2, 3, 255};
  // The fill covers 100 x 150 of 100 x 200 pixels, which is 75%, and both cells of `base` lie
  // inside it.
  const Frame most = Make({kBack, FillAt(0, 0, 100, 150, 90)});
  EXPECT_EQ(tracker.Next(base, Bounds(base), view), std::nullopt) << "the first frame";
  EXPECT_THAT(tracker.Next(base, Bounds(base), view), testing::Optional(IsEmpty()));
  // The damage is in the frame's own coordinates: the view's y offset of 10 is not added.
  EXPECT_THAT(tracker.Next(picked, Bounds(picked), view),
              testing::Optional(ElementsAre(PixelRect{10, 10, 20, 20})));
  EXPECT_EQ(tracker.Next(picked, Bounds(picked), {5, 10, 100, 200}), std::nullopt)
      << "the screen moved on the target";
  EXPECT_EQ(tracker.Next(other_background, Bounds(other_background), {5, 10, 100, 200}),
            std::nullopt);
  // The view is the same as in the last call, but the background goes back from the other one,
  // which is again a change.
  EXPECT_EQ(tracker.Next(base, Bounds(base), {5, 10, 100, 200}), std::nullopt);
  EXPECT_EQ(tracker.Next(most, Bounds(most), {5, 10, 100, 200}), std::nullopt)
      << "three quarters of the screen changed";
  tracker.Forget();
  EXPECT_EQ(tracker.Next(most, Bounds(most), {5, 10, 100, 200}), std::nullopt)
      << "the target lost its pixels";
  // A full repaint still records its frame, so the same frame again needs nothing.
  EXPECT_THAT(tracker.Next(most, Bounds(most), {5, 10, 100, 200}), testing::Optional(IsEmpty()));
}

TEST(DamageTracker, ATextReachesWhereItsLinesAreLaidOut) {
  DrawCommand text;
  text.kind = DrawKind::Text;
  text.rect = {10, 10, 20, 10};  // a box the text could not shrink into
  // The first line spans x 5 to 45 and y 8 to 22, beyond the box on all sides; two pixels of
  // margin make it 3 to 47 and 6 to 24. The empty line at 0, 0 must not pull the extent to the
  // corner.
  text.lines = {{"WIDE", {5, 8, 40, 14}, 5, 18}, {"", {0, 0, 0, 0}, 0, 0}};
  const PixelRect e = frontend::LaidOutExtent(text);
  EXPECT_EQ(e, (PixelRect{3, 6, 44, 18}));
  EXPECT_EQ(frontend::LaidOutExtent(kCellA), kCellA.rect);
}

TEST(MergeRects, JoinsOverlappingAndTouchingOnes) {
  EXPECT_THAT(frontend::MergeRects({{0, 0, 10, 10}, {5, 5, 10, 10}, {50, 50, 5, 5}}),
              ElementsAre(PixelRect{0, 0, 15, 15}, PixelRect{50, 50, 5, 5}));
  EXPECT_THAT(frontend::MergeRects({{0, 0, 10, 10}, {10, 0, 10, 10}}),
              ElementsAre(PixelRect{0, 0, 20, 10}));
  // A join can make a box that meets a third one.
  EXPECT_THAT(frontend::MergeRects({{0, 0, 10, 10}, {30, 0, 10, 10}, {5, 5, 30, 2}}),
              ElementsAre(PixelRect{0, 0, 40, 10}));
  // A rectangle without width covers no pixels and is dropped.
  EXPECT_THAT(frontend::MergeRects({{0, 0, 0, 10}}), IsEmpty());
}

}  // namespace
