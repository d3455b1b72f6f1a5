// Screen geometry of the desktop window and the sizing of SVG sprites.
#include <gtest/gtest.h>

#include <cmath>

#include "frontends/common/geometry.h"
#include "frontends/common/svg_sizing.h"

namespace {

using engine::Rect;
using engine::Vec2;
using frontend::Size;

TEST(FrontendGeometry, WindowPointsFlipToTheBottomLeftAndScaleToPixels) {
  struct Case {
    Size window, drawable;
    float x, y;
    Vec2 expected;
  };
  const Case cases[] = {
      {{450, 800}, {450, 800}, 0, 0, {0.5f, 799.5f}},
      {{450, 800}, {450, 800}, 449, 799, {449.5f, 0.5f}},
      // A high-density screen: two pixels per window unit.
      {{450, 800}, {900, 1600}, 0, 0, {1.0f, 1599.0f}},
      {{450, 800}, {900, 1600}, 100, 200, {201.0f, 1199.0f}},
      // A wide window: the game's screen is 472 pixels wide in the middle.
      {{1000, 800}, {1000, 800}, 264, 0, {0.5f, 799.5f}},
  };
  for (const Case& c : cases) {
    const frontend::ScreenMapping m = frontend::MakeMapping(c.window, c.drawable);
    const Vec2 p = m.WindowToGame(c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
    const Vec2 back = m.GameToWindow(p);
    EXPECT_NEAR(back.x, c.x, 1e-3);
    EXPECT_NEAR(back.y, c.y, 1e-3);
  }
  const Vec2 touch = frontend::MakeMapping({450, 800}, {900, 1600}).TouchToGame(0.25f, 0.75f);
  EXPECT_FLOAT_EQ(touch.x, 225.0f);
  EXPECT_FLOAT_EQ(touch.y, 400.0f);
}

TEST(FrontendGeometry, TheGameKeepsAShapeItsLayoutFits) {
  struct Case {
    Size drawable;
    frontend::PixelRect viewport;
  };
  const Case cases[] = {
      {{450, 800}, {0, 0, 450, 800}},       // the default window: all of it
      {{750, 1334}, {0, 0, 750, 1334}},     // the reference screen
      {{460, 800}, {0, 0, 460, 800}},       // a little wider still fits
      {{1920, 1080}, {641, 0, 637, 1080}},  // a wide monitor: bars at the sides
      {{300, 800}, {0, 100, 300, 600}},     // a narrow strip: bars above and below
  };
  for (const Case& c : cases) {
    const auto v = frontend::GameViewport(c.drawable);
    EXPECT_EQ(v, c.viewport) << c.drawable.w << "x" << c.drawable.h;
    const float aspect = static_cast<float>(v.w) / static_cast<float>(v.h);
    EXPECT_GE(aspect, frontend::kNarrowestScreen - 0.01f);
    EXPECT_LE(aspect, frontend::kWidestScreen + 0.01f);
  }
}

TEST(FrontendGeometry, TouchingRectanglesStayTouchingInWholePixels) {
  // Three cells of 33.4 px side by side and one above: no gap and no overlap after rounding.
  const Rect a{10.3f, 20.2f, 33.4f, 33.4f}, b{43.7f, 20.2f, 33.4f, 33.4f},
      up{10.3f, 53.6f, 33.4f, 33.4f};
  const auto pa = frontend::ToPixelRect(a, 100), pb = frontend::ToPixelRect(b, 100);
  const auto pu = frontend::ToPixelRect(up, 100);
  EXPECT_EQ(pa.x + pa.w, pb.x);
  EXPECT_EQ(pu.y + pu.h, pa.y);
  // The bottom of the engine rectangle is the larger SDL y.
  EXPECT_EQ(pa.y + pa.h, 100 - 20);

  const auto w =
      frontend::MakeMapping({450, 800}, {900, 1600}).GameToWindow(Rect{100, 200, 50, 40});
  EXPECT_EQ(w, (frontend::PixelRect{50, 680, 25, 20}));
}

TEST(FrontendGeometry, FitInsideKeepsTheAspectAndCentres) {
  const Rect wide = frontend::FitInside({0, 0, 200, 100}, 1.0f);
  EXPECT_EQ(wide, (Rect{50, 0, 100, 100}));
  const Rect tall = frontend::FitInside({0, 0, 100, 200}, 2.0f);
  EXPECT_EQ(tall, (Rect{0, 75, 100, 50}));
  EXPECT_EQ(frontend::FitInside({1, 2, 3, 4}, 0.0f), (Rect{1, 2, 3, 4}));
}

TEST(FrontendGeometry, ThickLineOutlineHugsTheSegmentWithRoundEnds) {
  const Vec2 a{10, 10}, b{110, 60};
  const float width = 12;
  const auto outline = frontend::RoundCappedLine(a, b, width, 8);
  ASSERT_GE(outline.size(), 8u);
  float reach_a = 0, reach_b = 0;
  for (const Vec2& p : outline) {
    // Every outline point is half the width from the segment.
    const float dx = b.x - a.x, dy = b.y - a.y;
    float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0f, 1.0f);
    const float d = std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    EXPECT_NEAR(d, width / 2, 1e-3);
    // The caps reach past both ends along the line.
    const float along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / std::hypot(dx, dy);
    reach_a = std::min(reach_a, along);
    reach_b = std::max(reach_b, along - std::hypot(dx, dy));
  }
  EXPECT_NEAR(reach_a, -width / 2, 1e-3);
  EXPECT_NEAR(reach_b, width / 2, 1e-3);
  EXPECT_TRUE(frontend::RoundCappedLine(a, b, 0).empty());
  // A line of no length is a dot of the line's width.
  for (const Vec2& p : frontend::RoundCappedLine(a, a, width))
    EXPECT_NEAR(std::hypot(p.x - a.x, p.y - a.y), 6, 1e-3);
}

TEST(FrontendGeometry, FullscreenAdCloseButtonIsInsideTheScreenAtTheTopRight) {
  for (Size s : {Size{450, 800}, Size{1080, 1920}, Size{1200, 700}}) {
    const float scale = (s.w / 750.0f + s.h / 1334.0f) * 0.5f;
    const auto l = frontend::LayoutFullscreenAd(s, scale);
    EXPECT_GE(l.close.x, 0);
    EXPECT_LE(l.close.x + l.close.w, s.w);
    EXPECT_LE(l.close.y + l.close.h, s.h);
    EXPECT_GT(l.close.y, l.card.y + l.card.h * 0.5f);
    EXPECT_GT(l.close.x, s.w * 0.5f);
    EXPECT_GE(l.close.w, 40 * scale);
  }
}

const char* kPill =
    "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" "
    "height=\"200\" "
    "viewBox=\"0 0 300 100\">\n  <rect x=\"4\" width=\"292\" height=\"86\" rx=\"43\"/>\n</svg>\n";

TEST(SvgSizing, NaturalSizeFromTheRootElement) {
  auto pill = frontend::SvgNaturalSize(kPill);
  ASSERT_TRUE(pill);
  EXPECT_FLOAT_EQ(pill->w, 600);
  EXPECT_FLOAT_EQ(pill->h, 200);
  auto box_only = frontend::SvgNaturalSize("<svg viewBox='0, 0, 64 32'><circle r='3'/></svg>");
  ASSERT_TRUE(box_only);
  EXPECT_FLOAT_EQ(box_only->w, 64);
  EXPECT_FLOAT_EQ(box_only->h, 32);
  EXPECT_FALSE(frontend::SvgNaturalSize("<svg width=\"50%\" height=\"10\"></svg>"));
  EXPECT_FALSE(frontend::SvgNaturalSize("<svgx width=\"5\" height=\"5\"/>"));
  EXPECT_FALSE(frontend::SvgNaturalSize("no svg here"));
  EXPECT_FALSE(frontend::SvgNaturalSize("<svg width=\"5\" height=\"5\""));  // cut off
}

TEST(SvgSizing, RewritesTheRootToAskForThePixelSize) {
  auto stretched = frontend::SvgAtSize(kPill, 520, 96, true);
  ASSERT_TRUE(stretched);
  auto size = frontend::SvgNaturalSize(*stretched);
  ASSERT_TRUE(size);
  EXPECT_FLOAT_EQ(size->w, 520);
  EXPECT_FLOAT_EQ(size->h, 96);
  EXPECT_NE(stretched->find("preserveAspectRatio=\"none\""), std::string::npos);
  EXPECT_NE(stretched->find("viewBox=\"0 0 300 100\""), std::string::npos);
  // Everything but the root's own size is left alone.
  EXPECT_NE(stretched->find("<?xml version=\"1.0\"?>"), std::string::npos);
  EXPECT_NE(stretched->find("<rect x=\"4\" width=\"292\" height=\"86\" rx=\"43\"/>"),
            std::string::npos);
  EXPECT_EQ(stretched->find("width=\"600\""), std::string::npos);

  auto kept = frontend::SvgAtSize(kPill, 300, 100, false);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->find("preserveAspectRatio"), std::string::npos);

  // Without a viewBox the drawing would not scale: one is added from the old size.
  auto added = frontend::SvgAtSize("<svg width=\"40\" height=\"20\"><rect/></svg>", 80, 40, true);
  ASSERT_TRUE(added);
  EXPECT_NE(added->find("viewBox=\"0 0 40 20\""), std::string::npos);
  EXPECT_NE(added->find("<rect/></svg>"), std::string::npos);

  EXPECT_FALSE(frontend::SvgAtSize(kPill, 0, 10, true));
  EXPECT_FALSE(frontend::SvgAtSize("<svg><rect/></svg>", 10, 10, true));
}

}  // namespace
