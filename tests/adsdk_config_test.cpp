// Loading the ad behaviour configuration: defaults, shipped files, key errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "adsdk/config.h"
#include "adsdk/simulation.h"

namespace {

using adsdk::BehaviourConfig;
using adsdk::ConfigError;
using adsdk::Fill;
using adsdk::RewardedOutcome;
using adsdk::VideoOutcome;

// The trailing slash matters, because the tests append file names to this by plain concatenation.
const std::string kAssets = std::string(LEXITRAIL_SOURCE_DIR) + "/assets/ads/";

// The message of the ConfigError that parsing the text throws, or "" when it parses.
std::string ParseError(const std::string& text, const std::string& source = "test.json") {
  // Only ConfigError is caught, so an exception of another type escapes and fails the calling
  // test. Since "" doubles as success, callers must check that the message is non-empty before
  // searching it.
  try {
    adsdk::ParseBehaviour(text, source);
  } catch (const ConfigError& e) {
    return e.what();
  }
  return "";
}

// Walks one rewarded video through an untouched configuration. The load starts at time 0 and its
// default latency of 0.5 s has passed by the update at 1.0. The video is then shown at 1.0, and
// the jump to 10 carries the clock beyond its end, where the reward is paid.
TEST(AdsdkConfigTest, DefaultsMakeANormalSessionWork) {
  adsdk::Simulation sim;
  adsdk::RewardedAd video(sim.Mobile(), "video");
  video.LoadAd(adsdk::AdRequest::Builder().Build());
  sim.Placement().Initialize("1234567", false);
  // A counter rather than a flag, so that a reward paid twice fails the test as well.
  int paid = 0;
  video.AddUserEarnedRewardHandler([&](const adsdk::Reward&) { ++paid; });
  sim.Update(0.1);
  sim.Update(1.0);
  ASSERT_TRUE(video.IsLoaded());
  ASSERT_TRUE(sim.Placement().IsReady("rewardedVideo"));
  video.Show();
  sim.Update(10);
  EXPECT_EQ(paid, 1);
}

TEST(AdsdkConfigTest, ShippedDefaultFileIsTheDefaults) {
  EXPECT_EQ(adsdk::LoadBehaviourFile(kAssets + "default.json"), BehaviourConfig{});
  // The comparison above would also pass for a file that leaves keys out, since an absent key
  // keeps its default. Comparing the raw JSON with the complete serialised defaults catches a
  // missing key.
  std::ifstream in(kAssets + "default.json");
  EXPECT_EQ(nlohmann::json::parse(in), adsdk::ToJson(BehaviourConfig{}))
      << "default.json should list every key";
}

// Loads whatever JSON files the asset directory holds, so a newly added one is covered without
// touching this test. The scan does not descend into subdirectories.
TEST(AdsdkConfigTest, EveryShippedFileLoads) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kAssets)) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    EXPECT_NO_THROW(adsdk::LoadBehaviourFile(entry.path().string())) << entry.path();
  }
  // Without a lower bound, a directory with no JSON files would pass the loop unnoticed. Three is
  // the number of files these tests open by name: default.json, no-fill.json and skip-videos.json.
  EXPECT_GE(files, 3);
  BehaviourConfig noFill = adsdk::LoadBehaviourFile(kAssets + "no-fill.json");
  EXPECT_EQ(noFill.mobileFill, Fill::Never());
  EXPECT_EQ(noFill.placementFill, Fill::Never());
  BehaviourConfig skip = adsdk::LoadBehaviourFile(kAssets + "skip-videos.json");
  EXPECT_EQ(skip.videoOutcome, VideoOutcome::Skipped);
  EXPECT_EQ(skip.rewardedOutcome, RewardedOutcome::ClosedBeforeReward);
  // An empty optional means the interstitial has no end of its own and stays until it is closed.
  EXPECT_FALSE(skip.interstitialSeconds);
}

// Writes a configuration out with ToJson and parses it back, so a key that one side handles and
// the other drops or misreads shows up as an inequality. A new field needs a value other than its
// default here, or losing it would go unnoticed.
TEST(AdsdkConfigTest, EveryKeyRoundTripsThroughJson) {
  BehaviourConfig config;
  config.initLatencySeconds = 0;
  config.loadLatencySeconds = 2.25;
  config.videoSeconds = 30;
  config.interstitialSeconds.reset();
  config.mobileFill = Fill::Chance(0.25);
  config.placementFill = Fill::Never();
  config.rewardedOutcome = RewardedOutcome::FailedToShow;
  config.videoOutcome = VideoOutcome::Skipped;
  config.placementSupported = false;
  config.placementIds = {"video", "rewardedVideo"};
  config.rewardAmount = 0.5;
  config.rewardType = "gems";
  // The largest unsigned 64-bit value. A double has only 53 bits of precision, so a seed that
  // passed through one would come back changed.
  config.seed = 18446744073709551615ull;
  EXPECT_EQ(adsdk::ParseBehaviour(adsdk::ToJson(config).dump(), "round trip"), config);
  EXPECT_EQ(adsdk::ParseBehaviour("{}", "empty"), BehaviourConfig{});
}

// Feeds each bad text to ParseError and checks the message, not just the failure, because the
// message is what leads a user to the wrong entry.
TEST(AdsdkConfigTest, BadValuesNameTheFileTheKeyAndTheValue) {
  struct Case {
    // The complete text handed to the parser, which may be malformed JSON.
    std::string text;
    // Fragments that must all occur in the message, in whatever order.
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {R"({"mobile_fil": "never"})", {"unknown key 'mobile_fil'", "mobile_fill"}},
      {R"({"mobile_fill": "sometimes"})", {"key 'mobile_fill'", "\"sometimes\""}},
      {R"({"placement_fill": 1.5})", {"key 'placement_fill'", "1.5"}},
      {R"({"placement_fill": -0.1})", {"key 'placement_fill'", "-0.1"}},
      {R"({"load_latency_seconds": -1})", {"key 'load_latency_seconds'", "-1"}},
      {R"({"load_latency_seconds": "0.5"})", {"key 'load_latency_seconds'", "\"0.5\""}},
      {R"({"video_seconds": 0})", {"key 'video_seconds'", "above 0"}},
      // Timings beyond a day: a huge one once overflowed the frame clock and hung the window.
      {R"({"load_latency_seconds": 1e18})", {"key 'load_latency_seconds'", "to 86400 (a day)"}},
      {R"({"init_latency_seconds": 86400.5})", {"key 'init_latency_seconds'", "86400.5"}},
      {R"({"video_seconds": 1e18})", {"key 'video_seconds'", "to 86400 (a day)"}},
      {R"({"interstitial_seconds": 1.7976931348623157e308})", {"key 'interstitial_seconds'"}},
      {R"({"reward_amount": 1e300})", {"key 'reward_amount'", "from 0 to 1000000"}},
      {R"({"interstitial_seconds": "forever"})", {"key 'interstitial_seconds'", "until_closed"}},
      {R"({"mobile_rewarded_outcome": "won"})",
       {"key 'mobile_rewarded_outcome'", "\"won\"", "earned_then_closed"}},
      {R"({"placement_outcome": 2})", {"key 'placement_outcome'", "finished"}},
      {R"({"placement_supported": "yes"})", {"key 'placement_supported'", "true or false"}},
      {R"({"placement_ids": ["a", "a"]})", {"key 'placement_ids'"}},
      {R"({"placement_ids": [""]})", {"key 'placement_ids'"}},
      {R"({"reward_type": 5})", {"key 'reward_type'"}},
      {R"({"seed": -1})", {"key 'seed'", "-1"}},
      {R"({"seed": 1.5})", {"key 'seed'", "1.5"}},
      {R"(["mobile_fill"])", {"expected a JSON object"}},
      {"{\n  \"seed\": 1,\n  \"video_seconds\": \n}", {"not valid JSON", "line 4"}},
  };
  for (const Case& c : cases) {
    std::string message = ParseError(c.text, "ads/bad.json");
    // Stops here if the text parsed after all, since the checks below would only add noise about
    // an empty message.
    ASSERT_FALSE(message.empty()) << c.text;
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test.
    EXPECT_EQ(message.rfind("ads/bad.json: ", 0), 0u) << message;
    for (const std::string& m : c.mentions)
      EXPECT_NE(message.find(m), std::string::npos) << message;
  }
}

// The longest timings a file may set are taken as they stand.
TEST(AdsdkConfigTest, TimingsUpToADayAreKept) {
  // Both ends of the range are inclusive: 0 is a valid latency and 86400 equals kMaxAdSeconds.
  const BehaviourConfig config = adsdk::ParseBehaviour(
      R"({"init_latency_seconds": 86400, "load_latency_seconds": 0, "video_seconds": 86400,
          "interstitial_seconds": 86400})",
      "day.json");
  EXPECT_EQ(config.initLatencySeconds, adsdk::kMaxAdSeconds);
  EXPECT_EQ(config.loadLatencySeconds, 0);
  EXPECT_EQ(config.videoSeconds, adsdk::kMaxAdSeconds);
  EXPECT_EQ(config.interstitialSeconds, adsdk::kMaxAdSeconds);
}

TEST(AdsdkConfigTest, FileErrorsNameThePath) {
  std::string missing = testing::TempDir() + "adsdk_missing.json";
  // A file left by an earlier run would make the load succeed. Removing a path that does not exist
  // is not an error.
  std::filesystem::remove(missing);
  try {
    adsdk::LoadBehaviourFile(missing);
    FAIL() << "a missing file should not load";
  } catch (const ConfigError& e) {
    EXPECT_EQ(std::string(e.what()),
              missing + ": cannot be read: No such file or directory (the ad behaviour file)");
  }
  std::string bad = testing::TempDir() + "adsdk_bad.json";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is loaded below.
  std::ofstream(bad) << R"({"video_seconds": -5})";
  try {
    adsdk::LoadBehaviourFile(bad);
    FAIL() << "a bad value should not load";
  } catch (const ConfigError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(bad + ": key 'video_seconds'", 0), 0u) << e.what();
  }
  std::filesystem::remove(bad);
}

// Settings arrive as plain text, so a word such as never needs no JSON quotes, while 0.25 and
// false still end up as a number and a boolean. A list is written as a JSON array. The last
// argument plays the part of the file name in error messages.
TEST(AdsdkConfigTest, CommandLineSettingsUseTheSameKeys) {
  BehaviourConfig config;
  adsdk::ApplySetting(config, "mobile_fill", "never", "--ad");
  adsdk::ApplySetting(config, "placement_fill", "0.25", "--ad");
  adsdk::ApplySetting(config, "interstitial_seconds", "until_closed", "--ad");
  adsdk::ApplySetting(config, "placement_supported", "false", "--ad");
  adsdk::ApplySetting(config, "placement_outcome", "skipped", "--ad");
  adsdk::ApplySetting(config, "placement_ids", R"(["video","rewardedVideo"])", "--ad");
  EXPECT_EQ(config.mobileFill, Fill::Never());
  EXPECT_EQ(config.placementFill, Fill::Chance(0.25));
  EXPECT_FALSE(config.interstitialSeconds);
  EXPECT_FALSE(config.placementSupported);
  EXPECT_EQ(config.videoOutcome, VideoOutcome::Skipped);
  EXPECT_EQ(config.placementIds, (std::vector<std::string>{"video", "rewardedVideo"}));
  try {
    adsdk::ApplySetting(config, "load_latency_seconds", "soon", "option --ad");
    FAIL() << "a word is not a latency";
  } catch (const ConfigError& e) {
    EXPECT_EQ(std::string(e.what()),
              "option --ad: key 'load_latency_seconds': expected a number of seconds from 0 to "
              "86400 (a day), got \"soon\"");
  }
}

}  // namespace
