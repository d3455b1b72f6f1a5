// The daily's calendar: day numbers from local dates, across daylight-saving changes in two time
// zones, leap days and the year's end, and reading dates from the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "game/daily/calendar.h"

namespace {

using game::CivilDate;

// Runs the test body in a time zone and puts the process's own back afterwards.
class InTimeZone {
 public:
  explicit InTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~InTimeZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

// The instant of a UTC date and hour.
std::time_t UtcInstant(const CivilDate& date, int hour) {
  return static_cast<std::time_t>(game::DaysSinceEpoch(date) * 86400 + hour * 3600);
}

struct ZoneCase {
  const char* zone;
  CivilDate springForward;  // the local date with 23 hours
  CivilDate fallBack;       // the local date with 25 hours
};

class DayNumberAcrossClockChanges : public testing::TestWithParam<ZoneCase> {};

// Walks the local clock in quarter hours over a month around each change: the day number only
// ever goes up by one, at local midnight, and each date lasts as many hours as the zone gives it.
TEST_P(DayNumberAcrossClockChanges, EveryDateOnceWithItsOwnLength) {
  const ZoneCase& zc = GetParam();
  InTimeZone zone(zc.zone);
  for (const CivilDate& change : {zc.springForward, zc.fallBack}) {
    std::map<int64_t, int> quarters_of_day;
    const std::time_t from = UtcInstant(game::AddDays(change, -15), 0);
    const std::time_t to = UtcInstant(game::AddDays(change, 15), 0);
    int64_t last = 0;
    for (std::time_t t = from; t < to; t += 900) {
      const CivilDate date = game::LocalDateOf(t);
      const int64_t day = game::DayNumberOf(date);
      if (last != 0 && day != last) {
        ASSERT_EQ(day, last + 1) << zc.zone << " at " << t;
        const std::tm* local = std::localtime(&t);
        EXPECT_EQ(local->tm_hour, 0) << zc.zone << ": the day changed away from midnight";
        EXPECT_EQ(local->tm_min, 0);
      }
      EXPECT_EQ(game::DateOfDayNumber(day), date);
      last = day;
      ++quarters_of_day[day];
    }
    // Drop the two partial days at the ends of the walk.
    quarters_of_day.erase(quarters_of_day.begin());
    quarters_of_day.erase(std::prev(quarters_of_day.end()));
    for (const auto& [day, quarters] : quarters_of_day) {
      const CivilDate date = game::DateOfDayNumber(day);
      const int hours = date == zc.springForward ? 23 : date == zc.fallBack ? 25 : 24;
      EXPECT_EQ(quarters, hours * 4) << zc.zone << " " << game::FormatDate(date);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, DayNumberAcrossClockChanges,
                         testing::Values(ZoneCase{"America/New_York", {2027, 3, 14}, {2027, 11, 7}},
                                         ZoneCase{"Europe/London", {2027, 3, 28}, {2027, 10, 31}}),
                         [](const auto& info) {
                           std::string name = info.param.zone;
                           for (char& c : name)
                             if (c == '/') c = '_';
                           return name;
                         });

// The number counts dates, whatever their length: day after day in order, no day repeated or
// skipped, through leap days, century years and year ends, for thirty years from the first.
TEST(DayNumber, CountsEveryDateOnceFromTheFirst) {
  EXPECT_EQ(game::DayNumberOf(game::kFirstDailyDate), 1);
  CivilDate date = game::kFirstDailyDate;
  for (int64_t day = 1; day <= 366 * 30; ++day) {
    ASSERT_EQ(game::DayNumberOf(date), day) << game::FormatDate(date);
    ASSERT_EQ(game::DateOfDayNumber(day), date);
    // The next date by the calendar's own rules.
    if (date.day < game::DaysInMonth(date.year, date.month)) {
      ++date.day;
    } else if (date.month < 12) {
      date = {date.year, date.month + 1, 1};
    } else {
      date = {date.year + 1, 1, 1};
    }
  }
}

TEST(DayNumber, NextDateAcrossTheEdges) {
  struct Case {
    CivilDate date, next;
  };
  for (const Case& c : {
           Case{{2028, 2, 28}, {2028, 2, 29}},  // leap day
           Case{{2028, 2, 29}, {2028, 3, 1}},
           Case{{2027, 2, 28}, {2027, 3, 1}},   // no leap day
           Case{{2100, 2, 28}, {2100, 3, 1}},   // a century is no leap year...
           Case{{2400, 2, 28}, {2400, 2, 29}},  // ...unless it divides by 400
           Case{{2026, 12, 31}, {2027, 1, 1}},  // the year's end
           Case{{2026, 11, 30}, {2026, 12, 1}},
       }) {
    EXPECT_EQ(game::AddDays(c.date, 1), c.next) << game::FormatDate(c.date);
    EXPECT_EQ(game::DayNumberOf(c.next), game::DayNumberOf(c.date) + 1);
  }
  // Before the first daily there is none.
  EXPECT_EQ(game::DayNumberOf({2026, 11, 30}), 0);
}

TEST(ParseDate, ReadsOnlyRealDatesWrittenInFull) {
  struct Case {
    const char* text;
    std::optional<CivilDate> date;
    const char* why;
  };
  for (const Case& c : {
           Case{"2026-12-30", CivilDate{2026, 12, 30}, ""},
           Case{"2028-02-29", CivilDate{2028, 2, 29}, ""},
           Case{"2027-02-29", std::nullopt, "\"2027-02-29\" is no day of the calendar"},
           Case{"2026-13-01", std::nullopt, "\"2026-13-01\" is no day of the calendar"},
           Case{"2026-12-00", std::nullopt, "\"2026-12-00\" is no day of the calendar"},
           Case{"2026-1-5", std::nullopt, "\"2026-1-5\" is not a date written YYYY-MM-DD"},
           Case{"2026/12/30", std::nullopt, "\"2026/12/30\" is not a date written YYYY-MM-DD"},
           Case{"2026-12-3x", std::nullopt, "\"2026-12-3x\" is not a date written YYYY-MM-DD"},
           Case{"+026-12-30", std::nullopt, "\"+026-12-30\" is not a date written YYYY-MM-DD"},
           Case{"", std::nullopt, "\"\" is not a date written YYYY-MM-DD"},
       }) {
    std::string why;
    EXPECT_EQ(game::ParseDate(c.text, &why), c.date) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
  EXPECT_EQ(game::FormatDate({2027, 1, 5}), "2027-01-05");
}

TEST(Calendar, AFixedDateStaysUntilMoved) {
  game::Calendar calendar;
  calendar.SetToday({2026, 12, 31});
  EXPECT_EQ(calendar.Today(), (CivilDate{2026, 12, 31}));
  calendar.MoveDays(1);
  EXPECT_EQ(calendar.Today(), (CivilDate{2027, 1, 1}));
  calendar.MoveDays(-3);
  EXPECT_EQ(calendar.Today(), (CivilDate{2026, 12, 29}));
}

}  // namespace
