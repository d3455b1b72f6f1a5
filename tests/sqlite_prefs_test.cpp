#include "engine/store_sqlite/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/committed_rows.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePrefs;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on the file through a connection of its own, the way a hand edit would.
void RawExec(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << sqlite3_errmsg(db);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

using testing_support::CommittedRows;

// Forks a child that runs body; body must end the child itself (raise(SIGKILL) or _exit).
// Returns the child's wait status.
template <typename Body>
int RunInChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

bool KilledBySigkill(int status) {
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class SqlitePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "sqlite_prefs_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "prefs.db";
  }
  void TearDown() override {
    // A test that failed half-way may have left folders read-only.
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(dir_, ec);
  }

  std::unique_ptr<SqlitePrefs> OpenStore(const engine::SqlitePrefsOptions& options = {}) {
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error, options);
    EXPECT_NE(prefs, nullptr) << error;
    return prefs;
  }

  fs::path dir_;
  fs::path path_;
};

TEST_F(SqlitePrefsTest, ValuesSurviveReopenAndMissingKeysReadZero) {
  // Keys that would break SQL built from strings, and the edges of the 32-bit range.
  const std::map<std::string, int32_t> expected = {
      {"TOTAL_COIN", 205},
      {"CURRENT_LEVEL_0", 0},
      {"low", std::numeric_limits<int32_t>::min()},
      {"high", std::numeric_limits<int32_t>::max()},
      {"it's'); DROP TABLE prefs; --", -7},
      {std::string("nul\0inside", 10), 3},
      {"\xc3\xa9t\xc3\xa9", 12},
      {"", 1},
  };
  {
    auto prefs = OpenStore();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->GetInt("TOTAL_COIN"), 0);
    EXPECT_FALSE(prefs->HasKey("TOTAL_COIN"));
    prefs->SetInt("TOTAL_COIN", 5);
    for (const auto& [key, value] : expected) prefs->SetInt(key, value);
    EXPECT_EQ(prefs->All(), expected);
    ASSERT_TRUE(prefs->Save()) << prefs->last_error();
    EXPECT_EQ(prefs->pending_count(), 0u);
  }
  auto reopened = OpenStore();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->All(), expected);
  EXPECT_TRUE(reopened->warnings().empty());
  {
    // The journal mode lives in the file; the write-ahead log is what keeps a killed save whole.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
  }
  EXPECT_TRUE(reopened->HasKey("CURRENT_LEVEL_0")) << "a key written with 0 still exists";
  EXPECT_FALSE(reopened->HasKey("DONE_ALL_0"));
  EXPECT_EQ(reopened->GetInt("DONE_ALL_0"), 0);
  EXPECT_EQ(reopened->GetInt(std::string("nul\0inside", 10)), 3);
  EXPECT_EQ(reopened->GetInt("nul"), 0) << "keys are compared in full, not up to a NUL";
}

TEST_F(SqlitePrefsTest, PendingWritesReachTheFileOnlyOnSave) {
  auto writer = OpenStore();
  ASSERT_NE(writer, nullptr);
  writer->SetInt("GAME_TYPE", 2);
  ASSERT_TRUE(writer->Save());
  writer->SetInt("GAME_TYPE", 1);
  writer->SetInt("TOTAL_COIN", 40);
  EXPECT_EQ(writer->pending_count(), 2u);
  EXPECT_EQ(writer->GetInt("GAME_TYPE"), 1) << "reads see the pending value at once";
  EXPECT_EQ(CommittedRows(path_), (std::map<std::string, int32_t>{{"GAME_TYPE", 2}}));
  ASSERT_TRUE(writer->Save()) << writer->last_error();
  writer.reset();
  auto after = OpenStore();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetInt("GAME_TYPE"), 1);
  EXPECT_EQ(after->GetInt("TOTAL_COIN"), 40);
}

TEST_F(SqlitePrefsTest, SavedValueSurvivesAProcessKilledRightAfterSave) {
  int status = RunInChild([&] {
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error);
    if (!prefs) _exit(1);
    prefs->SetInt("CURRENT_LEVEL_1", 17);
    if (!prefs->Save()) _exit(2);
    raise(SIGKILL);
  });
  ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;
  auto prefs = OpenStore();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->GetInt("CURRENT_LEVEL_1"), 17);
}

TEST_F(SqlitePrefsTest, UnsavedWriteOfAKilledProcessIsLostButTheFileStaysSound) {
  int status = RunInChild([&] {
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error);
    if (!prefs) _exit(1);
    prefs->SetInt("TOTAL_COIN", 100);
    if (!prefs->Save()) _exit(2);
    prefs->SetInt("TOTAL_COIN", 999);
    prefs->SetInt("DONE_ALL_0", 1);
    raise(SIGKILL);
  });
  ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;
  std::string error;
  auto prefs = SqlitePrefs::Open(path_.string(), &error);
  ASSERT_NE(prefs, nullptr) << error;
  EXPECT_EQ(prefs->All(), (std::map<std::string, int32_t>{{"TOTAL_COIN", 100}}));
  prefs->SetInt("DONE_ALL_0", 1);
  EXPECT_TRUE(prefs->Save()) << prefs->last_error();
}

// The child saves a growing counter and reports each save that returned; the parent kills it at
// an arbitrary point, most likely inside a later save. Every reported save must be on disk.
TEST_F(SqlitePrefsTest, KillDuringSavesKeepsEverySaveThatReturned) {
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(acks[0]);
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error);
    if (!prefs) _exit(1);
    for (int32_t n = 1;; ++n) {
      prefs->SetInt("TOTAL_COIN", n);
      prefs->SetInt("key_" + std::to_string(n % 50), n);
      if (!prefs->Save()) _exit(2);
      if (write(acks[1], &n, sizeof n) != sizeof n) _exit(3);
    }
  }
  close(acks[1]);
  int32_t last_ack = 0;
  while (last_ack < 60) {
    int32_t n = 0;
    if (read(acks[0], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) break;
    last_ack = n;
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(acks[0]);
  ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;

  auto prefs = OpenStore();
  ASSERT_NE(prefs, nullptr);
  int32_t coins = prefs->GetInt("TOTAL_COIN");
  EXPECT_GE(coins, last_ack);
  // The counter and its companion key were saved in one transaction: never one without the other.
  EXPECT_EQ(prefs->GetInt("key_" + std::to_string(coins % 50)), coins);
}

TEST_F(SqlitePrefsTest, SaveFailsWhileAnotherConnectionHoldsTheLockAndRetriesLater) {
  auto prefs = OpenStore({.busy_timeout_ms = 0});
  ASSERT_NE(prefs, nullptr);
  prefs->SetInt("TOTAL_COIN", 10);
  ASSERT_TRUE(prefs->Save());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  prefs->SetInt("TOTAL_COIN", 20);
  prefs->SetInt("REQUESTS", 1);
  EXPECT_FALSE(prefs->Save());
  EXPECT_NE(prefs->last_error().find(path_.string()), std::string::npos) << prefs->last_error();
  EXPECT_NE(prefs->last_error().find("locked"), std::string::npos) << prefs->last_error();
  EXPECT_EQ(prefs->pending_count(), 2u);
  EXPECT_EQ(prefs->GetInt("TOTAL_COIN"), 20);
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  EXPECT_TRUE(prefs->Save()) << prefs->last_error();
  EXPECT_TRUE(prefs->last_error().empty());
  prefs.reset();
  auto reopened = OpenStore();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->All(), (std::map<std::string, int32_t>{{"REQUESTS", 1}, {"TOTAL_COIN", 20}}));
}

std::vector<std::string> FolderListing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Reading a WAL file that cannot be written makes SQLite leave read-only index files beside it,
// which keep blocking saves after the file is made writable again; so a read-only file or folder
// is refused at open, with nothing created or changed, and works once it is writable.
TEST_F(SqlitePrefsTest, ReadOnlyFileOrFolderIsRefusedAtOpenWithoutSideEffects) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  struct Case {
    const char* name;
    mode_t file_mode;
    mode_t folder_mode;
    const char* reason;
  };
  for (const Case& c :
       {Case{"file", 0444, 0755, "read-only"}, Case{"folder", 0644, 0555, "folder is not writable"},
        Case{"both", 0444, 0555, "read-only"}}) {
    SCOPED_TRACE(c.name);
    fs::path folder = dir_ / c.name;
    fs::path file = folder / "prefs.db";
    ASSERT_TRUE(fs::create_directory(folder));
    {
      std::string error;
      auto prefs = SqlitePrefs::Open(file.string(), &error);
      ASSERT_NE(prefs, nullptr) << error;
      prefs->SetInt("TOTAL_COIN", 5);
      ASSERT_TRUE(prefs->Save());
    }
    std::string before = ReadBytes(file);
    std::vector<std::string> listing = FolderListing(folder);
    ASSERT_EQ(chmod(file.c_str(), c.file_mode), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folder_mode), 0);

    std::string error;
    EXPECT_EQ(SqlitePrefs::Open(file.string(), &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(FolderListing(folder), listing);

    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    auto after = SqlitePrefs::Open(file.string(), &error);
    ASSERT_NE(after, nullptr) << error;
    EXPECT_EQ(after->GetInt("TOTAL_COIN"), 5);
    after->SetInt("TOTAL_COIN", 6);
    EXPECT_TRUE(after->Save()) << after->last_error();
  }
}

struct BadFileCase {
  const char* name;
  // Writes the bad file at the path; the test runs it before opening the store.
  void (*make)(const fs::path& path);
  const char* reason;
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
  *os << c.name;
}

void MakeText(const fs::path& path) {
  WriteBytes(path, "TOTAL_COIN=500\nGAME_TYPE=1\n");
}

void MakeRandomBytes(const fs::path& path) {
  std::string bytes(8192, '\0');
  uint32_t x = 2463534242u;
  for (char& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<char>(x);
  }
  WriteBytes(path, bytes);
}

// A store of ours whose table pages were overwritten: the header still says SQLite.
void MakeDamagedStore(const fs::path& path) {
  {
    std::string error;
    auto prefs = SqlitePrefs::Open(path.string(), &error);
    ASSERT_NE(prefs, nullptr) << error;
    for (int i = 0; i < 400; ++i) prefs->SetInt("key_" + std::to_string(i), i);
    ASSERT_TRUE(prefs->Save());
  }
  std::string bytes = ReadBytes(path);
  ASSERT_GT(bytes.size(), 3u * 4096);
  for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xAB);
  WriteBytes(path, bytes);
}

void MakeOtherProgramsDatabase(const fs::path& path) {
  RawExec(path,
          "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES "
          "('ann', 3)");
}

void MakeNewerLayout(const fs::path& path) {
  {
    std::string error;
    auto prefs = SqlitePrefs::Open(path.string(), &error);
    ASSERT_NE(prefs, nullptr) << error;
  }
  RawExec(path, "PRAGMA user_version = 3");
}

// The game's table as it makes it, and the mark and layout of a store without the checksum (the
// layout every save had before it).
constexpr const char* kOurTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kOurMark = "PRAGMA application_id = 1280857170; PRAGMA user_version = 1; ";

// A store made by hand with this game's mark, in SQLite's default journal mode: opening writes
// its header when it sets the write-ahead log, so a refusal that writes anything first shows.
void HandMade(const fs::path& path, const std::string& schema) {
  RawExec(path, kOurMark + schema + "; INSERT INTO prefs (key, value) VALUES ('TOTAL_COIN', 500)");
}

// Overwrites one byte of the page of the given kind (SQLite's page type: 0x0D a table leaf,
// 0x0A an index leaf) where `text` stands; the other copies of the text are left alone.
void PatchInPage(const fs::path& path, const std::string& text, uint8_t page_type, size_t at,
                 char to) {
  std::string bytes = ReadBytes(path);
  const size_t page = 4096;
  for (size_t found = bytes.find(text); found != std::string::npos;
       found = bytes.find(text, found + 1)) {
    const size_t start = found / page * page;
    if (static_cast<uint8_t>(bytes[start == 0 ? 100 : start]) != page_type) continue;
    bytes[found + at] = to;
    WriteBytes(path, bytes);
    return;
  }
  FAIL() << "no page of type " << int{page_type} << " holds " << text;
}

// Two rows for one key behind the key's index: the index still holds the key the row had before
// a byte of it changed, so SQLite's quick check passes.
void MakeRepeatedKeyPastItsIndex(const fs::path& path) {
  RawExec(path, kOurMark + std::string(kOurTable) +
                    "; INSERT INTO prefs VALUES ('TOTAL_COIN', 500), ('TOTAL_COIX', 20)");
  PatchInPage(path, "TOTAL_COIX", 0x0D, 9, 'N');
}

// A saved value with one bit flipped in the file: every check SQLite has passes.
void MakeFlippedValue(const fs::path& path) {
  {
    std::string error;
    auto prefs = SqlitePrefs::Open(path.string(), &error);
    ASSERT_NE(prefs, nullptr) << error;
    prefs->SetInt("CURRENT_LEVEL_0", 0x4C3A5B6D);
    ASSERT_TRUE(prefs->Save());
  }
  PatchInPage(path, "\x4C\x3A\x5B\x6D", 0x0D, 3, '\x6C');
}

class SqlitePrefsBadFileTest : public SqlitePrefsTest,
                               public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(SqlitePrefsBadFileTest, OpeningRefusesAndLeavesTheFileUntouched) {
  GetParam().make(path_);
  if (HasFatalFailure()) return;
  std::string before = ReadBytes(path_);
  ASSERT_FALSE(before.empty());
  const std::vector<std::string> listing = FolderListing(dir_);

  std::string error;
  auto prefs = SqlitePrefs::Open(path_.string(), &error);
  EXPECT_EQ(prefs, nullptr);
  EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(FolderListing(dir_), listing);
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, SqlitePrefsBadFileTest,
    ::testing::Values(
        BadFileCase{"TextFile", MakeText, "not a database"},
        BadFileCase{"RandomBytes", MakeRandomBytes, "not a database"},
        BadFileCase{"DamagedPages", MakeDamagedStore, "damaged"},
        BadFileCase{"OtherProgram", MakeOtherProgramsDatabase, "another program"},
        BadFileCase{"NewerLayout", MakeNewerLayout, "newer version"},
        BadFileCase{"RepeatedKeyWithoutPrimaryKey",
                    [](const fs::path& p) {
                      HandMade(p,
                               "CREATE TABLE prefs (key TEXT, value INTEGER NOT NULL); INSERT "
                               "INTO prefs VALUES ('TOTAL_COIN', 20)");
                    },
                    "table \"prefs\" is not the one this game makes"},
        BadFileCase{"RepeatedKeyPastItsIndex", MakeRepeatedKeyPastItsIndex,
                    "damaged: row 2 missing from index"},
        BadFileCase{"Trigger",
                    [](const fs::path& p) {
                      HandMade(p, std::string(kOurTable) +
                                      "; CREATE TRIGGER zero AFTER UPDATE ON prefs BEGIN UPDATE "
                                      "prefs SET value = 0; END");
                    },
                    "trigger \"zero\" that this game never makes"},
        BadFileCase{"ValueAsText",
                    [](const fs::path& p) {
                      HandMade(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)");
                    },
                    "table \"prefs\" is not the one this game makes"},
        BadFileCase{"ExtraNotNullColumn",
                    [](const fs::path& p) {
                      HandMade(p,
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL, "
                               "note TEXT NOT NULL DEFAULT '')");
                    },
                    "table \"prefs\" is not the one this game makes"},
        BadFileCase{"CheckConstraint",
                    [](const fs::path& p) {
                      HandMade(p,
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL "
                               "CHECK (value < 1000))");
                    },
                    "table \"prefs\" is not the one this game makes"},
        BadFileCase{"PrefsAsView",
                    [](const fs::path& p) {
                      RawExec(p, kOurMark +
                                     std::string("CREATE TABLE store (key TEXT PRIMARY KEY, value "
                                                 "INTEGER NOT NULL); CREATE VIEW prefs AS SELECT "
                                                 "* FROM store"));
                    },
                    "view \"prefs\" that this game never makes"},
        BadFileCase{"ViewOverPrefs",
                    [](const fs::path& p) {
                      HandMade(p, std::string(kOurTable) +
                                      "; CREATE VIEW coins AS SELECT value FROM prefs");
                    },
                    "view \"coins\" that this game never makes"},
        BadFileCase{"ExtraIndex",
                    [](const fs::path& p) {
                      HandMade(p,
                               std::string(kOurTable) + "; CREATE INDEX by_value ON prefs (value)");
                    },
                    "index \"by_value\" that this game never makes"},
        BadFileCase{"FlippedBitInAValue", MakeFlippedValue,
                    "do not match the checksum saved with them"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

// A save from before the checksum opens as it is, writes nothing until the game saves, and gains
// the checksum in that save; from then on a changed value is refused.
TEST_F(SqlitePrefsTest, ASaveWithoutChecksumOpensAndGainsItOnItsNextSave) {
  RawExec(path_, std::string("PRAGMA journal_mode = WAL; ") + kOurMark + kOurTable +
                     "; INSERT INTO prefs VALUES ('TOTAL_COIN', 500), ('CURRENT_LEVEL_0', 40)");
  const std::string before = ReadBytes(path_);
  {
    auto prefs = OpenStore();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->All(),
              (std::map<std::string, int32_t>{{"CURRENT_LEVEL_0", 40}, {"TOTAL_COIN", 500}}));
    EXPECT_TRUE(prefs->warnings().empty());
  }
  EXPECT_EQ(ReadBytes(path_), before) << "opening alone writes nothing";
  {
    auto prefs = OpenStore();
    ASSERT_NE(prefs, nullptr);
    prefs->SetInt("TOTAL_COIN", 505);
    ASSERT_TRUE(prefs->Save()) << prefs->last_error();
  }
  EXPECT_EQ(CommittedRows(path_),
            (std::map<std::string, int32_t>{{"CURRENT_LEVEL_0", 40}, {"TOTAL_COIN", 505}}));
  {
    auto prefs = OpenStore();
    ASSERT_NE(prefs, nullptr);
    EXPECT_TRUE(prefs->warnings().empty());
  }
  RawExec(path_, "UPDATE prefs SET value = 41 WHERE key = 'CURRENT_LEVEL_0'");
  std::string error;
  EXPECT_EQ(SqlitePrefs::Open(path_.string(), &error), nullptr);
  EXPECT_NE(error.find("checksum"), std::string::npos) << error;
}

// A hand edit (with the checksum taken out, as it must be) may leave values the store cannot
// hold as they are: a whole number of any width reads as the nearest 32-bit one, anything else
// as missing, each with a warning naming the key, until the key is written again.
TEST_F(SqlitePrefsTest, HandEditedRowsReadAsTheNearest32BitValueOrMissingUntilRewritten) {
  {
    auto prefs = OpenStore();
    ASSERT_NE(prefs, nullptr);
    prefs->SetInt("GAME_TYPE", 2);
    ASSERT_TRUE(prefs->Save());
  }
  RawExec(path_,
          "DELETE FROM checksum; INSERT INTO prefs VALUES ('above', 2147483648), "
          "('below', -2147483649), ('huge', 9223372036854775807), ('tiny', "
          "-9223372036854775808), ('wider', 99999999999999999999), ('word', 'lots'), "
          "('half', 1.5), ('bytes', x'01')");
  auto prefs = OpenStore();
  ASSERT_NE(prefs, nullptr);
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  EXPECT_EQ(prefs->All(), (std::map<std::string, int32_t>{{"GAME_TYPE", 2},
                                                          {"above", kMax},
                                                          {"below", kMin},
                                                          {"huge", kMax},
                                                          {"tiny", kMin},
                                                          {"wider", kMax}}));
  const std::vector<std::string> noted = {"above", "below", "huge", "tiny",
                                          "wider", "word",  "half", "bytes"};
  // One more line says the checksum was taken out.
  ASSERT_EQ(prefs->warnings().size(), noted.size() + 1);
  for (const std::string& key : noted) {
    bool named = false;
    for (const std::string& w : prefs->warnings()) {
      named |= w.find("\"" + key + "\"") != std::string::npos &&
               w.find(path_.string()) != std::string::npos;
    }
    EXPECT_TRUE(named) << "no warning names " << key;
  }
  for (const char* key : {"word", "half", "bytes"}) EXPECT_FALSE(prefs->HasKey(key));
  prefs->SetInt("above", 7);
  ASSERT_TRUE(prefs->Save()) << prefs->last_error();
  prefs.reset();
  auto reopened = OpenStore();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("above"), 7);
  EXPECT_EQ(reopened->warnings().size(), noted.size() - 1) << "the save wrote the checksum again";
}

TEST_F(SqlitePrefsTest, MissingFolderIsReportedAndNotCreated) {
  fs::path inside = dir_ / "no_such_folder" / "prefs.db";
  std::string error;
  EXPECT_EQ(SqlitePrefs::Open(inside.string(), &error), nullptr);
  EXPECT_NE(error.find(inside.string()), std::string::npos) << error;
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "no_such_folder"));
}

// SQLite gives names such as ":memory:" and "file:...?mode=memory" a meaning of their own; as a
// store's file name they must still name a file on disk, or saves would silently vanish.
TEST_F(SqlitePrefsTest, NamesSqliteTreatsSpeciallyStillNameFiles) {
  struct BackToCwd {
    fs::path cwd = fs::current_path();
    ~BackToCwd() { fs::current_path(cwd); }
  } back_to_cwd;
  fs::current_path(dir_);
  for (const std::string name : {":memory:", "file:prefs.db?mode=memory"}) {
    SCOPED_TRACE(name);
    {
      std::string error;
      auto prefs = SqlitePrefs::Open(name, &error);
      ASSERT_NE(prefs, nullptr) << error;
      prefs->SetInt("TOTAL_COIN", 55);
      ASSERT_TRUE(prefs->Save()) << prefs->last_error();
    }
    EXPECT_TRUE(fs::exists(dir_ / name));
    std::string error;
    auto reopened = SqlitePrefs::Open(name, &error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->GetInt("TOTAL_COIN"), 55);
  }
  std::string error;
  EXPECT_EQ(SqlitePrefs::Open("", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace

namespace {

// A group of writes made durable by its batch's end: a kill before that end keeps none of them,
// even though each write was followed by a Save().
TEST_F(SqlitePrefsTest, KillInsideABatchKeepsNoneOfItsWrites) {
  int status = RunInChild([&] {
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error);
    if (!prefs) _exit(1);
    prefs->SetInt("CURRENT_LEVEL_0", 3);
    prefs->SetInt("TOTAL_COIN", 15);
    if (!prefs->Save()) _exit(2);
    engine::PrefsBatch batch(*prefs);
    prefs->SetInt("CURRENT_LEVEL_0", 4);
    if (!prefs->Save()) _exit(3);
    raise(SIGKILL);
  });
  ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;
  EXPECT_EQ(CommittedRows(path_),
            (std::map<std::string, int32_t>{{"CURRENT_LEVEL_0", 3}, {"TOTAL_COIN", 15}}));

  status = RunInChild([&] {
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error);
    if (!prefs) _exit(1);
    engine::PrefsBatch batch(*prefs);
    prefs->SetInt("CURRENT_LEVEL_0", 4);
    prefs->Save();
    prefs->SetInt("TOTAL_COIN", 20);
    prefs->Save();
    if (!batch.End()) _exit(2);
    raise(SIGKILL);
  });
  ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;
  EXPECT_EQ(CommittedRows(path_),
            (std::map<std::string, int32_t>{{"CURRENT_LEVEL_0", 4}, {"TOTAL_COIN", 20}}));
}

// A second store on the same file, in this process or another, is refused before it reads or
// writes anything; the lock goes with the store, or with a killed process.
TEST_F(SqlitePrefsTest, OnlyOneStoreAtATimeHasTheFileOpen) {
  auto first = OpenStore();
  ASSERT_NE(first, nullptr);
  first->SetInt("TOTAL_COIN", 200);
  ASSERT_TRUE(first->Save());
  const std::string before = ReadBytes(path_);
  const std::vector<std::string> listing = FolderListing(dir_);

  std::string error;
  EXPECT_EQ(SqlitePrefs::Open(path_.string(), &error), nullptr);
  EXPECT_NE(error.find(path_.string()), std::string::npos) << error;
  EXPECT_NE(error.find("has this save open"), std::string::npos) << error;
  const int status = RunInChild([&] {
    std::string child_error;
    _exit(SqlitePrefs::Open(path_.string(), &child_error) == nullptr &&
                  child_error.find("has this save open") != std::string::npos
              ? 0
              : 1);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(FolderListing(dir_), listing);

  first.reset();
  // A process killed while it holds the store leaves it free for the next one.
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t holder = fork();
  if (holder == 0) {
    close(pipe_fds[0]);
    std::string child_error;
    auto held = SqlitePrefs::Open(path_.string(), &child_error);
    const char ok = held ? 'y' : 'n';
    if (write(pipe_fds[1], &ok, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  close(pipe_fds[1]);
  char ok = 0;
  ASSERT_EQ(read(pipe_fds[0], &ok, 1), 1);
  close(pipe_fds[0]);
  EXPECT_EQ(ok, 'y');
  EXPECT_EQ(SqlitePrefs::Open(path_.string(), &error), nullptr);
  kill(holder, SIGKILL);
  int holder_status = 0;
  waitpid(holder, &holder_status, 0);
  auto after = OpenStore();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetInt("TOTAL_COIN"), 200);
}

// Something other than a regular file at the store's path is refused before SQLite sees it, so
// no journal or WAL file appears beside it; a symlink to a regular file is a store like any.
TEST_F(SqlitePrefsTest, PathThatIsNotARegularFileIsRefusedBeforeSqliteOpensIt) {
  struct Case {
    const char* name;
    void (*make)(const fs::path& path);
    const char* reason;
  };
  const Case cases[] = {
      {"symlink to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
       "a device, not a regular file"},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "a pipe, not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir_ / "case";
    fs::remove_all(folder);
    fs::create_directory(folder);
    const fs::path file = folder / "progress.db";
    c.make(file);
    if (HasFatalFailure()) return;
    std::string error;
    EXPECT_EQ(SqlitePrefs::Open(file.string(), &error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(FolderListing(folder), std::vector<std::string>{"progress.db"});
  }

  const fs::path real = dir_ / "real.db";
  const fs::path link = dir_ / "link.db";
  fs::create_symlink(real, link);
  {
    std::string error;
    auto prefs = SqlitePrefs::Open(link.string(), &error);
    ASSERT_NE(prefs, nullptr) << error;
    prefs->SetInt("TOTAL_COIN", 5);
    ASSERT_TRUE(prefs->Save());
  }
  EXPECT_EQ(CommittedRows(real), (std::map<std::string, int32_t>{{"TOTAL_COIN", 5}}));
}

TEST_F(SqlitePrefsTest, EmptyFileIsTakenAsANewGameAndSaidSo) {
  WriteBytes(path_, "");
  auto prefs = OpenStore();
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(prefs->All().empty());
  ASSERT_EQ(prefs->warnings().size(), 1u);
  EXPECT_NE(prefs->warnings()[0].find(path_.string()), std::string::npos);
  EXPECT_NE(prefs->warnings()[0].find("the file is empty; starting a new game"), std::string::npos)
      << prefs->warnings()[0];
  prefs->SetInt("TOTAL_COIN", 5);
  EXPECT_TRUE(prefs->Save());
  prefs.reset();
  // A store this game created is no news.
  auto reopened = OpenStore();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->warnings().empty());
  fs::remove(dir_ / "new.db");
  std::string error;
  auto created = SqlitePrefs::Open((dir_ / "new.db").string(), &error);
  ASSERT_NE(created, nullptr) << error;
  EXPECT_TRUE(created->warnings().empty());
}

// The store and its side files are the user's alone, whatever the umask lets through or takes.
TEST_F(SqlitePrefsTest, StoreAndSideFilesAreCreatedForTheUserOnly) {
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{0277}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    const fs::path file = dir_ / ("store" + std::to_string(mask) + ".db");
    const mode_t old_mask = umask(mask);
    std::string error;
    auto prefs = SqlitePrefs::Open(file.string(), &error);
    umask(old_mask);
    ASSERT_NE(prefs, nullptr) << error;
    prefs->SetInt("TOTAL_COIN", 5);
    ASSERT_TRUE(prefs->Save()) << prefs->last_error();
    for (const std::string suffix : {"", "-wal", "-shm"}) {
      struct stat st {};
      ASSERT_EQ(stat((file.string() + suffix).c_str(), &st), 0) << suffix;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
    }
  }
}

// The game reads the values at once and lets the journal and tables of a new file be made while
// it draws; a save made before it asks waits for them all the same.
TEST_F(SqlitePrefsTest, PreparedInTheBackgroundTheStoreSavesAsOneOpenedAtOnce) {
  for (const bool ask_first : {true, false}) {
    SCOPED_TRACE(ask_first ? "FinishOpening() before the save" : "the save first");
    fs::remove(path_);
    engine::SqlitePrefsOptions options;
    options.prepare_in_background = true;
    {
      auto prefs = OpenStore(options);
      ASSERT_NE(prefs, nullptr);
      EXPECT_TRUE(prefs->All().empty());
      prefs->SetInt("TOTAL_COIN", 12);
      if (ask_first) {
        EXPECT_EQ(prefs->FinishOpening(), "");
      }
      ASSERT_TRUE(prefs->Save()) << prefs->last_error();
      EXPECT_EQ(prefs->FinishOpening(), "");
    }
    EXPECT_EQ(CommittedRows(path_), (std::map<std::string, int32_t>{{"TOTAL_COIN", 12}}));
    // An existing file opened in the background reads its values before the last step.
    auto again = OpenStore(options);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInt("TOTAL_COIN"), 12);
    again->SetInt("TOTAL_COIN", 13);
    ASSERT_TRUE(again->Save()) << again->last_error();
    again.reset();
    EXPECT_EQ(CommittedRows(path_), (std::map<std::string, int32_t>{{"TOTAL_COIN", 13}}));
  }
}

// A new file that cannot be made ready (no byte may be written) is refused in the background
// just as at once: the same reason naming the path, no save, and nothing left behind.
TEST_F(SqlitePrefsTest, RefusalInTheBackgroundIsTheOneOpeningAtOnceGives) {
  const int status = RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    const struct rlimit none = {0, limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(3);
    std::string at_once;
    if (SqlitePrefs::Open(path_.string(), &at_once) != nullptr) _exit(4);
    if (at_once.find(path_.string()) == std::string::npos) _exit(5);
    if (fs::exists(path_)) _exit(6);
    engine::SqlitePrefsOptions options;
    options.prepare_in_background = true;
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error, options);
    if (prefs == nullptr || !error.empty()) _exit(7);
    prefs->SetInt("TOTAL_COIN", 1);
    if (prefs->Save()) _exit(8);
    if (prefs->last_error() != at_once) _exit(9);
    if (prefs->FinishOpening() != at_once) _exit(10);
    if (prefs->pending_count() != 1) _exit(11);
    for (const char* side : {"", "-wal", "-shm", "-journal"})
      if (fs::exists(path_.string() + side)) _exit(12);
    prefs.reset();
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the _exit codes in the child";
  EXPECT_FALSE(fs::exists(path_));
}

// A file size limit (ulimit -f) makes saves fail and wait for the next one, instead of the
// SIGXFSZ that would end the game (the programs ignore it in main(), as the child does here).
TEST_F(SqlitePrefsTest, FileSizeLimitFailsTheSaveInsteadOfKillingTheProcess) {
  const int status = RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error);
    if (!prefs) _exit(1);
    prefs->SetInt("TOTAL_COIN", 5);
    if (!prefs->Save()) _exit(2);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    const struct rlimit tight = {16 * 1024, limit.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &tight) != 0) _exit(3);
    for (int i = 0; i < 2000; ++i) prefs->SetInt("key_" + std::to_string(i), i);
    if (prefs->Save()) _exit(4);
    if (prefs->last_error().find("could not save") == std::string::npos) _exit(5);
    if (prefs->pending_count() != 2000) _exit(6);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(7);
    _exit(prefs->Save() ? 0 : 8);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  auto prefs = OpenStore();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->GetInt("key_1999"), 1999);
}

}  // namespace

namespace {

// The write-ahead log's layout: a 32-byte header, then frames of a 24-byte header and a page.
constexpr size_t kWalHeader = 32;
constexpr size_t kWalFrame = 24 + 4096;

struct WalDamageCase {
  const char* name;
  // Changes the log's bytes; null leaves the log as the kill left it.
  void (*damage)(std::string& log);
  // Whether saves are lost past the damage, so that the store must say so and keep a copy.
  bool lost;
};

void PrintTo(const WalDamageCase& c, std::ostream* os) {
  *os << c.name;
}

class SqlitePrefsWalTest : public SqlitePrefsTest,
                           public ::testing::WithParamInterface<WalDamageCase> {};

// A save checkpointed into the file, then ten more left in the log by a kill; the damage is made
// to the log before the next start.
TEST_P(SqlitePrefsWalTest, SavesADamagedLogDropsAreSaidAndTheLogIsKeptAside) {
  {
    auto prefs = OpenStore();
    ASSERT_NE(prefs, nullptr);
    prefs->SetInt("TOTAL_COIN", 5);
    ASSERT_TRUE(prefs->Save());
  }
  const int status = RunInChild([&] {
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error);
    if (!prefs) _exit(1);
    for (int32_t n = 2; n <= 11; ++n) {
      prefs->SetInt("TOTAL_COIN", 5 * n);
      if (!prefs->Save()) _exit(2);
    }
    raise(SIGKILL);
  });
  ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;
  const fs::path wal = path_.string() + "-wal";
  std::string log = ReadBytes(wal);
  ASSERT_GE(log.size(), kWalHeader + 10 * kWalFrame);
  if (GetParam().damage) GetParam().damage(log);
  WriteBytes(wal, log);

  {
    auto prefs = OpenStore();
    ASSERT_NE(prefs, nullptr);
    const fs::path copy = wal.string() + ".damaged";
    if (!GetParam().lost) {
      EXPECT_EQ(prefs->GetInt("TOTAL_COIN"), 55);
      EXPECT_TRUE(prefs->warnings().empty()) << prefs->warnings()[0];
      EXPECT_FALSE(fs::exists(copy));
      return;
    }
    EXPECT_LT(prefs->GetInt("TOTAL_COIN"), 55);
    ASSERT_EQ(prefs->warnings().size(), 1u);
    const std::string& warning = prefs->warnings()[0];
    EXPECT_NE(warning.find("write-ahead log \"" + wal.string() + "\" is damaged"),
              std::string::npos)
        << warning;
    EXPECT_NE(warning.find(copy.string()), std::string::npos) << warning;
    EXPECT_EQ(ReadBytes(copy), log);
    prefs->SetInt("TOTAL_COIN", 60);
    ASSERT_TRUE(prefs->Save());
  }
  // The clean close took the log away; the copy stays.
  EXPECT_FALSE(fs::exists(wal));
  EXPECT_EQ(ReadBytes(wal.string() + ".damaged"), log);
  auto reopened = OpenStore();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("TOTAL_COIN"), 60);
  EXPECT_TRUE(reopened->warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Damage, SqlitePrefsWalTest,
    ::testing::Values(
        WalDamageCase{"IntactAfterAKill", nullptr, false},
        WalDamageCase{"BitInTheFirstFramesPage",
                      [](std::string& log) { log[kWalHeader + 24 + 300] ^= 0x10; }, true},
        WalDamageCase{"BitInAMiddleFramesChecksum",
                      [](std::string& log) { log[kWalHeader + 4 * kWalFrame + 17] ^= 0x01; }, true},
        WalDamageCase{"BitInTheHeadersSalt", [](std::string& log) { log[17] ^= 0x40; }, true},
        WalDamageCase{"BitInTheHeadersPageSize", [](std::string& log) { log[10] ^= 0x01; }, true},
        // A kill between a frame's header and its page: the save it began is lost, no other.
        WalDamageCase{"FrameHeaderWithoutItsPage",
                      [](std::string& log) { log += log.substr(log.size() - kWalFrame, 24); },
                      false}),
    [](const ::testing::TestParamInfo<WalDamageCase>& info) { return info.param.name; });

// SQLite deletes a log it finds beside an empty file; a log still holding saves is copied first.
TEST_F(SqlitePrefsTest, ALogLeftBesideAnEmptyFileIsKeptAside) {
  const int status = RunInChild([&] {
    std::string error;
    auto prefs = SqlitePrefs::Open(path_.string(), &error);
    if (!prefs) _exit(1);
    prefs->SetInt("TOTAL_COIN", 500);
    if (!prefs->Save()) _exit(2);
    raise(SIGKILL);
  });
  ASSERT_TRUE(KilledBySigkill(status)) << "child status " << status;
  const std::string log = ReadBytes(path_.string() + "-wal");
  ASSERT_FALSE(log.empty());
  WriteBytes(path_, "");
  auto prefs = OpenStore();
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(prefs->All().empty());
  ASSERT_EQ(prefs->warnings().size(), 2u);
  EXPECT_NE(prefs->warnings()[1].find("lies beside the empty file"), std::string::npos)
      << prefs->warnings()[1];
  EXPECT_EQ(ReadBytes(path_.string() + "-wal.damaged"), log);
}

// Nothing is created when opening fails: a path longer than SQLite can open is said as such
// before the file is made, and a new file whose log cannot be made is taken away again.
TEST_F(SqlitePrefsTest, AFailedOpenSaysWhyAndLeavesNothingBehind) {
  fs::path deep = dir_;
  while (deep.string().size() < 560) deep /= std::string(60, 'd');
  fs::create_directories(deep);
  const fs::path too_long = deep / "progress.db";
  std::string error;
  EXPECT_EQ(SqlitePrefs::Open(too_long.string(), &error), nullptr);
  EXPECT_NE(error.find(too_long.string()), std::string::npos) << error;
  EXPECT_NE(error.find("the path is too long"), std::string::npos) << error;
  EXPECT_NE(error.find("has " + std::to_string(too_long.string().size())), std::string::npos)
      << error;
  EXPECT_TRUE(FolderListing(deep).empty());

  const fs::path blocked = dir_ / "blocked.db";
  fs::create_directory(blocked.string() + "-wal");
  const std::vector<std::string> listing = FolderListing(dir_);
  EXPECT_EQ(SqlitePrefs::Open(blocked.string(), &error), nullptr);
  EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
  EXPECT_EQ(FolderListing(dir_), listing);
}

}  // namespace
