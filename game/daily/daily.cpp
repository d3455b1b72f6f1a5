/*
 * Chooses each day's puzzle by arithmetic on its number, and keeps the results and the streak in
 * the preferences store. DailyPlay loads the date's result when it starts, updates its own copy as
 * events arrive and writes all four fields back after a change, until the date is solved. The
 * streak has no stored current value: it is recounted from the saved states, so a solve must be
 * written before it is counted. The text functions at the end only format values they are given.
 */
#include "game/daily/daily.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/progress/progress.h"

namespace game {

namespace {

constexpr int64_t kLevelStride = 97;
constexpr int64_t kLevelOffset = 41;
// The stride steps through every level of a type only while it shares no factor with the count.
static_assert(Progress::maxLevels[0] % kLevelStride != 0 &&
                  Progress::maxLevels[1] % kLevelStride != 0 &&
                  Progress::maxLevels[2] % kLevelStride != 0,
              "a level count is a multiple of the daily's stride: pick another prime");

int32_t ReadClamped(const engine::PrefsStore& store, const std::string& key, int32_t low,
                    int32_t high) {
  return std::clamp(store.GetInt(key), low, high);
}

// A date solved later does not count, so it breaks a streak just as an unsolved one does.
bool SolvedOnTheDay(const engine::PrefsStore& store, int64_t day) {
  return ReadDailyResult(store, day).state == DailyState::SolvedOnTheDay;
}

}  // namespace

DailyPick PickOfDay(int64_t day) {
  DailyPick pick;
  pick.day = day;
  // Days below 1 share the type and level of day 1. Day 12 has index 11: type 2, with 3 earlier
  // dailies of that type.
  const int64_t index = std::max<int64_t>(day - 1, 0);
  pick.type = static_cast<int32_t>(index % 3);
  const int64_t count = Progress::maxLevels[static_cast<size_t>(pick.type)];
  const int64_t earlier = index / 3;
  // Reducing earlier first leaves the result unchanged and keeps the product small. For day 12 it
  // is (97 * 3 + 41) mod count, that is 332 mod count.
  pick.level = static_cast<int32_t>((kLevelStride * (earlier % count) + kLevelOffset) % count);
  pick.seed = kDailySeedBase + static_cast<uint64_t>(day);
  return pick;
}

std::string DailyKey(int64_t day, const std::string& field) {
  return "DAILY_" + std::to_string(day) + "_" + field;
}

DailyResult ReadDailyResult(const engine::PrefsStore& store, int64_t day) {
  DailyResult result;
  // Clamped before the cast, so the state is one of the four enumerators.
  result.state = static_cast<DailyState>(ReadClamped(store, DailyKey(day, "STATE"), 0, 3));
  result.wrong = ReadClamped(store, DailyKey(day, "WRONG"), 0, INT32_MAX);
  result.hints = ReadClamped(store, DailyKey(day, "HINTS"), 0, INT32_MAX);
  result.seconds = ReadClamped(store, DailyKey(day, "SECONDS"), 0, INT32_MAX);
  return result;
}

int64_t LatestDaySeen(const engine::PrefsStore& store, int64_t today) {
  return std::max<int64_t>(store.GetInt(KEY_DAILY_LAST_DAY), today);
}

Streak StreakOf(const engine::PrefsStore& store, int64_t today) {
  const int64_t anchor = LatestDaySeen(store, today);
  Streak streak;
  // Today's may still be to come: a streak that reaches yesterday still stands.
  int64_t day = SolvedOnTheDay(store, anchor) ? anchor : anchor - 1;
  // Walks back one day at a time and stops at the first gap or before day 1. With days 7 to 9
  // solved on the day and 10 still open, an anchor of 10 starts the walk at 9 and gives 3.
  while (day >= 1 && SolvedOnTheDay(store, day)) {
    ++streak.current;
    --day;
  }
  // The stored best may be lower than the current run, so the larger is reported; nothing is
  // written here.
  streak.best = std::max(streak.current, ReadClamped(store, KEY_DAILY_BEST_STREAK, 0, INT32_MAX));
  return streak;
}

DailyPlay::DailyPlay(engine::PrefsStore& store, int64_t day, int64_t today, double nowSeconds)
    : store_(store), pick_(PickOfDay(day)), today_(today), startSeconds_(nowSeconds) {
  result_ = ReadDailyResult(store_, day);
  solvedBefore_ = result_.solved();
  // Decided once at the start, so a puzzle opened today and solved after midnight still counts for
  // its date. If day 12 has been seen and the clock goes back to 10, playing 10 does not count.
  onTheDay_ = day == today && day >= LatestDaySeen(store_, today);
  baseSeconds_ = result_.seconds;
  // The stored day is only raised, and only to a value that fits the store's 32-bit integer.
  if (today > store_.GetInt(KEY_DAILY_LAST_DAY) && today <= INT32_MAX)
    store_.SetInt(KEY_DAILY_LAST_DAY, static_cast<int32_t>(today));
  // Only an unopened date changes state here; reopening a tried or solved one keeps its figures.
  if (result_.state == DailyState::None) {
    result_.state = DailyState::Tried;
    Write();
  }
}

int32_t DailyPlay::SecondsAt(double nowSeconds) const {
  // Counts whole seconds since the start, and none if the clock is behind it. The base and the
  // start stay fixed during play, so repeated calls do not add time twice: base 40, start 100.0
  // and now 102.9 give 42.
  const double spent = std::max(0.0, std::floor(nowSeconds - startSeconds_));
  // The limit is applied as a double, before the cast, where a larger value would not fit.
  return static_cast<int32_t>(std::min<double>(baseSeconds_ + spent, INT32_MAX));
}

void DailyPlay::Write() {
  const int64_t day = pick_.day;
  store_.SetInt(DailyKey(day, "STATE"), static_cast<int32_t>(result_.state));
  store_.SetInt(DailyKey(day, "WRONG"), result_.wrong);
  store_.SetInt(DailyKey(day, "HINTS"), result_.hints);
  store_.SetInt(DailyKey(day, "SECONDS"), result_.seconds);
}

void DailyPlay::NoteWrong(double nowSeconds) {
  if (result_.solved()) return;
  // Stops at the largest value instead of overflowing.
  result_.wrong = result_.wrong < INT32_MAX ? result_.wrong + 1 : INT32_MAX;
  result_.seconds = SecondsAt(nowSeconds);
  Write();
}

void DailyPlay::NoteHint(double nowSeconds) {
  if (result_.solved()) return;
  result_.hints = result_.hints < INT32_MAX ? result_.hints + 1 : INT32_MAX;
  result_.seconds = SecondsAt(nowSeconds);
  Write();
}

void DailyPlay::NoteTime(double nowSeconds) {
  if (result_.solved()) return;
  const int32_t seconds = SecondsAt(nowSeconds);
  // Skips four store writes when no whole second has passed.
  if (seconds == result_.seconds) return;
  result_.seconds = seconds;
  Write();
}

bool DailyPlay::Solve(double nowSeconds) {
  if (result_.solved()) return false;
  result_.seconds = SecondsAt(nowSeconds);
  result_.state = onTheDay_ ? DailyState::SolvedOnTheDay : DailyState::SolvedLater;
  Write();
  // Reads the states back from the store, so it has to come after Write() for this solve to be
  // included.
  const Streak streak = StreakOf(store_, today_);
  if (streak.current > store_.GetInt(KEY_DAILY_BEST_STREAK))
    store_.SetInt(KEY_DAILY_BEST_STREAK, streak.current);
  return true;
}

std::string DailyTypeName(int32_t type) {
  static const std::array<std::string, 3> kNames = {"antonyms", "homophones", "synonyms"};
  // An out-of-range type takes the nearest name, which keeps the index valid.
  return kNames[static_cast<size_t>(std::clamp(type, 0, 2))];
}

std::string ClockText(int32_t seconds) {
  // Negative times show as 0:00; 3723 seconds give 1:02:03.
  seconds = std::max(seconds, 0);
  const int32_t hours = seconds / 3600;
  const int32_t minutes = seconds / 60 % 60;
  const int32_t secs = seconds % 60;
  const auto two = [](int32_t v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  if (hours > 0) return std::to_string(hours) + ":" + two(minutes) + ":" + two(secs);
  return std::to_string(minutes) + ":" + two(secs);
}

std::string ShareText(const DailyPick& pick, const DailyResult& result, const Streak& streak) {
  static const std::string kRed = "\U0001F7E5";
  static const std::string kGreen = "\U0001F7E9";
  static const std::string kDot = " \u00B7 ";
  std::string row;
  // Ten wrong words still draw ten squares; eleven show as one square with the count.
  if (result.wrong > 10) {
    row = kRed + "\u00D7" + std::to_string(result.wrong);
  } else {
    for (int32_t i = 0; i < result.wrong; ++i) row += kRed;
  }
  if (result.solved()) {
    row += kGreen;
  } else {
    // The space is added only after red squares, so a row without wrong words does not begin with
    // a gap.
    row += (row.empty() ? "" : " ") + std::string("not solved");
  }
  return "Lexitrail daily #" + std::to_string(pick.day) + kDot + DailyTypeName(pick.type) + kDot +
         row + kDot + std::to_string(result.hints) + (result.hints == 1 ? " hint" : " hints") +
         kDot + ClockText(result.seconds) + kDot + "streak " + std::to_string(streak.current);
}

std::string DailyButtonText(int64_t day, bool solved) {
  return "DAILY #" + std::to_string(day) + (solved ? " " + kDailyDoneMark : "");
}

}  // namespace game
