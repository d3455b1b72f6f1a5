// The desktop game's command line.
#include <gtest/gtest.h>

#include "frontends/desktop/options.h"

namespace {

using desktop::ParseCommandLine;
using desktop::RendererKind;

// Puts the program's name first, as argv has it, so the tests list only what a user would type.
// `env` stands for the renderer's environment variable, and nullopt means it is not set.
desktop::ParseResult Parse(std::vector<std::string> args, std::optional<std::string> env = {}) {
  args.insert(args.begin(), "lexitrail");
  return ParseCommandLine(args, env);
}

TEST(DesktopOptions, DefaultsAreAPortraitSoftwareWindow) {
  const auto r = Parse({});
  // Stops here on a refused command line, because the options below would mean nothing; the output
  // then gives the reason.
  ASSERT_FALSE(r.exit) << r.output;
  EXPECT_EQ(r.options.windowWidth, 450);
  EXPECT_EQ(r.options.windowHeight, 800);
  EXPECT_EQ(r.options.renderer, RendererKind::Software);
  // Checks that the optionals hold nothing at all, not that they hold zero: 0 is a seed a player
  // may ask for.
  EXPECT_FALSE(r.options.dataDir || r.options.seed || r.options.stateFile || r.options.recordFile);
  EXPECT_FALSE(r.options.stats);
}

TEST(DesktopOptions, EveryOptionIsRead) {
  // The window and the renderer differ from their defaults, so an option that was parsed but
  // dropped would show.
  const auto r = Parse({"--data-dir", "/tmp/d", "--window", "600x1000", "--seed", "42", "--words",
                        "w", "--ads", "a.json", "--state-file", "s.json", "--record", "r.txt",
                        "--renderer", "accelerated", "--stats"});
  ASSERT_FALSE(r.exit) << r.output;
  EXPECT_TRUE(r.options.stats);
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
  // Help also sets `exit`, as an error does; only the exit code, 0 against 2, tells the two apart.
  const auto r = Parse({"--help"});
  EXPECT_TRUE(r.exit);
  EXPECT_EQ(r.exitCode, 0);
  // This list is kept by hand: a new option needs its name added here, or its absence from the
  // help goes unnoticed.
  for (const char* option : {"--data-dir", "--window", "--seed", "--words", "--ads", "--state-file",
                             "--record", "--renderer", "--stats"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

TEST(DesktopOptions, VersionAndHelpShowTheProjectVersion) {
  // The version line is the whole output of --version and the opening line of --help, so both are
  // compared with the same string.
  const std::string line = std::string("lexitrail ") + LEXITRAIL_VERSION + "\n";
  const auto version = Parse({"--version"});
  EXPECT_TRUE(version.exit);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, line);
  const auto help = Parse({"--help"});
  // rfind with position 0 can match only at the very start, so this tests for a prefix without
  // searching the rest of the text.
  EXPECT_EQ(help.output.rfind(line, 0), 0u) << help.output;
  EXPECT_NE(help.output.find("--version"), std::string::npos);
}

// The upper end is 2^64 - 1, which a signed or floating-point step on the way would spoil. The
// values refused on either side of the range are in the table of bad command lines below.
TEST(DesktopOptions, SeedTakesTheWholeUnsignedRangeAndNothingElse) {
  EXPECT_EQ(*Parse({"--seed", "0"}).options.seed, 0u);
  EXPECT_EQ(*Parse({"--seed", "18446744073709551615"}).options.seed, 18446744073709551615u);
  // The value may also be joined to the option with an equals sign.
  EXPECT_EQ(*Parse({"--seed=7"}).options.seed, 7u);
}

// Every bad command line exits 2 with one message of the form "lexitrail: SUBJECT: problem".
TEST(DesktopOptions, BadCommandLinesExitTwoWithAReason) {
  // `says` is the start of the message after the "lexitrail: " prefix. A case that gives only
  // "--window: " checks which option is blamed and leaves the wording free.
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // The window cases each break one rule: a missing side, a side under 100, a third side, a minus
  // sign. The seed 18446744073709551616 is one past the largest allowed, so it must be refused
  // rather than wrap to 0.
  const Case cases[] = {
      {{"--window", "450"}, "--window: expected WxH with sides from 100 to 10000, got '450'"},
      {{"--window", "450x"}, "--window: "},
      {{"--window", "50x800"}, "--window: "},
      {{"--window", "450x800x2"}, "--window: "},
      {{"--window", "-450x800"}, "--window: "},
      {{"--renderer", "gpu"}, "--renderer: expected software or accelerated, got 'gpu'"},
      {{"--seed", "many"}, "--seed: expected a whole number from 0 to 18446744073709551615"},
      // CLI11 alone would wrap a negative seed round to a huge one.
      {{"--seed", "-1"},
       "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
      {{"--seed", "18446744073709551616"}, "--seed: "},
      {{"--seed", "+3"}, "--seed: "},
      {{"--seed", " 3"}, "--seed: "},
      {{"--seed", ""}, "--seed: "},
      {{"--seed"}, "--seed: needs a value"},
      {{"--window", "450x800", "--window", "288x512"},
       "--window: given more than once; give it once"},
      // An empty value names nothing; once it meant the default without a word.
      {{"--data-dir", ""}, "--data-dir: the value is empty (expected DIR)"},
      {{"--words", ""}, "--words: the value is empty (expected DIR)"},
      {{"--ads", ""}, "--ads: the value is empty (expected FILE)"},
      {{"--state-file", ""}, "--state-file: the value is empty (expected PATH)"},
      {{"--record", ""}, "--record: the value is empty (expected FILE)"},
      {{"--renderer", ""}, "--renderer: the value is empty (expected KIND)"},
      // A value is quoted on one line whatever it holds.
      {{"--window", "450\n[error] forged"},
       "--window: expected WxH with sides from 100 to 10000, "
       "got '450?[error] forged'\n"},
      {{"--bogus"}, "--bogus: not an option of lexitrail"},
      {{"--bogus=1"}, "--bogus: not an option of lexitrail"},
      {{"-x"}, "-x: not an option of lexitrail"},
      {{"stray"}, "stray: unexpected argument"},
  };
  // The first argument labels each failure, so every case needs at least one.
  for (const Case& c : cases) {
    const auto r = Parse(c.args);
    const std::string expected = "lexitrail: " + c.says;
    EXPECT_TRUE(r.exit) << c.args[0];
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    // Compares only the start, since the pointer to --help checked next comes after the reason.
    EXPECT_EQ(r.output.rfind(expected, 0), 0u) << "expected '" << expected << "', got " << r.output;
    EXPECT_NE(r.output.find("Run lexitrail --help"), std::string::npos) << r.output;
  }
}

// The two sources are given opposite values, so the result shows which one won: with accelerated
// in the environment, only the option can bring back software.
TEST(DesktopOptions, RendererComesFromTheOptionThenTheEnvironment) {
  EXPECT_EQ(Parse({}, "accelerated").options.renderer, RendererKind::Accelerated);
  EXPECT_EQ(Parse({"--renderer", "software"}, "accelerated").options.renderer,
            RendererKind::Software);
  EXPECT_EQ(Parse({}, "").options.renderer, RendererKind::Software);
  const auto bad = Parse({}, "vulkan");
  EXPECT_TRUE(bad.exit);
  // The message names the variable and not --renderer, so a user who typed no option can tell
  // where the bad value came from.
  EXPECT_EQ(bad.output.rfind("lexitrail: LEXITRAIL_RENDERER: expected software or accelerated", 0),
            0u)
      << bad.output;
}

}  // namespace
