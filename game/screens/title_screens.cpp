/*
 * Takes the player from the title to the home screen and from there into a puzzle. The home screen
 * passes its choice on through saved settings and the engine's DailyChoice, so both are written
 * before GameScene loads. While it is up it also listens for coin changes, from Start until
 * OnDestroy.
 */
#include "game/screens/title_screens.h"

#include "engine/engine.h"
#include "game/camera_fit.h"
#include "game/common.h"
#include "game/daily/daily.h"

namespace game {

void StartScene::Bind(engine::FieldBinder& b) {
  b.Ref("btnPlay", btnPlay);
}

void StartScene::Start() {
  FitCameraToScreen(engine());
}

void StartScene::BtnPlay() {
  Common::ClickSound();
  engine().LoadScene("HomeScene");
}

// Turns an action name into a call. An unknown name gives an empty function, which throws if
// called, so the caller has to test it first.
std::function<void()> StartScene::Method(std::string_view name) {
  if (name == "BtnPlay") return [this] { BtnPlay(); };
  return {};
}

void HomeScene::Bind(engine::FieldBinder& b) {
  b.Ref("btnAnto", btnAnto);
  b.Ref("btnHomo", btnHomo);
  b.Ref("btnSyno", btnSyno);
  b.Ref("txtAntoProgress", txtAntoProgress);
  b.Ref("txtHomoProgress", txtHomoProgress);
  b.Ref("txtSynoProgress", txtSynoProgress);
  b.Ref("btnDaily", btnDaily);
  b.Ref("txtDaily", txtDaily);
  b.Ref("txtDailyInfo", txtDailyInfo);
  b.Ref("btnDailyPrev", btnDailyPrev);
  b.Ref("btnDailyNext", btnDailyNext);
  b.Ref("keyFocus", keyFocus);
  b.Ref("txtCoins", txtCoins);
}

void HomeScene::Awake() {
  FitCameraToScreen(engine());
}

void HomeScene::Start() {
  btnAnto->AddListener([this] { OnAnto(); });
  btnHomo->AddListener([this] { OnHomo(); });
  btnSyno->AddListener([this] { OnSyno(); });
  // The numbers 0, 1 and 2 here have to match those the three buttons pass to SelectGameType.
  txtAntoProgress->SetText(Common::ProgressText(0));
  txtHomoProgress->SetText(Common::ProgressText(1));
  txtSynoProgress->SetText(Common::ProgressText(2));
  ShowBalance();
  StartDaily();
}

void HomeScene::ShowBalance() {
  txtCoins->SetText(BalanceText(Common::GetInt(Common::KEY_TOTAL_COIN)));
  // A video that pays while the home screen is up shows at once.
  if (coinEvents != nullptr) return;
  if (CoinEvent* coins = engine().Provided<CoinEvent>()) {
    coinEvents = coins;
    // The listener holds a handle to the screen and checks it on each call, and the returned
    // number is what OnDestroy needs to remove it.
    coinListener = coins->Add([self = Self<HomeScene>()](int32_t, int32_t after) {
      if (HomeScene* home = self.get()) home->txtCoins->SetText(BalanceText(after));
    });
  }
}

// Clearing the pointer makes a second call do nothing.
void HomeScene::OnDestroy() {
  if (coinEvents != nullptr) coinEvents->Remove(coinListener);
  coinEvents = nullptr;
}

void HomeScene::OnAnto() {
  Common::ClickSound();
  SelectGameType(0);
}

void HomeScene::OnHomo() {
  Common::ClickSound();
  SelectGameType(1);
}

void HomeScene::OnSyno() {
  Common::ClickSound();
  SelectGameType(2);
}

void HomeScene::SelectGameType(int type) {
  // A day above 0 marks a daily. Left set, it would make the level-complete panel's NEXT go home
  // instead of to the next level.
  if (auto* daily = engine().Provided<DailyChoice>()) daily->day = 0;
  Common::SetInt(Common::KEY_G_TYPE, type);
  engine().LoadScene("GameScene");
}

}  // namespace game
