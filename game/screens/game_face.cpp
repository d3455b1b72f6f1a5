#include "game/screens/game_face.h"

#include "engine/engine.h"
#include "game/instance.h"
#include "game/progress/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/requests.h"
#include "game/screens/settings.h"

namespace game {

namespace {

Requests* Dialog() {
  return GameFace::Inst ? GameFace::Inst->canvasRequests->GetComponent<Requests>() : nullptr;
}

}  // namespace

void GameFace::Bind(engine::FieldBinder& b) {
  b.Ref("btnSettings", btnSettings);
  b.Ref("btnHint", btnHint);
  b.Ref("txtGType", txtGType);
  b.Ref("canvasSettings", canvasSettings);
  b.Ref("canvasRequests", canvasRequests);
  b.Ref("canvasSuccess", canvasSuccess);
}

void GameFace::Awake() {
  ClaimInstance(Inst, *this, Lifetime::Scene);
}

void GameFace::Start() {
  btnSettings->AddListener([this] { OnSettings(); });
  btnHint->AddListener([this] { OnHint(); });
}

void GameFace::OnHint() {
  if (!GameScene::Inst || !GameScene::Inst->touchAllowed) return;
  Common::ClickSound();
  GameScene::Inst->touchAllowed = false;
  HintRequest();
}

void GameFace::HintRequest() {
  Requests* dialog = canvasRequests->GetComponent<Requests>();
  if (GameScene::Inst && GameScene::Inst->AllLettersShown()) {
    // OK only closes it: the hint finds nothing to mark and takes no coins.
    Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::Hint));
    if (dialog != nullptr) dialog->ShowRequest("NO HINT LEFT", "EVERY LETTER IS ALREADY SHOWN.");
    return;
  }
  if (Common::GetInt(Common::KEY_TOTAL_COIN) < Common::COIN_PER_HINT) {
    Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::MoreCoin));
    if (dialog != nullptr)
      dialog->ShowRequest("NOT ENOUGH COIN!", "BUT YOU CAN WATCH A QUICK VIDEO TO HAVE +" +
                                                  std::to_string(Common::COIN_PER_REWARD) +
                                                  " COINS REWARD.");
  } else {
    Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::Hint));
    if (dialog != nullptr)
      dialog->ShowRequest("NEED HELP ?", "COST " + std::to_string(Common::COIN_PER_HINT) +
                                             " COINS TO REVEAL A LETTER.");
  }
}

void GameFace::OnSettings() {
  if (!GameScene::Inst || !GameScene::Inst->touchAllowed) return;
  GameScene::Inst->touchAllowed = false;
  Common::ClickSound();
  if (auto* settings = canvasSettings->GetComponent<Settings>()) settings->ShowCanvas();
}

void GameFace::MoreCoinRequest() {
  canvasSettings->SetActive(false);
  if (Requests* dialog = Dialog())
    dialog->ShowRequest("WANT MORE COIN ?", "WATCH A QUICK VIDEO TO HAVE +" +
                                                std::to_string(Common::COIN_PER_REWARD) +
                                                " COINS REWARD.");
}

void GameFace::HowToPlayRequest() {
  canvasSettings->SetActive(false);
  if (GameScene::Inst) GameScene::Inst->ShowDef();
}

}  // namespace game
