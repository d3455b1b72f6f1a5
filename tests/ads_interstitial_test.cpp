// The pair of interstitial slots: which slot is shown, which slots a puzzle start reloads, and
// the interstitial offered after a solved level.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/ads/ad_controllers.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/services.h"
#include "support/game_harness.h"

namespace {

using adsdk::AdFormat;
using adsdk::AdState;
using game::Common;
using game::GameScene;
using game::InterAdsDouble;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

// ShowInterstitialAd logs this once for each call on a slot without a loaded ad. Common::ShowAds
// with neither slot loaded must stay silent instead, so tests check for both its presence and its
// absence.
constexpr const char* kNotReady = "Interstitial ad is not ready yet";

InterAdsDouble& Slots() {
  return *InterAdsDouble::Inst;
}

// Takes no harness and goes through the current engine, so a GameHarness has to be alive when it
// is called. at() throws for a slot that the config has no unit for.
const std::string& Unit(int slot) {
  return game::ServicesOf(engine::Engine::Current()).config.interstitialUnits.at(slot);
}

// The ad unit of the interstitial on screen, or "" when none is up.
std::string OnScreen(GameHarness& h) {
  const auto screen = h.game->ads().Screen();
  // A rewarded video on screen also gives "", so a comparison with "" proves only that no
  // interstitial is up.
  if (!screen.fullscreen || screen.fullscreen->kind != adsdk::FullscreenKind::Interstitial)
    return "";
  return screen.fullscreen->adId;
}

// The puzzle on antonyms level 2 with both slots loaded.
void OpenPuzzleWithBothSlotsLoaded(GameHarness& h) {
  h.StartRunThenPuzzle(0, 1, 0);
  h.headless.RunFor(0.5);
  // A failed ASSERT returns from this helper only; the calling test runs on.
  ASSERT_TRUE(Slots().IsThisInterAvailable(0));
  ASSERT_TRUE(Slots().IsThisInterAvailable(1));
}

HarnessOptions UntilClosed() {
  HarnessOptions o;
  o.ads.interstitialSeconds.reset();  // stays up until the player closes it
  return o;
}

TEST(AdsInterstitial, NothingIsRequestedBeforeThePuzzleStarts) {
  GameHarness h;
  h.StartAtTitle();
  // The total counts slots, not ads: it is 2 before anything is requested and is still 2 after the
  // refused shows below.
  EXPECT_EQ(Slots().GetTotalInterAds(), 2);
  h.headless.RunFor(2);
  EXPECT_EQ(h.CountAds(AdFormat::Interstitial, AdState::Loading) +
                h.CountAds(AdFormat::Interstitial, AdState::Loaded),
            0);
  const size_t mark = h.log.lines().size();
  Slots().ShowInterstitialAd(0);
  Slots().ShowInterstitialAd(1);
  EXPECT_EQ(h.LinesSince(mark), (std::vector<std::string>{kNotReady, kNotReady}));
  EXPECT_EQ(OnScreen(h), "");
  EXPECT_EQ(Slots().GetTotalInterAds(), 2);
}

TEST(AdsInterstitial, PuzzleStartLoadsBothSlotsWithTheirOwnUnits) {
  GameHarness h;
  h.StartRunThenPuzzle(0, 1, 0);
  // Counting by ad unit tells a correct start, one load per unit, from two loads for the same unit
  // or a slot that is requested twice.
  std::map<std::string, int> loading;
  for (const auto& ad : h.game->ads().Debug().mobileAds)
    if (ad.format == AdFormat::Interstitial && ad.state == AdState::Loading) ++loading[ad.adUnitId];
  EXPECT_EQ(loading, (std::map<std::string, int>{{Unit(0), 1}, {Unit(1), 1}}));
  EXPECT_NE(Unit(0), Unit(1));
  // Still loading: not shown, only logged.
  const size_t mark = h.log.lines().size();
  Slots().ShowInterstitialAd(1);
  EXPECT_EQ(h.LinesSince(mark), std::vector<std::string>{kNotReady});
  h.headless.RunFor(0.5);
  EXPECT_TRUE(Slots().IsThisInterAvailable(0));
  EXPECT_TRUE(Slots().IsThisInterAvailable(1));
  EXPECT_EQ(Slots().GetTotalInterAds(), 2);
}

TEST(AdsInterstitial, SlotZeroThenSlotOneThenBothReloaded) {
  // The ads must stay up until the test closes them, so that each ShowAds call meets a known
  // screen.
  GameHarness h(UntilClosed());
  OpenPuzzleWithBothSlotsLoaded(h);
  auto& ads = h.game->ads();
  Common::ShowAds();
  EXPECT_EQ(OnScreen(h), Unit(0));
  // The slot gives up its object as soon as the ad is shown, while that ad is still on screen.
  // That is why the slot needs a new request before it can show again.
  EXPECT_EQ(Slots().interstitials[0].State(), AdState::Destroyed) << "released once shown";
  EXPECT_FALSE(Slots().IsThisInterAvailable(0)) << "a shown slot is not available";
  EXPECT_TRUE(Slots().IsThisInterAvailable(1));
  ads.CloseFullscreen();
  h.headless.RunFrame();
  Common::ShowAds();
  EXPECT_EQ(OnScreen(h), Unit(1));
  ads.CloseFullscreen();
  h.headless.RunFrame();
  EXPECT_EQ(h.CountAds(AdFormat::Interstitial, AdState::Loading), 0) << "no handler reloads";

  const size_t mark = h.log.lines().size();
  // Both slots are used up by now. This third call shows nothing and logs nothing, but it starts a
  // load for each slot, and half a second later both are available again.
  Common::ShowAds();
  EXPECT_EQ(OnScreen(h), "");
  EXPECT_EQ(h.LinesSince(mark), std::vector<std::string>{});
  EXPECT_EQ(h.CountAds(AdFormat::Interstitial, AdState::Loading), 2);
  h.headless.RunFor(0.5);
  EXPECT_TRUE(Slots().IsThisInterAvailable(0));
  EXPECT_TRUE(Slots().IsThisInterAvailable(1));
  EXPECT_EQ(Slots().GetTotalInterAds(), 2);
}

TEST(AdsInterstitial, OnlySlotOneLoadedShowsSlotOne) {
  GameHarness h;
  OpenPuzzleWithBothSlotsLoaded(h);
  // Sends the loaded slot 0 back to loading, which leaves slot 1 as the only one that ShowAds can
  // use.
  Slots().ReRequest(0);
  ASSERT_FALSE(Slots().IsThisInterAvailable(0));
  Common::ShowAds();
  EXPECT_EQ(OnScreen(h), Unit(1));
  EXPECT_EQ(Slots().interstitials[0].State(), AdState::Loading) << "slot 0 is left to load";
}

TEST(AdsInterstitial, StartWithSlotZeroShownReloadsOnlySlotZero) {
  GameHarness h(UntilClosed());
  OpenPuzzleWithBothSlotsLoaded(h);
  Common::ShowAds();
  h.game->ads().CloseFullscreen();
  h.headless.RunFrame();
  // A copy refers to the same ad as the slot. It can still be asked for its state after the start,
  // which shows whether slot 1 was left alone or given a new object.
  const adsdk::InterstitialAd slotOne = Slots().interstitials[1];
  h.Load("GameScene");
  EXPECT_EQ(Slots().interstitials[0].State(), AdState::Loading);
  EXPECT_EQ(slotOne.State(), AdState::Loaded) << "slot 1 keeps its object and its ad";
  EXPECT_EQ(Slots().interstitials[1].State(), AdState::Loaded);
  EXPECT_EQ(h.CountAds(AdFormat::Interstitial, AdState::Loading), 1);
}

TEST(AdsInterstitial, StartWhileASlotLoadsRestartsItsLoad) {
  HarnessOptions o;
  o.ads.loadLatencySeconds = 1;
  GameHarness h(o);
  h.StartRunThenPuzzle(0, 1, 0, 2.0);  // the puzzle starts at 2 s: slots due at 3 s
  int loaded = 0;
  // Added while the first loads are still running, so it would also hear them if they completed
  // after being abandoned.
  Slots().OnAdLoadedEvent.AddListener([&] { ++loaded; });
  const adsdk::InterstitialAd firstZero = Slots().interstitials[0];
  const adsdk::InterstitialAd firstOne = Slots().interstitials[1];
  h.headless.RunFor(0.5);
  h.Load("GameScene");  // 2.5 s: both loads abandoned, new ones due at 3.5 s
  EXPECT_EQ(firstZero.State(), AdState::Destroyed);
  EXPECT_EQ(firstOne.State(), AdState::Destroyed);
  // This reaches 3.4 s. The abandoned loads were due at 3 s, so a count of 0 shows that they raise
  // nothing, and the last 0.1 s brings the two new ones.
  h.headless.RunFor(0.9);
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(Slots().IsThisInterAvailable(0));
  h.headless.RunFor(0.1);
  EXPECT_EQ(loaded, 2);
  EXPECT_TRUE(Slots().IsThisInterAvailable(0));
  EXPECT_TRUE(Slots().IsThisInterAvailable(1));
}

TEST(AdsInterstitial, EachNetworkEventRaisesItsOwnEngineEvent) {
  GameHarness h(UntilClosed());
  h.StartRunThenPuzzle(0, 1, 0);
  std::map<std::string, int> raised;
  // The listener captures name by value because the parameter is gone once count returns, while
  // the listener stays on the event. The map of counts is captured by reference so that all
  // listeners add to the same one.
  auto count = [&](engine::Event& event, const char* name) {
    event.AddListener([&raised, name] { ++raised[name]; });
  };
  InterAdsDouble& slots = Slots();
  count(slots.OnAdLoadedEvent, "loaded");
  count(slots.OnAdFailedToLoadEvent, "failed to load");
  count(slots.OnAdOpeningEvent, "opening");
  count(slots.OnAdFailedToShowEvent, "failed to show");
  count(slots.OnUserEarnedRewardEvent, "earned reward");
  count(slots.OnAdClosedEvent, "closed");
  count(slots.OnAdLeavingApplicationEvent, "leaving application");
  h.headless.RunFor(0.5);
  // An event that was not raised has no key, so comparing whole maps also proves that none of the
  // other events fired.
  EXPECT_EQ(raised, (std::map<std::string, int>{{"loaded", 2}}));
  Common::ShowAds();
  h.headless.RunFrame();
  ASSERT_TRUE(h.game->ads().ClickFullscreen());
  h.headless.RunFrame();
  h.game->ads().CloseFullscreen();
  h.headless.RunFrame();
  EXPECT_EQ(raised, (std::map<std::string, int>{
                        {"loaded", 2}, {"opening", 1}, {"leaving application", 1}, {"closed", 1}}));
  h.game->ads().SetFill(adsdk::Network::Mobile, adsdk::Fill::Never());
  Common::CreateAds();  // slot 0 only: slot 1 is still loaded
  h.headless.RunFor(0.5);
  // Slot 0 was shown and is the only one requested again, so the network without fill reports
  // exactly one failure and the loaded count stays at 2.
  EXPECT_EQ(raised["failed to load"], 1);
  EXPECT_EQ(raised["loaded"], 2);
  // count() leaves the map as it is, whereas the brackets used above would add a zero entry for a
  // missing name.
  EXPECT_EQ(raised.count("failed to show"), 0u);
  EXPECT_EQ(raised.count("earned reward"), 0u);
}

TEST(AdsInterstitial, SolvedLevelOffersTheInterstitialAtTwoPointSixSeconds) {
  GameHarness h;
  h.StartRunThenPuzzle(0, 1, 0);
  // Gives both slots time to load; otherwise the offer after the solved level would find nothing
  // to show.
  h.headless.RunFor(0.5);
  const auto path = GameScene::Inst->AnswerPath();
  h.DragAlong(path);
  ASSERT_EQ(h.log.Count("Done."), 1);
  h.headless.RunFor(2.5);  // the level-complete panel opens
  // Stops at 2.59 s after the solution, just before the offer. The next 0.01 s reaches 2.6 s, so
  // the two checks pin the delay from both sides.
  h.headless.RunFor(0.09);
  EXPECT_EQ(OnScreen(h), "");
  h.headless.RunFor(0.01);
  EXPECT_EQ(OnScreen(h), Unit(0));
  EXPECT_TRUE(Slots().IsThisInterAvailable(1));
}

TEST(AdsInterstitial, NothingLoadedAfterASolvedLevelReloadsBothAndShowsNothing) {
  HarnessOptions o;
  o.ads.mobileFill = adsdk::Fill::Never();
  GameHarness h(o);
  h.StartRunThenPuzzle(0, 1, 0);
  h.headless.RunFor(0.5);
  // Both first requests must have failed already. The two loads counted at the end can then only
  // come from the offer after the solved level.
  ASSERT_EQ(h.CountAds(AdFormat::Interstitial, AdState::FailedToLoad), 2);
  const auto path = GameScene::Inst->AnswerPath();
  h.DragAlong(path);
  h.headless.RunFor(2.5);
  h.headless.RunFor(0.1);
  EXPECT_EQ(OnScreen(h), "");
  EXPECT_EQ(h.CountAds(AdFormat::Interstitial, AdState::Loading), 2);
  EXPECT_EQ(h.log.Count(kNotReady), 0);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 5) << "an ad failure changes no coins";
}

}  // namespace
