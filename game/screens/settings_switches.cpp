// The settings panel's two switches: picking letters by tapping, and reducing motion. Each label
// says what the switch is now; a press turns it the other way and saves it at once.
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/settings.h"

namespace game {

void Settings::BindSwitches(engine::FieldBinder& b) {
  b.Ref("btnTapToPick", btnTapToPick);
  b.Ref("txtTapToPick", txtTapToPick);
  b.Ref("btnReduceMotion", btnReduceMotion);
  b.Ref("txtReduceMotion", txtReduceMotion);
}

void Settings::ListenToSwitches() {
  btnTapToPick->AddListener([this] { OnTapToPick(); });
  btnReduceMotion->AddListener([this] { OnReduceMotion(); });
}

void Settings::SwitchesUpdate() {
  txtTapToPick->SetText(Common::TapToPick() ? "PICK BY TAPPING: ON" : "PICK BY TAPPING: OFF");
  txtReduceMotion->SetText(Common::ReduceMotion() ? "REDUCE MOTION: ON" : "REDUCE MOTION: OFF");
}

void Settings::OnTapToPick() {
  Common::ClickSound();
  Common::SetTapToPick(!Common::TapToPick());
  SwitchesUpdate();
  if (GameScene::Inst) GameScene::Inst->FollowPickMode();
}

void Settings::OnReduceMotion() {
  Common::ClickSound();
  Common::SetReduceMotion(!Common::ReduceMotion());
  SwitchesUpdate();
}

}  // namespace game
