// The puzzle screen's creation step and start sequence, through the real GameScene scene file:
// caption, prompt, the words kept as written, the definition on a type's first level, the line
// width and camera for the screen, and bad level data refused without touching saved progress.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/widgets.h"
#include "game/common.h"
#include "game/puzzle/board_builder.h"
#include "game/puzzle/game_scene.h"
#include "support/game_harness.h"
#include "support/word_lists.h"

namespace {

using game::GameScene;
using testing_support::GameHarness;
using testing_support::HarnessOptions;

std::string WordsDir(const std::string& name) {
  return std::string(LEXITRAIL_SOURCE_DIR) + "/tests/data/" + name;
}

engine::Object& Only(GameHarness& h, const char* path) {
  auto found = h.engine.Find(path, false);
  if (found.size() != 1) throw std::runtime_error(std::string("expected one object at ") + path);
  return *found[0];
}

std::string TextOf(GameHarness& h, const char* path) {
  return Only(h, path).GetComponent<engine::Text>()->text();
}

bool Shown(GameHarness& h, const char* path) {
  return Only(h, path).activeInHierarchy();
}

int CellCount(GameHarness& h) {
  return Only(h, "frPlayAsBoard").ChildCount();
}

// The word the board holds along the hidden path.
std::string PathWord(const GameScene& scene) {
  std::string word;
  for (const game::GridPos& p : scene.AnswerPath())
    word += scene.GetBoard()[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)].letter;
  return word;
}

// Collects the error lines of the log.
struct ErrorLines {
  explicit ErrorLines(engine::Log& log) : log_(log) {
    id_ = log.AddSink([this](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) lines.push_back(line);
    });
  }
  ~ErrorLines() { log_.RemoveSink(id_); }
  std::vector<std::string> lines;

 private:
  engine::Log& log_;
  int id_;
};

TEST(PuzzleStart, FreshStoreStartsTheFirstAntonymWithItsDefinition) {
  GameHarness h;
  h.Load("GameScene");
  ASSERT_TRUE(GameScene::Inst);
  const GameScene& scene = *GameScene::Inst;
  EXPECT_EQ(TextOf(h, "HUD/txtGType"), "ANTONYMS-LEVEL 1/344");
  EXPECT_EQ(TextOf(h, "txtSrc"), "BAD");
  EXPECT_EQ(scene.PromptText(), "Find the ANTONYM of 'BAD'");
  EXPECT_EQ(TextOf(h, "txtSliding"), "Find the ANTONYM of 'BAD'");
  EXPECT_EQ(scene.SourceWord(), "bad");
  EXPECT_EQ(scene.AnswerWord(), "good");
  EXPECT_EQ(h.log.Count("bad - good"), 1);
  EXPECT_EQ(h.log.Count("Re-Random."), 0);  // four letters always fit on the first walk here

  EXPECT_TRUE(Shown(h, "canvasRequests"));
  EXPECT_EQ(TextOf(h, "canvasRequests/panel/txtTitle"), "ANTONYM");
  EXPECT_EQ(TextOf(h, "canvasRequests/panel/txtContent"), game::Common::defs[0]);
  EXPECT_FALSE(scene.GetTouchAllowedState());
  EXPECT_EQ(h.prefs.GetInt("REQUESTS"), 2);

  EXPECT_EQ(CellCount(h), 25);
  EXPECT_EQ(PathWord(scene), "good");
  EXPECT_EQ(h.engine.targetFrameRate(), 60);
  EXPECT_FALSE(scene.Dragging());
  EXPECT_TRUE(scene.Selection().empty());
}

// Records, at the moment the definition's request kind is saved, how far the start had got.
class SnoopingPrefs final : public engine::PrefsStore {
 public:
  bool Commit() override {
    if (Changed().count("REQUESTS") != 0 && GameScene::Inst) {
      cellsAtRequest = static_cast<int>(
          engine::Engine::Current().Find("frPlayAsBoard", false).front()->ChildCount());
      pathAtRequest = static_cast<int>(GameScene::Inst->AnswerPath().size());
    }
    return true;
  }

  int cellsAtRequest = -1;
  int pathAtRequest = -1;
};

TEST(PuzzleStart, DefinitionOpensAfterThePathAndBeforeTheBoard) {
  GameHarness h;
  SnoopingPrefs snoop;
  h.engine.SetPrefs(&snoop);
  h.Load("GameScene");
  EXPECT_EQ(snoop.pathAtRequest, 4);
  EXPECT_EQ(snoop.cellsAtRequest, 0);
  EXPECT_EQ(CellCount(h), 25);
  h.engine.SetPrefs(nullptr);
}

TEST(PuzzleStart, CaptionPromptAndWordsForEachTypeAndLevel) {
  struct Case {
    int type, level;
    std::string caption;
    const char* shownWord;
    const char* prompt;
    const char* logLine;
    const char* answer;
    bool definition;
  };
  const std::vector<Case> cases = {
      {0, 1, "ANTONYMS-LEVEL 2/344", "HOT", "Find the ANTONYM of 'HOT'", "hot - cold", "cold",
       false},
      {0, 2, "ANTONYMS-LEVEL 3/344", "UP", "Find the ANTONYM of 'UP'", "up - down", "down", false},
      {1, 0, "HOMOPHONES-LEVEL 1/" + std::to_string(game::Common::maxLevels[1]), "TWO",
       "Find the HOMOPHONE of 'TWO'", "two - too", "too", true},
      {1, 2, "HOMOPHONES-LEVEL 3/" + std::to_string(game::Common::maxLevels[1]), "FLOUR",
       "Find the HOMOPHONE of 'FLOUR'", "flour - flower", "flower", false},
      {2, 0, "SYNONYMS-LEVEL 1/301", "LAST", "Find the SYNONYM of 'LAST'", "last - final", "final",
       true},
      {2, 1, "SYNONYMS-LEVEL 2/301", "BIG", "Find the SYNONYM of 'BIG'", "big - large", "large",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    GameHarness h;
    h.prefs.SetInt("GAME_TYPE", c.type);
    h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(c.type), c.level);
    h.Load("GameScene");
    const GameScene& scene = *GameScene::Inst;
    EXPECT_EQ(TextOf(h, "HUD/txtGType"), c.caption);
    EXPECT_EQ(TextOf(h, "txtSrc"), c.shownWord);
    EXPECT_EQ(TextOf(h, "txtSliding"), c.prompt);
    EXPECT_EQ(scene.PromptText(), c.prompt);
    EXPECT_EQ(h.log.Count(c.logLine), 1);
    EXPECT_EQ(scene.AnswerWord(), c.answer);
    EXPECT_EQ(PathWord(scene), c.answer);
    EXPECT_EQ(Shown(h, "canvasRequests"), c.definition);
    EXPECT_EQ(scene.GetTouchAllowedState(), !c.definition);
    EXPECT_EQ(h.prefs.HasKey("REQUESTS"), c.definition);
    EXPECT_EQ(CellCount(h), 25);
  }
}

TEST(PuzzleStart, WordsKeepTheirCaseAndOnlyTheScreenIsUpperCased) {
  // A list file with capitals is refused at start; the puzzle itself still keeps the case.
  GameHarness h;
  testing_support::ReplaceListAfterStart(h.engine, 0, {"Bad-GoOd"});
  h.prefs.SetInt("CURRENT_LEVEL_0", 0);
  h.Load("GameScene");
  const GameScene& scene = *GameScene::Inst;
  EXPECT_EQ(scene.SourceWord(), "Bad");
  EXPECT_EQ(scene.AnswerWord(), "GoOd");
  EXPECT_EQ(TextOf(h, "txtSrc"), "BAD");
  EXPECT_EQ(scene.PromptText(), "Find the ANTONYM of 'BAD'");
  EXPECT_EQ(h.log.Count("Bad - GoOd"), 1);
  EXPECT_EQ(PathWord(scene), "GoOd");
  std::string labels;
  for (const game::GridPos& p : scene.AnswerPath())
    labels += scene.GetBoard()[static_cast<size_t>(p.row)][static_cast<size_t>(p.col)]
                  .button->GetComponentInChildren<engine::Text>()
                  ->text();
  EXPECT_EQ(labels, "GOOD");
}

TEST(PuzzleStart, MeaningsComeFromTheFileBesideTheList) {
  {
    GameHarness h;
    ErrorLines errors(h.engine.log());
    h.Load("GameScene");
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(GameScene::Inst->Meanings(),
              (std::vector<std::string>{"BAD: having undesirable or negative qualities",
                                        "GOOD: having desirable or positive qualities"}));
  }
  struct Case {
    int type;
    const char* error;
  };
  // words_case has no antonym meanings, and its homophone meanings are for another level.
  const Case cases[] = {
      {0, "words/antonyms.meanings.txt: the meanings file cannot be read"},
      {1, "words/homophones.meanings.txt:1: the line is for \"two-to\", the level is \"two-too\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    HarnessOptions options;
    options.wordsDir = WordsDir("words_case");
    GameHarness h(options);
    h.prefs.SetInt("GAME_TYPE", c.type);
    ErrorLines errors(h.engine.log());
    h.Load("GameScene");
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(c.error), std::string::npos) << errors.lines[0];
    // The level still plays; only the panel goes without meanings.
    EXPECT_TRUE(GameScene::Inst->Meanings().empty());
    EXPECT_FALSE(GameScene::Inst->AnswerPath().empty());
  }
}

TEST(PuzzleStart, CarriageReturnsAndExtraHyphensInTheList) {
  struct Case {
    int type, level;
    const char* given;
    const char* answer;
  };
  // homophones: "two-too\r\nsea-see\r\n..." in the file (the start check takes carriage
  // returns); synonyms: "well-being-ill", which the check refuses in a file, put in place after it.
  std::string crlf;
  for (const std::string& line : testing_support::FullList(1, {"two-too", "sea-see"}))
    crlf += line + "\r\n";
  testing_support::WordLists lists({"bad-good"});
  lists.Write(1, crlf);
  const std::vector<Case> cases = {
      {1, 0, "two", "too"}, {1, 1, "sea", "see"}, {2, 0, "well", "being"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    HarnessOptions options;
    options.wordsDir = lists.dir();
    GameHarness h(options);
    testing_support::ReplaceListAfterStart(h.engine, 2, {"well-being-ill"});
    h.prefs.SetInt("GAME_TYPE", c.type);
    h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(c.type), c.level);
    h.Load("GameScene");
    EXPECT_EQ(GameScene::Inst->SourceWord(), c.given);
    EXPECT_EQ(GameScene::Inst->AnswerWord(), c.answer);
    EXPECT_EQ(GameScene::Inst->AnswerPath().size(), std::string(c.answer).size());
  }
}

TEST(PuzzleStart, LineWidthAndCameraFollowTheScreen) {
  struct Case {
    int width, height;
    float lineWidth;
    float orthographicSize;
  };
  const std::vector<Case> cases = {
      {750, 1334, 0.28f, 6.67f},
      {1500, 2668, 0.56f, 13.34f},
      // Both axes count: a wider screen of the same height draws thicker lines.
      {1500, 1334, 0.42f, 6.67f},
      {1080, 1920, ((1080.0f / 750.0f + 1920.0f / 1334.0f) * 84.0f * 0.5f / 3.0f) / 100.0f, 9.6f},
      {600, 1920, ((600.0f / 750.0f + 1920.0f / 1334.0f) * 84.0f * 0.5f / 3.0f) / 100.0f, 9.6f},
  };
  float reference = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    HarnessOptions options;
    options.width = c.width;
    options.height = c.height;
    GameHarness h(options);
    h.prefs.SetInt("CURRENT_LEVEL_0", 1);
    h.Load("GameScene");
    const GameScene& scene = *GameScene::Inst;
    EXPECT_FLOAT_EQ(h.engine.camera().orthographicSize, c.orthographicSize);
    ASSERT_EQ(scene.LineCount(), Only(h, "lineRens").ChildCount());
    ASSERT_GE(scene.LineCount(), 24);
    for (int i = 0; i < scene.LineCount(); ++i) {
      EXPECT_FLOAT_EQ(scene.Line(i)->startWidth, c.lineWidth) << i;
      EXPECT_FLOAT_EQ(scene.Line(i)->endWidth, c.lineWidth) << i;
      EXPECT_FALSE(scene.Line(i)->visible()) << i;
      // Entry i is child i of lineRens.
      EXPECT_EQ(scene.Line(i), Only(h, "lineRens").Child(i)->GetComponent<engine::LineRenderer>());
    }
    if (c.width == 750 && c.height == 1334) reference = scene.Line(0)->startWidth;
    if (c.width == 1500 && c.height == 2668) {
      EXPECT_EQ(scene.Line(0)->startWidth, 2 * reference);
    }
  }
}

TEST(PuzzleStart, SecondControllerDestroysItselfAndLeavesTheFirstInCharge) {
  GameHarness h;
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
  GameScene* first = GameScene::Inst.get();
  ASSERT_NE(first, nullptr);
  auto second = h.engine.Instantiate(first->object(), Only(h, "Canvas"));
  EXPECT_TRUE(second->pendingDestroy());
  EXPECT_EQ(GameScene::Inst.get(), first);
  h.engine.Flush();
  EXPECT_EQ(h.engine.Find("GameController", false).size(), 1u);
  EXPECT_EQ(GameScene::Inst.get(), first);
  // The copy never ran a start sequence: one board, one log line for the level.
  EXPECT_EQ(CellCount(h), 25);
  EXPECT_EQ(h.log.Count("hot - cold"), 1);
}

TEST(PuzzleStart, ReloadMakesAFreshControllerForTheSameLevel) {
  GameHarness h;
  h.prefs.SetInt("CURRENT_LEVEL_0", 2);
  h.Load("GameScene");
  GameScene* first = GameScene::Inst.get();
  h.Load("GameScene");
  ASSERT_TRUE(GameScene::Inst);
  EXPECT_NE(GameScene::Inst.get(), first);
  EXPECT_EQ(GameScene::Inst->AnswerWord(), "down");
  EXPECT_EQ(CellCount(h), 25);
  EXPECT_EQ(h.log.Count("up - down"), 2);
}

struct BadLevel {
  const char* name;
  int type;
  int level;
  std::vector<const char*> mustName;  // pieces the one error line must hold
  const char* caption;                // what the heads-up display shows: "" when untouched
};

class PuzzleStartBadData : public ::testing::TestWithParam<BadLevel> {};

// Lines the start check refuses in a file (words_bad below), put in place after it: the puzzle
// still builds no board for them instead of failing.
const std::string kBadAntonyms =
    "nohyphen\nempty-\ntoolong-abcdefghijklmnopqrstuvwxyz\nmax-abcdefghijklmnopqrstuvwxy\n";

TEST_P(PuzzleStartBadData, OneErrorLineNoBoardNothingSaved) {
  const BadLevel& c = GetParam();
  GameHarness h;
  testing_support::ReplaceListTextAfterStart(h.engine, 0, kBadAntonyms);
  h.prefs.SetInt("GAME_TYPE", c.type);
  h.prefs.SetInt("CURRENT_LEVEL_" + std::to_string(c.type), c.level);
  const auto before = h.prefs.All();
  ErrorLines errors(h.engine.log());

  h.Load("GameScene");

  ASSERT_EQ(errors.lines.size(), 1u);
  for (const char* piece : c.mustName)
    EXPECT_NE(errors.lines[0].find(piece), std::string::npos)
        << errors.lines[0] << " lacks " << piece;
  EXPECT_EQ(h.prefs.All(), before);
  EXPECT_EQ(h.prefs.saves(), 0);
  EXPECT_EQ(h.log.Count("Re-Random."), 0);
  EXPECT_EQ(h.engine.activeSceneName(), "GameScene");
  ASSERT_TRUE(GameScene::Inst);
  EXPECT_EQ(CellCount(h), 0);
  EXPECT_TRUE(GameScene::Inst->GetBoard().empty());
  EXPECT_TRUE(GameScene::Inst->AnswerPath().empty());
  EXPECT_EQ(GameScene::Inst->LineCount(), 0);
  EXPECT_EQ(TextOf(h, "HUD/txtGType"), c.caption);
  EXPECT_EQ(TextOf(h, "txtSrc"), "");
  EXPECT_EQ(TextOf(h, "txtSliding"), "");
  EXPECT_FALSE(Shown(h, "canvasRequests"));
  EXPECT_TRUE(GameScene::Inst->GetTouchAllowedState());

  // With no board the handlers find nothing to select.
  GameScene::Inst->PointerDown("btn_0_0");
  GameScene::Inst->PointerMove("btn_1_1");
  EXPECT_FALSE(GameScene::Inst->Dragging());
  EXPECT_TRUE(GameScene::Inst->Selection().empty());
  h.headless.RunFor(5);
  EXPECT_EQ(h.prefs.All(), before);
}

void PrintTo(const BadLevel& c, std::ostream* os) {
  *os << c.name;
}

// kBadAntonyms: "nohyphen", "empty-", a 26-letter answer, a 25-letter answer, and the empty
// entry after the final line feed.
INSTANTIATE_TEST_SUITE_P(
    PuzzleStart, PuzzleStartBadData,
    ::testing::Values(
        BadLevel{"NoHyphen",
                 0,
                 0,
                 {"game type 0", "Level 0", "nohyphen", "no \"-\""},
                 "ANTONYMS-LEVEL 1/344"},
        BadLevel{"EmptyAnswer",
                 0,
                 1,
                 {"game type 0", "Level 1", "empty-", "empty answer"},
                 "ANTONYMS-LEVEL 2/344"},
        // More letters than cells: refused at once instead of reloading the scene forever.
        BadLevel{"AnswerOf26",
                 0,
                 2,
                 {"game type 0", "Level 2", "abcdefghijklmnopqrstuvwxyz", "longer than 25"},
                 "ANTONYMS-LEVEL 3/344"},
        BadLevel{
            "EmptyLastLine", 0, 4, {"game type 0", "Level 4", "no \"-\""}, "ANTONYMS-LEVEL 5/344"},
        BadLevel{"BeyondTheList",
                 0,
                 343,
                 {"game type 0", "Level 343", "outside the 5 lines"},
                 "ANTONYMS-LEVEL 344/344"}),
    [](const ::testing::TestParamInfo<BadLevel>& info) { return info.param.name; });

// A saved type or level outside its range (an edited or damaged store) is read as the nearest
// valid one: the player gets a board and a caption within the type's levels, and the log says
// once what was found.
TEST(PuzzleStart, OutOfRangeSavedValuesStillGiveABoard) {
  const std::string homophones = std::to_string(game::Common::maxLevels[1]);
  const std::string lastHomophone = std::to_string(game::Common::maxLevels[1] - 1);
  struct Case {
    std::map<std::string, int32_t> saved;
    std::string caption;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {{{"GAME_TYPE", 3}}, "SYNONYMS-LEVEL 1/301", "GAME_TYPE holds 3, outside 0 to 2"},
      {{{"GAME_TYPE", -1}, {"CURRENT_LEVEL_0", 1}},
       "ANTONYMS-LEVEL 2/344",
       "GAME_TYPE holds -1, outside 0 to 2"},
      {{{"CURRENT_LEVEL_0", -1}}, "ANTONYMS-LEVEL 1/344", "CURRENT_LEVEL_0 holds -1, outside 0"},
      {{{"GAME_TYPE", 1}, {"CURRENT_LEVEL_1", INT32_MIN}},
       "HOMOPHONES-LEVEL 1/" + homophones,
       "CURRENT_LEVEL_1 holds -2147483648, outside 0 to " + lastHomophone},
      // A level saved when the list was longer (465 homophones) opens the last level now.
      {{{"GAME_TYPE", 1}, {"CURRENT_LEVEL_1", 464}},
       "HOMOPHONES-LEVEL " + homophones + "/" + homophones,
       "CURRENT_LEVEL_1 holds 464, outside 0 to " + lastHomophone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    GameHarness h;
    for (const auto& [key, value] : c.saved) h.prefs.SetInt(key, value);
    const auto before = h.prefs.All();
    h.Load("GameScene");
    EXPECT_EQ(TextOf(h, "HUD/txtGType"), c.caption);
    EXPECT_EQ(CellCount(h), 25);
    ASSERT_TRUE(GameScene::Inst);
    EXPECT_FALSE(GameScene::Inst->AnswerPath().empty());
    int warnings = 0;
    for (const std::string& line : h.log.lines())
      warnings += line.find(c.warning) != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1) << c.warning;
    // The definition of a first level saves its request kind; nothing else is written.
    auto after = h.prefs.All();
    after.erase("REQUESTS");
    EXPECT_EQ(after, before);
  }
}

TEST(PuzzleStart, AnswerOfTwentyFiveLettersFillsTheWholeBoard) {
  testing_support::WordLists lists(
      {"bad-good", "hot-cold", "up-down", "max-abcdefghijklmnopqrstuvwxy"});
  HarnessOptions options;
  options.wordsDir = lists.dir();
  GameHarness h(options);
  h.prefs.SetInt("CURRENT_LEVEL_0", 3);
  ErrorLines errors(h.engine.log());
  h.Load("GameScene");
  // The only complaint allowed: this folder has no meanings files.
  for (const std::string& line : errors.lines)
    EXPECT_NE(line.find("the meanings file cannot be read"), std::string::npos) << line;
  const GameScene& scene = *GameScene::Inst;
  ASSERT_EQ(scene.AnswerPath().size(), 25u);
  EXPECT_EQ(PathWord(scene), "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(CellCount(h), 25);
  EXPECT_LT(h.log.Count("Re-Random."), 5001);
  EXPECT_EQ(h.engine.activeSceneName(), "GameScene");
}

}  // namespace
