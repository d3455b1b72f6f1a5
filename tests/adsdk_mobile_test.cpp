// The mobile network's ad objects on the virtual clock: loads, fill, outcomes, destroy, drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adsdk/simulation.h"
#include "support/param_name.h"

namespace {

using adsdk::AdRequest;
using adsdk::AdState;
using adsdk::BannerView;
using adsdk::Fill;
using adsdk::InterstitialAd;
using adsdk::Network;
using adsdk::RewardedAd;
using adsdk::RewardedOutcome;
using adsdk::Simulation;

// Event lines such as "loaded@0.5", shared so they outlive the ad objects that write them.
using EventLog = std::shared_ptr<std::vector<std::string>>;

// Default stream formatting drops trailing zeros and keeps six significant digits, so 2.0 becomes
// "@2" and 1.49 becomes "@1.49". The expected lines in the tests rely on this.
std::string Stamp(const std::string& what, double t) {
  std::ostringstream out;
  out << what << "@" << t;
  return out.str();
}

// Subscribes to every event an ad object offers, writing stamped lines to the log.
template <typename Ad>
void Track(Ad& ad, Simulation& sim, const EventLog& log, const std::string& prefix = "") {
  // The log is captured by value, which shares ownership, but the simulation by reference, so it
  // must still exist whenever a handler runs. The time is read on delivery: an event due at 3.5
  // but delivered by Update(10) is stamped 10.
  auto line = [&sim, log, prefix](const std::string& what) {
    log->push_back(Stamp(prefix + what, sim.Now()));
  };
  ad.AddLoadedHandler([line] { line("loaded"); });
  ad.AddFailedToLoadHandler([line](const std::string& m) { line("failed to load: " + m); });
  ad.AddOpeningHandler([line] { line("opening"); });
  ad.AddClosedHandler([line] { line("closed"); });
  // The branch not taken is discarded for the given ad type, so each one may name handlers that
  // only its own kinds of ad offer.
  if constexpr (std::is_same_v<Ad, RewardedAd>) {
    ad.AddFailedToShowHandler([line](const std::string& m) { line("failed to show: " + m); });
    ad.AddUserEarnedRewardHandler([line](const adsdk::Reward& r) {
      std::ostringstream out;
      out << "reward " << r.amount << " " << r.type;
      line(out.str());
    });
  } else {
    ad.AddLeavingApplicationHandler([line] { line("leaving"); });
  }
}

// Fixture for the loading rules that banners, interstitials and rewarded videos share. Each test
// body is compiled once per ad type.
template <typename Ad>
class AdsdkLoadTest : public ::testing::Test {
 protected:
  // Returning the ad by value is fine after subscribing, because the handlers hold the log and the
  // simulation but no reference to the ad itself.
  Ad Make(const std::string& unit) {
    Ad ad(sim.Mobile(), unit);
    Track(ad, sim, log);
    return ad;
  }
  Simulation sim;
  EventLog log = std::make_shared<std::vector<std::string>>();
};

using AdKinds = ::testing::Types<BannerView, InterstitialAd, RewardedAd>;
// Since the fixture is a template, the test bodies must reach its members through this->, or the
// names would not be found.
TYPED_TEST_SUITE(AdsdkLoadTest, AdKinds);

// None of these tests initialise the network: objects load without it.
TYPED_TEST(AdsdkLoadTest, LoadCompletesAfterTheLatencyOnTheVirtualClock) {
  auto ad = this->Make("unit-a");
  // Moves the clock off zero first, so that a latency counted from the start of the simulation
  // instead of from LoadAd would show. The load begins at 1.0 and is due at 1.5: nothing at 1.49,
  // the event exactly at 1.5.
  this->sim.Update(1.0);
  ad.LoadAd(AdRequest::Builder().Build());
  EXPECT_EQ(ad.State(), AdState::Loading);
  this->sim.Update(1.49);
  EXPECT_TRUE(this->log->empty());
  this->sim.Update(1.5);
  EXPECT_EQ(*this->log, std::vector<std::string>{"loaded@1.5"});
  EXPECT_EQ(ad.State(), AdState::Loaded);
}

// A refusal takes the same latency as a success: the failure is delivered at 0.5, not inside
// LoadAd.
TYPED_TEST(AdsdkLoadTest, NoFillEndsInFailedToLoadNamingTheUnit) {
  this->sim.SetFill(Network::Mobile, Fill::Never());
  auto ad = this->Make("unit-b");
  ad.LoadAd(AdRequest::Builder().Build());
  this->sim.Update(0.5);
  ASSERT_EQ(this->log->size(), 1u);
  EXPECT_NE((*this->log)[0].find("failed to load: "), std::string::npos);
  EXPECT_NE((*this->log)[0].find("'unit-b'"), std::string::npos);
  EXPECT_EQ(ad.State(), AdState::FailedToLoad);
}

TYPED_TEST(AdsdkLoadTest, ASecondLoadRestartsTheFirst) {
  auto ad = this->Make("unit-c");
  ad.LoadAd(AdRequest::Builder().Build());
  this->sim.Update(0.3);
  ad.LoadAd(AdRequest::Builder().Build());
  this->sim.Update(0.6);
  EXPECT_TRUE(this->log->empty());
  this->sim.Update(0.8);
  EXPECT_EQ(*this->log, std::vector<std::string>{"loaded@0.8"});
}

TYPED_TEST(AdsdkLoadTest, DroppingAnAdWhileItLoadsCancelsItsEvents) {
  {
    // The inner block ends the ad's life while its load is pending. The simulation must then
    // forget the object, which the empty debug list confirms.
    auto ad = this->Make("unit-d");
    ad.LoadAd(AdRequest::Builder().Build());
  }
  this->sim.Update(10);
  EXPECT_TRUE(this->log->empty());
  EXPECT_TRUE(this->sim.Debug().mobileAds.empty());
}

TYPED_TEST(AdsdkLoadTest, AHandleThatOutlivesTheSimulationDoesNothing) {
  // Declared outside the block so that it outlives the simulation it is later attached to.
  TypeParam ad;
  {
    Simulation other;
    ad = TypeParam(other.Mobile(), "unit-e");
    ad.LoadAd(AdRequest::Builder().Build());
  }
  ad.LoadAd(AdRequest::Builder().Build());
  ad.Show();
  EXPECT_EQ(ad.State(), AdState::Loading);  // frozen where the simulation left it
  // A default-constructed handle belongs to no network. Loading through it has no effect, it
  // reports Destroyed and it converts to false.
  TypeParam empty;
  empty.LoadAd(AdRequest::Builder().Build());
  EXPECT_EQ(empty.State(), AdState::Destroyed);
  EXPECT_FALSE(empty);
}

class AdsdkMobileTest : public ::testing::Test {
 protected:
  // Creates an ad, subscribes the log and advances the clock by exactly the load latency. Each
  // call therefore costs time, 0.5 s by default, and also delivers whatever else falls due
  // meanwhile. Tests with several ads must count this in: the second ad is loaded at 1, the third
  // at 1.5.
  template <typename Ad>
  Ad Loaded(const std::string& unit, const std::string& prefix = "") {
    Ad ad(sim.Mobile(), unit);
    Track(ad, sim, log, prefix);
    ad.LoadAd(AdRequest::Builder().Build());
    sim.Update(sim.Now() + sim.Behaviour().loadLatencySeconds);
    return ad;
  }
  Simulation sim;
  EventLog log = std::make_shared<std::vector<std::string>>();
};

// The prefixes tell the two ads apart in the shared log. Show and CloseFullscreen only queue their
// events, so opening appears at the update to 1.2 and closed at the one to 1.3.
TEST_F(AdsdkMobileTest, EventsReachOnlyTheirOwnObject) {
  auto first = Loaded<InterstitialAd>("one", "1 ");
  auto second = Loaded<InterstitialAd>("two", "2 ");
  first.Show();
  sim.Update(1.2);
  sim.CloseFullscreen();
  sim.Update(1.3);
  EXPECT_EQ(*log, (std::vector<std::string>{"1 loaded@0.5", "2 loaded@1", "1 opening@1.2",
                                            "1 closed@1.3"}));
  EXPECT_TRUE(second.IsLoaded());
}

struct RewardedCase {
  RewardedOutcome outcome;
  // The lines expected after the log is cleared, so the loaded event is not among them.
  std::vector<std::string> events;
  // Whether the video takes over the screen at all; a failed show never does.
  bool onScreen;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as RewardedCase.
void PrintTo(const RewardedCase& c, std::ostream* out) {
  *out << adsdk::ToString(c.outcome);
}

class AdsdkRewardedOutcomeTest : public AdsdkMobileTest,
                                 public ::testing::WithParamInterface<RewardedCase> {};

// The video is shown at 0.5 and lasts 5 s by default, so it ends at 5.5. At 3.5 that leaves the
// 2.0 s checked below. The opening event is stamped 3.5 because that is the first update after
// Show.
TEST_P(AdsdkRewardedOutcomeTest, EachOutcomeArrivesAtTheVideoEnd) {
  sim.Behaviour().rewardedOutcome = GetParam().outcome;
  auto ad = Loaded<RewardedAd>("video");  // loaded at 0.5
  log->clear();
  ad.Show();
  EXPECT_FALSE(ad.IsLoaded());
  EXPECT_EQ(sim.Screen().fullscreen.has_value(), GetParam().onScreen);
  sim.Update(3.5);
  if (GetParam().onScreen) {
    ASSERT_TRUE(sim.Screen().fullscreen);
    EXPECT_DOUBLE_EQ(*sim.Screen().fullscreen->remainingSeconds, 2.0);
    EXPECT_EQ(sim.Screen().fullscreen->kind, adsdk::FullscreenKind::RewardedVideo);
  }
  sim.Update(5.5);
  EXPECT_EQ(*log, GetParam().events);
  EXPECT_FALSE(sim.Screen().fullscreen);
  // A failed show uses up the ad too, so this state and the refusal below hold for every outcome.
  EXPECT_EQ(ad.State(), AdState::Shown);
  ad.Show();  // a shown video cannot play twice
  sim.Update(6);
  EXPECT_EQ(log->back(), "failed to show: The rewarded ad has already been shown@6");
}

// The reward comes before closed, though both carry the same time. The failure has no video end to
// wait for and arrives with the first update after Show.
INSTANTIATE_TEST_SUITE_P(
    Adsdk, AdsdkRewardedOutcomeTest,
    ::testing::Values(
        RewardedCase{RewardedOutcome::EarnedThenClosed,
                     {"opening@3.5", "reward 10 coins@5.5", "closed@5.5"},
                     true},
        RewardedCase{RewardedOutcome::ClosedBeforeReward, {"opening@3.5", "closed@5.5"}, true},
        RewardedCase{RewardedOutcome::FailedToShow,
                     {"failed to show: The video could not be played (simulated failure)@3.5"},
                     false}),
                         test_support::PrintedName());

// The override is used up by the first video; the second falls back to the configured outcome and
// pays. One update covers each whole video, so its opening and closed events share a time: shown
// at 0.5 and over at 5.5, then shown at 6 and over at 11.
TEST_F(AdsdkMobileTest, NextOutcomeAppliesToOneVideoOnly) {
  sim.SetNextRewardedOutcome(RewardedOutcome::ClosedBeforeReward);
  auto first = Loaded<RewardedAd>("video", "1 ");
  first.Show();
  sim.Update(5.5);
  auto second = Loaded<RewardedAd>("video", "2 ");
  second.Show();
  sim.Update(11);
  EXPECT_EQ(*log,
            (std::vector<std::string>{"1 loaded@0.5", "1 opening@5.5", "1 closed@5.5", "2 loaded@6",
                                      "2 opening@11", "2 reward 10 coins@11", "2 closed@11"}));
}

TEST_F(AdsdkMobileTest, ClosingAVideoEarlyPaysNothing) {
  auto ad = Loaded<RewardedAd>("video");
  log->clear();
  ad.Show();
  sim.Update(2);
  EXPECT_TRUE(sim.CloseFullscreen());
  EXPECT_FALSE(sim.Screen().fullscreen);  // gone at once; the event follows at the next frame
  EXPECT_TRUE(std::find(log->begin(), log->end(), "closed@2") == log->end());
  sim.Update(2.1);
  // Goes well past 5.5, where the video would have ended by itself, to prove that the cancelled
  // end brings no late reward or second closed event.
  sim.Update(20);
  EXPECT_EQ(*log, (std::vector<std::string>{"opening@2", "closed@2.1"}));
  EXPECT_FALSE(sim.CloseFullscreen());
}

// Once on screen, a video belongs to the simulation rather than to the handle. The assignment
// destroys the old handle, yet its handlers still get the reward. The new object has none
// attached, so every line in the log comes from the old one.
TEST_F(AdsdkMobileTest, ADroppedVideoOnScreenStillReportsItsOutcome) {
  auto ad = Loaded<RewardedAd>("video");
  ad.Show();
  ad = RewardedAd(sim.Mobile(), "video");  // the game replaces its object mid-video
  sim.Update(5.5);
  EXPECT_EQ(*log, (std::vector<std::string>{"loaded@0.5", "opening@5.5", "reward 10 coins@5.5",
                                            "closed@5.5"}));
}

TEST_F(AdsdkMobileTest, InterstitialDestroyedRightAfterShowStaysUntilClosed) {
  sim.Behaviour().interstitialSeconds.reset();  // until the player closes it
  auto ad = Loaded<InterstitialAd>("slot0");
  ad.Show();
  ad.Destroy();
  ad.Destroy();  // the next reload of the slot destroys it again
  EXPECT_FALSE(ad.IsLoaded());
  EXPECT_EQ(ad.State(), AdState::Destroyed);
  sim.Update(100);
  auto screen = sim.Screen();
  ASSERT_TRUE(screen.fullscreen);
  EXPECT_EQ(screen.fullscreen->kind, adsdk::FullscreenKind::Interstitial);
  EXPECT_FALSE(screen.fullscreen->remainingSeconds);
  EXPECT_NE(screen.fullscreen->label.find("SAMPLE AD"), std::string::npos);
  // A destroyed ad stays in the live list as long as it is on screen.
  ASSERT_EQ(sim.Debug().mobileAds.size(), 1u);
  EXPECT_TRUE(sim.Debug().mobileAds[0].onScreen);
  // The click and the close are both queued before the next update, which delivers them in that
  // order: leaving, then closed.
  EXPECT_TRUE(sim.ClickFullscreen());
  EXPECT_TRUE(sim.CloseFullscreen());
  sim.Update(101);
  EXPECT_EQ(*log,
            (std::vector<std::string>{"loaded@0.5", "opening@100", "leaving@101", "closed@101"}));
  ad.LoadAd(AdRequest::Builder().Build());  // a destroyed object stays destroyed
  ad.Show();
  sim.Update(200);
  EXPECT_EQ(log->size(), 4u);
  EXPECT_FALSE(sim.Screen().fullscreen);
}

// Shown at 0.5 with the default length of 3 s, the ad is still up at 3.4 and gone at 3.5. The
// reload made at 3.5 is ready at 4.
TEST_F(AdsdkMobileTest, TimedInterstitialClosesItself) {
  auto ad = Loaded<InterstitialAd>("slot0");
  ad.Show();
  sim.Update(3.4);
  EXPECT_TRUE(sim.Screen().fullscreen);
  sim.Update(3.5);
  EXPECT_FALSE(sim.Screen().fullscreen);
  EXPECT_EQ(*log, (std::vector<std::string>{"loaded@0.5", "opening@3.4", "closed@3.5"}));
  EXPECT_EQ(ad.State(), AdState::Shown);
  ad.LoadAd(AdRequest::Builder().Build());  // a closed interstitial may load again
  sim.Update(4);
  EXPECT_TRUE(ad.IsLoaded());
}

// Unlike a dropped ad, the handle still exists here, so it is Destroy itself that must cancel the
// pending load.
TEST_F(AdsdkMobileTest, DestroyWhileLoadingCancelsTheLoad) {
  InterstitialAd ad(sim.Mobile(), "slot1");
  Track(ad, sim, log);
  ad.LoadAd(AdRequest::Builder().Build());
  ad.Destroy();
  sim.Update(5);
  EXPECT_TRUE(log->empty());
  EXPECT_FALSE(ad.IsLoaded());
}

// The two kinds refuse differently. The interstitial has no failed-to-show event, so it stays
// silent and remains loaded for a later try, while the rewarded video reports the failure.
TEST_F(AdsdkMobileTest, OnlyOneFullscreenAdAtATime) {
  auto video = Loaded<RewardedAd>("video", "v ");
  auto inter = Loaded<InterstitialAd>("slot0", "i ");
  auto second = Loaded<RewardedAd>("video", "w ");
  log->clear();
  video.Show();
  inter.Show();
  second.Show();
  // The clock already stands at 1.5 after three loads; updating to the same time moves nothing but
  // delivers the queued events.
  sim.Update(1.5);
  EXPECT_TRUE(inter.IsLoaded());
  EXPECT_EQ(*log, (std::vector<std::string>{
                      "v opening@1.5", "w failed to show: Another full-screen ad is showing@1.5"}));
  EXPECT_EQ(sim.Screen().fullscreen->adId, "video");
}

TEST_F(AdsdkMobileTest, AHandlerThatReloadsOnEveryFailureWaitsForTheNextFrame) {
  // With no latency the retry is due the moment it is made. If an update also ran work queued by
  // its own handlers, this one would never return; instead each update delivers one failure.
  sim.Behaviour().loadLatencySeconds = 0;
  sim.SetFill(Network::Mobile, Fill::Never());
  InterstitialAd ad(sim.Mobile(), "slot0");
  int failures = 0;
  ad.AddFailedToLoadHandler([&](const std::string&) {
    ++failures;
    ad.LoadAd(AdRequest::Builder().Build());
  });
  ad.LoadAd(AdRequest::Builder().Build());
  sim.Update(0);
  EXPECT_EQ(failures, 1);
  sim.Update(0);
  EXPECT_EQ(failures, 2);
}

TEST(AdsdkFillTest, AChanceIsDrawnFromTheSimulationsOwnSeededGenerator) {
  // Every call builds a fresh simulation, so the string of 400 results depends only on the seed
  // and on how many numbers are drawn.
  auto pattern = [](uint64_t seed, bool interleaveCertainLoads) {
    adsdk::BehaviourConfig config;
    config.seed = seed;
    Simulation sim(config);
    std::string result;
    for (int i = 0; i < 400; ++i) {
      if (interleaveCertainLoads) {  // "always" and "never" must not take a number
        sim.SetFill(Network::Mobile, i % 2 ? Fill::Always() : Fill::Never());
        InterstitialAd certain(sim.Mobile(), "x");
        certain.LoadAd(AdRequest::Builder().Build());
        // One second is longer than the default latency of 0.5, so each load is settled before the
        // next begins.
        sim.Update(sim.Now() + 1);
      }
      sim.SetFill(Network::Mobile, Fill::Chance(0.3));
      InterstitialAd ad(sim.Mobile(), "x");
      ad.LoadAd(AdRequest::Builder().Build());
      sim.Update(sim.Now() + 1);
      result += ad.IsLoaded() ? '1' : '0';
    }
    return result;
  };
  std::string seven = pattern(7, false);
  EXPECT_EQ(seven, pattern(7, false));
  EXPECT_EQ(seven, pattern(7, true));
  EXPECT_NE(seven, pattern(8, false));
  auto filled = std::count(seven.begin(), seven.end(), '1');
  // A chance of 0.3 gives about 120 fills in 400 loads, with a standard deviation near 9. The
  // bounds of 88 and 152 lie some 3.5 deviations away, and the fixed seed gives the same count on
  // each run.
  EXPECT_GT(filled, 400 * 0.22);
  EXPECT_LT(filled, 400 * 0.38);
}

// Visibility and loading are independent: Hide is remembered while the load runs, and the banner
// is drawn only when it is both loaded and visible.
TEST_F(AdsdkMobileTest, BannerHiddenBeforeItLoadsStaysHiddenUntilShown) {
  EXPECT_FALSE(sim.Screen().banner);
  BannerView banner(sim.Mobile(), "banner-unit");
  Track(banner, sim, log);
  banner.LoadAd(AdRequest::Builder().Build());
  banner.Hide();
  sim.Update(1);
  auto state = sim.Screen().banner;
  ASSERT_TRUE(state);
  EXPECT_TRUE(state->loaded);
  EXPECT_FALSE(state->visible);
  EXPECT_FALSE(state->Drawn());
  // A banner that is not drawn cannot be tapped.
  EXPECT_FALSE(sim.ClickBanner());
  banner.Show();
  banner.Show();
  EXPECT_TRUE(sim.Screen().banner->Drawn());
  EXPECT_NE(sim.Screen().banner->label.find("SAMPLE AD"), std::string::npos);
  banner.Hide();
  banner.Hide();
  EXPECT_FALSE(sim.Screen().banner->Drawn());
  banner.Show();
  // One tap yields the whole sequence of opening, leaving and closed at the next update.
  EXPECT_TRUE(sim.ClickBanner());
  sim.Update(2);
  EXPECT_EQ(*log, (std::vector<std::string>{"loaded@1", "opening@2", "leaving@2", "closed@2"}));
  banner.Destroy();
  banner.Show();
  EXPECT_FALSE(sim.Screen().banner);
}

TEST_F(AdsdkMobileTest, ANewBannerReplacesTheDestroyedOneOnScreen) {
  BannerView first(sim.Mobile(), "first");
  first.LoadAd(AdRequest::Builder().Build());
  sim.Update(1);
  first.Destroy();
  BannerView second(sim.Mobile(), "second");
  second.LoadAd(AdRequest::Builder().Build());
  ASSERT_TRUE(sim.Screen().banner);
  EXPECT_EQ(sim.Screen().banner->adUnitId, "second");
  // The new banner takes its place as soon as it exists, before its ad has arrived.
  EXPECT_FALSE(sim.Screen().banner->loaded);
  sim.Update(2);
  EXPECT_TRUE(sim.Screen().banner->loaded);
  // A reload that finds no ad keeps the ad the banner already shows.
  sim.SetFill(Network::Mobile, Fill::Never());
  second.LoadAd(AdRequest::Builder().Build());
  sim.Update(3);
  // State describes the latest load, while HasAd tells whether an earlier one left something to
  // draw, so the two may disagree.
  EXPECT_EQ(second.State(), AdState::FailedToLoad);
  EXPECT_TRUE(second.HasAd());
  EXPECT_TRUE(sim.Screen().banner->Drawn());
}

TEST_F(AdsdkMobileTest, DebugDumpListsEveryLiveObject) {
  auto inter = Loaded<InterstitialAd>("slot0");
  // No update follows this load, so the video is still loading when the snapshot is taken. The
  // list keeps the order in which the ads were created, which the indices below rely on.
  RewardedAd video(sim.Mobile(), "video");
  video.LoadAd(AdRequest::Builder().Build());
  auto debug = sim.Debug();
  ASSERT_EQ(debug.mobileAds.size(), 2u);
  EXPECT_EQ(debug.mobileAds[0].state, AdState::Loaded);
  EXPECT_EQ(debug.mobileAds[1].state, AdState::Loading);
  std::string dump = sim.DescribeState();
  EXPECT_NE(dump.find("interstitial slot0: loaded"), std::string::npos) << dump;
  EXPECT_NE(dump.find("rewarded video: loading"), std::string::npos) << dump;
}

}  // namespace
