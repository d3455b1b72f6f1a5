// Two interstitial slots: reloaded at each puzzle start, the first loaded one shown after a
// solved level.
#include "engine/engine.h"
#include "game/ads/ad_calls.h"
#include "game/ads/ad_controllers.h"
#include "game/instance.h"
#include "game/progress/progress.h"
#include "game/services.h"

namespace game {

InterAdsDouble::InterAdsDouble() = default;

// The initialiser list leaves out the interstitials, so a copy begins with default-constructed
// slots and must request its own ads. The unit ids are copied, and the events pass on clones of
// their bindings.
InterAdsDouble::InterAdsDouble(const InterAdsDouble& other)
    : ComponentOf<InterAdsDouble>(other),
      adUnitIds(other.adUnitIds),
      OnAdLoadedEvent(other.OnAdLoadedEvent.CloneBindings()),
      OnAdFailedToLoadEvent(other.OnAdFailedToLoadEvent.CloneBindings()),
      OnAdOpeningEvent(other.OnAdOpeningEvent.CloneBindings()),
      OnAdFailedToShowEvent(other.OnAdFailedToShowEvent.CloneBindings()),
      OnUserEarnedRewardEvent(other.OnUserEarnedRewardEvent.CloneBindings()),
      OnAdClosedEvent(other.OnAdClosedEvent.CloneBindings()),
      OnAdLeavingApplicationEvent(other.OnAdLeavingApplicationEvent.CloneBindings()) {}

// Binds the call lists of the events and nothing else; the unit ids come from the configuration in
// Awake.
void InterAdsDouble::Bind(engine::FieldBinder& b) {
  b.Calls("OnAdLoadedEvent", OnAdLoadedEvent.calls);
  b.Calls("OnAdFailedToLoadEvent", OnAdFailedToLoadEvent.calls);
  b.Calls("OnAdOpeningEvent", OnAdOpeningEvent.calls);
  b.Calls("OnAdFailedToShowEvent", OnAdFailedToShowEvent.calls);
  b.Calls("OnUserEarnedRewardEvent", OnUserEarnedRewardEvent.calls);
  b.Calls("OnAdClosedEvent", OnAdClosedEvent.calls);
  b.Calls("OnAdLeavingApplicationEvent", OnAdLeavingApplicationEvent.calls);
}

void InterAdsDouble::Awake() {
  adUnitIds = ServicesOf(engine()).config.interstitialUnits;
  ClaimInstance(Inst, *this, Lifetime::Run);
}

bool InterAdsDouble::IsThisInterAvailable(int i) const {
  const auto& ad = interstitials.at(static_cast<size_t>(i));
  // An empty slot, one still loading and one whose load failed all count as unavailable, and
  // CreateAds treats them alike.
  return ad && ad.IsLoaded();
}

void InterAdsDouble::ReRequest(int i) {
  adsdk::Simulation* ads = ServicesOf(engine()).ads;
  if (ads == nullptr) return;
  auto& slot = interstitials.at(static_cast<size_t>(i));
  if (slot) slot.Destroy();
  slot = adsdk::InterstitialAd(ads->Mobile(), adUnitIds.at(static_cast<size_t>(i)));
  auto self = Self<InterAdsDouble>();
  // Turns a pointer to one of the event members into a handler. The handler holds a handle to the
  // component and looks it up on each call, so an ad that reports after the component is gone
  // raises nothing.
  auto raise = [self](engine::Event InterAdsDouble::*event) {
    return [self, event] {
      if (InterAdsDouble* c = self.get()) (c->*event).Invoke();
    };
  };
  slot.AddLoadedHandler(raise(&InterAdsDouble::OnAdLoadedEvent));
  // This callback brings a message, which the events do not take, so the wrapper drops it.
  slot.AddFailedToLoadHandler(
      [f = raise(&InterAdsDouble::OnAdFailedToLoadEvent)](const std::string&) { f(); });
  slot.AddOpeningHandler(raise(&InterAdsDouble::OnAdOpeningEvent));
  slot.AddClosedHandler(raise(&InterAdsDouble::OnAdClosedEvent));
  slot.AddLeavingApplicationHandler(raise(&InterAdsDouble::OnAdLeavingApplicationEvent));
  // The handlers must be in place before loading starts, or an early result could go unheard.
  slot.LoadAd(adsdk::AdRequest::Builder().Build());
}

void InterAdsDouble::ShowInterstitialAd(int i) {
  auto& slot = interstitials.at(static_cast<size_t>(i));
  if (slot && slot.IsLoaded()) {
    slot.Show();
    slot.Destroy();
  } else {
    engine().log().Info("Interstitial ad is not ready yet");
  }
}

void InterAdsDouble::DestroyInterstitialAd() {
  for (auto& slot : interstitials)
    if (slot) slot.Destroy();
}

void AdCalls::CreateAds() {
  if (!InterAdsDouble::Inst) return;
  InterAdsDouble& ads = *InterAdsDouble::Inst;
  const int count = ads.GetTotalInterAds();
  // A slot with a loaded ad is left alone, so an ad that was fetched but not yet shown is kept for
  // later.
  for (int i = 0; i < count; ++i)
    if (!ads.IsThisInterAvailable(i)) ads.ReRequest(i);
}

void AdCalls::ShowAds() {
  if (!InterAdsDouble::Inst) return;
  InterAdsDouble& ads = *InterAdsDouble::Inst;
  const int count = ads.GetTotalInterAds();
  // The lower index wins: slot 1 is shown just when slot 0 has nothing loaded. The return keeps it
  // to one ad per call.
  for (int i = 0; i < count; ++i) {
    if (ads.IsThisInterAvailable(i)) {
      ads.ShowInterstitialAd(i);
      return;
    }
  }
  // Reached when neither slot was loaded. Nothing is shown this time; the new requests serve a
  // later call.
  CreateAds();
}

}  // namespace game
