// The ad simulation: owns both networks, their behaviour, the virtual time and what they
// put on screen. The game calls Update() once per frame on the main thread; every ad event
// is delivered from there.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adsdk/config.h"
#include "adsdk/mobile_ads.h"
#include "adsdk/placement_ads.h"
#include "adsdk/screen.h"

namespace adsdk {

enum class PlacementState { Idle, Loading, Ready, NoFill, Showing };
const char* ToString(PlacementState state);

// One mobile-network ad object, for a debugging dump.
struct AdObjectInfo {
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  AdState state = AdState::New;
  bool onScreen = false;
};

struct PlacementInfo {
  std::string id;
  PlacementState state = PlacementState::Idle;
};

// Everything the simulation knows, for a debugging dump.
struct DebugState {
  double now = 0;
  bool mobileInitialized = false;
  std::vector<AdObjectInfo> mobileAds;  // live objects in creation order
  bool placementSupported = false;
  bool placementInitialized = false;
  std::string gameId;
  bool testMode = false;
  int placementInitializeCalls = 0;
  std::vector<PlacementInfo> placements;
};

class Simulation {
 public:
  explicit Simulation(BehaviourConfig config = {});
  // Stops pending initialisation threads; their callbacks then never run.
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Advances the virtual time (never backwards), completes due initialisations, drains the
  // main-thread queue and delivers every ad event due by now. Main thread only.
  void Update(double nowSeconds);
  // The virtual time of the last Update().
  double Now() const;
  // The virtual time (the clock Update() is given) of the earliest thing an Update() would
  // deliver or change: an initialisation completing, a load completing, a video or a timed
  // interstitial ending by itself, events that a Show(), a close or a click queued, or actions
  // waiting on the main-thread queue. Work already due (those last three, and anything an
  // Update left for the next one) is reported at Now(); nothing is ever reported before it.
  // Empty when nothing is pending, so a frontend may sleep until input.
  // The countdown of a video on screen is not an event: the simulation changes nothing as the
  // seconds pass. A frontend that draws Screen().fullscreen->remainingSeconds redraws at each
  // whole second itself, while such a video is up; the video's end is reported here.
  // An action posted from another thread after this call is not seen by it; the simulation's
  // own initialisation thread only posts while Update() waits for it. Main thread only.
  std::optional<double> NextEventDue() const;

  MobileAds& Mobile() { return mobile_; }
  PlacementAds& Placement() { return placement_; }

  // The behaviour in force; changes apply to the next load or show (the seed is read once).
  BehaviourConfig& Behaviour();
  // Runtime steering for a test driver.
  void SetFill(Network network, Fill fill);
  // The outcome of the next rewarded video on the mobile network only.
  void SetNextRewardedOutcome(RewardedOutcome outcome);
  // The outcome of the next video on the placement network only.
  void SetNextVideoOutcome(VideoOutcome outcome);

  // The player closes the full-screen ad at once. False when none is up.
  bool CloseFullscreen();
  // The player taps the visible banner: opening, leaving the application, closed.
  bool ClickBanner();
  // The player taps the interstitial on screen: leaving the application.
  bool ClickFullscreen();

  // What a frontend draws now.
  ScreenState Screen() const;
  // Every object and placement, for a debugging dump.
  DebugState Debug() const;
  // Debug() as readable lines.
  std::string DescribeState() const;

 private:
  std::shared_ptr<detail::Core> core_;
  MobileAds mobile_;
  PlacementAds placement_;
};

}  // namespace adsdk
