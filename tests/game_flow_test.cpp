// The whole road of a level through the real scene files, on the virtual clock.
#include <gtest/gtest.h>

#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using testing_support::GameHarness;

TEST(GameFlow, TitleToFirstLevelShowsDefinitionThenSolves) {
  GameHarness h;
  h.StartAtTitle();
  EXPECT_EQ(h.engine.activeSceneName(), "TitleScene");
  h.headless.Tap("btnPlay");
  EXPECT_EQ(h.engine.activeSceneName(), "HomeScene");
  h.headless.Tap("btnAnto");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  EXPECT_EQ(h.prefs.GetInt("GAME_TYPE"), 0);
  EXPECT_EQ(h.headless.Find("HUD/txtGType").GetComponent<engine::Text>()->text(),
            "ANTONYMS-LEVEL 1/344");
  EXPECT_EQ(h.headless.Find("txtSliding").GetComponent<engine::Text>()->text(),
            "Find the ANTONYM of 'BAD'");
  EXPECT_TRUE(h.Shown("canvasRequests"));
  // The board takes no touches while the definition is up; the tap on OK below gives them back.
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  h.headless.Tap("canvasRequests/panel/btnOK");
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  // One click for each button tapped so far: btnPlay, btnAnto and btnOK.
  EXPECT_EQ(h.Clicks(), 3);

  // Drag along the hidden path.
  const auto path = GameScene::Inst->AnswerPath();
  // One cell for each letter of GOOD, the answer the drag spells below.
  ASSERT_EQ(path.size(), 4u);
  h.headless.Press(game::CellName(path[0].row, path[0].col));
  for (size_t i = 1; i < path.size(); ++i)
    h.headless.Enter(game::CellName(path[i].row, path[i].col));
  EXPECT_EQ(h.headless.Find("txtSliding").GetComponent<engine::Text>()->text(), "GOOD");
  h.headless.Release();
  EXPECT_EQ(h.log.Count("Done."), 1);
  // The panel is due 2.5 seconds after the release: still hidden at 2.49, shown once the last 0.01
  // has run.
  h.headless.RunFor(2.49);
  EXPECT_FALSE(h.Shown("canvasSuccess"));
  h.headless.RunFor(0.01);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  // The key ends in the game type, 0 here, and holds the number of levels solved, so the heading
  // after btnNext shows one more: level 2.
  EXPECT_EQ(h.prefs.GetInt("CURRENT_LEVEL_0"), 1);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 5);
  h.headless.Tap("canvasSuccess/panel/btnNext");
  EXPECT_EQ(h.headless.Find("HUD/txtGType").GetComponent<engine::Text>()->text(),
            "ANTONYMS-LEVEL 2/344");
  // The definition came up by itself for the first level but stays away on the second.
  EXPECT_FALSE(h.Shown("canvasRequests"));
}

}  // namespace
