#include "frontends/desktop/frame_pacing.h"

#include <algorithm>
#include <cmath>

namespace desktop {

int64_t NextFrameDue(const PacingInput& in) {
  int64_t due = -1;
  auto take = [&due](int64_t t) {
    if (t >= 0 && (due < 0 || t < due)) due = t;
  };
  if (in.adsBusy) take(in.lastFrameMicros + kBusyFrameMicros);
  take(in.nextRoutineDue);
  return due;
}

int WaitMillis(int64_t dueMicros, int64_t nowMicros) {
  if (dueMicros < 0) return -1;
  const int64_t wait = dueMicros - nowMicros;
  if (wait <= 0) return 0;
  return static_cast<int>(std::min<int64_t>((wait + 999) / 1000, 24 * 3600 * 1000));
}

bool AdsNeedFrames(adsdk::Simulation& ads) {
  // A video counts down and ends by itself; an ad that waits for the player needs no frames.
  if (auto f = ads.Screen().fullscreen; f && f->remainingSeconds) return true;
  const adsdk::DebugState d = ads.Debug();
  // The first network reports ready after its start-up latency; the game starts it at once.
  // Keep ticking until then, but not for ever if nothing ever started it.
  if (!d.mobileInitialized && d.now < ads.Behaviour().initLatencySeconds + 1.0) return true;
  for (const auto& ad : d.mobileAds)
    if (ad.state == adsdk::AdState::Loading || ad.state == adsdk::AdState::Showing) return true;
  if (d.placementSupported && d.placementInitializeCalls > 0 && !d.placementInitialized)
    return true;
  for (const auto& p : d.placements)
    if (p.state == adsdk::PlacementState::Loading || p.state == adsdk::PlacementState::Showing)
      return true;
  return false;
}

AdScreenKey KeyOf(const adsdk::ScreenState& screen) {
  AdScreenKey key;
  if (screen.banner && screen.banner->Drawn()) key.bannerDrawn = true;
  if (screen.fullscreen) {
    const auto& f = *screen.fullscreen;
    key.fullscreen = true;
    key.kind = static_cast<int>(f.kind);
    key.network = static_cast<int>(f.network);
    key.closeOffered = f.closeOffered;
    if (f.remainingSeconds)
      key.secondsLeft = static_cast<int>(std::ceil(std::max(*f.remainingSeconds, 0.0)));
  }
  return key;
}

}  // namespace desktop
