// Date formatting: the pattern language with its literal copy of anything
// that is not a directive, month-name and text tests, and the current time.
// TIME_language, HKW_LANGUAGE and TIME_OFFSET are read once per process, so
// the cases that set them run in child processes of their own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "core/time/date_format.h"
#include "core/time/time_routines.h"

namespace {

constexpr const char* kTuesday1430 = "20240305143000000";  // Tuesday 5 March 2024, 14:30
constexpr const char* kSaturday = "20240309000000000";
constexpr const char* kSunday = "20240310000000000";

std::string formdate(const char* text, const char* pattern) {
  char out[256];
  // Filled with a non-zero byte so that the result ends where TIME_formdate itself wrote the
  // terminator, not at a zero that happened to be there.
  std::memset(out, 'x', sizeof out);
  TIME_formdate(text, pattern, out);
  return out;
}

// Gives the present moment moved by `amount` of `unit`; the tests below use 4 with amount 0 for
// plain now, 5 for days and 8 for years. They call it before and after TIME_today and accept
// either text, so a clock tick in between does not fail them.
std::string now_shifted(int unit, long amount) {
  char now[TIME_TEXT_BUFFER_SIZE];
  TIME_find_curr_date(now);
  char shifted[TIME_TEXT_BUFFER_SIZE];
  TIME_timeadd(now, shifted, unit, amount);
  return shifted;
}

// Runs `check` in a fresh process (the death-test child re-runs this test
// from the start), so that process-wide first-use state starts unset.
void expect_in_fresh_process(const std::function<bool()>& check) {
  // The "fast" style would only fork, and the child would inherit a language or offset that an
  // earlier test had already fixed.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Only the exit code decides; the empty pattern matches whatever the child prints.
  EXPECT_EXIT(std::exit(check() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// A failed EXPECT inside the child would not reach the parent process, so checks return a bool and
// write the actual values to stderr, which gtest shows when the exit code is wrong.
bool report(bool ok, const std::string& what) {
  if (!ok) std::fprintf(stderr, "%s\n", what.c_str());
  return ok;
}

}  // namespace

TEST(FormDate, Directives) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"20210101000000000", "%W/%y %2y",              "53/2020 20"},
      {kTuesday1430,        "%Y %M/%D %2.2h:%2.2m",   "2024 3/5 14:30"},
      {kTuesday1430,        "%D/%M %2.2h:%2.2m",      "5/3 14:30"},
      {kTuesday1430,        "#w %D. #M %Y",           "Tuesday 5. March 2024"},
      {kTuesday1430,        "$3w/$.3M",               "Tuesday/Mar"},
      {kTuesday1430,        "%2.2H",                  "15"},
      {kTuesday1430,        "%2Y|%Y|%w|%W",           "24|2024|2|10"},
      {kTuesday1430,        "[%-4D][%05M][%+w][%s]",  "[5   ][00003][+2][0]"},
      {kTuesday1430,        "%10M#-8w|",              "         3Tuesday |"},
      {kTuesday1430,        "at %2",                  "at %2"},
      {kTuesday1430,        "$M#2",                   "March%2"},
      {"2024",              "[#M]",                   "[]"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(formdate(c.text, c.pattern), c.expected) << c.pattern;
}

// After a refused directive scanning goes on, so "%n%D" still ends in the day. There is no escape
// for the percent sign: in "%%Y" the first one is copied because no directive follows it, and the
// second starts %Y. A flag after digits, a second point or a too large number also makes the piece
// literal.
TEST(FormDate, AnythingButFlagsDigitsAndPointIsCopiedLiterally) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"%*D",      "%*D"},
      {"%n%D",     "%n5"},
      {"%ld",      "%ld"},
      {"%s%%Y",    "0%2024"},
      {"%5-2D",    "%5-2D"},
      {"%1.2.3D",  "%1.2.3D"},
      {"%#xD",     "%#xD"},
      {"#*M",      "#*M"},
      {"%100D",    "%100D"},
      {"%.88D",    "%.88D"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(formdate(kTuesday1430, c.pattern), c.expected) << c.pattern;
  // The width is met by 86 blanks and one digit, 87 characters in all; "%100D" in the table is
  // beyond the limit and stays text.
  EXPECT_EQ(formdate(kTuesday1430, "%87D"), std::string(86, ' ') + "5");  // the widest piece
}

TEST(FormDate, NamesStayEnglishWithoutLanguageVariables) {
  expect_in_fresh_process([] {
    unsetenv("TIME_language");
    unsetenv("HKW_LANGUAGE");
    // This first formatted name fixes the language for the whole process, so both variables must
    // be cleared before it.
    const std::string first = format_date(kSaturday, "#w");
    setenv("TIME_language", "NORSK", 1);  // too late: the names are chosen
    const std::string second = format_date(kSunday, "#w #M");
    return report(first == "Saturday" && second == "Sunday March", first + " / " + second);
  });
}

TEST(FormDate, NorwegianNamesAreIsoLatin1AndChosenOnce) {
  expect_in_fresh_process([] {
    setenv("TIME_language", "norsk", 1);
    const std::string saturday = format_date(kSaturday, "#w #M");
    // Removing the variable must not bring English back; the two later calls still expect
    // Norwegian names.
    unsetenv("TIME_language");
    const std::string sunday = format_date(kSunday, "#w");
    const std::string tuesday = format_date(kTuesday1430, "#w %D. #M");
    return report(saturday == "l\xF8rdag mars" && sunday == "s\xF8ndag" && tuesday == "tirsdag 5. mars",
                  saturday + " / " + sunday + " / " + tuesday);
  });
}

TEST(FormDate, HkwLanguageCountsOnlyWhenTimeLanguageIsUnset) {
  expect_in_fresh_process([] {
    unsetenv("TIME_language");
    setenv("HKW_LANGUAGE", "Norwegian", 1);
    const std::string name = format_date(kTuesday1430, "#M");
    return report(name == "mars", name);
  });
  // TIME_language wins merely by being set: its value asks for English, and the Norwegian
  // HKW_LANGUAGE is not consulted.
  expect_in_fresh_process([] {
    setenv("TIME_language", "ENGLISH", 1);
    setenv("HKW_LANGUAGE", "NORSK", 1);
    const std::string name = format_date(kTuesday1430, "#M");
    return report(name == "March", name);
  });
}

TEST(DateTexts, MonthNames) {
  struct Case {
    const char* name;
    int month;
    const char* lowered;
  };
  // clang-format off
  const Case cases[] = {
      {"Mai", 5, "mai"}, {"MAY", 5, "may"}, {"okt", 10, "okt"}, {"Oct.", 10, "oct."}, {"xyz", 0, "xyz"},
      {"JAN", 1, "jan"}, {"Mars", 3, "mars"}, {"ma", 0, "ma"}, {"Nov", 11, "nov"}, {"Desember", 12, "desember"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A writable copy is needed because the call lowers its argument in place, even when no month
    // is found. Endings do not matter ("Oct." is 10), but "ma" gives 0, as it could begin both
    // mars and mai.
    std::string text = c.name;
    EXPECT_EQ(TIME_monthname_to_num(text.data()), c.month) << c.name;
    EXPECT_EQ(text, c.lowered);
  }
}

TEST(DateTexts, LegalAndDigitTexts) {
  std::string today = "today", capital = "Today", digits = "2024", des = "Des", idag = "idag", now = "now";
  EXPECT_EQ(TIME_string_legal(today.data()), 1);
  // The word "today" must be in lower case, whereas the month "Des" below is accepted and comes
  // back as "des".
  EXPECT_EQ(TIME_string_legal(capital.data()), 0);
  EXPECT_EQ(TIME_string_legal(digits.data()), 1);
  EXPECT_EQ(TIME_string_legal(idag.data()), 1);
  EXPECT_EQ(TIME_string_legal(now.data()), 1);
  EXPECT_EQ(TIME_string_legal(des.data()), 1);
  EXPECT_EQ(des, "des");
  // The result is the length when the text is all digits and 0 otherwise, so an empty text cannot
  // be told from a refused one.
  EXPECT_EQ(TIME_string_digit("2024"), 4);
  EXPECT_EQ(TIME_string_digit("2024a"), 0);
  EXPECT_EQ(TIME_string_digit(""), 0);
}

TEST(DateTexts, LowerCaseKeepsIsoLatin1Letters) {
  std::string text = "\xC6\xD8\xC5 ABC \xE6";
  TIME_string_to_lower(text.data());
  EXPECT_EQ(text, "\xE6\xF8\xE5 abc \xE6");
}

TEST(DateOffsets, FieldOffsetsAddInOrder) {
  char text[TIME_TEXT_BUFFER_SIZE] = "20240131";
  // Traced in order: 31 January 2024 plus a year is 31 January 2025, plus a month is 28 February
  // since there is no 31st, minus 1 ms is the 27th at 23:59:59.999. Taking the millisecond first
  // would end on the 28th.
  long offsets[7] = {1, 1, 0, 0, 0, 0, -1};  // +1 year, +1 month, -1 ms
  EXPECT_EQ(TIME_offset_add(text, offsets), 1);
  EXPECT_STREQ(text, "20250227235959999");

  char first[] = "20240305143000000";
  char second[] = "2025";
  long found[7];
  EXPECT_EQ(TIME_find_offset(first, second, found), 1);
  EXPECT_STREQ(first, "2024");  // the longer text is cut to the shorter
  EXPECT_EQ(found[0], 1);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(found[i], 0) << i;
}

TEST(DateToday, KindsWithoutOffset) {
  expect_in_fresh_process([] {
    unsetenv("TIME_OFFSET");
    const std::string before = now_shifted(4, 0);
    char out[TIME_TEXT_BUFFER_SIZE] = "";
    TIME_today(out, 3);
    const std::string after = now_shifted(4, 0);
    const std::string full = out;
    TIME_today(out, 1);
    const std::string date = out;
    TIME_today(out, 2);
    const std::string clock = out;
    // A known text shows that kind 4 leaves the buffer alone.
    std::strcpy(out, "kept");
    TIME_today(out, 4);
    return report((full == before || full == after) && full.substr(14) == "000" && date == full.substr(0, 8) &&
                      clock.size() == 6 && std::string(out) == "kept",
                  full + " " + date + " " + clock + " " + out);
  });
}

TEST(DateToday, OffsetOfOneDayLater) {
  expect_in_fresh_process([] {
    // Digits after the sign are read by position as yyyymmdd: 0 years, 0 months, 1 day. Four
    // digits, as in "+0001", would be a year.
    setenv("TIME_OFFSET", "+00000001", 1);
    const std::string before = now_shifted(5, 1);
    char out[TIME_TEXT_BUFFER_SIZE] = "";
    TIME_today(out, 3);
    const std::string after = now_shifted(5, 1);
    setenv("TIME_OFFSET", "+0001", 1);  // read once: no effect any more
    char again[TIME_TEXT_BUFFER_SIZE] = "";
    TIME_today(again, 3);
    const std::string later = now_shifted(5, 1);
    return report((out == before || out == after) && (again == after || again == later),
                  std::string(out) + " / " + before + " / " + again);
  });
}

TEST(DateToday, OffsetOfOneYearEarlier) {
  expect_in_fresh_process([] {
    setenv("TIME_OFFSET", "-0001", 1);
    const std::string before = now_shifted(8, -1);
    char out[TIME_TEXT_BUFFER_SIZE] = "";
    TIME_today(out, 3);
    const std::string after = now_shifted(8, -1);
    long offsets[7];
    // Both start with values the call must replace: -1 and 0 mean that the field offsets apply and
    // not a single unit with an amount.
    int unit = 0;
    long amount = 1;
    TIME_offset_from_env(offsets, &unit, &amount);
    return report((out == before || out == after) && offsets[0] == -1 && unit == -1 && amount == 0,
                  std::string(out) + " / " + before);
  });
}

TEST(DateToday, NamedTimeMovesByHoursOrSeconds) {
  expect_in_fresh_process([] {
    setenv("TIME_OFFSET", "20200101", 1);  // 8 characters: a whole number of hours
    char out[TIME_TEXT_BUFFER_SIZE] = "";
    TIME_today(out, 1);
    long offsets[7];
    int unit = 0;
    long amount = 0;
    TIME_offset_from_env(offsets, &unit, &amount);
    // Today's date moved by the whole hours from now to the named time.
    const std::string year = std::string(out).substr(0, 4);
    // Kind 1 gives the full 17 characters here, not the 8 it gives without an offset. At 15:20 the
    // way back to the named midnight is some whole days and 15 hours, so today's midnight lands at
    // 09:00 on 31 December 2019; hence two possible years.
    const bool ok = std::strlen(out) == 17 && (year == "2019" || year == "2020") && unit == 4 && amount < 0;
    return report(ok, std::string(out) + " unit " + std::to_string(unit));
  });
  expect_in_fresh_process([] {
    setenv("TIME_OFFSET", "20200101120000", 1);  // 14 characters: seconds
    char out[TIME_TEXT_BUFFER_SIZE] = "";
    TIME_today(out, 3);
    int unit = 0;
    long amount = 0;
    // The field offsets are not wanted here, and null is accepted for them. The amount depends on
    // the moment of the run, so only the unit is checked.
    TIME_offset_from_env(nullptr, &unit, &amount);
    // The amount is a truncated floating-point difference and the clock may
    // tick between the two readings of now: one second either way.
    const std::string text = out;
    const bool near = text == "20200101115959000" || text == "20200101120000000" || text == "20200101120001000";
    return report(unit == 2 && near, text);
  });
}

TEST(DateToday, ShortNamedTimeGivesFieldOffsets) {
  expect_in_fresh_process([] {
    setenv("TIME_OFFSET", "2020", 1);  // at most 6 characters: the year moves to 2020
    char out[TIME_TEXT_BUFFER_SIZE] = "";
    TIME_today(out, 3);
    // Four characters settle only the year; the remaining fields follow the current time and are
    // checked by length alone.
    return report(std::string(out).substr(0, 4) == "2020" && std::strlen(out) == 17, out);
  });
}
