// The title screen (play) and the home screen (pick a game type).
#pragma once

#include <cstdint>

#include "engine/binder.h"
#include "engine/handle.h"
#include "engine/keys.h"
#include "engine/widgets.h"
#include "game/keyboard.h"

namespace game {

class CoinEvent;

class StartScene : public engine::ComponentOf<StartScene>, public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "StartScene";
  engine::Handle<engine::Button> btnPlay;

  void Bind(engine::FieldBinder& b) override;
  void Start() override;
  // The play button's action, bound in the title scene's data.
  void BtnPlay();
  std::function<void()> Method(std::string_view name) override;
  // Enter presses PLAY.
  bool OnKeyDown(engine::Key key) override;
};

class HomeScene : public engine::ComponentOf<HomeScene>, public engine::KeyHandler {
 public:
  static constexpr const char* kTypeName = "HomeScene";
  engine::Handle<engine::Button> btnAnto;
  engine::Handle<engine::Button> btnHomo;
  engine::Handle<engine::Button> btnSyno;
  // How far the player is in each type, under its button.
  engine::Handle<engine::Text> txtAntoProgress;
  engine::Handle<engine::Text> txtHomoProgress;
  engine::Handle<engine::Text> txtSynoProgress;
  // The daily puzzle: its button with the date's number and result, and the steps to the dates
  // before it.
  engine::Handle<engine::Button> btnDaily;
  engine::Handle<engine::Text> txtDaily;
  engine::Handle<engine::Text> txtDailyInfo;
  engine::Handle<engine::Button> btnDailyPrev;
  engine::Handle<engine::Button> btnDailyNext;
  engine::Handle<engine::Object> keyFocus;  // the keyboard focus's marker
  engine::Handle<engine::Text> txtCoins;    // the coin balance

  void Bind(engine::FieldBinder& b) override;
  void Awake() override;
  void Start() override;
  // The arrows move the focus over the game types and the daily, Enter starts the focused one.
  bool OnKeyDown(engine::Key key) override;
  // The day number the daily button plays now (today's, or a past date stepped to).
  int64_t DailyDayShown() const { return dailyShown; }

 private:
  ButtonFocus focus;
  int64_t dailyShown = 0;
  int64_t dailyToday = 0;        // today's number when the button was shown
  bool dailyShownToday = false;  // the button showed today's, not a past date
  void StartDaily();
  void ShowDaily();
  void StepDaily(int64_t days);
  void OnDaily();
  void OnAnto();
  void OnHomo();
  void OnSyno();
  void SelectGameType(int type);
  // Shows the saved balance, and follows its changes while the screen is up.
  void ShowBalance();
  void OnDestroy() override;
  CoinEvent* coinEvents = nullptr;
  int coinListener = 0;
};

}  // namespace game
