// The game's configuration: the store page and the advertising identifiers.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/files/fault.h"

namespace game {

struct GameConfig {
  std::string storeUrl;
  std::string bannerUnit;
  std::array<std::string, 2> interstitialUnits;
  std::string rewardedUnit;
  std::string gameId;
  std::string placementId = "rewardedVideo";
};

// A configuration that cannot be used; the message names the source and the key. The one fault
// type every reader throws.
using ConfigError = engine::FaultError;

// The largest configuration file read: a few hundred bytes in practice.
inline constexpr size_t kMaxConfigBytes = 64 * 1024;

// Parses the configuration JSON; sourceName names it in errors. Throws ConfigError.
GameConfig ParseGameConfig(const std::string& text, const std::string& sourceName);

}  // namespace game
