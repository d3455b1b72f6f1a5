// The game's configuration file: the store page and the advertising identifiers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "game/config.h"
#include "game/game.h"

namespace {

using game::ConfigError;
using game::ParseGameConfig;

// A file that cannot be opened gives an empty string here, so the failure shows up in whatever
// then parses the text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kShipped = std::string(LEXITRAIL_SOURCE_DIR) + "/assets/config.json";

// A valid configuration with one key replaced by raw JSON (or removed when json is empty).
std::string With(const std::string& key, const std::string& json) {
  // The values are raw JSON, so strings carry their own quotes and a case can put a number or an
  // array where a string belongs.
  const std::pair<const char*, const char*> keys[] = {
      {"storeUrl", "\"https://example.org/app\""},
      {"bannerUnit", "\"pub/1\""},
      {"interstitialUnits", "[\"pub/2\", \"pub/3\"]"},
      {"rewardedUnit", "\"pub/4\""},
      {"gameId", "\"3000001\""},
      {"placementId", "\"rewardedVideo\""},
  };
  std::string text = "{";
  for (const auto& [name, value] : keys) {
    if (name == key && json.empty()) continue;
    // The text is longer than its opening brace only once a key is in it, so no comma leads even
    // when storeUrl, the first key, is the one left out.
    if (text.size() > 1) text += ",\n";
    text += "\"" + std::string(name) + "\": " + (name == key ? json : value);
  }
  return text + "}";
}

TEST(GameConfig, ShippedFileHasSecureStorePageAndDistinctUnits) {
  const game::GameConfig c = ParseGameConfig(ReadFile(kShipped), kShipped);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(c.storeUrl.rfind("https://", 0), 0u);
  EXPECT_FALSE(c.bannerUnit.empty());
  EXPECT_NE(c.interstitialUnits[0], c.interstitialUnits[1]);
  EXPECT_FALSE(c.rewardedUnit.empty());
  EXPECT_EQ(c.gameId, "3000001");
  EXPECT_EQ(c.placementId, "rewardedVideo");
  // An empty key matches none of the names, so all six keys keep their defaults. This shows that
  // the base the error cases alter is itself accepted, and that each error comes from the altered
  // key.
  const game::GameConfig all = ParseGameConfig(With("", ""), "x.json");
  EXPECT_EQ(all.interstitialUnits[1], "pub/3");
}

struct BadCase {
  const char* name;
  std::string text;
  std::string message;  // the whole message, after "bad.json: "
};

// Each case runs as a test of its own, so one wrong message does not hide the others.
class GameConfigErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(GameConfigErrors, NameTheFileAndTheKey) {
  try {
    ParseGameConfig(GetParam().text, "bad.json");
    // Reached only when the parser throws nothing; FAIL then returns from the test.
    FAIL() << "accepted";
  } catch (const ConfigError& e) {
    // The whole text is compared, so any rewording of a message in the parser must be made in the
    // cases below as well.
    EXPECT_EQ(std::string(e.what()), "bad.json: " + GetParam().message);
  }
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase;
// a failure then shows the case's name instead of the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Every case spoils one thing in an otherwise valid text. UnknownKey cuts off the closing brace,
// adds a seventh member and closes the object again. The names end up in the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Game, GameConfigErrors,
    ::testing::Values(
        BadCase{"NotAnObject", "[1, 2]", "the configuration must be a JSON object"},
        BadCase{"UnknownKey",
                With("", "").substr(0, With("", "").size() - 1) + ", \"bannerUnits\": 1}",
                "unknown key \"bannerUnits\""},
        BadCase{"MissingStoreUrl", With("storeUrl", ""), "\"storeUrl\" must be a non-empty string"},
        BadCase{"PlainHttpStoreUrl", With("storeUrl", "\"http://example.org/app\""),
                "\"storeUrl\" must be an https:// address"},
        BadCase{"StoreUrlOtherScheme", With("storeUrl", "\"javascript:alert(1)\""),
                "\"storeUrl\" must be an https:// address"},
        BadCase{"EmptyBannerUnit", With("bannerUnit", "\"\""),
                "\"bannerUnit\" must be a non-empty string"},
        BadCase{"NumericGameId", With("gameId", "3000001"),
                "\"gameId\" must be a non-empty string"},
        BadCase{"OneInterstitialUnit", With("interstitialUnits", "[\"pub/2\"]"),
                "\"interstitialUnits\" must be an array of two non-empty strings"},
        BadCase{"InterstitialUnitNotText", With("interstitialUnits", "[\"pub/2\", 3]"),
                "\"interstitialUnits\" must be an array of two non-empty strings"},
        BadCase{"EmptyInterstitialUnit", With("interstitialUnits", "[\"pub/2\", \"\"]"),
                "\"interstitialUnits\" must be an array of two non-empty strings"},
        BadCase{"MissingPlacement", With("placementId", ""),
                "\"placementId\" must be a non-empty string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameConfig, MalformedJsonGivesTheLine) {
  try {
    ParseGameConfig("{\n  \"storeUrl\": \"https://x\",\n  oops\n}", "bad.json");
    FAIL() << "accepted";
  } catch (const ConfigError& e) {
    const std::string message = e.what();
    // Only the start is compared; the parser's own account of the error may follow in any wording.
    EXPECT_EQ(message.rfind("bad.json: line 3, column 3: not valid JSON: ", 0), 0u) << message;
  }
}

TEST(GameConfig, GameWithoutItsConfigurationSaysWhichFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("lexitrail_config_test_" + std::to_string(::getpid()));
  // The folder exists but is empty, so the missing file is the only thing the first start can
  // complain about. The process id in its name keeps test runs side by side apart.
  std::filesystem::create_directories(dir);
  engine::Engine engine;
  game::GameOptions options;
  options.assetsDir = dir.string();
  try {
    game::Game run(engine, options);
    FAIL() << "started without a configuration";
  } catch (const ConfigError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("config.json"), std::string::npos) << message;
    EXPECT_NE(message.find("cannot be read"), std::string::npos) << message;
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // second start reads it.
  std::ofstream(dir / "config.json") << With("storeUrl", "\"ftp://example.org\"");
  try {
    game::Game run(engine, options);
    FAIL() << "started with an insecure store page";
  } catch (const ConfigError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("config.json: \"storeUrl\" must be an https:// address"),
              std::string::npos)
        << message;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
