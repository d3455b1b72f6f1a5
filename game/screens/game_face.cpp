/*
 * Runs the puzzle screen's coin display, its notices and the opening of its panels. Awake
 * subscribes to balance changes and save problems, Start wires the buttons and shows the saved
 * state, and OnDestroy unsubscribes. The coin float and the notices both use delayed routines
 * tagged with a counter, so a routine left from an older display finds a newer number and does
 * nothing. The hint and settings buttons turn the board's touches off first, and a dialog's OK
 * acts on the request kind saved before it was shown.
 */
#include "game/screens/game_face.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/common.h"
#include "game/instance.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/requests.h"
#include "game/screens/settings.h"

namespace game {

namespace {

Requests* Dialog() {
  return GameFace::Inst ? GameFace::Inst->canvasRequests->GetComponent<Requests>() : nullptr;
}

constexpr float kFloatStepSeconds = 1.0f / 60.0f;
// Reference pixels: the float stops short of the level caption above it.
constexpr float kFloatRise = 28.0f;
constexpr engine::Color kGainColor{150, 245, 200, 255};
constexpr engine::Color kLossColor{255, 150, 175, 255};

}  // namespace

void GameFace::Bind(engine::FieldBinder& b) {
  b.Ref("btnSettings", btnSettings);
  b.Ref("btnHint", btnHint);
  b.Ref("txtGType", txtGType);
  b.Ref("canvasSettings", canvasSettings);
  b.Ref("canvasRequests", canvasRequests);
  b.Ref("canvasSuccess", canvasSuccess);
  b.Ref("txtCoins", txtCoins);
  b.Ref("txtCoinFloat", txtCoinFloat);
  b.Ref("notice", notice);
  b.Ref("txtNotice", txtNotice);
}

void GameFace::Awake() {
  coinEvents = nullptr;  // a clone does not take over its original's listener
  saveStatus = nullptr;
  ClaimInstance(Inst, *this, Lifetime::Scene);
  // If the claim left Inst on another display, this one subscribes to nothing; both pointers stay
  // null and OnDestroy has nothing to remove.
  if (Inst.get() != this) return;
  // The balance shown follows every change of the saved one.
  if (CoinEvent* coins = engine().Provided<CoinEvent>()) {
    coinEvents = coins;
    // The listener holds a handle instead of this, so a call that comes after the display is gone
    // finds null and is skipped.
    coinListener = coins->Add([self = Self<GameFace>()](int32_t before, int32_t after) {
      if (GameFace* face = self.get()) face->CoinsChanged(before, after);
    });
  }
  // While saves fail the player is told so, until one works again.
  if (SaveStatus* saves = engine().Provided<SaveStatus>()) {
    saveStatus = saves;
    saveListener = saves->Add([self = Self<GameFace>()](const std::string& problem) {
      if (GameFace* face = self.get()) {
        if (problem.empty())
          face->EndLastingNotice();
        else
          face->ShowLastingNotice(UnsavedNotice(problem));
      }
    });
  }
}

void GameFace::OnDestroy() {
  if (coinEvents != nullptr) coinEvents->Remove(coinListener);
  coinEvents = nullptr;
  if (saveStatus != nullptr) saveStatus->Remove(saveListener);
  saveStatus = nullptr;
}

void GameFace::Start() {
  btnSettings->AddListener([this] { OnSettings(); });
  btnHint->AddListener([this] { OnHint(); });
  floatHome = txtCoinFloat->object().layout.pos;
  txtCoinFloat->object().SetActive(false);
  CoinUpdate();
  if (saveStatus != nullptr && !saveStatus->shown().empty())
    ShowLastingNotice(UnsavedNotice(saveStatus->shown()));
}

void GameFace::CoinUpdate() {
  txtCoins->SetText(BalanceText(Common::GetInt(Common::KEY_TOTAL_COIN)));
}

void GameFace::CoinsChanged(int32_t before, int32_t after) {
  CoinUpdate();
  // Widened first: 2147483647 minus -1 would overflow 32 bits, and so would negating the lowest
  // int32_t. From 300 to 200 coins the delta is -100, shown as a minus and 100.
  const int64_t delta = static_cast<int64_t>(after) - before;
  if (delta == 0) return;
  // A true minus sign, as wide as the plus.
  txtCoinFloat->SetText((delta > 0 ? "+" : "\u2212") + std::to_string(delta > 0 ? delta : -delta));
  floatColor = delta > 0 ? kGainColor : kLossColor;
  txtCoinFloat->SetColor(floatColor);
  engine::Object& shown = txtCoinFloat->object();
  shown.layout.pos = floatHome;
  shown.SetActive(true);
  floatStartMicros = engine().nowMicros();
  // A new number retires the old run's routines without stopping them. With changes at 0 s and 0.4
  // s, the end due at 1 s sees run 1 against 2 and leaves the text up until 1.4 s.
  const uint64_t run = ++floatRun;
  // With motion reduced the change stands still at its place, as bright, for as long.
  if (!Common::ReduceMotion()) StartRoutine(FloatStep(run));
  StartRoutine(FloatEndAfter(kFloatSeconds, run));
}

// Each step works from the clock, not from a count of steps, so late steps do not stretch the
// float. It schedules the next step itself until the time is up; hiding the text is left to
// FloatEndAfter.
engine::Routine GameFace::FloatStep(uint64_t run) {
  return {kFloatStepSeconds, [this, run] {
            if (run != floatRun) return;
            engine::Object& shown = txtCoinFloat->object();
            const float t = static_cast<float>(engine().nowMicros() - floatStartMicros) / 1e6f;
            if (t >= kFloatSeconds) return;
            // Rises the whole time; fades out over the second half.
            const float f = t / kFloatSeconds;
            shown.layout.pos = {floatHome.x, floatHome.y + kFloatRise * f};
            engine::Color c = floatColor;
            // At f = 0.25 the factor 1.5 is capped to 1 and alpha stays 255; at f = 0.75 it is
            // 0.5, giving 127.
            c.a = static_cast<uint8_t>(255.0f * std::min(1.0f, 2.0f * (1.0f - f)));
            txtCoinFloat->SetColor(c);
            StartRoutine(FloatStep(run));
          }};
}

engine::Routine GameFace::FloatEndAfter(float seconds, uint64_t run) {
  return {seconds, [this, run] {
            if (run != floatRun) return;
            engine::Object& shown = txtCoinFloat->object();
            shown.SetActive(false);
            shown.layout.pos = floatHome;
          }};
}

void GameFace::OnHint() {
  if (!GameScene::Inst || !GameScene::Inst->touchAllowed) return;
  Common::ClickSound();
  // Off before the dialog shows, so a second press of the hint or settings button returns at its
  // guard; closing the dialog turns it on again.
  GameScene::Inst->touchAllowed = false;
  HintRequest();
}

void GameFace::HintRequest() {
  Requests* dialog = canvasRequests->GetComponent<Requests>();
  if (GameScene::Inst && GameScene::Inst->AllLettersShown()) {
    // OK only closes it: the hint finds nothing to mark and takes no coins.
    Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::Hint));
    if (dialog != nullptr)
      dialog->ShowRequest("NO HINT LEFT", "EVERY LETTER IS ALREADY SHOWN.", true);
    return;
  }
  // A balance equal to the price is enough. The kind is saved before the dialog shows because its
  // OK button reads it to choose between the video and the hint.
  if (Common::GetInt(Common::KEY_TOTAL_COIN) < Common::COIN_PER_HINT) {
    Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::MoreCoin));
    if (dialog != nullptr)
      dialog->ShowRequest("NOT ENOUGH COIN!",
                          "BUT YOU CAN WATCH A QUICK VIDEO TO HAVE +" +
                              std::to_string(Common::COIN_PER_REWARD) + " COINS REWARD.",
                          true);
  } else {
    Common::SetInt(Common::KEY_REQUEST, static_cast<int32_t>(RequestKind::Hint));
    if (dialog != nullptr)
      dialog->ShowRequest(
          "NEED HELP ?",
          "COST " + std::to_string(Common::COIN_PER_HINT) + " COINS TO REVEAL A LETTER.", true);
  }
}

void GameFace::OnSettings() {
  if (!GameScene::Inst || !GameScene::Inst->touchAllowed) return;
  GameScene::Inst->touchAllowed = false;
  Common::ClickSound();
  if (auto* settings = canvasSettings->GetComponent<Settings>()) settings->ShowCanvas();
}

// The settings button that calls this has already saved the kind. Touches, turned off when the
// panel opened, are not turned back on here.
void GameFace::MoreCoinRequest() {
  canvasSettings->SetActive(false);
  if (Requests* dialog = Dialog())
    dialog->ShowRequest("WANT MORE COIN ?",
                        "WATCH A QUICK VIDEO TO HAVE +" + std::to_string(Common::COIN_PER_REWARD) +
                            " COINS REWARD.",
                        true);
}

std::string RestartOfferText(int32_t hintsBought) {
  std::string text = "A NEW BOARD FOR THE SAME WORD. ";
  if (hintsBought <= 0) return text + "HINTS YOU BUY FOR THIS LEVEL CARRY OVER TO NEW BOARDS.";
  if (hintsBought == 1) return text + "THE HINT YOU BOUGHT CARRIES OVER.";
  return text + "THE " + std::to_string(hintsBought) + " HINTS YOU BOUGHT CARRY OVER.";
}

void GameFace::RestartRequest() {
  canvasSettings->SetActive(false);
  if (Requests* dialog = Dialog())
    dialog->ShowRequest("RESTART LEVEL ?",
                        RestartOfferText(Common::GetInt(Common::HintsBoughtKey())));
}

void GameFace::HowToPlayRequest() {
  canvasSettings->SetActive(false);
  if (GameScene::Inst) GameScene::Inst->ShowDef(true);
}

// Only the latest notice's timer acts. After notices at 0 s and 2 s, the timer at 3 s finds a
// newer serial, and the one at 5 s hides the panel or puts the lasting text back.
void GameFace::ShowNotice(const std::string& text) {
  txtNotice->SetText(text);
  notice->SetActive(true);
  const int serial = ++notices_;
  StartRoutine({kNoticeSeconds, [this, serial] {
                  if (serial != notices_) return;
                  if (lasting_.empty())
                    notice->SetActive(false);
                  else
                    txtNotice->SetText(lasting_);
                }});
}

void GameFace::ShowLastingNotice(const std::string& text) {
  lasting_ = text;
  ++notices_;  // a short notice's end no longer hides it
  txtNotice->SetText(text);
  notice->SetActive(true);
}

void GameFace::EndLastingNotice() {
  if (lasting_.empty()) return;
  // While a short notice covers the lasting one the panel stays up; with lasting_ then empty, that
  // notice's own timer hides it.
  if (txtNotice->text() == lasting_) notice->SetActive(false);
  lasting_.clear();
}

}  // namespace game
