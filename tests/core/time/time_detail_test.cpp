// Time-stamp formats: normalising, parsing and writing the JSON, YAML and
// 17-digit forms, and the exact texts of the parse failures.
#include <gtest/gtest.h>

#include <string>

#include "core/time/time_detail.h"

using namespace TarqTimeDetail;
using std::chrono::milliseconds;

namespace {

// Expects a ParseTimeException (an std::invalid_argument) with this text.
template <typename F>
void expect_parse_failure(F&& f, const std::string& text) {
  // Catching the base class by reference proves the inheritance and keeps the dynamic type for the
  // cast below. An exception of another type passes through and is reported by gtest as a failure
  // of the test.
  try {
    f();
    ADD_FAILURE() << "no exception, expected: " << text;
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(dynamic_cast<const ParseTimeException*>(&e), nullptr);
    EXPECT_EQ(e.what(), text);
  }
}

TimePoint noon_5_march_2024() { return make_tarq_time(2024, 3, 5, 12, 0, 0, 0); }

}  // namespace

TEST(TimeStampNormalize, PadsCutsAndRefuses) {
  // The text is brought to exactly 17 characters: short ones are filled with zeros on the right,
  // and the 20 characters of the third case lose their last three.
  EXPECT_EQ(normalize_tarq_time_string("20240229"), "20240229000000000");
  EXPECT_EQ(normalize_tarq_time_string("2024022912"), "20240229120000000");
  EXPECT_EQ(normalize_tarq_time_string("20240229120000000999"), "20240229120000000");
  expect_parse_failure([] { normalize_tarq_time_string("202402"); },
                       "TARQ time stamp '202402' is too short, it must contain at least 8 digits (yyyymmdd)");
}

TEST(TimeStampTarq, ParsesMillisecondsAndRefusesImpossibleDates) {
  EXPECT_EQ(parse_tarq_timeformat("20240305120000123"), noon_5_march_2024() + milliseconds{123});
  // Milliseconds count only when at least three characters follow the seconds, so the two in "12"
  // are ignored. Three characters are read as a signed number up to the first unfit one: "-12" is
  // subtracted, "12x" gives 12 and "abc" gives 0.
  EXPECT_EQ(parse_tarq_timeformat("2024030512000012"), noon_5_march_2024());
  EXPECT_EQ(parse_tarq_timeformat("20240305120000"), noon_5_march_2024());
  EXPECT_EQ(parse_tarq_timeformat("20240305120000-12"), noon_5_march_2024() - milliseconds{12});
  EXPECT_EQ(parse_tarq_timeformat("2024030512000012x"), noon_5_march_2024() + milliseconds{12});
  EXPECT_EQ(parse_tarq_timeformat("20240305120000abc"), noon_5_march_2024());
  expect_parse_failure([] { parse_tarq_timeformat("20230229000000000"); },
                       "Unable to parse TARQ timeformat '20230229000000000' with specifier '%Y%m%d%H%M%S'");
  EXPECT_FALSE(parse_tarq_timeformat_opt("20230229000000000").has_value());
  // The parser does not pad. These ten digits are refused here, although
  // normalize_tarq_time_string would accept the same length.
  EXPECT_FALSE(parse_tarq_timeformat_opt("2024030512").has_value());
  EXPECT_TRUE(parse_tarq_timeformat_opt("20240229000000000").has_value());
}

TEST(TimeStampJsonYaml, ParseRules) {
  EXPECT_EQ(parse_json_timeformat("2024-03-05T12:00:00Z"), noon_5_march_2024());
  // The fraction is a decimal part of a second, so .5 means 500 ms and not 5.
  EXPECT_EQ(parse_json_timeformat("2024-03-05T12:00:00.5Z"), noon_5_march_2024() + milliseconds{500});
  EXPECT_EQ(parse_json_timeformat("2024-03-05T06:00:00Ztrailing"), make_tarq_time(2024, 3, 5, 6, 0, 0, 0));
  expect_parse_failure([] { parse_json_timeformat("2024-03-05T12:00:00+01:00"); },
                       "Unable to parse JSON timeformat '2024-03-05T12:00:00+01:00' with specifier '%FT%TZ'");
  // The forms differ on a fourth decimal: JSON refuses it, while YAML below cuts .1234 to 123 ms.
  EXPECT_FALSE(parse_json_timeformat_opt("2024-03-05T12:00:00.1234Z").has_value());
  EXPECT_FALSE(parse_json_timeformat_opt("2024-02-30T12:00:00Z").has_value());
  EXPECT_EQ(parse_yaml_timeformat("2024-03-05 12:00:00.1234"), noon_5_march_2024() + milliseconds{123});
  EXPECT_EQ(parse_yaml_timeformat("2024-03-05 12:00:00"), noon_5_march_2024());
  expect_parse_failure([] { parse_yaml_timeformat("2024-03-05 24:00:00"); },
                       "Unable to parse YAML timeformat '2024-03-05 24:00:00' with specifier '%F %T'");
}

// Texts that break off before the seconds are refused without handing them
// to the date parser, which would otherwise convert a seconds value it never
// read (found by fuzzing the YAML reader with "2024-01-01u 00:00:00").
TEST(TimeStampJsonYaml, TextsBreakingOffBeforeTheSecondsAreRefused) {
  for (const char* text : {"2024-01-01u 00:00:00", "2024-01-01 x", "2024-01-01 12", "2024-01-01 12:00:",
                           "2024-01-01 12:00:x", "2024-01-01 :00:00", "2024-01-01"}) {
    SCOPED_TRACE(text);
    expect_parse_failure([&] { parse_yaml_timeformat(text); },
                         std::string("Unable to parse YAML timeformat '") + text + "' with specifier '%F %T'");
  }
  for (const char* text : {"2024-01-01Tu0:00:00Z", "2024-01-01T00:00Z", "2024-01-01T00:00:Z"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_json_timeformat_opt(text).has_value());
  }
  // Eleven and twelve digits end within or right after the minutes. Thirteen leave one digit for
  // the seconds, which is enough, as the last check of this test shows.
  for (const char* text : {"2024010100u000", "20240101000", "202401010000"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse_tarq_timeformat_opt(text).has_value());
  }
  // What the parser took before still parses: runs of blanks between date
  // and time, a bare decimal point as seconds, signs and short fields.
  EXPECT_EQ(parse_yaml_timeformat("2024-3-5 \t 12:0:0"), noon_5_march_2024());
  // The day takes at most two digits, so "0512" splits into day 05 and hour 12 without a blank.
  EXPECT_EQ(parse_yaml_timeformat("2024-03-0512:00:00"), noon_5_march_2024());
  EXPECT_EQ(parse_yaml_timeformat("2024-03-05 12:00:."), noon_5_march_2024());
  EXPECT_EQ(parse_yaml_timeformat("+2024-03-05 12:00:00"), noon_5_march_2024());
  EXPECT_EQ(parse_tarq_timeformat("2024030512000"), noon_5_march_2024());
}

TEST(TimeStampFormat, AllFormsWithAndWithoutMilliseconds) {
  const TimePoint midnight = make_tarq_time(2024, 3, 5, 0, 0, 0, 0);
  // The 17-digit form writes its milliseconds even when they are zero; JSON and YAML leave the
  // fraction out then and otherwise write three digits.
  EXPECT_EQ(to_tarq_timeformat(midnight), "20240305000000000");
  EXPECT_EQ(to_json_timeformat(midnight), "2024-03-05T00:00:00Z");
  EXPECT_EQ(to_yaml_timeformat(midnight), "2024-03-05 00:00:00");
  EXPECT_EQ(to_json_timeformat(midnight + milliseconds{500}), "2024-03-05T00:00:00.500Z");
  EXPECT_EQ(to_yaml_timeformat(midnight + milliseconds{500}), "2024-03-05 00:00:00.500");
  EXPECT_EQ(to_tarq_timeformat(midnight + milliseconds{500}), "20240305000000500");
}

TEST(TimeStampFormat, InstantBeforeTheEpochKeepsItsTimeOfDay) {
  // The split into seconds and milliseconds has to round down: -1 ms is second -1 plus 999 ms.
  // Rounding towards zero would give second 0 and a negative remainder, and so the wrong day.
  const TimePoint before = TimePoint{milliseconds{-1}};
  EXPECT_EQ(to_json_timeformat(before), "1969-12-31T23:59:59.999Z");
  EXPECT_EQ(to_yaml_timeformat(before), "1969-12-31 23:59:59.999");
  EXPECT_EQ(to_tarq_timeformat(before), "19691231235959999");
}

TEST(TimeStampFormat, RoundTripsThroughEveryForm) {
  // The values are the epoch, 5 March 2024 12:00:00.123, an instant before the epoch (30 December
  // 1969 23:59:59.999) and the last millisecond of 2099. Each has to survive to the millisecond.
  for (long long ms : {0LL, 1709640000123LL, -86400001LL, 4102444799999LL}) {
    const TimePoint t{milliseconds{ms}};
    EXPECT_EQ(parse_tarq_timeformat(to_tarq_timeformat(t)), t) << ms;
    EXPECT_EQ(parse_json_timeformat(to_json_timeformat(t)), t) << ms;
    EXPECT_EQ(parse_yaml_timeformat(to_yaml_timeformat(t)), t) << ms;
  }
}

TEST(TimeStampMake, ComposesCalendarFields) {
  EXPECT_EQ(make_tarq_time(1970, 1, 1, 0, 0, 0, 0).time_since_epoch().count(), 0);
  EXPECT_EQ(to_tarq_timeformat(make_tarq_time(2024, 2, 29, 23, 59, 59, 999)), "20240229235959999");
  // Month 13 rolls over into January of the next year; unlike the parsers, this function does not
  // refuse such a field.
  EXPECT_EQ(to_tarq_timeformat(make_tarq_time(2023, 13, 1, 0, 0, 0, 0)), "20240101000000000");
}

TEST(TimeStampDiff, WholeSecondsTruncatedTowardsZero) {
  EXPECT_EQ(diff_tarq_timeformats("20240305120000000", "20240305120001500").count(), 1);
  // The result is second minus first. Here -1500 ms becomes -1, where rounding down would give -2.
  EXPECT_EQ(diff_tarq_timeformats("20240305120001500", "20240305120000000").count(), -1);
  // The arguments are not padded first, so a bare year fails with the parser's own message.
  expect_parse_failure([] { diff_tarq_timeformats("20240305120000000", "2024"); },
                       "Unable to parse TARQ timeformat '2024' with specifier '%Y%m%d%H%M%S'");
}
