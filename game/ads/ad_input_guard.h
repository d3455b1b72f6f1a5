// Keeps the player's presses and keys off the game while a full-screen ad covers it, and for a
// moment after it goes (the game session asks it before each press and key): an ad that closes by
// itself just as the player aims at its close button must not let that press land on the button
// beneath. Presses (not keys) are also held off for a moment after the screen changes, so that
// the second tap of a double tap does not land on the new screen, and a new full-screen ad takes
// no press at all, close button included, until it has been up for a moment: a tap aimed at the
// panel beneath it must not close it unseen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "adsdk/simulation.h"
#include "engine/engine.h"
#include "engine/keys.h"

namespace game {

class AdInputGuard final {
 public:
  // How long after a full-screen ad closes presses still do not reach the game.
  static constexpr int64_t kAfterCloseMicros = 300'000;
  // How long after a new screen appears presses do not reach it.
  static constexpr int64_t kNewScreenMicros = 300'000;
  // How long a new full-screen ad takes no press, close button included.
  static constexpr int64_t kNewAdMicros = 500'000;

  AdInputGuard(engine::Engine& engine, adsdk::Simulation& ads) : engine_(engine), ads_(ads) {}
  // Notes whether a full-screen ad is up; called after every ad update and before each press.
  void Observe();
  // Why presses and keys may not reach the game now ("the interstitial of the first network is
  // on screen"), or empty.
  std::string Refusal();
  // Why a press may not reach the game now: Refusal(), or the screen has just changed. Empty
  // when it may.
  std::string PressRefusal();
  // While the screen has just changed: why presses wait, else empty.
  std::string NewScreenRefusal() const;
  // When the moment after the last screen change ends (engine microseconds).
  int64_t NewScreenEndsMicros() const { return engine_.sceneChangedMicros() + kNewScreenMicros; }
  // When presses reach the game again after the ad that closed or the screen that changed
  // (engine microseconds), or -1 when presses are not waiting on either moment.
  int64_t PressesResumeMicros() const;
  // Whether the full-screen ad on screen has been up too short a time to take a press; `why`,
  // when given, says so.
  bool AdTooNew(std::string* why = nullptr);
  // When the ad on screen starts taking presses, or -1 when none is up or it already does.
  int64_t AdTakesPressesMicros() const;
  // The player closes the full-screen ad on screen; false when none is up, or it is too new to
  // take a press. The moment after it counts from now.
  bool CloseAd();
  // Escape closes the ad on screen, as its close button would, when it may be closed.
  bool TakeRefusedKey(engine::Key key);

 private:
  engine::Engine& engine_;
  adsdk::Simulation& ads_;
  // The ad seen last, described for messages, when it was first seen up and when first seen gone.
  std::optional<std::string> shown_;
  std::string last_;
  int64_t shown_at_ = -1;
  int64_t closed_at_ = -1;
};

// "the interstitial of the first network", "the rewarded video of the second network".
std::string DescribeFullscreenAd(const adsdk::FullscreenScreenState& ad);

}  // namespace game
