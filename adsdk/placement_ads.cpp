/*
 * Runs the placement network as a small state machine per slot: Idle, Loading, then Ready or
 * NoFill, then Showing and back to Idle. Loads need a completed initialisation, which starts one
 * for each configured placement. Outcomes travel through Schedule(), so listeners hear of them
 * from the event run and not inside the call that caused them. The PlacementAds methods lock a
 * weak pointer to the shared Core, and do nothing or return false once it is gone.
 */
#include "adsdk/placement_ads.h"

#include <algorithm>

#include "adsdk/core.h"

namespace adsdk {
namespace detail {

// Points into placements, so the result holds only until a slot is added, which may move the
// storage. Code that runs later looks the id up again.
PlacementSlot* Core::FindSlot(const std::string& placementId) {
  for (PlacementSlot& slot : placements) {
    if (slot.id == placementId) return &slot;
  }
  return nullptr;
}

void Core::ForEachListener(const std::function<void(PlacementListener&)>& call) {
  // A copy, so a callback may add or remove listeners.
  std::vector<std::weak_ptr<PlacementListener>> copy = listeners;
  for (const auto& weak : copy) {
    if (auto listener = weak.lock()) call(*listener);
  }
}

void Core::LoadPlacement(const std::string& placementId) {
  if (placementInit != InitState::Initialized) return;
  PlacementSlot* slot = FindSlot(placementId);
  // Only Idle and NoFill may start a load. Refusing the other states keeps a repeated call from
  // queuing a second load or discarding an ad in hand.
  if (!slot || (slot->state != PlacementState::Idle && slot->state != PlacementState::NoFill)) {
    return;
  }
  slot->state = PlacementState::Loading;
  Schedule(config.loadLatencySeconds, [this, placementId] {
    PlacementSlot* loading = FindSlot(placementId);
    if (!loading || loading->state != PlacementState::Loading) return;
    if (DrawFill(config.placementFill)) {
      // Set before the listeners run, so an OnReady handler already sees IsReady() as true and can
      // call Show().
      loading->state = PlacementState::Ready;
      ForEachListener([&](PlacementListener& l) { l.OnReady(placementId); });
    } else {
      loading->state = PlacementState::NoFill;
      ForEachListener(
          [&](PlacementListener& l) { l.OnError("No fill for placement '" + placementId + "'"); });
    }
  });
}

void Core::LoadIdlePlacements() {
  for (const std::string& id : config.placementIds) {
    // An id that has a slot keeps it with its state, so a repeated call or a repeated id adds
    // nothing.
    if (!FindSlot(id)) placements.push_back({id, PlacementState::Idle});
  }
  for (const PlacementSlot& slot : std::vector<PlacementSlot>(placements)) LoadPlacement(slot.id);
}

void Core::PlacementInitialize(const std::string& newGameId, bool newTestMode) {
  ++placementInitializeCalls;
  auto reportError = [this](std::string message) {
    Schedule(
        0, [this, message] { ForEachListener([&](PlacementListener& l) { l.OnError(message); }); });
  };
  if (!config.placementSupported) {
    reportError("Initialize failed: the placement network is not supported on this platform");
    return;
  }
  if (newGameId.empty()) {
    reportError("Initialize failed: the game id is empty");
    return;
  }
  gameId = newGameId;
  testMode = newTestMode;
  switch (placementInit) {
    case InitState::NotStarted:
      placementInit = InitState::Initializing;
      // With an init latency of 1 s and a load latency of 2 s, a call at time 10 initialises at 11
      // and gets its first load results at 13, given frames at those times.
      Schedule(config.initLatencySeconds, [this] {
        placementInit = InitState::Initialized;
        LoadIdlePlacements();
      });
      break;
    case InitState::Initializing:
      break;  // already under way; its completion loads every placement
    case InitState::Initialized:
      LoadIdlePlacements();  // a retry: fetch whatever is not ready
      break;
  }
}

void Core::PlacementShow(const std::string& placementId) {
  PlacementSlot* slot = FindSlot(placementId);
  // Queues both reports as one event: OnError goes to the listeners first, then OnFinish with
  // Failed, so a refused show still gets an end.
  auto reportFailure = [this, placementId](std::string message) {
    Schedule(0, [this, placementId, message] {
      ForEachListener([&](PlacementListener& l) { l.OnError(message); });
      ForEachListener([&](PlacementListener& l) { l.OnFinish(placementId, ShowResult::Failed); });
    });
  };
  if (!slot || slot->state != PlacementState::Ready || placementInit != InitState::Initialized) {
    reportFailure("Placement '" + placementId + "' is not ready");
    return;
  }
  if (FullscreenBusy()) {
    reportFailure("Another full-screen ad is showing");
    return;
  }
  // The one-shot override is used up only past both checks, so a refused show leaves it for the
  // next.
  VideoOutcome outcome = nextVideo.value_or(config.videoOutcome);
  nextVideo.reset();
  if (outcome == VideoOutcome::Failed) {
    // LoadPlacement turns away a Ready slot, so the state must go back to Idle first.
    slot->state = PlacementState::Idle;
    LoadPlacement(placementId);
    reportFailure("The video for placement '" + placementId +
                  "' could not be played (simulated failure)");
    return;
  }
  slot->state = PlacementState::Showing;
  Fullscreen show;
  show.kind = FullscreenKind::RewardedVideo;
  show.network = Network::Placement;
  show.adId = placementId;
  show.videoOutcome = outcome;
  StartFullscreen(std::move(show), config.videoSeconds);
  // With a positive length the start sorts before the end: at time 10, a 30 s video starts at 10
  // and ends at 40, so OnStart comes first even if one long frame covers both.
  Schedule(0, [this, placementId] {
    ForEachListener([&](PlacementListener& l) { l.OnStart(placementId); });
  });
}

}  // namespace detail

const char* ToString(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "?";
}

bool PlacementAds::IsSupported() const {
  auto core = core_.lock();
  return core && core->config.placementSupported;
}

bool PlacementAds::IsInitialized() const {
  auto core = core_.lock();
  return core && core->placementInit == detail::Core::InitState::Initialized;
}

void PlacementAds::AddListener(std::shared_ptr<PlacementListener> listener) {
  auto core = core_.lock();
  if (!core || !listener) return;
  auto& list = core->listeners;
  // Expired entries are swept whenever a listener is added or removed, so dead ones do not pile
  // up.
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }),
             list.end());
  for (const auto& weak : list) {
    if (weak.lock() == listener) return;  // already subscribed
  }
  list.push_back(listener);
}

void PlacementAds::RemoveListener(const std::shared_ptr<PlacementListener>& listener) {
  auto core = core_.lock();
  if (!core) return;
  auto& list = core->listeners;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const auto& w) { return w.expired() || w.lock() == listener; }),
             list.end());
}

void PlacementAds::Initialize(const std::string& gameId, bool testMode) {
  if (auto core = core_.lock()) core->PlacementInitialize(gameId, testMode);
}

bool PlacementAds::IsReady(const std::string& placementId) const {
  auto core = core_.lock();
  if (!core || core->placementInit != detail::Core::InitState::Initialized) return false;
  const detail::PlacementSlot* slot = core->FindSlot(placementId);
  return slot && slot->state == PlacementState::Ready;
}

void PlacementAds::Show(const std::string& placementId) {
  if (auto core = core_.lock()) core->PlacementShow(placementId);
}

}  // namespace adsdk
