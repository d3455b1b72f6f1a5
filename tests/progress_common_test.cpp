// Saved progress: the keys the per-type operations pick, missing keys reading 0, and every
// write saved at once.
#include <gtest/gtest.h>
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
#include "game/progress/common.h"

namespace {

using game::Common;

// Records every store operation in order, so a test can see that each write is saved at once.
class RecordingPrefs final : public engine::PrefsStore {
 public:
  bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }
  int32_t GetInt(const std::string& key) const override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void SetInt(const std::string& key, int32_t value) override {
    values_[key] = value;
    ops.push_back("set " + key + "=" + std::to_string(value));
  }
  bool Save() override {
    ops.push_back("save");
    return save_result;
  }
  std::map<std::string, int32_t> All() const override { return values_; }

  std::vector<std::string> ops;
  bool save_result = true;

 private:
  std::map<std::string, int32_t> values_;
};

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
  auto reader = engine::SqlitePrefs::Open(file.string(), &error);
  ASSERT_NE(reader, nullptr) << error;
  EXPECT_EQ(reader->GetInt("GAME_TYPE"), 2);
  EXPECT_EQ(reader->GetInt("CURRENT_LEVEL_2"), 42);
  EXPECT_EQ(reader->GetInt("DONE_ALL_2"), 1);
  engine.SetPrefs(nullptr);
  reader.reset();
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

TEST_F(ProgressCommon, RateOpensTheStorePage) {
  engine::RecordingUrlOpener urls;
  engine.SetUrlOpener(&urls);
  const std::string saved = Common::androidURL;
  Common::androidURL = "https://play.google.com/store/apps/details?id=example.lexitrail";
  Common::Rate();
  Common::androidURL = saved;
  EXPECT_EQ(urls.opened(), std::vector<std::string>{
                               "https://play.google.com/store/apps/details?id=example.lexitrail"});
  engine.SetUrlOpener(nullptr);
}

TEST(ProgressCommonTables, LetterTableIsTheLowerCaseAlphabetInOrder) {
  ASSERT_EQ(Common::alphaStrs.size(), 26u);
  for (size_t i = 0; i < Common::alphaStrs.size(); ++i)
    EXPECT_EQ(Common::alphaStrs[i], std::string(1, static_cast<char>('a' + i)));
}

}  // namespace
