// The banner: created once, hidden, and shown or hidden as the puzzle asks.
#include "engine/engine.h"
#include "game/ads/ad_calls.h"
#include "game/ads/ad_controllers.h"
#include "game/instance.h"
#include "game/progress/progress.h"
#include "game/services.h"

namespace game {

void AdmobBanner::Awake() {
  ClaimInstance(Inst, *this, Lifetime::Run);
}

void AdmobBanner::Start() {
  adsdk::Simulation* ads = ServicesOf(engine()).ads;
  // Without networks the view stays empty, which turns ShowBanner and HideBanner into no-ops.
  if (ads == nullptr) return;
  adsdk::MobileAds& mobile = ads->Mobile();
  // The completion may arrive on the network's own thread: only hand the work to the main
  // thread there, and touch nothing else.
  mobile.Initialize([&mobile, self = Self<AdmobBanner>()](const adsdk::InitializationStatus&) {
    mobile.RunOnMainThread([self] {
      // Looked up when the task runs, not when it is queued, because the component may be gone by
      // then.
      AdmobBanner* banner = self.get();
      if (banner == nullptr) return;
      banner->RequestBanner();
      // The banner starts hidden, so it stays out of sight until ShowBanner is called after this
      // point.
      if (banner->bannerView) banner->bannerView.Hide();
    });
  });
}

void AdmobBanner::RequestBanner() {
  adsdk::Simulation* ads = ServicesOf(engine()).ads;
  if (ads == nullptr) return;
  // The old view is destroyed before its variable is overwritten, after which nothing here could
  // reach it.
  if (bannerView) bannerView.Destroy();
  bannerView = adsdk::BannerView(ads->Mobile(), ServicesOf(engine()).config.bannerUnit,
                                 adsdk::AdSize::SmartBanner, adsdk::AdPosition::Bottom);
  // The handlers capture the log and not this component, so they need the log, but not the banner
  // component, to be alive when they run.
  engine::Log* log = &engine().log();
  bannerView.AddLoadedHandler([log] { log->Info("HandleAdLoaded event received"); });
  bannerView.AddFailedToLoadHandler([log](const std::string& message) {
    log->Info("HandleFailedToReceiveAd event received with message: " + message);
  });
  bannerView.AddOpeningHandler([log] { log->Info("HandleAdOpened event received"); });
  bannerView.AddClosedHandler([log] { log->Info("HandleAdClosed event received"); });
  bannerView.AddLeavingApplicationHandler(
      [log] { log->Info("HandleAdLeavingApplication event received"); });
  // Loading comes last so that its outcome finds the handlers already attached.
  bannerView.LoadAd(adsdk::AdRequest::Builder().Build());
}

void AdmobBanner::ShowBanner() {
  if (bannerView) bannerView.Show();
}

void AdmobBanner::HideBanner() {
  if (bannerView) bannerView.Hide();
}

void AdCalls::ShowBanner() {
  // Callers need not know whether a banner component exists: without one the request is dropped.
  if (AdmobBanner::Inst) AdmobBanner::Inst->ShowBanner();
}

void AdCalls::HideBanner() {
  if (AdmobBanner::Inst) AdmobBanner::Inst->HideBanner();
}

}  // namespace game
