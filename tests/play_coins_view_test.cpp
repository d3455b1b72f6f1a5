// The coin balance in view: beside the hint button on every change, with the change floating up
// for a moment, and in the coin offers of the request dialog.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/screens/game_face.h"
#include "support/game_harness.h"

namespace {

using game::GameFace;
using game::GameScene;
using testing_support::GameHarness;

// Sets up game type 0 at a zero-based level, so 1 is the second line of the list. The coins are
// written before the scene loads, which makes them the starting balance and not a change that
// would float.
void OpenLevel(GameHarness& h, int level, int coins) {
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", level);
  h.prefs.SetInt("TOTAL_COIN", coins);
  h.Load("GameScene");
}

// Goes through GameFace::Inst on each call, so a GameScene has to be loaded first.
engine::Text& Float() {
  return *GameFace::Inst->txtCoinFloat;
}

struct ChangeCase {
  const char* name;
  int coins;
  // Has to return at the moment the balance changes: the test counts the float's time from there,
  // and any time run after the change would shorten it.
  std::function<void(GameHarness&)> act;
  const char* balance;
  // Compared as exact text. A loss starts with the minus sign U+2212, so an ASCII hyphen would not
  // match.
  const char* change;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayCoinsView : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PlayCoinsView, BalanceFollowsTheChangeAndTheChangeFloatsThenGoes) {
  const ChangeCase& c = GetParam();
  GameHarness h;
  OpenLevel(h, 1, c.coins);
  EXPECT_EQ(h.TextAt("HUD/txtCoins"), std::to_string(c.coins));
  EXPECT_FALSE(h.Shown("HUD/txtCoinFloat"));

  c.act(h);
  EXPECT_EQ(h.TextAt("HUD/txtCoins"), c.balance);
  ASSERT_TRUE(h.Shown("HUD/txtCoinFloat"));
  EXPECT_EQ(Float().text(), c.change);
  // Taken before the clock moves on, so it is both the point the rise is measured from and the
  // place the text must return to.
  const engine::Vec2 start = Float().object().ScreenPosition();

  // It rises and fades while it lasts, then is gone and back in its place.
  h.headless.RunFor(GameFace::kFloatSeconds * 0.75);
  ASSERT_TRUE(h.Shown("HUD/txtCoinFloat"));
  EXPECT_GT(Float().object().ScreenPosition().y, start.y);
  EXPECT_LT(Float().color().a, 255);
  EXPECT_GT(Float().color().a, 0);
  // Together with the three quarters above this makes exactly one kFloatSeconds, so the text must
  // be gone at the end of its time and not some moment later.
  h.headless.RunFor(GameFace::kFloatSeconds * 0.25);
  EXPECT_FALSE(h.Shown("HUD/txtCoinFloat"));
  EXPECT_EQ(Float().object().ScreenPosition(), start);
  EXPECT_EQ(h.TextAt("HUD/txtCoins"), c.balance);
}

// The answer of level 2 (hot-cold), spelled along its path.
void Solve(GameHarness& h) {
  const auto path = GameScene::Inst->AnswerPath();
  h.DragAlong(path);
  // The pay comes 2.5 s after the release, so the clock stops just as 40 becomes 45 and the float
  // has only begun.
  h.headless.RunFor(2.5);
}

INSTANTIATE_TEST_SUITE_P(Play, PlayCoinsView,
                         ::testing::Values(ChangeCase{"SolvedLevelPaysFive", 40, Solve, "45", "+5"},
                                           ChangeCase{"HintTakesAHundred", 250,
                                                      [](GameHarness& h) {
                                                        // With 250 coins this tap only opens the request; OK
                                                        // then takes the 100, leaving 150.
                                                        h.headless.Tap("HUD/btnHint");
                                                        h.headless.Tap(
                                                            "canvasRequests/panel/btnOK");
                                                      },
                                                      "150", "\u2212100"},
                                           ChangeCase{"VideoPaysTwoHundred", 30,
                                                      [](GameHarness& h) {
                                                        h.headless.Tap("HUD/btnHint");
                                                        // Called directly in place of playing a video
                                                        // through: 30 + 200 gives 230.
                                                        game::Common::RewardSuccess();
                                                      },
                                                      "230", "+200"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayCoinsView, QuickSecondChangeRestartsTheFloatWithTheNewAmount) {
  GameHarness h;
  OpenLevel(h, 1, 500);
  game::Common::AddCoins(-100);
  // The second change comes at 0.8 of the first float. Half a float later is 1.3 from the first
  // change, past its end, but only 0.5 into the second.
  h.headless.RunFor(GameFace::kFloatSeconds * 0.8);
  game::Common::AddCoins(200);
  EXPECT_EQ(Float().text(), "+200");
  // Full opacity shows that the fade began again rather than carrying on from 0.8.
  EXPECT_EQ(Float().color().a, 255);
  EXPECT_EQ(h.TextAt("HUD/txtCoins"), "600");
  // The first float's end does not cut the second one short.
  h.headless.RunFor(GameFace::kFloatSeconds * 0.5);
  EXPECT_TRUE(h.Shown("HUD/txtCoinFloat"));
  h.headless.RunFor(GameFace::kFloatSeconds * 0.5);
  EXPECT_FALSE(h.Shown("HUD/txtCoinFloat"));
  // Writing the same balance again is no change: nothing floats.
  game::Common::SetInt(game::Common::KEY_TOTAL_COIN, 600);
  EXPECT_FALSE(h.Shown("HUD/txtCoinFloat"));
}

TEST(PlayCoinsView, CoinOffersShowTheBalanceAndTheDefinitionDoesNot) {
  struct Case {
    int coins;
    const char* title;
  };
  // One balance on each side of the hint's price of 100, as the dialog's title depends on whether
  // the coins cover it.
  for (const Case& c : {Case{250, "NEED HELP ?"}, Case{30, "NOT ENOUGH COIN!"}}) {
    SCOPED_TRACE(c.title);
    GameHarness h;
    OpenLevel(h, 1, c.coins);
    h.headless.Tap("HUD/btnHint");
    EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), c.title);
    EXPECT_TRUE(h.Shown("canvasRequests/panel/coinRow"));
    EXPECT_EQ(h.TextAt("canvasRequests/panel/coinRow/txtCoins"), std::to_string(c.coins));
  }
  // The definition on a first level is no offer.
  GameHarness h;
  OpenLevel(h, 0, 250);
  // Level index 0 brings the dialog up without a tap. This must hold first, since the row would
  // also count as not shown in a closed dialog.
  ASSERT_TRUE(h.Shown("canvasRequests"));
  EXPECT_FALSE(h.Shown("canvasRequests/panel/coinRow"));
  // The settings' more-coins offer shows it again.
  h.headless.Tap("canvasRequests/panel/btnOK");
  h.headless.Tap("HUD/btnSettings");
  h.headless.Tap("canvasSettings/panel/btnMoreCoin");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "WANT MORE COIN ?");
  // The same row was hidden for the definition in this very scene, so the offer has to turn it
  // back on.
  EXPECT_TRUE(h.Shown("canvasRequests/panel/coinRow"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/coinRow/txtCoins"), "250");
}

}  // namespace
