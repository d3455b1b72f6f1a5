// The desktop state file and the folder the game keeps its progress in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "frontends/desktop/data_dir.h"
#include "frontends/desktop/state_file.h"
#include "game/state/state_json.h"
#include "support/game_harness.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameHarness;

// Gives a test a fresh, empty folder for the lifetime of the object: the constructor creates it
// and the destructor deletes it with whatever the test put inside.
class TempDir {
 public:
  // The process id keeps test programs running at once apart, and the counter keeps folders within
  // one process apart.
  TempDir()
      : path_(fs::temp_directory_path() / ("lexitrail-desktop-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(counter_++))) {
    // A folder left by an earlier process with the same id would otherwise bring its old files
    // into this test.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(DesktopStateFile, PutsEveryCellAndButtonInWindowCoordinates) {
  testing_support::HarnessOptions options;
  options.width = 900;  // a high-density window of 450 x 800
  options.height = 1600;
  GameHarness h(options);
  h.prefs.SetInt("CURRENT_LEVEL_0", 1);
  h.Load("GameScene");
  // The mapping doubles coordinates: window point (100, 200) is game point (200, 400). The
  // position 40, 30 is not subtracted anywhere below, so cells and buttons must be reported
  // relative to the window.
  const desktop::WindowInfo info{40, 30, frontend::MakeMapping({450, 800}, {900, 1600})};
  const auto state =
      desktop::DesktopState(h.engine, h.game->ads(), h.game->inputGuard(), 3, info, 12);
  EXPECT_EQ(state["scene"], "GameScene");
  EXPECT_EQ(state["clicks"], 3);
  const auto& window = state["window"];
  EXPECT_EQ(window["position"], nlohmann::json::array({40, 30}));
  EXPECT_EQ(window["frames"], 12);
  EXPECT_TRUE(window["adClose"].is_null());
  ASSERT_EQ(window["cells"].size(), 25u);
  for (const auto& [name, centre] : window["cells"].items()) {
    // The window point maps back onto the very cell.
    const engine::Vec2 p =
        info.mapping.WindowToGame(centre[0].get<float>(), centre[1].get<float>());
    const engine::Object* hit = h.engine.PointerTargetAt(p);
    ASSERT_NE(hit, nullptr) << name;
    EXPECT_EQ(hit->name(), name);
  }
  // The state is const, and reading an absent key of const JSON is undefined, so the button's
  // presence is asserted first.
  ASSERT_TRUE(window["buttons"].contains("btnSettings")) << window["buttons"].dump();
  const auto r = window["buttons"]["btnSettings"];
  // A button is x, y, width, height, unlike a cell's bare centre, so half the size is added before
  // mapping.
  const engine::Vec2 centre = info.mapping.WindowToGame(r[0].get<float>() + r[2].get<float>() / 2,
                                                        r[1].get<float>() + r[3].get<float>() / 2);
  EXPECT_EQ(h.engine.PointerTargetAt(centre)->name(), "btnSettings");
}

// A store key that is not UTF-8 (a hand-edited file) or holds a line break is written escaped:
// the state stays one line of valid JSON and the game goes on.
TEST(DesktopStateFile, StoreKeysThatAreNotPlainNamesAreEscaped) {
  GameHarness h;
  h.prefs.SetInt(std::string("bad\xff\xfe") + "key", 3);
  h.prefs.SetInt("two\nlines", 4);
  h.StartAtTitle();
  const desktop::WindowInfo info{0, 0, frontend::MakeMapping({750, 1334}, {750, 1334})};
  const std::string text = game::StateText(
      desktop::DesktopState(h.engine, h.game->ads(), h.game->inputGuard(), 0, info, 1));
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const auto parsed = nlohmann::json::parse(text);
  // Each of the two invalid bytes becomes its own U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(parsed["prefs"]["bad\xef\xbf\xbd\xef\xbf\xbdkey"], 3);
  EXPECT_EQ(parsed["prefs"]["two\nlines"], 4);
}

TEST(DesktopDataDir, EnsureFolderCreatesParentsAndRefusesAFile) {
  TempDir dir;
  const fs::path nested = dir.path() / "a" / "b" / "c";
  // A false result means success here, as the directory check that follows confirms.
  EXPECT_FALSE(desktop::EnsureFolder(nested.string()));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_FALSE(desktop::EnsureFolder(nested.string()));  // already there
  // The temporary stream closes at the end of the statement, so the file exists before the next
  // call.
  std::ofstream(dir.path() / "file") << "x";
  EXPECT_TRUE(desktop::EnsureFolder((dir.path() / "file").string()));
}

}  // namespace
