/*
 * Splits word list text into lines and words, and checks a whole list against the number of
 * levels. CheckWordList reads through ReadLevelLines and SplitLevelLine, which the meanings reader
 * uses too, so both take a line the same way. It returns the first fault it meets, with the lines
 * themselves checked before their total.
 */
#include "game/puzzle/word_list.h"

#include <algorithm>

namespace game {

namespace {

// Gives one piece more than there are separators: "" gives one empty piece, and "a-" gives "a" and
// "".
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  while (true) {
    size_t end = text.find(separator, begin);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(begin));
      return pieces;
    }
    pieces.emplace_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
}

// What is wrong with one word of a level line, or nothing.
std::optional<std::string> WordFault(const std::string& word, const char* which) {
  if (word.empty()) return std::string("the ") + which + " word is empty";
  if (word.size() > kMaxWordLetters)
    return std::string("the ") + which + " word has " + std::to_string(word.size()) +
           " letters; the board holds " + std::to_string(kMaxWordLetters);
  for (size_t i = 0; i < word.size(); ++i) {
    // Unsigned, because a negative char would index kHex out of range below.
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 'a' && c <= 'z') continue;
    std::string shown;
    if (c > ' ' && c < 0x7F) {
      shown = std::string("'") + static_cast<char>(c) + "'";
    } else {
      static const char kHex[] = "0123456789abcdef";
      // One hex digit for each half of the byte: a tab, value 9, shows as "byte 0x09".
      shown = std::string("byte 0x") + kHex[c >> 4] + kHex[c & 15];
    }
    return std::string("the ") + which + " word holds " + shown +
           "; words are written in the letters a to z";
  }
  return std::nullopt;
}

}  // namespace

engine::Status CheckWordList(std::string_view text, int32_t levels, const std::string& path) {
  std::vector<std::string> lines = ReadLevelLines(text);
  // The entry after a final line feed is no level.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  // Splitting empty text still yields one empty line; clearing it makes the total 0 levels, not 1.
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  const auto at = [&](size_t index, std::string what) {
    return engine::Fault{path, static_cast<int>(index + 1), 0, std::move(what)};
  };
  const std::string usage = "; each line is one level, written given-answer (\"bad-good\")";
  // Lines beyond the expected levels are not examined here; the total below reports them.
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(levels); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) return at(i, "the line is empty" + usage);
    const std::vector<std::string> parts = SplitLevelLine(line);
    if (parts.size() != 2)
      return at(i,
                (parts.size() < 2 ? "there is no \"-\"" : "there is more than one \"-\"") + usage);
    if (auto fault = WordFault(parts[0], "given")) return at(i, *fault);
    if (auto fault = WordFault(parts[1], "answer")) return at(i, *fault);
  }
  if (lines.size() != static_cast<size_t>(levels)) {
    const size_t shown = std::min(lines.size(), static_cast<size_t>(levels));
    return at(shown, "the list holds " + std::to_string(lines.size()) +
                         (lines.size() == 1 ? " level" : " levels") + ", but the game has " +
                         std::to_string(levels) + " of this type" + usage);
  }
  return {};
}

std::vector<std::string> ReadLevelLines(std::string_view text) {
  std::vector<std::string> lines = SplitAt(text, '\n');
  // Removes every carriage return, so files with CRLF line ends read like those with LF.
  for (std::string& line : lines) std::erase(line, '\r');
  return lines;
}

std::vector<std::string> SplitLevelLine(std::string_view line) {
  return SplitAt(line, '-');
}

}  // namespace game
