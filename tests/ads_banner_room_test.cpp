// The room check four seconds after the puzzle start: the banner is shown only when the board's
// lowest cell leaves at least 100 units of 1/160 inch below it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/ads/ad_controllers.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

constexpr const char* kBannerOk = "Banner ok.";

engine::Object& LowestCell(GameHarness& h) {
  return h.headless.Find("btn_4_4");
}

// Moves the board frame so that the cell at row 4, column 4 sits `y` pixels above the bottom.
void PlaceLowestCellAt(GameHarness& h, float y) {
  engine::Object& frame = *GameScene::Inst->frFill;
  const float scale = h.engine.screen().scale();
  for (int i = 0; i < 3; ++i) frame.layout.pos.y += (y - LowestCell(h).ScreenPosition().y) / scale;
}

bool BannerDrawn(GameHarness& h) {
  const auto banner = h.game->ads().Screen().banner;
  return banner && banner->Drawn();
}

struct RoomCase {
  const char* name;
  int width;
  int height;
  float dpi;
  float cellY;  // the lowest cell's height above the bottom edge, in pixels
  bool exact;   // the layout can place it exactly
  bool shown;
};

class AdsBannerRoom : public ::testing::TestWithParam<RoomCase> {};

TEST_P(AdsBannerRoom, ShowsTheBannerAtFourSecondsOnlyWithEnoughRoom) {
  const RoomCase& c = GetParam();
  HarnessOptions o;
  o.width = c.width;
  o.height = c.height;
  o.dpi = c.dpi;
  GameHarness h(o);
  h.StartRunThenPuzzle(0, 1, 0);  // the puzzle starts at 1 s; the banner exists, hidden
  PlaceLowestCellAt(h, c.cellY);
  const float y = LowestCell(h).ScreenPosition().y;
  if (c.exact) {
    ASSERT_EQ(y, c.cellY);
  } else {
    ASSERT_NEAR(y, c.cellY, 0.01f);
  }
  h.headless.RunFor(3.99);
  EXPECT_EQ(h.log.Count(kBannerOk), 0);
  EXPECT_FALSE(BannerDrawn(h));
  EXPECT_FALSE(GameScene::Inst->BannerFits());
  h.headless.RunFor(0.01);
  EXPECT_EQ(h.log.Count(kBannerOk), c.shown ? 1 : 0);
  EXPECT_EQ(BannerDrawn(h), c.shown);
  EXPECT_EQ(GameScene::Inst->BannerFits(), c.shown);
  h.headless.RunFor(10);
  EXPECT_EQ(h.log.Count(kBannerOk), c.shown ? 1 : 0) << "decided once per puzzle scene";
  EXPECT_EQ(BannerDrawn(h), c.shown);
}

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

// 750 x 1334 subtracts 45 px; 1080 x 1920 subtracts (1920 / 1334 + 1080 / 750) / 2 * 45, about
// 64.78 px, so at 480 dpi the room reaches 100 at about 364.78 px.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsBannerRoom,
    ::testing::Values(RoomCase{"ExactlyEnoughRoom", 750, 1334, 320, 245, true, true},
                      RoomCase{"HalfAUnitShort", 750, 1334, 320, 244, true, false},
                      RoomCase{"UnknownDensityAnyPositiveMargin", 750, 1334, 0, 46, true, true},
                      RoomCase{"UnknownDensityZeroMargin", 750, 1334, 0, 45, true, false},
                      RoomCase{"UnknownDensityNegativeMargin", 750, 1334, 0, 20, true, false},
                      RoomCase{"TallScreenEnough", 1080, 1920, 480, 364.9f, false, true},
                      RoomCase{"TallScreenShortOfTheScaledMargin", 1080, 1920, 480, 364.7f, false,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsBannerRoomScenes, NoRoomLeavesABannerShownByAnEarlierPuzzleAlone) {
  GameHarness h;
  h.StartRunThenPuzzle(0, 1, 0);
  PlaceLowestCellAt(h, 245);
  h.headless.RunFor(4);
  ASSERT_TRUE(BannerDrawn(h));
  h.Load("GameScene");
  PlaceLowestCellAt(h, 244);
  EXPECT_FALSE(GameScene::Inst->BannerFits()) << "a new puzzle scene decides anew";
  h.headless.RunFor(5);
  EXPECT_FALSE(GameScene::Inst->BannerFits());
  EXPECT_EQ(h.log.Count(kBannerOk), 1);
  EXPECT_TRUE(BannerDrawn(h));
}

TEST(AdsBannerRoomScenes, LevelSolvedBeforeTheCheckStillGetsTheBanner) {
  GameHarness h;
  h.StartRunThenPuzzle(0, 1, 0);
  PlaceLowestCellAt(h, 245);
  const auto path = GameScene::Inst->AnswerPath();
  h.DragAlong(path);
  ASSERT_EQ(h.log.Count("Done."), 1);
  h.headless.RunFor(2.5);  // the completion hides the banner, which was not shown yet
  EXPECT_FALSE(BannerDrawn(h));
  h.headless.RunFor(1.5);
  EXPECT_EQ(h.log.Count(kBannerOk), 1);
  EXPECT_TRUE(BannerDrawn(h));
}

}  // namespace
