// The board's records: a position and a cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"

namespace game {

struct GridPos {
  int32_t row;
  int32_t col;
  GridPos(int32_t r, int32_t c) : row(r), col(c) {}
  bool operator==(const GridPos&) const = default;
};

struct BoardCell {
  engine::Handle<engine::Object> button;  // the cell's object on screen
  bool selected = false;
  std::string letter;  // one character once the board builder has written it
  int32_t hinted = 0;  // 1 after a hint revealed this cell
  BoardCell() = default;
  BoardCell(engine::Handle<engine::Object> b, bool s, int32_t h)
      : button(std::move(b)), selected(s), hinted(h) {}
};

using Board = std::vector<std::vector<BoardCell>>;

}  // namespace game
