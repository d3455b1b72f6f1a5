// When the frame loop must run next: at the next timed routine, when the ad networks have
// something to deliver, at the next second of a video's countdown, or only on input, so that
// an idle game sleeps.
#pragma once

#include <cstdint>

#include "adsdk/simulation.h"

namespace frontend {

struct PacingInput {
  int64_t nextRoutineDue = -1;  // Engine::nextRoutineDueMicros()
  int64_t adsDue = -1;          // AdsDueMicros()
};

// The engine time at which the next frame is due, or -1 to wait for input alone.
int64_t NextFrameDue(const PacingInput& in);

// How long to wait for input, in whole milliseconds rounded up (never early), or -1 to wait
// for input alone.
int WaitMillis(int64_t dueMicros, int64_t nowMicros);

// The latest engine time AdTimeToMicros gives: 2^53 microseconds, about 285 years.
inline constexpr int64_t kMaxAdMicros = int64_t{1} << 53;

// The first engine time (microseconds) at which the ad clock, given the engine time in seconds,
// has reached the given time: never a microsecond early, 0 for a time before 0 (or not a
// number), and kMaxAdMicros for any later time than that.
int64_t AdTimeToMicros(double seconds);

// When the ads next need a frame, on the engine clock, or -1 when they wait for nothing: the
// simulation's next event, or the next whole second of the countdown of a video on screen
// (the simulation reports only its end; the seconds shown in between are ours to redraw).
int64_t AdsDueMicros(const adsdk::Simulation& ads);

// What the ads put on screen, reduced to what the player sees: it changes whenever the drawing
// has to, and not with every frame of a video (the countdown is in whole seconds).
struct AdScreenKey {
  bool bannerDrawn = false;
  bool fullscreen = false;
  int kind = 0;
  int network = 0;
  int secondsLeft = -1;
  bool operator==(const AdScreenKey&) const = default;
};
AdScreenKey KeyOf(const adsdk::ScreenState& screen);

}  // namespace frontend
