// What both frontends share: where the game's data is found and reading WxH sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontends/common/data_dir.h"
#include "frontends/common/size_text.h"
#include "support/engine_fixtures.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TempDir;

// Makes `dir` hold the two files that mark the game's data.
void MakeDataDir(const fs::path& dir) {
  // Creates missing parent folders too, so callers can pass a path several levels deep.
  fs::create_directories(dir / "assets");
  fs::create_directories(dir / "scenes");
  // The temporary stream closes at the end of the statement, so the file is on disk before a test
  // looks for it.
  std::ofstream(dir / "assets" / "config.json") << "{}";
  std::ofstream(dir / "scenes" / "TitleScene.json") << "{}";
}

TEST(FrontendDataDir, TakesTheFirstFolderThatHoldsTheGame) {
  TempDir dir;
  // half gets only the config file and scenes_only only the title scene. Both come before whole in
  // the list, so finding whole shows that one marker file is not enough.
  const fs::path half = dir.path() / "half", scenes_only = dir.path() / "scenes_only",
                 whole = dir.path() / "whole";
  fs::create_directories(half / "assets");
  std::ofstream(half / "assets" / "config.json") << "{}";
  fs::create_directories(scenes_only / "scenes");
  std::ofstream(scenes_only / "scenes" / "TitleScene.json") << "{}";
  MakeDataDir(whole);
  EXPECT_EQ(frontend::FindDataDir({half.string(), scenes_only.string(), whole.string()}),
            whole.string());
  // The second folder is never created; a missing folder is passed over like an incomplete one,
  // and the result is empty.
  EXPECT_FALSE(frontend::FindDataDir({half.string(), (dir.path() / "none").string()}));
  EXPECT_FALSE(frontend::FindDataDir({}));
  EXPECT_EQ(frontend::FindDataDir({LEXITRAIL_SOURCE_DIR}), LEXITRAIL_SOURCE_DIR);
  // A file where the folder should be is not the data.
  std::ofstream(dir.path() / "file") << "x";
  EXPECT_FALSE(frontend::IsDataDir((dir.path() / "file").string()));
}

TEST(FrontendDataDir, CandidatesComeInOrderWithoutGapsOrRepeats) {
  // The program's folder differs from the build folder here, so the source tree comes last. The
  // path beside the program is "/opt/lt/bin/" joined with "../share/lexitrail" and tidied to
  // "/opt/lt/share/lexitrail".
  frontend::DataDirPlaces places;
  places.chosen = "/env";
  places.exeDir = "/opt/lt/bin/";
  places.buildBinDir = "/nowhere/build/bin";
  places.sourceDir = "/src";
  places.dataFromBin = "../share/lexitrail";
  places.installDir = "/usr/share/lexitrail";
  EXPECT_EQ(frontend::DataDirCandidates(places),
            (std::vector<std::string>{"/env", "/opt/lt/share/lexitrail", "/usr/share/lexitrail",
                                      "/src"}));

  // Places left empty must add no entry, as an empty path in the list would be a gap.
  frontend::DataDirPlaces source_only;
  source_only.sourceDir = "/src";
  EXPECT_EQ(frontend::DataDirCandidates(source_only), std::vector<std::string>{"/src"});

  // A program in its build folder tries the source tree first, and only once.
  TempDir dir;
  fs::create_directories(dir.path() / "build" / "bin");
  places.exeDir = (dir.path() / "build" / "bin").string();
  // Appending "" puts a slash at the end, so the two spellings of the build folder differ. They
  // must still be taken as the same folder, or the source tree would not come first.
  places.buildBinDir = (dir.path() / "build" / "bin" / "").string();
  places.chosen.clear();
  EXPECT_EQ(
      frontend::DataDirCandidates(places),
      (std::vector<std::string>{"/src", (dir.path() / "build" / "share" / "lexitrail").string(),
                                "/usr/share/lexitrail"}));
}

// Each way a program is started finds the data where a user expects it.
TEST(FrontendDataDir, EachKindOfProgramFindsItsData) {
  TempDir dir;
  // prefix stands for an installed copy, configured for the install folder fixed at build time,
  // and moved_bin for a program with no data beside it.
  const fs::path src = dir.path() / "src", build_bin = dir.path() / "build" / "bin",
                 prefix = dir.path() / "prefix", configured = dir.path() / "configured",
                 chosen = dir.path() / "chosen", moved_bin = dir.path() / "moved" / "bin";
  MakeDataDir(src);
  MakeDataDir(prefix / "share" / "lexitrail");
  MakeDataDir(configured);
  MakeDataDir(chosen);
  // The build's own data folder beside build/bin must not hide the source tree.
  MakeDataDir(dir.path() / "build" / "share" / "lexitrail");
  for (const fs::path& bin : {build_bin, prefix / "bin", moved_bin}) fs::create_directories(bin);

  struct Case {
    const char* what;
    std::string chosen;
    fs::path exeDir;
    fs::path expected;
  };
  // The "empty" folder of the last case is never created, so the search has to go on to the data
  // beside the program. The first case has data in both build/share and src, and src must win.
  const Case cases[] = {
      {"a program in its build folder", "", build_bin, src},
      {"an installed program", "", prefix / "bin", prefix / "share" / "lexitrail"},
      {"a program moved away from its data", "", moved_bin, configured},
      {"a chosen folder", chosen.string(), prefix / "bin", chosen},
      {"a chosen folder without the data", (dir.path() / "empty").string(), prefix / "bin",
       prefix / "share" / "lexitrail"},
  };
  for (const Case& c : cases) {
    frontend::DataDirPlaces places;
    places.chosen = c.chosen;
    places.exeDir = c.exeDir.string();
    places.buildBinDir = build_bin.string();
    places.sourceDir = src.string();
    places.dataFromBin = "../share/lexitrail";
    places.installDir = configured.string();
    // Candidate order and folder check are tested together here, as the first candidate that
    // really holds the data decides.
    EXPECT_EQ(frontend::FindDataDir(frontend::DataDirCandidates(places)),
              c.expected.lexically_normal().string())
        << c.what;
  }

  // With neither the configured folder nor the data beside it, the source tree is the last try.
  fs::remove_all(configured);
  frontend::DataDirPlaces places;
  places.exeDir = moved_bin.string();
  places.buildBinDir = build_bin.string();
  places.sourceDir = src.string();
  places.dataFromBin = "../share/lexitrail";
  places.installDir = configured.string();
  EXPECT_EQ(frontend::FindDataDir(frontend::DataDirCandidates(places)), src.string());
}

TEST(FrontendDataDir, BuildKnowsItsPlacesAndTheProgramItsFolder) {
  const frontend::DataDirPlaces built = frontend::BuiltPlaces();
  // The chosen folder is not known at build time; it stays empty until a caller fills it in.
  EXPECT_TRUE(built.chosen.empty());
  EXPECT_EQ(built.sourceDir, LEXITRAIL_SOURCE_DIR);
  EXPECT_TRUE(frontend::IsDataDir(built.sourceDir));
  EXPECT_FALSE(built.installDir.empty());
  EXPECT_FALSE(built.dataFromBin.empty());

  // This test program is built into the build's program folder, so it finds the source tree.
  const std::string exe_dir = frontend::ExecutableDir(nullptr);
  // Ties the test to the program's file name: if the test program is renamed, this check has to
  // follow.
  EXPECT_TRUE(fs::is_regular_file(fs::path(exe_dir) / "lexitrail_tests")) << exe_dir;
  frontend::DataDirPlaces places = built;
  places.exeDir = exe_dir;
  // Holds only if the folder found at run time is recognised as the build's program folder;
  // otherwise the source tree would not be first.
  EXPECT_EQ(frontend::DataDirCandidates(places).front(), LEXITRAIL_SOURCE_DIR);
}

TEST(FrontendSizeText, ReadsTwoPlainPositiveSides) {
  struct Case {
    const char* text;
    int width, height;
  };
  // 20000 is the largest side allowed, and leading zeros are accepted in "0450".
  const Case good[] = {
      {"750x1334", 750, 1334},
      {"1x1", 1, 1},
      {"20000x20000", 20000, 20000},
      {"0450x0800", 450, 800},
  };
  for (const Case& c : good) {
    const auto size = frontend::ParseSizeText(c.text);
    // The lines below read through the result, so an empty one has to stop the test here.
    ASSERT_TRUE(size) << c.text;
    EXPECT_EQ(size->width, c.width) << c.text;
    EXPECT_EQ(size->height, c.height) << c.text;
  }
  // 4294967746 is 2^32 + 450 and would pass as 450 if it were cut to 32 bits. "000001x10" is
  // refused although its value is 1, so the number of digits is limited as well as the value.
  const char* bad[] = {
      "",         "x",         "750",           "750x",           "x1334",     "0x1334",
      "750x0",    "-450x800",  "+450x800",      "450x-800",       "450x+800",  " 450x800",
      "450x800 ", "450 x800",  "450x800x2",     "450X800",        "450.5x800", "20001x10",
      "10x20001", "000001x10", "99999999999x1", "4294967746x800", "abcxdef",
  };
  // The quotes make an empty text or a stray space visible in the failure output.
  for (const char* text : bad) EXPECT_FALSE(frontend::ParseSizeText(text)) << '"' << text << '"';
}

TEST(FrontendSizeText, KeepsEachSideInTheCallersRange) {
  struct Case {
    const char* text;
    bool accepted;
  };
  // Both limits belong to the range: 100 and 10000 pass, while 99 and 10001 fail, whether as width
  // or as height.
  const Case cases[] = {
      {"450x800", true}, {"100x10000", true},  {"99x800", false},
      {"450x99", false}, {"10001x800", false}, {"450x10001", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frontend::ParseSizeText(c.text, 100, 10000).has_value(), c.accepted) << c.text;
  // A range wider than the sane one is held to 1 to 20000.
  EXPECT_FALSE(frontend::ParseSizeText("0x5", -5, 100000));
  // 20001 lies inside the range the caller asked for, so only the fixed upper limit can reject it.
  EXPECT_FALSE(frontend::ParseSizeText("20001x5", -5, 100000));
}

}  // namespace
