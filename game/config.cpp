/*
 * Turns the configuration text into a GameConfig, or throws ConfigError at the first fault found.
 * The text is parsed, the top level and the key names are checked, and then the fields are read
 * one by one into a local value. That value is returned only after the last check, so a caller
 * cannot receive a half-filled configuration.
 */
#include "game/config.h"

#include <nlohmann/json.hpp>

#include "engine/files/json_read.h"

namespace game {

namespace {

std::string Need(const nlohmann::json& j, const std::string& key, const std::string& source) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
    throw ConfigError(engine::Fault{source, 0, 0, "\"" + key + "\" must be a non-empty string"});
  return it->get<std::string>();
}

}  // namespace

GameConfig ParseGameConfig(const std::string& text, const std::string& sourceName) {
  engine::Result<nlohmann::json> parsed = engine::ParseJson(text, sourceName);
  // A parse fault is thrown here; j refers into parsed, which has to outlive it.
  const nlohmann::json& j = parsed.OrThrow();
  const auto fail = [&sourceName](std::string what) {
    return ConfigError(engine::Fault{sourceName, 0, 0, std::move(what)});
  };
  if (!j.is_object()) throw fail("the configuration must be a JSON object");
  // Unknown keys are refused before the fields are read, so a misspelt key is reported by its own
  // name, not as a missing one.
  for (const auto& [key, value] : j.items())
    if (key != "storeUrl" && key != "bannerUnit" && key != "interstitialUnits" &&
        key != "rewardedUnit" && key != "gameId" && key != "placementId")
      throw fail("unknown key \"" + engine::ShownName(key) + "\"");
  GameConfig config;
  config.storeUrl = Need(j, "storeUrl", sourceName);
  // The rate buttons open this address in the player's browser: only a secure web address.
  if (config.storeUrl.rfind("https://", 0) != 0)
    throw fail("\"storeUrl\" must be an https:// address");
  config.bannerUnit = Need(j, "bannerUnit", sourceName);
  const auto units = j.find("interstitialUnits");
  const auto unit_ok = [](const nlohmann::json& u) {
    return u.is_string() && !u.get<std::string>().empty();
  };
  // The size is tested before the elements, because indexing a const JSON array past its end is
  // undefined.
  if (units == j.end() || !units->is_array() || units->size() != 2 || !unit_ok((*units)[0]) ||
      !unit_ok((*units)[1]))
    throw fail("\"interstitialUnits\" must be an array of two non-empty strings");
  config.interstitialUnits = {(*units)[0].get<std::string>(), (*units)[1].get<std::string>()};
  config.rewardedUnit = Need(j, "rewardedUnit", sourceName);
  config.gameId = Need(j, "gameId", sourceName);
  // Required like the others: the default in GameConfig does not stand in for an absent key.
  config.placementId = Need(j, "placementId", sourceName);
  return config;
}

}  // namespace game
