// The heads-up display: the hint button's two offers by balance, the settings button, and both
// buttons staying silent and idle whenever touch is locked.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using testing_support::GameHarness;

// Writes the saved progress before loading, since the scene reads it as it opens. Levels count
// from 0: level 0 greets the player with the definition dialog and starts locked, while level 1
// starts with touch allowed. A test that needs a balance sets TOTAL_COIN before calling this.
void OpenLevel(GameHarness& h, int level) {
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", level);
  h.Load("GameScene");
}

struct BalanceCase {
  const char* name;
  int coins;  // -1: no TOTAL_COIN key, as on a fresh install
  // Value expected under REQUESTS after the tap: 0 for the coin offer, 1 for the hint offer.
  int kind;
  const char* title;
  const char* body;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BalanceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BalanceCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayHudHint : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(PlayHudHint, OfferDependsOnTheBalanceAndIsSavedFirst) {
  const BalanceCase& c = GetParam();
  GameHarness h;
  // For -1 the key is left unwritten, so the HasKey check at the end can tell that the tap did not
  // create it.
  if (c.coins >= 0) h.prefs.SetInt("TOTAL_COIN", c.coins);
  // Starts from 2, a kind no row expects, so the later check passes only if the tap really wrote
  // the key.
  h.prefs.SetInt("REQUESTS", 2);
  OpenLevel(h, 1);
  // Both counters are read after the load, so the differences below belong to the tap alone.
  const int clicks = h.Clicks();
  const int saves = h.prefs.saves();

  h.headless.Tap("HUD/btnHint");
  EXPECT_EQ(h.Clicks(), clicks + 1);
  EXPECT_EQ(h.prefs.GetInt("REQUESTS"), c.kind);
  EXPECT_EQ(h.prefs.saves(), saves + 1);
  EXPECT_TRUE(h.Shown("canvasRequests"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), c.title);
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtContent"), c.body);
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  // Asking costs nothing.
  EXPECT_EQ(h.prefs.HasKey("TOTAL_COIN"), c.coins >= 0);
  // A missing key reads as 0, so NoCoinKey expects 0 here although its row says -1.
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), c.coins < 0 ? 0 : c.coins);
}

constexpr const char* kNotEnoughBody = "BUT YOU CAN WATCH A QUICK VIDEO TO HAVE +200 COINS REWARD.";
constexpr const char* kHintBody = "COST 100 COINS TO REVEAL A LETTER.";

// The rows close in on the price of 100 from both sides: 99 still gets the coin offer, 100 already
// gets the hint. The lambda's names become part of the test names, so they must be unique and hold
// no spaces.
INSTANTIATE_TEST_SUITE_P(
    Play, PlayHudHint,
    ::testing::Values(BalanceCase{"NoCoinKey", -1, 0, "NOT ENOUGH COIN!", kNotEnoughBody},
                      BalanceCase{"Balance0", 0, 0, "NOT ENOUGH COIN!", kNotEnoughBody},
                      BalanceCase{"Balance99", 99, 0, "NOT ENOUGH COIN!", kNotEnoughBody},
                      BalanceCase{"Balance100", 100, 1, "NEED HELP ?", kHintBody},
                      BalanceCase{"Balance250", 250, 1, "NEED HELP ?", kHintBody}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayHud, SettingsButtonShowsTheBalanceAndLocks) {
  GameHarness h;
  h.prefs.SetInt("TOTAL_COIN", 345);
  OpenLevel(h, 1);
  const int clicks = h.Clicks();
  h.headless.Tap("HUD/btnSettings");
  EXPECT_EQ(h.Clicks(), clicks + 1);
  EXPECT_TRUE(h.Shown("canvasSettings"));
  EXPECT_EQ(h.TextAt("canvasSettings/panel/txtTotalCoin"), "345");
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  EXPECT_FALSE(h.Shown("canvasRequests"));
}

// A listener added twice would run its action twice for one press. The count is checked after the
// first load and again after a reload, where leftover wiring would show as 2.
TEST(PlayHud, EachButtonHasOneListenerAfterEveryLoad) {
  GameHarness h;
  OpenLevel(h, 1);
  for (int load = 0; load < 2; ++load) {
    for (const char* path : {"HUD/btnHint", "HUD/btnSettings"})
      EXPECT_EQ(h.headless.Find(path).GetComponent<engine::Button>()->listenerCount(), 1) << path;
    h.Load("GameScene");
  }
}

struct LockCase {
  const char* name;
  int level;
  int coins;
  // Runs after the level has loaded and must leave touchAllowed false. It is empty for the first
  // level, whose definition dialog holds the lock already.
  std::function<void(GameHarness&)> lock;
};

void PrintTo(const LockCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayHudLocked : public ::testing::TestWithParam<LockCase> {};

// Clicks each heads-up button directly, as if nothing covered it, and expects nothing at all.
TEST_P(PlayHudLocked, ButtonsDoNothingAndPlayNoClick) {
  const LockCase& c = GetParam();
  GameHarness h;
  h.prefs.SetInt("TOTAL_COIN", c.coins);
  OpenLevel(h, c.level);
  c.lock(h);
  // Stops a case whose lock step did not take effect; the checks below would say nothing about
  // locked buttons.
  ASSERT_FALSE(GameScene::Inst->touchAllowed);
  // Everything is recorded after the lock step, because that step may itself click, save or open a
  // panel. Panels are therefore compared with their earlier state, not with hidden.
  const int clicks = h.Clicks();
  const auto saved = h.prefs.All();
  const bool settingsShown = h.Shown("canvasSettings");
  const bool requestShown = h.Shown("canvasRequests");
  const std::string title = h.TextAt("canvasRequests/panel/txtTitle");

  for (const char* path : {"HUD/btnHint", "HUD/btnSettings", "HUD/btnHint"})
    h.headless.Find(path).GetComponent<engine::Button>()->Click();
  h.engine.Flush();
  EXPECT_EQ(h.Clicks(), clicks);
  EXPECT_EQ(h.prefs.All(), saved);
  EXPECT_EQ(h.Shown("canvasSettings"), settingsShown);
  EXPECT_EQ(h.Shown("canvasRequests"), requestShown);
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), title);
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
}

// The ASSERT leaves only this helper, not the calling test. With an empty path nothing is dragged,
// touch stays allowed, and the test's own lock check then stops it.
void SolveAlongPath(GameHarness& h) {
  const auto path = GameScene::Inst->AnswerPath();
  ASSERT_FALSE(path.empty()) << "the level has no board";
  h.DragAlong(path);
}

// The same tap on the hint button opens two different dialogs here: with 300 coins the hint offer,
// with 10 the coin offer.
INSTANTIATE_TEST_SUITE_P(
    Play, PlayHudLocked,
    ::testing::Values(
        LockCase{"DefinitionOnFirstLevel", 0, 300, [](GameHarness&) {}},
        LockCase{"HintOfferOpen", 1, 300, [](GameHarness& h) { h.headless.Tap("HUD/btnHint"); }},
        LockCase{"CoinOfferOpen", 1, 10, [](GameHarness& h) { h.headless.Tap("HUD/btnHint"); }},
        LockCase{"SettingsOpen", 1, 300, [](GameHarness& h) { h.headless.Tap("HUD/btnSettings"); }},
        LockCase{"HintRevealPending", 1, 300,
                 [](GameHarness& h) {
                   h.headless.Tap("HUD/btnHint");
                   h.headless.Tap("canvasRequests/panel/btnOK");
                   // Stops while the bought hint's reveal is still pending. By 0.5 s the reveal
                   // has given touch back, and the case would fail its lock check.
                   h.headless.RunFor(0.39);
                 }},
        LockCase{"CompletionWait", 1, 300,
                 [](GameHarness& h) {
                   SolveAlongPath(h);
                   // Just short of the 2.5 s at which the success panel appears, so the lock is
                   // tested with no panel in front.
                   h.headless.RunFor(2.49);
                 }},
        LockCase{"LevelCompletePanel", 1, 300,
                 [](GameHarness& h) {
                   SolveAlongPath(h);
                   h.headless.RunFor(3.0);
                 }},
        LockCase{"SetByAccessor", 1, 300,
                 [](GameHarness&) { GameScene::Inst->SetTouchAllowedState(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayHud, AccessorsReadAndWriteTheLock) {
  GameHarness h;
  OpenLevel(h, 1);
  EXPECT_TRUE(GameScene::Inst->GetTouchAllowedState());
  GameScene::Inst->SetTouchAllowedState(false);
  EXPECT_FALSE(GameScene::Inst->GetTouchAllowedState());
  // Setting the flag is enough to bring the buttons back: the tap below clicks and opens the
  // settings without a reload.
  GameScene::Inst->SetTouchAllowedState(true);
  const int clicks = h.Clicks();
  h.headless.Tap("HUD/btnSettings");
  EXPECT_EQ(h.Clicks(), clicks + 1);
  EXPECT_TRUE(h.Shown("canvasSettings"));
}

// Uses Tap, which presses at the button's place on the screen, where the open dialog takes it. The
// locked cases above call Click() on the button itself, so the two tests cover separate barriers.
TEST(PlayHud, CoveredButtonsCannotBeReachedThroughAnOpenPanel) {
  GameHarness h;
  h.prefs.SetInt("TOTAL_COIN", 300);
  OpenLevel(h, 1);
  h.headless.Tap("HUD/btnHint");
  const int clicks = h.Clicks();
  h.headless.Tap("HUD/btnSettings");
  EXPECT_EQ(h.Clicks(), clicks);
  EXPECT_FALSE(h.Shown("canvasSettings"));
}

}  // namespace
