// A position on the board, and which positions touch.
#pragma once

#include <cstdint>

namespace game {

struct GridPos {
  int32_t row;
  int32_t col;
  GridPos(int32_t r, int32_t c) : row(r), col(c) {}
  bool operator==(const GridPos&) const = default;
};

// True when the two cells are side by side or diagonal neighbours; a cell does not touch itself
// and nothing wraps round the board's edges.
bool Touching(GridPos a, GridPos b);

}  // namespace game
