/*
 * Runs web::WebPrefs against a map that stands in for localStorage. Constructing a WebPrefs reads
 * the stored text, SetInt changes only memory, and Save writes all values as one JSON object under
 * kProgressKey. The tests plant text or switch on a refusal in the FakeStorage, then check three
 * things: what the store reports, what it holds in memory and what is left in storage. The order
 * matters: a fault meant for the start must be in place before the WebPrefs is constructed.
 */
#include "frontends/web/web_prefs.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// localStorage as a map, with switches for the browser's refusals.
class FakeStorage final : public web::TextStorage {
 public:
  // A missing key is a success with an empty optional. False is returned only for a refusal, and
  // only then is `*error` filled in.
  bool Read(const std::string& key, std::optional<std::string>* text,
            web::StorageError* error) override {
    if (read_error) {
      *error = *read_error;
      return false;
    }
    auto it = items.find(key);
    *text = it == items.end() ? std::nullopt : std::optional<std::string>(it->second);
    return true;
  }
  // Attempts are counted before the refusal check, so `writes` includes refused ones. A refused
  // write leaves `items` as it was.
  bool Write(const std::string& key, const std::string& text, web::StorageError* error) override {
    ++writes;
    if (write_error) {
      *error = *write_error;
      return false;
    }
    items[key] = text;
    return true;
  }
  std::map<std::string, std::string> items;
  // Once set, each refuses every later call of its kind until the test resets it.
  std::optional<web::StorageError> read_error, write_error;
  int writes = 0;
};

// The detail strings imitate the browser's own wording. They contain "Error", which the refusal
// test relies on to show that this wording does not reach the player.
const web::StorageError kFull{web::StorageCause::Full,
                              "QuotaExceededError: Setting the value of 'lexitrail.progress' "
                              "exceeded the quota."};
const web::StorageError kBlocked{web::StorageCause::Blocked,
                                 "SecurityError: Failed to read the 'localStorage' property"};

// The keys are set as TOTAL_COIN, then CURRENT_LEVEL_0, but stored in sorted order, so the text
// depends on the values and not on the order of the calls. The first store is destroyed before the
// second one reads, so the values can only come from storage.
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
  // An absent key reads as 0, so HasKey is what tells it from a stored 0.
  EXPECT_EQ(again.GetInt("GAME_TYPE"), 0);
  EXPECT_FALSE(again.HasKey("GAME_TYPE"));
}

TEST(WebPrefs, ABatchOfWritesIsOneValueWrittenOnce) {
  FakeStorage storage;
  web::WebPrefs prefs(storage);
  {
    // While the batch is open, Save reports success without touching storage. The values go out
    // together when End is called, so the write count goes from 0 to 1 however many saves were
    // made.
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
  // The smallest value is written as a subtraction because 2147483648 does not fit in an int, so
  // negating that literal would give a wider type.
  EXPECT_EQ(values->at("LOW"), -2147483647 - 1);
  EXPECT_EQ(values->at("HIGH"), 2147483647);
  // Writing the values and parsing them again must give the same map, including both ends of the
  // range.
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
  // A and B lie one step outside the range and are clamped to its ends. F is wider than 64 bits
  // and G uses an exponent, yet both clamp by sign. H shows that 4.0 counts as a whole number
  // because its fraction is zero.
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
  // Columns count from 1. In the second line of the third case, the `}` standing where a value
  // belongs is character 15. In the nested case the object is level 1 and the first `[`, at column
  // 6, is level 2, so column 68 reaches level 64 and column 69 is the first one too deep.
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
    // The notice must give both the reason and the key under which the old text was kept, so that
    // the player can find it.
    EXPECT_NE(prefs.notice().find(c.why), std::string::npos) << prefs.notice();
    EXPECT_NE(prefs.notice().find(web::kUnreadableKey), std::string::npos);
    EXPECT_EQ(storage.items.at(web::kUnreadableKey), c.stored);
    prefs.SetInt("TOTAL_COIN", 5);
    // The store is not locked here: once the damaged text has been copied aside, a new save may
    // replace it under kProgressKey. The copy must still be there afterwards.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(storage.items.at(web::kUnreadableKey), c.stored);
  }
}

// Copies already kept aside are not replaced. With the plain key and ".2" both taken, the third
// text goes to ".3", and the notice names that key.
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
  // This must be set before the store is constructed, because the copy is made during
  // construction.
  storage.write_error = kFull;
  web::WebPrefs prefs(storage);
  EXPECT_TRUE(prefs.locked());
  EXPECT_NE(prefs.notice().find("nothing will be saved"), std::string::npos);
  storage.write_error.reset();  // even once the browser would take it
  prefs.SetInt("TOTAL_COIN", 5);
  // The lock is decided once, at the start. Saving now would destroy the only copy of the damaged
  // text, so it stays refused although storage accepts writes again.
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(prefs.trouble(), web::SaveTrouble::Unreadable);
  EXPECT_EQ(storage.items.at(web::kProgressKey), "{damaged");
}

TEST(WebPrefs, AFailedSaveKeepsTheWritesForTheNextOne) {
  FakeStorage storage;
  web::WebPrefs prefs(storage);
  prefs.SetInt("TOTAL_COIN", 5);
  storage.write_error = kFull;
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(prefs.trouble(), web::SaveTrouble::Full);
  // A refused save leaves the value both in memory and marked as unsaved, so the next Save sends
  // it without another SetInt. Success then clears the trouble and the error text.
  EXPECT_TRUE(prefs.pending());
  EXPECT_EQ(prefs.GetInt("TOTAL_COIN"), 5);
  storage.write_error.reset();
  EXPECT_TRUE(prefs.Save());
  EXPECT_EQ(prefs.trouble(), web::SaveTrouble::None);
  EXPECT_EQ(prefs.last_error(), "");
  EXPECT_EQ(storage.items.at(web::kProgressKey), R"({"TOTAL_COIN":5})");
}

// Each way the browser refuses reads as its own cause in plain words; the browser's own words
// are kept for the console only.
TEST(WebPrefs, EachRefusalIsItsOwnCauseInPlainWords) {
  struct Case {
    bool atStart;  // the storage refuses from the start (else only the save is refused)
    web::StorageError error;
    web::SaveTrouble trouble;
    const char* words;  // in the notice at start, or in the save's error
  };
  const Case cases[] = {
      {true, kBlocked, web::SaveTrouble::Blocked, "blocks this site's storage"},
      {true,
       {web::StorageCause::Other, "UnknownError: the disk went away"},
       web::SaveTrouble::Unreadable,
       "could not read the saved progress"},
      {false, kFull, web::SaveTrouble::Full, "storage for this site is full"},
      {false,
       {web::StorageCause::Blocked, "SecurityError: The operation is insecure."},
       web::SaveTrouble::Blocked,
       "blocks this site's storage"},
      {false,
       {web::StorageCause::Other, "InvalidStateError"},
       web::SaveTrouble::Refused,
       "refused to store it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.detail);
    FakeStorage storage;
    // A good value is stored beforehand so that the loop can check that no refused save, at the
    // start or later, replaces it.
    storage.items[web::kProgressKey] = R"({"TOTAL_COIN":900})";
    // The constructor reads storage, so a read refusal has to be in place first. The write refusal
    // is switched on only after a start without a notice.
    if (c.atStart) storage.read_error = c.error;
    web::WebPrefs prefs(storage);
    if (!c.atStart) {
      EXPECT_EQ(prefs.notice(), "");
      storage.write_error = c.error;
    }
    prefs.SetInt("TOTAL_COIN", 5);
    EXPECT_EQ(prefs.GetInt("TOTAL_COIN"), 5);  // the game plays on, in memory
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.trouble(), c.trouble);
    // A refusal at the start is told through notice(), one during a save through last_error().
    const std::string said = c.atStart ? prefs.notice() : prefs.last_error();
    EXPECT_NE(said.find(c.words), std::string::npos) << said;
    // Every detail in the table contains "Error", so finding that word here would mean the
    // browser's text had leaked into the message.
    EXPECT_EQ(said.find("Error"), std::string::npos) << said;
    EXPECT_EQ(prefs.browser_detail(), c.error.detail);
    EXPECT_EQ(storage.items.at(web::kProgressKey), R"({"TOTAL_COIN":900})");
    // The same refusal again is the same cause: one notice, not a second with other words.
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(prefs.trouble(), c.trouble);
  }
}

// Two tabs on one storage: the one that did not read the other's save never writes over it.
TEST(WebPrefs, ATabNeverWritesOverProgressItDidNotRead) {
  FakeStorage storage;
  web::WebPrefs first(storage);
  first.SetInt("CURRENT_LEVEL_0", 3);
  first.SetInt("TOTAL_COIN", 10);
  ASSERT_TRUE(first.Save());  // its own earlier save is no obstacle
  first.SetInt("TOTAL_COIN", 15);
  ASSERT_TRUE(first.Save());

  web::WebPrefs second(storage);  // reads what the first saved
  EXPECT_EQ(second.GetInt("TOTAL_COIN"), 15);
  second.SetInt("CURRENT_LEVEL_2", 1);
  ASSERT_TRUE(second.Save());
  const std::string seconds = storage.items.at(web::kProgressKey);

  first.SetInt("TOTAL_COIN", 20);
  // The first tab last wrote coins 15 with no CURRENT_LEVEL_2, but storage now holds the second
  // tab's text. The mismatch refuses the save and locks the first store for good.
  EXPECT_FALSE(first.Save());
  EXPECT_EQ(first.trouble(), web::SaveTrouble::OtherTab);
  EXPECT_TRUE(first.locked());
  EXPECT_EQ(storage.items.at(web::kProgressKey), seconds);
  // Not later either, even were the other tab's value to go back to what the first one read.
  storage.items[web::kProgressKey] = R"({"CURRENT_LEVEL_0":3,"TOTAL_COIN":15})";
  EXPECT_FALSE(first.Save());

  // A tab that gives the save up writes nothing from then on.
  web::WebPrefs third(storage);
  third.StopSaving();
  third.SetInt("TOTAL_COIN", 1);
  EXPECT_FALSE(third.Save());
  EXPECT_EQ(third.trouble(), web::SaveTrouble::OtherTab);
  EXPECT_EQ(storage.items.at(web::kProgressKey), R"({"CURRENT_LEVEL_0":3,"TOTAL_COIN":15})");
}

}  // namespace
