// The run-wide ad controllers: the banner, the pair of interstitial slots and the rewarded
// videos of both networks.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "adsdk/simulation.h"
#include "engine/binder.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/object.h"

namespace game {

// Start asks the network to initialise, and the view is requested once that completes. Showing or
// hiding before then has no effect and is not remembered for later.
class AdmobBanner : public engine::ComponentOf<AdmobBanner> {
 public:
  static constexpr const char* kTypeName = "AdmobBanner";
  static inline engine::Handle<AdmobBanner> Inst;
  adsdk::BannerView bannerView;  // empty until the network is ready and the banner requested

  void Awake() override;
  void Start() override;
  void ShowBanner();
  void HideBanner();

 private:
  void RequestBanner();
};

// A slot and its ad unit share an index, 0 or 1; the methods that take an index use at(), which
// throws on any other. Both slots raise the same events, which do not say which slot they came
// from.
class InterAdsDouble : public engine::ComponentOf<InterAdsDouble> {
 public:
  static constexpr const char* kTypeName = "InterAdsDouble";
  static inline engine::Handle<InterAdsDouble> Inst;
  std::array<adsdk::InterstitialAd, 2> interstitials;
  std::array<std::string, 2> adUnitIds;
  engine::Event OnAdLoadedEvent;
  engine::Event OnAdFailedToLoadEvent;
  engine::Event OnAdOpeningEvent;
  engine::Event OnAdFailedToShowEvent;    // never raised
  engine::Event OnUserEarnedRewardEvent;  // never raised
  engine::Event OnAdClosedEvent;
  engine::Event OnAdLeavingApplicationEvent;

  InterAdsDouble();
  InterAdsDouble(const InterAdsDouble& other);
  void Bind(engine::FieldBinder& b) override;
  void Awake() override;

  int GetTotalInterAds() const { return static_cast<int>(interstitials.size()); }
  bool IsThisInterAvailable(int i) const;
  void ReRequest(int i);
  void ShowInterstitialAd(int i);
  void DestroyInterstitialAd();
};

// Holds one video at a time. Each CreateAndLoad replaces the ad object and attaches its handlers
// afresh, so handlers set on an earlier object do not carry over.
class AdmobRewardAds : public engine::ComponentOf<AdmobRewardAds> {
 public:
  static constexpr const char* kTypeName = "AdmobRewardAds";
  static inline engine::Handle<AdmobRewardAds> Inst;
  adsdk::RewardedAd rewardedAd;

  void Awake() override;
  void Start() override;
  void CreateAndLoad();
  void WatchRewardAd();
  bool IsRewardAdAvailable() const;
};

// Both a component and the listener it registers with the second network, so the outcome of a
// video arrives at OnFinish rather than at handlers on an ad object.
class RewardAds : public engine::ComponentOf<RewardAds>, public adsdk::PlacementListener {
 public:
  static constexpr const char* kTypeName = "RewardAds";
  static inline engine::Handle<RewardAds> Inst;
  std::string defaultGameId;
  bool testMode = false;
  std::string placementId;
  // Copied from defaultGameId in Start; Init and ReInit read this one, so a later change to
  // defaultGameId alone does not reach the network.
  std::string gameId;

  RewardAds();
  void Awake() override;
  void Start() override;
  void ReInit();
  bool IsRewardAvailable() const;
  void WatchReward();

  void OnReady(const std::string& placementId) override;
  void OnError(const std::string& message) override;
  void OnStart(const std::string& placementId) override;
  void OnFinish(const std::string& placementId, adsdk::ShowResult result) override;

 private:
  void Init();
};

}  // namespace game
