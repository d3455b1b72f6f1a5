#include "game/ads/ad_input_guard.h"

#include <cstdio>

namespace game {

std::string DescribeFullscreenAd(const adsdk::FullscreenScreenState& ad) {
  return std::string(ad.kind == adsdk::FullscreenKind::Interstitial ? "the interstitial"
                                                                    : "the rewarded video") +
         " of the " + (ad.network == adsdk::Network::Mobile ? "first" : "second") + " network";
}

void AdInputGuard::Observe() {
  const adsdk::ScreenState screen = ads_.Screen();
  if (screen.fullscreen) {
    shown_ = DescribeFullscreenAd(*screen.fullscreen);
    closed_at_ = -1;
  } else if (shown_) {
    last_ = *shown_;
    shown_.reset();
    closed_at_ = engine_.nowMicros();
  }
}

std::string AdInputGuard::Refusal() {
  Observe();
  if (shown_) return *shown_ + " is on screen";
  if (closed_at_ < 0) return {};
  const int64_t since = engine_.nowMicros() - closed_at_;
  if (since >= kAfterCloseMicros) return {};
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", static_cast<double>(since) / 1e6);
  return last_ + " closed " + seconds + " s ago; the game takes presses again " +
         std::to_string(kAfterCloseMicros / 1000) + " ms after an ad closes";
}

bool AdInputGuard::CloseAd() {
  Observe();
  const bool closed = ads_.CloseFullscreen();
  Observe();
  return closed;
}

bool AdInputGuard::TakeRefusedKey(engine::Key key) {
  if (key != engine::Key::Escape) return false;
  return ads_.Screen().fullscreen && CloseAd();
}

}  // namespace game
