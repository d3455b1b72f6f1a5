/*
 * Lays out the letter board of a puzzle. FillerLetters yields the letters the answer lacks;
 * BuildBoard clones the cells row by row, gives each off-path cell a random letter from that pool,
 * then writes the answer along the path in a second pass. LettersOf copies the stored letters out
 * for PuzzleState, so it needs a finished board. Labels show upper case while the stored letters
 * keep their own case.
 */
#include "game/puzzle/board_builder.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/common.h"

namespace game {

std::string CellName(int32_t row, int32_t col) {
  return "btn_" + std::to_string(row) + "_" + std::to_string(col);
}

bool ContainsText(const std::string& text, const std::vector<std::string>& list) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

std::vector<std::string> FillerLetters(const std::string& answer) {
  std::vector<std::string> letters;
  letters.reserve(answer.size());
  for (char c : answer) letters.emplace_back(1, c);
  std::vector<std::string> fillers;
  for (const std::string& a : Common::alphaStrs)
    if (!ContainsText(a, letters)) fillers.push_back(a);
  return fillers;
}

bool IsOnPath(int32_t row, int32_t col, const std::vector<GridPos>& path) {
  return std::any_of(path.begin(), path.end(),
                     [&](const GridPos& p) { return p.row == row && p.col == col; });
}

Board BuildBoard(engine::Object& frame, const engine::Object& cellTemplate, int32_t rows,
                 int32_t cols, const std::vector<GridPos>& path, const std::string& answer,
                 std::vector<std::string>& fillers) {
  auto& engine = engine::Engine::Current();
  // Full size from the start, so a build that stops early still returns rows x cols cells, the
  // unbuilt ones with no button and an empty letter.
  Board board(static_cast<size_t>(rows), std::vector<BoardCell>(static_cast<size_t>(cols)));
  auto label = [](const BoardCell& cell) -> engine::Text* {
    engine::Object* button = cell.button.get();
    return button != nullptr ? button->GetComponentInChildren<engine::Text>() : nullptr;
  };
  bool out_of_fillers = false;
  for (int32_t row = 0; row < rows && !out_of_fillers; ++row) {
    for (int32_t col = 0; col < cols; ++col) {
      const bool on_path = IsOnPath(row, col, path);
      // Only a path cut short by the retry bound can run out of fillers; the scene is being
      // reloaded then, so stop building rather than draw from nothing.
      if (!on_path && fillers.empty()) {
        // The break leaves only this row; the flag ends the outer loop.
        out_of_fillers = true;
        break;
      }
      auto clone = engine.Instantiate(cellTemplate, frame);
      clone->SetName(CellName(row, col));
      BoardCell& cell = board[static_cast<size_t>(row)][static_cast<size_t>(col)];
      cell = BoardCell(clone->handle(), false, 0);
      engine::Text* text = label(cell);
      if (on_path) {
        if (text != nullptr) text->SetText("");
        cell.letter = "";
      } else {
        const int32_t k = Common::RndInt(0, static_cast<int32_t>(fillers.size()));
        // Copied before the erase below takes the entry out of the pool, which keeps a filler from
        // being drawn twice.
        const std::string filler = fillers[static_cast<size_t>(k)];
        if (text != nullptr) text->SetText(Upper(filler));
        cell.letter = filler;
        fillers.erase(fillers.begin() + k);
      }
    }
  }
  // Path index i pairs with answer index i: for "cat" over (0,0), (1,1), (1,2), cell (1,1) stores
  // "a" and shows "A". Path positions index the board directly, so they must lie on it.
  for (size_t i = 0; i < path.size() && i < answer.size(); ++i) {
    BoardCell& cell = board[static_cast<size_t>(path[i].row)][static_cast<size_t>(path[i].col)];
    if (!cell.button.alive()) continue;  // building stopped before this cell
    const std::string letter(1, answer[i]);
    if (engine::Text* text = label(cell)) text->SetText(Upper(letter));
    cell.letter = letter;
  }
  return board;
}

PuzzleState::Letters LettersOf(const Board& board) {
  PuzzleState::Letters letters;
  letters.reserve(board.size());
  for (const auto& row : board) {
    std::vector<std::string>& out = letters.emplace_back();
    out.reserve(row.size());
    for (const BoardCell& cell : row) out.push_back(cell.letter);
  }
  return letters;
}

}  // namespace game
