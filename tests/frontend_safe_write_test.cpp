// The files written besides the store (the state file, a recording): never the save, never
// through a planted link, never a folder or a device, and every failure said.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frontends/common/safe_write.h"
#include "support/engine_fixtures.h"

namespace {

namespace fs = std::filesystem;
using engine_test::TempDir;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The save and its side files, with content that must survive every hostile target.
struct Save {
  explicit Save(const TempDir& dir) : path((dir.path() / "progress.db").string()) {
    dir.Write("progress.db", "the player's save");
    dir.Write("progress.db-wal", "its log");
  }
  bool Intact() const {
    return ReadAll(path) == "the player's save" && ReadAll(path + "-wal") == "its log";
  }
  std::vector<std::string> files() const { return frontend::StoreFiles(path); }
  std::string path;
};

TEST(SafeWrite, RefusesEveryTargetThatIsTheSaveAFolderOrNotAFile) {
  TempDir dir;
  const Save save(dir);
  fs::create_hard_link(save.path, dir.path() / "hard-link");
  fs::create_symlink(save.path, dir.path() / "soft-link");
  fs::create_directory(dir.path() / "folder");
  const std::string fifo = (dir.path() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string target;
    std::string what;  // the start of the fault's `what`
  };
  const std::vector<Case> cases = {
      {save.path, "is the saved progress"},
      {save.path + "-wal", "is the saved progress"},
      {(dir.path() / "hard-link").string(), "is the saved progress"},
      {(dir.path() / "soft-link").string(), "is the saved progress"},
      {(dir.path() / "folder").string(), "is a folder"},
      {fifo, "is not a regular file (a pipe)"},
      {"/dev/full", "is not a regular file (a character device)"},
      {(dir.path() / "no-folder" / "state.json").string(), "cannot be written: No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const engine::Status wrote = frontend::WriteFileSafely(c.target, "{}\n", save.files());
    ASSERT_FALSE(wrote);
    EXPECT_EQ(wrote.fault().file, c.target);
    EXPECT_EQ(wrote.fault().what.rfind(c.what, 0), 0u) << wrote.fault().what;
    const auto made = frontend::SafeOutputFile::Create(c.target, save.files());
    ASSERT_FALSE(made);
    EXPECT_EQ(made.fault(), wrote.fault());
    EXPECT_TRUE(save.Intact());
  }
  // Nothing was left behind: no temporary beside any target.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"fifo", "folder", "hard-link", "progress.db",
                                             "progress.db-wal", "soft-link"}));
}

TEST(SafeWrite, ReplacesTheFileWholeAndNeverFollowsAPlantedLink) {
  TempDir dir;
  const Save save(dir);
  const fs::path state = dir.path() / "state.json";
  // The temporary's old fixed name, planted as a link to the save.
  fs::create_symlink(save.path, dir.path() / "state.json.tmp");
  ASSERT_TRUE(frontend::WriteFileSafely(state.string(), "{\"a\":1}\n", save.files()));
  ASSERT_TRUE(frontend::WriteFileSafely(state.string(), "{\"a\":2}\n", save.files()));
  EXPECT_EQ(ReadAll(state), "{\"a\":2}\n");
  EXPECT_TRUE(save.Intact());
  EXPECT_TRUE(fs::is_symlink(dir.path() / "state.json.tmp"));
  // A link at the target itself is replaced by the file; what it pointed to is untouched.
  dir.Write("elsewhere", "kept");
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "linked.json");
  ASSERT_TRUE(frontend::WriteFileSafely((dir.path() / "linked.json").string(), "new", {}));
  EXPECT_FALSE(fs::is_symlink(dir.path() / "linked.json"));
  EXPECT_EQ(ReadAll(dir.path() / "linked.json"), "new");
  EXPECT_EQ(ReadAll(dir.path() / "elsewhere"), "kept");
}

TEST(SafeOutputFile, StartsEmptyWritesAsItGoesAndSaysWhenAWriteFails) {
  TempDir dir;
  const Save save(dir);
  const fs::path script = dir.path() / "session.txt";
  dir.Write("session.txt", "an older recording, longer than the new one");
  auto made = frontend::SafeOutputFile::Create(script.string(), save.files());
  ASSERT_TRUE(made) << made.fault().Message();
  frontend::SafeOutputFile& file = **made;
  EXPECT_EQ(ReadAll(script), "");
  file.stream() << "tap btnPlay\n";
  file.stream().flush();
  EXPECT_EQ(ReadAll(script), "tap btnPlay\n");  // there already, should the game crash now
  EXPECT_TRUE(file.Close());
  EXPECT_TRUE(save.Intact());

  // A full disk, as a file size limit: the write fails, and the status says so.
  auto limited = frontend::SafeOutputFile::Create((dir.path() / "big.txt").string(), {});
  ASSERT_TRUE(limited);
  struct rlimit before {};
  getrlimit(RLIMIT_FSIZE, &before);
  const auto old_handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &small);
  (*limited)->stream() << std::string(100, 'x') << '\n';
  (*limited)->stream().flush();
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, old_handler);
  const engine::Status& status = (*limited)->Close();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.fault().file, (dir.path() / "big.txt").string());
  EXPECT_EQ(status.fault().what.rfind("cannot be written: ", 0), 0u) << status.fault().what;
}

}  // namespace
