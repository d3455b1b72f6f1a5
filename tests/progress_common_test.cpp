// Saved progress: the keys the per-type operations pick, missing keys reading 0, and every
// write saved at once.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/store_sqlite/sqlite_prefs.h"
#include "game/common.h"
#include "support/committed_rows.h"

namespace {

using game::Common;

// Records every save with the writes it carries, so a test can see that each write is saved at
// once.
class RecordingPrefs final : public engine::PrefsStore {
 public:
  bool Commit() override {
    for (const auto& [key, value] : Changed())
      ops.push_back("set " + key + "=" + std::to_string(value));
    ops.push_back("save");
    return save_result;
  }

  std::vector<std::string> ops;
  bool save_result = true;
};

using testing_support::CommittedRows;

class ProgressCommon : public ::testing::Test {
 protected:
  ProgressCommon() { engine.SetPrefs(&prefs); }
  engine::Engine engine;
  engine::MemoryPrefs prefs;
};

TEST_F(ProgressCommon, EmptyStoreReadsZeroEverywhereAndWritesNothing) {
  EXPECT_EQ(Common::GetCurrLevel(), 0);
  EXPECT_EQ(Common::GetDoneAll(), 0);
  EXPECT_EQ(Common::GetInt(Common::KEY_TOTAL_COIN), 0);
  EXPECT_EQ(Common::GetInt(Common::KEY_REQUEST), 0);
  EXPECT_EQ(Common::GetInt(Common::KEY_G_TYPE), 0);
  EXPECT_EQ(Common::CurrLevelKey(), "CURRENT_LEVEL_0");
  EXPECT_EQ(Common::DoneAllKey(), "DONE_ALL_0");
  // Reading never creates a key or saves.
  EXPECT_TRUE(prefs.All().empty());
  EXPECT_EQ(prefs.saves(), 0);
}

TEST_F(ProgressCommon, GameTypeTwoWritesOnlyItsOwnKeys) {
  const std::map<std::string, int32_t> others = {
      {"CURRENT_LEVEL_0", 12}, {"CURRENT_LEVEL_1", 30}, {"DONE_ALL_0", 1}, {"TOTAL_COIN", 55}};
  for (const auto& [key, value] : others) prefs.SetInt(key, value);

  Common::SetInt(Common::KEY_G_TYPE, 2);
  EXPECT_EQ(Common::CurrLevelKey(), "CURRENT_LEVEL_2");
  EXPECT_EQ(Common::DoneAllKey(), "DONE_ALL_2");
  EXPECT_EQ(Common::GetCurrLevel(), 0);
  EXPECT_EQ(Common::GetDoneAll(), 0);

  Common::SetCurrLevel(300);
  Common::SetDoneAll();
  EXPECT_EQ(Common::GetCurrLevel(), 300);
  EXPECT_EQ(Common::GetDoneAll(), 1);

  std::map<std::string, int32_t> expected = others;
  expected["GAME_TYPE"] = 2;
  expected["CURRENT_LEVEL_2"] = 300;
  expected["DONE_ALL_2"] = 1;
  EXPECT_EQ(prefs.All(), expected);
  EXPECT_EQ(prefs.saves(), 3);
}

TEST_F(ProgressCommon, PerTypeOperationsReadTheGameTypeOnEveryCall) {
  struct Step {
    int32_t type;
    int32_t level;
  };
  const std::vector<Step> steps = {{1, 4}, {0, 9}, {2, 1}, {1, 5}};
  for (const Step& s : steps) {
    prefs.SetInt("GAME_TYPE", s.type);
    Common::SetCurrLevel(s.level);
  }
  EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL_0"), 9);
  EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL_1"), 5);
  EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL_2"), 1);
  prefs.SetInt("GAME_TYPE", 0);
  EXPECT_EQ(Common::GetCurrLevel(), 9);
  prefs.SetInt("GAME_TYPE", 2);
  EXPECT_EQ(Common::GetCurrLevel(), 1);
}

TEST_F(ProgressCommon, EveryWriteIsFollowedAtOnceByASave) {
  RecordingPrefs recording;
  engine.SetPrefs(&recording);
  Common::SetInt(Common::KEY_G_TYPE, 1);
  Common::SetCurrLevel(7);
  Common::SetDoneAll();
  Common::SetInt(Common::KEY_TOTAL_COIN, 105);
  EXPECT_EQ(recording.ops,
            (std::vector<std::string>{"set GAME_TYPE=1", "save", "set CURRENT_LEVEL_1=7", "save",
                                      "set DONE_ALL_1=1", "save", "set TOTAL_COIN=105", "save"}));
}

TEST_F(ProgressCommon, WritesThatBelongTogetherAreSavedOnceAtTheirEnd) {
  RecordingPrefs recording;
  engine.SetPrefs(&recording);
  engine::MemoryLog log(engine.log());
  Common::WriteTogether([] {
    Common::SetCurrLevel(7);
    // A nested group joins the outer one.
    Common::WriteTogether([] { Common::AddCoins(5); });
    EXPECT_TRUE(engine::Engine::Current().prefs().InBatch());
  });
  EXPECT_FALSE(recording.InBatch());
  // A single write outside a group still saves at once.
  Common::SetInt(Common::KEY_REQUEST, 1);
  EXPECT_EQ(recording.ops, (std::vector<std::string>{"set CURRENT_LEVEL_0=7", "set TOTAL_COIN=5",
                                                     "save", "set REQUESTS=1", "save"}));
  EXPECT_TRUE(log.lines().empty());

  // A group whose save fails says so once; its values stay for the next save.
  recording.ops.clear();
  recording.save_result = false;
  Common::WriteTogether([] {
    Common::SetCurrLevel(8);
    Common::AddCoins(5);
  });
  EXPECT_EQ(recording.ops,
            (std::vector<std::string>{"set CURRENT_LEVEL_0=8", "set TOTAL_COIN=10", "save"}));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"Saving progress failed; it will be retried"});
  EXPECT_EQ(Common::GetCurrLevel(), 8);
}

TEST_F(ProgressCommon, SavedValuesOutOfRangeReadAsTheNearestValidOneLoggedOnce) {
  struct Case {
    const char* key;
    int32_t stored;
    int32_t type;  // the saved game type while reading
    std::string range;
    int32_t read;
  };
  const std::vector<Case> cases = {
      {"GAME_TYPE", 7, 7, "0 to 2", 2},
      {"GAME_TYPE", -1, -1, "0 to 2", 0},
      {"CURRENT_LEVEL_0", 100000, 0, "0 to 343", 343},
      {"CURRENT_LEVEL_1", -4, 1, "0 to " + std::to_string(Common::maxLevels[1] - 1), 0},
      {"CURRENT_LEVEL_2", INT32_MAX, 2, "0 to 300", 300},
      {"DONE_ALL_1", 5, 1, "0 to 1", 1},
      {"DONE_ALL_0", -1, 0, "0 to 1", 0},
      {"TOTAL_COIN", -250, 0, "0 to 2147483647", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + std::to_string(c.stored));
    engine::MemoryPrefs store;
    engine.SetPrefs(&store);
    engine::MemoryLog log(engine.log());
    store.SetInt("GAME_TYPE", c.type);
    store.SetInt(c.key, c.stored);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Common::GetInt(c.key), c.read);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Saved progress: " + std::string(c.key) + " holds " +
                                       std::to_string(c.stored) + ", outside " + c.range +
                                       "; read as " + std::to_string(c.read)});
    // The store itself is left as it was: reading never writes.
    EXPECT_EQ(store.GetInt(c.key), c.stored);
    EXPECT_EQ(store.saves(), 0);
  }
  engine.SetPrefs(&prefs);
  // The per-type operations read through the same ranges: type 9 is type 2.
  prefs.SetInt("GAME_TYPE", 9);
  prefs.SetInt("CURRENT_LEVEL_2", 5000);
  EXPECT_EQ(Common::CurrLevelKey(), "CURRENT_LEVEL_2");
  EXPECT_EQ(Common::GetCurrLevel(), 300);
  // Values inside their range, and keys without one, read as stored.
  prefs.SetInt("CURRENT_LEVEL_2", 300);
  prefs.SetInt("REQUESTS", 99);
  EXPECT_EQ(Common::GetCurrLevel(), 300);
  EXPECT_EQ(Common::GetInt("REQUESTS"), 99);
}

TEST_F(ProgressCommon, FailedSaveIsLoggedAndTheValueKept) {
  RecordingPrefs recording;
  recording.save_result = false;
  engine.SetPrefs(&recording);
  engine::MemoryLog log(engine.log());
  Common::SetCurrLevel(3);
  EXPECT_EQ(Common::GetCurrLevel(), 3);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Saving progress failed"), std::string::npos);
}

// A process that ends right after the call, without closing its store, keeps the new values.
TEST_F(ProgressCommon, WritesAreDurableBeforeTheStoreIsClosed) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) /
                                     ("progress_common_" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  std::string error;
  auto store = engine::SqlitePrefs::Open(file.string(), &error);
  ASSERT_NE(store, nullptr) << error;
  engine.SetPrefs(store.get());

  Common::SetInt(Common::KEY_G_TYPE, 2);
  Common::SetCurrLevel(42);
  Common::SetDoneAll();

  // A second connection sees only what was committed; the first one is still open.
  EXPECT_EQ(CommittedRows(file),
            (std::map<std::string, int32_t>{
                {"CURRENT_LEVEL_2", 42}, {"DONE_ALL_2", 1}, {"GAME_TYPE", 2}}));
  engine.SetPrefs(nullptr);
  store.reset();
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
}

TEST_F(ProgressCommon, RndIntDrawsFromTheEngineSourceWithinItsBounds) {
  engine.random().Seed(7);
  engine::Random twin(7);
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    const int32_t v = Common::RndInt(3, 8);
    EXPECT_EQ(v, twin.Range(3, 8));
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 8);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(engine.random().draws(), 200u);
}

// A change of the balance goes out as an event, before and after; no other write does, and
// without a game to provide the event nobody is told and nothing fails.
TEST_F(ProgressCommon, CoinChangesGoOutAsAnEvent) {
  Common::SetInt(Common::KEY_TOTAL_COIN, 110);  // nobody listens yet
  game::CoinEvent coins;
  engine.Provide(&coins);
  std::vector<std::pair<int32_t, int32_t>> heard;
  const int id =
      coins.Add([&](int32_t before, int32_t after) { heard.emplace_back(before, after); });
  Common::AddCoins(5);
  Common::SetInt(Common::KEY_TOTAL_COIN, 115);  // no change: nothing to tell
  Common::SetInt(Common::KEY_REQUEST, 2);
  Common::SetCurrLevel(3);
  Common::AddCoins(-Common::COIN_PER_HINT);
  Common::WriteTogether([] { Common::AddCoins(Common::COIN_PER_LEVEL); });
  EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{110, 115}, {115, 15}, {15, 20}}));
  coins.Remove(id);
  Common::AddCoins(1);
  EXPECT_EQ(heard.size(), 3u);
  engine.Provide<game::CoinEvent>(nullptr);
}

TEST(ProgressCommonTables, LetterTableIsTheLowerCaseAlphabetInOrder) {
  ASSERT_EQ(Common::alphaStrs.size(), 26u);
  for (size_t i = 0; i < Common::alphaStrs.size(); ++i)
    EXPECT_EQ(Common::alphaStrs[i], std::string(1, static_cast<char>('a' + i)));
}

}  // namespace
