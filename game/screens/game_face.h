// GameFace: the heads-up display of the puzzle screen and the owner of its three panels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/object.h"
#include "engine/widgets.h"

namespace game {

class CoinEvent;
class SaveStatus;

// The restart offer's text: a new board, and the hints bought for the level carry over.
std::string RestartOfferText(int32_t hintsBought);

class GameFace : public engine::ComponentOf<GameFace> {
 public:
  static constexpr const char* kTypeName = "GameFace";
  static inline engine::Handle<GameFace> Inst;

  engine::Handle<engine::Button> btnSettings;
  engine::Handle<engine::Button> btnHint;
  engine::Handle<engine::Text> txtGType;
  engine::Handle<engine::Object> canvasSettings;
  engine::Handle<engine::Object> canvasRequests;
  engine::Handle<engine::Object> canvasSuccess;
  // The coin balance beside the hint button, and the change that floats up from it.
  engine::Handle<engine::Text> txtCoins;
  engine::Handle<engine::Text> txtCoinFloat;

  // How long the "+5" or "-100" floats before it is gone.
  static constexpr float kFloatSeconds = 1.0f;
  engine::Handle<engine::Object> notice;  // a short message over everything
  engine::Handle<engine::Text> txtNotice;

  void Bind(engine::FieldBinder& b) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The coin offer that the settings panel asks for.
  void MoreCoinRequest();
  // The definition that the settings panel asks for.
  void HowToPlayRequest();
  // The restart offer that the settings panel asks for: it says that the hints bought carry over.
  void RestartRequest();
  // Shows the saved balance.
  void CoinUpdate();
  // Shows the new balance and floats the change beside it.
  void CoinsChanged(int32_t before, int32_t after);
  // Shows the message over the screen for a few seconds.
  void ShowNotice(const std::string& text);
  // Shows the message until EndLastingNotice(); a short notice shown meanwhile comes back to it.
  void ShowLastingNotice(const std::string& text);
  void EndLastingNotice();

  static constexpr float kNoticeSeconds = 3.0f;

 private:
  int notices_ = 0;      // a newer notice keeps its full time
  std::string lasting_;  // the notice that stays, or empty
  void HintRequest();
  void OnSettings();
  void OnHint();
  engine::Routine FloatStep(uint64_t run);
  engine::Routine FloatEndAfter(float seconds, uint64_t run);

  engine::Vec2 floatHome;
  uint64_t floatRun = 0;
  int64_t floatStartMicros = 0;
  engine::Color floatColor;
  // The coin event this display listens to while it is the live one.
  CoinEvent* coinEvents = nullptr;
  int coinListener = 0;
  SaveStatus* saveStatus = nullptr;
  int saveListener = 0;
};

}  // namespace game
