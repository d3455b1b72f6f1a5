// The banner: created once, hidden, and shown or hidden as the puzzle asks.
#include "engine/engine.h"
#include "game/ads/ad_calls.h"
#include "game/ads/ad_controllers.h"
#include "game/instance.h"
#include "game/progress/progress.h"
#include "game/services.h"

namespace game {

namespace {

void LogLine(const std::string& line) {
  engine::Engine::Current().log().Info(line);
}

}  // namespace

void AdmobBanner::Awake() {
  ClaimInstance(Inst, *this, Lifetime::Run);
}

void AdmobBanner::Start() {
  adsdk::Simulation* ads = ServicesOf(engine::Engine::Current()).ads;
  if (ads == nullptr) return;
  adsdk::MobileAds& mobile = ads->Mobile();
  // The completion may arrive on the network's own thread: only hand the work to the main
  // thread there, and touch nothing else.
  mobile.Initialize([&mobile, self = Self<AdmobBanner>()](const adsdk::InitializationStatus&) {
    mobile.RunOnMainThread([self] {
      AdmobBanner* banner = self.get();
      if (banner == nullptr) return;
      banner->RequestBanner();
      if (banner->bannerView) banner->bannerView.Hide();
    });
  });
}

void AdmobBanner::RequestBanner() {
  adsdk::Simulation* ads = ServicesOf(engine::Engine::Current()).ads;
  if (ads == nullptr) return;
  if (bannerView) bannerView.Destroy();
  bannerView =
      adsdk::BannerView(ads->Mobile(), ServicesOf(engine::Engine::Current()).config.bannerUnit,
                        adsdk::AdSize::SmartBanner, adsdk::AdPosition::Bottom);
  bannerView.AddLoadedHandler([] { LogLine("HandleAdLoaded event received"); });
  bannerView.AddFailedToLoadHandler([](const std::string& message) {
    LogLine("HandleFailedToReceiveAd event received with message: " + message);
  });
  bannerView.AddOpeningHandler([] { LogLine("HandleAdOpened event received"); });
  bannerView.AddClosedHandler([] { LogLine("HandleAdClosed event received"); });
  bannerView.AddLeavingApplicationHandler(
      [] { LogLine("HandleAdLeavingApplication event received"); });
  bannerView.LoadAd(adsdk::AdRequest::Builder().Build());
}

void AdmobBanner::ShowBanner() {
  if (bannerView) bannerView.Show();
}

void AdmobBanner::HideBanner() {
  if (bannerView) bannerView.Hide();
}

void AdCalls::ShowBanner() {
  if (AdmobBanner::Inst) AdmobBanner::Inst->ShowBanner();
}

void AdCalls::HideBanner() {
  if (AdmobBanner::Inst) AdmobBanner::Inst->HideBanner();
}

}  // namespace game
