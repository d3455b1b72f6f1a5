/*
 * Drives both networks from a virtual clock that moves only in Update(). Core keeps pending work
 * as events ordered by due time and sequence number, beside a mutex-guarded queue of posted
 * actions and a list of initialisation jobs. Update() finishes due jobs, drains the queue and then
 * runs due events. Closing or clicking an ad changes the state or queues an event, and the
 * callbacks follow in the next Update().
 */
#include "adsdk/simulation.h"

#include <algorithm>
#include <sstream>

#include "adsdk/core.h"

namespace adsdk {
namespace detail {

// The seed is read from the member because behaviour has been moved from by then, which requires
// config to be declared before random_.
Core::Core(BehaviourConfig behaviour) : config(std::move(behaviour)), random_(config.seed) {}

Core::~Core() {
  Shutdown();
}

void Core::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(initMutex_);
    stopping_ = true;
  }
  initChanged_.notify_all();
  // Joins without holding initMutex_: a waiting job must retake that lock to leave its wait, so
  // holding it would deadlock. The jobs must end before clear(), since their threads use them by
  // reference.
  for (InitJob& job : initJobs_) job.task.Finish();
  initJobs_.clear();
}

EventKey Core::Schedule(double delaySeconds, std::function<void()> action) {
  // The sequence number makes each key unique and keeps equal times in order of scheduling. At
  // time 10, delays of 0.5, 0 and 0 numbered 7, 8 and 9 run as 8, 9, 7. Negative delays count as
  // zero.
  EventKey key{now + std::max(0.0, delaySeconds), nextSeq_++};
  events_.emplace(key, std::move(action));
  return key;
}

void Core::Cancel(std::optional<EventKey>& key) {
  if (key) events_.erase(*key);
  key.reset();
}

void Core::RunDueEvents() {
  // Events scheduled by a handler wait for the next frame, so a handler that reloads on
  // every failure cannot spin forever inside one frame.
  const uint64_t limit = nextSeq_;
  for (;;) {
    auto it = events_.begin();
    while (it != events_.end() && it->first.first <= now && it->first.second >= limit) ++it;
    if (it == events_.end() || it->first.first > now) return;
    std::function<void()> action = std::move(it->second);
    // Removed before it runs, so the action may change events_ freely; the end of a full-screen ad
    // cancels its own key and finds nothing left to erase.
    events_.erase(it);
    action();
  }
}

std::optional<double> Core::NextEventDue() const {
  std::optional<double> due;
  auto take = [&due, this](double t) {
    // Overdue work counts as due now: at time 10, an event left from 9 and a job due at 12 give
    // 10.
    t = std::max(t, now);
    if (!due || t < *due) due = t;
  };
  if (!events_.empty()) take(events_.begin()->first.first);
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (!queue_.empty()) take(now);
  }
  {
    std::lock_guard<std::mutex> lock(initMutex_);
    if (!stopping_) {
      for (const InitJob& job : initJobs_) take(job.due);
    }
  }
  return due;
}

bool Core::DrawFill(Fill fill) {
  // Only a real chance takes a number, so "always" and "never" leave the sequence alone.
  if (fill.probability >= 1) return true;
  if (fill.probability <= 0) return false;
  // 53 random bits give a double in [0, 1) the same way on every standard library.
  double u = static_cast<double>(random_() >> 11) * 0x1p-53;
  // A draw of 2^63 shifts to 2^52 and gives u = 0.5, which fills at a probability of 0.6 but not
  // at 0.5, as the comparison is strict.
  return u < fill.probability;
}

void Core::Post(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.push_back(std::move(action));
}

void Core::DrainQueue() {
  // Actions posted while draining run at the next drain.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    // Swapping under the lock and running outside it lets an action call Post() without
    // deadlocking.
    batch.swap(queue_);
  }
  for (auto& action : batch) {
    if (action) action();
  }
}

void Core::StartInitialization(std::function<void(const InitializationStatus&)> onComplete) {
  std::lock_guard<std::mutex> lock(initMutex_);
  if (stopping_) return;
  // RunInitJob holds a reference to this job, so initJobs_ must be a container that leaves its
  // elements in place when others come or go.
  InitJob& job = initJobs_.emplace_back();
  // A later call after completion reports at once (still from its own thread).
  job.due = mobileInitialized ? now : now + config.initLatencySeconds;
  job.onComplete = std::move(onComplete);
  // Its thread starts at the next Update, not here: a game that starts the network with its
  // first scene draws its first frame before any thread of the network runs.
}

void Core::RunInitJob(InitJob& job) {
  {
    std::unique_lock<std::mutex> lock(initMutex_);
    // The condition is tested before sleeping, so a release that came first is not missed. Without
    // threads this runs inside Finish(), when one of the flags is already set, and does not block.
    initChanged_.wait(lock, [&] { return job.released || stopping_; });
    // A job stopped before its release must not call back. The lock ends with this block because
    // the callback may call StartInitialization, which takes it.
    if (!job.released) return;
  }
  InitializationStatus status{true, "simulated mobile network ready"};
  if (job.onComplete) job.onComplete(status);
}

void Core::CompleteDueInitializations() {
  for (auto it = initJobs_.begin(); it != initJobs_.end();) {
    if (!it->started) {
      it->started = true;
      InitJob& job = *it;
      job.task = base::BackgroundTask([this, &job] { RunInitJob(job); });
    }
    {
      std::lock_guard<std::mutex> lock(initMutex_);
      if (it->due > now) {
        ++it;
        continue;
      }
      // Set under the lock and before the callback runs, so a StartInitialization() made from the
      // callback is due at once.
      mobileInitialized = true;
      it->released = true;
    }
    initChanged_.notify_all();
    // Waiting makes the frame in which the callback lands a matter of virtual time alone; a
    // build without threads runs the callback here, on the main thread.
    it->task.Finish();
    it = initJobs_.erase(it);
  }
}

void Core::StartFullscreen(Fullscreen show, std::optional<double> lengthSeconds) {
  show.startedAt = now;
  if (lengthSeconds) {
    show.endsAt = now + *lengthSeconds;
    show.endEvent = Schedule(*lengthSeconds, [this] { EndFullscreen(false); });
  }
  if (show.ad) show.ad->onScreen = true;
  fullscreen = std::move(show);
}

void Core::EndFullscreen(bool closedByPlayer) {
  if (!fullscreen) return;
  // The screen is freed before any report, so a listener can start the next show from its
  // callback.
  Fullscreen show = std::move(*fullscreen);
  fullscreen.reset();
  Cancel(show.endEvent);
  std::function<void()> report;
  if (show.network == Network::Mobile) {
    std::shared_ptr<AdObject> ad = show.ad;
    ad->onScreen = false;
    if (ad->state == AdState::Showing) ad->state = AdState::Shown;
    // A reward needs a video that ran to its end with the outcome EarnedThenClosed, and
    // rewardEarned limits it to one per ad object.
    bool earn = show.kind == FullscreenKind::RewardedVideo && !closedByPlayer &&
                show.rewardedOutcome == RewardedOutcome::EarnedThenClosed && !ad->rewardEarned;
    if (earn) ad->rewardEarned = true;
    Reward reward{config.rewardAmount, config.rewardType};
    report = [ad, earn, reward] {
      if (earn) Deliver(ad->earned, reward);
      Deliver(ad->closed);
    };
  } else {
    // A close by the player is Skipped whatever the planned outcome; Finished needs both the timed
    // end and the Finished outcome. Failed does not arise, since PlacementShow starts no such
    // video.
    ShowResult result = closedByPlayer || show.videoOutcome != VideoOutcome::Finished
                            ? ShowResult::Skipped
                            : ShowResult::Finished;
    std::string id = show.adId;
    if (PlacementSlot* slot = FindSlot(id)) slot->state = PlacementState::Idle;
    // Like a real network, the next video is fetched once one has been shown.
    LoadPlacement(id);
    report = [this, id, result] {
      ForEachListener([&](PlacementListener& l) { l.OnFinish(id, result); });
    };
  }
  // At its end time we are inside the event run already; a close by the player is reported
  // from the next Update, like every other event.
  if (closedByPlayer) {
    Schedule(0, std::move(report));
  } else {
    report();
  }
}

}  // namespace detail

const char* ToString(PlacementState state) {
  switch (state) {
    case PlacementState::Idle:
      return "idle";
    case PlacementState::Loading:
      return "loading";
    case PlacementState::Ready:
      return "ready";
    case PlacementState::NoFill:
      return "no fill";
    case PlacementState::Showing:
      return "showing";
  }
  return "?";
}

Simulation::Simulation(BehaviourConfig config)
    : core_(std::make_shared<detail::Core>(std::move(config))), mobile_(core_), placement_(core_) {}

Simulation::~Simulation() {
  core_->Shutdown();
}

// The order lets one frame carry work through: an action posted by an initialisation callback is
// drained next, and an event that action schedules with no delay still runs below, being numbered
// before RunDueEvents takes its limit.
void Simulation::Update(double nowSeconds) {
  core_->now = std::max(core_->now, nowSeconds);
  core_->CompleteDueInitializations();
  core_->DrainQueue();
  core_->RunDueEvents();
}

double Simulation::Now() const {
  return core_->now;
}

std::optional<double> Simulation::NextEventDue() const {
  return core_->NextEventDue();
}

BehaviourConfig& Simulation::Behaviour() {
  return core_->config;
}

void Simulation::SetFill(Network network, Fill fill) {
  (network == Network::Mobile ? core_->config.mobileFill : core_->config.placementFill) = fill;
}

void Simulation::SetNextRewardedOutcome(RewardedOutcome outcome) {
  core_->nextRewarded = outcome;
}

void Simulation::SetNextVideoOutcome(VideoOutcome outcome) {
  core_->nextVideo = outcome;
}

bool Simulation::CloseFullscreen() {
  if (!core_->fullscreen) return false;
  core_->EndFullscreen(true);
  return true;
}

namespace {

std::shared_ptr<detail::AdObject> NewestBanner(const detail::Core& core) {
  // The list is in creation order, so the first match from the back is the newest. Once that one
  // is destroyed, an older banner takes its place.
  for (auto it = core.ads.rbegin(); it != core.ads.rend(); ++it) {
    auto ad = it->lock();
    if (ad && ad->format == AdFormat::Banner && ad->state != AdState::Destroyed) return ad;
  }
  return nullptr;
}

std::string SampleLabel(const char* what, Network network) {
  return std::string("SAMPLE AD - ") + what + " (simulated " + ToString(network) + " network)";
}

}  // namespace

bool Simulation::ClickBanner() {
  auto banner = NewestBanner(*core_);
  if (!banner || !banner->visible || !banner->hasAd || core_->fullscreen) return false;
  // Holding the shared pointer keeps the banner alive until the event runs, even if the game drops
  // it in between.
  core_->Schedule(0, [banner] {
    detail::Deliver(banner->opening);
    detail::Deliver(banner->leaving);
    detail::Deliver(banner->closed);
  });
  return true;
}

bool Simulation::ClickFullscreen() {
  if (!core_->fullscreen || core_->fullscreen->kind != FullscreenKind::Interstitial) return false;
  auto ad = core_->fullscreen->ad;
  core_->Schedule(0, [ad] { detail::Deliver(ad->leaving); });
  return true;
}

ScreenState Simulation::Screen() const {
  ScreenState screen;
  if (auto banner = NewestBanner(*core_)) {
    screen.banner =
        BannerScreenState{banner->adUnitId, banner->size,  banner->position,
                          banner->visible,  banner->hasAd, SampleLabel("banner", Network::Mobile)};
  }
  if (const auto& show = core_->fullscreen) {
    FullscreenScreenState full;
    full.kind = show->kind;
    full.network = show->network;
    full.adId = show->adId;
    // An ad started at 20 with 30 s to run ends at 50, so time 44 gives 6 here. An ad without an
    // end time leaves the field empty.
    if (show->endsAt) full.remainingSeconds = std::max(0.0, *show->endsAt - core_->now);
    full.label =
        SampleLabel(show->kind == FullscreenKind::Interstitial ? "interstitial" : "rewarded video",
                    show->network);
    screen.fullscreen = std::move(full);
  }
  return screen;
}

DebugState Simulation::Debug() const {
  const detail::Core& core = *core_;
  DebugState debug;
  debug.now = core.now;
  debug.mobileInitialized = core.mobileInitialized;
  for (const auto& weak : core.ads) {
    if (auto ad = weak.lock()) {
      debug.mobileAds.push_back({ad->format, ad->adUnitId, ad->state, ad->onScreen});
    }
  }
  debug.placementSupported = core.config.placementSupported;
  debug.placementInitialized = core.placementInit == detail::Core::InitState::Initialized;
  debug.gameId = core.gameId;
  debug.testMode = core.testMode;
  debug.placementInitializeCalls = core.placementInitializeCalls;
  for (const auto& slot : core.placements) debug.placements.push_back({slot.id, slot.state});
  return debug;
}

std::string Simulation::DescribeState() const {
  DebugState d = Debug();
  std::ostringstream out;
  out << "ads at " << d.now << " s\n";
  out << "mobile network: " << (d.mobileInitialized ? "initialized" : "not initialized") << "\n";
  for (const auto& ad : d.mobileAds) {
    out << "  " << ToString(ad.format) << " " << ad.adUnitId << ": " << ToString(ad.state)
        << (ad.onScreen ? ", on screen" : "") << "\n";
  }
  out << "placement network: " << (d.placementSupported ? "supported" : "not supported") << ", "
      << (d.placementInitialized ? "initialized" : "not initialized") << ", game id '" << d.gameId
      << "', test mode " << (d.testMode ? "on" : "off") << ", " << d.placementInitializeCalls
      << " initialize calls\n";
  for (const auto& p : d.placements) out << "  " << p.id << ": " << ToString(p.state) << "\n";
  // Adds the newest banner only, while the list above covers the live ad objects of every format.
  ScreenState screen = Screen();
  if (screen.banner) {
    out << "banner: " << (screen.banner->visible ? "shown" : "hidden") << ", "
        << (screen.banner->loaded ? "has an ad" : "no ad yet") << "\n";
  }
  if (screen.fullscreen) {
    out << "full screen: " << screen.fullscreen->label;
    if (screen.fullscreen->remainingSeconds) {
      out << ", " << *screen.fullscreen->remainingSeconds << " s left";
    } else {
      out << ", until closed";
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace adsdk
