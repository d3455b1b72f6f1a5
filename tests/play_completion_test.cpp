// Releasing a word: the check, the 2.5 s completion, the interstitial after it, the last level
// of a type and the one-completion-per-scene rule. All on the virtual clock, through the real
// scene files, with word lists written for each case.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/letter_case.h"
#include "game/screens/game_face.h"
#include "game/screens/success.h"
#include "support/durable_prefs.h"
#include "support/game_harness.h"
#include "support/word_lists.h"

namespace {

using game::GameScene;
using game::GridPos;
using testing_support::DurablePrefs;
using testing_support::GameHarness;
using testing_support::LongList;
using testing_support::NumberWord;
using testing_support::WordLists;

// Calls back the moment its object is first shown, in the middle of whatever shows it.
class ShowProbe : public engine::ComponentOf<ShowProbe> {
 public:
  std::function<void()> onShown;
  void Awake() override {
    if (onShown) onShown();
  }
};

testing_support::HarnessOptions WithLists(const WordLists& lists) {
  testing_support::HarnessOptions options;
  options.wordsDir = lists.dir();
  return options;
}

// A game on the given lists whose store can tell saved from written.
struct Play {
  explicit Play(const WordLists& lists) : h(WithLists(lists)) { h.engine.SetPrefs(&prefs); }
  // Opens the puzzle screen on a saved game type and level.
  void Open(int type, int level) {
    prefs.SetInt("GAME_TYPE", type);
    prefs.SetInt("CURRENT_LEVEL_" + std::to_string(type), level);
    prefs.Save();
    h.Load("GameScene");
  }
  DurablePrefs prefs;
  GameHarness h;
};

void Drag(GameHarness& h, const std::vector<GridPos>& cells) {
  if (cells.empty()) {
    ADD_FAILURE() << "nothing to drag: the level has no board";
    return;
  }
  h.headless.Press(game::CellName(cells[0].row, cells[0].col));
  for (size_t i = 1; i < cells.size(); ++i)
    h.headless.Enter(game::CellName(cells[i].row, cells[i].col));
}

void Spell(GameHarness& h, const std::vector<GridPos>& cells) {
  Drag(h, cells);
  h.headless.Release();
}

bool IsOnPath(const GridPos& p) {
  for (const GridPos& q : GameScene::Inst->AnswerPath())
    if (p == q) return true;
  return false;
}

TEST(PlayCompletion, RightReleaseLocksAtOnceAndCompletesAtExactlyTwoAndAHalfSeconds) {
  WordLists lists({"bad-good", "hot-cold"});
  Play p(lists);
  p.Open(0, 1);
  p.prefs.SetInt("TOTAL_COIN", 40);
  p.prefs.Save();
  auto& h = p.h;
  auto* panel = h.engine.Find("canvasSuccess", false).at(0);
  std::map<std::string, int32_t> savedWhenShown;
  std::string bodyWhenShown;
  panel->AddComponent<ShowProbe>().onShown = [&] {
    savedWhenShown = p.prefs.Saved();
    bodyWhenShown = h.TextAt("canvasSuccess/panel/txtConent");
  };
  const int clicksBefore = h.Clicks();

  Spell(h, GameScene::Inst->AnswerPath());
  EXPECT_EQ(h.log.Count("Done."), 1);
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  EXPECT_FALSE(GameScene::Inst->Dragging());
  // The word stays on show, cells still selected, lines still drawn.
  EXPECT_EQ(h.TextAt("txtSliding"), "COLD");
  EXPECT_EQ(GameScene::Inst->Selection().size(), 4u);
  EXPECT_TRUE(GameScene::Inst->Line(0)->visible());

  h.headless.RunFor(2.49);
  EXPECT_FALSE(h.Shown("canvasSuccess"));
  EXPECT_EQ(p.prefs.GetInt("CURRENT_LEVEL_0"), 1);
  EXPECT_EQ(p.prefs.GetInt("TOTAL_COIN"), 40);

  h.headless.RunFor(0.01);
  ASSERT_TRUE(h.Shown("canvasSuccess"));
  EXPECT_EQ(h.TextAt("canvasSuccess/panel/txtGType"), "ANTONYMS");
  EXPECT_EQ(h.TextAt("canvasSuccess/panel/txtConent"), "hot vs. cold");
  // Progress and pay were saved before the panel came up.
  EXPECT_EQ(savedWhenShown["CURRENT_LEVEL_0"], 2);
  EXPECT_EQ(savedWhenShown["TOTAL_COIN"], 45);
  EXPECT_EQ(bodyWhenShown, "hot vs. cold");
  EXPECT_EQ(p.prefs.GetInt("DONE_ALL_0"), 0);
  EXPECT_FALSE(GameScene::Inst->touchAllowed);
  // Neither the release nor the completion makes a sound.
  EXPECT_EQ(h.Clicks(), clicksBefore);
}

// Whatever moment a kill comes at, the store holds a level only with its pay: every state a save
// left behind has the coins of every level reached, and the last level's flag comes in one save.
TEST(PlayCompletion, NoSaveKeepsALevelWithoutItsPay) {
  WordLists lists(LongList(344, "cold"));
  Play p(lists);
  p.prefs.SetInt("TOTAL_COIN", 40);
  p.Open(0, 341);
  for (int solved = 0; solved < 3; ++solved) {
    ASSERT_TRUE(GameScene::Inst);
    Spell(p.h, GameScene::Inst->AnswerPath());
    p.h.headless.RunFor(2.6);
    ASSERT_TRUE(p.h.Shown("canvasSuccess"));
    if (solved < 2) p.h.headless.Tap("canvasSuccess/panel/btnNext");
  }
  ASSERT_FALSE(p.prefs.SavedStates().empty());
  for (const auto& saved : p.prefs.SavedStates()) {
    auto at = [&](const char* key) { return saved.count(key) ? saved.at(key) : 0; };
    EXPECT_EQ(at("TOTAL_COIN"), 40 + 5 * (at("CURRENT_LEVEL_0") - 341));
  }
  const auto& last = p.prefs.SavedStates().back();
  EXPECT_EQ(last.at("CURRENT_LEVEL_0"), 343);
  EXPECT_EQ(last.at("TOTAL_COIN"), 50);
  EXPECT_EQ(last.at("DONE_ALL_0"), 1);
}

TEST(PlayCompletion, InterstitialIsOfferedATenthOfASecondAfterThePanel) {
  WordLists lists({"bad-good", "hot-cold"});
  Play p(lists);
  p.Open(0, 1);
  auto& h = p.h;
  // Let both interstitial slots load and the banner-room check run.
  h.headless.RunFor(4.5);
  ASSERT_FALSE(h.game->ads().Screen().fullscreen.has_value());
  const auto banner = h.game->ads().Screen().banner;
  ASSERT_TRUE(banner.has_value());
  EXPECT_TRUE(banner->Drawn());

  Spell(h, GameScene::Inst->AnswerPath());
  h.headless.RunFor(2.5);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  EXPECT_FALSE(h.game->ads().Screen().banner->visible);
  h.headless.RunFor(0.09);
  EXPECT_FALSE(h.game->ads().Screen().fullscreen.has_value());
  h.headless.RunFor(0.01);
  const auto fullscreen = h.game->ads().Screen().fullscreen;
  ASSERT_TRUE(fullscreen.has_value());
  EXPECT_EQ(fullscreen->kind, adsdk::FullscreenKind::Interstitial);
}

struct LevelCase {
  const char* name;
  int type;
  int lines;  // length of that type's list
  int level;  // the level index solved
  int expectLevel;
  int expectCoins;  // from a balance of 40
  int expectDoneAll;
  const char* expectTitle;
  const char* expectAfterBody;  // what follows "<given word> vs. cold" on the panel
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayCompletionLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PlayCompletionLevels, AdvancesAndPaysOrMarksTheTypeDone) {
  const LevelCase& c = GetParam();
  std::vector<std::string> lists[3] = {{"bad-good"}, {"two-too"}, {"last-final"}};
  lists[c.type] = LongList(c.lines, "cold");
  WordLists words(lists[0], lists[1], lists[2]);
  Play p(words);
  p.prefs.SetInt("TOTAL_COIN", 40);
  p.Open(c.type, c.level);
  auto& h = p.h;

  Spell(h, GameScene::Inst->AnswerPath());
  h.headless.RunFor(2.5);
  ASSERT_TRUE(h.Shown("canvasSuccess"));
  const std::string t = std::to_string(c.type);
  EXPECT_EQ(p.prefs.Saved()["CURRENT_LEVEL_" + t], c.expectLevel);
  EXPECT_EQ(p.prefs.Saved()["TOTAL_COIN"], c.expectCoins);
  EXPECT_EQ(p.prefs.Saved()["DONE_ALL_" + t], c.expectDoneAll);
  EXPECT_EQ(h.TextAt("canvasSuccess/panel/txtGType"), c.expectTitle);
  EXPECT_EQ(h.TextAt("canvasSuccess/panel/txtConent"),
            NumberWord(c.level) + " vs. cold" + c.expectAfterBody);

  // Next goes on to the next level, or home once the type is done.
  h.headless.Tap("canvasSuccess/panel/btnNext");
  if (c.expectDoneAll == 1) {
    EXPECT_EQ(h.engine.activeSceneName(), "HomeScene");
  } else {
    ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
    EXPECT_EQ(h.TextAt("HUD/txtGType"), std::string(c.expectTitle) + "-LEVEL " +
                                            std::to_string(c.level + 2) + "/" +
                                            std::to_string(game::Common::maxLevels[c.type]));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Play, PlayCompletionLevels,
    ::testing::Values(LevelCase{"AntonymsLevel3", 0, 344, 3, 4, 45, 0, "ANTONYMS", ""},
                      LevelCase{"AntonymsNextToLast", 0, 344, 342, 343, 45, 0, "ANTONYMS", ""},
                      LevelCase{"AntonymsLast", 0, 344, 343, 343, 40, 1, "ANTONYMS",
                                "\nYOU'VE DONE ALL THE LEVELS FOR THIS PART."},
                      LevelCase{"HomophonesLast", 1, game::Common::maxLevels[1],
                                game::Common::maxLevels[1] - 1, game::Common::maxLevels[1] - 1, 40,
                                1, "HOMOPHONES", "\nYOU'VE DONE ALL THE LEVELS FOR THIS PART."},
                      LevelCase{"SynonymsLevel1", 2, 301, 1, 2, 45, 0, "SYNONYMS", ""},
                      LevelCase{"SynonymsLast", 2, 301, 300, 300, 40, 1, "SYNONYMS",
                                "\nYOU'VE DONE ALL THE LEVELS FOR THIS PART."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayCompletion, WordsKeepTheirCaseOnThePanel) {
  // Capitals are refused in a list file; a text put in place after the start check shows that
  // the puzzle itself keeps the case.
  WordLists lists({"bad-good"});
  Play p(lists);
  testing_support::ReplaceListAfterStart(p.h.engine, 0, {"bad-good", "Hot-ColD"});
  p.Open(0, 1);
  auto& h = p.h;
  EXPECT_EQ(h.TextAt("txtSliding"), "Find the ANTONYM of 'HOT'");
  Spell(h, GameScene::Inst->AnswerPath());
  EXPECT_EQ(h.TextAt("txtSliding"), "COLD");
  EXPECT_EQ(h.log.Count("Done."), 1);
  h.headless.RunFor(2.5);
  EXPECT_EQ(h.TextAt("canvasSuccess/panel/txtConent"), "Hot vs. ColD");
}

TEST(PlayCompletion, AnswerSpelledThroughOtherCellsThanThePathSolves) {
  // A palindrome read backwards along its path puts every letter on another cell.
  WordLists lists({"bad-good", "midday-noon"});
  Play p(lists);
  p.Open(0, 1);
  auto& h = p.h;
  std::vector<GridPos> backwards = GameScene::Inst->AnswerPath();
  std::reverse(backwards.begin(), backwards.end());
  for (size_t i = 0; i < backwards.size(); ++i)
    ASSERT_FALSE(backwards[i] == GameScene::Inst->AnswerPath()[i]);
  Spell(h, backwards);
  EXPECT_EQ(h.log.Count("Done."), 1);
  h.headless.RunFor(2.5);
  EXPECT_EQ(p.prefs.GetInt("CURRENT_LEVEL_0"), 2);
}

TEST(PlayCompletion, OneLetterAnswerSolvedByAFillerCellShowingThatLetter) {
  // The fillers are chosen against the answer's exact letters, so a capital answer leaves the
  // small letter among them: a filler cell then shows the same letter as the path's cell.
  WordLists lists({"bad-good"});
  Play p(lists);
  testing_support::ReplaceListAfterStart(p.h.engine, 0, {"bad-good", "x-A"});
  p.Open(0, 1);
  auto& h = p.h;
  std::vector<GridPos> others;
  const auto& board = GameScene::Inst->GetBoard();
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (board[r][c].letter == "a" && !IsOnPath({r, c})) others.emplace_back(r, c);
  ASSERT_EQ(others.size(), 1u) << "this seed's board has no filler A; pick another seed";
  Spell(h, others);
  EXPECT_EQ(h.TextAt("txtSliding"), "A");
  EXPECT_EQ(h.log.Count("Done."), 1);
  h.headless.RunFor(2.5);
  EXPECT_EQ(p.prefs.GetInt("CURRENT_LEVEL_0"), 2);
}

struct WrongCase {
  const char* name;
  int pathCells;   // how many of the path's cells, from its start
  bool extraCell;  // then one more touching cell off the path
};

void PrintTo(const WrongCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayCompletionWrong : public ::testing::TestWithParam<WrongCase> {};

TEST_P(PlayCompletionWrong, IsClearedAndThePromptComesBack) {
  const WrongCase& c = GetParam();
  WordLists lists({"bad-good", "hot-cold"});
  Play p(lists);
  p.Open(0, 1);
  auto& h = p.h;
  const auto& path = GameScene::Inst->AnswerPath();
  std::vector<GridPos> cells(path.begin(), path.begin() + c.pathCells);
  if (c.extraCell) {
    const GridPos last = cells.back();
    bool found = false;
    for (int r = last.row - 1; r <= last.row + 1 && !found; ++r)
      for (int col = last.col - 1; col <= last.col + 1 && !found; ++col)
        if (r >= 0 && r < 5 && col >= 0 && col < 5 && !IsOnPath({r, col})) {
          cells.emplace_back(r, col);
          found = true;
        }
    ASSERT_TRUE(found);
  }
  Spell(h, cells);
  EXPECT_EQ(h.log.Count("Done."), 0);
  // The word stays on the line while its cells shake; the prompt comes back after.
  std::string word;
  for (const GridPos& g : cells) word += GameScene::Inst->State().LetterAt(g);
  EXPECT_EQ(h.TextAt("txtSliding"), game::Upper(word));
  EXPECT_TRUE(GameScene::Inst->Selection().empty());
  EXPECT_TRUE(GameScene::Inst->touchAllowed);
  const auto& board = GameScene::Inst->GetBoard();
  for (int i = 0; i < GameScene::Inst->LineCount(); ++i)
    EXPECT_FALSE(GameScene::Inst->Line(i)->visible()) << "line " << i;
  // The dropped cells show the wrong look while they shake, then their plain skin.
  for (const char* sprite : {"cell_wrong", "cell_normal"}) {
    for (const GridPos& g : cells) {
      EXPECT_FALSE(board[g.row][g.col].selected);
      EXPECT_EQ(board[g.row][g.col].button->GetComponentInChildren<engine::Image>()->sprite(),
                sprite);
    }
    h.headless.RunFor(GameScene::kWrongSeconds);
  }
  h.headless.RunFor(3.0);
  EXPECT_FALSE(h.Shown("canvasSuccess"));
  EXPECT_EQ(p.prefs.GetInt("CURRENT_LEVEL_0"), 1);

  // The board is idle again: the whole word still solves.
  Spell(h, path);
  EXPECT_EQ(h.log.Count("Done."), 1);
}

INSTANTIATE_TEST_SUITE_P(Play, PlayCompletionWrong,
                         ::testing::Values(WrongCase{"FirstLetter", 1, false},
                                           WrongCase{"ThreeOfFour", 3, false},
                                           WrongCase{"AnswerAndOneMore", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayCompletion, SecondRightReleaseDuringTheWaitDoesNothingMore) {
  // A one-letter answer is spelled again by a single press on its cell.
  WordLists lists({"bad-good", "x-a", "y-b"});
  Play p(lists);
  p.prefs.SetInt("TOTAL_COIN", 40);
  p.Open(0, 1);
  auto& h = p.h;
  const std::vector<GridPos> cell = GameScene::Inst->AnswerPath();
  ASSERT_EQ(cell.size(), 1u);

  Spell(h, cell);
  h.headless.RunFor(1.0);
  // The board stays active: a new press starts a new selection...
  h.headless.Press(game::CellName(cell[0].row, cell[0].col));
  EXPECT_TRUE(GameScene::Inst->Dragging());
  EXPECT_EQ(h.TextAt("txtSliding"), "A");
  // ...but its right release starts no second completion.
  h.headless.Release();
  h.headless.RunFor(1.49);
  EXPECT_FALSE(h.Shown("canvasSuccess"));
  h.headless.RunFor(0.01);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  h.headless.RunFor(5.0);
  EXPECT_EQ(h.log.Count("Done."), 1);
  EXPECT_EQ(p.prefs.GetInt("CURRENT_LEVEL_0"), 2);
  EXPECT_EQ(p.prefs.GetInt("TOTAL_COIN"), 45);
  EXPECT_EQ(h.TextAt("canvasSuccess/panel/txtConent"), "x vs. a");

  // The next scene completes again, once.
  h.headless.Tap("canvasSuccess/panel/btnNext");
  ASSERT_EQ(h.engine.activeSceneName(), "GameScene");
  ASSERT_EQ(h.TextAt("HUD/txtGType"), "ANTONYMS-LEVEL 3/344");
  Spell(h, GameScene::Inst->AnswerPath());
  h.headless.RunFor(2.5);
  EXPECT_EQ(h.log.Count("Done."), 2);
  EXPECT_EQ(p.prefs.GetInt("CURRENT_LEVEL_0"), 3);
  EXPECT_EQ(p.prefs.GetInt("TOTAL_COIN"), 50);
}

TEST(PlayCompletion, WrongDragDuringTheWaitIsClearedAndTheLevelStillCompletesOnce) {
  WordLists lists({"bad-good", "hot-cold"});
  Play p(lists);
  p.Open(0, 1);
  auto& h = p.h;
  const auto path = GameScene::Inst->AnswerPath();
  Spell(h, path);
  h.headless.RunFor(0.5);
  // The board still takes presses; a wrong word is cleared as always.
  Spell(h, {path[0]});
  EXPECT_EQ(h.TextAt("txtSliding"), "C");
  EXPECT_TRUE(GameScene::Inst->Selection().empty());
  h.headless.RunFor(GameScene::kWrongSeconds);
  EXPECT_EQ(h.TextAt("txtSliding"), "Find the ANTONYM of 'HOT'");
  h.headless.RunFor(2.0);
  EXPECT_TRUE(h.Shown("canvasSuccess"));
  h.headless.RunFor(3.0);
  EXPECT_EQ(h.log.Count("Done."), 1);
  EXPECT_EQ(p.prefs.GetInt("CURRENT_LEVEL_0"), 2);
  EXPECT_EQ(p.prefs.GetInt("TOTAL_COIN"), 5);
}

// The web page brings the meanings after the title: a level that starts before they have come
// reads them when it ends, from what the page gave, or from the file when the page gave up; a
// level that ends before they come shows none and says so as a warning, not an error.
TEST(PlayCompletion, MeaningsOnTheirWayAreReadWhenTheLevelEnds) {
  const std::string name = "words/antonyms.meanings.txt";
  struct Case {
    const char* caption;
    std::function<void(engine::Resources&)> meanwhile;
    std::vector<std::string> shown;
    int warnings;
  };
  const Case cases[] = {
      {"given by the page",
       [&](engine::Resources& r) {
         r.SetText(name, "bad-good\ta\tb\nhot-cold\tvery warm\tnot warm\n");
       },
       {"HOT: very warm", "COLD: not warm"},
       0},
      {"the page gave up",
       [&](engine::Resources& r) { r.StopAwaiting(name); },
       {"HOT: used of physical heat", "COLD: having a low or inadequate temperature or feeling"},
       0},
      {"not come by the end", [](engine::Resources&) {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    GameHarness h;
    std::vector<std::string> errors, warnings;
    const int sink = h.engine.log().AddSink([&](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) errors.push_back(line);
      if (level == engine::LogLevel::Warning) warnings.push_back(line);
    });
    h.engine.resources().Await(name);
    h.prefs.SetInt("GAME_TYPE", 0);
    h.prefs.SetInt("CURRENT_LEVEL_0", 1);
    h.Load("GameScene");
    c.meanwhile(h.engine.resources());
    Spell(h, GameScene::Inst->AnswerPath());
    h.headless.RunFor(2.5);
    ASSERT_TRUE(h.Shown("canvasSuccess"));
    const auto* panel = game::GameFace::Inst->canvasSuccess->GetComponent<game::Success>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Meanings(), c.shown);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(warnings.size(), static_cast<size_t>(c.warnings));
    if (c.warnings > 0) {
      EXPECT_EQ(warnings[0],
                name + ": still on its way; the level-complete panel shows no meanings");
    }
    h.engine.log().RemoveSink(sink);
  }
}

}  // namespace
