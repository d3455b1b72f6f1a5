/*
 * Turns JSON settings into a BehaviourConfig and back through one table, in which each key has a
 * function that reads it and one that writes it. A whole file, a JSON text and a single
 * command-line setting all end in ApplyJson, which finds the key's row and lets it check the value
 * before storing it. The value readers signal a misfit with an internal exception that knows
 * neither source nor key; ApplyJson adds both and throws the public ConfigError. ToJson walks the
 * same table the other way, so a new setting needs one new row.
 */
#include "adsdk/config.h"

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/files/bounded_read.h"
#include "engine/files/json_read.h"

namespace adsdk {
namespace {

using nlohmann::json;

// A value that does not fit its key; the caller adds the source and the key to the message.
struct BadValue {
  std::string message;
};

std::string Shown(const json& value) {
  return engine::DescribeJson(value);
}

[[noreturn]] void Reject(const std::string& expected, const json& value) {
  // BadValue does not derive from std::exception and only ApplyJson catches it, so a reader called
  // from elsewhere would let it escape as an unknown type.
  throw BadValue{"expected " + expected + ", got " + Shown(value)};
}

// How a number of seconds is asked for, with the bound a reader can check by eye.
std::string SecondsWanted(bool zeroAllowed) {
  // With zeroAllowed false this gives "a number of seconds above 0 to 86400 (a day)". The bound
  // comes from kMaxAdSeconds, so the text follows the constant.
  return std::string(zeroAllowed ? "a number of seconds from 0" : "a number of seconds above 0") +
         " to " + std::to_string(static_cast<int>(kMaxAdSeconds)) + " (a day)";
}

double ReadSeconds(const json& value, bool zeroAllowed) {
  if (!value.is_number()) Reject(SecondsWanted(zeroAllowed), value);
  double seconds = value.get<double>();
  // Latencies may be 0, but a length on screen may not: 0 passes for load_latency_seconds and is
  // rejected for video_seconds. Exactly 86400 is still accepted.
  if (!std::isfinite(seconds) || seconds < 0 || (!zeroAllowed && seconds == 0) ||
      seconds > kMaxAdSeconds) {
    Reject(SecondsWanted(zeroAllowed), value);
  }
  return seconds;
}

Fill ReadFill(const json& value) {
  const char* expected = "\"always\", \"never\" or a chance from 0 to 1";
  // Comparing a json value with a literal is simply false for other types, so a number or a list
  // falls through to the checks below without throwing.
  if (value == "always") return Fill::Always();
  if (value == "never") return Fill::Never();
  if (!value.is_number()) Reject(expected, value);
  double p = value.get<double>();
  // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
  if (!(p >= 0 && p <= 1)) Reject(expected, value);
  return Fill::Chance(p);
}

// Writes the two certain cases as words and the rest as the number, all of which ReadFill accepts.
// A fill read as 1 comes back as "always", one read as 0.25 stays 0.25.
json FillJson(Fill fill) {
  if (fill.probability >= 1) return "always";
  if (fill.probability <= 0) return "never";
  return fill.probability;
}

bool ReadBool(const json& value) {
  if (!value.is_boolean()) Reject("true or false", value);
  return value.get<bool>();
}

// Finds the text in a table of names and returns its enum value. The list for the error message is
// built during the same search, so it is complete exactly when nothing matched.
template <typename Enum, size_t N>
Enum ReadChoice(const json& value, const std::pair<Enum, const char*> (&choices)[N]) {
  std::string expected = "one of";
  for (size_t i = 0; i < N; ++i) {
    if (value.is_string() && value.get<std::string>() == choices[i].second) {
      return choices[i].first;
    }
    expected += std::string(i == 0 ? " \"" : ", \"") + choices[i].second + "\"";
  }
  // Reject is marked noreturn, which is why no return statement has to follow.
  Reject(expected, value);
}

template <typename Enum, size_t N>
const char* ChoiceName(Enum e, const std::pair<Enum, const char*> (&choices)[N]) {
  for (const auto& [choice, name] : choices) {
    if (choice == e) return name;
  }
  // Reached only when the enum value has no row in its table.
  return "?";
}

// This table and the next serve both directions, ReadChoice for input and ChoiceName for output,
// so a new enum value needs a row here to be readable and to print as something other than "?".
const std::pair<RewardedOutcome, const char*> kRewardedOutcomes[] = {
    {RewardedOutcome::EarnedThenClosed, "earned_then_closed"},
    {RewardedOutcome::ClosedBeforeReward, "closed_before_reward"},
    {RewardedOutcome::FailedToShow, "failed_to_show"},
};
const std::pair<VideoOutcome, const char*> kVideoOutcomes[] = {
    {VideoOutcome::Finished, "finished"},
    {VideoOutcome::Skipped, "skipped"},
    {VideoOutcome::Failed, "failed"},
};

// One setting. read must validate before it assigns, so that a rejected value leaves the config as
// it was; write must produce a form that read accepts, or the output of ToJson could not be loaded
// again.
struct Key {
  const char* name;
  std::function<void(BehaviourConfig&, const json&)> read;
  std::function<json(const BehaviourConfig&)> write;
};

const std::vector<Key>& Keys() {
  // Built on the first call, which C++ makes thread-safe for a local static. The row order is the
  // order in which KnownKeys lists the names.
  static const std::vector<Key> keys = {
      {"init_latency_seconds",
       [](BehaviourConfig& c, const json& v) { c.initLatencySeconds = ReadSeconds(v, true); },
       [](const BehaviourConfig& c) { return json(c.initLatencySeconds); }},
      {"load_latency_seconds",
       [](BehaviourConfig& c, const json& v) { c.loadLatencySeconds = ReadSeconds(v, true); },
       [](const BehaviourConfig& c) { return json(c.loadLatencySeconds); }},
      {"video_seconds",
       [](BehaviourConfig& c, const json& v) { c.videoSeconds = ReadSeconds(v, false); },
       [](const BehaviourConfig& c) { return json(c.videoSeconds); }},
      {"interstitial_seconds",
       [](BehaviourConfig& c, const json& v) {
         if (v == "until_closed") {
           c.interstitialSeconds.reset();
         } else if (v.is_number()) {
           c.interstitialSeconds = ReadSeconds(v, false);
         } else {
           // The type is checked here and not left to ReadSeconds, so that the message offers both
           // accepted forms.
           Reject(SecondsWanted(false) + " or \"until_closed\"", v);
         }
       },
       [](const BehaviourConfig& c) {
         return c.interstitialSeconds ? json(*c.interstitialSeconds) : json("until_closed");
       }},
      {"mobile_fill", [](BehaviourConfig& c, const json& v) { c.mobileFill = ReadFill(v); },
       [](const BehaviourConfig& c) { return FillJson(c.mobileFill); }},
      {"placement_fill", [](BehaviourConfig& c, const json& v) { c.placementFill = ReadFill(v); },
       [](const BehaviourConfig& c) { return FillJson(c.placementFill); }},
      {"mobile_rewarded_outcome",
       [](BehaviourConfig& c, const json& v) {
         c.rewardedOutcome = ReadChoice(v, kRewardedOutcomes);
       },
       [](const BehaviourConfig& c) { return json(ToString(c.rewardedOutcome)); }},
      {"placement_outcome",
       [](BehaviourConfig& c, const json& v) { c.videoOutcome = ReadChoice(v, kVideoOutcomes); },
       [](const BehaviourConfig& c) { return json(ToString(c.videoOutcome)); }},
      {"placement_supported",
       [](BehaviourConfig& c, const json& v) { c.placementSupported = ReadBool(v); },
       [](const BehaviourConfig& c) { return json(c.placementSupported); }},
      {"placement_ids",
       [](BehaviourConfig& c, const json& v) {
         const char* expected = "a list of different, non-empty placement names";
         if (!v.is_array()) Reject(expected, v);
         // The names are gathered in a local list and moved into the config only after the last
         // one has passed. An empty array is accepted and leaves no placements.
         std::vector<std::string> ids;
         std::set<std::string> seen;
         for (const json& id : v) {
           // The order matters: get<std::string>() throws the library's own type error on a
           // non-string, which ApplyJson would not catch. insert() reports a repeat, so ["a", "b",
           // "a"] is rejected at its third entry.
           if (!id.is_string() || id.get<std::string>().empty() ||
               !seen.insert(id.get<std::string>()).second) {
             Reject(expected, v);
           }
           ids.push_back(id.get<std::string>());
         }
         c.placementIds = std::move(ids);
       },
       [](const BehaviourConfig& c) { return json(c.placementIds); }},
      {"reward_amount",
       [](BehaviourConfig& c, const json& v) {
         if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 ||
             v.get<double>() > kMaxRewardAmount) {
           Reject("a number from 0 to " + std::to_string(static_cast<int>(kMaxRewardAmount)), v);
         }
         c.rewardAmount = v.get<double>();
       },
       [](const BehaviourConfig& c) { return json(c.rewardAmount); }},
      {"reward_type",
       [](BehaviourConfig& c, const json& v) {
         if (!v.is_string()) Reject("a text", v);
         c.rewardType = v.get<std::string>();
       },
       [](const BehaviourConfig& c) { return json(c.rewardType); }},
      {"seed",
       [](BehaviourConfig& c, const json& v) {
         // The parser stores non-negative whole numbers as unsigned, but a json value built in
         // code may hold them as signed, hence the sign test. 7 passes; -3 and 7.0 do not, the
         // latter being a floating-point value.
         if (!v.is_number_integer() || (!v.is_number_unsigned() && v.get<int64_t>() < 0)) {
           Reject("a whole number, 0 or more", v);
         }
         c.seed = v.get<uint64_t>();
       },
       [](const BehaviourConfig& c) { return json(c.seed); }},
  };
  return keys;
}

std::string KnownKeys() {
  std::string names;
  for (const Key& key : Keys()) names += (names.empty() ? "" : ", ") + std::string(key.name);
  return names;
}

void ApplyJson(BehaviourConfig& config, const std::string& name, const json& value,
               const std::string& sourceName) {
  for (const Key& key : Keys()) {
    if (name != key.name) continue;
    try {
      key.read(config, value);
    } catch (const BadValue& bad) {
      // The name needs no ShownName here, because it has just matched a key of the table; the
      // unknown name below does.
      throw ConfigError(engine::Fault{sourceName, 0, 0, "key '" + name + "': " + bad.message});
    }
    return;
  }
  throw ConfigError(engine::Fault{
      sourceName, 0, 0,
      "unknown key '" + engine::ShownName(name) + "' (known keys: " + KnownKeys() + ")"});
}

}  // namespace

BehaviourConfig ParseBehaviour(const std::string& text, const std::string& sourceName) {
  engine::Result<json> parsed = engine::ParseJson(text, sourceName);
  const json& doc = parsed.OrThrow();
  if (!doc.is_object()) {
    throw ConfigError(
        engine::Fault{sourceName, 0, 0, "expected a JSON object of settings, got " + Shown(doc)});
  }
  BehaviourConfig config;
  // The library keeps object keys sorted, so with several bad keys the first in name order is
  // reported. The config is local, so a failure hands nothing half-filled to the caller.
  for (const auto& [name, value] : doc.items()) ApplyJson(config, name, value, sourceName);
  return config;
}

BehaviourConfig LoadBehaviourFile(const std::string& path) {
  const engine::Result<std::string> text = engine::ReadBoundedFile(path, kMaxBehaviourFileBytes);
  if (!text) {
    engine::Fault fault = text.fault();
    // Keeps the reader's own reason and adds which kind of file was wanted.
    fault.what += " (the ad behaviour file)";
    throw ConfigError(std::move(fault));
  }
  return ParseBehaviour(*text, path);
}

void ApplySetting(BehaviourConfig& config, const std::string& key, const std::string& value,
                  const std::string& sourceName) {
  // Numbers, booleans and lists are written as JSON; anything else is taken as a plain word.
  json parsed = json::parse(value, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) parsed = value;
  ApplyJson(config, key, parsed, sourceName);
}

nlohmann::json ToJson(const BehaviourConfig& config) {
  json out = json::object();
  // Rows are written into a sorted object, so the output is in name order, not table order.
  for (const Key& key : Keys()) out[key.name] = key.write(config);
  return out;
}

const char* ToString(RewardedOutcome outcome) {
  return ChoiceName(outcome, kRewardedOutcomes);
}
const char* ToString(VideoOutcome outcome) {
  return ChoiceName(outcome, kVideoOutcomes);
}
const char* ToString(Network network) {
  return network == Network::Mobile ? "mobile" : "placement";
}

}  // namespace adsdk
