// The hidden answer path: a self-avoiding random walk whose output is fixed by the draws and
// the neighbour order, and the start sequence's bounded retry around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "game/puzzle/answer_path.h"

namespace {

using game::FreeNeighbours;
using game::GridPos;
using game::MakeAnswerPath;
using game::VisitedGrid;
using Path = std::vector<GridPos>;

VisitedGrid EmptyGrid(int rows, int cols) {
  return VisitedGrid(static_cast<size_t>(rows), std::vector<bool>(static_cast<size_t>(cols)));
}

std::string Show(const Path& path) {
  std::string s;
  for (const GridPos& p : path)
    s += "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")";
  return s;
}

class PuzzleAnswerPath : public ::testing::Test {
 protected:
  engine::Engine engine;
};

struct NeighbourCase {
  const char* name;
  int rows, cols;
  std::vector<std::pair<int, int>> visited;
  int row, col;
  Path expected;
};

TEST_F(PuzzleAnswerPath, FreeNeighboursKeepTheFixedOrder) {
  const std::vector<NeighbourCase> cases = {
      {"corner 0,0", 5, 5, {}, 0, 0, {{0, 1}, {1, 0}, {1, 1}}},
      {"centre", 5, 5, {}, 2, 2, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}},
      {"corner 4,4", 5, 5, {}, 4, 4, {{3, 3}, {3, 4}, {4, 3}}},
      {"top edge", 5, 5, {}, 0, 2, {{0, 1}, {0, 3}, {1, 1}, {1, 2}, {1, 3}}},
      {"left edge", 5, 5, {}, 2, 0, {{1, 0}, {1, 1}, {2, 1}, {3, 0}, {3, 1}}},
      {"visited cells dropped, order kept",
       5,
       5,
       {{1, 1}, {2, 3}, {3, 2}, {2, 2}},
       2,
       2,
       {{1, 2}, {1, 3}, {2, 1}, {3, 1}, {3, 3}}},
      {"all visited", 5, 5, {{0, 1}, {1, 0}, {1, 1}}, 0, 0, {}},
      // Rows and columns bound different axes.
      {"2 x 3 grid", 2, 3, {}, 1, 2, {{0, 1}, {0, 2}, {1, 1}}},
      {"3 x 1 grid", 3, 1, {}, 1, 0, {{0, 0}, {2, 0}}},
  };
  for (const NeighbourCase& c : cases) {
    VisitedGrid grid = EmptyGrid(c.rows, c.cols);
    for (auto [r, col] : c.visited) grid[static_cast<size_t>(r)][static_cast<size_t>(col)] = true;
    EXPECT_EQ(Show(FreeNeighbours(grid, c.row, c.col, c.rows, c.cols)), Show(c.expected)) << c.name;
  }
}

TEST_F(PuzzleAnswerPath, AddIfFreeAppendsOnlyFreeCellsOnTheGrid) {
  VisitedGrid grid = EmptyGrid(5, 4);
  grid[2][3] = true;
  const std::vector<std::pair<int, int>> rejected = {{-1, 0}, {5, 0}, {0, -1}, {0, 4}, {2, 3}};
  for (auto [r, c] : rejected) {
    Path list = {{9, 9}};
    game::AddIfFree(grid, list, r, c, 5, 4);
    EXPECT_EQ(list.size(), 1u) << r << "," << c;
  }
  Path list = {{9, 9}};
  game::AddIfFree(grid, list, 4, 3, 5, 4);
  game::AddIfFree(grid, list, 0, 0, 5, 4);
  EXPECT_EQ(Show(list), "(9,9)(4,3)(0,0)");
}

// The test's own reading of the walk: the same draws from a twin source, the neighbour order
// spelt out again, so a change of draw order or neighbour order shows up as a different path.
Path ExpectedWalk(uint64_t seed, int length, int rows, int cols, int* draws) {
  static const int kOrder[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                   {0, 1},   {1, -1}, {1, 0},  {1, 1}};
  engine::Random twin(seed);
  Path path;
  std::set<std::pair<int, int>> seen;
  const int r0 = twin.Range(0, rows);
  const int c0 = twin.Range(0, cols);
  path.emplace_back(r0, c0);
  seen.insert({r0, c0});
  for (int step = 1; step < length; ++step) {
    Path free;
    for (const auto& d : kOrder) {
      const int r = path.back().row + d[0], c = path.back().col + d[1];
      if (r >= 0 && r < rows && c >= 0 && c < cols && !seen.count({r, c})) free.emplace_back(r, c);
    }
    if (free.empty()) break;
    const GridPos next = free[static_cast<size_t>(twin.Range(0, static_cast<int>(free.size())))];
    path.push_back(next);
    seen.insert({next.row, next.col});
  }
  *draws = static_cast<int>(twin.draws());
  return path;
}

TEST_F(PuzzleAnswerPath, SameDrawsGiveTheSamePath) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    for (int length : {2, 4, 9, 16, 25}) {
      engine.random().Seed(seed);
      const Path path = MakeAnswerPath(length, 5, 5);
      int draws = 0;
      EXPECT_EQ(Show(path), Show(ExpectedWalk(seed, length, 5, 5, &draws)))
          << "seed " << seed << " length " << length;
      EXPECT_EQ(static_cast<int>(engine.random().draws()), draws);
      // Two draws for the start, one per step taken, none once stuck.
      EXPECT_EQ(draws, 1 + static_cast<int>(path.size()));
    }
  }
}

// Seed 5 draws row 1, column 3, then neighbour 5 of 8, 5 of 7, 3 of 7, 4 of 6 and 1 of 3,
// counted in the fixed order from the row above, left to right, to the row below.
TEST_F(PuzzleAnswerPath, PinnedPathForSeedFive) {
  engine.random().Seed(5);
  EXPECT_EQ(Show(MakeAnswerPath(6, 5, 5)), "(1,3)(2,2)(3,2)(3,3)(4,3)(4,2)");
  EXPECT_EQ(engine.random().draws(), 7u);
}

TEST_F(PuzzleAnswerPath, LengthOneIsTheStartCellAfterTwoDraws) {
  for (int length : {1, 0}) {
    engine.random().Seed(11);
    engine::Random twin(11);
    const int r0 = twin.Range(0, 5);
    const int c0 = twin.Range(0, 5);
    const Path path = MakeAnswerPath(length, 5, 5);
    EXPECT_EQ(Show(path), Show({{r0, c0}})) << length;
    EXPECT_EQ(engine.random().draws(), 2u) << length;
  }
}

TEST_F(PuzzleAnswerPath, WalksNeverRevisitAndStepOnlyToNeighbours) {
  int stuck = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    engine.random().Seed(seed);
    const Path path = MakeAnswerPath(25, 5, 5);
    ASSERT_GE(path.size(), 1u);
    ASSERT_LE(path.size(), 25u);
    std::set<std::pair<int, int>> cells;
    VisitedGrid grid = EmptyGrid(5, 5);
    for (size_t i = 0; i < path.size(); ++i) {
      EXPECT_TRUE(cells.insert({path[i].row, path[i].col}).second) << "seed " << seed;
      grid[static_cast<size_t>(path[i].row)][static_cast<size_t>(path[i].col)] = true;
      if (i > 0) {
        const int dr = std::abs(path[i].row - path[i - 1].row);
        const int dc = std::abs(path[i].col - path[i - 1].col);
        EXPECT_TRUE(std::max(dr, dc) == 1) << "seed " << seed << " step " << i;
      }
    }
    // A short path is a stuck one: its last cell has no free neighbour left.
    if (path.size() < 25) {
      ++stuck;
      EXPECT_TRUE(FreeNeighbours(grid, path.back().row, path.back().col, 5, 5).empty());
    }
  }
  EXPECT_GT(stuck, 0);
}

TEST_F(PuzzleAnswerPath, StuckWalkReturnsExactlyTheCellsItReached) {
  uint64_t found = 0;
  for (uint64_t seed = 1; seed <= 5000 && found == 0; ++seed) {
    engine.random().Seed(seed);
    if (MakeAnswerPath(9, 5, 5).size() == 7) found = seed;
  }
  ASSERT_NE(found, 0u) << "no seed gives a walk stuck at 7 of 9";
  engine.random().Seed(found);
  const Path path = MakeAnswerPath(9, 5, 5);
  int draws = 0;
  EXPECT_EQ(Show(path), Show(ExpectedWalk(found, 9, 5, 5, &draws)));
  EXPECT_EQ(path.size(), 7u);
  EXPECT_EQ(engine.random().draws(), 8u);
}

TEST_F(PuzzleAnswerPath, AcceptedPathComesFromTheFirstWalkThatIsLongEnough) {
  engine::MemoryLog log(engine.log());
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    engine.random().Seed(seed);
    Path path;
    ASSERT_TRUE(game::MakeAcceptedAnswerPath(20, 5, 5, 5001, path));
    EXPECT_EQ(path.size(), 20u);
    // Replaying the same number of walks on the seed lands on the same path.
    const int retries = log.Count("Re-Random.");
    engine.random().Seed(seed);
    Path last;
    for (int i = 0; i <= retries; ++i) last = MakeAnswerPath(20, 5, 5);
    EXPECT_EQ(Show(path), Show(last)) << "seed " << seed;
    log.Clear();
  }
}

TEST_F(PuzzleAnswerPath, OneLetterIsAcceptedWithTheFirstWalk) {
  engine::MemoryLog log(engine.log());
  engine.random().Seed(3);
  Path path;
  EXPECT_TRUE(game::MakeAcceptedAnswerPath(1, 5, 5, 5001, path));
  EXPECT_EQ(path.size(), 1u);
  EXPECT_EQ(log.Count("Re-Random."), 0);
  EXPECT_EQ(engine.random().draws(), 2u);
}

TEST_F(PuzzleAnswerPath, RetryBoundTestsAtMost5001WalksAndGeneratesOneMore) {
  engine::MemoryLog log(engine.log());
  engine.random().Seed(9);
  Path path;
  // No walk on a 5 x 5 board can hold 26 cells.
  EXPECT_FALSE(game::MakeAcceptedAnswerPath(26, 5, 5, 5001, path));
  EXPECT_EQ(log.Count("Re-Random."), 5001);
  EXPECT_EQ(log.lines().size(), 5001u);
  const uint64_t draws = engine.random().draws();

  // The same seed through 5002 plain walks ends on the same draw count and the same last walk.
  engine.random().Seed(9);
  Path last;
  for (int w = 0; w < 5002; ++w) last = MakeAnswerPath(26, 5, 5);
  EXPECT_EQ(engine.random().draws(), draws);
  EXPECT_EQ(Show(path), Show(last));
  EXPECT_LT(path.size(), 26u);
}

}  // namespace
