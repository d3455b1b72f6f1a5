// What a release shows and sounds like: the solved trail and its chime, the wrong word's look,
// shake and low sound, and a new press ending either. All on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/letter_case.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using game::GridPos;
using Feedback = game::GameScene::Feedback;
using testing_support::GameHarness;

constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kBlack{0, 0, 0, 255};
constexpr engine::Color kTrailLine{240, 80, 138, 235};
constexpr engine::Color kSolvedLine{34, 146, 96, 235};

// Level 2 of the test antonyms, hot-cold: four letters, no definition dialog in the way.
void OpenHotCold(GameHarness& h) {
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
}

engine::Object& Cell(GridPos p) {
  return *GameScene::Inst->GetBoard()[p.row][p.col].button;
}
std::string Sprite(GridPos p) {
  return Cell(p).GetComponent<engine::Image>()->sprite();
}
engine::Color Letter(GridPos p) {
  return Cell(p).GetComponentInChildren<engine::Text>()->color();
}

void Drag(GameHarness& h, const std::vector<GridPos>& cells) {
  h.headless.Press(game::CellName(cells[0].row, cells[0].col));
  for (size_t i = 1; i < cells.size(); ++i)
    h.headless.Enter(game::CellName(cells[i].row, cells[i].col));
  h.headless.Release();
}

// The answer's first cells: a wrong word made of cells that lie on the trail.
std::vector<GridPos> FirstCells(size_t n) {
  const auto& path = GameScene::Inst->AnswerPath();
  return {path.begin(), path.begin() + static_cast<std::ptrdiff_t>(n)};
}

TEST(PlayFeedback, RightWordShowsTheSolvedTrailAndChimesAndThePanelStillOpensAt2_5) {
  GameHarness h;
  OpenHotCold(h);
  const auto path = GameScene::Inst->AnswerPath();
  Drag(h, path);
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::Right);
  for (const GridPos& p : path) {
    EXPECT_EQ(Sprite(p), "cell_solved");
    EXPECT_EQ(Letter(p), kBlack);
  }
  int visible = 0;
  for (int i = 0; i < GameScene::Inst->LineCount(); ++i) {
    const engine::LineRenderer* line = GameScene::Inst->Line(i);
    EXPECT_EQ(line->color, kSolvedLine) << "line " << i;
    visible += line->visible() ? 1 : 0;
  }
  EXPECT_EQ(visible, static_cast<int>(path.size()) - 1);
  EXPECT_EQ(h.audio.Count("right"), 1);
  EXPECT_EQ(h.audio.Count("wrong"), 0);

  h.headless.RunFor(2.49);
  EXPECT_FALSE(h.Shown("canvasSuccess"));
  EXPECT_EQ(Sprite(path[0]), "cell_solved");
  h.headless.RunFor(0.01);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::Right);
  EXPECT_EQ(h.audio.Count("right"), 1);
}

TEST(PlayFeedback, WrongWordShakesInTheWrongLookThenClears) {
  GameHarness h;
  OpenHotCold(h);
  const auto cells = FirstCells(3);
  const float slot_x = Cell(cells[0]).ScreenRect().x;
  const GridPos untouched = GameScene::Inst->AnswerPath().back();
  Drag(h, cells);

  // The selection is gone at once; the word stays on the picked-letters line while it shakes.
  const std::string word = game::Upper(GameScene::Inst->State().WordOf(cells));
  EXPECT_TRUE(GameScene::Inst->Selection().empty());
  EXPECT_EQ(h.TextAt("txtSliding"), word);
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::Wrong);
  EXPECT_EQ(h.audio.Count("wrong"), 1);
  for (const GridPos& p : cells) {
    EXPECT_EQ(Sprite(p), "cell_wrong");
    EXPECT_EQ(Letter(p), kWhite);
  }
  EXPECT_EQ(Sprite(untouched), "cell_normal");

  // The dropped cells move from their slots, together, while the cell left alone stays put.
  float widest = 0;
  for (int frame = 0; frame < 20; ++frame) {
    h.headless.RunFrame();
    const float dx = Cell(cells[0]).ScreenRect().x - slot_x;
    EXPECT_FLOAT_EQ(Cell(cells[1]).layout.pos.x, Cell(cells[0]).layout.pos.x);
    EXPECT_EQ(Cell(untouched).layout.pos.x, 0);
    widest = std::max(widest, std::abs(dx));
    if (GameScene::Inst->FeedbackShown() == Feedback::Wrong) {
      EXPECT_EQ(h.TextAt("txtSliding"), word) << "frame " << frame;
    }
  }
  EXPECT_GT(widest, 3.0f);

  h.headless.RunFor(GameScene::kWrongSeconds);
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::None);
  EXPECT_EQ(h.TextAt("txtSliding"), "Find the ANTONYM of 'HOT'");
  for (const GridPos& p : cells) {
    EXPECT_EQ(Sprite(p), "cell_normal");
    EXPECT_EQ(Cell(p).layout.pos.x, 0);
  }
  EXPECT_EQ(Cell(cells[0]).ScreenRect().x, slot_x);
  // Nothing keeps running once it is over: a game left alone sleeps.
  const int64_t due = h.engine.nextRoutineDueMicros();
  EXPECT_TRUE(due < 0 || due > h.engine.nowMicros() + 1000000) << due;
  EXPECT_EQ(h.audio.Count("wrong"), 1);
}

TEST(PlayFeedback, WrongLookLastsAboutAThirdOfASecond) {
  GameHarness h;
  OpenHotCold(h);
  Drag(h, FirstCells(1));
  h.headless.RunFor(GameScene::kWrongSeconds - 0.02);
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::Wrong);
  h.headless.RunFor(0.02);
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::None);
  EXPECT_GE(GameScene::kWrongSeconds, 0.3f);
  EXPECT_LE(GameScene::kWrongSeconds, 0.4f);
}

TEST(PlayFeedback, NewPressDuringTheShakeEndsItAndStartsTheNewSelection) {
  GameHarness h;
  OpenHotCold(h);
  const auto cells = FirstCells(3);
  Drag(h, cells);
  h.headless.RunFor(0.1);
  ASSERT_EQ(GameScene::Inst->FeedbackShown(), Feedback::Wrong);

  // Pressing one of the shaking cells: it is the new selection, the others are plain again.
  h.headless.Press(game::CellName(cells[1].row, cells[1].col));
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::None);
  EXPECT_EQ(Sprite(cells[1]), "cell_selected");
  EXPECT_EQ(Letter(cells[1]), kBlack);
  for (const GridPos& p : {cells[0], cells[2]}) {
    EXPECT_EQ(Sprite(p), "cell_normal");
    EXPECT_EQ(Letter(p), kWhite);
  }
  for (const GridPos& p : cells) EXPECT_EQ(Cell(p).layout.pos.x, 0);
  ASSERT_EQ(GameScene::Inst->Selection().size(), 1u);
  // The line shows the new pick, and the end of the old shake leaves it there.
  const std::string picked = game::Upper(GameScene::Inst->State().Word());
  EXPECT_EQ(h.TextAt("txtSliding"), picked);

  // The old effect's remaining steps find it over: nothing moves or changes later.
  h.headless.RunFor(1.0);
  EXPECT_EQ(h.TextAt("txtSliding"), picked);
  EXPECT_EQ(Sprite(cells[1]), "cell_selected");
  for (const GridPos& p : cells) EXPECT_EQ(Cell(p).layout.pos.x, 0);
  EXPECT_TRUE(GameScene::Inst->Dragging());
}

TEST(PlayFeedback, NewPressDuringTheCompletionWaitClearsTheSolvedTrail) {
  GameHarness h;
  OpenHotCold(h);
  const auto path = GameScene::Inst->AnswerPath();
  Drag(h, path);
  h.headless.RunFor(1.0);
  h.headless.Press(game::CellName(path[0].row, path[0].col));
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::None);
  EXPECT_EQ(Sprite(path[0]), "cell_selected");
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_EQ(Sprite(path[i]), "cell_normal");
    EXPECT_FALSE(GameScene::Inst->GetBoard()[path[i].row][path[i].col].selected);
  }
  // The next drag draws in the trail's own colour again.
  h.headless.Enter(game::CellName(path[1].row, path[1].col));
  EXPECT_TRUE(GameScene::Inst->Line(0)->visible());
  EXPECT_EQ(GameScene::Inst->Line(0)->color, kTrailLine);
  h.headless.Release();
  EXPECT_EQ(GameScene::Inst->FeedbackShown(), Feedback::Wrong);
  // The level was solved all the same, once.
  h.headless.RunFor(1.5);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  EXPECT_EQ(h.log.Count("Done."), 1);
  EXPECT_EQ(h.prefs.GetInt("CURRENT_LEVEL_0"), 2);
}

TEST(PlayFeedback, HintMarkDuringTheShakeShowsOnceItClears) {
  GameHarness h;
  h.prefs.SetInt("TOTAL_COIN", 100);
  OpenHotCold(h);
  const auto path = GameScene::Inst->AnswerPath();
  h.headless.Tap("HUD/btnHint");
  h.headless.Tap("canvasRequests/panel/btnOK");
  // The whole trail but the last cell, released just before the mark comes.
  h.headless.RunFor(0.3);
  Drag(h, FirstCells(path.size() - 1));
  h.headless.RunFor(GameScene::kWrongSeconds);
  int hinted = 0;
  for (const GridPos& p : path) {
    const bool marked = GameScene::Inst->GetBoard()[p.row][p.col].hinted == 1;
    hinted += marked ? 1 : 0;
    EXPECT_EQ(Sprite(p), marked ? "cell_hinted" : "cell_normal");
  }
  EXPECT_EQ(hinted, 1);
}

}  // namespace
