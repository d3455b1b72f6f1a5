// Reading data files with a bound, and the one JSON parser every reader goes through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "adsdk/config.h"
#include "engine/engine.h"
#include "engine/files/bounded_read.h"
#include "engine/files/json_read.h"
#include "engine/files/packed_files.h"
#include "game/config.h"
#include "support/engine_fixtures.h"

namespace {

using engine::ParseJson;
using engine::ReadBoundedFile;
using engine_test::TempDir;
using ::testing::HasSubstr;

// A file read with a limit, and what comes of it: its text, or a fault naming the file.
struct ReadCase {
  std::string path;
  std::uintmax_t limit;
  const char* text;   // what is read, or nullptr
  const char* error;  // part of the error otherwise
};

void ExpectReads(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.path);
    const auto text = ReadBoundedFile(c.path, c.limit);
    if (c.text != nullptr) {
      ASSERT_TRUE(text) << text.fault().Message();
      EXPECT_EQ(*text, c.text);
    } else {
      ASSERT_FALSE(text);
      EXPECT_EQ(text.fault().file, c.path);
      EXPECT_THAT(text.fault().what, HasSubstr(c.error));
    }
  }
}

TEST(BoundedRead, ReadsRegularFilesUpToTheLimitAndRefusesEverythingElse) {
  TempDir dir;
  dir.Write("ten", "0123456789");
  dir.Write("empty", "");
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("ten", dir.path() / "link");
  const std::vector<ReadCase> cases = {
      {(dir.path() / "ten").string(), 10, "0123456789", nullptr},
      {(dir.path() / "empty").string(), 10, "", nullptr},
      {(dir.path() / "link").string(), 10, "0123456789", nullptr},
      {(dir.path() / "ten").string(), 9, nullptr, "is larger than 9 bytes"},
      {(dir.path() / "missing").string(), 10, nullptr, "cannot be read: No such file"},
      {dir.path().string(), 10, nullptr, "is not a regular file (a folder)"},
      // A pipe would wait for a writer, a device would never end.
      {fifo, 10, nullptr, "is not a regular file (a pipe)"},
      {"/dev/zero", 1024 * 1024, nullptr, "is not a regular file (a character device)"},
  };
  ExpectReads(cases);
  EXPECT_EQ(engine::SizeLimitText(1024 * 1024), "1 MB");
  EXPECT_EQ(engine::SizeLimitText(64 * 1024), "64 KB");
}

// Files handed over in memory (the web page's data) are read with the same bounds and faults,
// and once there are any the disk is never read: a file there but not handed over is missing.
TEST(BoundedRead, PackedFilesAreReadInsteadOfTheDisk) {
  struct Forget {
    ~Forget() { engine::ClearPackedFiles(); }
  } forget;
  TempDir dir;
  dir.Write("on_disk", "disk");
  const std::string on_disk = (dir.path() / "on_disk").string();
  engine::AddPackedFile("/data/assets/config.json", "{}");
  engine::AddPackedFile("/data/assets/words/a.txt", "0123456789");
  engine::AddPackedFile("/data/assets/words/a.txt", "abc");  // the later hand-over stands
  const std::vector<ReadCase> cases = {
      {"/data/assets/config.json", 10, "{}", nullptr},
      {"/data/assets//words/./a.txt", 10, "abc", nullptr},
      {"/data/scenes/../assets/words/a.txt", 10, "abc", nullptr},
      {"/data/assets/words/a.txt", 2, nullptr, "is larger than 2 bytes"},
      {"/data/assets/words", 10, nullptr, "is not a regular file (a folder)"},
      {"/data/assets/words/", 10, nullptr, "is not a regular file (a folder)"},
      {"/data/assets/word", 10, nullptr, "cannot be read: No such file"},
      {on_disk, 10, nullptr, "cannot be read: No such file"},
  };
  ExpectReads(cases);
  engine::ClearPackedFiles();
  const auto back = ReadBoundedFile(on_disk, 10);
  ASSERT_TRUE(back) << back.fault().Message();
  EXPECT_EQ(*back, "disk");
}

TEST(JsonRead, EveryFaultNamesTheSourceLineAndColumn) {
  const std::string deep = std::string(engine::kMaxJsonDepth + 1, '[') + "]";
  struct Case {
    std::string text;
    std::string message;  // the whole message after "f.json: "
  };
  const std::vector<Case> cases = {
      {"{\n  \"a\": 1e400\n}",
       "line 2, column 12: not valid JSON: number overflow parsing '1e400'"},
      {"[-1e400]", "line 1, column 7: not valid JSON: number overflow parsing '-1e400'"},
      {"{\"a\": 1,\n oops}",
       "line 2, column 2: not valid JSON: syntax error while parsing "
       "object key - invalid literal; last read: '1,<U+000A> o'; expected "
       "string literal"},
      {"",
       "line 1, column 1: not valid JSON: syntax error while parsing value - unexpected "
       "end of input; expected '[', '{', or a literal"},
      {"[1]\n[2]",
       "line 2, column 1: not valid JSON: syntax error while parsing value - "
       "unexpected '['; expected end of input"},
      {"\n" + deep, "line 2, column 65: nested more than 64 levels deep"},
      // Brackets inside strings do not count as nesting.
      {"[\"" + deep + "\", x]",
       "line 1, column 72: not valid JSON: syntax error while parsing "
       "value - invalid literal; last read: '\"" +
           deep + "\", x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto parsed = ParseJson(c.text, "f.json");
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.fault().Message(), "f.json: " + c.message);
  }
  const auto nested = ParseJson(
      std::string(engine::kMaxJsonDepth, '[') + std::string(engine::kMaxJsonDepth, ']'), "f.json");
  EXPECT_TRUE(nested) << nested.fault().Message();
  const auto doc = ParseJson(R"({"a": [1, 2.5, "x"], "b": {"c": null}})", "f.json");
  ASSERT_TRUE(doc) << doc.fault().Message();
  EXPECT_EQ((*doc)["a"][1], 2.5);
  EXPECT_TRUE((*doc)["b"]["c"].is_null());
  EXPECT_EQ(doc->dump(), R"({"a":[1,2.5,"x"],"b":{"c":null}})");
}

// The builder keeps every value where the document puts it, however the containers nest.
TEST(JsonRead, BuildsTheSameDocumentAsTheLibrary) {
  const std::vector<std::string> texts = {
      "[]",
      "{}",
      "7",
      "\"s\"",
      "[[1, [2, [3, {}]]], {\"a\": [true, false, null]}]",
      R"({"x": {"y": {"z": [1, 2, {"w": -3.5e2}]}}, "k": [[], [[]], {"k": 18446744073709551615}]})",
      R"({"dup": 1, "dup": 2})"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto parsed = ParseJson(text, "f.json");
    ASSERT_TRUE(parsed) << parsed.fault().Message();
    EXPECT_EQ(*parsed, nlohmann::json::parse(text));
  }
}

// Every message about a file is one line, whatever the file's name holds, and a name too long
// to read is cut with its size said.
TEST(Fault, MessageNamesTheFileOnOneLineAndCutsHugeNames) {
  struct Case {
    engine::Fault fault;
    std::string message;
  };
  const std::string huge(100000, 'k');
  const std::vector<Case> cases = {
      {{"a.json", 3, 7, "not valid JSON"}, "a.json: line 3, column 7: not valid JSON"},
      {{"a.txt", 2, 0, "the line is empty"}, "a.txt: line 2: the line is empty"},
      {{"dir/x", 0, 0, "is a folder"}, "dir/x: is a folder"},
      {{"", 0, 0, "nothing to name"}, "nothing to name"},
      {{"evil\n[error] forged", 0, 0, "cannot be read"}, "evil?[error] forged: cannot be read"},
      {{"tab\there\x7f", 0, 0, "x"}, "tab?here?: x"},
      {{huge, 0, 0, "x"}, std::string(engine::kMaxShownNameBytes, 'k') + "... (100000 bytes): x"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.fault.Message(), c.message);
  // A cut never splits a character: "é" is two bytes.
  EXPECT_EQ(engine::ShownName(std::string(3, 'a') + "éé", 4), "aaa... (7 bytes)");
  const engine::FaultError error(engine::Fault{"f", 1, 2, "w"});
  EXPECT_STREQ(error.what(), "f: line 1, column 2: w");
  EXPECT_EQ(error.fault().line, 1);
}

TEST(JsonRead, DescribeCutsLongValuesAtACharacterBoundary) {
  EXPECT_EQ(engine::DescribeJson(nlohmann::json("short")), "\"short\"");
  // "é" is two bytes: a cut inside it would leave half a character.
  const std::string cut = engine::DescribeJson(nlohmann::json(std::string(20, 'a') + "éééé"), 26);
  EXPECT_EQ(cut, "\"" + std::string(20, 'a') + "é...");
  const std::string split = engine::DescribeJson(nlohmann::json(std::string(21, 'a') + "éééé"), 26);
  EXPECT_EQ(split, "\"" + std::string(21, 'a') + "...");
}

// Every JSON file the game reads reports a number too large for a double like any other fault:
// the file, the place and what is wrong, as the reader's own error type.
TEST(JsonRead, EveryReaderReportsANumberTooLargeWithFileAndPlace) {
  TempDir dir;
  const std::string huge = "{\n\"x\": 1e400}";
  dir.Write("ads.json", huge);
  std::filesystem::create_directories(dir.path() / "scenes");
  dir.Write("scenes/Huge.json",
            "{\"objects\": [{\"name\": \"a\", \"rect\": {\"pos\": [0, 1e400]}}]}");
  struct Reader {
    const char* name;
    std::function<std::string()> read;  // the error message
    std::string expected;
  };
  const std::vector<Reader> readers = {
      {"game configuration",
       [&] {
         try {
           game::ParseGameConfig(huge, "config.json");
         } catch (const game::ConfigError& e) {
           return std::string(e.what());
         }
         return std::string("(no error)");
       },
       "config.json: line 2, column 10: not valid JSON: number overflow parsing '1e400'"},
      {"ad behaviour file",
       [&] {
         try {
           adsdk::LoadBehaviourFile((dir.path() / "ads.json").string());
         } catch (const adsdk::ConfigError& e) {
           return std::string(e.what());
         }
         return std::string("(no error)");
       },
       (dir.path() / "ads.json").string() +
           ": line 2, column 10: not valid JSON: number overflow parsing '1e400'"},
      {"scene file",
       [&] {
         engine::Engine engine;
         engine.SetSceneDir((dir.path() / "scenes").string());
         try {
           engine.ReadScene("Huge");
         } catch (const engine::SceneError& e) {
           return std::string(e.what());
         }
         return std::string("(no error)");
       },
       (dir.path() / "scenes/Huge.json").string() +
           ": line 1, column 52: not valid JSON: number overflow parsing '1e400'"},
  };
  for (const Reader& r : readers) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.read(), r.expected);
  }
}

TEST(BoundedRead, EveryFileReaderRefusesADevice) {
  TempDir dir;
  std::filesystem::create_symlink("/dev/zero", dir.path() / "Zero.json");
  engine::Engine engine;
  engine.SetSceneDir(dir.path().string());
  try {
    engine.ReadScene("Zero");
    ADD_FAILURE() << "read /dev/zero as a scene";
  } catch (const engine::SceneError& e) {
    EXPECT_EQ(std::string(e.what()), (dir.path() / "Zero.json").string() +
                                         ": is not a regular file (a character device) (the "
                                         "scene file for scene \"Zero\")");
  }
  try {
    adsdk::LoadBehaviourFile("/dev/zero");
    ADD_FAILURE() << "read /dev/zero as ads";
  } catch (const adsdk::ConfigError& e) {
    EXPECT_EQ(std::string(e.what()),
              "/dev/zero: is not a regular file (a character device) (the ad behaviour file)");
  }
  engine::Resources resources;
  resources.Mount("words/", "/dev");
  const auto zero = resources.Text("words/zero");
  ASSERT_FALSE(zero);
  EXPECT_EQ(zero.fault().Message(), "/dev/zero: is not a regular file (a character device)");
}

// A text the frontend brings later is not read from its file while it is on its way; once given
// it is the given text, and once given up the file is read as before.
TEST(Resources, AwaitedTextIsOnItsWayUntilGivenOrGivenUp) {
  TempDir dir;
  dir.Write("list.meanings.txt", "from the file");
  const std::string name = "words/list.meanings.txt";
  struct Case {
    const char* caption;
    std::function<void(engine::Resources&)> then;
    const char* read;
  };
  const Case cases[] = {
      {"given", [&](engine::Resources& r) { r.SetText(name, "from the page"); }, "from the page"},
      {"given up", [&](engine::Resources& r) { r.StopAwaiting(name); }, "from the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    engine::Resources resources;
    resources.Mount("words/", dir.path().string());
    resources.Await(name);
    const auto waiting = resources.Text(name);
    ASSERT_FALSE(waiting);
    EXPECT_EQ(waiting.fault().Message(), "words/list.meanings.txt: is still on its way");
    c.then(resources);
    EXPECT_FALSE(resources.Awaited(name));
    const auto text = resources.Text(name);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, c.read);
  }
}

}  // namespace
