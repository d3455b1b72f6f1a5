// The save code a player pastes in: whatever it holds, reading it never fails in any other way
// than a refusal, and a code that is read holds only the game's keys in their ranges and reads
// back the same once written again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/progress/save_code.h"
#include "game/progress/saved_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::SaveCodeRead read = game::DecodeSaveCode(text);
  if (!read.ok()) {
    if (!read.values.empty()) __builtin_trap();
    return 0;
  }
  for (const auto& [key, value] : read.values) {
    const auto range = game::SavedKeyRange(key);
    if (!range || !range->Holds(value)) __builtin_trap();
  }
  const game::SaveCodeRead again = game::DecodeSaveCode(game::EncodeSaveCode(read.values));
  if (!again.ok()) __builtin_trap();
  // A 0 read from a code is the same as no value: the code written again leaves it out.
  for (const auto& [key, value] : read.values) {
    auto it = again.values.find(key);
    if (value == 0 ? it != again.values.end() : (it == again.values.end() || it->second != value))
      __builtin_trap();
  }
  if (again.values.size() > read.values.size()) __builtin_trap();
  return 0;
}
