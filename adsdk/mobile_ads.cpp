/*
 * Implements the ad objects of the simulated mobile network as thin handles on a shared AdObject,
 * whose state field decides what each call may do. Loading and showing run no handlers directly:
 * they schedule events on the Core, which delivers them later in virtual time. A load moves the ad
 * to Loading and then to Loaded or FailedToLoad, and only a Loaded full-screen ad can be shown.
 * Handles and ads hold the Core weakly, so calls made after it is gone have no effect on it.
 */
#include "adsdk/mobile_ads.h"

#include <algorithm>

#include "adsdk/core.h"

namespace adsdk {
namespace {

using detail::AdObject;
using detail::Core;
using detail::Deliver;

// Gives null both for an empty handle and for an ad whose Core is gone, so callers test one
// pointer. The returned reference keeps the Core alive for the length of the call.
std::shared_ptr<Core> CoreOf(const std::shared_ptr<AdObject>& ad) {
  return ad ? ad->core.lock() : nullptr;
}

// Starts (or restarts) a load; the fill is drawn when it completes.
void StartLoad(const std::shared_ptr<AdObject>& ad) {
  auto core = CoreOf(ad);
  // A Loaded ad passes this test: loading it again gives up the ready ad, and IsLoaded() is false
  // until the new load succeeds.
  if (!core || ad->state == AdState::Destroyed || ad->state == AdState::Showing) return;
  // Without this the earlier event would still fire and finish the new load too soon. With a
  // latency of 0.5, loads at 0 and 0.2 complete once, at 0.7.
  core->Cancel(ad->pendingLoad);
  ad->state = AdState::Loading;
  // The event holds the ad weakly, so a pending load does not keep a dropped ad alive. The Core is
  // held by plain pointer because it owns the event; a shared pointer there would let the Core
  // keep itself alive.
  std::weak_ptr<AdObject> weak = ad;
  Core* c = core.get();
  ad->pendingLoad = core->Schedule(core->config.loadLatencySeconds, [weak, c] {
    auto self = weak.lock();
    if (!self || self->state != AdState::Loading) return;  // dropped or destroyed meanwhile
    // Cleared before the handlers run: a handler may call LoadAd() again, and clearing afterwards
    // would wipe the key of that new load.
    self->pendingLoad.reset();
    if (c->DrawFill(c->config.mobileFill)) {
      self->state = AdState::Loaded;
      self->hasAd = true;
      Deliver(self->loaded);
    } else {
      // hasAd is left alone, so a banner whose second load fails is in FailedToLoad but still has
      // its first ad to draw.
      self->state = AdState::FailedToLoad;
      Deliver(self->failedToLoad,
              "No fill: the simulated mobile network has no ad for '" + self->adUnitId + "'");
    }
  });
}

// Reports a refused or failed show through a zero-delay event, so the handlers do not run inside
// Show(). The event owns the ad and the message, and so it arrives even if the caller drops its
// handle at once.
void ScheduleFailedToShow(Core& core, const std::shared_ptr<AdObject>& ad, std::string message) {
  core.Schedule(0, [ad, message] { Deliver(ad->failedToShow, message); });
}

}  // namespace

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "?";
}

const char* ToString(AdState state) {
  switch (state) {
    case AdState::New:
      return "new";
    case AdState::Loading:
      return "loading";
    case AdState::Loaded:
      return "loaded";
    case AdState::FailedToLoad:
      return "failed to load";
    case AdState::Showing:
      return "showing";
    case AdState::Shown:
      return "shown";
    case AdState::Destroyed:
      return "destroyed";
  }
  return "?";
}

// --- MobileAds ---

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
  // If the Core is gone, onComplete is dropped without being called.
  if (auto core = core_.lock()) core->StartInitialization(std::move(onComplete));
}

bool MobileAds::IsInitialized() const {
  auto core = core_.lock();
  return core && core->mobileInitialized;
}

void MobileAds::RunOnMainThread(std::function<void()> action) {
  if (auto core = core_.lock()) core->Post(std::move(action));
}

void MobileAds::DrainMainThreadQueue() {
  if (auto core = core_.lock()) core->DrainQueue();
}

// --- AdHandle ---

AdHandle::AdHandle(MobileAds& network, AdFormat format, std::string adUnitId)
    : ad_(std::make_shared<AdObject>()) {
  // Copied even if the Core has already gone; the ad then exists, but its loads and shows do
  // nothing.
  ad_->core = network.core_;
  ad_->format = format;
  ad_->adUnitId = std::move(adUnitId);
  if (auto core = network.core_.lock()) {
    auto& ads = core->ads;
    // The Core's list holds weak references, and entries of dropped ads are removed each time a
    // new ad is made, which keeps the list from growing with every ad ever created.
    ads.erase(std::remove_if(ads.begin(), ads.end(), [](const auto& w) { return w.expired(); }),
              ads.end());
    ads.push_back(ad_);
  }
}

AdState AdHandle::State() const {
  return ad_ ? ad_->state : AdState::Destroyed;
}

const std::string& AdHandle::AdUnitId() const {
  // An empty handle has no string to refer to, so a static one stands in and the returned
  // reference stays valid.
  static const std::string none;
  return ad_ ? ad_->adUnitId : none;
}

// --- BannerView ---

BannerView::BannerView(MobileAds& network, std::string adUnitId, AdSize size, AdPosition position)
    : AdHandle(network, AdFormat::Banner, std::move(adUnitId)) {
  ad_->size = size;
  ad_->position = position;
}

// Handlers are stored on the shared AdObject, so one added through a copy of the handle counts for
// all copies. On an empty handle the handler is discarded. The other Add methods work the same
// way.
void BannerView::AddLoadedHandler(std::function<void()> h) {
  if (ad_) ad_->loaded.push_back(std::move(h));
}
void BannerView::AddFailedToLoadHandler(std::function<void(const std::string&)> h) {
  if (ad_) ad_->failedToLoad.push_back(std::move(h));
}
void BannerView::AddOpeningHandler(std::function<void()> h) {
  if (ad_) ad_->opening.push_back(std::move(h));
}
void BannerView::AddClosedHandler(std::function<void()> h) {
  if (ad_) ad_->closed.push_back(std::move(h));
}
void BannerView::AddLeavingApplicationHandler(std::function<void()> h) {
  if (ad_) ad_->leaving.push_back(std::move(h));
}

void BannerView::LoadAd(const AdRequest&) {
  // A banner that already has an ad keeps drawing it while the next one loads.
  StartLoad(ad_);
}

void BannerView::Show() {
  // Only the flag changes, whatever the load state, so a banner can be shown or hidden before its
  // ad arrives.
  if (ad_ && ad_->state != AdState::Destroyed) ad_->visible = true;
}

void BannerView::Hide() {
  if (ad_ && ad_->state != AdState::Destroyed) ad_->visible = false;
}

void BannerView::Destroy() {
  if (!ad_ || ad_->state == AdState::Destroyed) return;
  if (auto core = CoreOf(ad_)) core->Cancel(ad_->pendingLoad);
  ad_->state = AdState::Destroyed;
  // IsVisible() and HasAd() look at these flags and not at the state, so both must be cleared for
  // a destroyed banner to stop counting as shown.
  ad_->visible = false;
  ad_->hasAd = false;
}

AdSize BannerView::Size() const {
  // The fallbacks here and in Position() equal the defaults of AdObject.
  return ad_ ? ad_->size : AdSize::SmartBanner;
}
AdPosition BannerView::Position() const {
  return ad_ ? ad_->position : AdPosition::Bottom;
}
bool BannerView::IsVisible() const {
  return ad_ && ad_->visible;
}
bool BannerView::HasAd() const {
  return ad_ && ad_->hasAd;
}

// --- InterstitialAd ---

InterstitialAd::InterstitialAd(MobileAds& network, std::string adUnitId)
    : AdHandle(network, AdFormat::Interstitial, std::move(adUnitId)) {}

void InterstitialAd::AddLoadedHandler(std::function<void()> h) {
  if (ad_) ad_->loaded.push_back(std::move(h));
}
void InterstitialAd::AddFailedToLoadHandler(std::function<void(const std::string&)> h) {
  if (ad_) ad_->failedToLoad.push_back(std::move(h));
}
void InterstitialAd::AddOpeningHandler(std::function<void()> h) {
  if (ad_) ad_->opening.push_back(std::move(h));
}
void InterstitialAd::AddClosedHandler(std::function<void()> h) {
  if (ad_) ad_->closed.push_back(std::move(h));
}
void InterstitialAd::AddLeavingApplicationHandler(std::function<void()> h) {
  if (ad_) ad_->leaving.push_back(std::move(h));
}

void InterstitialAd::LoadAd(const AdRequest&) {
  // A shown ad may be loaded afresh once it has left the screen.
  StartLoad(ad_);
}

bool InterstitialAd::IsLoaded() const {
  return ad_ && ad_->state == AdState::Loaded;
}

void InterstitialAd::Show() {
  auto core = CoreOf(ad_);
  // The Core has a single full-screen slot for both networks, so a placement video also blocks
  // this ad. The ad then stays Loaded, and Show() can be tried again later.
  if (!core || ad_->state != AdState::Loaded || core->FullscreenBusy()) return;
  ad_->state = AdState::Showing;
  detail::Fullscreen show;
  show.kind = FullscreenKind::Interstitial;
  show.network = Network::Mobile;
  show.adId = ad_->adUnitId;
  // The slot shares ownership of the ad, so the object lives on while shown even if the game drops
  // its handles.
  show.ad = ad_;
  core->StartFullscreen(std::move(show), core->config.interstitialSeconds);
  // The event captures the shared ad and not this, because the handle may be gone before the event
  // runs.
  auto ad = ad_;
  core->Schedule(0, [ad] { Deliver(ad->opening); });
}

void InterstitialAd::Destroy() {
  if (!ad_ || ad_->state == AdState::Destroyed) return;
  // Stops a load in progress, so no loaded or failed event follows.
  if (auto core = CoreOf(ad_)) core->Cancel(ad_->pendingLoad);
  // An ad on screen stays there until the player closes it; its events still arrive.
  ad_->state = AdState::Destroyed;
}

// --- RewardedAd ---

RewardedAd::RewardedAd(MobileAds& network, std::string adUnitId)
    : AdHandle(network, AdFormat::Rewarded, std::move(adUnitId)) {}

void RewardedAd::AddLoadedHandler(std::function<void()> h) {
  if (ad_) ad_->loaded.push_back(std::move(h));
}
void RewardedAd::AddFailedToLoadHandler(std::function<void(const std::string&)> h) {
  if (ad_) ad_->failedToLoad.push_back(std::move(h));
}
void RewardedAd::AddOpeningHandler(std::function<void()> h) {
  if (ad_) ad_->opening.push_back(std::move(h));
}
void RewardedAd::AddFailedToShowHandler(std::function<void(const std::string&)> h) {
  if (ad_) ad_->failedToShow.push_back(std::move(h));
}
void RewardedAd::AddUserEarnedRewardHandler(std::function<void(const Reward&)> h) {
  if (ad_) ad_->earned.push_back(std::move(h));
}
void RewardedAd::AddClosedHandler(std::function<void()> h) {
  if (ad_) ad_->closed.push_back(std::move(h));
}

void RewardedAd::LoadAd(const AdRequest&) {
  StartLoad(ad_);
}

bool RewardedAd::IsLoaded() const {
  return ad_ && ad_->state == AdState::Loaded;
}

// Unlike the interstitial, a refused show is reported: each refusal schedules a failed-to-show
// event with its reason. Only when the Core is gone does the call end silently.
void RewardedAd::Show() {
  auto core = CoreOf(ad_);
  if (!core) return;
  if (ad_->state != AdState::Loaded) {
    ScheduleFailedToShow(*core, ad_,
                         ad_->state == AdState::Shown || ad_->state == AdState::Showing
                             ? "The rewarded ad has already been shown"
                             : "The rewarded ad is not loaded");
    return;
  }
  if (core->FullscreenBusy()) {
    ScheduleFailedToShow(*core, ad_, "Another full-screen ad is showing");
    return;
  }
  // An outcome set for the next video wins over the configured one and is used up here. The
  // refusals above return earlier, so a show that never started does not consume it.
  RewardedOutcome outcome = core->nextRewarded.value_or(core->config.rewardedOutcome);
  core->nextRewarded.reset();
  if (outcome == RewardedOutcome::FailedToShow) {
    // The ad counts as used although it never reached the screen: a second Show() reports that it
    // has already been shown, and a new LoadAd() is needed. The full-screen slot stays free.
    ad_->state = AdState::Shown;
    ScheduleFailedToShow(*core, ad_, "The video could not be played (simulated failure)");
    return;
  }
  ad_->state = AdState::Showing;
  detail::Fullscreen show;
  show.kind = FullscreenKind::RewardedVideo;
  show.network = Network::Mobile;
  show.adId = ad_->adUnitId;
  show.ad = ad_;
  // Kept with the show because the one-time override has just been cleared and could not be looked
  // up when the video ends.
  show.rewardedOutcome = outcome;
  core->StartFullscreen(std::move(show), core->config.videoSeconds);
  auto ad = ad_;
  core->Schedule(0, [ad] { Deliver(ad->opening); });
}

}  // namespace adsdk
