#include "frontends/web/web_prefs.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// localStorage as a map, with switches for the browser's refusals.
class FakeStorage final : public web::TextStorage {
 public:
  bool Read(const std::string& key, std::optional<std::string>* text, std::string* error) override {
    if (readable_error) {
      *error = *readable_error;
      return false;
    }
    auto it = items.find(key);
    *text = it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    return true;
  }
  bool Write(const std::string& key, const std::string& text, std::string* error) override {
    ++writes;
    if (write_error) {
      *error = *write_error;
      return false;
    }
    items[key] = text;
    return true;
  }
  std::map<std::string, std::string> items;
  std::optional<std::string> readable_error, write_error;
  int writes = 0;
};

TEST(WebPrefs, ASaveWritesTheWholeStoreAsOneValueThatTheNextStartReads) {
  FakeStorage storage;
  {
    web::WebPrefs prefs(storage);
    EXPECT_EQ(prefs.notice(), "");
    EXPECT_FALSE(prefs.HasKey("TOTAL_COIN"));
    prefs.SetInt("TOTAL_COIN", 5);
    prefs.SetInt("CURRENT_LEVEL_0", 1);
    EXPECT_TRUE(prefs.pending());
    EXPECT_TRUE(storage.items.empty());  // nothing is written before Save()
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.pending());
    EXPECT_EQ(storage.writes, 1);
    EXPECT_EQ(storage.items.at(web::kProgressKey), R"({"CURRENT_LEVEL_0":1,"TOTAL_COIN":5})");
  }
  web::WebPrefs again(storage);
  EXPECT_EQ(again.GetInt("TOTAL_COIN"), 5);
  EXPECT_EQ(again.GetInt("CURRENT_LEVEL_0"), 1);
  EXPECT_EQ(again.GetInt("GAME_TYPE"), 0);
  EXPECT_FALSE(again.HasKey("GAME_TYPE"));
}

TEST(WebPrefs, ABatchOfWritesIsOneValueWrittenOnce) {
  FakeStorage storage;
  web::WebPrefs prefs(storage);
  {
    engine::PrefsBatch batch(prefs);
    prefs.SetInt("CURRENT_LEVEL_0", 1);
    EXPECT_TRUE(prefs.Save());
    prefs.SetInt("TOTAL_COIN", 5);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(storage.writes, 0);
    EXPECT_TRUE(batch.End());
  }
  EXPECT_EQ(storage.writes, 1);
  EXPECT_EQ(storage.items.at(web::kProgressKey), R"({"CURRENT_LEVEL_0":1,"TOTAL_COIN":5})");
}

TEST(WebPrefs, ReadsTheWholeRangeOf32BitValues) {
  std::string why;
  const auto values =
      web::ParseProgressText(R"({"LOW":-2147483648,"HIGH":2147483647,"ZERO":0})", &why);
  ASSERT_TRUE(values) << why;
  EXPECT_EQ(values->at("LOW"), -2147483647 - 1);
  EXPECT_EQ(values->at("HIGH"), 2147483647);
  EXPECT_EQ(web::ParseProgressText(web::ProgressText(*values), &why), values);
}

// A whole number beyond the 32-bit range, however wide, reads as the nearest 32-bit value (the
// game's own ranges then apply), not as a save that cannot be read.
TEST(WebPrefs, AWholeNumberOfAnyWidthReadsAsTheNearest32BitValue) {
  std::string why;
  const auto values = web::ParseProgressText(
      R"({"A":2147483648,"B":-2147483649,"C":9223372036854775807,"D":18446744073709551615,)"
      R"("E":-9223372036854775808,"F":123456789012345678901234567890,"G":-1e30,"H":4.0})",
      &why);
  ASSERT_TRUE(values) << why;
  constexpr int32_t kMax = 2147483647;
  constexpr int32_t kMin = -2147483647 - 1;
  EXPECT_EQ(*values, (std::map<std::string, int32_t>{{"A", kMax},
                                                     {"B", kMin},
                                                     {"C", kMax},
                                                     {"D", kMax},
                                                     {"E", kMin},
                                                     {"F", kMax},
                                                     {"G", kMin},
                                                     {"H", 4}}));
}

TEST(WebPrefs, AnUnreadableValueIsKeptAsideAndNeverOverwritten) {
  struct Case {
    std::string stored;
    std::string why;
  };
  const Case cases[] = {
      {"{not json", "line 1, column 3: not valid JSON"},
      {"", "line 1, column 1: not valid JSON"},
      {"{\"TOTAL_COIN\": 5,\n \"GAME_TYPE\": }", "line 2, column 15: not valid JSON"},
      {R"({"A":)" + std::string(100, '[') + std::string(100, ']') + "}",
       "line 1, column 69: nested more than 64 levels deep"},
      {"[1,2]", "it is not a JSON object"},
      {R"({"TOTAL_COIN":"5"})", "\"TOTAL_COIN\" is not a whole number"},
      {R"({"TOTAL_COIN":1.5})", "\"TOTAL_COIN\" is not a whole number"},
      {R"({"TOTAL_COIN":null})", "\"TOTAL_COIN\" is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    FakeStorage storage;
    storage.items[web::kProgressKey] = c.stored;
    web::WebPrefs prefs(storage);
    EXPECT_TRUE(prefs.All().empty());
    EXPECT_NE(prefs.notice().find(c.why), std::string::npos) << prefs.notice();
    EXPECT_NE(prefs.notice().find(web::kUnreadableKey), std::string::npos);
    EXPECT_EQ(storage.items.at(web::kUnreadableKey), c.stored);
    prefs.SetInt("TOTAL_COIN", 5);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(storage.items.at(web::kUnreadableKey), c.stored);
  }
}

TEST(WebPrefs, ASecondUnreadableValueGoesUnderAKeyOfItsOwn) {
  FakeStorage storage;
  storage.items[web::kUnreadableKey] = "the first";
  storage.items[std::string(web::kUnreadableKey) + ".2"] = "the second";
  storage.items[web::kProgressKey] = "the third";
  web::WebPrefs prefs(storage);
  EXPECT_EQ(storage.items.at(web::kUnreadableKey), "the first");
  EXPECT_EQ(storage.items.at(std::string(web::kUnreadableKey) + ".2"), "the second");
  EXPECT_EQ(storage.items.at(std::string(web::kUnreadableKey) + ".3"), "the third");
  EXPECT_NE(prefs.notice().find(".unreadable.3"), std::string::npos);
}

TEST(WebPrefs, AValueThatCannotBeKeptAsideLocksTheStore) {
  FakeStorage storage;
  storage.items[web::kProgressKey] = "{damaged";
  storage.write_error = "QuotaExceededError";
  web::WebPrefs prefs(storage);
  EXPECT_TRUE(prefs.locked());
  EXPECT_NE(prefs.notice().find("nothing will be saved"), std::string::npos);
  storage.write_error.reset();  // even once the browser would take it
  prefs.SetInt("TOTAL_COIN", 5);
  EXPECT_FALSE(prefs.Save());
  EXPECT_FALSE(prefs.last_error().empty());
  EXPECT_EQ(storage.items.at(web::kProgressKey), "{damaged");
}

TEST(WebPrefs, AFailedSaveKeepsTheWritesForTheNextOne) {
  FakeStorage storage;
  web::WebPrefs prefs(storage);
  prefs.SetInt("TOTAL_COIN", 5);
  storage.write_error = "QuotaExceededError";
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(prefs.last_error(), "QuotaExceededError");
  EXPECT_TRUE(prefs.pending());
  EXPECT_EQ(prefs.GetInt("TOTAL_COIN"), 5);
  storage.write_error.reset();
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.last_error(), "");
  EXPECT_EQ(storage.items.at(web::kProgressKey), R"({"TOTAL_COIN":5})");
}

TEST(WebPrefs, StorageThatCannotBeReadIsSaidAndNeverWrittenOver) {
  FakeStorage storage;
  storage.items[web::kProgressKey] = R"({"TOTAL_COIN":900})";
  storage.readable_error = "SecurityError: access is denied";
  web::WebPrefs prefs(storage);
  EXPECT_NE(prefs.notice().find("SecurityError"), std::string::npos);
  prefs.SetInt("TOTAL_COIN", 5);
  EXPECT_EQ(prefs.GetInt("TOTAL_COIN"), 5);  // the game plays on, in memory
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(storage.items.at(web::kProgressKey), R"({"TOTAL_COIN":900})");
}

}  // namespace
