/*
 * Converts dates to a running count of days and back, and does the other date arithmetic through
 * that count. Day numbers and day shifts go to the count, add or subtract, and return, so month
 * lengths and leap years need no handling there. Parsing checks the written form first and the
 * calendar second. Today's date comes from the fixed date when one is set, otherwise from the
 * local clock.
 */
#include "game/daily/calendar.h"

#include <charconv>

namespace game {

bool IsLeapYear(int32_t year) {
  // 2028 and 2000 are leap years, 1900 is not.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month out of range has no days; returning here also keeps the table index valid.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const CivilDate& date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

// Counting in 400-year eras that start on 1 March, so the leap day is the last day of an era's
// year and every year's days follow from one formula.
int64_t DaysSinceEpoch(const CivilDate& date) {
  // January and February count with the year before: 2026-01-15 has y = 2025.
  const int64_t y = static_cast<int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  // Integer division rounds toward zero; taking off 399 first makes it round down, so year_of_era
  // stays within 0 to 399 for negative years too.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t year_of_era = y - era * 400;
  const int64_t month_from_march = date.month > 2 ? date.month - 3 : date.month + 9;
  // From March, month lengths repeat in groups of five that total 153 days. 1 April has
  // month_from_march 1, and (153 + 2) / 5 = 31 days precede it.
  const int64_t day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  return era * 146097 + day_of_era - 719468;
}

CivilDate DateOfDaysSinceEpoch(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives the year. Day 1460 is
  // still in year 3, as its leap day (1459 / 365), and day 1461 opens year 4.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Inverts the 153-day formula: day_of_year 30 gives 0 (March) and 31 gives 1 (April).
  const int64_t month_from_march = (5 * day_of_year + 2) / 153;
  const int64_t day = day_of_year - (153 * month_from_march + 2) / 5 + 1;
  const int64_t month = month_from_march < 10 ? month_from_march + 3 : month_from_march - 9;
  const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

int64_t DayNumberOf(const CivilDate& date) {
  return DaysSinceEpoch(date) - DaysSinceEpoch(kFirstDailyDate) + 1;
}

CivilDate DateOfDayNumber(int64_t day) {
  return DateOfDaysSinceEpoch(DaysSinceEpoch(kFirstDailyDate) + day - 1);
}

CivilDate AddDays(const CivilDate& date, int64_t days) {
  return DateOfDaysSinceEpoch(DaysSinceEpoch(date) + days);
}

std::string FormatDate(const CivilDate& date) {
  char text[16];
  // Fills from the right with leading zeros, so 7 in width 2 becomes "07". Digits beyond the width
  // are dropped.
  const auto put = [&](char* at, int32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      at[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  put(text, date.year, 4);
  text[4] = '-';
  put(text + 5, date.month, 2);
  text[7] = '-';
  put(text + 8, date.day, 2);
  return std::string(text, 10);
}

std::optional<CivilDate> ParseDate(std::string_view text, std::string* why) {
  const auto fail = [&](const std::string& what) -> std::optional<CivilDate> {
    if (why != nullptr) *why = what;
    return std::nullopt;
  };
  const auto digits = [&](size_t from, size_t count, int32_t& out) {
    // Each character is checked first because from_chars accepts a minus sign and stops quietly at
    // a non-digit, so "1x" would read as 1.
    for (size_t i = from; i < from + count; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + from, text.data() + from + count, out).ec == std::errc();
  };
  CivilDate date;
  // The length is tested first, which keeps every later index inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(0, 4, date.year) ||
      !digits(5, 2, date.month) || !digits(8, 2, date.day))
    return fail("\"" + std::string(text) + "\" is not a date written YYYY-MM-DD");
  if (!IsValidDate(date)) return fail("\"" + std::string(text) + "\" is no day of the calendar");
  return date;
}

CivilDate LocalDateOf(std::time_t instant) {
  // The game runs on one thread; localtime's shared result is read at once.
  const std::tm* local = std::localtime(&instant);
  if (local == nullptr) return DateOfDaysSinceEpoch(instant / 86400);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

CivilDate Calendar::Today() const {
  return fixed_ ? *fixed_ : LocalDateOf(std::time(nullptr));
}

}  // namespace game
