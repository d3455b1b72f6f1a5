// Buying hints, the definition on a type's first level and the credit of a watched video,
// through the real puzzle scene on the virtual clock.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "support/durable_prefs.h"
#include "support/game_harness.h"
#include "support/param_name.h"

namespace {

using game::GameScene;
using game::GridPos;
using testing_support::GameHarness;

// Opens the puzzle screen on a saved type, level and balance.
void OpenPuzzle(GameHarness& h, int type, int level, int coins) {
  engine::PrefsStore& prefs = h.engine.prefs();
  prefs.SetInt("GAME_TYPE", type);
  prefs.SetInt("CURRENT_LEVEL_" + std::to_string(type), level);
  prefs.SetInt("TOTAL_COIN", coins);
  h.Load("GameScene");
}

std::set<std::pair<int, int>> HintedCells() {
  std::set<std::pair<int, int>> cells;
  const auto& board = GameScene::Inst->GetBoard();
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (board[r][c].hinted == 1) cells.insert({r, c});
  return cells;
}

bool OnPath(std::pair<int, int> cell) {
  for (const GridPos& p : GameScene::Inst->AnswerPath())
    if (p.row == cell.first && p.col == cell.second) return true;
  return false;
}

engine::Object& CellObject(std::pair<int, int> cell) {
  return *GameScene::Inst->GetBoard()[cell.first][cell.second].button;
}

std::string Sprite(std::pair<int, int> cell) {
  return CellObject(cell).GetComponentInChildren<engine::Image>()->sprite();
}

engine::Color LetterColor(std::pair<int, int> cell) {
  return CellObject(cell).GetComponentInChildren<engine::Text>()->color();
}

// The hint button, then OK on the hint offer.
void BuyHint(GameHarness& h) {
  h.headless.Tap("HUD/btnHint");
  ASSERT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NEED HELP ?");
  h.headless.Tap("canvasRequests/panel/btnOK");
}

constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kBlack{0, 0, 0, 255};

TEST(PlayHints, HintWith250CoinsLeaves150AndMarksAnAnswerCellAfterFourTenths) {
  GameHarness h;
  OpenPuzzle(h, 0, 1, 250);  // hot-cold
  BuyHint(h);
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 150);
  EXPECT_EQ(h.log.Count("hint."), 1);
  EXPECT_FALSE(GameScene::Inst->touchAllowed);

  h.headless.RunFor(0.39);
  EXPECT_TRUE(HintedCells().empty());
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  // Still locked: the hint button does nothing.
  const int clicks = h.Clicks();
  h.headless.Tap("HUD/btnHint");
  EXPECT_EQ(h.Clicks(), clicks);
  EXPECT_FALSE(h.Shown("canvasRequests"));

  h.headless.RunFor(0.01);
  const auto hinted = HintedCells();
  ASSERT_EQ(hinted.size(), 1u);
  EXPECT_TRUE(OnPath(*hinted.begin()));
  EXPECT_EQ(Sprite(*hinted.begin()), "cell_hinted");
  EXPECT_EQ(LetterColor(*hinted.begin()), kWhite);
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 150);

  // Unlocked: the hint button offers the next hint.
  h.headless.Tap("HUD/btnHint");
  EXPECT_TRUE(h.Shown("canvasRequests"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NEED HELP ?");
}

TEST(PlayHints, FourHintsMarkTheFourAnswerCellsAndAFifthIsNotSold) {
  GameHarness h;
  OpenPuzzle(h, 0, 1, 500);  // hot-cold: four letters
  std::set<std::pair<int, int>> seen;
  for (int i = 1; i <= 4; ++i) {
    BuyHint(h);
    h.headless.RunFor(0.4);
    const auto hinted = HintedCells();
    ASSERT_EQ(hinted.size(), static_cast<size_t>(i)) << "purchase " << i;
    for (const auto& cell : hinted) {
      EXPECT_TRUE(OnPath(cell));
      EXPECT_EQ(Sprite(cell), "cell_hinted");
    }
    EXPECT_TRUE(GameScene::Inst->touchAllowed);
    seen = hinted;
  }
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 100);
  EXPECT_TRUE(GameScene::Inst->AllLettersShown());

  // Nothing left to mark: the dialog says so, and OK closes it without taking a coin.
  h.headless.Tap("HUD/btnHint");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NO HINT LEFT");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtContent"), "EVERY LETTER IS ALREADY SHOWN.");
  h.headless.Tap("canvasRequests/panel/btnOK");
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 100);
  EXPECT_EQ(h.log.Count("hint."), 4);
  h.headless.RunFor(1.0);
  EXPECT_EQ(HintedCells(), seen);

  // The same with too few coins for a hint: no video is offered for a hint that cannot help.
  h.prefs.SetInt("TOTAL_COIN", 40);
  h.headless.Tap("HUD/btnHint");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NO HINT LEFT");
  h.headless.Tap("canvasRequests/panel/btnClose");
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 40);

  // A hint request left over from before (the saved kind) takes nothing either.
  h.prefs.SetInt("TOTAL_COIN", 300);
  GameScene::Inst->touchAllowed = false;
  GameScene::Inst->Hint();
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 300);
}

TEST(PlayHints, RevealKeepsTheLetterColourAndADroppedHintedCellShowsTheHintSkin) {
  GameHarness h;
  OpenPuzzle(h, 0, 1, 100);
  const auto path = GameScene::Inst->AnswerPath();
  BuyHint(h);
  // Hold the whole answer while the reveal comes: the marked cell keeps its black letter.
  h.headless.Press(game::CellName(path[0].row, path[0].col));
  for (size_t i = 1; i < path.size(); ++i)
    h.headless.Enter(game::CellName(path[i].row, path[i].col));
  h.headless.RunFor(0.4);
  const auto hinted = HintedCells();
  ASSERT_EQ(hinted.size(), 1u);
  const auto cell = *hinted.begin();
  EXPECT_EQ(Sprite(cell), "cell_hinted");
  EXPECT_EQ(LetterColor(cell), kBlack);

  // Back to the first cell and let go: every held cell is dropped, and once the wrong word's
  // shake is over the marked one goes back to the hint skin in white.
  h.headless.Enter(game::CellName(path[0].row, path[0].col));
  h.headless.Release();
  EXPECT_EQ(h.log.Count("Done."), 0);
  h.headless.RunFor(GameScene::kWrongSeconds);
  EXPECT_EQ(Sprite(cell), "cell_hinted");
  EXPECT_EQ(LetterColor(cell), kWhite);

  // Selected again it looks selected; dropped again it is hinted again.
  h.headless.Press(game::CellName(cell.first, cell.second));
  EXPECT_EQ(Sprite(cell), "cell_selected");
  EXPECT_EQ(LetterColor(cell), kBlack);
  h.headless.Release();
  h.headless.RunFor(GameScene::kWrongSeconds);
  EXPECT_EQ(Sprite(cell), "cell_hinted");
  EXPECT_EQ(LetterColor(cell), kWhite);
}

TEST(PlayHints, RevealDuringTheCompletionWaitKeepsTheButtonsLocked) {
  GameHarness h;
  OpenPuzzle(h, 0, 1, 100);
  const auto path = GameScene::Inst->AnswerPath();
  BuyHint(h);
  // Solved before the mark comes.
  h.DragAlong(path);
  ASSERT_EQ(h.log.Count("Done."), 1);
  h.headless.RunFor(0.4);
  EXPECT_EQ(HintedCells().size(), 1u);
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  // Settings, then home, would leave the solved level unpaid: the buttons must stay dead.
  const int clicks = h.Clicks();
  h.headless.Tap("HUD/btnSettings");
  EXPECT_EQ(h.Clicks(), clicks);
  EXPECT_FALSE(h.Shown("canvasSettings"));
  h.headless.RunFor(2.1);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(h.prefs.GetInt("CURRENT_LEVEL_0"), 2);
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 5);
}

struct DefinitionCase {
  const char* name;
  int type;
  const char* homeButton;
  const char* dismiss;  // the dialog button that dismisses it
  const char* title;
  const char* content;
};

void PrintTo(const DefinitionCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayHintsDefinition : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(PlayHintsDefinition, FirstLevelOpensTheDefinitionAndDismissingItUnlocks) {
  const DefinitionCase& c = GetParam();
  GameHarness h;
  h.prefs.SetInt("REQUESTS", 1);
  h.StartAtTitle();
  h.headless.Tap("btnPlay");
  h.headless.Tap(c.homeButton);
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  ASSERT_TRUE(h.Shown("canvasRequests"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), c.title);
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtContent"), c.content);
  EXPECT_EQ(h.prefs.GetInt("REQUESTS"), 2);
  EXPECT_FALSE(GameScene::Inst->touchAllowed);

  const int clicks = h.Clicks();
  h.headless.Tap(std::string("canvasRequests/panel/") + c.dismiss);
  EXPECT_EQ(h.Clicks(), clicks + 1);
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_EQ(h.prefs.GetInt("REQUESTS"), 2);

  // The heads-up buttons work again.
  h.headless.Tap("HUD/btnSettings");
  EXPECT_TRUE(h.Shown("canvasSettings"));
}

constexpr const char* kAntonymDef = "A WORD OF OPPOSITE MEANING. EX: THE ANTONYM OF BAD IS GOOD.";
constexpr const char* kHomophoneDef =
    "A WORD PRONOUNCED THE SAME AS ANOTHER BUT DIFFERING IN MEANING. EX: THE HOMOPHONE OF TWO IS "
    "TOO.";
constexpr const char* kSynonymDef =
    "A WORD THAT HAS THE SAME OR NEARLY THE SAME MEANING AS ANOTHER WORD. EX: THE SYNONYM OF LAST "
    "IS FINAL.";

INSTANTIATE_TEST_SUITE_P(
    Play, PlayHintsDefinition,
    ::testing::Values(
        DefinitionCase{"AntonymsOk", 0, "btnAnto", "btnOK", "ANTONYM", kAntonymDef},
        DefinitionCase{"HomophonesOk", 1, "btnHomo", "btnOK", "HOMOPHONE", kHomophoneDef},
        DefinitionCase{"SynonymsOk", 2, "btnSyno", "btnOK", "SYNONYM", kSynonymDef},
        DefinitionCase{"SynonymsClose", 2, "btnSyno", "btnClose", "SYNONYM", kSynonymDef}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayHints, NoSavedGameTypeShowsTheAntonymDefinition) {
  GameHarness h;
  h.Load("GameScene");
  ASSERT_TRUE(h.Shown("canvasRequests"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "ANTONYM");
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtContent"), kAntonymDef);
}

TEST(PlayHints, LaterLevelsShowNoDefinition) {
  GameHarness h;
  OpenPuzzle(h, 1, 2, 0);
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  EXPECT_FALSE(h.prefs.HasKey("REQUESTS"));
}

TEST(PlayHints, DefinitionForAnOutOfRangeTypeShowsTheNearestType) {
  GameHarness h;
  OpenPuzzle(h, 0, 1, 0);
  h.prefs.SetInt("GAME_TYPE", 7);
  h.prefs.SetInt("REQUESTS", 0);
  GameScene::Inst->ShowDef();
  EXPECT_EQ(h.prefs.GetInt("REQUESTS"), 2);
  EXPECT_TRUE(h.Shown("canvasRequests"));
  EXPECT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "SYNONYM");
}

TEST(PlayHints, RewardClosesTheDialogPaysAndUnlocks) {
  GameHarness h;
  OpenPuzzle(h, 0, 1, 30);
  h.headless.Tap("HUD/btnHint");
  ASSERT_EQ(h.TextAt("canvasRequests/panel/txtTitle"), "NOT ENOUGH COIN!");
  const int saves = h.prefs.saves();
  game::Common::RewardSuccess();
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 230);
  EXPECT_EQ(h.prefs.saves(), saves + 1);
  EXPECT_FALSE(h.Shown("canvasRequests"));
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
}

class PlayHintsRewardOffPuzzle : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayHintsRewardOffPuzzle, StillCreditsAndSavesTheCoins) {
  GameHarness h;
  h.prefs.SetInt("TOTAL_COIN", 7);
  h.StartAtTitle();
  if (std::string(GetParam()) == "HomeAfterAPuzzle") {
    h.headless.Tap("btnPlay");
    h.headless.Tap("btnAnto");
    ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
    h.headless.Tap("canvasRequests/panel/btnOK");
    h.headless.Tap("HUD/btnSettings");
    h.headless.Tap("canvasSettings/panel/btnHome");
    ASSERT_EQ(h.engine.activeSceneName(), "HomeScene");
  }
  ASSERT_FALSE(GameScene::Inst);
  const int saves = h.prefs.saves();
  game::Common::RewardSuccess();
  EXPECT_EQ(h.prefs.GetInt("TOTAL_COIN"), 207);
  EXPECT_EQ(h.prefs.saves(), saves + 1);
}

INSTANTIATE_TEST_SUITE_P(Play, PlayHintsRewardOffPuzzle,
                         ::testing::Values("TitleScreen", "HomeAfterAPuzzle"),
                         test_support::PrintedName());

// Hints bought for a level come back on every new board for it: a relaunch opens the puzzle on
// what the store kept.
TEST(PlayHintsKept, BoughtHintsAreSavedWithTheirCoinsAndMarkTheBoardAfterARelaunch) {
  testing_support::DurablePrefs store;
  {
    GameHarness h;
    h.engine.SetPrefs(&store);
    OpenPuzzle(h, 0, 4, 400);  // much-little
    for (int i = 0; i < 2; ++i) {
      BuyHint(h);
      h.headless.RunFor(0.4);
    }
    ASSERT_EQ(HintedCells().size(), 2u);
  }
  // No save ever held the coins of a hint without the hint, or the other way round.
  for (const auto& saved : store.SavedStates()) {
    const auto count = [&saved](const char* key) {
      return saved.count(key) != 0 ? saved.at(key) : 0;
    };
    EXPECT_EQ(count("TOTAL_COIN"), 400 - 100 * count("HINTS_BOUGHT_0"));
  }
  EXPECT_EQ(store.Saved().at("HINTS_BOUGHT_0"), 2);

  testing_support::HarnessOptions other_seed;
  other_seed.seed = 99;
  GameHarness relaunched(other_seed);
  for (const auto& [key, value] : store.Saved()) relaunched.prefs.SetInt(key, value);
  relaunched.Load("GameScene");
  const auto marks = HintedCells();
  EXPECT_EQ(marks.size(), 2u);
  for (const auto& cell : marks) {
    EXPECT_TRUE(OnPath(cell));
    EXPECT_EQ(Sprite(cell), "cell_hinted");
  }
  EXPECT_EQ(relaunched.prefs.GetInt("TOTAL_COIN"), 200);  // nothing is paid twice
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
}

TEST(PlayHintsKept, TheCountGoesBackToZeroInTheSaveThatMovesTheLevelOn) {
  testing_support::DurablePrefs store;
  GameHarness h;
  h.engine.SetPrefs(&store);
  OpenPuzzle(h, 0, 1, 300);  // hot-cold
  BuyHint(h);
  h.headless.RunFor(0.4);
  h.DragAlong(GameScene::Inst->AnswerPath());
  h.headless.RunFor(2.5);
  for (const auto& saved : store.SavedStates()) {
    const auto count = [&saved](const char* key) {
      return saved.count(key) != 0 ? saved.at(key) : 0;
    };
    if (count("TOTAL_COIN") == 200) {
      EXPECT_EQ(count("HINTS_BOUGHT_0"), 1);
    }
    EXPECT_EQ(count("HINTS_BOUGHT_0") == 0,
              count("CURRENT_LEVEL_0") == 2 || count("TOTAL_COIN") == 300);
  }
  EXPECT_EQ(store.Saved().at("CURRENT_LEVEL_0"), 2);
  h.headless.Tap("canvasSuccess/panel/btnNext");
  EXPECT_TRUE(HintedCells().empty());
}

struct KeptCase {
  const char* name;
  int stored;  // HINTS_BOUGHT_0 as found in the store
  size_t marks;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayHintsKeptCount : public ::testing::TestWithParam<KeptCase> {};

// hot-cold: four letters. A count the store should never hold still gives a playable board.
TEST_P(PlayHintsKeptCount, MarksAsManyAnswerCellsAsTheAnswerCanTake) {
  GameHarness h;
  h.prefs.SetInt("HINTS_BOUGHT_0", GetParam().stored);
  OpenPuzzle(h, 0, 1, 0);
  EXPECT_EQ(HintedCells().size(), GetParam().marks);
  for (const auto& cell : HintedCells()) EXPECT_TRUE(OnPath(cell));
  // Another type's count is its own.
  EXPECT_EQ(h.prefs.GetInt("HINTS_BOUGHT_1"), 0);
}

INSTANTIATE_TEST_SUITE_P(Play, PlayHintsKeptCount,
                         ::testing::Values(KeptCase{"None", 0, 0}, KeptCase{"Three", 3, 3},
                                           KeptCase{"EveryLetter", 4, 4},
                                           KeptCase{"MoreThanTheLetters", 9, 4},
                                           KeptCase{"Negative", -5, 0},
                                           KeptCase{"Huge", 2000000000, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
