// Reduced motion: a wrong word's cells and a coin change keep what they say (the red look with
// its cross, the amount at its place, for as long) without moving or fading. On the virtual
// clock, beside the same steps with motion on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "support/game_harness.h"

namespace {

using game::GameFace;
using game::GameScene;
using game::GridPos;
using testing_support::GameHarness;

class ReduceMotion : public ::testing::TestWithParam<bool> {
 protected:
  void Open(int coins) {
    h.prefs.SetInt("GAME_TYPE", 0);
    h.prefs.SetInt("CURRENT_LEVEL_0", 1);
    h.prefs.SetInt("TOTAL_COIN", coins);
    if (GetParam()) h.prefs.SetInt("REDUCE_MOTION", 1);
    h.Load("GameScene");
  }
  bool reduced() const { return GetParam(); }
  GameHarness h;
};

TEST_P(ReduceMotion, AWrongWordTakesTheWrongLookAndShakesOnlyWithMotionOn) {
  Open(0);
  const std::vector<GridPos> path = GameScene::Inst->AnswerPath();
  const std::vector<GridPos> wrong = {path[0], path[1]};
  h.DragAlong(wrong);
  auto cell = [](GridPos p) { return GameScene::Inst->GetBoard()[p.row][p.col].button; };
  float widest = 0;
  // The look lasts its whole time either way.
  for (int frame = 0; frame < 18; ++frame) {
    h.headless.RunFrame();
    ASSERT_EQ(GameScene::Inst->FeedbackShown(), GameScene::Feedback::Wrong) << frame;
    for (const GridPos& p : wrong) {
      EXPECT_EQ(cell(p)->GetComponent<engine::Image>()->sprite(), "cell_wrong");
      widest = std::max(widest, std::abs(cell(p)->layout.pos.x));
    }
  }
  if (reduced())
    EXPECT_EQ(widest, 0.0f);
  else
    EXPECT_GT(widest, 3.0f);
  h.headless.RunFor(GameScene::kWrongSeconds);
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), GameScene::Feedback::None);
  EXPECT_EQ(cell(wrong[0])->GetComponent<engine::Image>()->sprite(), "cell_normal");
}

TEST_P(ReduceMotion, ACoinChangeFloatsAndFadesOnlyWithMotionOn) {
  Open(300);
  h.headless.Tap("HUD/btnHint");
  h.headless.Tap("canvasRequests/panel/btnOK");  // -100
  engine::Text& change = *GameFace::Inst->txtCoinFloat;
  ASSERT_TRUE(h.Shown("HUD/txtCoinFloat"));
  const engine::Vec2 start = change.object().ScreenPosition();
  h.headless.RunFor(GameFace::kFloatSeconds * 0.75);
  ASSERT_TRUE(h.Shown("HUD/txtCoinFloat"));  // shown as long either way
  if (reduced()) {
    EXPECT_EQ(change.object().ScreenPosition(), start);
    EXPECT_EQ(change.color().a, 255);
  } else {
    EXPECT_GT(change.object().ScreenPosition().y, start.y);
    EXPECT_LT(change.color().a, 255);
  }
  h.headless.RunFor(GameFace::kFloatSeconds * 0.25);
  EXPECT_FALSE(h.Shown("HUD/txtCoinFloat"));
}

INSTANTIATE_TEST_SUITE_P(MotionOnAndReduced, ReduceMotion, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Reduced" : "MotionOn"; });

}  // namespace
