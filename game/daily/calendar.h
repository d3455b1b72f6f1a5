// The calendar the daily puzzle counts in: dates as the player's clock shows them (year, month,
// day), numbered from the first daily. A day number comes from the date alone, never from an
// instant, so a daylight-saving change or a time zone's offset cannot move it.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CivilDate {
  int32_t year = 0;
  int32_t month = 0;  // 1 to 12
  int32_t day = 0;    // 1 to the month's length
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The date of daily #1; every later date counts on from it.
inline constexpr CivilDate kFirstDailyDate{2026, 12, 1};

bool IsLeapYear(int32_t year);
int32_t DaysInMonth(int32_t year, int32_t month);
// True for a real date of the proleptic Gregorian calendar between the years 1 and 9999.
bool IsValidDate(const CivilDate& date);
// Days since 1970-01-01 (negative before it), for a valid date.
int64_t DaysSinceEpoch(const CivilDate& date);
CivilDate DateOfDaysSinceEpoch(int64_t days);
// The daily's number of the date: 1 on kFirstDailyDate, 0 or below before it.
int64_t DayNumberOf(const CivilDate& date);
// The date whose day number this is.
CivilDate DateOfDayNumber(int64_t day);
// The date `days` later (earlier when negative).
CivilDate AddDays(const CivilDate& date, int64_t days);

// "2026-12-30".
std::string FormatDate(const CivilDate& date);
// Reads "YYYY-MM-DD"; nothing, with `why` saying what is wrong, for anything else.
std::optional<CivilDate> ParseDate(std::string_view text, std::string* why = nullptr);

// The calendar date the local clock shows at the instant (the process's time zone).
CivilDate LocalDateOf(std::time_t instant);

// Today's date: the local clock's, or a date set for tests and the driver, which then stays until
// it is moved.
class Calendar {
 public:
  CivilDate Today() const;
  // Fixes today at the date (a driver's `--date`, a test).
  void SetToday(const CivilDate& date) { fixed_ = date; }
  // Moves a fixed date by days; the local clock's date becomes fixed at that day.
  void MoveDays(int64_t days) { fixed_ = AddDays(Today(), days); }
  bool Fixed() const { return fixed_.has_value(); }

 private:
  std::optional<CivilDate> fixed_;
};

}  // namespace game
