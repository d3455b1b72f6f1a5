// The shipped level word lists, read with the game's own reader: enough levels, lower-case words,
// answers that fit the board, no repeats, and the first level of each type as its definition
// shows it; and their meanings files: a line for every level, naming it, with both meanings.
// Every failure names the file and the line.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/progress/progress.h"
#include "game/puzzle/meanings.h"
#include "game/puzzle/word_list.h"

namespace {

constexpr int kBoardCells = 25;  // 5 x 5
// The letters a to z, from which both the answers and the fillers are drawn.
constexpr int kLetters = 26;
// The length limits are inclusive. The message in CheckList spells them out as "3 to 10", so it
// has to be changed along with them.
constexpr size_t kMinAnswer = 3;
constexpr size_t kMaxAnswer = 10;

struct ListInfo {
  const char* file;
  size_t levels;
  const char* first;
};

// The rows must stay in the order of Progress::maxLevels, since each takes its level count by
// index.
constexpr ListInfo kLists[] = {
    {"antonyms.txt", static_cast<size_t>(game::Progress::maxLevels[0]), "bad-good"},
    {"homophones.txt", static_cast<size_t>(game::Progress::maxLevels[1]), "two-too"},
    {"synonyms.txt", static_cast<size_t>(game::Progress::maxLevels[2]), "last-final"},
};

// An empty word is refused, which catches a missing side of a pair. The plain range comparison
// keeps the result independent of the locale and also rejects accented letters, digits and spaces.
bool IsLowerWord(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

// The board holds the answer on a path of L cells and fills the other 25 - L cells with distinct
// letters that do not occur in the answer.
bool FitsBoard(const std::string& answer) {
  // The size is made signed so that the subtraction below works on ordinary ints.
  const int length = static_cast<int>(answer.size());
  if (length > kBoardCells) return false;
  const int distinct = static_cast<int>(std::set<char>(answer.begin(), answer.end()).size());
  // For "good", L = 4 and the distinct letters are g, o and d: 26 - 3 = 23 letters are left for 25
  // - 4 = 21 fillers, so it fits.
  return kLetters - distinct >= kBoardCells - length;
}

// Checks one list's text; each message starts with "file:line: ".
std::vector<std::string> CheckList(const std::string& file, const std::string& text, size_t levels,
                                   const std::string& first) {
  // Faults are collected and not stopped at the first, so one run lists everything wrong with a
  // file.
  std::vector<std::string> failures;
  auto fail = [&](size_t line, const std::string& message) {
    failures.push_back(file + ":" + std::to_string(line) + ": " + message);
  };
  // The game's reader drops carriage returns, even inside a line, so a file with Windows line ends
  // passes the checks below.
  std::vector<std::string> lines = game::ReadLevelLines(text);
  // A final line feed gives one empty entry after the last level; nothing else may be empty.
  size_t count = lines.size();
  if (!lines.empty() && lines.back().empty()) {
    --count;
  } else {
    // Without the final line feed `count` still includes the last entry, so that level is checked
    // like the others.
    fail(lines.size(), "the file does not end with a line feed");
  }
  // Extra levels are accepted here; only a shortage is a fault. It is reported at the last line,
  // where the missing levels would have followed.
  if (count < levels) {
    fail(count, std::to_string(count) + " levels, the game needs " + std::to_string(levels));
  }
  if (lines.empty() || lines[0] != first) {
    fail(1, "the first level must be \"" + first + "\"");
  }
  std::set<std::string> pairs;
  std::set<std::string> givens;
  // Stopping at `count` leaves out the empty entry after the final line feed. A second final line
  // feed does fall inside the range and is reported as an empty line.
  for (size_t i = 0; i < count; ++i) {
    const size_t line = i + 1;
    const std::string& text_line = lines[i];
    if (text_line.empty()) {
      fail(line, "empty line");
      continue;
    }
    const std::vector<std::string> parts = game::SplitLevelLine(text_line);
    const std::string quoted = "\"" + text_line + "\": ";
    // "lonely" splits into one part and "old-new-x" into three. The line is skipped after the
    // report, because the checks below need exactly two parts.
    if (parts.size() != 2) {
      fail(line, quoted + "not of the form given-answer");
      continue;
    }
    const std::string& given = parts[0];
    const std::string& answer = parts[1];
    // From here on the checks do not exclude each other: a 26-letter answer is reported both as
    // too long and as impossible to place.
    if (!IsLowerWord(given)) fail(line, quoted + "given word is not lower-case letters a to z");
    if (!IsLowerWord(answer)) fail(line, quoted + "answer is not lower-case letters a to z");
    if (answer.size() < kMinAnswer || answer.size() > kMaxAnswer) {
      fail(line, quoted + "answer has " + std::to_string(answer.size()) + " letters, not 3 to 10");
    }
    if (!FitsBoard(answer)) fail(line, quoted + "answer cannot be placed on the 5 x 5 board");
    if (given == answer) fail(line, quoted + "given word and answer are the same");
    // The two words are put in alphabetical order, so "up-down" and "down-up" both become
    // "down-up" and the second one counts as a repeat.
    const std::string pair = given < answer ? given + "-" + answer : answer + "-" + given;
    if (!pairs.insert(pair).second) fail(line, quoted + "the pair is already in the list");
    // A given word may appear once per list, even with another answer: after "hot-cold",
    // "hot-warm" is refused.
    if (!givens.insert(given).second) fail(line, quoted + "\"" + given + "\" is already given");
  }
  return failures;
}

// Checks a meanings file's text against the levels of its list (lines without the final empty
// entry); each message starts with "file:line: ".
std::vector<std::string> CheckMeanings(const std::string& file, const std::string& text,
                                       const std::vector<std::string>& levels) {
  std::vector<std::string> failures;
  auto fail = [&](size_t line, const std::string& message) {
    failures.push_back(file + ":" + std::to_string(line) + ": " + message);
  };
  std::vector<std::string> lines = game::ReadLevelLines(text);
  if (!lines.empty() && lines.back().empty()) {
    // The empty entry is removed, so that from here on the entry at index i belongs to level i and
    // the sizes can be compared.
    lines.pop_back();
  } else {
    fail(lines.size(), "the file does not end with a line feed");
  }
  // A wrong number of lines does not end the check. The loop still compares the lines that do have
  // a level, and `i < levels.size()` guards those beyond the list.
  if (lines.size() != levels.size()) {
    fail(lines.size(), std::to_string(lines.size()) + " lines, the list has " +
                           std::to_string(levels.size()) + " levels");
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string fault;
    // The parser returns nothing for a bad line and puts the reason in `fault`, which becomes the
    // message.
    const std::optional<game::LevelMeanings> m = game::ParseMeaningsLine(lines[i], fault);
    if (!m) {
      fail(i + 1, fault);
      continue;
    }
    // Unlike the repeat check in CheckList, the order of the words counts here: "down-up" does not
    // match the level "up-down".
    const std::string pair = m->given + "-" + m->answer;
    if (i < levels.size() && pair != levels[i]) {
      fail(i + 1, "\"" + pair + "\" is not the list's level \"" + levels[i] + "\"");
    }
  }
  return failures;
}

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string, so callers have to check the text or the number of lines.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Puts each failure on its own line, so that a failed test prints the whole list at once.
std::string Joined(const std::vector<std::string>& failures) {
  std::string out;
  for (const std::string& f : failures) out += f + "\n";
  return out;
}

// A case of a check's table: no failure when `expected` is empty, else one that starts with it.
void ExpectFailure(const char* name, const std::vector<std::string>& failures,
                   const std::string& expected) {
  // An empty `expected` means that the text must pass without a single failure, not that any
  // outcome will do.
  if (expected.empty()) {
    EXPECT_TRUE(failures.empty()) << name << ":\n" << Joined(failures);
    return;
  }
  bool found = false;
  // rfind with position 0 can match only at the start, so this is a prefix test. One matching
  // failure is enough; others may stand beside it, since some fixtures break more than one rule.
  for (const std::string& f : failures) found = found || f.rfind(expected, 0) == 0;
  EXPECT_TRUE(found) << name << ": expected \"" << expected << "\", got:\n" << Joined(failures);
}

TEST(WordListsTest, ShippedListsAreWellFormed) {
  for (const ListInfo& kind : kLists) {
    const std::string path = std::string(LEXITRAIL_SOURCE_DIR) + "/assets/words/" + kind.file;
    // The file is opened here and not through ReadFile, so that a missing list is reported as such
    // and not as a list without levels.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << ": cannot open";
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::string> failures = CheckList(path, text.str(), kind.levels, kind.first);
    EXPECT_TRUE(failures.empty()) << Joined(failures);
  }
}

TEST(WordListsTest, ShippedMeaningsCoverEveryLevel) {
  for (const ListInfo& kind : kLists) {
    const std::string dir = std::string(LEXITRAIL_SOURCE_DIR) + "/assets/";
    const std::string list = "words/" + std::string(kind.file);
    const std::string path = dir + game::MeaningsPathOf(list);
    std::vector<std::string> levels = game::ReadLevelLines(ReadFile(dir + list));
    if (!levels.empty() && levels.back().empty()) levels.pop_back();
    // Every level needs its meanings, so the list must have exactly the number of levels the game
    // knows. This also catches a list that could not be read.
    ASSERT_EQ(levels.size(), kind.levels) << list;
    const std::string text = ReadFile(path);
    ASSERT_FALSE(text.empty()) << path << ": missing or empty";
    const std::vector<std::string> failures = CheckMeanings(path, text, levels);
    EXPECT_TRUE(failures.empty()) << Joined(failures);
  }
}

TEST(WordListsTest, MeaningFaultsAreNamedByFileAndLine) {
  const std::vector<std::string> levels = {"bad-good", "up-down"};
  const std::string first = "bad-good\tnot good\tnot bad\n";
  // One character over the limit, the shortest text that must be refused.
  const std::string long_meaning(game::kMaxMeaningLength + 1, 'a');
  const std::string long_example(game::kMaxExampleLength + 1, 'a');
  struct Case {
    const char* name;
    std::string text;
    const char* expected;  // a failure must start with this
  };
  const Case cases[] = {
      {"good", first + "up-down\thigher\tlower\n", ""},
      {"a missing line", first, "m.txt:1: 1 lines, the list has 2 levels"},
      {"no final line feed", first + "up-down\thigher\tlower", "m.txt:2: the file does not end"},
      {"another level", first + "down-up\thigher\tlower\n", "m.txt:2: \"down-up\" is not the"},
      {"an empty meaning", first + "up-down\t\tlower\n",
       "m.txt:2: no text for the meaning of \"up\""},
      {"a long meaning", first + "up-down\thigher\t" + long_meaning + "\n",
       "m.txt:2: the meaning of \"down\" is longer than 100"},
      {"one tab", first + "up-down\thigher\n", "m.txt:2: not of the form"},
      {"four tabs", first + "up-down\ta\tb\tc\td\n", "m.txt:2: not of the form"},
      // One meaning of both words and an example of each.
      {"a shared meaning", first + "up-down\tone way\tgo up\tgo down\n", ""},
      {"an empty example", first + "up-down\tone way\t\tgo down\n",
       "m.txt:2: no text for the example of \"up\""},
      {"a long example", first + "up-down\tone way\tgo up\t" + long_example + "\n",
       "m.txt:2: the example of \"down\" is longer than 50"},
      {"a long shared meaning", first + "up-down\t" + long_meaning + "\tgo up\tgo down\n",
       "m.txt:2: the meaning of \"up-down\" is longer than 100"},
      {"no pair", first + "updown\thigher\tlower\n", "m.txt:2: \"updown\" is not of the form"},
  };
  for (const Case& c : cases) {
    ExpectFailure(c.name, CheckMeanings("m.txt", c.text, levels), c.expected);
  }
}

TEST(WordListsTest, ALevelsMeaningsAreFoundByLineAndChecked) {
  const std::string text = "bad-good\tnot good\tnot bad\nup-down\thigher\tlower\n";
  std::string error;
  const auto m = game::MeaningsOfLevel(text, "m.txt", 1, "up", "down", error);
  ASSERT_TRUE(m.has_value()) << error;
  EXPECT_EQ(game::MeaningLines(*m), (std::vector<std::string>{"UP: higher", "DOWN: lower"}));
  // Two words of one meaning: the meaning once, then each word in use.
  const std::string shared = "last-final\tcoming after all others\tthe last time\tthe final act\n";
  const auto s = game::MeaningsOfLevel(shared, "m.txt", 0, "last", "final", error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(game::MeaningLines(*s),
            (std::vector<std::string>{"BOTH MEAN: coming after all others",
                                      "LAST: \"the last time\"", "FINAL: \"the final act\""}));
  EXPECT_FALSE(game::MeaningsOfLevel(text, "m.txt", 2, "hot", "cold", error));
  EXPECT_EQ(error, "m.txt:3: the file has only 2 lines");
  // The line exists and can be read, but it belongs to another pair. Comparing the words keeps a
  // shifted file from showing the wrong meanings.
  EXPECT_FALSE(game::MeaningsOfLevel(text, "m.txt", 0, "bad", "evil", error));
  EXPECT_EQ(error, "m.txt:1: the line is for \"bad-good\", the level is \"bad-evil\"");
  EXPECT_EQ(game::MeaningsPathOf("words/antonyms.txt"), "words/antonyms.meanings.txt");
}

// A list of three good levels, then `extra` appended.
std::string Fixture(const std::string& extra) {
  return "bad-good\nup-down\nhot-cold\n" + extra;
}

TEST(WordListsTest, FaultsAreNamedByFileAndLine) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;  // a failure must start with this
  };
  // The fixtures without Fixture() have only two levels, so they also fail the minimum of three;
  // the prefix match lets that extra failure pass. The carriage-return case has three levels and
  // must be free of faults.
  const Case cases[] = {
      {"upper case", Fixture("Old-new\n"), "t.txt:4: \"Old-new\": given word is not lower-case"},
      {"a space", Fixture("old-ne w\n"), "t.txt:4: \"old-ne w\": answer is not lower-case"},
      {"short answer", Fixture("yes-no\n"), "t.txt:4: \"yes-no\": answer has 2 letters"},
      {"long answer", Fixture("simple-complicated\n"),
       "t.txt:4: \"simple-complicated\": answer has 11"},
      {"no answer", Fixture("lonely\n"), "t.txt:4: \"lonely\": not of the form"},
      {"third part", Fixture("old-new-x\n"), "t.txt:4: \"old-new-x\": not of the form"},
      {"same words", Fixture("same-same\n"), "t.txt:4: \"same-same\": given word and answer are"},
      {"pair reversed", Fixture("down-up\n"), "t.txt:4: \"down-up\": the pair is already"},
      {"given twice", Fixture("hot-warm\n"), "t.txt:4: \"hot-warm\": \"hot\" is already given"},
      {"empty line", Fixture("\nold-new\n"), "t.txt:4: empty line"},
      {"two final line feeds", Fixture("\n"), "t.txt:4: empty line"},
      {"no final line feed", "bad-good\nup-down",
       "t.txt:2: the file does not end with a line feed"},
      {"carriage returns", "bad-good\r\nup-\rdown\r\nhot-cold\r\n", ""},
      {"wrong first level", "good-bad\nup-down\n", "t.txt:1: the first level must be \"bad-good\""},
      {"too few levels", "bad-good\nup-down\n", "t.txt:2: 2 levels, the game needs 3"},
      {"a board's worth of letters", Fixture("alphabet-abcdefghijklmnopqrstuvwxyz\n"),
       "t.txt:4: \"alphabet-abcdefghijklmnopqrstuvwxyz\": answer cannot be placed"},
  };
  for (const Case& c : cases) {
    // The arguments 3 and "bad-good" match the good levels in Fixture, so only the appended text
    // can cause a failure there.
    ExpectFailure(c.name, CheckList("t.txt", c.text, 3, "bad-good"), c.expected);
  }
}

TEST(WordListsTest, BoardFitFollowsTheFillerCount) {
  // 25 - L fillers come from the 26 - d letters the answer does not use.
  EXPECT_TRUE(FitsBoard("good"));
  // An answer that fills all 25 cells needs no fillers, so the repeated letter does no harm.
  EXPECT_TRUE(FitsBoard(std::string(25, 'a')));
  EXPECT_TRUE(FitsBoard("abcdefghijklmnopqrstuvwxy"));  // 25 distinct: 0 fillers needed, 1 left
  // 26 letters are more than the 25 cells, so this is refused by the length check before any
  // fillers are counted.
  EXPECT_FALSE(FitsBoard("abcdefghijklmnopqrstuvwxyz"));
}

}  // namespace
