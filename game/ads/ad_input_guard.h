// Keeps the player's presses and keys off the game while a full-screen ad covers it, and for a
// moment after it goes (the game session asks it before each press and key): an ad that closes by
// itself just as the player aims at its close button must not let that press land on the button
// beneath.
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

  AdInputGuard(engine::Engine& engine, adsdk::Simulation& ads) : engine_(engine), ads_(ads) {}
  // Notes whether a full-screen ad is up; called after every ad update and before each press.
  void Observe();
  // Why presses may not reach the game now ("the interstitial of the first network is on
  // screen"), or empty.
  std::string Refusal();
  // When the moment after an ad closed ends and presses reach the game again (engine
  // microseconds), or -1 when presses are not waiting on that moment.
  int64_t PressesResumeMicros() const {
    return shown_ || closed_at_ < 0 ? -1 : closed_at_ + kAfterCloseMicros;
  }
  // The player closes the full-screen ad on screen; false when none is up. The moment after it
  // counts from now.
  bool CloseAd();
  // Escape closes the ad on screen, as its close button would, when it may be closed.
  bool TakeRefusedKey(engine::Key key);

 private:
  engine::Engine& engine_;
  adsdk::Simulation& ads_;
  // The ad seen last, described for messages, and when it was first seen gone.
  std::optional<std::string> shown_;
  std::string last_;
  int64_t closed_at_ = -1;
};

// "the interstitial of the first network", "the rewarded video of the second network".
std::string DescribeFullscreenAd(const adsdk::FullscreenScreenState& ad);

}  // namespace game
