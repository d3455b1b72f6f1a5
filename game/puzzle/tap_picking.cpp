// Picking one cell at a time, by a tap or the keyboard's Space: the same rules as a drag's, with
// the last picked cell dropped by a second tap on it and the word tried with the try control.
#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"

namespace game {

void GameScene::TapCell(GridPos cell) {
  if (!OnBoard(cell.row, cell.col)) return;
  if (!dragging) {
    StartWord(cell);
    return;
  }
  if (!puzzle.Picked().empty() && puzzle.Picked().back() == cell) {
    DropLastPick();
    return;
  }
  // An earlier picked cell cuts back to it, a touching one is added, as a drag into it would.
  DragInto(cell);
}

void GameScene::DropLastPick() {
  if (!dragging || puzzle.Picked().empty()) return;
  // Going back into the cell before the last one is how a drag drops the last cell.
  if (puzzle.Picked().size() >= 2) {
    DragInto(puzzle.Picked()[puzzle.Picked().size() - 2]);
    return;
  }
  dragging = false;
  ClearSelection();
}

void GameScene::FollowPickMode() {
  const bool byTaps = Common::TapToPick();
  if (byTaps == pickByTaps) return;
  pickByTaps = byTaps;
  tapPress.reset();
  if (dragging) {
    dragging = false;
    ClearSelection();
  }
  ShowTryControl();
}

void GameScene::ShowTryControl() {
  if (!btnTry || !txtSliding) return;
  const bool shown = dragging && !puzzle.Picked().empty() && pickByTaps;
  engine::Object& control = btnTry->object();
  if (control.activeSelf() == shown) return;
  control.SetActive(shown);
  // The letters stay centred, in the room the control leaves on either side.
  engine::Object& letters = txtSliding->object();
  const float room = slidingWidth - 2.0f * (control.layout.size.x + 20.0f);
  letters.layout.size.x = shown ? room : slidingWidth;
  engine().Touch();
}

}  // namespace game
