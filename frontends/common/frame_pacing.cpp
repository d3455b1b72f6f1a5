#include "frontends/common/frame_pacing.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace frontend {

int64_t NextFrameDue(const PacingInput& in) {
  int64_t due = -1;
  for (int64_t t : {in.nextRoutineDue, in.adsDue})
    if (t >= 0 && (due < 0 || t < due)) due = t;
  return due;
}

int WaitMillis(int64_t dueMicros, int64_t nowMicros) {
  if (dueMicros < 0) return -1;
  const int64_t wait = dueMicros - nowMicros;
  if (wait <= 0) return 0;
  return static_cast<int>(std::min<int64_t>((wait + 999) / 1000, 24 * 3600 * 1000));
}

int64_t AdTimeToMicros(double seconds) {
  if (!(seconds > 0)) return 0;
  // Beyond 2^53 microseconds (285 years) a double no longer tells one microsecond from the next,
  // and far beyond it the product overflows: such a time is as good as never.
  if (seconds * 1e6 >= static_cast<double>(kMaxAdMicros)) return kMaxAdMicros;
  // The game hands the ads Engine::now(), micros / 1e6; round up past any rounding of ours.
  auto t = static_cast<int64_t>(std::ceil(seconds * 1e6));
  while (static_cast<double>(t) / 1e6 < seconds) ++t;
  while (t > 0 && static_cast<double>(t - 1) / 1e6 >= seconds) --t;
  return t;
}

int64_t AdsDueMicros(const adsdk::Simulation& ads) {
  std::optional<double> due = ads.NextEventDue();
  if (auto f = ads.Screen().fullscreen; f && f->remainingSeconds && *f->remainingSeconds > 1) {
    // The whole seconds shown (KeyOf) drop by one when the time left reaches the next lower one.
    const double left = *f->remainingSeconds;
    const double tick = ads.Now() + left - (std::ceil(left) - 1);
    if (!due || tick < *due) due = tick;
  }
  return due ? AdTimeToMicros(*due) : -1;
}

AdScreenKey KeyOf(const adsdk::ScreenState& screen) {
  AdScreenKey key;
  if (screen.banner && screen.banner->Drawn()) key.bannerDrawn = true;
  if (screen.fullscreen) {
    const auto& f = *screen.fullscreen;
    key.fullscreen = true;
    key.kind = static_cast<int>(f.kind);
    key.network = static_cast<int>(f.network);
    if (f.remainingSeconds)
      key.secondsLeft = static_cast<int>(std::ceil(std::max(*f.remainingSeconds, 0.0)));
  }
  return key;
}

}  // namespace frontend
