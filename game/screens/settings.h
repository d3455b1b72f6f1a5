// Settings: the puzzle screen's menu with the coin balance, six buttons, the sound toggle and the
// switches for picking by tapping and reducing motion.
#pragma once

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/widgets.h"
#include "game/keyboard.h"
#include "game/screens/save_transfer_dialog.h"

namespace game {

class Settings : public engine::ComponentOf<Settings>, public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "Settings";
  engine::Handle<engine::Text> txtTotalCoin;
  engine::Handle<engine::Button> btnMoreCoin;
  engine::Handle<engine::Button> btnReset;
  engine::Handle<engine::Button> btnRate;
  engine::Handle<engine::Button> btnHowToPlay;
  engine::Handle<engine::Button> btnHome;
  engine::Handle<engine::Button> btnClose;
  // The sound toggle, its label and its icon.
  engine::Handle<engine::Button> btnSound;
  engine::Handle<engine::Text> txtSound;
  engine::Handle<engine::Image> imgSound;
  engine::Handle<engine::Object> keyFocus;  // the keyboard focus's marker
  // The save code's two buttons and the dialog they open.
  engine::Handle<engine::Button> btnExport;
  engine::Handle<engine::Button> btnImport;
  engine::Handle<SaveTransferDialog> transferDialog;
  // The switches for picking letters by tapping and for reducing motion, with their labels.
  engine::Handle<engine::Button> btnTapToPick;
  engine::Handle<engine::Text> txtTapToPick;
  engine::Handle<engine::Button> btnReduceMotion;
  engine::Handle<engine::Text> txtReduceMotion;

  void Bind(engine::FieldBinder& b) override;
  void Start() override;
  // Refreshes the balance and shows the panel.
  void ShowCanvas();
  // Shows the balance in plain digits.
  void CoinUpdate();
  // Shows whether the sound is on.
  void SoundUpdate();
  // Shows whether letters are picked by tapping and whether motion is reduced.
  void SwitchesUpdate();
  // Escape closes the panel; the arrows move the focus over its buttons, Enter presses one.
  bool OnKeyDown(engine::Key key) override;

 private:
  void OnClose();
  void OnSound();
  // RESTART LEVEL: the restart offer in the request dialog.
  void OnRestart();
  void AddSaveCodeButtons();
  void BindSwitches(engine::FieldBinder& b);
  void ListenToSwitches();
  void OnTapToPick();
  void OnReduceMotion();
  ButtonFocus focus;
};

}  // namespace game
