// The first simulated network ("mobile ads"): initialisation, a main-thread executor, and
// banner, interstitial and rewarded ad objects. Every ad event runs on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace adsdk {

namespace detail {
class Core;
struct AdObject;
}  // namespace detail

// What Initialize() reports to its completion callback.
struct InitializationStatus {
  bool ready = true;
  std::string description;
};

// A load request. Only the default one exists: no keywords, no test devices, no extras.
class AdRequest {
 public:
  class Builder {
   public:
    // The default request.
    AdRequest Build() const { return AdRequest(); }
  };
};

// What an earned reward reports; the game decides what it pays.
struct Reward {
  double amount = 0;
  std::string type;
};

// SmartBanner: the full screen width, height chosen for the device. Banner: 320 x 50 dp.
enum class AdSize { SmartBanner, Banner };
enum class AdPosition { Bottom, Top };
enum class AdFormat { Banner, Interstitial, Rewarded };
// Where an ad object stands; Showing means it is on screen now.
enum class AdState { New, Loading, Loaded, FailedToLoad, Showing, Shown, Destroyed };

const char* ToString(AdFormat format);
const char* ToString(AdState state);

class MobileAds {
 public:
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;
  // Starts the network; onComplete runs once, on a thread of its own, when it is ready.
  void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  // True once initialisation has completed.
  bool IsInitialized() const;
  // Queues an action for the main thread; safe to call from any thread.
  void RunOnMainThread(std::function<void()> action);
  // Runs the queued actions now; main thread only. Simulation::Update() calls it each frame.
  void DrainMainThreadQueue();

 private:
  friend class Simulation;
  friend class AdHandle;
  explicit MobileAds(std::shared_ptr<detail::Core> core) : core_(std::move(core)) {}
  std::weak_ptr<detail::Core> core_;
};

// Shared part of the three ad objects. A copy refers to the same ad; an empty one (default
// made) does nothing. Dropping every copy of an ad that is not on screen cancels its pending
// events; an ad on screen plays on and still reports its events. Main thread only.
class AdHandle {
 public:
  // False for an empty handle.
  explicit operator bool() const { return ad_ != nullptr; }
  // Where the ad stands now.
  AdState State() const;
  // The ad unit this object was made for.
  const std::string& AdUnitId() const;

 protected:
  AdHandle() = default;
  AdHandle(MobileAds& network, AdFormat format, std::string adUnitId);
  std::shared_ptr<detail::AdObject> ad_;
};

class BannerView : public AdHandle {
 public:
  BannerView() = default;
  // A banner for the unit; it is visible (once loaded) until Hide() is called.
  BannerView(MobileAds& network, std::string adUnitId, AdSize size = AdSize::SmartBanner,
             AdPosition position = AdPosition::Bottom);
  // Handlers run for this banner only, in the order added.
  void AddLoadedHandler(std::function<void()> handler);
  void AddFailedToLoadHandler(std::function<void(const std::string& message)> handler);
  void AddOpeningHandler(std::function<void()> handler);
  void AddClosedHandler(std::function<void()> handler);
  void AddLeavingApplicationHandler(std::function<void()> handler);
  // Fetches an ad after the load latency; ends in loaded or failed-to-load.
  void LoadAd(const AdRequest& request);
  // Puts the banner on screen at its position (drawn once it has an ad).
  void Show();
  // Takes the banner off screen, also after a later load completes, until Show().
  void Hide();
  // Removes the banner for good; later calls do nothing.
  void Destroy();
  AdSize Size() const;
  AdPosition Position() const;
  // True when shown by the game (not hidden and not destroyed).
  bool IsVisible() const;
  // True when the banner has an ad to draw.
  bool HasAd() const;
};

class InterstitialAd : public AdHandle {
 public:
  InterstitialAd() = default;
  // An interstitial for the unit; loadable before Initialize() has completed.
  InterstitialAd(MobileAds& network, std::string adUnitId);
  void AddLoadedHandler(std::function<void()> handler);
  void AddFailedToLoadHandler(std::function<void(const std::string& message)> handler);
  void AddOpeningHandler(std::function<void()> handler);
  void AddClosedHandler(std::function<void()> handler);
  void AddLeavingApplicationHandler(std::function<void()> handler);
  // Fetches an ad after the load latency; a load in progress starts over.
  void LoadAd(const AdRequest& request);
  // True while a loaded ad waits to be shown; false once shown or destroyed.
  bool IsLoaded() const;
  // Puts the loaded ad full screen; does nothing when not loaded or another ad is up.
  void Show();
  // Releases the object; a shown ad stays on screen until closed. Twice is harmless.
  void Destroy();
};

class RewardedAd : public AdHandle {
 public:
  RewardedAd() = default;
  // A rewarded video for the unit; loadable before Initialize() has completed.
  RewardedAd(MobileAds& network, std::string adUnitId);
  void AddLoadedHandler(std::function<void()> handler);
  void AddFailedToLoadHandler(std::function<void(const std::string& message)> handler);
  void AddOpeningHandler(std::function<void()> handler);
  void AddFailedToShowHandler(std::function<void(const std::string& message)> handler);
  void AddUserEarnedRewardHandler(std::function<void(const Reward& reward)> handler);
  void AddClosedHandler(std::function<void()> handler);
  // Fetches a video after the load latency; a load in progress starts over.
  void LoadAd(const AdRequest& request);
  // True while a loaded video waits to be shown; false once shown.
  bool IsLoaded() const;
  // Plays the video; its outcome comes as opening, earned-reward, failed-to-show, closed.
  void Show();
};

}  // namespace adsdk
