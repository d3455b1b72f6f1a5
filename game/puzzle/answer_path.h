// Where the answer's letters lie: a random walk over the grid that never revisits a cell.
#pragma once

#include <cstdint>
#include <vector>

#include "game/puzzle/grid.h"

namespace game {

using VisitedGrid = std::vector<std::vector<bool>>;

// A walk of up to `length` cells from a random start; shorter when it gets stuck.
std::vector<GridPos> MakeAnswerPath(int32_t length, int32_t rows, int32_t cols);
// How many new walks the puzzle's start tries before it gives up on a path.
inline constexpr int32_t kAnswerPathRetries = 5001;
// Walks until one holds `length` cells: the first walk, then up to `maxRetries` new ones, each
// after a "Re-Random." log line. True with an accepted path in `path`; false once the retries
// are used up, with the newest walk left in `path` untested.
bool MakeAcceptedAnswerPath(int32_t length, int32_t rows, int32_t cols, int32_t maxRetries,
                            std::vector<GridPos>& path);
// The unvisited neighbours of (row, col), diagonals included, in a fixed order: the row above
// left to right, then left and right, then the row below left to right.
std::vector<GridPos> FreeNeighbours(const VisitedGrid& visited, int32_t row, int32_t col,
                                    int32_t rows, int32_t cols);
// Appends (row, col) when it lies on the grid and is not visited.
void AddIfFree(const VisitedGrid& visited, std::vector<GridPos>& list, int32_t row, int32_t col,
               int32_t rows, int32_t cols);

}  // namespace game
