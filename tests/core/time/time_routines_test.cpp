// Date routines: differences and shifts of time texts, calendar numbers,
// ISO weeks and the validity check of time texts.
#include <gtest/gtest.h>

#include <date/date.h>
#include <date/iso_week.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/time/time_routines.h"

namespace {

// Returns what TIME_timeadd wrote. The buffer starts with a marker word, so a call that writes
// nothing can be told from one that writes a time.
std::string shifted(const char* text, int unit, long amount) {
  char out[TIME_TEXT_BUFFER_SIZE] = "untouched";
  TIME_timeadd(text, out, unit, amount);
  return out;
}

// The two times lie 30.5 hours apart, which gives the difference tests a fraction in hours, days
// and weeks.
constexpr const char* kNewYear = "20210101000000000";
constexpr const char* kNextDay0630 = "20210102063000000";

}  // namespace

// The result is the second time minus the first, in the unit asked for: 1 is milliseconds, 2
// seconds, 3 minutes, 4 hours, 5 days and 6 weeks. Fractions are kept, so 30.5 hours is 30.5 / 24
// days.
TEST(TimeDiff, UnitsAndSign) {
  EXPECT_DOUBLE_EQ(TIME_timediff(kNewYear, kNextDay0630, 4), 30.5);
  EXPECT_DOUBLE_EQ(TIME_timediff(kNewYear, kNextDay0630, 3), 1830.0);
  EXPECT_DOUBLE_EQ(TIME_timediff(kNewYear, kNextDay0630, 2), 30.5 * 3600);
  EXPECT_DOUBLE_EQ(TIME_timediff(kNewYear, kNextDay0630, 1), 30.5 * 3600000);
  EXPECT_DOUBLE_EQ(TIME_timediff(kNewYear, kNextDay0630, 5), 30.5 / 24);
  EXPECT_DOUBLE_EQ(TIME_timediff(kNewYear, kNextDay0630, 6), 30.5 / 168);
  EXPECT_DOUBLE_EQ(TIME_timediff(kNextDay0630, kNewYear, 4), -30.5);
  EXPECT_DOUBLE_EQ(TIME_timediff(kNextDay0630, kNewYear, 3), -1830.0);
  // Months (7) and years (8) have no fixed length and give 0 here, although TIME_timeadd accepts
  // them. A caller cannot tell this 0 from that of two equal times.
  for (int unit : {0, 7, 8, 9}) EXPECT_EQ(TIME_timediff(kNewYear, kNextDay0630, unit), 0.0) << unit;
}

TEST(TimeDiff, ShortTextsAndOutOfRangeHours) {
  // Missing trailing fields count as 0.
  EXPECT_DOUBLE_EQ(TIME_timediff("20210101", "2021010206", 4), 30.0);
  // An hour of 25 drops the whole-hour part; only minutes and below count.
  EXPECT_DOUBLE_EQ(TIME_timediff("20210101000000000", "20210105253000000", 3), 30.0);
  // A leap day and the millisecond field.
  EXPECT_DOUBLE_EQ(TIME_timediff("20240228000000000", "20240301000000000", 5), 2.0);
  EXPECT_DOUBLE_EQ(TIME_timediff("20210101000000000", "20210101000000250", 1), 250.0);
  EXPECT_DOUBLE_EQ(TIME_timediff(nullptr, nullptr, 4), 0.0);
}

TEST(TimeDiff, HourDiffRefusesHoursOutsideTheDay) {
  // The odd starting value shows that the function writes its output, also when it refuses.
  long hours = 99;
  // Hour 24 is accepted as the end of the day: one day plus 24 hours is 48. A return of 1 means
  // the hours were valid; an hour of -1 returns 0 and sets the difference to 0.
  EXPECT_EQ(TIME_hourdiff(2021, 1, 1, 0, 2021, 1, 2, 24, &hours), 1);
  EXPECT_EQ(hours, 48);
  EXPECT_EQ(TIME_hourdiff(2021, 1, 1, -1, 2021, 1, 2, 0, &hours), 0);
  EXPECT_EQ(hours, 0);
  long days = 0;
  // Here the later date comes first and the result is positive, the other way round from
  // TIME_hourdiff above. February 2024 has 29 days.
  TIME_daydiff(2024, 3, 1, 2024, 2, 1, &days);
  EXPECT_EQ(days, 29);
}

// Months and years move the calendar fields and then cut the day to the length of the new month:
// 31 January 2021 plus 25 months is 28 February 2023. The smaller units carry and borrow through
// the fields: half past midnight less 3601 seconds falls on the day before, at 23:29:59.
TEST(TimeAdd, CalendarCases) {
  struct Case {
    const char* text;
    int unit;
    long amount;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"20240131120000000", 7,  1,        "20240229120000000"},  // month onto a shorter month
      {"20240229000000000", 8,  1,        "20250228000000000"},  // leap day plus a year
      {"20210101000000000", 1, -1,        "20201231235959999"},  // borrow through every field
      {"20210101000000000", 6,  1,        "20210108000000000"},
      {"20201231235959999", 1,  1,        "20210101000000000"},  // carry through every field
      {"20210101000000000", 1,  7200001,  "20210101020000001"},
      {"20210101003000500", 2, -3601,     "20201231232959500"},
      {"20210101000000000", 3,  1500,     "20210102010000000"},
      {"20210101000000000", 3, -1,        "20201231235900000"},
      {"20210101000000000", 4, -25,       "20201230230000000"},
      {"20210101000000000", 5,  365,      "20220101000000000"},
      {"20210315101112013", 7, -3,        "20201215101112013"},
      {"20210131000000000", 7,  25,       "20230228000000000"},
      {"20210131000000000", 7, -11,       "20200229000000000"},
      {"20210131000000000", 7,  0,        "20210131000000000"},
      {"2021",              7,  1,        "20210100000000000"},  // month 0 steps to 1 first
      {"20210101",          4,  1,        "20210101010000000"},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(shifted(c.text, c.unit, c.amount), c.expected) << c.text << " unit " << c.unit << " by " << c.amount;
  }
}

// With a unit it does not know the function does not write at all, so a caller has to give the
// output a value beforehand.
TEST(TimeAdd, UnknownUnitLeavesOutputUntouched) {
  for (int unit : {0, 9, -1}) EXPECT_EQ(shifted(kNewYear, unit, 1), "untouched") << unit;
}

TEST(TimeAdd, WritesAtMostOneTimeTextBuffer) {
  // The four bytes past the buffer size are guards: the 'x' right behind the buffer must survive
  // the call.
  char out[TIME_TEXT_BUFFER_SIZE + 4];
  std::memset(out, 'x', sizeof out);
  // A five-digit year makes the text one character longer than the usual 17, so its end is cut to
  // leave room for the terminator.
  TIME_timeadd("99991231000000000", out, 8, 1);  // year 10000 does not fit
  EXPECT_EQ(out[TIME_TEXT_BUFFER_SIZE - 1], '\0');
  EXPECT_EQ(out[TIME_TEXT_BUFFER_SIZE], 'x');
}

// A positive code tells how fine the text is: 1 for a day, then 2 to 5 for hour, minute, second
// and millisecond. A negative code names the field that is out of range, from -1 for the year to
// -7 for the milliseconds. 0 means a length that ends inside a field, such as 9 or 11 characters.
// Hour 24 is refused here, unlike in TIME_hourdiff.
TEST(TimeCheckDate, Codes) {
  struct Case {
    const char* text;
    int code;
  };
  // clang-format off
  const Case cases[] = {
      {"20240229",          1},
      {"20230229",         -3},
      {"2023022824",       -4},
      {"20230228000000999", -7},
      {"20230228000000050", 5},
      {"202302280",         0},
      {"20230228001",       0},
      {"2023022800001",     0},
      {"2023022800",        2},
      {"202302280000",      3},
      {"20230228000000",    4},
      {"202302280000001",   5},
      {"09990101",         -1},
      {"20231301",         -2},
      {"20230100",         -3},
      {"202301010060",     -5},
      {"20230101000060",   -6},
      {"",                 -1},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(TIME_check_date(c.text), c.code) << '"' << c.text << '"';
}

// An ISO week belongs to the year that holds its Thursday, and shift is what to add to the
// calendar year to get that year. 1 January 2021 is a Friday, so it is in week 53 of 2020; 30
// December 2024 is a Monday in week 1 of 2025.
TEST(TimeWeekNo, IsoWeekEdges) {
  int weekday = 0, week = 0, shift = 0;
  TIME_weekno(2021, 1, 1, &weekday, &week, &shift);
  EXPECT_EQ(weekday, 5);
  EXPECT_EQ(week, 53);
  EXPECT_EQ(shift, -1);
  TIME_weekno(2024, 12, 30, &weekday, &week, &shift);
  EXPECT_EQ(weekday, 1);
  EXPECT_EQ(week, 1);
  EXPECT_EQ(shift, 1);
}

TEST(TimeWeekNo, AgreesWithIsoCalendarOverFiftyYears) {
  using namespace date;
  for (sys_days d = sys_days{year{1990} / 1 / 1}; d < sys_days{year{2040} / 1 / 1}; d += days{1}) {
    const year_month_day ymd{d};
    // The date library's own ISO calendar serves as the reference for each day.
    const iso_week::year_weeknum_weekday iso{d};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    int weekday = 0, week = 0, shift = 0;
    TIME_weekno(y, m, dd, &weekday, &week, &shift);
    ASSERT_EQ(week, static_cast<int>(static_cast<unsigned>(iso.weeknum()))) << y << '-' << m << '-' << dd;
    // The week number alone is ambiguous around New Year, so the year it belongs to is compared as
    // well.
    ASSERT_EQ(y + shift, static_cast<int>(iso.year())) << y << '-' << m << '-' << dd;
    ASSERT_EQ(weekday, static_cast<int>(static_cast<unsigned>(iso.weekday()))) << y << '-' << m << '-' << dd;
  }
}

TEST(TimeCalendar, MonthLengthsAndLeapYears) {
  // Century years are leap years only when 400 divides them, hence 28 days in 1900 and 29 in 2000.
  // A month outside 1 to 12 gives -1.
  EXPECT_EQ(TIME_num_day_month(1900, 2), 28);
  EXPECT_EQ(TIME_num_day_month(2000, 2), 29);
  EXPECT_EQ(TIME_num_day_month(2023, 4), 30);
  EXPECT_EQ(TIME_num_day_month(2024, 13), -1);
  EXPECT_EQ(TIME_num_day_month(2024, 0), -1);
  EXPECT_EQ(TIME_leap(1900), 0);
  EXPECT_EQ(TIME_leap(2000), 1);
  EXPECT_EQ(TIME_leap(2024), 1);
  EXPECT_EQ(TIME_leap(2023), 0);
}

TEST(TimeCalendar, JulianDayNumbersRoundTrip) {
  EXPECT_EQ(TIME_JUL_tojul(2000, 1, 1), 2451545);
  // This count starts at 0 for Monday, while TIME_weekno and TIME_dayno give Monday as 1.
  EXPECT_EQ(TIME_JUL_dayofweek(2451545), 5);  // Saturday
  using namespace date;
  // Weekly steps keep the loop short while it covers 800 years, two full cycles of the Gregorian
  // calendar.
  for (sys_days d = sys_days{year{1601} / 1 / 1}; d < sys_days{year{2401} / 1 / 1}; d += days{7}) {
    const year_month_day ymd{d};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const long jdn = TIME_JUL_tojul(y, m, dd);
    // sys_days counts from 1 January 1970, whose Julian day number is 2440588.
    ASSERT_EQ(jdn, d.time_since_epoch().count() + 2440588L) << y << '-' << m << '-' << dd;
    int y2 = 0, m2 = 0, d2 = 0;
    TIME_JUL_fromjul(jdn, &y2, &m2, &d2);
    ASSERT_EQ(y2 * 10000 + m2 * 100 + d2, y * 10000 + m * 100 + dd);
  }
}

TEST(TimeCalendar, DayNumbers) {
  int weekday = 0, day_of_year = 0;
  long since_1900 = 0;
  // The weekday is returned as well as stored. The day count since 1900 starts at 1 and not 0,
  // which is why the last check of this test adds 1 to the difference of the Julian day numbers.
  EXPECT_EQ(TIME_dayno(1900, 1, 1, &weekday, &day_of_year, &since_1900), 1);  // a Monday
  EXPECT_EQ(since_1900, 1);
  EXPECT_EQ(day_of_year, 1);
  EXPECT_EQ(TIME_dayno(2024, 12, 31, &weekday, &day_of_year, &since_1900), 2);
  EXPECT_EQ(weekday, 2);
  EXPECT_EQ(day_of_year, 366);
  EXPECT_EQ(since_1900, TIME_JUL_tojul(2024, 12, 31) - TIME_JUL_tojul(1900, 1, 1) + 1);
}

TEST(TimeCalendar, HourAddCrossesDaysBothWays) {
  int y = 0, m = 0, d = 0, h = 0;
  // One hour reaches midnight of 29 February, and the other 24 pass over the leap day.
  TIME_houradd(2024, 2, 28, 23, &y, &m, &d, &h, 25);
  EXPECT_EQ(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + " " + std::to_string(h),
            "2024-3-1 0");
  TIME_houradd(2024, 3, 1, 0, &y, &m, &d, &h, -1);
  EXPECT_EQ(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + " " + std::to_string(h),
            "2024-2-29 23");
}

// However large the amount, a shift never overflows: a time moved beyond
// the years a time text holds stops at its first or last hour (month,
// year); the parts below the hour keep what the amount gives them.
TEST(TimeAdd, AmountsBeyondTheYearsOfATextStopAtItsEnds) {
  constexpr long kMost = std::numeric_limits<long>::max();
  constexpr long kLeast = std::numeric_limits<long>::min();
  struct Row {
    // For units 1 to 3 the expected texts stop after the hour, because the minutes and below
    // depend on the amount. Units 7 and 8 keep day 1 and midnight, so the largest month shift ends
    // on 1 December.
    int unit;
    const char* after_most;   // the beginning of the text after the largest amount
    const char* after_least;  // after the smallest
  };
  // Year 0 is written "%4d", as every year is.
  const Row rows[] = {
      {1, "9999123123", "   0010100"}, {2, "9999123123", "   0010100"}, {3, "9999123123", "   0010100"},
      {4, "99991231230000000", "   00101000000000"}, {5, "99991231230000000", "   00101000000000"},
      {6, "99991231230000000", "   00101000000000"}, {7, "99991201000000000", "   00101000000000"},
      {8, "99990101000000000", "   00101000000000"},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(shifted(kNewYear, row.unit, kMost).starts_with(row.after_most)) << row.unit;
    EXPECT_TRUE(shifted(kNewYear, row.unit, kLeast).starts_with(row.after_least)) << row.unit;
    // The length stays 17 at both ends, since the blanks in front of year 0 fill its four places.
    EXPECT_EQ(shifted(kNewYear, row.unit, kMost).size(), 17u) << row.unit;
  }
  int y = 0, m = 0, d = 0, h = 0;
  TIME_houradd(2021, 1, 1, 0, &y, &m, &d, &h, kMost);
  EXPECT_EQ((std::vector<int>{y, m, d, h}), (std::vector<int>{9999, 12, 31, 23}));
  TIME_houradd(2021, 1, 1, 0, &y, &m, &d, &h, kLeast);
  EXPECT_EQ((std::vector<int>{y, m, d, h}), (std::vector<int>{0, 1, 1, 0}));
  // Day numbers far out are taken at the bound, not overflowed.
  TIME_JUL_fromjul(kMost, &y, &m, &d);
  int y2 = 0;
  // Both amounts lie past the bound, so they must come out as the same year. The shift by 38 needs
  // a long of 64 bits.
  TIME_JUL_fromjul(1L << 38, &y2, &m, &d);
  EXPECT_EQ(y, y2);
}
