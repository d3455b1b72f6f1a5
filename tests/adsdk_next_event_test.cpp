// When the simulation next has something to deliver, so that a frontend can sleep until then.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adsdk/simulation.h"

namespace {

using adsdk::AdRequest;
using adsdk::Simulation;

adsdk::BehaviourConfig Timings() {
  adsdk::BehaviourConfig config;
  config.initLatencySeconds = 0.25;
  config.loadLatencySeconds = 0.5;
  config.videoSeconds = 4.0;
  config.interstitialSeconds = 3.0;
  return config;
}

class AdsdkNextEventTest : public ::testing::Test {
 protected:
  Simulation sim{Timings()};
};

TEST_F(AdsdkNextEventTest, NothingPendingReportsNothing) {
  EXPECT_EQ(sim.NextEventDue(), std::nullopt);
  sim.Update(10);
  EXPECT_EQ(sim.NextEventDue(), std::nullopt);
  // A loaded ad waiting to be shown, and a banner drawn, are no pending work either.
  adsdk::InterstitialAd ad(sim.Mobile(), "unit");
  adsdk::BannerView banner(sim.Mobile(), "banner");
  ad.LoadAd(AdRequest::Builder().Build());
  banner.LoadAd(AdRequest::Builder().Build());
  sim.Update(10.5);
  ASSERT_TRUE(ad.IsLoaded());
  ASSERT_TRUE(sim.Screen().banner->Drawn());
  EXPECT_EQ(sim.NextEventDue(), std::nullopt);
}

TEST_F(AdsdkNextEventTest, ALoadIsDueAfterItsLatencyAndNotBefore) {
  sim.Update(2);
  adsdk::RewardedAd ad(sim.Mobile(), "unit");
  ad.LoadAd(AdRequest::Builder().Build());
  EXPECT_EQ(sim.NextEventDue(), 2.5);
  sim.Update(2.4);
  EXPECT_FALSE(ad.IsLoaded());
  EXPECT_EQ(sim.NextEventDue(), 2.5);  // still waiting, not moved by the frame
  sim.Update(*sim.NextEventDue());
  EXPECT_TRUE(ad.IsLoaded());
  EXPECT_EQ(sim.NextEventDue(), std::nullopt);
}

TEST_F(AdsdkNextEventTest, AShownVideoIsDueAtOnceThenAtItsEnd) {
  adsdk::RewardedAd ad(sim.Mobile(), "unit");
  std::vector<std::string> events;
  ad.AddOpeningHandler([&] { events.push_back("opening"); });
  ad.AddUserEarnedRewardHandler([&](const adsdk::Reward&) { events.push_back("earned"); });
  ad.AddClosedHandler([&] { events.push_back("closed"); });
  ad.LoadAd(AdRequest::Builder().Build());
  sim.Update(1);
  ad.Show();
  // The opening event waits for the next Update: due now, not at the video's end.
  EXPECT_EQ(sim.NextEventDue(), 1.0);
  sim.Update(1);
  EXPECT_EQ(events, std::vector<std::string>{"opening"});
  EXPECT_EQ(sim.NextEventDue(), 5.0);
  sim.Update(4.99);
  EXPECT_EQ(events.size(), 1u);
  sim.Update(*sim.NextEventDue());
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "earned", "closed"}));
  EXPECT_EQ(sim.NextEventDue(), std::nullopt);
}

TEST_F(AdsdkNextEventTest, ClosingOrTappingQueuesEventsDueNow) {
  adsdk::InterstitialAd ad(sim.Mobile(), "unit");
  bool closed = false;
  ad.AddClosedHandler([&] { closed = true; });
  ad.LoadAd(AdRequest::Builder().Build());
  sim.Update(1);
  ad.Show();
  sim.Update(1.5);
  EXPECT_EQ(sim.NextEventDue(), 4.0);  // a timed interstitial ends by itself
  ASSERT_TRUE(sim.ClickFullscreen());
  EXPECT_EQ(sim.NextEventDue(), 1.5);
  sim.Update(1.6);
  ASSERT_TRUE(sim.CloseFullscreen());
  // The report comes at the next Update; the end it would have reached by itself is gone.
  EXPECT_EQ(sim.NextEventDue(), 1.6);
  sim.Update(1.7);
  EXPECT_TRUE(closed);
  EXPECT_EQ(sim.NextEventDue(), std::nullopt);

  adsdk::BannerView banner(sim.Mobile(), "banner");
  banner.LoadAd(AdRequest::Builder().Build());
  sim.Update(2.2);
  ASSERT_TRUE(sim.ClickBanner());
  EXPECT_EQ(sim.NextEventDue(), 2.2);
}

TEST_F(AdsdkNextEventTest, InitialisationIsDueAtItsCompletionTime) {
  sim.Update(3);
  bool done = false;
  sim.Mobile().Initialize([&](const adsdk::InitializationStatus&) { done = true; });
  EXPECT_EQ(sim.NextEventDue(), 3.25);
  sim.Update(3.2);
  EXPECT_FALSE(done);
  sim.Update(*sim.NextEventDue());
  EXPECT_TRUE(done);
  EXPECT_EQ(sim.NextEventDue(), std::nullopt);

  // The second network's start-up is timed the same way.
  sim.Placement().Initialize("game-id", true);
  EXPECT_EQ(sim.NextEventDue(), 3.5);
}

TEST_F(AdsdkNextEventTest, AQueuedMainThreadActionIsDueNow) {
  sim.Update(7);
  adsdk::RewardedAd ad(sim.Mobile(), "unit");
  ad.LoadAd(AdRequest::Builder().Build());
  bool ran = false;
  sim.Mobile().RunOnMainThread([&] { ran = true; });
  EXPECT_EQ(sim.NextEventDue(), 7.0);  // earlier than the load
  sim.Update(7.01);
  EXPECT_TRUE(ran);
  EXPECT_EQ(sim.NextEventDue(), 7.5);
}

TEST_F(AdsdkNextEventTest, WorkAnUpdateLeavesForTheNextIsDueNow) {
  // A handler that reloads at once on every failure: its retry waits for the next Update.
  sim.Behaviour().loadLatencySeconds = 0;
  sim.SetFill(adsdk::Network::Mobile, adsdk::Fill::Never());
  adsdk::InterstitialAd ad(sim.Mobile(), "unit");
  ad.AddFailedToLoadHandler([&](const std::string&) { ad.LoadAd(AdRequest::Builder().Build()); });
  ad.LoadAd(AdRequest::Builder().Build());
  sim.Update(1);
  EXPECT_EQ(sim.NextEventDue(), 1.0);
  // An initialisation with no latency is due at once, alongside the retry.
  sim.Behaviour().initLatencySeconds = 0;
  sim.Mobile().Initialize([](const adsdk::InitializationStatus&) {});
  EXPECT_EQ(sim.NextEventDue(), 1.0);
}

// Waking only at the reported times delivers every event exactly when it falls due.
TEST_F(AdsdkNextEventTest, AnUpdateAtEachReportedTimeMissesNothing) {
  struct Recorder : adsdk::PlacementListener {
    Simulation* sim = nullptr;
    std::vector<std::pair<double, std::string>> seen;
    void OnReady(const std::string& id) override {
      seen.emplace_back(sim->Now(), "ready");
      if (seen.size() == 1) sim->Placement().Show(id);
    }
    void OnError(const std::string& message) override { seen.emplace_back(sim->Now(), message); }
    void OnStart(const std::string&) override { seen.emplace_back(sim->Now(), "start"); }
    void OnFinish(const std::string&, adsdk::ShowResult r) override {
      seen.emplace_back(sim->Now(), adsdk::ToString(r));
    }
  };
  auto recorder = std::make_shared<Recorder>();
  recorder->sim = &sim;
  sim.Placement().AddListener(recorder);
  sim.Placement().Initialize("game-id", true);
  int wakes = 0;
  while (auto due = sim.NextEventDue()) {
    ASSERT_LT(++wakes, 20) << "the simulation kept reporting work";
    sim.Update(*due);
  }
  const std::vector<std::pair<double, std::string>> expected = {
      {0.75, "ready"},
      {0.75, "start"},
      {4.75, adsdk::ToString(adsdk::ShowResult::Finished)},
      {5.25, "ready"},  // the next video, fetched after the show
  };
  EXPECT_EQ(recorder->seen, expected);
}

}  // namespace
