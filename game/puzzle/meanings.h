// Reading a meanings file: what the two words of each level mean, shown after the level.
// It sits beside its word list (words/antonyms.meanings.txt beside words/antonyms.txt) with one
// line per level in the list's order: "given-answer<TAB>meaning of given<TAB>meaning of answer",
// or, for two words of one meaning (synonyms), "given-answer<TAB>what both mean<TAB>example of
// given<TAB>example of answer".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The longest meaning, and the longest example of a word in use, the level-complete panel is
// laid out for.
inline constexpr size_t kMaxMeaningLength = 100;
inline constexpr size_t kMaxExampleLength = 50;

struct LevelMeanings {
  std::string given;
  std::string answer;
  // Two meanings, one for each word; or, when `shared` is set, what both words mean and an
  // example of each in use.
  bool shared = false;
  std::string givenMeaning;   // or what both mean
  std::string answerMeaning;  // empty when shared
  std::string givenExample;
  std::string answerExample;
};

// The meanings file of a word list resource: "words/antonyms.txt" -> "words/antonyms.meanings.txt".
std::string MeaningsPathOf(const std::string& listResource);

// Splits one line; on a fault returns nothing and says why in `fault`.
std::optional<LevelMeanings> ParseMeaningsLine(std::string_view line, std::string& fault);

// The meanings of level `level` (0-based) of the file's text, which must be the level
// `given`-`answer`; on a fault returns nothing and sets `error` to "path:line: what is wrong".
std::optional<LevelMeanings> MeaningsOfLevel(std::string_view text, const std::string& path,
                                             size_t level, const std::string& given,
                                             const std::string& answer, std::string& error);

// The panel's entries: "BAD: having undesirable or negative qualities", one per word; or
// "BOTH MEAN: coming after all others", then "LAST: \"the last time I saw her\"", one example a
// word.
std::vector<std::string> MeaningLines(const LevelMeanings& meanings);

}  // namespace game
