// The second simulated network ("ads"): initialise with a game id, then show videos by
// placement id. Its listener callbacks run on the main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace adsdk {

namespace detail {
class Core;
}

// How a shown video ended; the numbers are part of the network's interface.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

const char* ToString(ShowResult result);

// Receives the network's callbacks; all run on the main thread.
class PlacementListener {
 public:
  virtual ~PlacementListener() = default;
  // The placement can now be shown.
  virtual void OnReady(const std::string& placementId) = 0;
  // Something went wrong: not supported, no game id, no fill, a failed show.
  virtual void OnError(const std::string& message) = 0;
  // A video has started playing.
  virtual void OnStart(const std::string& placementId) = 0;
  // A video has ended, or a show could not start (Failed).
  virtual void OnFinish(const std::string& placementId, ShowResult result) = 0;
};

class PlacementAds {
 public:
  PlacementAds(const PlacementAds&) = delete;
  PlacementAds& operator=(const PlacementAds&) = delete;
  // False on a platform where the network cannot run (configuration).
  bool IsSupported() const;
  // True once an Initialize() call has completed in this run.
  bool IsInitialized() const;
  // Subscribes a listener, held weakly: once its owner drops it, it gets nothing more.
  void AddListener(std::shared_ptr<PlacementListener> listener);
  // Unsubscribes a listener; unknown ones are ignored.
  void RemoveListener(const std::shared_ptr<PlacementListener>& listener);
  // Starts the network; placements become ready after the latency if fill allows.
  // Calling it again is accepted and retries every placement that is not ready.
  void Initialize(const std::string& gameId, bool testMode);
  // True when the placement can be shown at once.
  bool IsReady(const std::string& placementId) const;
  // Plays the placement's video; the outcome arrives through OnFinish.
  void Show(const std::string& placementId);

 private:
  friend class Simulation;
  explicit PlacementAds(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}
  std::weak_ptr<detail::Core> core_;
};

}  // namespace adsdk
