// The puzzle's state as a value: picking by the touching rule, cutting back, the word the picks
// spell, trying it, and hint marks; no engine behind any of it.
#include "game/puzzle/puzzle_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using game::GridPos;
using game::PuzzleState;
using Cells = std::vector<GridPos>;
using Verdict = PuzzleState::Verdict;

// Rows of one-letter cells from strings: {"ab", "cd"} is a 2 x 2 board.
PuzzleState::Letters LettersFrom(const std::vector<std::string>& rows) {
  // Each string becomes one row of its own length, and emplace_back(1, c) builds a one-character
  // string through the count-and-character constructor. The reference out stays valid because
  // letters grows again only after the inner loop is done.
  PuzzleState::Letters letters;
  for (const std::string& row : rows) {
    auto& out = letters.emplace_back();
    for (char c : row) out.emplace_back(1, c);
  }
  return letters;
}

// A 5 x 5 board whose answer "bag" lies on (0,1) (0,0) (1,1); a second g at (1,0) also touches
// the a, so b-a-g spells the answer through a cell off the path too.
class PuzzleStateTest : public ::testing::Test {
 protected:
  PuzzleStateTest() : state("bag", path) {
    state.SetLetters(LettersFrom({"abcde", "gghij", "klmno", "pqrst", "uvwxy"}));
  }
  // Picks on a copy, so the fixture's own state gains no picks. EXPECT_TRUE is used because the
  // fatal ASSERT_TRUE needs a function returning void; after a refused pick the loop goes on and
  // the returned state lacks that cell.
  PuzzleState PickedAlong(const Cells& cells) {
    PuzzleState s = state;
    for (const GridPos& p : cells) EXPECT_TRUE(s.Pick(p)) << p.row << "," << p.col;
    return s;
  }
  // Must stay declared above state: members are initialised in declaration order, and the
  // constructor hands path to state.
  const Cells path = {{0, 1}, {0, 0}, {1, 1}};
  PuzzleState state;
};

TEST_F(PuzzleStateTest, BoardHoldsItsLettersAndNothingOffIt) {
  EXPECT_EQ(state.LetterAt({0, 0}), "a");
  EXPECT_EQ(state.LetterAt({4, 4}), "y");
  EXPECT_EQ(state.LetterAt({1, 0}), "g");
  // On a 5 x 5 board the last index is 4, so a 5 is one past the edge and a -1 one before it.
  // LetterAt answers such a position with an empty string.
  for (const GridPos& off : Cells{{-1, 0}, {0, -1}, {5, 0}, {0, 5}, {5, 5}}) {
    EXPECT_FALSE(state.OnBoard(off)) << off.row << "," << off.col;
    EXPECT_EQ(state.LetterAt(off), "");
    EXPECT_FALSE(state.CanPick(off));
  }
  EXPECT_TRUE(state.OnBoard({4, 4}));
  EXPECT_EQ(state.Answer(), "bag");
  EXPECT_EQ(state.AnswerPath(), path);
  EXPECT_TRUE(state.OnAnswerPath({1, 1}));
  // The path is judged by cell, not by letter: (1,0) holds a g just as (1,1) does.
  EXPECT_FALSE(state.OnAnswerPath({1, 0}));
}

TEST_F(PuzzleStateTest, PickTakesOnlyACellTouchingTheLastPicked) {
  struct Case {
    const char* what;
    Cells before;
    GridPos cell;
    bool taken;
  };
  // From (2,2), the cell (3,1) is one row and one column away and is taken; (2,4) is two columns
  // away and is refused. Only the last pick counts: after (2,2), (2,3), (2,4), the cell (1,2)
  // borders the first two but lies two columns from the last.
  const std::vector<Case> cases = {
      {"any cell starts the picks", {}, {3, 3}, true},
      {"a corner starts them too", {}, {4, 4}, true},
      {"side by side", {{2, 2}}, {2, 3}, true},
      {"above", {{2, 2}}, {1, 2}, true},
      {"diagonal", {{2, 2}}, {3, 1}, true},
      {"two columns away", {{2, 2}}, {2, 4}, false},
      {"a knight's move", {{2, 2}}, {4, 3}, false},
      {"no wrap round the edge", {{0, 4}}, {0, 0}, false},
      {"no wrap round the bottom", {{4, 0}}, {0, 0}, false},
      {"the cell itself", {{2, 2}}, {2, 2}, false},
      {"an earlier pick", {{2, 2}, {2, 3}, {3, 3}}, {2, 2}, false},
      {"touching an earlier pick but not the last", {{2, 2}, {2, 3}, {2, 4}}, {1, 2}, false},
      {"touching the last after a turn", {{2, 2}, {2, 3}, {3, 4}}, {4, 4}, true},
      {"off the board beside the last", {{0, 0}}, {-1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PuzzleState s = PickedAlong(c.before);
    // CanPick is asked first because a successful Pick changes its answer: the cell is then picked
    // and would be refused.
    EXPECT_EQ(s.CanPick(c.cell), c.taken);
    EXPECT_EQ(s.Pick(c.cell), c.taken);
    Cells expected = c.before;
    if (c.taken) expected.push_back(c.cell);
    EXPECT_EQ(s.Picked(), expected);
  }
}

TEST_F(PuzzleStateTest, WordIsThePickedLettersInPickOrder) {
  PuzzleState s = PickedAlong({{1, 1}, {0, 0}, {0, 1}});
  EXPECT_EQ(s.Word(), "gab");
  // WordOf spells the cells it is given, whatever the current picks are. In the next line (9,9) is
  // off the board and adds no letter, so the word is still "ba".
  EXPECT_EQ(s.WordOf({{0, 1}, {0, 0}}), "ba");
  EXPECT_EQ(s.WordOf({{0, 1}, {9, 9}, {0, 0}}), "ba");
  // Indices count from zero in pick order, so (0,0), the second pick, is 1. As 0 is a real index,
  // a cell that is not picked gives nullopt.
  EXPECT_EQ(s.PickIndex({0, 0}), std::optional<size_t>(1));
  EXPECT_EQ(s.PickIndex({4, 4}), std::nullopt);
  EXPECT_TRUE(s.IsPicked({1, 1}));
  EXPECT_FALSE(s.IsPicked({2, 2}));
}

TEST_F(PuzzleStateTest, CutBackKeepsEverythingUpToTheCellAndReturnsTheRestLastFirst) {
  const Cells five = {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {2, 4}};
  struct Case {
    GridPos to;
    Cells dropped;
    Cells left;
  };
  // Cutting back to (0,2), at index 2, keeps indices 0 to 2 and returns index 4, then 3. The
  // target stays picked, so it is not among the returned cells.
  const std::vector<Case> cases = {
      {{0, 0}, {{2, 4}, {1, 3}, {0, 2}, {0, 1}}, {{0, 0}}},
      {{0, 2}, {{2, 4}, {1, 3}}, {{0, 0}, {0, 1}, {0, 2}}},
      {{1, 3}, {{2, 4}}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {{2, 4}, {}, five},  // the last cell: nothing changes
      {{3, 3}, {}, five},  // not picked: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.to.row) + "," + std::to_string(c.to.col));
    PuzzleState s = PickedAlong(five);
    EXPECT_EQ(s.CutBackTo(c.to), c.dropped);
    EXPECT_EQ(s.Picked(), c.left);
  }
  // A dropped cell can be picked again at once.
  PuzzleState s = PickedAlong(five);
  // Leaves (0,0) and (0,1), so (0,2) touches the new last pick.
  s.CutBackTo({0, 1});
  EXPECT_TRUE(s.Pick({0, 2}));
}

TEST_F(PuzzleStateTest, DropLastAndClearPicks) {
  PuzzleState s = PickedAlong({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_EQ(s.DropLast(), std::optional<GridPos>(GridPos{2, 2}));
  EXPECT_EQ(s.Picked(), (Cells{{0, 0}, {1, 1}}));
  // The removed cells come back in pick order here, whereas CutBackTo returns them last first.
  EXPECT_EQ(s.ClearPicks(), (Cells{{0, 0}, {1, 1}}));
  EXPECT_TRUE(s.Picked().empty());
  EXPECT_EQ(s.DropLast(), std::nullopt);
  EXPECT_TRUE(s.ClearPicks().empty());
  // With nothing picked any cell starts afresh, even one far from the old last pick.
  EXPECT_TRUE(s.Pick({4, 4}));
}

TEST_F(PuzzleStateTest, TryJudgesTheLettersWithoutCaseAndOnlyTheFirstRightOneSolves) {
  struct Case {
    const char* what;
    std::string answer;
    Cells picks;
    Verdict verdict;
  };
  // The verdict compares the word spelled, not the cells, so the g at (1,0) solves too. The whole
  // word must match: "ba" and "bagh" are both wrong. An empty answer equals the empty word of no
  // picks, yet must not count as solved.
  const std::vector<Case> cases = {
      {"along the path", "bag", path, Verdict::Solved},
      {"through the g off the path", "bag", {{0, 1}, {0, 0}, {1, 0}}, Verdict::Solved},
      {"an answer written in capitals", "BaG", path, Verdict::Solved},
      {"only the beginning", "bag", {{0, 1}, {0, 0}}, Verdict::Wrong},
      {"the answer and more", "bag", {{0, 1}, {0, 0}, {1, 1}, {1, 2}}, Verdict::Wrong},
      {"the letters backwards", "bag", {{1, 1}, {0, 0}, {0, 1}}, Verdict::Wrong},
      {"nothing picked", "bag", {}, Verdict::Wrong},
      {"no answer, nothing picked", "", {}, Verdict::Wrong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PuzzleState s(c.answer, path);
    s.SetLetters(LettersFrom({"abcde", "gghij", "klmno", "pqrst", "uvwxy"}));
    for (const GridPos& p : c.picks) ASSERT_TRUE(s.Pick(p));
    // Asked before Try, since a wrong Try empties the picks and would leave only an empty word to
    // judge.
    EXPECT_EQ(s.IsAnswerCorrect(), c.verdict == Verdict::Solved);
    EXPECT_EQ(s.Try(), c.verdict);
    EXPECT_EQ(s.Solved(), c.verdict == Verdict::Solved);
    // A right word keeps its picks; a wrong one loses them all.
    EXPECT_EQ(s.Picked(), c.verdict == Verdict::Solved ? c.picks : Cells{});
  }
}

TEST_F(PuzzleStateTest, ASolvedLevelStaysSolved) {
  PuzzleState s = PickedAlong(path);
  ASSERT_EQ(s.Try(), Verdict::Solved);
  // The same word again pays nothing more and keeps the picks.
  EXPECT_EQ(s.Try(), Verdict::SolvedBefore);
  EXPECT_EQ(s.Picked(), path);
  // A wrong word afterwards drops its picks but leaves the level solved.
  s.ClearPicks();
  // (4,4) does not touch (1,1), the last cell of the path, so this pick depends on the ClearPicks
  // before it.
  ASSERT_TRUE(s.Pick({4, 4}));
  EXPECT_EQ(s.Try(), Verdict::Wrong);
  EXPECT_TRUE(s.Picked().empty());
  EXPECT_TRUE(s.Solved());
  s.ClearPicks();
  for (const GridPos& p : path) ASSERT_TRUE(s.Pick(p));
  EXPECT_EQ(s.Try(), Verdict::SolvedBefore);
}

TEST_F(PuzzleStateTest, HintsMarkEachPathCellOnceAndNothingElse) {
  EXPECT_EQ(state.UnhintedPathCells(), path);
  EXPECT_FALSE(state.AllLettersShown());
  EXPECT_FALSE(state.MarkHint({1, 0}));  // a g, but off the path
  EXPECT_FALSE(state.MarkHint({-1, 0}));
  EXPECT_TRUE(state.MarkHint({0, 0}));
  EXPECT_FALSE(state.MarkHint({0, 0}));  // marked before
  EXPECT_TRUE(state.IsHinted({0, 0}));
  EXPECT_FALSE(state.IsHinted({0, 1}));
  // The cells still to mark keep the order of the path, which is the order of the answer's
  // letters: b, then g.
  EXPECT_EQ(state.UnhintedPathCells(), (Cells{{0, 1}, {1, 1}}));
  EXPECT_TRUE(state.MarkHint({1, 1}));
  EXPECT_EQ(state.UnhintedPathCells(), (Cells{{0, 1}}));
  // Marking order and path order agree for these two cells, so this line does not settle which one
  // Hinted follows. Once (0,1) is marked last the two would differ, and the test then compares
  // only the size.
  EXPECT_EQ(state.Hinted(), (Cells{{0, 0}, {1, 1}}));
  EXPECT_FALSE(state.AllLettersShown());
  EXPECT_TRUE(state.MarkHint({0, 1}));
  EXPECT_TRUE(state.UnhintedPathCells().empty());
  EXPECT_TRUE(state.AllLettersShown());
  EXPECT_EQ(state.Hinted().size(), path.size());
}

TEST_F(PuzzleStateTest, MarksAndPicksAreIndependent) {
  // A marked cell can be picked, dropped and picked again; it stays marked throughout.
  ASSERT_TRUE(state.MarkHint({0, 0}));
  PuzzleState s = state;
  ASSERT_TRUE(s.Pick({0, 1}));
  ASSERT_TRUE(s.Pick({0, 0}));
  // Drops (0,0) and leaves only the b picked, which is why the Try below is wrong.
  s.CutBackTo({0, 1});
  EXPECT_TRUE(s.IsHinted({0, 0}));
  EXPECT_FALSE(s.IsPicked({0, 0}));
  // A wrong try drops picks, not marks.
  EXPECT_EQ(s.Try(), Verdict::Wrong);
  EXPECT_TRUE(s.IsHinted({0, 0}));
}

TEST_F(PuzzleStateTest, NewLettersStartTheLevelAfresh) {
  PuzzleState s = PickedAlong(path);
  ASSERT_TRUE(s.MarkHint({0, 0}));
  ASSERT_EQ(s.Try(), Verdict::Solved);
  s.SetLetters(LettersFrom({"bag", "xyz", "uvw"}));
  EXPECT_TRUE(s.Picked().empty());
  EXPECT_TRUE(s.Hinted().empty());
  EXPECT_FALSE(s.Solved());
  // (3,0) was on the 5 x 5 board but is one row past the new 3 x 3 one, so the bounds follow the
  // new letters.
  EXPECT_FALSE(s.OnBoard({3, 0}));
  // The path comes from the constructor and SetLetters leaves it alone, even though its cells now
  // hold a, b, y.
  EXPECT_EQ(s.AnswerPath(), path);
}

TEST(PuzzleStateEmpty, NoLevelTakesNoPickAndNoMark) {
  PuzzleState s;
  EXPECT_FALSE(s.OnBoard({0, 0}));
  EXPECT_FALSE(s.Pick({0, 0}));
  EXPECT_FALSE(s.MarkHint({0, 0}));
  EXPECT_FALSE(s.AllLettersShown());  // nothing to mark is not "every letter shown"
  EXPECT_EQ(s.Try(), Verdict::Wrong);
  EXPECT_FALSE(s.Solved());
}

TEST(PuzzleTouching, EightNeighboursAndNoWrap) {
  struct Case {
    GridPos a, b;
    bool touching;
  };
  // Two cells touch when rows and columns each differ by at most one and the cells are not the
  // same. (0,0) and (1,2) fail on the columns, which differ by two.
  const std::vector<Case> cases = {
      {{2, 2}, {1, 1}, true},  {{2, 2}, {1, 2}, true},  {{2, 2}, {1, 3}, true},
      {{2, 2}, {2, 1}, true},  {{2, 2}, {2, 3}, true},  {{2, 2}, {3, 1}, true},
      {{2, 2}, {3, 2}, true},  {{2, 2}, {3, 3}, true},  {{2, 2}, {2, 2}, false},
      {{2, 2}, {0, 2}, false}, {{2, 2}, {2, 0}, false}, {{2, 2}, {4, 4}, false},
      {{0, 0}, {0, 4}, false}, {{0, 0}, {4, 0}, false}, {{0, 0}, {1, 2}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::Touching(c.a, c.b), c.touching)
        << c.a.row << "," << c.a.col << " " << c.b.row << "," << c.b.col;
    // Swapping the cells must not change the answer.
    EXPECT_EQ(game::Touching(c.b, c.a), c.touching);
  }
}

}  // namespace
