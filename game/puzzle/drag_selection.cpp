// Following a finger across the board: select, extend, cut back, draw the joining lines.
#include <charconv>
#include <cstdlib>

#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"

namespace game {

std::array<int32_t, 2> GameScene::ParseCellName(const std::string& name) {
  std::vector<std::string_view> pieces;
  std::string_view rest(name);
  while (true) {
    size_t cut = rest.find('_');
    pieces.push_back(rest.substr(0, cut));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  if (pieces.size() != 3) return {-1, -1};
  int32_t rc[2];
  for (int i = 0; i < 2; ++i) {
    const std::string_view piece = pieces[static_cast<size_t>(i) + 1];
    auto [end, err] = std::from_chars(piece.data(), piece.data() + piece.size(), rc[i]);
    // A piece that is not a whole decimal number is no cell name.
    if (err != std::errc() || end != piece.data() + piece.size() || piece.empty()) return {-1, -1};
  }
  return {rc[0], rc[1]};
}

bool GameScene::IsNeighbour(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
  return Touching({row1, col1}, {row2, col2});
}

bool GameScene::OnBoard(int32_t row, int32_t col) const {
  return puzzle.OnBoard({row, col}) && CellObject({row, col}) != nullptr;
}

engine::Object* GameScene::CellObject(GridPos cell) const {
  if (cell.row < 0 || cell.col < 0 || static_cast<size_t>(cell.row) >= cellObjects.size())
    return nullptr;
  const auto& row = cellObjects[static_cast<size_t>(cell.row)];
  if (static_cast<size_t>(cell.col) >= row.size()) return nullptr;
  return row[static_cast<size_t>(cell.col)].get();
}

Board GameScene::GetBoard() const {
  Board board;
  for (size_t r = 0; r < cellObjects.size(); ++r) {
    auto& cells = board.emplace_back();
    for (size_t c = 0; c < cellObjects[r].size(); ++c) {
      const GridPos at(static_cast<int32_t>(r), static_cast<int32_t>(c));
      BoardCell& cell =
          cells.emplace_back(cellObjects[r][c], puzzle.IsPicked(at), puzzle.IsHinted(at) ? 1 : 0);
      cell.letter = puzzle.LetterAt(at);
    }
  }
  return board;
}

std::string GameScene::SelectionText(const std::vector<GridPos>& cells) const {
  return puzzle.WordOf(cells);
}

void GameScene::CopySkinSprite(engine::Object& cell, const engine::Object& skin) {
  if (auto* image = cell.GetComponentInChildren<engine::Image>())
    if (auto* from = skin.GetComponentInChildren<engine::Image>()) image->SetSprite(from->sprite());
}

void GameScene::ApplyHighlightSkin(engine::Object& cell, const engine::Object& skin) {
  CopySkinSprite(cell, skin);
  if (auto* label = cell.GetComponentInChildren<engine::Text>())
    label->SetColor(Common::hlTxtColor);
}

void GameScene::ApplyNormalSkin(engine::Object& cell, const engine::Object& skin) {
  CopySkinSprite(cell, skin);
  if (auto* label = cell.GetComponentInChildren<engine::Text>())
    label->SetColor(Common::normalTxtColor);
}

void GameScene::Reset(int32_t row, int32_t col) {
  // The state has let go of the cell already; its look follows.
  engine::Object* cell = CellObject({row, col});
  if (cell == nullptr) return;
  ApplyNormalSkin(*cell, puzzle.IsHinted({row, col}) ? *btnSkinHintPrefab : *btnSkinNormalPrefab);
}

void GameScene::Reset(const std::vector<GridPos>& cells) {
  for (const GridPos& p : cells) Reset(p.row, p.col);
}

void GameScene::DrawLine(const std::vector<GridPos>& cells) {
  const size_t n = cells.size();
  if (n < 2 || n - 2 >= lineRenderers.size()) return;
  engine::LineRenderer* line = lineRenderers[n - 2].get();
  if (line == nullptr) return;
  line->SetVisible(true);
  line->SetPositionCount(2);
  engine::Engine& engine = this->engine();
  for (int i = 0; i < 2; ++i) {
    const GridPos& p = cells[n - 2 + static_cast<size_t>(i)];
    const engine::Vec2 at = CellObject(p)->ScreenPosition();
    const engine::Vec3 world = engine.camera().ScreenToWorldPoint(engine.screen(), {at.x, at.y, 0});
    line->SetPosition(i, {world.x, world.y, 0});
  }
}

void GameScene::HideLines(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= lineRenderers.size()) return;
  if (engine::LineRenderer* line = lineRenderers[static_cast<size_t>(index)].get()) {
    line->SetPositionCount(0);
    line->SetVisible(false);
  }
}

void GameScene::HideLines() {
  for (size_t i = 0; i < lineRenderers.size(); ++i) HideLines(static_cast<int32_t>(i));
}

void GameScene::StartWord(GridPos cell) {
  // A new press ends what the last release showed, then starts afresh.
  EndFeedback();
  dragging = true;
  // What an earlier press left picked (a solved word) goes first, so that the cells, the lines
  // and the picks always agree.
  Reset(puzzle.ClearPicks());
  HideLines();
  puzzle.Pick(cell);
  ApplyHighlightSkin(*CellObject(cell), *btnSkinHLPrefab);
  txtSliding->SetText(Upper(SelectionText(puzzle.Picked())));
  ShowTryControl();
}

void GameScene::DragInto(GridPos cell) {
  if (puzzle.IsPicked(cell)) {
    // Coming back to an earlier cell cuts the picks back to it.
    const std::vector<GridPos> before = puzzle.Picked();
    const std::vector<GridPos> dropped = puzzle.CutBackTo(cell);
    for (size_t i = 0; i < dropped.size(); ++i) {
      Reset(dropped[i].row, dropped[i].col);
      const std::vector<GridPos> left(before.begin(), before.end() - static_cast<long>(i + 1));
      txtSliding->SetText(Upper(SelectionText(left)));
      HideLines(static_cast<int32_t>(before.size() - 2 - i));
    }
    return;
  }
  if (!puzzle.Pick(cell)) return;  // it does not touch the last picked cell
  ApplyHighlightSkin(*CellObject(cell), *btnSkinHLPrefab);
  txtSliding->SetText(Upper(SelectionText(puzzle.Picked())));
  DrawLine(puzzle.Picked());
}

bool GameScene::CancelDrag() {
  // A press that is still only a tap is forgotten; the word the taps picked stays.
  if (tapPress && !tapPressDragged) {
    tapPress.reset();
    return true;
  }
  tapPress.reset();
  if (!dragging) return false;
  dragging = false;
  ClearSelection();
  return true;
}

void GameScene::PointerDown(const std::string& name) {
  const auto [row, col] = ParseCellName(name);
  if (row < 0 || !OnBoard(row, col)) return;
  FollowPickMode();
  if (pickByTaps) {
    // Nothing changes yet: the release makes it a tap, a move into another cell a drag.
    tapPress = GridPos(row, col);
    tapPressDragged = false;
    return;
  }
  StartWord({row, col});
}

void GameScene::PointerMove(const std::string& name) {
  const auto [row, col] = ParseCellName(name);
  if (row < 0 || !OnBoard(row, col)) return;
  FollowPickMode();
  const GridPos cell(row, col);
  if (tapPress) {
    if (!tapPressDragged) {
      if (cell == *tapPress) return;
      tapPressDragged = true;
      // A drag from the last tapped cell carries the word on; from anywhere else it starts anew.
      if (!dragging || puzzle.Picked().empty() || puzzle.Picked().back() != *tapPress)
        StartWord(*tapPress);
    }
    DragInto(cell);
    return;
  }
  // Letters picked by tapping stay picked while the pointer passes over the board unpressed.
  if (!dragging || pickByTaps) return;
  DragInto(cell);
}

}  // namespace game
