// The desktop game's command line.
#include <gtest/gtest.h>

#include "frontends/desktop/options.h"

namespace {

using desktop::ParseCommandLine;
using desktop::RendererKind;

desktop::ParseResult Parse(std::vector<std::string> args, std::optional<std::string> env = {}) {
  args.insert(args.begin(), "lexitrail");
  return ParseCommandLine(args, env);
}

TEST(DesktopOptions, DefaultsAreAPortraitSoftwareWindow) {
  const auto r = Parse({});
  ASSERT_FALSE(r.exit) << r.output;
  EXPECT_EQ(r.options.windowWidth, 450);
  EXPECT_EQ(r.options.windowHeight, 800);
  EXPECT_EQ(r.options.renderer, RendererKind::Software);
  EXPECT_FALSE(r.options.dataDir || r.options.seed || r.options.stateFile || r.options.recordFile);
}

TEST(DesktopOptions, EveryOptionIsRead) {
  const auto r = Parse({"--data-dir", "/tmp/d", "--window", "600x1000", "--seed", "42", "--words",
                        "w", "--ads", "a.json", "--state-file", "s.json", "--record", "r.txt",
                        "--renderer", "accelerated"});
  ASSERT_FALSE(r.exit) << r.output;
  EXPECT_EQ(*r.options.dataDir, "/tmp/d");
  EXPECT_EQ(r.options.windowWidth, 600);
  EXPECT_EQ(r.options.windowHeight, 1000);
  EXPECT_EQ(*r.options.seed, 42u);
  EXPECT_EQ(*r.options.wordsDir, "w");
  EXPECT_EQ(*r.options.adsFile, "a.json");
  EXPECT_EQ(*r.options.stateFile, "s.json");
  EXPECT_EQ(*r.options.recordFile, "r.txt");
  EXPECT_EQ(r.options.renderer, RendererKind::Accelerated);
}

TEST(DesktopOptions, HelpListsTheOptionsAndExitsZero) {
  const auto r = Parse({"--help"});
  EXPECT_TRUE(r.exit);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--data-dir", "--window", "--seed", "--words", "--ads", "--state-file",
                             "--record", "--renderer"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(DesktopOptions, BadCommandLinesExitTwoWithAReason) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--window", "450"}, "--window"},
      {{"--window", "450x"}, "--window"},
      {{"--window", "50x800"}, "--window"},
      {{"--window", "450x800x2"}, "--window"},
      {{"--window", "-450x800"}, "--window"},
      {{"--renderer", "gpu"}, "--renderer"},
      {{"--seed", "many"}, "--seed"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--bogus"}, "bogus"},
      {{"stray"}, "stray"},
  };
  for (const Case& c : cases) {
    const auto r = Parse(c.args);
    EXPECT_TRUE(r.exit) << c.args[0];
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST(DesktopOptions, RendererComesFromTheOptionThenTheEnvironment) {
  EXPECT_EQ(Parse({}, "accelerated").options.renderer, RendererKind::Accelerated);
  EXPECT_EQ(Parse({"--renderer", "software"}, "accelerated").options.renderer,
            RendererKind::Software);
  EXPECT_EQ(Parse({}, "").options.renderer, RendererKind::Software);
  const auto bad = Parse({}, "vulkan");
  EXPECT_TRUE(bad.exit);
  EXPECT_NE(bad.output.find("LEXITRAIL_RENDERER"), std::string::npos);
}

}  // namespace
