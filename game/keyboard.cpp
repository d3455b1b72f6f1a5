// The keys of every screen: Escape is the game's back (the top panel's close button, else the
// screen before: puzzle, home, title), Enter presses its main button; on the board the arrows
// move a cursor, Space taps the cell under it (picks, drops or cuts back to it, as a tap does),
// Backspace drops the last picked cell and Enter tries the word.
#include "game/keyboard.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/game.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/requests.h"
#include "game/screens/settings.h"
#include "game/screens/success.h"
#include "game/screens/title_screens.h"

namespace game {

namespace {

bool IsArrow(engine::Key key) {
  return key == engine::Key::Up || key == engine::Key::Down || key == engine::Key::Left ||
         key == engine::Key::Right;
}

}  // namespace

void PlaceKeyMarker(engine::Engine& engine, engine::Object& marker, engine::Object& target) {
  if (marker.parent() != &target) target.AddChild(marker.shared_from_this());
  marker.SetActive(true);
  engine.Touch();
}

void HideKeyMarker(engine::Engine& engine, engine::Object* marker) {
  if (marker == nullptr || !marker->activeSelf()) return;
  marker->SetActive(false);
  engine.Touch();
}

void PressButton(engine::Button* button) {
  if (button == nullptr || !button->interactable || !button->object().activeInHierarchy()) return;
  button->Click();
}

void ButtonFocus::Reset(engine::Engine& engine, engine::Object* marker) {
  focused_ = -1;
  HideKeyMarker(engine, marker);
}

bool ButtonFocus::OnKey(engine::Engine& engine, engine::Key key,
                        const std::vector<engine::Button*>& buttons, engine::Object* marker) {
  if (key == engine::Key::Enter) {
    if (focused_ >= 0 && static_cast<size_t>(focused_) < buttons.size())
      PressButton(buttons[static_cast<size_t>(focused_)]);
    return true;
  }
  if (!IsArrow(key) || buttons.empty()) return false;
  const int last = static_cast<int>(buttons.size()) - 1;
  if (focused_ < 0)
    focused_ = 0;
  else if (key == engine::Key::Up || key == engine::Key::Left)
    focused_ = std::max(focused_ - 1, 0);
  else
    focused_ = std::min(focused_ + 1, last);
  engine::Button* button = buttons[static_cast<size_t>(focused_)];
  if (marker != nullptr && button != nullptr) PlaceKeyMarker(engine, *marker, button->object());
  return true;
}

// The title screen: Enter plays.
bool StartScene::OnKeyDown(engine::Key key) {
  if (key != engine::Key::Enter) return false;
  PressButton(btnPlay.get());
  return true;
}

// The home screen: the arrows choose a game type, Enter starts it, Escape goes back to the title.
bool HomeScene::OnKeyDown(engine::Key key) {
  if (key == engine::Key::Escape) {
    engine().LoadScene(kTitleScene);
    return true;
  }
  std::vector<engine::Button*> buttons;
  // The daily's steps are hidden where they would lead nowhere.
  for (engine::Button* button : {btnAnto.get(), btnHomo.get(), btnSyno.get(), btnDaily.get(),
                                 btnDailyPrev.get(), btnDailyNext.get()})
    if (button != nullptr && button->object().activeInHierarchy()) buttons.push_back(button);
  return focus.OnKey(engine(), key, buttons, keyFocus.get());
}

// The open panels take every key, so nothing reaches the board beneath them.
bool Requests::OnKeyDown(engine::Key key) {
  if (key == engine::Key::Escape) PressButton(btnClose.get());
  if (key == engine::Key::Enter) PressButton(btnOK.get());
  return true;
}

bool Settings::OnKeyDown(engine::Key key) {
  if (key == engine::Key::Escape) {
    PressButton(btnClose.get());
    return true;
  }
  focus.OnKey(
      engine(), key,
      {btnMoreCoin.get(), btnReset.get(), btnHowToPlay.get(), btnSound.get(), btnTapToPick.get(),
       btnReduceMotion.get(), btnRate.get(), btnExport.get(), btnImport.get(), btnHome.get()},
      keyFocus.get());
  return true;
}

// The level-complete panel has no close button: Escape goes home, as its home button does (the
// level is already saved).
bool Success::OnKeyDown(engine::Key key) {
  if (key == engine::Key::Enter) PressButton(shareText_.empty() ? btnNext.get() : btnShare.get());
  if (key == engine::Key::Escape) PressButton(btnHome.get());
  return true;
}

void GameScene::ShowKeyCursor() {
  if (!OnBoard(keyCursorAt.row, keyCursorAt.col) || !keyCursor) return;
  PlaceKeyMarker(engine(), *keyCursor, *CellObject(keyCursorAt));
  keyCursorShown = true;
}

// Escape on the board, with no panel open: picked letters are dropped as a cancelled drag drops
// them; with none, the game goes back home. A level solved during the wait before its panel is
// saved first.
bool GameScene::GoBack() {
  tapPress.reset();  // a press held now ends with nothing to do, and the word it joined drops
  if (CancelDrag()) return true;
  Settle();
  engine().LoadScene("HomeScene");
  return true;
}

bool GameScene::OnKeyDown(engine::Key key) {
  if (key == engine::Key::Escape) return GoBack();
  if (!OnBoard(keyCursorAt.row, keyCursorAt.col)) return false;  // no board was built
  FollowPickMode();
  // The first key shows the cursor where it is; it acts from the next one on.
  if (!keyCursorShown && (IsArrow(key) || key == engine::Key::Space)) {
    ShowKeyCursor();
    return true;
  }
  switch (key) {
    case engine::Key::Up:
    case engine::Key::Down:
    case engine::Key::Left:
    case engine::Key::Right: {
      // Row 0 is the top row.
      const int32_t dr = key == engine::Key::Up ? -1 : key == engine::Key::Down ? 1 : 0;
      const int32_t dc = key == engine::Key::Left ? -1 : key == engine::Key::Right ? 1 : 0;
      if (OnBoard(keyCursorAt.row + dr, keyCursorAt.col + dc)) {
        keyCursorAt = {keyCursorAt.row + dr, keyCursorAt.col + dc};
        ShowKeyCursor();
      }
      return true;
    }
    case engine::Key::Space:
      TapCell(keyCursorAt);
      return true;
    case engine::Key::Backspace:
      DropLastPick();
      return true;
    case engine::Key::Enter:
      TryWord();
      return true;
    case engine::Key::Escape:
      return GoBack();
  }
  return false;
}

}  // namespace game
