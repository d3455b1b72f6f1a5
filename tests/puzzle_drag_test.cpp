// Following a finger across the real puzzle board: press, extend to neighbours, ignore the rest,
// cut back when an earlier cell is entered again, and draw one line per joined pair.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using game::GridPos;
using testing_support::GameHarness;

// Gives names such as btn_2_3, used both to point the simulated finger at an object and as the
// text the scene's handlers parse.
std::string Name(int r, int c) {
  return game::CellName(r, c);
}

class PuzzleDrag : public ::testing::Test {
 protected:
  PuzzleDrag() {
    // Level 2 of the antonyms (hot-cold): no definition dialog covers the board.
    h.prefs.SetInt("CURRENT_LEVEL_0", 1);
    // The level must be in the store before the load, since the scene picks its words while
    // starting. The three sprites are then read from the scene's own prefabs, so no artwork name
    // is fixed in the tests.
    h.Load("GameScene");
    scene = GameScene::Inst.get();
    hl = SpriteOf(*scene->btnSkinHLPrefab);
    normal = SpriteOf(*scene->btnSkinNormalPrefab);
    hint = SpriteOf(*scene->btnSkinHintPrefab);
  }

  static std::string SpriteOf(const engine::Object& o) {
    return o.GetComponentInChildren<engine::Image>()->sprite();
  }
  // Returns a copy, so `selected` and `hinted` are a snapshot; fetch the cell again after a
  // pointer action.
  game::BoardCell Cell(int r, int c) const {
    return scene->GetBoard()[static_cast<size_t>(r)][static_cast<size_t>(c)];
  }
  std::string Sprite(int r, int c) const { return SpriteOf(*Cell(r, c).button); }
  engine::Color Colour(int r, int c) const {
    return Cell(r, c).button->GetComponentInChildren<engine::Text>()->color();
  }
  std::string Sliding() const { return scene->txtSliding->text(); }
  // Builds the expected sliding text from the letters the cells actually hold. Filler letters are
  // drawn at random, so the tests cannot write the word out.
  std::string Letters(const std::vector<GridPos>& cells) const {
    std::string s;
    for (const GridPos& p : cells) s += Cell(p.row, p.col).letter;
    return game::Upper(s);
  }
  std::vector<int> VisibleLines() const {
    std::vector<int> shown;
    for (int i = 0; i < scene->LineCount(); ++i)
      if (scene->Line(i)->visible()) shown.push_back(i);
    return shown;
  }
  // Where a cell's centre lies in the world: one unit is 100 pixels, the origin mid-screen.
  engine::Vec3 World(int r, int c) {
    const engine::Vec2 at = Cell(r, c).button->ScreenPosition();
    const auto& screen = h.engine.screen();
    // On a 750 x 1334 screen a centre at (475, 667) becomes ((475 - 375) / 100, (667 - 667) / 100)
    // = (1, 0).
    return {(at.x - static_cast<float>(screen.width) / 2) / 100.0f,
            (at.y - static_cast<float>(screen.height) / 2) / 100.0f, 0};
  }
  // Direction matters: point 0 must lie on `from` and point 1 on `to`. The two ASSERTs leave this
  // helper before GetPosition is asked for a point that is not there, but they do not end the
  // calling test.
  void ExpectLineJoins(int line, GridPos from, GridPos to) {
    const engine::LineRenderer* l = scene->Line(line);
    ASSERT_TRUE(l->visible()) << line;
    ASSERT_EQ(l->positionCount(), 2) << line;
    for (int end = 0; end < 2; ++end) {
      const GridPos p = end == 0 ? from : to;
      const engine::Vec3 want = World(p.row, p.col);
      EXPECT_FLOAT_EQ(l->GetPosition(end).x, want.x) << line << "/" << end;
      EXPECT_FLOAT_EQ(l->GetPosition(end).y, want.y) << line << "/" << end;
      EXPECT_EQ(l->GetPosition(end).z, 0.0f) << line << "/" << end;
    }
  }
  void ExpectHighlighted(int r, int c) const {
    EXPECT_TRUE(Cell(r, c).selected) << r << "," << c;
    EXPECT_EQ(Sprite(r, c), hl) << r << "," << c;
    EXPECT_EQ(Colour(r, c), game::Common::hlTxtColor) << r << "," << c;
  }
  // `sprite` is the skin the cell should fall back to: the normal one, or the hint one for a
  // hinted cell. The text colour is the normal one either way.
  void ExpectPlain(int r, int c, const std::string& sprite) const {
    EXPECT_FALSE(Cell(r, c).selected) << r << "," << c;
    EXPECT_EQ(Sprite(r, c), sprite) << r << "," << c;
    EXPECT_EQ(Colour(r, c), game::Common::normalTxtColor) << r << "," << c;
  }
  // Everything the drag can change, as text, so "nothing changed" is one comparison.
  std::string State() const {
    // Visibility and point count are recorded separately, so a line that is hidden but keeps its
    // points differs from a cleared one. The `hinted` flag is left out; the test that needs it
    // reads it from the cell.
    std::string s =
        "dragging=" + std::to_string(scene->Dragging()) + " text=" + Sliding() + " sel=";
    for (const GridPos& p : scene->Selection()) s += Name(p.row, p.col) + " ";
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) {
        const engine::Color col = Colour(r, c);
        s += "\n" + Name(r, c) + " " + std::to_string(Cell(r, c).selected) + " " + Sprite(r, c) +
             " " + std::to_string(col.r) + "," + std::to_string(col.g) + "," +
             std::to_string(col.b);
      }
    for (int i = 0; i < scene->LineCount(); ++i) {
      const engine::LineRenderer* l = scene->Line(i);
      s += "\nline" + std::to_string(i) + " " + std::to_string(l->visible()) + " " +
           std::to_string(l->positionCount());
      for (int k = 0; k < l->positionCount(); ++k)
        s += " " + std::to_string(l->GetPosition(k).x) + "," + std::to_string(l->GetPosition(k).y);
    }
    return s;
  }
  void Press(int r, int c) { h.headless.Press(Name(r, c)); }
  void Enter(int r, int c) { h.headless.Enter(Name(r, c)); }
  // Moves the pointer onto the given word above the board, away from every cell.
  void LeaveBoard() { h.headless.Enter("txtSrc"); }

  GameHarness h;
  GameScene* scene = nullptr;
  std::string hl, normal, hint;
};

TEST_F(PuzzleDrag, IdleBoardShowsThePromptAndNoLines) {
  // The three skins must differ, or the sprite checks in the other tests could pass without
  // telling the states apart.
  EXPECT_NE(hl, normal);
  EXPECT_NE(hint, normal);
  EXPECT_NE(hint, hl);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(Sprite(r, c), normal);
  EXPECT_EQ(Sliding(), "Find the ANTONYM of 'HOT'");
  EXPECT_TRUE(VisibleLines().empty());
}

TEST_F(PuzzleDrag, PressHighlightsTheCellAndShowsItsLetter) {
  Press(2, 3);
  EXPECT_TRUE(scene->Dragging());
  EXPECT_EQ(scene->Selection(), (std::vector<GridPos>{{2, 3}}));
  ExpectHighlighted(2, 3);
  EXPECT_EQ(Sliding(), game::Upper(Cell(2, 3).letter));
  EXPECT_EQ(Sliding().size(), 1u);
  EXPECT_TRUE(VisibleLines().empty());
  ExpectPlain(2, 2, normal);
}

TEST_F(PuzzleDrag, DiagonalNeighbourExtendsAndDrawsLineZero) {
  Press(0, 0);
  Enter(1, 1);
  EXPECT_EQ(scene->Selection(), (std::vector<GridPos>{{0, 0}, {1, 1}}));
  ExpectHighlighted(0, 0);
  ExpectHighlighted(1, 1);
  EXPECT_EQ(Sliding(), Letters({{0, 0}, {1, 1}}));
  EXPECT_EQ(VisibleLines(), std::vector<int>{0});
  ExpectLineJoins(0, {0, 0}, {1, 1});
  // The cells beside the diagonal were not touched on the way.
  ExpectPlain(0, 1, normal);
  ExpectPlain(1, 0, normal);
}

TEST_F(PuzzleDrag, CellTwoColumnsAwayIsIgnoredUntilItTouchesTheLastCell) {
  Press(0, 0);
  const std::string pressed = State();
  // (0, 2) is two columns from (0, 0), so it must leave no trace. Once (0, 1) is the last cell the
  // distance is one and the same move joins.
  Enter(0, 2);
  EXPECT_EQ(State(), pressed);
  Enter(0, 1);
  Enter(0, 2);
  EXPECT_EQ(scene->Selection(), (std::vector<GridPos>{{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(Sliding(), Letters({{0, 0}, {0, 1}, {0, 2}}));
  EXPECT_EQ(VisibleLines(), (std::vector<int>{0, 1}));
  ExpectLineJoins(1, {0, 1}, {0, 2});
}

TEST_F(PuzzleDrag, ReenteringTheFirstCellCutsBackToIt) {
  const GridPos a{1, 1}, b{1, 2}, c{2, 3};
  Press(a.row, a.col);
  Enter(b.row, b.col);
  Enter(c.row, c.col);
  ASSERT_EQ(VisibleLines(), (std::vector<int>{0, 1}));
  // (1, 1) is two columns from the last cell (2, 3), so cutting back cannot depend on the entered
  // cell touching the last one.
  Enter(a.row, a.col);
  EXPECT_EQ(scene->Selection(), std::vector<GridPos>{a});
  ExpectHighlighted(a.row, a.col);
  ExpectPlain(b.row, b.col, normal);
  ExpectPlain(c.row, c.col, normal);
  EXPECT_EQ(Sliding(), Letters({a}));
  EXPECT_TRUE(VisibleLines().empty());
  // Dropped lines lose their points as well as their visibility.
  EXPECT_EQ(scene->Line(0)->positionCount(), 0);
  EXPECT_EQ(scene->Line(1)->positionCount(), 0);
  EXPECT_TRUE(scene->Dragging());
  // The drag goes on from A as if B and C had never been entered.
  Enter(2, 2);
  EXPECT_EQ(scene->Selection(), (std::vector<GridPos>{a, {2, 2}}));
  ExpectLineJoins(0, a, {2, 2});
}

TEST_F(PuzzleDrag, ReenteringAMiddleCellKeepsEverythingUpToIt) {
  const std::vector<GridPos> walk = {{4, 0}, {3, 0}, {2, 1}, {2, 2}, {3, 3}};
  Press(walk[0].row, walk[0].col);
  for (size_t i = 1; i < walk.size(); ++i) Enter(walk[i].row, walk[i].col);
  ASSERT_EQ(VisibleLines(), (std::vector<int>{0, 1, 2, 3}));
  // (3, 0) is the second of five cells, so two cells and one line stay, while three cells and
  // three lines go.
  Enter(3, 0);
  EXPECT_EQ(scene->Selection(), (std::vector<GridPos>{{4, 0}, {3, 0}}));
  EXPECT_EQ(Sliding(), Letters({{4, 0}, {3, 0}}));
  EXPECT_EQ(VisibleLines(), std::vector<int>{0});
  ExpectLineJoins(0, {4, 0}, {3, 0});
  for (size_t i = 2; i < walk.size(); ++i) ExpectPlain(walk[i].row, walk[i].col, normal);
}

TEST_F(PuzzleDrag, ReenteringTheLastCellChangesNothing) {
  Press(1, 1);
  Enter(1, 2);
  Enter(2, 3);
  const std::string before = State();
  LeaveBoard();
  EXPECT_EQ(State(), before);
  // The pointer enters the last cell again after leaving it, then the handler gets the same name
  // directly. Cutting back to the last entry removes nothing, and the letter must not be added
  // twice.
  Enter(2, 3);
  EXPECT_EQ(State(), before);
  scene->PointerMove(Name(2, 3));
  EXPECT_EQ(State(), before);
}

TEST_F(PuzzleDrag, NeighbourOfAnEarlierCellButNotOfTheLastIsIgnored) {
  Press(0, 0);
  Enter(0, 1);
  Enter(0, 2);
  const std::string before = State();
  Enter(1, 0);  // touches (0,0) and (0,1), not (0,2)
  EXPECT_EQ(State(), before);
  LeaveBoard();
  Enter(4, 4);  // touches nothing selected
  EXPECT_EQ(State(), before);
  // Leaving the board in between does not stop a neighbour of the last cell from joining.
  Enter(1, 3);
  EXPECT_EQ(scene->Selection().back(), (GridPos{1, 3}));
}

TEST_F(PuzzleDrag, HintedCellDroppedFromTheSelectionShowsTheHintAgain) {
  h.prefs.SetInt("TOTAL_COIN", 100);
  scene->Hint();
  h.headless.RunFor(0.4);
  // Row -1 means no hinted cell was found on the answer path; the ASSERT below then ends the test
  // before the row is used as an index.
  GridPos hinted{-1, -1};
  for (const GridPos& p : scene->AnswerPath())
    if (Cell(p.row, p.col).hinted == 1) hinted = p;
  ASSERT_GE(hinted.row, 0);
  ASSERT_EQ(Sprite(hinted.row, hinted.col), hint);
  // Any cell beside the hinted one to start from.
  const GridPos start{hinted.row == 0 ? 1 : hinted.row - 1, hinted.col};

  Press(start.row, start.col);
  Enter(hinted.row, hinted.col);
  ExpectHighlighted(hinted.row, hinted.col);
  EXPECT_EQ(Sliding(), Letters({start, hinted}));
  Enter(start.row, start.col);
  // The highlight only covers the hint: the `hinted` flag survives being selected, and dropping
  // the cell brings back the hint skin, not the normal one.
  ExpectPlain(hinted.row, hinted.col, hint);
  EXPECT_EQ(Cell(hinted.row, hinted.col).hinted, 1);
  EXPECT_EQ(scene->Selection(), std::vector<GridPos>{start});
  ExpectHighlighted(start.row, start.col);
}

TEST_F(PuzzleDrag, MovingWithoutAPressChangesNothing) {
  const std::string idle = State();
  for (const GridPos& p : std::vector<GridPos>{{0, 0}, {0, 1}, {1, 1}, {2, 2}}) Enter(p.row, p.col);
  scene->PointerMove(Name(3, 3));
  EXPECT_EQ(State(), idle);
}

TEST_F(PuzzleDrag, ReleaseAnywhereEndsTheDrag) {
  Press(2, 2);
  Enter(2, 1);
  LeaveBoard();
  h.headless.Release();
  EXPECT_FALSE(scene->Dragging());
  // The snapshot is taken after the release, so whatever the release itself changes is not judged
  // here. (2, 0) touches (2, 1) and would have joined a live drag.
  const std::string after = State();
  Enter(2, 0);
  Enter(1, 0);
  EXPECT_EQ(State(), after);
}

// A new press clears whatever an earlier one left selected (a word that solved the level, or a
// press that never got its release): its cells go back to their skins and its lines go.
TEST_F(PuzzleDrag, NewPressClearsWhatAnEarlierPressLeft) {
  // The handlers are called directly so that no release comes between the two presses. (4, 4) does
  // not touch the old selection, so it could not have joined as an extension.
  scene->PointerDown(Name(2, 2));
  scene->PointerMove(Name(2, 1));
  scene->PointerMove(Name(1, 0));
  ASSERT_EQ(VisibleLines(), (std::vector<int>{0, 1}));
  scene->PointerDown(Name(4, 4));
  ExpectPlain(2, 2, normal);
  ExpectPlain(2, 1, normal);
  ExpectPlain(1, 0, normal);
  ExpectHighlighted(4, 4);
  EXPECT_TRUE(VisibleLines().empty());
  EXPECT_EQ(scene->Selection().size(), 1u);
  EXPECT_EQ(Sliding(), Letters({{4, 4}}));
}

TEST_F(PuzzleDrag, SnakeOverTheWholeBoardUsesTwentyFourLines) {
  std::vector<GridPos> snake;
  // Even rows run left to right and odd rows right to left, so a row change is one step straight
  // down, as from (0, 4) to (1, 4). 25 cells make 24 neighbouring pairs.
  for (int r = 0; r < 5; ++r)
    for (int i = 0; i < 5; ++i) snake.emplace_back(r, r % 2 == 0 ? i : 4 - i);
  Press(snake[0].row, snake[0].col);
  for (size_t i = 1; i < snake.size(); ++i) Enter(snake[i].row, snake[i].col);
  EXPECT_EQ(scene->Selection(), snake);
  EXPECT_EQ(Sliding(), Letters(snake));
  EXPECT_EQ(Sliding().size(), 25u);
  ASSERT_EQ(VisibleLines().size(), 24u);
  for (int i = 0; i < 24; ++i)
    ExpectLineJoins(i, snake[static_cast<size_t>(i)], snake[static_cast<size_t>(i) + 1]);

  Enter(snake[1].row, snake[1].col);
  Enter(snake[0].row, snake[0].col);
  EXPECT_EQ(scene->Selection(), std::vector<GridPos>{snake[0]});
  EXPECT_TRUE(VisibleLines().empty());
  for (size_t i = 1; i < snake.size(); ++i) ExpectPlain(snake[i].row, snake[i].col, normal);
}

TEST_F(PuzzleDrag, NamesThatAreNoCellStopTheHandlers) {
  const std::string idle = State();
  // ParseCellName returns {-1, 2} for btn_-1_2, so a check for {-1, -1} alone would let it
  // through; the handlers must not index the board with a negative row.
  for (const char* name : {"btn_x_1", "btn_-1_2", "btn_4", "btn_1_2_3", "frPlayAsBoard"}) {
    scene->PointerDown(name);
    EXPECT_EQ(State(), idle) << name;
  }
  Press(1, 1);
  const std::string pressed = State();
  for (const char* name : {"btn_x_1", "btn_-1_2", "btn_1_x", "btn_2", "btn__2"}) {
    scene->PointerMove(name);
    EXPECT_EQ(State(), pressed) << name;
  }
}

TEST(PuzzleCellName, ParseCellNameTable) {
  struct Case {
    const char* name;
    std::array<int32_t, 2> expected;
  };
  // Unreadable text, a missing part or an extra part makes both numbers -1, even when one part is
  // good, as in btn_x_1. A minus sign is read as part of the number, giving {-1, 2}, and {12, 3}
  // shows that the parser does not check the board's size.
  const std::vector<Case> cases = {
      {"btn_4_0", {4, 0}},     {"btn_0_4", {0, 4}},   {"btn_12_3", {12, 3}},  {"btn_4", {-1, -1}},
      {"btn_1_2_3", {-1, -1}}, {"btn_x_1", {-1, -1}}, {"btn_1_x", {-1, -1}},  {"btn_-1_2", {-1, 2}},
      {"btn__1", {-1, -1}},    {"btn_1_", {-1, -1}},  {"btn_1x_2", {-1, -1}}, {"", {-1, -1}},
      {"cell", {-1, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(GameScene::ParseCellName(c.name), c.expected) << c.name;
}

TEST(PuzzleCellName, IsNeighbourTable) {
  struct Case {
    int r1, c1, r2, c2;
    bool expected;
  };
  // Neighbours differ by at most 1 in row and in column and are not the same cell. (0, 0) and (2,
  // 1) fail on the row alone, although their columns are next to each other.
  const std::vector<Case> cases = {
      {0, 0, 1, 1, true},  {0, 0, 0, 1, true},  {0, 0, 1, 0, true},
      {2, 2, 1, 3, true},  {2, 2, 3, 1, true},  {2, 2, 2, 2, false},
      {0, 0, 0, 2, false}, {0, 0, 2, 1, false}, {0, 4, 0, 0, false},  // no wrap-around
      {4, 0, 0, 0, false}, {0, 0, 4, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameScene::IsNeighbour(c.r1, c.c1, c.r2, c.c2), c.expected)
        << c.r1 << "," << c.c1 << " " << c.r2 << "," << c.c2;
}

}  // namespace
