// When the frame loop must run next: at once while something animates, at the next timed
// routine, or only on input, so that an idle game sleeps.
#pragma once

#include <cstdint>

#include "adsdk/simulation.h"

namespace desktop {

// The frame interval while something is animating or pending.
inline constexpr int64_t kBusyFrameMicros = 16667;

struct PacingInput {
  int64_t nextRoutineDue = -1;  // Engine::nextRoutineDueMicros()
  bool adsBusy = false;         // AdsNeedFrames()
  int64_t lastFrameMicros = 0;  // engine clock at the last frame
};

// The engine time at which the next frame is due, or -1 to wait for input alone.
int64_t NextFrameDue(const PacingInput& in);

// How long to wait for input, in whole milliseconds rounded up (never early), or -1 to wait
// for input alone.
int WaitMillis(int64_t dueMicros, int64_t nowMicros);

// True while the simulated networks have something under way that the game has to see in
// time: a video on screen, an initialisation or a load in flight.
bool AdsNeedFrames(adsdk::Simulation& ads);

// What the ads put on screen, reduced to what the player sees: it changes whenever the drawing
// has to, and not with every frame of a video (the countdown is in whole seconds).
struct AdScreenKey {
  bool bannerDrawn = false;
  bool fullscreen = false;
  int kind = 0;
  int network = 0;
  int secondsLeft = -1;
  bool closeOffered = false;
  bool operator==(const AdScreenKey&) const = default;
};
AdScreenKey KeyOf(const adsdk::ScreenState& screen);

}  // namespace desktop
