// The simulated ad networks' configuration file.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "adsdk/config.h"
#include "frontends/common/frame_pacing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const adsdk::BehaviourConfig config =
        adsdk::ParseBehaviour(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // What was accepted must be written back and read again as the same configuration.
    if (adsdk::ParseBehaviour(adsdk::ToJson(config).dump(), "again.json") != config)
      __builtin_trap();
    // Every timing accepted is one the frame clock can wait for, however long the game has run.
    for (double seconds : {config.initLatencySeconds, config.loadLatencySeconds,
                           config.videoSeconds, config.interstitialSeconds.value_or(0)}) {
      if (!(seconds >= 0 && seconds <= adsdk::kMaxAdSeconds)) __builtin_trap();
      const int64_t due = frontend::AdTimeToMicros(1e9 + seconds);
      if (due <= 0 || due >= frontend::kMaxAdMicros) __builtin_trap();
    }
  } catch (const adsdk::ConfigError&) {
  }
  return 0;
}
