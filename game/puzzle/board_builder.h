// Building the letter board: the answer along its path, distinct filler letters elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/object.h"
#include "game/puzzle/grid.h"
#include "game/puzzle/letter_case.h"
#include "game/puzzle/puzzle_state.h"

namespace game {

// One cell of the board: its object on screen, and what the puzzle's state says of it.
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

// The letters a to z that do not occur in the answer, in alphabetical order.
std::vector<std::string> FillerLetters(const std::string& answer);
// True when some entry equals the text exactly (case-sensitive).
bool ContainsText(const std::string& text, const std::vector<std::string>& list);
// Clones the cell template rows x cols times under the frame, row-major, names each clone
// "btn_<row>_<col>", draws a filler letter for every cell off the path and writes the answer's
// letters along the path. Uses up `fillers`.
Board BuildBoard(engine::Object& frame, const engine::Object& cellTemplate, int32_t rows,
                 int32_t cols, const std::vector<GridPos>& path, const std::string& answer,
                 std::vector<std::string>& fillers);
// True when the path holds (row, col).
bool IsOnPath(int32_t row, int32_t col, const std::vector<GridPos>& path);
// The letters the built board holds, for the puzzle's state.
PuzzleState::Letters LettersOf(const Board& board);
// "btn_<row>_<col>".
std::string CellName(int32_t row, int32_t col);

}  // namespace game
