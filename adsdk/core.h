// Internal to adsdk: the shared state behind the simulation, its networks and ad handles.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "adsdk/config.h"
#include "adsdk/mobile_ads.h"
#include "adsdk/placement_ads.h"
#include "adsdk/screen.h"
#include "adsdk/simulation.h"
#include "base/background_task.h"

namespace adsdk::detail {

// A scheduled event: its virtual time and a sequence number that keeps ties in order.
using EventKey = std::pair<double, uint64_t>;

struct AdObject {
  std::weak_ptr<Core> core;
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  AdSize size = AdSize::SmartBanner;
  AdPosition position = AdPosition::Bottom;
  AdState state = AdState::New;
  bool visible = true;  // banner: not hidden by the game
  bool hasAd = false;   // banner: a load has succeeded
  std::optional<EventKey> pendingLoad;
  bool onScreen = false;
  bool rewardEarned = false;
  std::vector<std::function<void()>> loaded, opening, closed, leaving;
  std::vector<std::function<void(const std::string&)>> failedToLoad, failedToShow;
  std::vector<std::function<void(const Reward&)>> earned;
};

// The full-screen ad on screen.
struct Fullscreen {
  FullscreenKind kind = FullscreenKind::Interstitial;
  Network network = Network::Mobile;
  std::string adId;
  double startedAt = 0;
  std::optional<double> endsAt;
  std::shared_ptr<AdObject> ad;  // mobile network: keeps a dropped object alive while shown
  RewardedOutcome rewardedOutcome = RewardedOutcome::EarnedThenClosed;
  VideoOutcome videoOutcome = VideoOutcome::Finished;
  std::optional<EventKey> endEvent;
};

struct PlacementSlot {
  std::string id;
  PlacementState state = PlacementState::Idle;
};

class Core : public std::enable_shared_from_this<Core> {
 public:
  explicit Core(BehaviourConfig behaviour);
  ~Core();
  // Stops and finishes the initialisation tasks; their callbacks then never run.
  void Shutdown();

  // --- virtual time and events (main thread) ---
  EventKey Schedule(double delaySeconds, std::function<void()> action);
  void Cancel(std::optional<EventKey>& key);
  // Runs the events due by now that were scheduled before this call.
  void RunDueEvents();
  // The earliest scheduled event, queued action or initialisation, never before now.
  std::optional<double> NextEventDue() const;
  bool DrawFill(Fill fill);

  // --- main-thread executor (any thread may post) ---
  void Post(std::function<void()> action);
  void DrainQueue();

  // --- mobile network initialisation ---
  void StartInitialization(std::function<void(const InitializationStatus&)> onComplete);
  // Hands every due initialisation to its thread and waits until its callback has returned.
  void CompleteDueInitializations();

  // --- full-screen ad ---
  bool FullscreenBusy() const { return fullscreen.has_value(); }
  void StartFullscreen(Fullscreen show, std::optional<double> lengthSeconds);
  // Takes the ad off screen and reports how it ended: at its end time, or closed early.
  void EndFullscreen(bool closedByPlayer);

  // --- placement network ---
  void PlacementInitialize(const std::string& gameId, bool testMode);
  void PlacementShow(const std::string& placementId);
  PlacementSlot* FindSlot(const std::string& placementId);
  void LoadIdlePlacements();
  void LoadPlacement(const std::string& placementId);
  void ForEachListener(const std::function<void(PlacementListener&)>& call);

  BehaviourConfig config;
  double now = 0;
  std::optional<RewardedOutcome> nextRewarded;
  std::optional<VideoOutcome> nextVideo;
  std::optional<Fullscreen> fullscreen;

  std::atomic<bool> mobileInitialized{false};
  std::vector<std::weak_ptr<AdObject>> ads;  // every mobile object made, pruned when dropped

  enum class InitState { NotStarted, Initializing, Initialized };
  InitState placementInit = InitState::NotStarted;
  std::string gameId;
  bool testMode = false;
  int placementInitializeCalls = 0;
  std::vector<PlacementSlot> placements;
  std::vector<std::weak_ptr<PlacementListener>> listeners;

 private:
  struct InitJob {
    double due = 0;
    bool released = false;
    bool started = false;  // its task is made by the first Update after the call
    std::function<void(const InitializationStatus&)> onComplete;
    base::BackgroundTask task;  // waits for `released`, then calls back
  };
  void RunInitJob(InitJob& job);

  std::map<EventKey, std::function<void()>> events_;
  uint64_t nextSeq_ = 0;
  std::mt19937_64 random_;

  mutable std::mutex queueMutex_;
  std::vector<std::function<void()>> queue_;

  mutable std::mutex initMutex_;
  std::condition_variable initChanged_;
  bool stopping_ = false;
  std::list<InitJob> initJobs_;  // a list: each thread keeps a reference to its job
};

// Calls every handler of a list with the arguments; a copy, so handlers may add more.
template <typename Handler, typename... Args>
void Deliver(const std::vector<Handler>& handlers, const Args&... args) {
  std::vector<Handler> copy = handlers;
  for (const Handler& handler : copy) {
    if (handler) handler(args...);
  }
}

}  // namespace adsdk::detail
