// Save codes: what a code carries from one device to another, how it is read back whatever the
// player did to it on the way, and why a damaged, foreign or forged one changes nothing.
#include "game/progress/save_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "game/daily/daily.h"
#include "game/progress/progress.h"

namespace {

using game::DecodeSaveCode;
using game::EncodeSaveCode;
using game::SaveCodeOfBytes;
using game::SaveValues;

// A player part way through all three types, with the sound off and the balance at its edge.
const SaveValues kPlayed = {{"CURRENT_LEVEL_0", 343}, {"CURRENT_LEVEL_1", 12},
                            {"CURRENT_LEVEL_2", 1},   {"DONE_ALL_0", 1},
                            {"GAME_TYPE", 2},         {"REQUESTS", 1},
                            {"SOUND_OFF", 1},         {"TOTAL_COIN", INT32_MAX}};

// kPlayed's code, as this version writes it.
const char* const GOLDEN = "LT04400101ZVZZZZRF081060G4NR2GA606083G5KH3JSG0";

TEST(SaveCode, CarriesTheSwitchesForTappingAndReducedMotion) {
  SaveValues store = kPlayed;
  store["TAP_TO_PICK"] = 1;
  store["REDUCE_MOTION"] = 1;
  const game::SaveCodeRead read = DecodeSaveCode(EncodeSaveCode(store));
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.values, store);
}

TEST(SaveCode, CarriesEverySavedKeyAndLeavesOutZerosAndForeignKeys) {
  SaveValues store = kPlayed;
  store["DONE_ALL_1"] = 0;       // reads the same as missing
  store["SCRIPT_SET_KEY"] = 41;  // a key the game does not save (a driver script's `set`)
  const std::string code = EncodeSaveCode(store);
  EXPECT_EQ(code.rfind("LT", 0), 0u) << code;
  // Short enough to read out or type on a phone.
  EXPECT_LT(code.size(), 60u) << code;
  EXPECT_LT(EncodeSaveCode({{"CURRENT_LEVEL_0", 1}, {"TOTAL_COIN", 5}, {"REQUESTS", 2}}).size(),
            30u);
  const game::SaveCodeRead read = DecodeSaveCode(code);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.values, kPlayed);

  const game::SaveCodeRead empty = DecodeSaveCode(EncodeSaveCode({}));
  ASSERT_TRUE(empty.ok()) << empty.error;
  EXPECT_TRUE(empty.values.empty());
}

TEST(SaveCode, ReadsTheCodeAsAPersonMayHaveWrittenItDown) {
  const std::string code = EncodeSaveCode(kPlayed);
  std::string lower, grouped, misread;
  for (size_t i = 0; i < code.size(); ++i) {
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    if (i > 0 && i % 4 == 0) grouped += (i % 16 == 0) ? "\n" : "- ";
    grouped += code[i];
    // After the prefix, 0 and 1 as the letters they look like.
    misread += i >= 2 && code[i] == '0' ? 'O' : i >= 2 && code[i] == '1' ? 'l' : code[i];
  }
  for (const std::string& written : {lower, grouped, "  " + misread + "\r\n"}) {
    const game::SaveCodeRead read = DecodeSaveCode(written);
    ASSERT_TRUE(read.ok()) << written << ": " << read.error;
    EXPECT_EQ(read.values, kPlayed) << written;
  }
}

// Every single-character change, every cut and every added character is refused.
TEST(SaveCode, RefusesEveryChangedCutOrLengthenedCode) {
  const std::string code = EncodeSaveCode(kPlayed);
  const std::string digits = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  for (size_t i = 2; i < code.size(); ++i) {
    for (char d : digits) {
      if (d == code[i]) continue;
      std::string changed = code;
      changed[i] = d;
      EXPECT_FALSE(DecodeSaveCode(changed).ok()) << "place " << i << " as " << d;
    }
    EXPECT_FALSE(DecodeSaveCode(code.substr(0, i)).ok()) << "cut at " << i;
  }
  for (char d : digits) EXPECT_FALSE(DecodeSaveCode(code + d).ok()) << "with " << d << " added";
}

struct Refusal {
  const char* name;
  std::string code;
  std::string says;
};

// A code's bytes: the version, the count, then for each value its key's place in the table of
// saved keys (GAME_TYPE 0, TOTAL_COIN 1, ..., CURRENT_LEVEL_0 4) and the value as a zigzag
// varint (2 is 1, 1 is -1).
std::string Forged(std::vector<uint8_t> bytes) {
  return SaveCodeOfBytes(std::move(bytes));
}

class SaveCodeRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SaveCodeRefusal, SaysWhy) {
  const game::SaveCodeRead read = DecodeSaveCode(GetParam().code);
  EXPECT_FALSE(read.ok());
  EXPECT_NE(read.error.find(GetParam().says), std::string::npos) << read.error;
  EXPECT_TRUE(read.values.empty());
}

// Forged codes have a checksum that matches: the reading past it must hold by itself.
INSTANTIATE_TEST_SUITE_P(
    Codes, SaveCodeRefusal,
    ::testing::Values(
        Refusal{"Empty", " - \n", "no code"},
        Refusal{"Foreign", "https://example.com/?save=1", "not a Lexitrail save code"},
        Refusal{"TooLong", "LT" + std::string(20000, '0'), "too long"},
        Refusal{"NotADigit", "LTAB*CD", "'*' at place 5"},
        Refusal{"UFromAnotherAlphabet", "LTABUCD", "'U' at place 5"},
        Refusal{"OnlyThePrefix", "LT", "cut short"},
        Refusal{"Newer", Forged({2, 0}), "newer version"},
        Refusal{"VersionZero", Forged({0, 0}), "version is 0"},
        Refusal{"KeyPastTheTable", Forged({1, 1, 99, 2}), "a value this game does not save"},
        Refusal{"NegativeCoins", Forged({1, 1, 1, 1}), "TOTAL_COIN = -1, outside 0 to"},
        Refusal{"TypeOutOfRange", Forged({1, 1, 0, 6}), "GAME_TYPE = 3, outside 0 to 2"},
        Refusal{"LevelPastItsList", Forged({1, 1, 4, 0xB0, 0x05}),  // 344 of 0 to 343
                "CURRENT_LEVEL_0 = 344, outside 0 to 343"},
        Refusal{"Repeated", Forged({1, 2, 0, 2, 0, 2}), "out of order or repeated (GAME_TYPE)"},
        Refusal{"OutOfOrder", Forged({1, 2, 1, 2, 0, 2}), "out of order"},
        Refusal{"CountPastTheBytes", Forged({1, 9, 0, 2}), "count of values"},
        Refusal{"CutShort", Forged({1, 2, 0, 2, 1}), "value 2 is cut short"},
        Refusal{"BytesAfterTheLast", Forged({1, 1, 0, 2, 0}), "bytes past its last value"},
        Refusal{"DayZero", Forged({1, 1, 13, 0, 2}), "a value this game does not save"},
        Refusal{"DayRepeated", Forged({1, 2, 13, 5, 2, 13, 0, 2}), "out of order or repeated"},
        Refusal{"DayStatePastItsRange", Forged({1, 1, 13, 5, 8}),
                "DAILY_5_STATE = 4, outside 0 to 3"},
        Refusal{"ValueWiderThan32Bits", Forged({1, 1, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
                "too wide"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A code names keys by their place in the game's table: a code written by this version reads
// the same in every later one, so the table only grows at its end.
TEST(SaveCode, ACodeFromThisVersionKeepsItsMeaning) {
  const game::SaveCodeRead read = DecodeSaveCode(GOLDEN);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.values, kPlayed);
  EXPECT_EQ(EncodeSaveCode(kPlayed), GOLDEN);
}

// The daily puzzle's results travel, so its streak is the same on the other device.
TEST(SaveCode, CarriesTheDailyResultsAndTheirStreak) {
  engine::MemoryPrefs phone;
  const int64_t today = 2000;
  for (int64_t day = today - 6; day <= today; ++day) {
    phone.SetInt(game::DailyKey(day, "STATE"), 2);  // solved on the day
    phone.SetInt(game::DailyKey(day, "SECONDS"), static_cast<int32_t>(30 + day % 50));
  }
  phone.SetInt(game::DailyKey(today - 9, "STATE"), 3);  // solved later: not part of the streak
  phone.SetInt(game::DailyKey(today - 9, "WRONG"), 4);
  phone.SetInt(game::KEY_DAILY_BEST_STREAK, 11);
  phone.SetInt(game::KEY_DAILY_LAST_DAY, static_cast<int32_t>(today));
  const std::string code = EncodeSaveCode(phone.All());
  EXPECT_LT(code.size(), 120u) << "a week of dailies: " << code;

  const game::SaveCodeRead read = DecodeSaveCode(code);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.values, phone.All());
  engine::MemoryPrefs desk;
  ASSERT_TRUE(game::ReplaceSave(desk, read.values));
  const game::Streak there = game::StreakOf(phone, today), here = game::StreakOf(desk, today);
  EXPECT_EQ(here.current, 7);
  EXPECT_EQ(here.current, there.current);
  EXPECT_EQ(here.best, there.best);
}

TEST(SaveCode, SummarySaysTheLevelsPerTypeAndTheCoins) {
  const auto& of = game::Progress::maxLevels;
  EXPECT_EQ(game::SaveSummary(kPlayed), "ANTONYMS ALL DONE, HOMOPHONES LEVEL 13 / " +
                                            std::to_string(of[1]) + ", SYNONYMS LEVEL 2 / " +
                                            std::to_string(of[2]) + ", 2147483647 COINS");
  EXPECT_EQ(game::SaveSummary({}), "ANTONYMS LEVEL 1 / " + std::to_string(of[0]) +
                                       ", HOMOPHONES LEVEL 1 / " + std::to_string(of[1]) +
                                       ", SYNONYMS LEVEL 1 / " + std::to_string(of[2]) +
                                       ", 0 COINS");
}

// Saves fail on request, and count what they were given.
class FailingPrefs final : public engine::PrefsStore {
 public:
  bool fail = false;
  int commits = 0;
  using PrefsStore::SetInt;

 protected:
  bool Commit() override {
    ++commits;
    return !fail;
  }
};

TEST(SaveCode, ReplacingTheSaveClearsWhatTheCodeDoesNotHoldInOneSave) {
  FailingPrefs store;
  store.SetInt("CURRENT_LEVEL_1", 40);
  store.SetInt("DONE_ALL_2", 1);
  store.SetInt("TOTAL_COIN", 900);
  store.SetInt("SCRIPT_SET_KEY", 7);  // not the game's: left as it is
  ASSERT_TRUE(store.Save());
  const int before = store.commits;

  ASSERT_TRUE(game::ReplaceSave(store, {{"CURRENT_LEVEL_0", 5}, {"TOTAL_COIN", 25}}));
  EXPECT_EQ(store.commits, before + 1) << "one save for the whole import";
  EXPECT_EQ(store.All(), (std::map<std::string, int32_t>{{"CURRENT_LEVEL_0", 5},
                                                         {"CURRENT_LEVEL_1", 0},
                                                         {"DONE_ALL_2", 0},
                                                         {"SCRIPT_SET_KEY", 7},
                                                         {"TOTAL_COIN", 25}}));
  EXPECT_EQ(store.pending_count(), 0u);

  store.fail = true;
  EXPECT_FALSE(game::ReplaceSave(store, {{"TOTAL_COIN", 1}}));
  EXPECT_EQ(store.pending_count(), 2u) << "a failed save keeps every write for the next one";
}

}  // namespace
