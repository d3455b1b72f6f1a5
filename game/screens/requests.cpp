#include "game/screens/requests.h"

#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"

namespace game {

void Requests::Bind(engine::FieldBinder& b) {
  b.Ref("txtTitle", txtTitle);
  b.Ref("txtContent", txtContent);
  b.Ref("btnClose", btnClose);
  b.Ref("btnOK", btnOK);
  b.Ref("coinRow", coinRow);
  b.Ref("txtCoins", txtCoins);
}

void Requests::Start() {
  btnClose->AddListener([this] { OnClose(); });
  btnOK->AddListener([this] { OnOK(); });
}

void Requests::ShowRequest(const std::string& title, const std::string& content, bool withBalance,
                           bool tall) {
  // The panel grows about its centre for a long text; its title and buttons keep to its edges.
  constexpr float kShortHeight = 600, kTallHeight = 1040;
  constexpr float kShortText = 230, kTallText = 660;
  if (engine::Object* panel = txtContent->object().parent()) {
    panel->layout.size.y = tall ? kTallHeight : kShortHeight;
    txtContent->object().layout.size.y = tall ? kTallText : kShortText;
  }
  txtTitle->SetText(title);
  txtContent->SetText(content);
  txtCoins->SetText(std::to_string(Common::GetInt(Common::KEY_TOTAL_COIN)));
  coinRow->SetActive(withBalance);
  object().SetActive(true);
}

void Requests::OnOK() {
  Common::ClickSound();
  switch (static_cast<RequestKind>(Common::GetInt(Common::KEY_REQUEST))) {
    case RequestKind::MoreCoin:
      // The dialog stays open until a video pays or the player closes it.
      Common::CallReward();
      return;
    case RequestKind::Hint:
      if (GameScene::Inst) GameScene::Inst->Hint();
      return;
    case RequestKind::Restart:
      // A new board for the same level; the hints bought come back on it.
      engine().LoadScene("GameScene");
      return;
    case RequestKind::DEF:
      if (GameScene::Inst) GameScene::Inst->touchAllowed = true;
      object().SetActive(false);
      return;
  }
}

void Requests::OnClose() {
  Common::ClickSound();
  if (GameScene::Inst) GameScene::Inst->touchAllowed = true;
  object().SetActive(false);
}

}  // namespace game
