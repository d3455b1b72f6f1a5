// Following a finger across the board: select, extend, cut back, draw the joining lines.
#include <charconv>
#include <cstdlib>

#include "engine/engine.h"
#include "game/progress/common.h"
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
  const int32_t dr = std::abs(row1 - row2), dc = std::abs(col1 - col2);
  return (dr == 1 && dc == 1) || (dr == 0 && dc == 1) || (dr == 1 && dc == 0);
}

bool GameScene::OnBoard(int32_t row, int32_t col) const {
  return row >= 0 && col >= 0 && static_cast<size_t>(row) < board.size() &&
         static_cast<size_t>(col) < board[static_cast<size_t>(row)].size() &&
         board[static_cast<size_t>(row)][static_cast<size_t>(col)].button.alive();
}

BoardCell& GameScene::CellAt(int32_t row, int32_t col) {
  return board[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

std::string GameScene::SelectionText(const std::vector<GridPos>& cells) const {
  std::string text;
  for (const GridPos& p : cells)
    text += board[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)].letter;
  return text;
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
  BoardCell& cell = CellAt(row, col);
  cell.selected = false;
  if (cell.hinted == 1)
    ApplyNormalSkin(*cell.button, *btnSkinHintPrefab);
  else if (cell.hinted == 0)
    ApplyNormalSkin(*cell.button, *btnSkinNormalPrefab);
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
  auto& engine = engine::Engine::Current();
  for (int i = 0; i < 2; ++i) {
    const GridPos& p = cells[n - 2 + static_cast<size_t>(i)];
    const engine::Vec2 at = CellAt(p.row, p.col).button->ScreenPosition();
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

void GameScene::PointerDown(const std::string& name) {
  const auto [row, col] = ParseCellName(name);
  if (row < 0 || !OnBoard(row, col)) return;
  // A new press ends what the last release showed, then starts afresh.
  EndFeedback();
  dragging = true;
  // What an earlier press left selected (a solved word) goes first, so that the cells, the
  // lines and the selection always agree.
  Reset(selection);
  HideLines();
  selection.clear();
  selection.emplace_back(row, col);
  BoardCell& cell = CellAt(row, col);
  cell.selected = true;
  ApplyHighlightSkin(*cell.button, *btnSkinHLPrefab);
  txtSliding->SetText(Upper(SelectionText(selection)));
}

void GameScene::PointerMove(const std::string& name) {
  if (!dragging) return;
  const auto [row, col] = ParseCellName(name);
  if (row < 0 || !OnBoard(row, col)) return;
  BoardCell& cell = CellAt(row, col);
  if (cell.selected) {
    size_t k = 0;
    while (k < selection.size() && !(selection[k].row == row && selection[k].col == col)) ++k;
    if (k == selection.size()) return;
    const size_t n = selection.size();
    // Coming back to an earlier cell cuts the selection back to it.
    for (size_t i = 0; i + 1 + k < n; ++i) {
      const GridPos last = selection.back();
      selection.pop_back();
      Reset(last.row, last.col);
      txtSliding->SetText(Upper(SelectionText(selection)));
      HideLines(static_cast<int32_t>(n - 2 - i));
    }
    return;
  }
  const GridPos last = selection.back();
  if (!IsNeighbour(last.row, last.col, row, col)) return;
  cell.selected = true;
  selection.emplace_back(row, col);
  ApplyHighlightSkin(*cell.button, *btnSkinHLPrefab);
  txtSliding->SetText(Upper(SelectionText(selection)));
  DrawLine(selection);
}

}  // namespace game
