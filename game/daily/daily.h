// The daily puzzle: one level a date, the same for every player, chosen from the day number by a
// fixed function; one result a date in the store; the streak; and the result as a text to share
// that gives no letter of the answer away.
//
// The choice for day number d (1 on kFirstDailyDate):
//   type  = (d - 1) mod 3: antonyms, homophones, synonyms in turn, so any three days in a row,
//           and so every week, hold all three;
//   level = (97 × k + 41) mod n, where k = (d - 1) div 3 counts the earlier dailies of that type
//           and n is the type's number of levels (Progress::maxLevels): 97 is a prime that
//           divides no n (checked when this compiles), so the n dailies of a type in a row use
//           each of its levels once before any comes back;
//   seed  = kDailySeedBase + d, the seed of the random source the board is drawn from (path and
//           filler letters), so the board is the same on every frontend.
//
// Saved per date, under "DAILY_" + d + "_" + field (every value a 32-bit integer, every key kept):
//   STATE    0 never opened, 1 opened and not solved, 2 solved on its own date, 3 solved later
//   WRONG    wrong words released
//   HINTS    hints bought
//   SECONDS  seconds on the game clock with the puzzle on screen (the clock stops while the game
//            is hidden)
// and once: DAILY_BEST_STREAK (the best streak yet) and DAILY_LAST_DAY (the latest day number the
// game has seen on the clock; a date before it is played as a past date, so a clock set back
// cannot fill a missed day).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "game/daily/calendar.h"

namespace game {

inline constexpr uint64_t kDailySeedBase = 0x4C6578697472ull << 16;
// How many dates before today can be played from the daily screen.
inline constexpr int32_t kDailyPastDays = 30;

struct DailyPick {
  int64_t day = 0;
  int32_t type = 0;   // a GameType
  int32_t level = 0;  // 0-based index into the type's list
  uint64_t seed = 0;
};

// The level of day number `day` (1 or more).
DailyPick PickOfDay(int64_t day);

enum class DailyState : int32_t { None = 0, Tried = 1, SolvedOnTheDay = 2, SolvedLater = 3 };

struct DailyResult {
  DailyState state = DailyState::None;
  int32_t wrong = 0;
  int32_t hints = 0;
  int32_t seconds = 0;
  bool solved() const {
    return state == DailyState::SolvedOnTheDay || state == DailyState::SolvedLater;
  }
};

struct Streak {
  int32_t current = 0;  // dates solved on the day in a row, ending today or yesterday
  int32_t best = 0;
};

inline const std::string KEY_DAILY_BEST_STREAK = "DAILY_BEST_STREAK";
inline const std::string KEY_DAILY_LAST_DAY = "DAILY_LAST_DAY";
// "DAILY_12_STATE": one of the four fields above of the date. Every key the daily writes is in
// the table of saved keys (game/progress/saved_keys.cpp), so it travels in a save code.
std::string DailyKey(int64_t day, const std::string& field);

// What the store holds for the date; a value out of range (an edited store) reads as the nearest
// valid one.
DailyResult ReadDailyResult(const engine::PrefsStore& store, int64_t day);
// The latest day number seen on the clock, or `today` when that is later.
int64_t LatestDaySeen(const engine::PrefsStore& store, int64_t today);
// The streak as of today (the later of today and the latest day seen, so a clock set back loses
// nothing), and the best one.
Streak StreakOf(const engine::PrefsStore& store, int64_t today);

// One date's puzzle on screen, from its start to its solve: counts the wrong words, the hints
// and the game clock's seconds, and writes them to the store. The caller saves the writes of
// each call together. Once the date is solved nothing about it is written again.
class DailyPlay {
 public:
  // Starts the date's puzzle at the game clock's `nowSeconds`, with the local calendar at
  // `today`. A date never opened is written as tried, and today raises the latest day seen.
  DailyPlay(engine::PrefsStore& store, int64_t day, int64_t today, double nowSeconds);

  const DailyPick& pick() const { return pick_; }
  // Solved before this start: the result stands and this play pays nothing.
  bool solvedBefore() const { return solvedBefore_; }
  // Counts for the streak: today's date, not earlier than a date already seen.
  bool onTheDay() const { return onTheDay_; }
  const DailyResult& result() const { return result_; }

  void NoteWrong(double nowSeconds);
  void NoteHint(double nowSeconds);
  // Writes the seconds so far (the game stops, hides, or the puzzle is left).
  void NoteTime(double nowSeconds);
  // Writes the date as solved with its figures and the best streak; true when this solve pays
  // (the first of the date), false when it was solved before.
  bool Solve(double nowSeconds);

 private:
  void Write();
  int32_t SecondsAt(double nowSeconds) const;

  engine::PrefsStore& store_;
  DailyPick pick_;
  int64_t today_;
  DailyResult result_;
  bool solvedBefore_ = false;
  bool onTheDay_ = false;
  int32_t baseSeconds_ = 0;
  double startSeconds_ = 0;
};

// "antonyms", "homophones", "synonyms".
std::string DailyTypeName(int32_t type);
// "0:42", "12:05", "1:02:03".
std::string ClockText(int32_t seconds);
// "Lexitrail daily #12 · synonyms · 🟥🟥🟩 · 0 hints · 0:42 · streak 5": a red square a
// wrong word, green for the solve (more than ten wrong words show as a count), and no letter of the
// answer. An unsolved date says "not solved" after its row.
std::string ShareText(const DailyPick& pick, const DailyResult& result, const Streak& streak);

// The home button's text: "DAILY #12", with the done mark once today's is solved.
std::string DailyButtonText(int64_t day, bool solved);
// The done mark; a check mark the game font draws.
inline const std::string kDailyDoneMark = "\u2713";

// What the screens share about the daily while the game runs (the game provides it to the
// engine): the calendar, and the date the puzzle screen is to play.
struct DailyChoice {
  Calendar calendar;
  // The day number to play; 0 plays the chosen game type's levels.
  int64_t day = 0;
  // The day chosen was a past date (the home screen shows it again on the way back).
  bool pastChosen = false;
  // Today's day number on the calendar.
  int64_t Today() const { return DayNumberOf(calendar.Today()); }
};

}  // namespace game
