// The settings panel: the balance it shows and what each of its six buttons does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/game_scene.h"
#include "game/services.h"
#include "support/game_harness.h"

namespace {

using game::GameScene;
using testing_support::GameHarness;

// Opens the puzzle screen with the settings panel up.
void OpenSettings(GameHarness& h, int level) {
  // The preferences go in before Load because the scene picks its type and level from them as it
  // starts. The digit in CURRENT_LEVEL_0 is the type, 0 for antonyms.
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", level);
  h.Load("GameScene");
  // Only the first level opens with the definition dialog over the board; it has to be closed
  // before the settings button can be used.
  if (level == 0) h.headless.Tap("canvasRequests/panel/btnOK");
  h.headless.Tap("HUD/btnSettings");
  // On failure this leaves only the helper, and the calling test carries on.
  ASSERT_TRUE(h.Shown("canvasSettings"));
}

// Every cell's letter, row by row.
std::string BoardLetters() {
  std::string letters;
  for (const auto& row : GameScene::Inst->GetBoard())
    for (const auto& cell : row) letters += cell.letter;
  return letters;
}

// The label is filled at opening time, not kept in step with the preference. The reward raises the
// stored balance from nothing to 200 while the text stays at 0 until the panel is closed and
// opened again.
TEST(PlaySettings, BalanceIsReadWhenThePanelOpens) {
  GameHarness h;
  OpenSettings(h, 1);
  // No TOTAL_COIN key yet.
  EXPECT_EQ(h.TextAt("canvasSettings/panel/txtTotalCoin"), "0");
  // A paid video while the panel is open does not refresh it...
  game::Common::RewardSuccess();
  EXPECT_EQ(h.TextAt("canvasSettings/panel/txtTotalCoin"), "0");
  // ...the next opening does.
  h.headless.Tap("canvasSettings/panel/btnClose");
  h.headless.Tap("HUD/btnSettings");
  EXPECT_EQ(h.TextAt("canvasSettings/panel/txtTotalCoin"), "200");
  // Seven digits show that the number is printed plainly, without separators or shortening.
  h.prefs.SetInt("TOTAL_COIN", 1234567);
  h.headless.Tap("canvasSettings/panel/btnClose");
  h.headless.Tap("HUD/btnSettings");
  EXPECT_EQ(h.TextAt("canvasSettings/panel/txtTotalCoin"), "1234567");
}

// One row for each button. The fields for the panel, the touch lock and the dialog are checked
// only when the press stays in GameScene, so in the Home row they have no effect. A null
// dialogTitle means that no dialog may be open and that dialogBody is not read.
struct ButtonCase {
  const char* name;
  const char* button;
  const char* scene;  // the scene shown afterwards
  bool settingsShown;
  bool touchAllowed;
  const char* dialogTitle;  // nullptr: no dialog
  const char* dialogBody;
  int requests;  // REQUESTS afterwards (1 before)
  int urlsOpened;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
  *os << c.name;
}

class PlaySettingsButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(PlaySettingsButtons, ClickOnceThenAct) {
  const ButtonCase& c = GetParam();
  GameHarness h;
  h.prefs.SetInt("TOTAL_COIN", 60);
  // Starts at 1 because that differs from what each dialog writes: 0 for the coin offer, 2 for how
  // to play, 3 for restart. A missing key reads as 0, so starting without one would hide whether
  // the coin offer wrote anything.
  h.prefs.SetInt("REQUESTS", 1);
  OpenSettings(h, 1);
  // Taken after the panel is open, so the press that opened it is not counted.
  const int clicks = h.Clicks();

  h.headless.Tap(std::string("canvasSettings/panel/") + c.button);
  EXPECT_EQ(h.Clicks(), clicks + 1);
  ASSERT_EQ(h.engine.activeSceneName(), c.scene);
  EXPECT_EQ(h.prefs.GetInt("REQUESTS"), c.requests);
  // No button here spends or earns anything by itself: the coin button only makes an offer, and
  // restart only asks.
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 60);
  EXPECT_EQ(h.prefs.GetInt("CURRENT_LEVEL_0"), 1);
  ASSERT_EQ(h.urls.opened().size(), static_cast<size_t>(c.urlsOpened));
  if (c.urlsOpened > 0) {
    // Without this check an empty setting would match an empty opened address and the comparison
    // below would prove nothing.
    EXPECT_FALSE(game::ServicesOf(h.engine).config.storeUrl.empty());
    EXPECT_EQ(h.urls.opened()[0], game::ServicesOf(h.engine).config.storeUrl);
  }
  // After Home there is no puzzle screen to inspect, so the checks on the board and its dialogs
  // stop here.
  if (std::string(c.scene) != "GameScene") return;
  EXPECT_EQ(h.Shown("canvasSettings"), c.settingsShown);
  EXPECT_EQ(GameScene::Inst->touchAllowed, c.touchAllowed);
  EXPECT_EQ(h.Shown("canvasRequests"), c.dialogTitle != nullptr);
  if (c.dialogTitle != nullptr) {
    EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), c.dialogTitle);
    EXPECT_EQ(h.TextAt("canvasRequests/panel/txtContent"), c.dialogBody);
  }
}

// Only Close unlocks the board at once. Reset, MoreCoin and HowToPlay replace the panel with a
// dialog and keep the board locked, while Rate leaves the panel itself open.
INSTANTIATE_TEST_SUITE_P(
    Play, PlaySettingsButtons,
    ::testing::Values(
        ButtonCase{"Close", "btnClose", "GameScene", false, true, nullptr, nullptr, 1, 0},
        // Restart asks first, and says that bought hints carry over.
        ButtonCase{"Reset", "btnReset", "GameScene", false, false, "RESTART LEVEL ?",
                   "A NEW BOARD FOR THE SAME WORD. HINTS YOU BUY FOR THIS LEVEL CARRY OVER TO NEW "
                   "BOARDS.",
                   3, 0},
        ButtonCase{"Rate", "btnRate", "GameScene", true, false, nullptr, nullptr, 1, 1},
        ButtonCase{"Home", "btnHome", "HomeScene", false, false, nullptr, nullptr, 1, 0},
        ButtonCase{"MoreCoin", "btnMoreCoin", "GameScene", false, false, "WANT MORE COIN ?",
                   "WATCH A QUICK VIDEO TO HAVE +200 COINS REWARD.", 0, 0},
        // The definition, then how to play (no keys: the test game has no keyboard).
        ButtonCase{
            "HowToPlay", "btnHowToPlay", "GameScene", false, false, "ANTONYM",
            "A WORD OF OPPOSITE MEANING. EX: THE ANTONYM OF BAD IS GOOD.\n\nDRAG THROUGH "
            "TOUCHING LETTERS TO SPELL THE ANSWER; DIAGONALS COUNT. DRAG BACK TO UNDO A "
            "LETTER. THE LIGHT BULB BUYS A HINT (100 COINS): IT MARKS A LETTER OF THE ANSWER.",
            2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BackToBoardCase {
  const char* name;
  std::vector<const char*> taps;  // from the open panel back to the board
};

void PrintTo(const BackToBoardCase& c, std::ostream* os) {
  *os << c.name;
}

class PlaySettingsBackToBoard : public ::testing::TestWithParam<BackToBoardCase> {};

TEST_P(PlaySettingsBackToBoard, HeadsUpButtonsWorkAgain) {
  GameHarness h;
  // Enough for the 100-coin hint, so the light bulb can lead to the NEED HELP question checked at
  // the end.
  h.prefs.SetInt("TOTAL_COIN", 150);
  OpenSettings(h, 1);
  for (const char* tap : GetParam().taps) h.headless.Tap(tap);
  EXPECT_FALSE(h.Shown("canvasSettings"));
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  // Opening a dialog from the heads-up row proves that it really takes presses again, which the
  // touchAllowed flag alone would not show.
  h.headless.Tap("HUD/btnHint");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NEED HELP ?");
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlaySettingsBackToBoard,
    ::testing::Values(
        BackToBoardCase{"Close", {"canvasSettings/panel/btnClose"}},
        BackToBoardCase{"RateThenClose",
                        {"canvasSettings/panel/btnRate", "canvasSettings/panel/btnClose"}},
        // The offer's close returns to the board, not to the panel.
        BackToBoardCase{"MoreCoinThenClose",
                        {"canvasSettings/panel/btnMoreCoin", "canvasRequests/panel/btnClose"}},
        BackToBoardCase{"RestartThenClose",
                        {"canvasSettings/panel/btnReset", "canvasRequests/panel/btnClose"}},
        BackToBoardCase{"HowToPlayThenOk",
                        {"canvasSettings/panel/btnHowToPlay", "canvasRequests/panel/btnOK"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaySettings, ResetLaysOutTheSameLevelAfreshWithTheHintsBought) {
  GameHarness h;
  // One hint at 100 coins leaves 30, and the restart must not charge for it again.
  h.prefs.SetInt("TOTAL_COIN", 130);
  h.prefs.SetInt("GAME_TYPE", 0);
  h.prefs.SetInt("CURRENT_LEVEL_0", 2);  // up-down
  h.Load("GameScene");
  h.headless.Tap("HUD/btnHint");
  h.headless.Tap("canvasRequests/panel/btnOK");
  h.headless.RunFor(0.4);
  // Used for identity only. After btnReset the scene must still be this one, since the button
  // merely asks; after OK it must be another. It must not be dereferenced once the restart is
  // confirmed.
  const GameScene* before = GameScene::Inst.get();
  // The path and the letters are copied by value, because the board they come from is replaced by
  // the restart.
  const auto pathBefore = GameScene::Inst->AnswerPath();
  const std::string lettersBefore = BoardLetters();
  h.headless.Tap("HUD/btnSettings");
  h.headless.Tap("canvasSettings/panel/btnReset");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtContent"),
            "A NEW BOARD FOR THE SAME WORD. THE HINT YOU BOUGHT CARRIES OVER.");
  ASSERT_EQ(GameScene::Inst.get(), before);
  // Taken after the purchase and after the question has recorded itself in REQUESTS, so the later
  // comparison covers the confirmed restart alone.
  const auto saved = h.prefs.All();

  h.headless.Tap("canvasRequests/panel/btnOK");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  ASSERT_TRUE(GameScene::Inst);
  EXPECT_NE(GameScene::Inst.get(), before);
  EXPECT_EQ(h.TextAt("HUD/txtGType"), "ANTONYMS-LEVEL 3/344");
  EXPECT_EQ(h.TextAt("txtSliding"), "Find the ANTONYM of 'UP'");
  // A new board could lay the answer on the same cells by chance, so a difference in either the
  // path or the letters is enough.
  EXPECT_TRUE(pathBefore != GameScene::Inst->AnswerPath() || lettersBefore != BoardLetters());
  EXPECT_EQ(h.prefs.All(), saved);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 30);
  // The hint paid for shows on the new board, on a cell of its answer.
  ASSERT_EQ(GameScene::Inst->State().Hinted().size(), 1u);
  // The hint is tied to the answer, not to a place: the old cell may lie off the new path, so only
  // membership of the path is checked.
  EXPECT_TRUE(GameScene::Inst->State().OnAnswerPath(GameScene::Inst->State().Hinted()[0]));
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_FALSE(h.Shown("canvasSettings"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
}

TEST(PlaySettings, ResetOnTheFirstLevelShowsTheDefinitionAgain) {
  GameHarness h;
  OpenSettings(h, 0);
  // Wipes what the first definition dialog recorded. The restart question then writes 3, so the
  // final 2 can only come from the definition shown again on the reloaded level.
  h.prefs.SetInt("REQUESTS", 0);
  h.headless.Tap("canvasSettings/panel/btnReset");
  h.headless.Tap("canvasRequests/panel/btnOK");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  EXPECT_TRUE(h.Shown("canvasRequests"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "ANTONYM");
  EXPECT_EQ(h.prefs.GetInt("REQUESTS"), 2);
  // The definition dialog locks the board again, just as on a first visit to the level.
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
}

TEST(PlaySettings, ButtonsAreWiredOnceAcrossOpenings) {
  GameHarness h;
  OpenSettings(h, 1);
  h.headless.Tap("canvasSettings/panel/btnClose");
  // The second opening is the point of the test: if listeners were added each time the panel is
  // shown, every count would now be 2 and one press would act twice.
  h.headless.Tap("HUD/btnSettings");
  for (const char* b :
       {"btnMoreCoin", "btnReset", "btnRate", "btnHowToPlay", "btnHome", "btnClose"}) {
    const std::string path = std::string("canvasSettings/panel/") + b;
    // Streaming the button's name tells which of the loop's cases failed.
    EXPECT_EQ(h.headless.Find(path).GetComponent<engine::Button>()->listenerCount(), 1) << b;
  }
}

}  // namespace
