// Settings: the puzzle screen's menu with the coin balance and six buttons.
#pragma once

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/widgets.h"

namespace game {

class Settings : public engine::ComponentOf<Settings> {
 public:
  static constexpr const char* kTypeName = "Settings";
  engine::Handle<engine::Text> txtTotalCoin;
  engine::Handle<engine::Button> btnMoreCoin;
  engine::Handle<engine::Button> btnReset;
  engine::Handle<engine::Button> btnRate;
  engine::Handle<engine::Button> btnHowToPlay;
  engine::Handle<engine::Button> btnHome;
  engine::Handle<engine::Button> btnClose;

  void Bind(engine::FieldBinder& b) override;
  void Start() override;
  // Refreshes the balance and shows the panel.
  void ShowCanvas();
  // Shows the balance in plain digits.
  void CoinUpdate();

 private:
  void OnClose();
};

}  // namespace game
