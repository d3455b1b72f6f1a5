#include "game/puzzle/word_list.h"

namespace game {

namespace {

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

}  // namespace

std::vector<std::string> ReadLevelLines(std::string_view text) {
  std::vector<std::string> lines = SplitAt(text, '\n');
  for (std::string& line : lines) std::erase(line, '\r');
  return lines;
}

std::vector<std::string> SplitLevelLine(std::string_view line) {
  return SplitAt(line, '-');
}

}  // namespace game
