/*
 * Passes a cell's pointer events to the current GameScene, press and enter with the object's name;
 * without a scene they are dropped.
 */
#include "game/puzzle/btn_setup.h"

#include "game/puzzle/game_scene.h"

namespace game {

void BtnSetup::OnPointerDown() {
  if (GameScene::Inst) GameScene::Inst->PointerDown(object().name());
}

void BtnSetup::OnPointerEnter() {
  if (GameScene::Inst) GameScene::Inst->PointerMove(object().name());
}

void BtnSetup::OnPointerUp() {
  if (GameScene::Inst) GameScene::Inst->PointerUp();
}

}  // namespace game
