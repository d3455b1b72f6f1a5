/*
 * Fills and shows the settings panel and acts on its buttons. ShowCanvas refreshes the balance,
 * sound and switches on every opening, as they may have changed since the last one. The coin,
 * how-to-play and restart buttons save a request kind first and then call GameFace, which hides
 * this panel and asks for the next view. OnClose gives the board back its touches.
 */
#include "game/screens/settings.h"

#include "engine/engine.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"

namespace game {

void Settings::Bind(engine::FieldBinder& b) {
  b.Ref("txtTotalCoin", txtTotalCoin);
  b.Ref("btnMoreCoin", btnMoreCoin);
  b.Ref("btnReset", btnReset);
  b.Ref("btnRate", btnRate);
  b.Ref("btnHowToPlay", btnHowToPlay);
  b.Ref("btnHome", btnHome);
  b.Ref("btnClose", btnClose);
  b.Ref("btnSound", btnSound);
  b.Ref("txtSound", txtSound);
  b.Ref("imgSound", imgSound);
  b.Ref("keyFocus", keyFocus);
  b.Ref("btnExport", btnExport);
  b.Ref("btnImport", btnImport);
  b.Ref("transferDialog", transferDialog);
  BindSwitches(b);
}

void Settings::Start() {
  btnClose->AddListener([this] { OnClose(); });
  btnReset->AddListener([this] { OnRestart(); });
  btnRate->AddListener([] {
    Common::ClickSound();
    Common::Rate();
  });
  btnHome->AddListener([this] {
    Common::ClickSound();
    engine().LoadScene("HomeScene");
  });
  btnMoreCoin->AddListener([] {
    Common::ClickSound();
    // The kind must be saved before the call: the request dialog's OK reads it to decide what to
    // do.
    Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::MoreCoin));
    if (GameFace::Inst) GameFace::Inst->MoreCoinRequest();
  });
  btnHowToPlay->AddListener([] {
    Common::ClickSound();
    Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::DEF));
    if (GameFace::Inst) GameFace::Inst->HowToPlayRequest();
  });
  btnSound->AddListener([this] { OnSound(); });
  AddSaveCodeButtons();
  ListenToSwitches();
}

// EXPORT and IMPORT close the panel and open the save code's dialog in its place.
void Settings::AddSaveCodeButtons() {
  btnExport->AddListener([this] {
    Common::ClickSound();
    // Hides the panel without giving the touches back, as OnClose would; the save code's dialog
    // does that itself.
    object().SetActive(false);
    transferDialog->Export();
  });
  btnImport->AddListener([this] {
    Common::ClickSound();
    object().SetActive(false);
    transferDialog->Import();
  });
}

// The contents are brought up to date before the panel becomes active, so it does not appear with
// old values.
void Settings::ShowCanvas() {
  CoinUpdate();
  SoundUpdate();
  SwitchesUpdate();
  focus.Reset(engine(), keyFocus.get());
  object().SetActive(true);
}

void Settings::CoinUpdate() {
  txtTotalCoin->SetText(std::to_string(Common::GetInt(Common::KEY_TOTAL_COIN)));
}

void Settings::SoundUpdate() {
  const bool on = Common::SoundOn();
  txtSound->SetText(on ? "SOUND ON" : "SOUND OFF");
  imgSound->SetSprite(on ? "icon_sound_on" : "icon_sound_off");
}

void Settings::OnSound() {
  Common::SetSoundOn(!Common::SoundOn());
  SoundUpdate();
  // The click comes after the change: turning the sound on is heard, turning it off is silent.
  Common::ClickSound();
}

void Settings::OnRestart() {
  Common::ClickSound();
  // The dialog asks first and says what a new board keeps; its OK deals it.
  Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::Restart));
  if (GameFace::Inst) GameFace::Inst->RestartRequest();
}

// Undoes GameFace::OnSettings, which turned the touches off before showing the panel; without this
// the board would stay locked.
void Settings::OnClose() {
  Common::ClickSound();
  if (GameScene::Inst) GameScene::Inst->touchAllowed = true;
  object().SetActive(false);
}

}  // namespace game
