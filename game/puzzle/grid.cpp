/*
 * Two cells touch when neither distance exceeds one and they are not equal.
 */
#include "game/puzzle/grid.h"

#include <cstdlib>

namespace game {

bool Touching(GridPos a, GridPos b) {
  const int32_t dr = std::abs(a.row - b.row), dc = std::abs(a.col - b.col);
  return (dr == 1 && dc == 1) || (dr == 0 && dc == 1) || (dr == 1 && dc == 0);
}

}  // namespace game
