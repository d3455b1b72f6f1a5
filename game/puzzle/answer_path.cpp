/*
 * Lays a random path of neighbouring cells for the answer's letters. Each step picks one of the
 * free cells around the last one, and a walk that runs into a dead end comes back short. The
 * accepting function compares the length with the one wanted and starts over from a new random
 * cell, as no walk is ever backed up or repaired.
 */
#include "game/puzzle/answer_path.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/common.h"

namespace game {

std::vector<GridPos> MakeAnswerPath(int32_t length, int32_t rows, int32_t cols) {
  std::vector<GridPos> path;
  // The start cell is placed whatever the length, so a path has at least one cell. The floor of 1
  // also keeps a negative length from becoming a huge size.
  path.reserve(static_cast<size_t>(std::max(length, 1)));
  VisitedGrid visited(static_cast<size_t>(rows),
                      std::vector<bool>(static_cast<size_t>(cols), false));
  const int32_t r0 = Common::RndInt(0, rows);
  const int32_t c0 = Common::RndInt(0, cols);
  path.emplace_back(r0, c0);
  visited[static_cast<size_t>(r0)][static_cast<size_t>(c0)] = true;
  for (int32_t step = 1; step < length; ++step) {
    const GridPos last = path.back();
    std::vector<GridPos> free = FreeNeighbours(visited, last.row, last.col, rows, cols);
    // A stuck walk stays stuck: nothing changes in later steps either.
    if (free.empty()) break;
    // Relies on the upper bound being left out of the draw, as the result indexes the list
    // directly.
    const GridPos next =
        free[static_cast<size_t>(Common::RndInt(0, static_cast<int32_t>(free.size())))];
    visited[static_cast<size_t>(next.row)][static_cast<size_t>(next.col)] = true;
    path.push_back(next);
  }
  return path;
}

bool MakeAcceptedAnswerPath(int32_t length, int32_t rows, int32_t cols, int32_t maxRetries,
                            std::vector<GridPos>& path) {
  const auto wanted = static_cast<size_t>(std::max(length, 0));
  path = MakeAnswerPath(length, rows, cols);
  int32_t retries = 0;
  // On a grid of one row and three columns, a walk for three cells that starts in the middle gets
  // stuck at two and is redone. A length above the number of cells uses up the retries.
  while (path.size() < wanted) {
    path.clear();
    engine::Engine::Current().log().Info("Re-Random.");
    path = MakeAnswerPath(length, rows, cols);
    ++retries;
    if (retries >= maxRetries) return false;
  }
  return true;
}

std::vector<GridPos> FreeNeighbours(const VisitedGrid& visited, int32_t row, int32_t col,
                                    int32_t rows, int32_t cols) {
  std::vector<GridPos> list;
  list.reserve(8);
  AddIfFree(visited, list, row - 1, col - 1, rows, cols);
  AddIfFree(visited, list, row - 1, col, rows, cols);
  AddIfFree(visited, list, row - 1, col + 1, rows, cols);
  AddIfFree(visited, list, row, col - 1, rows, cols);
  AddIfFree(visited, list, row, col + 1, rows, cols);
  AddIfFree(visited, list, row + 1, col - 1, rows, cols);
  AddIfFree(visited, list, row + 1, col, rows, cols);
  AddIfFree(visited, list, row + 1, col + 1, rows, cols);
  return list;
}

void AddIfFree(const VisitedGrid& visited, std::vector<GridPos>& list, int32_t row, int32_t col,
               int32_t rows, int32_t cols) {
  // Must come before the lookup below, where a row of -1 would turn into a huge index.
  if (row < 0 || row >= rows || col < 0 || col >= cols) return;
  if (visited[static_cast<size_t>(row)][static_cast<size_t>(col)]) return;
  list.emplace_back(row, col);
}

}  // namespace game
