// Rewarded videos on two networks, and the dispatch of their outcome into the puzzle.
#include <cstdio>
#include <memory>

#include "engine/engine.h"
#include "game/ads/ad_calls.h"
#include "game/ads/ad_controllers.h"
#include "game/instance.h"
#include "game/progress/progress.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "game/services.h"

namespace game {

namespace {

// The glue below is static and has no component to ask for its engine.
engine::Log& GlueLog() {
  return engine::Engine::Current().log();
}

}  // namespace

// First network.

void AdmobRewardAds::Awake() {
  ClaimInstance(Inst, *this, Lifetime::Run);
}

void AdmobRewardAds::Start() {
  CreateAndLoad();
}

// Used at start and again from CheckRewards when no video is loaded. Each call makes a new ad with
// its own handlers and its own earned flag, so a late event from an old ad cannot change the new
// one's flag.
void AdmobRewardAds::CreateAndLoad() {
  adsdk::Simulation* ads = ServicesOf(engine()).ads;
  if (ads == nullptr) return;
  // The old object is dropped; only the new one can be shown later.
  rewardedAd = adsdk::RewardedAd(ads->Mobile(), ServicesOf(engine()).config.rewardedUnit);
  engine::Log* log = &engine().log();
  rewardedAd.AddLoadedHandler([log] { log->Info("HandleRewardedAdLoaded event received"); });
  rewardedAd.AddFailedToLoadHandler([log](const std::string& message) {
    log->Info("HandleRewardedAdFailedToLoad event received with message: " + message);
  });
  // Whether the video on screen has paid: one closed before it did was closed early.
  auto earned = std::make_shared<bool>(false);
  // The flag is shared by three handlers. Opening clears it, the reward sets it and closing reads
  // it: open, reward, close shows no notice, while open, close does. This relies on the reward
  // being reported before the close.
  rewardedAd.AddOpeningHandler([log, earned] {
    *earned = false;
    log->Info("HandleRewardedAdOpening event received");
  });
  rewardedAd.AddFailedToShowHandler([log](const std::string& message) {
    log->Info("HandleRewardedAdFailedToShow event received with message: " + message);
    AdCalls::RewardFail();
  });
  rewardedAd.AddUserEarnedRewardHandler([log, earned](const adsdk::Reward& reward) {
    *earned = true;
    // As a stream writes a double ("200", "2.5"), without the streams' code in the program.
    char amount[32];
    // The text is for the log alone, and %g keeps six significant digits, so 1234567 would read
    // 1.23457e+06.
    std::snprintf(amount, sizeof amount, "%g", reward.amount);
    log->Info("HandleRewardedAdRewarded event received for " + std::string(amount) + " " +
              reward.type);
    // No amount is passed on: the network's figure does not decide how many coins the game pays.
    AdCalls::RewardSuccess();
  });
  rewardedAd.AddClosedHandler([log, earned] {
    log->Info("HandleRewardedAdClosed event received");
    if (!*earned) AdCalls::RewardClosedEarly();
    *earned = false;
  });
  rewardedAd.LoadAd(adsdk::AdRequest::Builder().Build());
}

void AdmobRewardAds::WatchRewardAd() {
  // Does nothing when no video is loaded, so a caller that wants to fall back on the other network
  // has to ask IsRewardAdAvailable first.
  if (IsRewardAdAvailable()) rewardedAd.Show();
}

bool AdmobRewardAds::IsRewardAdAvailable() const {
  return rewardedAd && rewardedAd.IsLoaded();
}

// Second network.

RewardAds::RewardAds() = default;

void RewardAds::Awake() {
  defaultGameId = ServicesOf(engine()).config.gameId;
  placementId = ServicesOf(engine()).config.placementId;
  ClaimInstance(Inst, *this, Lifetime::Run);
}

void RewardAds::Start() {
  gameId = defaultGameId;
  Init();
}

// Runs once from Start. Each check that fails logs its reason and returns before the network is
// touched; only a run that passes them all registers the listener and initialises.
void RewardAds::Init() {
  adsdk::Simulation* ads = ServicesOf(engine()).ads;
  if (ads == nullptr) return;
  if (gameId.empty()) {
    engine().log().Error(
        "RewardAds: cannot initialise the reward ads: the game id is null or empty.");
    return;
  }
  adsdk::PlacementAds& network = ads->Placement();
  if (!network.IsSupported()) {
    engine().log().Warning(
        "RewardAds: cannot initialise the reward ads: the platform is not supported.");
    return;
  }
  if (network.IsInitialized()) {
    engine().log().Info("RewardAds: the reward ads are already initialised.");
    return;
  }
  engine().log().Info("RewardAds: initialising the reward ads for game id " + gameId +
                      " with test mode " + (testMode ? "enabled" : "disabled") + ".");
  // Locking the component's own weak pointer gives a shared pointer with the same owner count. A
  // new shared pointer made from this would have its own count and delete the component a second
  // time. Registering comes before Initialize so that what it reports finds a listener.
  network.AddListener(std::shared_ptr<adsdk::PlacementListener>(Self<RewardAds>().weak().lock()));
  network.Initialize(gameId, testMode);
}

// Calls Initialize again without the checks and the listener registration of Init, so repeated
// calls do not add the listener twice.
void RewardAds::ReInit() {
  if (adsdk::Simulation* ads = ServicesOf(engine()).ads)
    ads->Placement().Initialize(gameId, testMode);
}

bool RewardAds::IsRewardAvailable() const {
  adsdk::Simulation* ads = ServicesOf(engine()).ads;
  return ads != nullptr && ads->Placement().IsReady(placementId);
}

void RewardAds::WatchReward() {
  adsdk::Simulation* ads = ServicesOf(engine()).ads;
  if (ads == nullptr) return;
  if (ads->Placement().IsReady(placementId)) {
    ads->Placement().Show(placementId);
    return;
  }
  engine().log().Info("RewardAds: the reward ads are not ready yet.");
  // The player's request is not kept: this asks the network again, and the video has to be
  // requested anew once it is ready.
  ReInit();
}

void RewardAds::OnReady(const std::string& id) {
  // The network reports placements by id, and one other than ours does not make our video
  // available.
  engine().log().Info(id == placementId ? "RewardAds: the reward ads are ready."
                                        : "RewardAds: the reward ads are NOT ready.");
}

void RewardAds::OnError(const std::string&) {}

void RewardAds::OnStart(const std::string&) {}

// A finished video pays. A skipped one also puts up the notice that it must be watched to the end,
// which a failed one does not, since the player did not cut it short. Both of these ask the
// network again.
void RewardAds::OnFinish(const std::string&, adsdk::ShowResult result) {
  switch (result) {
    case adsdk::ShowResult::Finished:
      AdCalls::RewardSuccess();
      return;
    case adsdk::ShowResult::Skipped:
      AdCalls::RewardFail();
      AdCalls::RewardClosedEarly();
      ReInit();
      return;
    case adsdk::ShowResult::Failed:
      AdCalls::RewardFail();
      ReInit();
      return;
  }
}

// The game's side.

void AdCalls::CallReward() {
  const bool have_first = static_cast<bool>(AdmobRewardAds::Inst);
  const bool have_second = static_cast<bool>(RewardAds::Inst);
  // The draw happens just when both networks have a video; a 1 picks the first network and any
  // other result the second.
  if (have_second && RewardAds::Inst->IsRewardAvailable() && have_first &&
      AdmobRewardAds::Inst->IsRewardAdAvailable()) {
    if (Progress::RndInt(0, 2) == 1)
      AdmobRewardAds::Inst->WatchRewardAd();
    else
      RewardAds::Inst->WatchReward();
    return;
  }
  // From here at most one network is ready, so the order of the two checks does not favour either.
  if (have_second && RewardAds::Inst->IsRewardAvailable()) {
    RewardAds::Inst->WatchReward();
    return;
  }
  if (have_first && AdmobRewardAds::Inst->IsRewardAdAvailable()) {
    AdmobRewardAds::Inst->WatchRewardAd();
    return;
  }
  GlueLog().Info("No RewardAds available.");
}

void AdCalls::CheckRewards() {
  // The handle is tested before it is used, so a missing component is skipped. A first-network
  // video still loading counts as none and is replaced by a new request.
  if (AdmobRewardAds::Inst && !AdmobRewardAds::Inst->IsRewardAdAvailable())
    AdmobRewardAds::Inst->CreateAndLoad();
  if (RewardAds::Inst && !RewardAds::Inst->IsRewardAvailable()) RewardAds::Inst->ReInit();
}

void AdCalls::RewardSuccess() {
  // The puzzle credits the video itself, so the return keeps the coins from being added a second
  // time below.
  if (GameScene::Inst) {
    GameScene::Inst->RewardSuccess();
    return;
  }
  // No puzzle screen to thank: still pay and save the coins.
  Progress::AddCoins(Progress::COIN_PER_REWARD);
}

// Logs and changes no game state; the callers decide on notices and new requests themselves.
void AdCalls::RewardFail() {
  GlueLog().Info("Reward Failed");
}

std::string WatchToTheEndNotice() {
  // Built from the constant that RewardSuccess pays without a puzzle, so the two stay in step when
  // it changes.
  return "WATCH TO THE END TO EARN " + std::to_string(Progress::COIN_PER_REWARD) + " COINS";
}

// Both networks end up here: the first from its closed handler when nothing was earned, the second
// from a skipped result. With no GameFace the log line is all that happens.
void AdCalls::RewardClosedEarly() {
  GlueLog().Info("Reward video closed before its end");
  // The offer stays open beneath, so the player can watch again.
  if (GameFace::Inst) GameFace::Inst->ShowNotice(WatchToTheEndNotice());
}

}  // namespace game
