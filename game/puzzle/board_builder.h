// Building the letter board: the answer along its path, distinct filler letters elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object.h"
#include "game/puzzle/grid.h"

namespace game {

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
// "btn_<row>_<col>".
std::string CellName(int32_t row, int32_t col);
// The text that shows a letter in upper case (ASCII letters only change).
std::string Upper(std::string text);
std::string Lower(std::string text);

}  // namespace game
