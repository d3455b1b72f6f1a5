// The daily's choice of level from the date, its result in the store, the streak and the text
// to share.
#include "game/daily/daily.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "game/progress/progress.h"
#include "game/progress/saved_keys.h"

namespace {

using game::DailyPlay;
using game::DailyState;

TEST(DailyPick, AWeekHoldsEveryTypeAndATypeUsesEachLevelOnceBeforeAnyComesBack) {
  for (int64_t first = 1; first < 400; first += 37) {
    std::set<int32_t> types;
    for (int64_t day = first; day < first + 7; ++day) types.insert(game::PickOfDay(day).type);
    EXPECT_EQ(types.size(), 3u) << "the week from day " << first;
  }
  for (int32_t type = 0; type < 3; ++type) {
    const int32_t count = game::Progress::maxLevels[static_cast<size_t>(type)];
    std::set<int32_t> levels;
    std::vector<int32_t> firstRound;
    // The type's dailies are every third day from day type + 1.
    for (int64_t k = 0; k < count; ++k) {
      const game::DailyPick pick = game::PickOfDay(type + 1 + 3 * k);
      ASSERT_EQ(pick.type, type);
      ASSERT_GE(pick.level, 0);
      ASSERT_LT(pick.level, count);
      levels.insert(pick.level);
      firstRound.push_back(pick.level);
    }
    EXPECT_EQ(levels.size(), static_cast<size_t>(count)) << "type " << type;
    // Then the same order again.
    for (int64_t k = 0; k < 5; ++k)
      EXPECT_EQ(game::PickOfDay(type + 1 + 3 * (count + k)).level, firstRound[k]);
  }
  EXPECT_NE(game::PickOfDay(12).seed, game::PickOfDay(13).seed);
}

// A player's days, one after another, on one store.
class Days {
 public:
  // Opens the date's puzzle with the calendar at `today`, on the game clock at `now`.
  DailyPlay& Open(int64_t day, int64_t today, double now = 0) {
    play_.emplace(store_, day, today, now);
    return *play_;
  }
  // Opens and solves the date in `seconds`; true when it paid.
  bool Solve(int64_t day, int64_t today, double seconds = 30) {
    return Open(day, today).Solve(seconds);
  }
  game::Streak StreakOn(int64_t today) const { return game::StreakOf(store_, today); }
  game::DailyResult Result(int64_t day) const { return game::ReadDailyResult(store_, day); }
  engine::MemoryPrefs& store() { return store_; }

 private:
  engine::MemoryPrefs store_;
  std::optional<DailyPlay> play_;
};

TEST(DailyStreak, CountsDatesSolvedOnTheirDayEndingTodayOrYesterday) {
  Days days;
  for (int64_t d = 10; d <= 13; ++d) EXPECT_TRUE(days.Solve(d, d));
  EXPECT_EQ(days.StreakOn(13).current, 4);
  // Today's still to come: the streak stands through tomorrow...
  EXPECT_EQ(days.StreakOn(14).current, 4);
  // ...and a missed date ends it.
  EXPECT_EQ(days.StreakOn(15).current, 0);
  EXPECT_EQ(days.StreakOn(15).best, 4);
  days.Solve(15, 15);
  days.Solve(16, 16);
  EXPECT_EQ(days.StreakOn(16).current, 2);
  EXPECT_EQ(days.StreakOn(16).best, 4);
  EXPECT_EQ(days.store().GetInt(game::KEY_DAILY_BEST_STREAK), 4);
  // A date opened and left unsolved is no better than a missed one.
  days.Open(17, 17).NoteWrong(5);
  EXPECT_EQ(days.StreakOn(18).current, 0);
}

TEST(DailyStreak, APuzzleFinishedAfterMidnightCountsForTheDayItStarted) {
  Days days;
  days.Solve(20, 20);
  // Started at 23:59 on day 21; the clock passes midnight before the solve.
  DailyPlay& late = days.Open(21, 21, 100);
  EXPECT_TRUE(late.Solve(220));
  EXPECT_EQ(days.Result(21).state, DailyState::SolvedOnTheDay);
  EXPECT_EQ(days.Result(21).seconds, 120);
  EXPECT_EQ(days.Result(22).state, DailyState::None);
  EXPECT_EQ(days.StreakOn(22).current, 2);
}

TEST(DailyStreak, PastDatesNeverCount) {
  Days days;
  days.Solve(30, 30);
  // Yesterday's puzzle played today, and one from a week ago.
  EXPECT_TRUE(days.Solve(30 - 1, 31));
  EXPECT_TRUE(days.Solve(24, 31));
  EXPECT_EQ(days.Result(29).state, DailyState::SolvedLater);
  EXPECT_EQ(days.StreakOn(31).current, 1);
  EXPECT_EQ(days.StreakOn(31).best, 1);
}

TEST(DailyStreak, AClockSetBackNeitherPaysAgainNorRewritesNorFillsAMissedDate) {
  Days days;
  days.Solve(40, 40, 50);
  days.Solve(42, 42);
  // Back to day 40: solved, so it stands as it was and pays nothing.
  DailyPlay& again = days.Open(40, 40);
  EXPECT_TRUE(again.solvedBefore());
  again.NoteWrong(1);
  again.NoteHint(2);
  EXPECT_FALSE(again.Solve(500));
  EXPECT_EQ(days.Result(40).seconds, 50);
  EXPECT_EQ(days.Result(40).wrong, 0);
  EXPECT_EQ(days.Result(40).hints, 0);
  // Back to the missed day 41: it plays, as a past date, and the streak stays broken.
  DailyPlay& missed = days.Open(41, 41);
  EXPECT_FALSE(missed.onTheDay());
  EXPECT_TRUE(missed.Solve(10));
  EXPECT_EQ(days.Result(41).state, DailyState::SolvedLater);
  // The streak is reckoned from the latest day seen, so the set-back clock loses nothing either.
  EXPECT_EQ(days.StreakOn(41).current, 1);
  EXPECT_EQ(days.StreakOn(43).current, 1);
}

TEST(DailyResult, CountsWrongWordsHintsAndTheGameClockUntilTheSolve) {
  Days days;
  DailyPlay& play = days.Open(50, 50, 1000);
  EXPECT_EQ(days.Result(50).state, DailyState::Tried);
  play.NoteWrong(1010.5);
  play.NoteWrong(1020);
  play.NoteHint(1030);
  EXPECT_EQ(days.Result(50).wrong, 2);
  EXPECT_EQ(days.Result(50).seconds, 30);
  play.NoteTime(1040);
  // Left and opened again later: the time goes on from what was saved.
  DailyPlay& back = days.Open(50, 50, 5000);
  back.Solve(5012);
  const game::DailyResult result = days.Result(50);
  EXPECT_EQ(result.state, DailyState::SolvedOnTheDay);
  EXPECT_EQ(result.wrong, 2);
  EXPECT_EQ(result.hints, 1);
  EXPECT_EQ(result.seconds, 52);
}

TEST(DailyResult, AnEditedStoreReadsAsTheNearestValidResult) {
  Days days;
  days.store().SetInt(game::DailyKey(7, "STATE"), 9);
  days.store().SetInt(game::DailyKey(7, "WRONG"), -4);
  EXPECT_EQ(days.Result(7).state, DailyState::SolvedLater);
  EXPECT_EQ(days.Result(7).wrong, 0);
}

// A key the daily writes but the table of saved keys does not know would be left out of a save
// code, and the streak would not travel with it.
TEST(DailyKeys, EveryKeyTheDailyWritesIsASavedKey) {
  Days days;
  days.Solve(12345, 12345);
  DailyPlay& play = days.Open(12346, 12346);
  play.NoteWrong(1);
  play.NoteHint(2);
  play.NoteTime(3);
  days.Solve(12340, 12346);
  ASSERT_FALSE(days.store().All().empty());
  for (const auto& [key, value] : days.store().All()) EXPECT_TRUE(game::IsSavedKey(key)) << key;
}

TEST(ShareText, SaysTheResultAndNoLetterOfTheAnswer) {
  struct Case {
    int64_t day;
    game::DailyResult result;
    int32_t streak;
    std::string text;
  };
  const std::vector<Case> cases = {
      {12,
       {DailyState::SolvedOnTheDay, 2, 0, 42},
       5,
       "Lexitrail daily #12 \u00B7 synonyms \u00B7 \U0001F7E5\U0001F7E5\U0001F7E9 \u00B7 0 hints "
       "\u00B7 0:42 \u00B7 streak 5"},
      {10,
       {DailyState::SolvedLater, 0, 1, 3725},
       0,
       "Lexitrail daily #10 \u00B7 antonyms \u00B7 \U0001F7E9 \u00B7 1 hint \u00B7 1:02:05 "
       "\u00B7 streak 0"},
      {11,
       {DailyState::Tried, 3, 2, 70},
       4,
       "Lexitrail daily #11 \u00B7 homophones \u00B7 \U0001F7E5\U0001F7E5\U0001F7E5 not solved "
       "\u00B7 2 hints \u00B7 1:10 \u00B7 streak 4"},
      {13,
       {DailyState::Tried, 0, 0, 5},
       0,
       "Lexitrail daily #13 \u00B7 antonyms \u00B7 not solved \u00B7 0 hints \u00B7 0:05 "
       "\u00B7 streak 0"},
      {14,
       {DailyState::SolvedOnTheDay, 23, 0, 600},
       1,
       "Lexitrail daily #14 \u00B7 homophones \u00B7 \U0001F7E5\u00D723\U0001F7E9 \u00B7 0 hints "
       "\u00B7 10:00 \u00B7 streak 1"},
  };
  for (const Case& c : cases) {
    const game::DailyPick pick = game::PickOfDay(c.day);
    const std::string text = game::ShareText(pick, c.result, {c.streak, c.streak});
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
