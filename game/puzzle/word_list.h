// Reading a level word list: one level per line, "given-answer".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Splits the whole text at every line feed and strips carriage returns from each piece.
// Every piece becomes one entry, empty ones included, so entry i is line i of the file and a
// final line feed yields one more, empty, entry.
std::vector<std::string> ReadLevelLines(std::string_view text);

// A level line split at every "-": part 0 is the given word, part 1 the answer, further parts
// are ignored.
std::vector<std::string> SplitLevelLine(std::string_view line);

}  // namespace game
