// The state dump: what it reports must be what the screen, the board and the networks hold.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>

#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "game/state/state_json.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using nlohmann::json;
using ::testing::ElementsAre;
using testing_support::GameHarness;

// Takes a snapshot of the harness's current state. It does not follow later changes, so tests call
// it again after each step they want to see.
json State(GameHarness& h) {
  return game::StateJson(h.engine, h.game->ads(), h.game->inputGuard(), h.Clicks());
}

// Starts the first antonym level and closes its definition dialog.
void StartFirstLevel(GameHarness& h) {
  // The three taps here are counted as clicks, so a state taken straight afterwards reports 3.
  h.StartAtTitle();
  h.headless.Tap("btnPlay");
  h.headless.Tap("btnAnto");
  h.headless.Tap("canvasRequests/panel/btnOK");
}

TEST(CliStateJson, TitleScreenHasNoPuzzleMembers) {
  GameHarness h;
  h.StartAtTitle();
  const json state = State(h);
  EXPECT_EQ(state["scene"], "TitleScene");
  EXPECT_EQ(state["time"], 0.0);
  EXPECT_EQ(state["buttons"], json::array({"btnPlay"}));
  EXPECT_EQ(state["clicks"], 0);
  EXPECT_EQ(state["prefs"], json::object());
  EXPECT_TRUE(state["showing"].is_null());
  EXPECT_EQ(state["interstitials"], json::array({"empty", "empty"}));
  // The puzzle members must be missing altogether, whereas "showing" above is present and null.
  // Since the json is const, operator[] may not be used on a missing key, so contains() does the
  // asking.
  for (const char* member : {"board", "answerPath", "touchAllowed", "panels", "caption"})
    EXPECT_FALSE(state.contains(member)) << member;
}

TEST(CliStateJson, BoardIsWhatTheCellsShowAndTheAnswerLiesAlongItsPath) {
  GameHarness h;
  StartFirstLevel(h);
  const json state = State(h);
  // The size is asserted first because the loop indexes all five rows, and each row is one string
  // with a letter per column.
  ASSERT_EQ(state["board"].size(), 5u);
  for (int row = 0; row < 5; ++row) {
    const std::string letters = state["board"][row];
    ASSERT_EQ(letters.size(), 5u);
    for (int col = 0; col < 5; ++col) {
      const auto& text =
          *h.headless.Find(game::CellName(row, col) + "/txt").GetComponent<engine::Text>();
      EXPECT_EQ(std::string(1, letters[static_cast<size_t>(col)]), text.text());
    }
  }
  // Each path entry is a [row, column] pair. Reading the board's letters in path order must spell
  // the answer, which ties the two members to each other.
  std::string along_path;
  for (const auto& p : state["answerPath"])
    along_path += state["board"][p[0].get<int>()].get<std::string>()[p[1].get<size_t>()];
  EXPECT_EQ(along_path, "GOOD");
  EXPECT_EQ(state["caption"], "ANTONYMS-LEVEL 1/344");
  EXPECT_EQ(state["source"], "BAD");
  EXPECT_EQ(state["sliding"], "Find the ANTONYM of 'BAD'");
  EXPECT_EQ(state["touchAllowed"], true);
  EXPECT_EQ(state["request"], json({{"title", "ANTONYM"}, {"content", game::Common::defs[0]}}));
  EXPECT_EQ(state["panels"],
            json({{"canvasSettings", false}, {"canvasRequests", false}, {"canvasSuccess", false}}));
  EXPECT_EQ(state["clicks"], 3);
}

TEST(CliStateJson, SelectionLinesAndHintsFollowTheDrag) {
  GameHarness h;
  StartFirstLevel(h);
  // The drag follows the puzzle's own answer path, so the test does not depend on where the board
  // placed the word.
  const auto path = GameScene::Inst->AnswerPath();
  h.headless.Press(game::CellName(path[0].row, path[0].col));
  h.headless.Enter(game::CellName(path[1].row, path[1].col));
  h.headless.Enter(game::CellName(path[2].row, path[2].col));
  // Taken while the pointer is still down: three cells of GOOD are selected, joined by two lines,
  // and the sliding text shows the letters so far.
  json state = State(h);
  EXPECT_EQ(state["selection"], json::array({{path[0].row, path[0].col},
                                             {path[1].row, path[1].col},
                                             {path[2].row, path[2].col}}));
  EXPECT_EQ(state["linesVisible"], 2);
  EXPECT_EQ(state["sliding"], "GOO");
  h.headless.Release();

  // Exactly enough for one hint, which is why the balance is 0 at the end.
  h.prefs.SetInt("TOTAL_COIN", 100);
  h.headless.Tap("btnHint");
  h.headless.Tap("canvasRequests/panel/btnOK");
  h.headless.RunFor(0.4);
  state = State(h);
  ASSERT_EQ(state["hinted"].size(), 1u);
  const game::GridPos hinted(state["hinted"][0][0], state["hinted"][0][1]);
  // The hint may fall on any cell of the answer, so the test asks only that it lies on the path.
  EXPECT_NE(std::find(path.begin(), path.end(), hinted), path.end());
  EXPECT_EQ(state["prefs"]["TOTAL_COIN"], 0);
}

TEST(CliStateJson, ButtonsAreTheOnesATapReachesByAUniquePath) {
  GameHarness h;
  StartFirstLevel(h);
  // Both panels at once: the level-complete panel lies on top and covers the settings panel.
  h.headless.Find("HUD").GetComponent<game::GameFace>()->canvasSettings->SetActive(true);
  // The panels are switched on directly, without playing to the end of the level, to get an
  // overlap in which covered buttons must drop out of the list.
  h.headless.Find("HUD").GetComponent<game::GameFace>()->canvasSuccess->SetActive(true);
  const json state = State(h);
  // btnNext is unique by its bare name, while the other two need a longer path to match one
  // object.
  EXPECT_EQ(state["buttons"],
            json::array({"btnNext", "canvasSuccess/panel/btnHome", "canvasSuccess/panel/btnRate"}));
  // Checks the list in the other direction: each path must find one button, and a pointer at that
  // button's position must hit it and not something lying above.
  for (const std::string path : state["buttons"]) {
    engine::Object& button = h.headless.Find(path);
    EXPECT_NE(button.GetComponent<engine::Button>(), nullptr) << path;
    EXPECT_EQ(h.engine.PointerTargetAt(button.ScreenPosition()), &button) << path;
  }
}

TEST(CliStateJson, ShowingNamesTheFullScreenAdAndItsNetwork) {
  testing_support::HarnessOptions options;
  options.ads.mobileFill = adsdk::Fill::Never();  // only the second network can play
  GameHarness h(options);
  StartFirstLevel(h);
  // Gives the second network time to load its video before the hint asks for one.
  h.headless.RunFor(1);
  h.headless.Tap("btnHint");
  h.headless.Tap("canvasRequests/panel/btnOK");
  json state = State(h);
  EXPECT_EQ(state["showing"], json({{"kind", "rewarded"}, {"network", "second"}}));
  EXPECT_EQ(state["rewarded"], json({{"first", false}, {"second", false}}));
  // Long enough for the video to end, after which the ad is gone, the reward of 200 is paid and
  // the request panel is closed.
  h.headless.RunFor(10);
  state = State(h);
  EXPECT_TRUE(state["showing"].is_null());
  EXPECT_EQ(state["prefs"]["TOTAL_COIN"], 200);
  EXPECT_EQ(state["panels"]["canvasRequests"], false);
}

}  // namespace
