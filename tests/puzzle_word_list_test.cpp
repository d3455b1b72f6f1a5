// Reading a level word list: one entry per line feed, carriage returns dropped, nothing else
// trimmed; a level line split at every hyphen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/puzzle/word_list.h"

namespace {

using Lines = std::vector<std::string>;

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

}  // namespace
