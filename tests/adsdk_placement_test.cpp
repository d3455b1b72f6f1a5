// The placement network: initialisation, readiness, show outcomes and listeners.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adsdk/simulation.h"
#include "support/param_name.h"

namespace {

using adsdk::Fill;
using adsdk::Network;
using adsdk::PlacementState;
using adsdk::ShowResult;
using adsdk::Simulation;
using adsdk::VideoOutcome;

// Writes every callback as a line stamped with the virtual time, e.g. "ready rewardedVideo@0.6".
class Recorder : public adsdk::PlacementListener {
 public:
  // Keeps a reference, not a copy, so the simulation must outlive every callback that reaches this
  // recorder.
  explicit Recorder(const Simulation& sim) : sim_(sim) {}
  void OnReady(const std::string& id) override { Add("ready " + id); }
  void OnError(const std::string& message) override { Add("error " + message); }
  void OnStart(const std::string& id) override { Add("start " + id); }
  void OnFinish(const std::string& id, ShowResult result) override {
    Add("finish " + id + " " + adsdk::ToString(result));
  }
  std::vector<std::string> lines;

 private:
  // The stamp is read when the callback runs, not when its cause happened, so an event noticed
  // late carries the time of the Update that delivered it. Default stream formatting prints 0.6 as
  // "0.6" and 2 as "2", which is the form the expected lines use.
  void Add(const std::string& what) {
    std::ostringstream out;
    out << what << "@" << sim_.Now();
    lines.push_back(out.str());
  }
  const Simulation& sim_;
};

class AdsdkPlacementTest : public ::testing::Test {
 protected:
  // The recorder joins before any test can call Initialize, so errors and ready events from the
  // very first Update are captured.
  void SetUp() override { sim.Placement().AddListener(recorder); }
  // Initialises at time 0 and lets the default placement become ready (0.1 + 0.5 s).
  void InitializeAndWait() {
    sim.Placement().Initialize("1234567", false);
    sim.Update(0.1);
    sim.Update(0.6);
  }
  // Declared before the recorder because the recorder is constructed from a reference to it;
  // members are initialised in declaration order.
  Simulation sim;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>(sim);
};

TEST_F(AdsdkPlacementTest, PlacementsBecomeReadyAfterInitialisationAndLoad) {
  // Both ids load side by side after initialisation, so they become ready in the same Update and
  // are reported in the order listed here.
  sim.Behaviour().placementIds = {"video", "rewardedVideo"};
  EXPECT_TRUE(sim.Placement().IsSupported());
  EXPECT_FALSE(sim.Placement().IsInitialized());
  sim.Placement().Initialize("1234567", false);
  sim.Update(0.05);
  EXPECT_FALSE(sim.Placement().IsInitialized());
  sim.Update(0.1);
  EXPECT_TRUE(sim.Placement().IsInitialized());
  // Initialisation ended at 0.1, so 0.59 is 0.49 s into the 0.5 s load, just short of ready.
  sim.Update(0.59);
  EXPECT_FALSE(sim.Placement().IsReady("rewardedVideo"));
  sim.Update(0.6);
  EXPECT_TRUE(sim.Placement().IsReady("rewardedVideo"));
  // An id that was not configured simply reads as not ready; asking about it adds no line to the
  // recorder.
  EXPECT_FALSE(sim.Placement().IsReady("elsewhere"));
  EXPECT_EQ(recorder->lines,
            (std::vector<std::string>{"ready video@0.6", "ready rewardedVideo@0.6"}));
  EXPECT_EQ(sim.Debug().gameId, "1234567");
}

TEST_F(AdsdkPlacementTest, RefusedInitialisationReportsAnErrorAndNeverInitialises) {
  struct Case {
    bool supported;
    std::string gameId;
    std::string error;
  };
  for (const Case& c :
       {Case{false, "1234567", "not supported"}, Case{true, "", "game id is empty"}}) {
    // Each case gets its own simulation and recorder, so the first case's error cannot be counted
    // in the second.
    Simulation fresh;
    auto rec = std::make_shared<Recorder>(fresh);
    fresh.Placement().AddListener(rec);
    fresh.Behaviour().placementSupported = c.supported;
    EXPECT_EQ(fresh.Placement().IsSupported(), c.supported);
    fresh.Placement().Initialize(c.gameId, false);
    // Far beyond the 0.6 s a normal start needs, so a start that was merely slow would show up
    // here.
    fresh.Update(10);
    EXPECT_FALSE(fresh.Placement().IsInitialized());
    EXPECT_FALSE(fresh.Placement().IsReady("rewardedVideo"));
    // Must be an ASSERT: the next line indexes lines[0], which does not exist if nothing was
    // reported.
    ASSERT_EQ(rec->lines.size(), 1u);
    EXPECT_NE(rec->lines[0].find(c.error), std::string::npos) << rec->lines[0];
  }
}

TEST_F(AdsdkPlacementTest, InitialisingAgainRetriesAPlacementThatFoundNoFill) {
  sim.SetFill(Network::Placement, Fill::Never());
  InitializeAndWait();
  EXPECT_FALSE(sim.Placement().IsReady("rewardedVideo"));
  EXPECT_EQ(recorder->lines,
            std::vector<std::string>{"error No fill for placement 'rewardedVideo'@0.6"});
  // The new fill setting does not revive the failed placement by itself; the Initialize call below
  // starts another load at 0.6, which ends at 0.6 + 0.5 = 1.1.
  sim.SetFill(Network::Placement, Fill::Always());
  sim.Placement().Initialize("1234567", false);
  sim.Placement().Initialize("1234567", false);  // a retry while one is loading adds nothing
  sim.Update(1.1);
  EXPECT_TRUE(sim.Placement().IsReady("rewardedVideo"));
  EXPECT_EQ(recorder->lines.back(), "ready rewardedVideo@1.1");
  // One error and one ready. A second load started by the repeated call would have added a third
  // line.
  EXPECT_EQ(recorder->lines.size(), 2u);
  // The counter includes calls that had no effect: one from InitializeAndWait and the two retries.
  EXPECT_EQ(sim.Debug().placementInitializeCalls, 3);
}

TEST_F(AdsdkPlacementTest, InitialiseCalledAgainWhileStartingCompletesOnce) {
  sim.Placement().Initialize("1234567", false);
  // The repeated call does not restart the 0.1 s wait or queue a second completion, yet its test
  // mode flag replaces the earlier false, as the last check shows.
  sim.Placement().Initialize("1234567", true);
  sim.Update(0.1);
  sim.Update(0.6);
  EXPECT_EQ(recorder->lines, std::vector<std::string>{"ready rewardedVideo@0.6"});
  EXPECT_TRUE(sim.Debug().testMode);
}

struct VideoCase {
  VideoOutcome outcome;
  std::vector<std::string> lines;
  // Whether a fullscreen video is present straight after Show, before any Update; a failed video
  // does not get that far.
  bool onScreen;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// VideoCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const VideoCase& c, std::ostream* out) {
  *out << adsdk::ToString(c.outcome);
}

class AdsdkVideoOutcomeTest : public AdsdkPlacementTest,
                              public ::testing::WithParamInterface<VideoCase> {};

TEST_P(AdsdkVideoOutcomeTest, EachOutcomeArrivesThroughTheFinishCallback) {
  sim.Behaviour().videoOutcome = GetParam().outcome;
  InitializeAndWait();
  recorder->lines.clear();
  sim.Placement().Show("rewardedVideo");
  EXPECT_FALSE(sim.Placement().IsReady("rewardedVideo"));
  auto screen = sim.Screen();
  ASSERT_EQ(screen.fullscreen.has_value(), GetParam().onScreen);
  if (screen.fullscreen) {
    EXPECT_EQ(screen.fullscreen->network, Network::Placement);
    EXPECT_EQ(screen.fullscreen->adId, "rewardedVideo");
    // No time has passed since Show, so the whole 5 s is still left.
    EXPECT_DOUBLE_EQ(*screen.fullscreen->remainingSeconds, 5.0);
  }
  // The clock is already at 0.6; this Update moves no time and just delivers the callbacks that
  // Show left pending. The step to 1.1 is when the replacement for a failed video is loaded, and
  // 5.6 is when a played one ends.
  sim.Update(0.6);
  sim.Update(1.1);
  sim.Update(5.6);
  EXPECT_EQ(recorder->lines, GetParam().lines);
  EXPECT_FALSE(sim.Screen().fullscreen);
  // Once a video has been used the network fetches the next one by itself.
  sim.Update(sim.Now() + 0.5);
  EXPECT_TRUE(sim.Placement().IsReady("rewardedVideo"));
}

INSTANTIATE_TEST_SUITE_P(
    Adsdk, AdsdkVideoOutcomeTest,
    ::testing::Values(VideoCase{VideoOutcome::Finished,
                                {"start rewardedVideo@0.6", "finish rewardedVideo finished@5.6"},
                                true},
                      VideoCase{VideoOutcome::Skipped,
                                {"start rewardedVideo@0.6", "finish rewardedVideo skipped@5.6"},
                                true},
                      VideoCase{
                          VideoOutcome::Failed,
                          {"error The video for placement 'rewardedVideo' could not be played "
                           "(simulated failure)@0.6",
                           "finish rewardedVideo failed@0.6", "ready rewardedVideo@1.1"},
                          false}),
                         test_support::PrintedName());

TEST_F(AdsdkPlacementTest, ClosingTheVideoEarlyEndsItSkipped) {
  InitializeAndWait();
  // Asks for Finished explicitly, so the skipped result below can come only from closing the
  // video.
  sim.SetNextVideoOutcome(VideoOutcome::Finished);
  sim.Placement().Show("rewardedVideo");
  sim.Update(2);
  EXPECT_EQ(sim.Debug().placements[0].state, PlacementState::Showing);
  EXPECT_TRUE(sim.CloseFullscreen());
  // The finish callback waits for this Update and is stamped 2.1, but the next load counts from
  // the close at 2, so the placement is ready at 2.5 and not at 2.6.
  sim.Update(2.1);
  sim.Update(2.5);
  EXPECT_EQ(recorder->lines, (std::vector<std::string>{
                                 "ready rewardedVideo@0.6", "start rewardedVideo@2",
                                 "finish rewardedVideo skipped@2.1", "ready rewardedVideo@2.5"}));
}

TEST_F(AdsdkPlacementTest, NextOutcomeAppliesToOneVideoOnly) {
  InitializeAndWait();
  sim.SetNextVideoOutcome(VideoOutcome::Skipped);
  sim.Placement().Show("rewardedVideo");
  // One jump over the whole video delivers start and finish together, both stamped 5.6 but still
  // in that order.
  sim.Update(5.6);
  sim.Update(6.1);
  // No outcome is set for this second video, so it falls back to the default and finishes.
  sim.Placement().Show("rewardedVideo");
  sim.Update(11.1);
  EXPECT_EQ(
      recorder->lines,
      (std::vector<std::string>{"ready rewardedVideo@0.6", "start rewardedVideo@5.6",
                                "finish rewardedVideo skipped@5.6", "ready rewardedVideo@6.1",
                                "start rewardedVideo@11.1", "finish rewardedVideo finished@11.1"}));
}

TEST_F(AdsdkPlacementTest, ShowingAPlacementThatIsNotReadyFails) {
  // Nothing is reported during the call itself: the error and the failed finish arrive at the
  // first Update, hence their 0.1 stamps.
  sim.Placement().Show("rewardedVideo");  // not initialised yet
  InitializeAndWait();
  sim.Placement().Show("other");
  sim.Update(1);
  EXPECT_EQ(recorder->lines,
            (std::vector<std::string>{"error Placement 'rewardedVideo' is not ready@0.1",
                                      "finish rewardedVideo failed@0.1", "ready rewardedVideo@0.6",
                                      "error Placement 'other' is not ready@1",
                                      "finish other failed@1"}));
  EXPECT_FALSE(sim.Screen().fullscreen);
}

TEST_F(AdsdkPlacementTest, ListenersAreHeldWeaklyAndOnlyOnce) {
  auto second = std::make_shared<Recorder>(sim);
  sim.Placement().AddListener(second);
  // If the duplicate were kept, second would hold the ready line twice.
  sim.Placement().AddListener(second);
  auto dropped = std::make_shared<Recorder>(sim);
  sim.Placement().AddListener(dropped);
  std::weak_ptr<Recorder> watch = dropped;
  // Releases the test's own strong reference. The watch expires only if the network holds none,
  // which the last check confirms, and the later ready event must cope with the dead entry.
  dropped.reset();
  auto removed = std::make_shared<Recorder>(sim);
  sim.Placement().AddListener(removed);
  sim.Placement().RemoveListener(removed);
  InitializeAndWait();
  EXPECT_EQ(second->lines, std::vector<std::string>{"ready rewardedVideo@0.6"});
  EXPECT_EQ(recorder->lines, second->lines);
  EXPECT_TRUE(removed->lines.empty());
  EXPECT_TRUE(watch.expired());
}

TEST_F(AdsdkPlacementTest, DebugDumpShowsTheNetwork) {
  InitializeAndWait();
  std::string dump = sim.DescribeState();
  // Looks for fragments rather than the full text, so other parts of the dump can change without
  // breaking this test.
  EXPECT_NE(dump.find("placement network: supported, initialized, game id '1234567'"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("rewardedVideo: ready"), std::string::npos) << dump;
}

}  // namespace
