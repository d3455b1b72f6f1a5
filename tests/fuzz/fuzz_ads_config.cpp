// The simulated ad networks' configuration file.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "adsdk/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const adsdk::BehaviourConfig config =
        adsdk::ParseBehaviour(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // What was accepted must be written back and read again as the same configuration.
    if (adsdk::ParseBehaviour(adsdk::ToJson(config).dump(), "again.json") != config)
      __builtin_trap();
  } catch (const adsdk::ConfigError&) {
  }
  return 0;
}
