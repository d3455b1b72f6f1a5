// The frame every frontend paints: what the puzzle screen and the ads turn into, in order.
#include <gtest/gtest.h>

#include <algorithm>

#include "frontends/common/draw_list.h"
#include "support/game_harness.h"

namespace {

using frontend::DrawCommand;
using frontend::DrawKind;
using frontend::Frame;

// Every sprite twice as wide as it is tall, so fitted rectangles are easy to check.
const frontend::SpriteAspect kWide = [](const std::string&) { return 2.0f; };

class DrawListTest : public ::testing::Test {
 protected:
  // Level 2 of the antonyms: no definition dialog covers the board.
  void SetUp() override { h.StartRunThenPuzzle(0, 1, 0); }
  Frame Build(const adsdk::ScreenState& ads = {}) {
    return frontend::BuildFrame(h.engine, ads, kWide);
  }
  // Index of the first / last command that matches.
  template <typename Pred>
  static ptrdiff_t First(const Frame& f, Pred p) {
    auto it = std::find_if(f.commands.begin(), f.commands.end(), p);
    return it == f.commands.end() ? -1 : it - f.commands.begin();
  }
  template <typename Pred>
  static ptrdiff_t Last(const Frame& f, Pred p) {
    auto it = std::find_if(f.commands.rbegin(), f.commands.rend(), p);
    return it == f.commands.rend() ? -1 : f.commands.rend() - it - 1;
  }

  testing_support::GameHarness h;
};

TEST_F(DrawListTest, SelectionLinesRunBetweenCellCentresUnderTheBoardLetters) {
  h.headless.Press("btn_0_0");
  h.headless.Enter("btn_1_1");
  const Frame f = Build();
  ASSERT_EQ(f.size.w, 750);
  ASSERT_EQ(f.size.h, 1334);

  // The line, over its dark edge.
  std::vector<DrawCommand> lines;
  for (const DrawCommand& c : f.commands)
    if (c.kind == DrawKind::Line) lines.push_back(c);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].from, lines[1].from);
  EXPECT_GT(lines[0].width, lines[1].width);
  lines.erase(lines.begin());
  // From one cell's centre to the other's, in pixels from the top-left.
  auto centre = [&](const char* cell) {
    const engine::Rect r = h.headless.Find(cell).ScreenRect();
    return engine::Vec2{r.x + r.w / 2, static_cast<float>(f.size.h) - (r.y + r.h / 2)};
  };
  const engine::Vec2 a = centre("btn_0_0"), b = centre("btn_1_1");
  EXPECT_NEAR(lines[0].from.x, a.x, 1.0f);
  EXPECT_NEAR(lines[0].from.y, a.y, 1.0f);
  EXPECT_NEAR(lines[0].to.x, b.x, 1.0f);
  EXPECT_NEAR(lines[0].to.y, b.y, 1.0f);
  EXPECT_GT(lines[0].width, 0.0f);

  // Every letter of the board is painted after the line, so the line never hides a letter.
  const ptrdiff_t line_at = First(f, [](const DrawCommand& c) { return c.kind == DrawKind::Line; });
  for (const char* cell : {"btn_0_0", "btn_1_1", "btn_4_4"}) {
    const engine::Object& o = h.headless.Find(cell);
    const std::string letter = o.GetComponentInChildren<engine::Text>()->text();
    const frontend::PixelRect box = frontend::ToPixelRect(
        o.GetComponentInChildren<engine::Text>()->object().ScreenRect(), f.size.h);
    const ptrdiff_t letter_at = First(f, [&](const DrawCommand& c) {
      return c.kind == DrawKind::Text && c.name == letter && c.rect == box;
    });
    ASSERT_GE(letter_at, 0) << cell;
    EXPECT_GT(letter_at, line_at) << cell;
  }
}

TEST_F(DrawListTest, EveryEdgeOfATrailGoesUnderEveryLineSoNoEdgeCrossesAJoint) {
  h.headless.Press("btn_0_0");
  for (const char* cell : {"btn_1_1", "btn_2_2", "btn_2_3"}) h.headless.Enter(cell);
  const Frame f = Build();
  std::vector<DrawCommand> lines;
  for (const DrawCommand& c : f.commands)
    if (c.kind == DrawKind::Line) lines.push_back(c);
  ASSERT_EQ(lines.size(), 6u);
  const float edge_width = lines[0].width;
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Edges first, in the trail's order, then the lines over them, joint to joint.
    EXPECT_EQ(lines[i].width, edge_width);
    EXPECT_EQ(lines[i].from, lines[i + 3].from);
    EXPECT_EQ(lines[i].to, lines[i + 3].to);
    EXPECT_LT(lines[i + 3].width, edge_width);
    EXPECT_NE(lines[i].color, lines[i + 3].color);
  }
  // Nothing else comes between them.
  const ptrdiff_t first = First(f, [](const DrawCommand& c) { return c.kind == DrawKind::Line; });
  const ptrdiff_t last = Last(f, [](const DrawCommand& c) { return c.kind == DrawKind::Line; });
  EXPECT_EQ(last - first, 5);
}

TEST_F(DrawListTest, HiddenObjectsDrawNothingAndShownOnesDrawOnce) {
  ASSERT_FALSE(h.Shown("canvasSettings"));
  const size_t before = Build().commands.size();
  h.headless.Tap("HUD/btnSettings");
  ASSERT_TRUE(h.Shown("canvasSettings"));
  const Frame after = Build();
  EXPECT_GT(after.commands.size(), before);
  // The same scene builds the same frame: nothing depends on when it is asked.
  EXPECT_EQ(after.commands, Build().commands);
}

TEST_F(DrawListTest, SpritesKeepTheirAspectInsideTheirBoxUnlessStretched) {
  const Frame f = Build();
  int fitted = 0;
  for (const DrawCommand& c : f.commands) {
    if (c.kind != DrawKind::Sprite) continue;
    EXPECT_GT(c.rect.w, 0);
    EXPECT_GT(c.rect.h, 0);
    if (c.stretch) continue;
    ++fitted;
    EXPECT_NEAR(static_cast<float>(c.rect.w) / static_cast<float>(c.rect.h), 2.0f, 0.1f) << c.name;
  }
  EXPECT_GT(fitted, 0);
}

TEST_F(DrawListTest, AFullScreenAdCoversEverythingAndEndsWithItsCloseButton) {
  adsdk::ScreenState ads;
  ads.fullscreen = adsdk::FullscreenScreenState{};
  ads.fullscreen->kind = adsdk::FullscreenKind::RewardedVideo;
  ads.fullscreen->adId = "unit-7";
  ads.fullscreen->remainingSeconds = 4.2;
  const size_t scene_commands = Build().commands.size();
  const Frame f = Build(ads);

  ASSERT_GT(f.commands.size(), scene_commands);
  const DrawCommand& cover = f.commands[scene_commands];
  EXPECT_EQ(cover.kind, DrawKind::Fill);
  EXPECT_EQ(cover.rect, (frontend::PixelRect{0, 0, 750, 1334}));
  EXPECT_GE(Last(f, [](const DrawCommand& c) { return c.name == "VIDEO ENDS IN 5 S"; }), 0);
  EXPECT_GE(Last(f, [](const DrawCommand& c) { return c.name == "unit-7"; }), 0);
  EXPECT_EQ(f.commands[f.commands.size() - 2].name, "btn_round");
  EXPECT_EQ(f.commands.back().name, "icon_close");
}

TEST_F(DrawListTest, ABannerIsDrawnOnlyWhenShownAndLoaded) {
  adsdk::ScreenState ads;
  ads.banner = adsdk::BannerScreenState{};
  ads.banner->label = "SAMPLE AD - banner on the first network";
  const size_t scene_commands = Build().commands.size();
  ads.banner->visible = true;
  EXPECT_EQ(Build(ads).commands.size(), scene_commands);  // not loaded yet
  ads.banner->loaded = true;
  const Frame f = Build(ads);
  EXPECT_GE(Last(f, [](const DrawCommand& c) { return c.name == "SAMPLE AD"; }),
            static_cast<ptrdiff_t>(scene_commands));
  // The tag says "SAMPLE AD" once; the label gives the rest.
  EXPECT_GE(Last(f, [](const DrawCommand& c) { return c.name == "banner on the first network"; }),
            0);
}

}  // namespace
