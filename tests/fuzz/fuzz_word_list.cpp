// The word-list reader, the level-line split and the whole-list check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/puzzle/word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : game::ReadLevelLines(text)) game::SplitLevelLine(line);
  // The first byte picks a level count, so that short lists can pass the check too.
  const int32_t levels = size > 0 ? data[0] % 8 : 0;
  (void)game::CheckWordList(text.substr(size > 0 ? 1 : 0), levels, "fuzz.txt");
  return 0;
}
