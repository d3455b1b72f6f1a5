// Reading a level word list: one entry per line feed, carriage returns dropped, nothing else
// trimmed; a level line split at every hyphen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/common.h"
#include "game/config.h"
#include "game/game.h"
#include "game/puzzle/game_scene.h"
#include "game/puzzle/word_list.h"
#include "support/word_lists.h"

namespace {

using Lines = std::vector<std::string>;

// Each line feed ends one entry and whatever follows the last one is an entry too, so n line feeds
// give n + 1 entries. Dropping empty lines would shift the index of the levels after them.
TEST(PuzzleWordList, ReadLevelLinesKeepsLineIndexEqualToLevelIndex) {
  struct Case {
    const char* name;
    std::string text;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"one line and a final line feed", "bad-good\n", {"bad-good", ""}},
      {"no final line feed", "bad-good\nhot-cold", {"bad-good", "hot-cold"}},
      {"carriage return before the line feed",
       "bad-good\r\nhot-cold\r\n",
       {"bad-good", "hot-cold", ""}},
      {"stray carriage returns anywhere", "ba\rd-go\rod\r", {"bad-good"}},
      {"empty lines are levels too", "a-b\n\nc-d\n", {"a-b", "", "c-d", ""}},
      {"empty text", "", {""}},
      {"only a line feed", "\n", {"", ""}},
      {"spaces and tabs are kept", " ice cream -\tdessert ", {" ice cream -\tdessert "}},
      {"a lone carriage return does not split", "a-b\rc-d", {"a-bc-d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::ReadLevelLines(c.text), c.expected) << c.name;
}

// A line with n hyphens gives n + 1 parts, empty ones included: "a--b" has two hyphens and gives
// "a", "" and "b". Letter case is kept.
TEST(PuzzleWordList, SplitLevelLineCutsAtEveryHyphen) {
  struct Case {
    std::string line;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"bad-good", {"bad", "good"}},
      // The given word and answer are parts 0 and 1; the rest is ignored by the caller.
      {"well-being-ill", {"well", "being", "ill"}},
      {"nohyphen", {"nohyphen"}},
      {"empty-", {"empty", ""}},
      {"-good", {"", "good"}},
      {"", {""}},
      {"a--b", {"a", "", "b"}},
      {"Big-LaRge", {"Big", "LaRge"}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::SplitLevelLine(c.line), c.expected) << c.line;
}

// The whole-list check run at start, on a list of three levels.
TEST(PuzzleWordList, CheckWordListNamesThePathAndTheLineOfTheFirstFault) {
  struct Case {
    const char* name;
    std::string text;
    const char* fault;  // after "p.txt: ", or nullptr for a list that passes
  };
  const std::string bad = "a-b\nc-d\n";  // two good levels before the one under test
  const std::vector<Case> cases = {
      {"three levels and a final line feed", "bad-good\nhot-cold\nup-down\n", nullptr},
      {"no final line feed", "bad-good\nhot-cold\nup-down", nullptr},
      {"carriage returns", "bad-good\r\nhot-cold\r\nup-down\r\n", nullptr},
      {"words of 25 letters", "abcdefghijklmnopqrstuvwxy-abcdefghijklmnopqrstuvwxy\na-b\nc-d\n",
       nullptr},
      {"one level short", "bad-good\nhot-cold\n",
       "line 3: the list holds 2 levels, but the game has 3 of this type; each line is one level, "
       "written given-answer (\"bad-good\")"},
      // The final line feed is no level: two levels and an empty line are still two levels.
      {"a blank line is not a level", "bad-good\nhot-cold\n\n", "line 3: the line is empty"},
      {"one level too many", "a-b\nc-d\ne-f\ng-h\n",
       "line 4: the list holds 4 levels, but the game has 3"},
      {"empty", "", "line 1: the list holds 0 levels, but the game has 3"},
      {"only a line feed", "\n", "line 1: the list holds 0 levels"},
      {"no hyphen", bad + "nohyphen\n", "line 3: there is no \"-\""},
      {"two hyphens", bad + "well-being-ill\n", "line 3: there is more than one \"-\""},
      {"empty answer", bad + "empty-\n", "line 3: the answer word is empty"},
      {"empty given word", bad + "-good\n", "line 3: the given word is empty"},
      {"answer of 26 letters", bad + "a-abcdefghijklmnopqrstuvwxyz\n",
       "line 3: the answer word has 26 letters; the board holds 25"},
      {"capitals", "Bad-good\na-b\nc-d\n",
       "line 1: the given word holds 'B'; words are written in the letters a to z"},
      {"a space", bad + "ice cream-dessert\n", "line 3: the given word holds byte 0x20"},
      {"binary", bad + std::string("a-b\0c", 5) + "\n", "line 3: the answer word holds byte 0x00"},
      {"a high byte", bad + "caf\xc3\xa9-bar\n", "line 3: the given word holds byte 0xc3"},
      {"an empty line inside", "a-b\n\nc-d\n", "line 2: the line is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Status checked = game::CheckWordList(c.text, 3, "p.txt");
    if (c.fault == nullptr) {
      EXPECT_TRUE(checked) << checked.fault().Message();
    } else {
      // Fatal, so that fault() is not read from a status that passed.
      ASSERT_FALSE(checked);
      const std::string message = checked.fault().Message();
      // rfind with start 0 can match only at the front, so this tests for a prefix. A case may
      // therefore give just the start of a message, but the path and line number must come first.
      EXPECT_EQ(message.rfind(std::string("p.txt: ") + c.fault, 0), 0u) << message;
    }
  }
}

// The game checks every list when it starts, before any scene, and names the real file.
TEST(PuzzleWordList, GameRefusesAFaultyListAtStartNamingItsFile) {
  struct Case {
    const char* name;
    int type;
    std::string text;
    std::string fault;  // after the file's path
  };
  const std::vector<Case> cases = {
      {"short antonyms", 0, "bad-good\nhot-cold\nup-down\n",
       ": line 4: the list holds 3 levels, but the game has 344"},
      {"bad line in synonyms", 2,
       testing_support::ListText(testing_support::FullList(2, {"last-final", "oops"})),
       ": line 2: there is no \"-\""},
      {"homophones too long", 1,
       testing_support::ListText(testing_support::FullList(1, {})) + "one-more\n",
       ": line " + std::to_string(game::Common::maxLevels[1] + 1) + ": the list holds " +
           std::to_string(game::Common::maxLevels[1] + 1) + " levels, but the game has " +
           std::to_string(game::Common::maxLevels[1])},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::WordLists lists({"bad-good"});
    // Writes only the list of the type under test; the engine and the lists are made anew for each
    // case, so no faulty list carries over to the next.
    lists.Write(c.type, c.text);
    engine::Engine engine;
    game::GameOptions options;
    options.assetsDir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets";
    options.scenesDir = std::string(LEXITRAIL_SOURCE_DIR) + "/scenes";
    options.wordsDir = lists.dir();
    // The constructor itself must throw, so reaching the line after it is a failure. Only
    // ConfigError is caught; another exception type would leave the test body and fail the test.
    try {
      game::Game run(engine, options);
      ADD_FAILURE() << "started on a faulty list";
    } catch (const game::ConfigError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(lists.File(c.type) + c.fault, 0), 0u) << e.what();
    }
    // The engine is declared outside the try block so that it can be looked at after the throw:
    // having no active scene shows that the refusal came before one was started.
    EXPECT_EQ(engine.activeScene(), nullptr);
  }
}

// The scene's puzzle controller reads the lists the start check has checked.
TEST(PuzzleWordList, TheSceneNamesTheCheckedLists) {
  engine::Engine engine;
  game::RegisterComponents(engine.registry());
  engine.SetSceneDir(std::string(LEXITRAIL_SOURCE_DIR) + "/scenes");
  const engine::Scene scene = engine.ReadScene("GameScene");
  // Stays empty if no root holds a GameScene, so a missing controller shows up in the comparison
  // below.
  std::vector<std::string> names;
  for (const auto& root : scene.roots)
    if (const auto* controller = root->GetComponentInChildren<game::GameScene>())
      names = controller->texAssets;
  // Compared element by element, so the order of the lists must match as well as their names.
  EXPECT_EQ(names, std::vector<std::string>(game::kWordListResources.begin(),
                                            game::kWordListResources.end()));
}

}  // namespace
