// Rewarded videos on the two networks: which network a coin request uses, what each outcome
// pays and logs, and when videos are loaded or the second network re-initialised.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "game/ads/ad_controllers.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/services.h"
#include "support/game_harness.h"

namespace {

// Logged for either network when a video closes without a reward. A video that could not be played
// does not log it.
constexpr const char* kClosedEarly = "Reward video closed before its end";

// A video closed before its end says for a moment what watching to the end would pay; the
// offer stays open beneath it.
void ExpectWatchToTheEndNotice(testing_support::GameHarness& h, bool shown) {
  // Another notice on screen counts as not saying it. The text is read only when the notice is
  // shown, because && stops at the first false operand.
  const bool says =
      h.Shown("notice") && h.TextAt("notice/txtNotice") == game::WatchToTheEndNotice();
  EXPECT_EQ(says, shown);
  if (shown) {
    // The check above compares the screen with the function's own result, so a wrong text would
    // pass there. The literal pins the wording and the 200 coins that the payment tests expect.
    EXPECT_EQ(game::WatchToTheEndNotice(), "WATCH TO THE END TO EARN 200 COINS");
  }
}

using adsdk::AdFormat;
using adsdk::AdState;
using adsdk::Fill;
using adsdk::Network;
using adsdk::RewardedOutcome;
using adsdk::VideoOutcome;
using game::AdmobRewardAds;
using game::Common;
using game::GameScene;
using game::RewardAds;
using testing_support::GameHarness;
using testing_support::HarnessOptions;
using Lines = std::vector<std::string>;

// CallReward logs this when neither network has a video ready, and then starts no load.
constexpr const char* kNoneAvailable = "No RewardAds available.";
// The first network logs this only for a video that fails to show. The second logs it for each
// unpaid result tested here, a skipped or closed video included.
constexpr const char* kFailed = "Reward Failed";
constexpr const char* kOpening = "HandleRewardedAdOpening event received";
constexpr const char* kClosed = "HandleRewardedAdClosed event received";
// Logged each time the second network reports the awaited placement ready, so it appears again
// when the network has fetched its next video after a show.
constexpr const char* kSecondReady = "RewardAds: the reward ads are ready.";

bool DialogOpen(GameHarness& h) {
  return h.Shown("canvasRequests");
}

int Coins(GameHarness& h) {
  return h.prefs.GetInt("TOTAL_COIN");
}

// Counts the calls that reach the network, including one made by a test itself. Tests therefore
// compare with a value read earlier, or include their own call in the expected number.
int SecondNetworkInits(GameHarness& h) {
  return h.game->ads().Debug().placementInitializeCalls;
}

// The puzzle on antonyms level 2 (no definition dialog) with no coins, the networks settled.
void OpenPuzzleWithoutCoins(GameHarness& h) {
  h.StartRunThenPuzzle(0, 1, 0);
  h.headless.RunFor(0.5);
}

// The hint button offers a video when coins are short; OK asks for one.
void ConfirmVideoOffer(GameHarness& h) {
  // A REQUESTS value of 0 means the dialog offers a video. It is checked before OK is pressed, so
  // that a different offer fails here and not later as a missing video. The ASSERTs leave only
  // this helper, not the calling test.
  h.headless.Tap("HUD/btnHint");
  ASSERT_TRUE(DialogOpen(h));
  ASSERT_EQ(h.prefs.GetInt("REQUESTS"), 0) << "the dialog should offer a video";
  h.headless.Tap("canvasRequests/panel/btnOK");
}

// Sets which networks will have a video ready. The mobile fill also decides whether banners and
// interstitials load, since they come from the same network. The second network needs both
// platform support and fill.
HarnessOptions Networks(Fill mobile, bool secondSupported, Fill second = Fill::Always()) {
  HarnessOptions o;
  o.ads.mobileFill = mobile;
  o.ads.placementSupported = secondSupported;
  o.ads.placementFill = second;
  // With 0.5 s to settle, 2.1 s for the video and 1 s more, a test ends 3.6 s after the puzzle
  // start. The banner check comes at 4 s, so its log line stays out of the exact lists of lines.
  o.ads.videoSeconds = 2;  // ends before the banner check of the puzzle start
  return o;
}

TEST(AdsRewardedChoice, BothReadyEachNetworkAboutHalfTheTime) {
  HarnessOptions o;
  o.ads.loadLatencySeconds = 0;  // a new video is ready at the next frame
  GameHarness h(o);
  OpenPuzzleWithoutCoins(h);
  adsdk::Simulation& ads = h.game->ads();
  constexpr int kRequests = 400;
  int first = 0;
  for (int i = 0; i < kRequests; ++i) {
    // Both videos must be ready in each round. With only one ready, CallReward would make no draw
    // and the comparison below would be meaningless.
    ASSERT_TRUE(AdmobRewardAds::Inst->IsRewardAdAvailable()) << "request " << i;
    ASSERT_TRUE(RewardAds::Inst->IsRewardAvailable()) << "request " << i;
    // A copy of the generator yields the same next number without advancing the real one, so the
    // test knows the choice before CallReward makes it.
    engine::Random ahead = h.engine.random();  // the draw CallReward is about to make
    const bool firstExpected = ahead.Range(0, 2) == 1;
    // Comparing the counter before and after shows that a choice between two ready networks costs
    // exactly one draw.
    const uint64_t draws = h.engine.random().draws();
    Common::CallReward();
    ASSERT_EQ(h.engine.random().draws(), draws + 1) << "request " << i;
    const auto screen = ads.Screen();
    ASSERT_TRUE(screen.fullscreen) << "request " << i;
    ASSERT_EQ(screen.fullscreen->kind, adsdk::FullscreenKind::RewardedVideo);
    const bool firstShown = screen.fullscreen->network == Network::Mobile;
    ASSERT_EQ(firstShown, firstExpected) << "a draw of 1 picks the first network; request " << i;
    first += firstShown ? 1 : 0;
    ads.CloseFullscreen();
    h.headless.RunFrame();   // the close is reported
    // The first network's used video is not replaced by itself, so without this call the next
    // round's availability check would fail. With no load latency, the frame after it completes
    // the load.
    Common::CheckRewards();  // what the next puzzle start does
    h.headless.RunFrame();
  }
  // 400 fair coin flips: 200 +- 50 is five standard deviations.
  EXPECT_NEAR(first, kRequests / 2, 50);
  EXPECT_EQ(h.log.Count(kNoneAvailable), 0);
}

// Options that leave exactly one network with a video, and the network that must then be shown.
struct OneReadyCase {
  const char* name;
  HarnessOptions options;
  Network shown;
};

class AdsRewardedOneReady : public ::testing::TestWithParam<OneReadyCase> {};

TEST_P(AdsRewardedOneReady, UsesThatNetworkWithoutADraw) {
  GameHarness h(GetParam().options);
  OpenPuzzleWithoutCoins(h);
  // Confirms that the options really left exactly one network ready, and the expected one, before
  // the choice itself is tested.
  const bool firstReady = AdmobRewardAds::Inst->IsRewardAdAvailable();
  const bool secondReady = RewardAds::Inst->IsRewardAvailable();
  ASSERT_NE(firstReady, secondReady);
  ASSERT_EQ(firstReady, GetParam().shown == Network::Mobile);
  // Read before the dialog opens, so neither the hint button nor the request may draw a number.
  // With one network ready there is nothing to choose.
  const uint64_t draws = h.engine.random().draws();
  ConfirmVideoOffer(h);
  EXPECT_EQ(h.engine.random().draws(), draws);
  const auto screen = h.game->ads().Screen();
  ASSERT_TRUE(screen.fullscreen);
  EXPECT_EQ(screen.fullscreen->network, GetParam().shown);
  EXPECT_EQ(h.log.Count(kNoneAvailable), 0);
}

// googletest finds this overload through the argument's type and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const OneReadyCase& c, std::ostream* os) {
  *os << c.name;
}

// The lambda makes each case's name part of the test's name, so the names must be unique and
// consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsRewardedOneReady,
    ::testing::Values(OneReadyCase{"FirstOnlySecondUnsupported", Networks(Fill::Always(), false),
                                   Network::Mobile},
                      OneReadyCase{"FirstOnlySecondWithoutFill",
                                   Networks(Fill::Always(), true, Fill::Never()), Network::Mobile},
                      OneReadyCase{"SecondOnly", Networks(Fill::Never(), true),
                                   Network::Placement}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsRewardedChoice, NeitherReadyLogsOneLineAndStartsNoLoad) {
  GameHarness h(Networks(Fill::Never(), true, Fill::Never()));
  OpenPuzzleWithoutCoins(h);
  ASSERT_FALSE(AdmobRewardAds::Inst->IsRewardAdAvailable());
  ASSERT_FALSE(RewardAds::Inst->IsRewardAvailable());
  // The loads from the title screen and the puzzle start have already failed here, so a load seen
  // after the request could only have been started by it.
  ASSERT_EQ(h.CountAds(AdFormat::Rewarded, AdState::Loading), 0);
  const int inits = SecondNetworkInits(h);
  const size_t mark = h.log.lines().size();
  const uint64_t draws = h.engine.random().draws();
  ConfirmVideoOffer(h);
  h.headless.RunFor(1);
  EXPECT_EQ(h.LinesSince(mark), Lines{kNoneAvailable});
  EXPECT_EQ(SecondNetworkInits(h), inits);
  EXPECT_EQ(h.CountAds(AdFormat::Rewarded, AdState::Loading), 0);
  // The failed video is still the only rewarded one: the request neither replaced it nor added
  // another.
  EXPECT_EQ(h.CountAds(AdFormat::Rewarded, AdState::FailedToLoad), 1);
  EXPECT_EQ(h.engine.random().draws(), draws);
  EXPECT_FALSE(h.game->ads().Screen().fullscreen);
  // Nothing is paid and the dialog waits for the player.
  EXPECT_TRUE(DialogOpen(h));
  // The board takes no touches while the dialog is open.
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(Coins(h), 0);
}

// One way for a video of the first network to end. The lines are compared as a whole and in order,
// so an extra or missing line fails the case.
struct FirstOutcomeCase {
  const char* name;
  RewardedOutcome outcome;
  double closeAfter;  // the player closes the video this long after it opened; < 0: never
  Lines lines;        // everything logged from the OK press on
  bool pays;
};

class AdsRewardedFirstOutcome : public ::testing::TestWithParam<FirstOutcomeCase> {};

TEST_P(AdsRewardedFirstOutcome, PaysOnlyForAnEarnedReward) {
  const FirstOutcomeCase& c = GetParam();
  // Without support for the second network, the request goes to the first without a draw.
  HarnessOptions o = Networks(Fill::Always(), false);
  o.ads.rewardedOutcome = c.outcome;
  o.ads.rewardAmount = 2.5;  // what the network reports is logged, never paid
  o.ads.rewardType = "gems";
  GameHarness h(o);
  OpenPuzzleWithoutCoins(h);
  const size_t mark = h.log.lines().size();
  ConfirmVideoOffer(h);
  if (c.closeAfter >= 0) {
    h.headless.RunFor(c.closeAfter);
    ASSERT_TRUE(h.game->ads().CloseFullscreen());
  }
  // The time since the OK press comes to 2.1 s in each case. Closing after 1 s leaves 1.1 s to
  // run, and a closeAfter of -1 is clamped to 0, which leaves the full 2.1 s.
  h.headless.RunFor(2.1 - std::max(0.0, c.closeAfter));  // past the video's own end
  EXPECT_EQ(h.LinesSince(mark), c.lines);
  // The notice is expected exactly when the case's lines contain kClosedEarly, so the log and the
  // screen are checked against the same condition.
  ExpectWatchToTheEndNotice(h, std::count(c.lines.begin(), c.lines.end(), kClosedEarly) == 1);
  // Payment, closing the dialog and giving touch back to the board go together: an unpaid outcome
  // changes none of the three.
  EXPECT_EQ(Coins(h), c.pays ? 200 : 0);
  EXPECT_EQ(DialogOpen(h), !c.pays);
  EXPECT_EQ(GameScene::Inst->touchAllowed, c.pays);
  // A used video is not loaded again before the next puzzle start.
  h.headless.RunFor(1);
  EXPECT_FALSE(AdmobRewardAds::Inst->IsRewardAdAvailable());
  EXPECT_EQ(h.CountAds(AdFormat::Rewarded, AdState::Loading), 0);
}

void PrintTo(const FirstOutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

// Two cases expect the same lines by different routes. In ClosedBeforeReward the simulated network
// withholds the reward, while in PlayerClosesEarly the player closes a 2 s video after 1 s that
// would otherwise have earned it.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsRewardedFirstOutcome,
    ::testing::Values(
        FirstOutcomeCase{
            "EarnedThenClosed",
            RewardedOutcome::EarnedThenClosed,
            -1,
            {kOpening, "HandleRewardedAdRewarded event received for 2.5 gems", kClosed},
            true},
        FirstOutcomeCase{"ClosedBeforeReward",
                         RewardedOutcome::ClosedBeforeReward,
                         -1,
                         {kOpening, kClosed, kClosedEarly},
                         false},
        FirstOutcomeCase{"PlayerClosesEarly",
                         RewardedOutcome::EarnedThenClosed,
                         1.0,
                         {kOpening, kClosed, kClosedEarly},
                         false},
        FirstOutcomeCase{"FailedToShow",
                         RewardedOutcome::FailedToShow,
                         -1,
                         {"HandleRewardedAdFailedToShow event received with message: The video "
                          "could not be played (simulated failure)",
                          kFailed},
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsRewardedFirstNetwork, EarnedRewardPaysBeforeTheVideoClosesAndTheCloseAddsNothing) {
  GameHarness h(Networks(Fill::Always(), false));
  OpenPuzzleWithoutCoins(h);
  // The initial values are the opposite of what is expected or impossible, so the checks fail if
  // the reward handler never runs.
  struct AtReward {
    int coins = -1;
    bool dialog = true;
    bool touch = false;
    int closedLines = -1;
  } at;
  // Runs after the controller's own handler for the same event.
  AdmobRewardAds::Inst->rewardedAd.AddUserEarnedRewardHandler([&](const adsdk::Reward&) {
    at = {Coins(h), DialogOpen(h), GameScene::Inst->touchAllowed, h.log.Count(kClosed)};
  });
  // -1 is no possible balance, so a close handler that never runs fails the check for 200 below.
  int coinsAtClose = -1;
  AdmobRewardAds::Inst->rewardedAd.AddClosedHandler([&] { coinsAtClose = Coins(h); });
  ConfirmVideoOffer(h);
  h.headless.RunFor(2.1);
  EXPECT_EQ(at.coins, 200);
  EXPECT_FALSE(at.dialog);
  EXPECT_TRUE(at.touch);
  // No closed line had been logged when the reward arrived, which proves that payment does not
  // wait for the close.
  EXPECT_EQ(at.closedLines, 0);
  EXPECT_EQ(coinsAtClose, 200);
  EXPECT_EQ(h.log.Count(kClosed), 1);
  h.headless.RunFor(1);
  EXPECT_EQ(Coins(h), 200);
}

// One way for a video of the second network to end. Closing by the player turns an outcome that
// would have been Finished into an unpaid one.
struct SecondOutcomeCase {
  const char* name;
  VideoOutcome outcome;
  double closeAfter;  // < 0: the video runs to its end
  bool pays;
};

class AdsRewardedSecondOutcome : public ::testing::TestWithParam<SecondOutcomeCase> {};

TEST_P(AdsRewardedSecondOutcome, PaysWhenFinishedAndReinitialisesOnceOtherwise) {
  const SecondOutcomeCase& c = GetParam();
  // The first network has no fill here, so the request can only go to the second one.
  HarnessOptions o = Networks(Fill::Never(), true);
  o.ads.videoOutcome = c.outcome;
  GameHarness h(o);
  OpenPuzzleWithoutCoins(h);
  const int inits = SecondNetworkInits(h);
  const size_t mark = h.log.lines().size();
  ConfirmVideoOffer(h);
  if (c.closeAfter >= 0) {
    h.headless.RunFor(c.closeAfter);
    ASSERT_TRUE(h.game->ads().CloseFullscreen());
  }
  h.headless.RunFor(2.1 - std::max(0.0, c.closeAfter));  // past the video's own end
  EXPECT_EQ(Coins(h), c.pays ? 200 : 0);
  EXPECT_EQ(DialogOpen(h), !c.pays);
  EXPECT_EQ(GameScene::Inst->touchAllowed, c.pays);
  // An unpaid result initialises the network again exactly once, while a finished video leaves it
  // alone.
  EXPECT_EQ(SecondNetworkInits(h) - inits, c.pays ? 0 : 1);
  // Any unpaid result except a failure counts as closed early. PlayerClosesEarly has the outcome
  // Finished but does not pay, so it is early; Failed does not pay either but gets no notice.
  const bool early = !c.pays && c.outcome != VideoOutcome::Failed;
  ExpectWatchToTheEndNotice(h, early);
  // The network fetches its next video by itself after a show.
  h.headless.RunFor(1);
  // Unlike on the first network, a video closed early logs kFailed here as well, ahead of its own
  // line. The ready line comes last in all three lists, when the next video has been fetched
  // during the extra second.
  const Lines failed{kFailed, kSecondReady};
  const Lines closed_early{kFailed, kClosedEarly, kSecondReady};
  const Lines finished{kSecondReady};
  EXPECT_EQ(h.LinesSince(mark), c.pays ? finished : early ? closed_early : failed);
}

void PrintTo(const SecondOutcomeCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ads, AdsRewardedSecondOutcome,
    ::testing::Values(SecondOutcomeCase{"Finished", VideoOutcome::Finished, -1, true},
                      SecondOutcomeCase{"Skipped", VideoOutcome::Skipped, -1, false},
                      SecondOutcomeCase{"PlayerClosesEarly", VideoOutcome::Finished, 0.5, false},
                      SecondOutcomeCase{"Failed", VideoOutcome::Failed, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsRewardedSecondNetwork, FinishedForAnyPlacementPaysAndAnUnknownResultDoesNothing) {
  GameHarness h(Networks(Fill::Never(), true));
  OpenPuzzleWithoutCoins(h);
  // Opens the dialog without pressing OK. No video runs, so the direct OnFinish calls below are
  // the only thing that can pay or close the dialog.
  h.headless.Tap("HUD/btnHint");
  ASSERT_TRUE(DialogOpen(h));
  const int inits = SecondNetworkInits(h);
  const size_t mark = h.log.lines().size();
  // A result that is none of the known ones falls through: no coins, no log line, no new
  // initialisation, and the dialog stays open.
  RewardAds::Inst->OnFinish("someOtherPlacement", static_cast<adsdk::ShowResult>(7));
  EXPECT_EQ(Coins(h), 0);
  EXPECT_TRUE(DialogOpen(h));
  // The placement's name plays no part in the payment; a finished result is enough.
  RewardAds::Inst->OnFinish("someOtherPlacement", adsdk::ShowResult::Finished);
  EXPECT_EQ(Coins(h), 200);
  EXPECT_FALSE(DialogOpen(h));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(SecondNetworkInits(h), inits);
  // Covers both calls: neither the unknown result nor the payment logs anything.
  EXPECT_EQ(h.LinesSince(mark), Lines{});
}

TEST(AdsRewardedSecondNetwork, ReadyCallbackForAnotherPlacementLogsNotReady) {
  HarnessOptions o;
  // The network reports each placement separately. The first report is not for the one the
  // controller waits for and logs NOT ready; the second logs ready.
  o.ads.placementIds = {"interstitialVideo", "rewardedVideo"};
  GameHarness h(o);
  h.StartAtTitle();
  h.headless.RunFor(1);
  // rfind with position 0 can match only at the start of a line, so this keeps the lines that
  // begin with the prefix and drops those that merely contain it.
  Lines second;
  for (const auto& line : h.log.lines())
    if (line.rfind("RewardAds:", 0) == 0) second.push_back(line);
  EXPECT_EQ(second, (Lines{"RewardAds: initialising the reward ads for game id 3000001 with test "
                           "mode disabled.",
                           "RewardAds: the reward ads are NOT ready.", kSecondReady}));
  EXPECT_FALSE(RewardAds::Inst->testMode);
  EXPECT_EQ(h.game->ads().Debug().gameId, "3000001");
  EXPECT_FALSE(h.game->ads().Debug().testMode);
}

TEST(AdsRewardedSecondNetwork, WatchWhenNotReadyLogsAndReinitialises) {
  GameHarness h(Networks(Fill::Always(), true, Fill::Never()));
  OpenPuzzleWithoutCoins(h);
  const int inits = SecondNetworkInits(h);
  const size_t mark = h.log.lines().size();
  // Called directly, because CallReward would pick the first network, which is ready here. The
  // controller then has to cope with a missing video: it logs, initialises again and shows
  // nothing.
  RewardAds::Inst->WatchReward();
  EXPECT_EQ(h.LinesSince(mark), Lines{"RewardAds: the reward ads are not ready yet."});
  EXPECT_EQ(SecondNetworkInits(h), inits + 1);
  EXPECT_FALSE(h.game->ads().Screen().fullscreen);
}

// One state in which the controller must not initialise the network at the title screen, with the
// single line it logs and the number of initialise calls that should have been made by then.
struct InitCase {
  const char* name;
  std::string gameId;
  bool supported;
  bool initialisedBefore;  // the network was started before the controller
  engine::LogLevel level;
  std::string line;
  int initsAtTitle;      // initialise calls once the title screen has started
  int initsAfterPuzzle;  // and after the puzzle start, which retries when nothing is ready
};

class AdsRewardedSecondInit : public ::testing::TestWithParam<InitCase> {};

TEST_P(AdsRewardedSecondInit, ChecksInOrderAndSubscribesOnlyWhenItInitialises) {
  const InitCase& c = GetParam();
  std::vector<std::pair<engine::LogLevel, std::string>> logged;
  HarnessOptions o;
  o.ads.placementSupported = c.supported;
  GameHarness h(o);
  // The id is replaced before the title screen starts, because the controller reads it there.
  // Changing it later would miss the first attempt.
  h.engine.Provided<game::GameServices>()->config.gameId = c.gameId;
  // Keeps the level as well as the text, since each refusal has its own: an error, a warning or an
  // information line.
  const int sink = h.engine.log().AddSink([&](engine::LogLevel level, const std::string& line) {
    if (line.rfind("RewardAds:", 0) == 0) logged.emplace_back(level, line);
  });
  if (c.initialisedBefore) {
    h.game->ads().Placement().Initialize(c.gameId, false);
    h.headless.RunFor(0.1);  // initialised; its placement reports ready 0.5 s later
    ASSERT_TRUE(h.game->ads().Placement().IsInitialized());
  }
  h.StartAtTitle();
  // For AlreadyInitialised the 1 is the test's own call above; the controller adds none.
  EXPECT_EQ(SecondNetworkInits(h), c.initsAtTitle);
  h.headless.RunFor(1);
  // Long enough for the early-started network to report its placement ready. A controller that had
  // subscribed would have logged a second line by now.
  ASSERT_EQ(logged.size(), 1u) << (logged.empty() ? "" : logged.back().second);
  EXPECT_EQ(logged[0].first, c.level);
  EXPECT_EQ(logged[0].second, c.line);
  // Without a listener the controller hears nothing (not even a ready placement), yet a puzzle
  // start still retries while the placement is not ready.
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
  // In the AlreadyInitialised case the placement is ready by now, so the start has nothing to
  // retry and the count stays at 1. The other cases go from 0 to 1.
  EXPECT_EQ(SecondNetworkInits(h), c.initsAfterPuzzle);
  h.headless.RunFor(1);
  // The retry reaches the network but adds no line of its own.
  EXPECT_EQ(logged.size(), 1u);
  h.engine.log().RemoveSink(sink);
}

void PrintTo(const InitCase& c, std::ostream* os) {
  *os << c.name;
}

// The second case has two reasons to refuse and expects the message about the empty id, which
// fixes the order of the checks: first the id, then the platform.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsRewardedSecondInit,
    ::testing::Values(
        InitCase{"EmptyGameId", "", true, false, engine::LogLevel::Error,
                 "RewardAds: cannot initialise the reward ads: the game id is null or empty.", 0,
                 1},
        InitCase{"EmptyGameIdOnAnUnsupportedPlatform", "", false, false, engine::LogLevel::Error,
                 "RewardAds: cannot initialise the reward ads: the game id is null or empty.", 0,
                 1},
        InitCase{"Unsupported", "3000001", false, false, engine::LogLevel::Warning,
                 "RewardAds: cannot initialise the reward ads: the platform is not supported.", 0,
                 1},
        InitCase{"AlreadyInitialised", "3000001", true, true, engine::LogLevel::Info,
                 "RewardAds: the reward ads are already initialised.", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsRewardedLoading, LoadInProgressIsReplacedAtTheNextStartAndOnlyTheNewOneShows) {
  HarnessOptions o = Networks(Fill::Always(), false);
  // With a latency of 2 s, the load from the title screen is due at 2 s. The one from the puzzle
  // start at 0.5 s is due at 2.5 s, which leaves a window where only the old one is loaded.
  o.ads.loadLatencySeconds = 2;
  GameHarness h(o);
  h.StartAtTitle();
  h.headless.RunFor(0.5);
  // Keep the first object alive the way a real network would keep its load going.
  const adsdk::RewardedAd first = AdmobRewardAds::Inst->rewardedAd;
  ASSERT_EQ(first.State(), AdState::Loading);
  // Opens antonyms level 2, which has no definition dialog.
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
  EXPECT_EQ(first.State(), AdState::Loading) << "the old object is dropped, not destroyed";
  EXPECT_EQ(AdmobRewardAds::Inst->rewardedAd.State(), AdState::Loading);
  h.headless.RunFor(1.6);  // 2.1 s: the old load is done, the new one is not
  EXPECT_EQ(first.State(), AdState::Loaded);
  EXPECT_FALSE(AdmobRewardAds::Inst->IsRewardAdAvailable());
  // The controller asks only its current object. The old video is loaded, yet the request finds
  // none and logs so.
  Common::CallReward();
  EXPECT_EQ(h.log.Count(kNoneAvailable), 1);
  EXPECT_FALSE(h.game->ads().Screen().fullscreen);
  h.headless.RunFor(0.5);  // 2.6 s
  ASSERT_TRUE(AdmobRewardAds::Inst->IsRewardAdAvailable());
  Common::CallReward();
  EXPECT_EQ(AdmobRewardAds::Inst->rewardedAd.State(), AdState::Showing);
  // The old video was not used in place of the new one, even though it was ready first.
  EXPECT_EQ(first.State(), AdState::Loaded);
}

TEST(AdsRewardedLoading, PuzzleStartKeepsReadyVideosAndRetriesTheOthers) {
  HarnessOptions o;
  o.ads.videoSeconds = 2;
  GameHarness h(o);
  OpenPuzzleWithoutCoins(h);
  // The title screen loaded the first video and initialised the second network once; the
  // puzzle start found both ready.
  EXPECT_EQ(SecondNetworkInits(h), 1);
  EXPECT_EQ(h.CountAds(AdFormat::Rewarded, AdState::Loaded), 1);
  EXPECT_EQ(h.log.Count("HandleRewardedAdLoaded event received"), 1);
  h.Load("GameScene");
  EXPECT_EQ(SecondNetworkInits(h), 1);
  // Still one loaded video and none loading: a start does not touch a video that is ready.
  EXPECT_EQ(h.CountAds(AdFormat::Rewarded, AdState::Loaded), 1);
  EXPECT_EQ(h.CountAds(AdFormat::Rewarded, AdState::Loading), 0);

  // Use both videos; the second network then finds no fill for its next one.
  h.game->ads().SetFill(Network::Placement, Fill::Never());
  // Calling each controller directly uses both videos in a fixed order, without the random choice
  // of CallReward. The fill is cut off first because this network fetches its next video by itself
  // after a show.
  RewardAds::Inst->WatchReward();
  h.headless.RunFor(2.1);
  AdmobRewardAds::Inst->WatchRewardAd();
  h.headless.RunFor(2.1);
  // Two finished videos at 200 coins each, one from each network.
  ASSERT_EQ(Coins(h), 400);
  ASSERT_FALSE(RewardAds::Inst->IsRewardAvailable());
  ASSERT_FALSE(AdmobRewardAds::Inst->IsRewardAdAvailable());
  // Neither network has a video left, so the next start must act on both: one more initialise call
  // for the second and one new load for the first.
  const int inits = SecondNetworkInits(h);
  h.Load("GameScene");
  EXPECT_EQ(SecondNetworkInits(h), inits + 1);
  EXPECT_EQ(h.CountAds(AdFormat::Rewarded, AdState::Loading), 1);
  h.headless.RunFor(0.6);
  // Only the first network recovers; the second still has no fill.
  EXPECT_TRUE(AdmobRewardAds::Inst->IsRewardAdAvailable());
}

}  // namespace
