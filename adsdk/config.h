// How the simulated ad networks behave: latencies, fill, video outcomes. Loadable from JSON.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/files/fault.h"

namespace adsdk {

// Which of the two simulated networks a setting or an ad belongs to.
enum class Network { Mobile, Placement };

// Whether a load gets an ad: 1 always, 0 never, anything between is the chance per load.
struct Fill {
  double probability = 1.0;
  static Fill Always() { return {1.0}; }
  static Fill Never() { return {0.0}; }
  static Fill Chance(double p) { return {p}; }
  bool operator==(const Fill&) const = default;
};

// How a rewarded video of the mobile network ends.
enum class RewardedOutcome { EarnedThenClosed, ClosedBeforeReward, FailedToShow };

// How a video of the placement network ends.
enum class VideoOutcome { Finished, Skipped, Failed };

struct BehaviourConfig {
  double initLatencySeconds = 0.1;  // Initialize() until the network reports it is ready
  double loadLatencySeconds = 0.5;  // a load request until its loaded or failed event
  double videoSeconds = 5.0;        // how long a rewarded video plays before it ends itself
  // How long an interstitial stays up before closing itself; empty: until the player closes it.
  std::optional<double> interstitialSeconds = 3.0;
  Fill mobileFill;
  Fill placementFill;
  RewardedOutcome rewardedOutcome = RewardedOutcome::EarnedThenClosed;
  VideoOutcome videoOutcome = VideoOutcome::Finished;
  bool placementSupported = true;                             // false: the platform cannot run it
  std::vector<std::string> placementIds = {"rewardedVideo"};  // placements the game id offers
  double rewardAmount = 10.0;                                 // what an earned reward reports
  std::string rewardType = "coins";
  uint64_t seed = 1;  // seeds the simulation's own random generator (fill draws)
  bool operator==(const BehaviourConfig&) const = default;
};

// A bad configuration file, key or value; what() names the source and the key. The one fault
// type every reader throws.
using ConfigError = engine::FaultError;

// The longest timing a behaviour file may set (a latency, a video, an interstitial): a day.
// More is taken for a typo; unbounded, it would overflow the clocks that wait on it.
inline constexpr double kMaxAdSeconds = 86400;
// The largest reward an earned video may report.
inline constexpr double kMaxRewardAmount = 1000000;

// The largest behaviour file read: a few hundred bytes in practice.
inline constexpr size_t kMaxBehaviourFileBytes = 64 * 1024;

// Reads a JSON behaviour file; keys left out keep their defaults. Throws ConfigError.
BehaviourConfig LoadBehaviourFile(const std::string& path);
// Parses JSON text; sourceName names it in error messages. Throws ConfigError.
BehaviourConfig ParseBehaviour(const std::string& text, const std::string& sourceName);
// Sets one key from command-line text ("mobile_fill", "never"); sourceName names the option.
void ApplySetting(BehaviourConfig& config, const std::string& key, const std::string& value,
                  const std::string& sourceName);
// The whole configuration as JSON, with every key the loader accepts.
nlohmann::json ToJson(const BehaviourConfig& config);

// Names used in files and logs: "earned_then_closed", "finished", "mobile", ...
const char* ToString(RewardedOutcome outcome);
const char* ToString(VideoOutcome outcome);
const char* ToString(Network network);

}  // namespace adsdk
