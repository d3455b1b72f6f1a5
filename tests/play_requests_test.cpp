// The request dialog: close and OK on every kind of request, and a watched video closing it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/requests.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using testing_support::GameHarness;

// Neither network ever has a video to show.
testing_support::HarnessOptions NoVideos() {
  testing_support::HarnessOptions options;
  // Both networks are switched off, because a video from either one could answer the coin offer
  // and the expected log line would not appear.
  options.ads.mobileFill = adsdk::Fill::Never();
  options.ads.placementFill = adsdk::Fill::Never();
  return options;
}

// Each opener leaves a different state under REQUESTS: the definition's 2, the button's 0 or 1 by
// balance, a 7 written over it, or no key at all.
enum class Opener { FirstLevel, HintButton, HintButtonThenUnknownKind, NoKindSaved };

struct RequestCase {
  const char* name;
  Opener opener;
  int coins;
  int kindShown;  // REQUESTS while the dialog is up; -1: no key
  // After OK:
  bool okHides;
  // Kept apart from okHides because a bought hint hides the dialog while touch stays locked until
  // the reveal.
  bool okUnlocks;
  int coinsAfterOk;
  // Expected after the first OK; a second OK on a dialog that stayed open doubles it.
  int noVideoLines;  // "No RewardAds available." per press
  int hintLines;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << c.name;
}

// Opens the dialog the way the case's opener does, on the puzzle screen.
void OpenDialog(GameHarness& h, const RequestCase& c) {
  h.prefs.SetInt("GAME_TYPE", 0);
  // Only level 0 opens a dialog by itself, so the other openers use level 1 to start from a clear
  // board.
  h.prefs.SetInt("CURRENT_LEVEL_0", c.opener == Opener::FirstLevel ? 0 : 1);
  h.prefs.SetInt("TOTAL_COIN", c.coins);
  h.Load("GameScene");
  switch (c.opener) {
    case Opener::FirstLevel:
      break;
    case Opener::HintButton:
      h.headless.Tap("HUD/btnHint");
      break;
    case Opener::HintButtonThenUnknownKind:
      h.headless.Tap("HUD/btnHint");
      // Written after the tap, since the tap saves its own kind and would overwrite an earlier
      // value. With 100 coins it saved 1, and OK then finds 7 because it reads the key when
      // pressed.
      h.prefs.SetInt("REQUESTS", 7);
      break;
    case Opener::NoKindSaved:
      // A dialog opened by hand on a fresh install, with nothing saved under REQUESTS.
      GameScene::Inst->touchAllowed = false;
      // Passing false makes Find return inactive objects too, which the closed dialog is.
      // ShowRequest does not touch the lock, so it was set by hand above, as a real opener would
      // leave it.
      h.engine.Find("canvasRequests", false)
          .at(0)
          ->GetComponent<game::Requests>()
          ->ShowRequest("T", "C");
      h.engine.Flush();
      break;
  }
}

class PlayRequests : public ::testing::TestWithParam<RequestCase> {};

TEST_P(PlayRequests, CloseHidesUnlocksAndChangesNothingElse) {
  const RequestCase& c = GetParam();
  GameHarness h(NoVideos());
  OpenDialog(h, c);
  ASSERT_TRUE(h.Shown("canvasRequests"));
  ASSERT_FALSE(GameScene::Inst->touchAllowed);
  // Takes in every saved key, so closing may change neither the balance nor the saved kind.
  const auto saved = h.prefs.All();
  const int clicks = h.Clicks();

  h.headless.Tap("canvasRequests/panel/btnClose");
  EXPECT_EQ(h.Clicks(), clicks + 1);
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(h.prefs.All(), saved);
  EXPECT_EQ(h.log.Count("No RewardAds available."), 0);
  EXPECT_EQ(h.log.Count("hint."), 0);
  // Gives anything delayed, such as a hint's reveal, time to show itself before the lock is
  // checked again.
  h.headless.RunFor(1.0);
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
}

TEST_P(PlayRequests, OkCarriesOutTheSavedKind) {
  const RequestCase& c = GetParam();
  GameHarness h(NoVideos());
  OpenDialog(h, c);
  ASSERT_TRUE(h.Shown("canvasRequests"));
  // GetInt gives 0 for a missing key, which is also the coin offer's kind, so only HasKey can tell
  // the two apart.
  if (c.kindShown < 0) {
    ASSERT_FALSE(h.prefs.HasKey("REQUESTS"));
  } else {
    ASSERT_EQ(h.prefs.GetInt("REQUESTS"), c.kindShown);
  }
  const int clicks = h.Clicks();

  h.headless.Tap("canvasRequests/panel/btnOK");
  EXPECT_EQ(h.Clicks(), clicks + 1);
  EXPECT_EQ(h.Shown("canvasRequests"), !c.okHides);
  EXPECT_EQ(GameScene::Inst->touchAllowed, c.okUnlocks);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), c.coinsAfterOk);
  // Count covers the whole log since the harness started, so these are totals and not differences
  // like the clicks.
  EXPECT_EQ(h.log.Count("No RewardAds available."), c.noVideoLines);
  EXPECT_EQ(h.log.Count("hint."), c.hintLines);

  if (!c.okHides) {
    // Still open: another OK makes one more attempt; close still works.
    h.headless.Tap("canvasRequests/panel/btnOK");
    EXPECT_EQ(h.Clicks(), clicks + 2);
    EXPECT_TRUE(h.Shown("canvasRequests"));
    // With no video ready the total goes from 1 to 2; for the unknown kind it stays 0, as OK does
    // nothing there.
    EXPECT_EQ(h.log.Count("No RewardAds available."), 2 * c.noVideoLines);
    EXPECT_FALSE(GameScene::Inst->touchAllowed);
    h.headless.Tap("canvasRequests/panel/btnClose");
    EXPECT_FALSE(h.Shown("canvasRequests"));
    EXPECT_TRUE(GameScene::Inst->touchAllowed);
  }
  // Repeated for the dialogs that stayed open: neither the second OK nor the close may move the
  // balance.
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), c.coinsAfterOk);
}

// The hint row spends its exact cost, 100 down to 0. One coin less, 99, turns the same button into
// the coin offer, which leaves the balance alone. With no kind saved, the missing key reads as 0
// and OK tries for a video.
INSTANTIATE_TEST_SUITE_P(
    Play, PlayRequests,
    ::testing::Values(
        RequestCase{"Definition", Opener::FirstLevel, 40, 2, true, true, 40, 0, 0},
        // The hint's reveal unlocks later; OK itself leaves the buttons locked.
        RequestCase{"HintWithExactlyTheCost", Opener::HintButton, 100, 1, true, false, 0, 0, 1},
        RequestCase{"MoreCoinWithNoVideoReady", Opener::HintButton, 99, 0, false, false, 99, 1, 0},
        RequestCase{"UnknownKind", Opener::HintButtonThenUnknownKind, 100, 7, false, false, 100, 0,
                    0},
        RequestCase{"NoKindSavedActsAsMoreCoin", Opener::NoKindSaved, 40, -1, false, false, 40, 1,
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayRequestsVideo, WatchedVideoClosesTheOfferWithoutClose) {
  GameHarness h;
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.prefs.SetInt("TOTAL_COIN", 99);
  h.Load("GameScene");
  h.headless.RunFor(2.0);  // both networks have a video by now
  h.headless.Tap("HUD/btnHint");
  ASSERT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NOT ENOUGH COIN!");
  h.headless.Tap("canvasRequests/panel/btnOK");
  EXPECT_EQ(h.log.Count("No RewardAds available."), 0);
  EXPECT_TRUE(h.Shown("canvasRequests"));
  // Must be an ASSERT, because the next line reads through the optional.
  ASSERT_TRUE(h.game->ads().Screen().fullscreen.has_value());
  EXPECT_EQ(h.game->ads().Screen().fullscreen->kind, adsdk::FullscreenKind::RewardedVideo);

  // Long enough for the video to end and pay: 99 + 200 = 299, which also lifts the balance over
  // the hint's price of 100.
  h.headless.RunFor(10.0);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 299);
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  // Now the hint button offers a hint.
  h.headless.Tap("HUD/btnHint");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NEED HELP ?");
}

TEST(PlayRequestsVideo, UnpaidVideoLeavesTheOfferOpenAndLocked) {
  testing_support::HarnessOptions options;
  // Both networks get an unpaid ending, so the result does not depend on which of them plays the
  // video.
  options.ads.rewardedOutcome = adsdk::RewardedOutcome::ClosedBeforeReward;
  options.ads.videoOutcome = adsdk::VideoOutcome::Skipped;
  GameHarness h(options);
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
  h.headless.RunFor(2.0);
  h.headless.Tap("HUD/btnHint");
  h.headless.Tap("canvasRequests/panel/btnOK");
  ASSERT_TRUE(h.game->ads().Screen().fullscreen.has_value());
  h.headless.RunFor(10.0);
  // TOTAL_COIN was not set in this test, so 0 means that nothing was paid.
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 0);
  EXPECT_TRUE(h.Shown("canvasRequests"));
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  h.headless.Tap("canvasRequests/panel/btnClose");
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
}

TEST(PlayRequestsDialog, ShowingAgainOnlyReplacesTheTexts) {
  GameHarness h;
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  // Saved beforehand to show that ShowRequest leaves the kind as it was; whoever opens the dialog
  // has to save it.
  h.prefs.SetInt("REQUESTS", 1);
  h.Load("GameScene");
  auto* dialog = h.engine.Find("canvasRequests", false).at(0)->GetComponent<game::Requests>();
  dialog->ShowRequest("first", "one");
  h.engine.Flush();
  // The spaces and the line break are there to show that both texts are displayed exactly as
  // given, without trimming.
  dialog->ShowRequest("  Second ", "Two\n");
  h.engine.Flush();
  EXPECT_TRUE(h.Shown("canvasRequests"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "  Second ");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtContent"), "Two\n");
  EXPECT_EQ(h.prefs.GetInt("REQUESTS"), 1);
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  // Shown twice, wired once: one press, one click.
  const int clicks = h.Clicks();
  h.headless.Tap("canvasRequests/panel/btnClose");
  EXPECT_EQ(h.Clicks(), clicks + 1);
}

}  // namespace
