// The game's configuration file (config.json).
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/config.h"

// Hands the raw bytes to the parser as text; only a ConfigError counts as a refusal, any other
// exception escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    game::ParseGameConfig(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  } catch (const game::ConfigError&) {
  }
  return 0;
}
