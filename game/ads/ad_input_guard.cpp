/*
 * Decides from the engine's clock and the ad state whether a press or key may go through. Observe
 * compares the ad on screen with the one seen last and notes when it appeared or went; the
 * refusals measure from those times. The methods that are not const refresh through Observe, while
 * the const ones read what it last left, so it has to run after ad updates. A stored time of -1
 * means there is no such moment.
 */
#include "game/ads/ad_input_guard.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

std::string Seconds(int64_t micros) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(micros) / 1e6);
  return text;
}

}  // namespace

std::string DescribeFullscreenAd(const adsdk::FullscreenScreenState& ad) {
  return std::string(ad.kind == adsdk::FullscreenKind::Interstitial ? "the interstitial"
                                                                    : "the rewarded video") +
         " of the " + (ad.network == adsdk::Network::Mobile ? "first" : "second") + " network";
}

void AdInputGuard::Observe() {
  const adsdk::ScreenState screen = ads_.Screen();
  if (screen.fullscreen) {
    std::string now = DescribeFullscreenAd(*screen.fullscreen);
    // A new ad straight after another one counts from when it was first seen.
    if (!shown_ || *shown_ != now) shown_at_ = engine_.nowMicros();
    shown_ = std::move(now);
    closed_at_ = -1;
  } else if (shown_) {
    last_ = *shown_;
    shown_.reset();
    shown_at_ = -1;
    closed_at_ = engine_.nowMicros();
  }
}

std::string AdInputGuard::Refusal() {
  Observe();
  // Tested before the plain "is on screen" answer, which would otherwise hide the more exact
  // reason.
  if (std::string why; AdTooNew(&why)) return why;
  if (shown_) return *shown_ + " is on screen";
  if (closed_at_ < 0) return {};
  const int64_t since = engine_.nowMicros() - closed_at_;
  // The limit itself already passes: a press exactly 300 ms after the close is let through.
  if (since >= kAfterCloseMicros) return {};
  return last_ + " closed " + Seconds(since) + " s ago; the game takes presses again " +
         std::to_string(kAfterCloseMicros / 1000) + " ms after an ad closes";
}

std::string AdInputGuard::NewScreenRefusal() const {
  if (engine_.sceneChangedMicros() < 0 || engine_.activeScene() == nullptr) return {};
  const int64_t since = engine_.nowMicros() - engine_.sceneChangedMicros();
  if (since >= kNewScreenMicros) return {};
  return "the screen " + engine_.activeSceneName() + " appeared " + Seconds(since) +
         " s ago; a new screen takes presses " + std::to_string(kNewScreenMicros / 1000) +
         " ms after it appears";
}

std::string AdInputGuard::PressRefusal() {
  if (std::string refusal = Refusal(); !refusal.empty()) return refusal;
  return NewScreenRefusal();
}

int64_t AdInputGuard::PressesResumeMicros() const {
  // Nobody knows yet when the ad will close, so there is no time to give.
  if (shown_) return -1;
  const int64_t after_ad = closed_at_ < 0 ? -1 : closed_at_ + kAfterCloseMicros;
  const int64_t after_screen =
      engine_.sceneChangedMicros() >= 0 && engine_.nowMicros() < NewScreenEndsMicros()
          ? NewScreenEndsMicros()
          : -1;
  // Both waits must be over, so the later one counts: an ad closed at 1,000,000 and a screen
  // changed at 1,200,000 give 1,500,000.
  return std::max(after_ad, after_screen);
}

bool AdInputGuard::AdTooNew(std::string* why) {
  Observe();
  if (!shown_ || shown_at_ < 0) return false;
  const int64_t since = engine_.nowMicros() - shown_at_;
  if (since >= kNewAdMicros) return false;
  if (why != nullptr)
    *why = *shown_ + " appeared " + Seconds(since) + " s ago; an ad takes presses " +
           std::to_string(kNewAdMicros / 1000) + " ms after it appears";
  return true;
}

int64_t AdInputGuard::AdTakesPressesMicros() const {
  if (!shown_ || shown_at_ < 0 || engine_.nowMicros() >= shown_at_ + kNewAdMicros) return -1;
  return shown_at_ + kNewAdMicros;
}

bool AdInputGuard::CloseAd() {
  if (AdTooNew()) return false;
  const bool closed = ads_.CloseFullscreen();
  // Starts the wait after closing at this press; otherwise it would start at the next Observe.
  Observe();
  return closed;
}

bool AdInputGuard::TakeRefusedKey(engine::Key key) {
  if (key != engine::Key::Escape) return false;
  return ads_.Screen().fullscreen && CloseAd();
}

}  // namespace game
