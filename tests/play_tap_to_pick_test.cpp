// Picking letters by tapping: the switch in the settings panel, a tap's rules (the same for the
// keyboard's Space), the try control, and a drag that still plays as a drag. Level 2 of the test
// antonyms, hot-cold: a four-cell answer and no definition dialog over the board.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "support/game_harness.h"

namespace {

using engine::Key;
using game::GameScene;
using game::GridPos;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::GameHarness;

const char* const kPrompt = "Find the ANTONYM of 'HOT'";

class TapToPick : public ::testing::Test {
 protected:
  void Open(bool tapping) {
    h.prefs.SetInt("GAME_TYPE", 0);
    h.prefs.SetInt("CURRENT_LEVEL_0", 1);
    if (tapping) h.prefs.SetInt("TAP_TO_PICK", 1);
    h.Load("GameScene");
    scene = GameScene::Inst.get();
    path = scene->AnswerPath();
    ASSERT_EQ(path.size(), 4u);
  }
  static std::string Name(GridPos p) { return game::CellName(p.row, p.col); }
  void Tap(GridPos p) { h.headless.Tap(Name(p)); }
  // A cell that is not on the answer's path and touches none of its cells.
  GridPos AwayFromThePath() const {
    for (int32_t r = 0; r < 5; ++r)
      for (int32_t c = 0; c < 5; ++c) {
        const GridPos p(r, c);
        if (std::none_of(path.begin(), path.end(), [&](GridPos q) {
              return q == p || GameScene::IsNeighbour(p.row, p.col, q.row, q.col);
            }))
          return p;
      }
    ADD_FAILURE() << "every cell touches the answer's path";
    return {0, 0};
  }
  bool TryShown() const { return h.Shown("btnTry"); }
  // What the game session does when a press is called off: the puzzle hears of it, then the
  // engine lets go of the press (its release reaches the cell).
  void CallOffThePress() {
    scene->CancelDrag();
    h.engine.PointerDrop();
  }
  int VisibleLines() const {
    int n = 0;
    for (int i = 0; i < scene->LineCount(); ++i) n += scene->Line(i)->visible() ? 1 : 0;
    return n;
  }
  bool Highlighted(GridPos p) const {
    return scene->GetBoard()[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)]
               .button->GetComponent<engine::Image>()
               ->sprite() == "cell_selected";
  }

  GameHarness h;
  GameScene* scene = nullptr;
  std::vector<GridPos> path;
};

TEST_F(TapToPick, OffByDefaultAPressAndReleaseIsADragOfOneCell) {
  Open(false);
  EXPECT_EQ(h.prefs.GetInt("TAP_TO_PICK"), 0);
  Tap(path[0]);
  // The release judged the one letter: wrong, nothing stays picked, no try control.
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::Wrong);
  EXPECT_FALSE(TryShown());
  // An unpressed pointer passing over the board picks nothing either.
  h.headless.Enter(Name(path[1]));
  EXPECT_TRUE(scene->Selection().empty());
}

// A row of taps on cells of the answer's path (by index; -1 is a cell away from the path, which
// touches none of them) and what stays picked.
struct TapCase {
  const char* name;
  std::vector<int> taps;
  std::vector<int> picked;
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name;
}

// The pointer's taps and the keyboard's Space run the same rules.
enum class Tapper { Pointer, Space };

class TapRules : public TapToPick,
                 public ::testing::WithParamInterface<std::tuple<TapCase, Tapper>> {};

TEST_P(TapRules, TapsPickDropAndCutBackAsADragWould) {
  const auto& [c, tapper] = GetParam();
  Open(tapper == Tapper::Pointer);
  const GridPos far = AwayFromThePath();
  std::vector<GridPos> want;
  for (int i : c.picked) want.push_back(i < 0 ? far : path[static_cast<size_t>(i)]);
  for (int i : c.taps) {
    const GridPos cell = i < 0 ? far : path[static_cast<size_t>(i)];
    if (tapper == Tapper::Pointer) {
      Tap(cell);
    } else {
      if (!scene->KeyCursor()) h.engine.KeyDown(Key::Right);  // shows the cursor
      while (scene->KeyCursor()->row < cell.row) h.engine.KeyDown(Key::Down);
      while (scene->KeyCursor()->row > cell.row) h.engine.KeyDown(Key::Up);
      while (scene->KeyCursor()->col < cell.col) h.engine.KeyDown(Key::Right);
      while (scene->KeyCursor()->col > cell.col) h.engine.KeyDown(Key::Left);
      h.engine.KeyDown(Key::Space);
    }
  }
  EXPECT_EQ(scene->Selection(), want);
  // Nothing was judged on the way: no wrong word, no solve.
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::None);
  EXPECT_EQ(VisibleLines(), want.empty() ? 0 : static_cast<int>(want.size()) - 1);
  for (const GridPos& p : path)
    EXPECT_EQ(Highlighted(p), std::find(want.begin(), want.end(), p) != want.end());
  EXPECT_EQ(Highlighted(far), std::find(want.begin(), want.end(), far) != want.end());
  if (want.empty()) {
    EXPECT_FALSE(scene->Dragging());
    EXPECT_EQ(h.TextAt("txtSliding"), kPrompt);
  } else {
    std::string letters = scene->State().WordOf(want);
    for (char& ch : letters) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(h.TextAt("txtSliding"), letters);
  }
  // The try control shows only for the pointer's tapping mode, and only while letters wait.
  EXPECT_EQ(TryShown(), tapper == Tapper::Pointer && !want.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Taps, TapRules,
    ::testing::Combine(
        ::testing::Values(TapCase{"FirstTapStartsAWord", {0}, {0}},
                          TapCase{"TouchingCellsAreAdded", {0, 1, 2}, {0, 1, 2}},
                          TapCase{"TheLastCellAgainDropsIt", {0, 1, 2, 2}, {0, 1}},
                          TapCase{"DroppingEveryCellClosesTheWord", {0, 1, 1, 0}, {}},
                          TapCase{"AnEarlierCellCutsBackToIt", {0, 1, 2, 3, 1}, {0, 1}},
                          TapCase{"TheFirstCellCutsBackToItself", {0, 1, 2, 0}, {0}},
                          TapCase{"ACellNotTouchingTheLastIsIgnored", {0, 1, -1}, {0, 1}},
                          TapCase{"AFarCellIsIgnoredAndTheWordGoesOn", {0, -1, 1}, {0, 1}},
                          TapCase{"AFirstTapAnywhereStartsTheWord", {-1, 0}, {-1}},
                          TapCase{"AfterCuttingBackTheWordGrowsAgain", {0, 1, 2, 0, 1}, {0, 1}}),
        ::testing::Values(Tapper::Pointer, Tapper::Space)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == Tapper::Pointer ? "ByPointer" : "BySpace");
    });

TEST_F(TapToPick, TheTryControlJudgesTheWordAsAReleaseWould) {
  Open(true);
  // A wrong word: judged only when tried, then dropped with the wrong look.
  Tap(path[0]);
  Tap(path[1]);
  EXPECT_EQ(h.audio.Count("wrong"), 0);
  h.headless.Tap("btnTry");
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::Wrong);
  EXPECT_EQ(h.audio.Count("wrong"), 1);
  EXPECT_FALSE(TryShown());
  h.headless.RunFor(GameScene::kWrongSeconds + 0.05);
  EXPECT_EQ(h.TextAt("txtSliding"), kPrompt);

  // The right one, by taps only, completes the level on the usual timeline.
  const size_t lines = h.log.lines().size();
  const int clicks = h.Clicks();
  for (const GridPos& p : path) Tap(p);
  EXPECT_EQ(h.TextAt("txtSliding"), "COLD");
  h.headless.Tap("btnTry");
  EXPECT_THAT(h.LinesSince(lines), Contains(HasSubstr("Done.")));
  EXPECT_EQ(h.Clicks(), clicks);  // the verdict's sound, not a click
  EXPECT_EQ(h.audio.Count("right"), 1);
  EXPECT_FALSE(TryShown());
  EXPECT_FALSE(scene->touchAllowed);
  h.headless.RunFor(2.5);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  EXPECT_EQ(h.prefs.GetInt("CURRENT_LEVEL_0"), 2);
}

TEST_F(TapToPick, ThePickedLettersKeepClearOfTheTryControl) {
  Open(true);
  const engine::Rect letters = h.engine.Find("txtSliding", false)[0]->ScreenRect();
  Tap(path[0]);
  const engine::Rect narrowed = h.engine.Find("txtSliding", false)[0]->ScreenRect();
  const engine::Rect control = h.engine.Find("btnTry", false)[0]->ScreenRect();
  EXPECT_LE(narrowed.x + narrowed.w, control.x);
  EXPECT_FLOAT_EQ(narrowed.x + narrowed.w / 2, letters.x + letters.w / 2);  // still centred
  Tap(path[0]);  // dropped: the prompt has the whole row again
  EXPECT_EQ(h.engine.Find("txtSliding", false)[0]->ScreenRect().w, letters.w);
}

TEST_F(TapToPick, ADragStillPlaysAsADrag) {
  Open(true);
  // Straight from an idle board.
  h.DragAlong(path);
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::Right);
  EXPECT_EQ(h.audio.Count("right"), 1);
}

TEST_F(TapToPick, ADragFromTheLastTappedCellCarriesTheWordOnFromElsewhereStartsAnew) {
  Open(true);
  Tap(path[0]);
  Tap(path[1]);
  h.DragAlong({path[1], path[2], path[3]});
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::Right);

  h.Load("GameScene");
  scene = GameScene::Inst.get();
  path = scene->AnswerPath();
  Tap(path[0]);
  Tap(path[1]);
  h.headless.Press(Name(path[2]));
  h.headless.Enter(Name(path[3]));
  EXPECT_EQ(scene->Selection(), (std::vector<GridPos>{path[2], path[3]}));
  h.headless.Release();  // "LD": wrong, and judged at the release as a drag is
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::Wrong);
  EXPECT_TRUE(scene->Selection().empty());
}

TEST_F(TapToPick, APressActsOnlyAtItsReleaseAndAnUnpressedPointerPicksNothing) {
  Open(true);
  h.headless.Press(Name(path[0]));
  EXPECT_TRUE(scene->Selection().empty());
  h.headless.Release();
  EXPECT_EQ(scene->Selection(), std::vector<GridPos>{path[0]});
  // The mouse passes over the board between taps.
  h.headless.Enter(Name(path[1]));
  h.headless.Enter(Name(path[0]));
  EXPECT_EQ(scene->Selection(), std::vector<GridPos>{path[0]});
  // Escape during a held press drops the word, and the release after it does nothing.
  h.headless.Press(Name(path[1]));
  h.engine.KeyDown(Key::Escape);
  h.headless.Release();
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_FALSE(TryShown());
}

TEST_F(TapToPick, APressCalledOffIsForgottenAndTheTappedWordStaysUnjudged) {
  Open(true);
  Tap(path[0]);
  Tap(path[1]);
  // The screen turns under a finger that is still only tapping: the tap is forgotten, the word
  // that the taps picked stays, and the release the engine then sends judges nothing.
  h.headless.Press(Name(path[2]));
  CallOffThePress();
  EXPECT_EQ(scene->Selection(), (std::vector<GridPos>{path[0], path[1]}));
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::None);
  EXPECT_TRUE(TryShown());
  // A press that had become a drag is called off as a drag is: its letters go, unjudged.
  h.headless.Press(Name(path[1]));
  h.headless.Enter(Name(path[2]));
  CallOffThePress();
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::None);
  EXPECT_EQ(h.audio.Count("wrong"), 0);
  EXPECT_FALSE(TryShown());
}

TEST_F(TapToPick, EnterTriesTheTappedWordAndTheHeldPressAfterItDoesNothing) {
  Open(true);
  for (size_t i = 0; i + 1 < path.size(); ++i) Tap(path[i]);
  h.headless.Press(Name(path[3]));
  h.engine.KeyDown(Key::Enter);  // "COL": wrong
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::Wrong);
  h.headless.Release();
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_FALSE(scene->Dragging());
}

// The two switches of the settings panel: each label says what it is now, a press turns it and
// saves it at once.
struct SwitchCase {
  const char* button;
  const char* key;
  const char* offLabel;
  const char* onLabel;
};

class SettingsSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SettingsSwitches, ThePressTurnsItSavesItAndTheLabelSaysIt) {
  const SwitchCase& c = GetParam();
  GameHarness h;
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
  h.headless.Tap("HUD/btnSettings");
  const std::string button = std::string("canvasSettings/panel/") + c.button;
  const std::string label = button + "/label";
  EXPECT_EQ(h.TextAt(label.c_str()), c.offLabel);
  const int saves = h.prefs.saves();
  const int clicks = h.Clicks();
  h.headless.Tap(button);
  EXPECT_EQ(h.prefs.GetInt(c.key), 1);
  EXPECT_EQ(h.prefs.saves(), saves + 1);
  EXPECT_EQ(h.Clicks(), clicks + 1);
  EXPECT_EQ(h.TextAt(label.c_str()), c.onLabel);
  EXPECT_TRUE(h.Shown("canvasSettings"));
  h.headless.Tap(button);
  EXPECT_EQ(h.prefs.GetInt(c.key), 0);
  EXPECT_EQ(h.TextAt(label.c_str()), c.offLabel);

  // Set elsewhere (the page, a script), the label follows at the next opening.
  h.prefs.SetInt(c.key, 1);
  h.headless.Tap("canvasSettings/panel/btnClose");
  h.headless.Tap("HUD/btnSettings");
  EXPECT_EQ(h.TextAt(label.c_str()), c.onLabel);
}

INSTANTIATE_TEST_SUITE_P(Both, SettingsSwitches,
                         ::testing::Values(SwitchCase{"btnTapToPick", "TAP_TO_PICK",
                                                      "PICK BY TAPPING: OFF",
                                                      "PICK BY TAPPING: ON"},
                                           SwitchCase{"btnReduceMotion", "REDUCE_MOTION",
                                                      "REDUCE MOTION: OFF", "REDUCE MOTION: ON"}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(TapToPick, TurningTappingOffDropsAWordLeftOpenByTaps) {
  Open(true);
  Tap(path[0]);
  Tap(path[1]);
  h.headless.Tap("HUD/btnSettings");
  h.headless.Tap("canvasSettings/panel/btnTapToPick");
  EXPECT_EQ(h.prefs.GetInt("TAP_TO_PICK"), 0);
  h.headless.Tap("canvasSettings/panel/btnClose");
  EXPECT_TRUE(scene->Selection().empty());
  EXPECT_FALSE(TryShown());
  EXPECT_EQ(h.TextAt("txtSliding"), kPrompt);
  // Back to the drag: an unpressed pointer over the board picks nothing.
  h.headless.Enter(Name(path[2]));
  EXPECT_TRUE(scene->Selection().empty());
  h.DragAlong(path);
  EXPECT_EQ(scene->FeedbackShown(), GameScene::Feedback::Right);
}

TEST_F(TapToPick, TheKeyboardReachesBothSwitchesBetweenSoundAndRate) {
  Open(false);
  h.headless.Tap("HUD/btnSettings");
  for (int i = 0; i < 5; ++i) h.engine.KeyDown(Key::Down);
  h.engine.KeyDown(Key::Enter);
  EXPECT_EQ(h.prefs.GetInt("TAP_TO_PICK"), 1);
  h.engine.KeyDown(Key::Down);
  h.engine.KeyDown(Key::Enter);
  EXPECT_EQ(h.prefs.GetInt("REDUCE_MOTION"), 1);
  h.engine.KeyDown(Key::Down);
  h.engine.KeyDown(Key::Enter);  // rate: opens the store page
  EXPECT_THAT(h.urls.opened(), Not(::testing::IsEmpty()));
}

}  // namespace
