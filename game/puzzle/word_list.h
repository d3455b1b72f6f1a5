// Reading a level word list: one level per line, "given-answer".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/fault.h"

namespace game {

// The three lists as text resources, indexed by game type (0 antonyms, 1 homophones, 2 synonyms).
inline const std::array<std::string, 3> kWordListResources = {
    "words/antonyms.txt", "words/homophones.txt", "words/synonyms.txt"};
// The largest list read: the real ones hold a few kilobytes.
inline constexpr size_t kMaxWordListBytes = 1024 * 1024;
// A word holds one letter a cell at most, and the board has 5 x 5 cells.
inline constexpr size_t kMaxWordLetters = 25;

// Splits the whole text at every line feed and strips carriage returns from each piece.
// Every piece becomes one entry, empty ones included, so entry i is line i of the file and a
// final line feed yields one more, empty, entry.
std::vector<std::string> ReadLevelLines(std::string_view text);

// A level line split at every "-": part 0 is the given word, part 1 the answer, further parts
// are ignored.
std::vector<std::string> SplitLevelLine(std::string_view line);

// The first fault of a whole list (the path, its line and what is wrong), or done when every line
// is two words of the letters a to z (1 to 25 of them) joined by one "-" and there are exactly
// `levels` lines. A final line feed (and carriage returns before line feeds) are allowed; an
// empty line anywhere else is a fault.
engine::Status CheckWordList(std::string_view text, int32_t levels, const std::string& path);

}  // namespace game
