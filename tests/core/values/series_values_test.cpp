// Series values at a time text and at an axis offset: interpolation modes,
// half-step look-ahead, periodic folding with wrap, calendar-year folding of
// yearly series, the cursor walk, flagged values and the digit helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/gate/gate_q_penalty.h"
#include "tests/core/series_test_axis.h"

namespace {

// Builds a one-row series. The point count comes from offsets alone, and set_first_row_values then
// reads that many numbers from values, so values must be at least as long as offsets.
TimeSeries series_of(const char* start, int unit, std::vector<int32_t> offsets, std::vector<double> values,
                     int period, int mode) {
  TimeSeries ts(1, 0, 0, start, unit, period, mode, -1, static_cast<int32_t>(offsets.size()), false);
  ts.set_offsets(ts.point_count(), offsets.data());
  ts.set_first_row_values(ts.point_count(), values.data());
  return ts;
}

// The callee gets a valid int for its failure flag even when the test passes none. A test that
// leaves failed out therefore checks the number only and cannot tell a real 0 from a refused
// lookup.
double at_text(const TimeSeries& ts, const char* text, double step_minutes, int32_t* failed = nullptr) {
  int32_t ignored = 0;
  return TARQ_series_value_at_time_text(&ts, text, 0, step_minutes, failed != nullptr ? failed : &ignored);
}

}  // namespace

TEST(SeriesAtTime, OnePointAndOutsideThePoints) {
  // The axis runs in hours (unit 4) from midnight in three steps of one hour, so an axis offset of
  // 2 means 02:00.
  auto sys = system_with_axis("20240101000000000", 4, {1, 1, 1});
  const TimeSeries one = series_of("20240101050000000", 4, {0}, {7}, 0, kInterpolateHoldPrevious);
  // With a single point there is nothing to interpolate or to lie outside of: the value 7 holds a
  // year before the point, and also at axis offset 2, three hours before it.
  EXPECT_EQ(at_text(one, "20230101", 60), 7);
  int32_t cursor = 0;
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &one, 2, 0, &cursor), 7);

  // The points stand at 01:00 and 02:00, so the series does not cover its own start text. Midnight
  // and 03:00 fall on either side of the points, and without a period both give 0 and set failed.
  const TimeSeries ts = series_of("20240101000000000", 4, {1, 2}, {1, 2}, 0, kInterpolateLinear);
  int32_t failed = 0;
  EXPECT_EQ(at_text(ts, "20240101000000000", 60, &failed), 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(at_text(ts, "20240101030000000", 60, &failed), 0);
  EXPECT_EQ(failed, 1);
  // Halfway between the points: 1 + 0.5 * (2 - 1) = 1.5. failed still holds 1 from the call
  // before, so this also proves that a successful lookup writes 0 to it.
  EXPECT_DOUBLE_EQ(at_text(ts, "20240101013000000", 60, &failed), 1.5);
  EXPECT_EQ(failed, 0);
  // The axis variant has no failure flag; outside the points the caller sees only the 0.
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &ts, 0, 0, &cursor), 0);
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &ts, 3, 0, &cursor), 0);

  EXPECT_EQ(TARQ_series_value_at_time_text(nullptr, "2024", 0, 60, &failed), 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), nullptr, 0, 0, &cursor), 0);
  // 00:30 lies between the two points, so the failure here comes from the mode 5 and not from the
  // range.
  const TimeSeries odd = series_of("20240101000000000", 4, {0, 1}, {1, 2}, 0, 5);
  EXPECT_EQ(at_text(odd, "20240101003000000", 60, &failed), 0);
  EXPECT_EQ(failed, 1);
}

TEST(SeriesAtTime, HoldAndNextModes) {
  // Axis and series both count minutes (unit 3) from the same start, so axis offsets compare
  // directly with the point offsets 0, 10 and 20.
  auto sys = system_with_axis("20240101000000000", 3, std::vector<int32_t>(30, 1));
  const TimeSeries hold = series_of("20240101000000000", 3, {0, 10, 20}, {1, 2, 3}, 0, kInterpolateHoldPrevious);
  const TimeSeries next = series_of("20240101000000000", 3, {0, 10, 20}, {1, 2, 3}, 0, kInterpolateTakeNext);
  // The cursor is passed by address and kept between calls, so a walk along the axis can continue
  // from the last point found. It is set back to 0 before another series is read.
  int32_t c = 0;
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &hold, 15, 0, &c), 2);
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &hold, 20, 0, &c), 3);
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &hold, 5, 0, &c), 1);  // going back restarts the cursor
  c = 0;
  // Exactly on a point the next mode takes that point itself, here 2 at offset 10; only past it,
  // at 15, does it move on to the point at 20.
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &next, 10, 0, &c), 2);
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &next, 15, 0, &c), 3);
  // A step of 0 minutes makes the half-step look-ahead zero, so the time text variant must agree
  // with the axis variant at the same minutes.
  EXPECT_EQ(at_text(hold, "20240101001500000", 0), 2);
  EXPECT_EQ(at_text(next, "20240101001500000", 0), 3);
  EXPECT_EQ(at_text(next, "20240101001000000", 0), 2);
}

// Hold and next modes look half a step ahead: with 60-minute steps a moment
// 31 minutes before a point still reads the earlier value, 30 minutes before
// already the later one.
TEST(SeriesAtTime, HalfStepLookAhead) {
  const TimeSeries hold = series_of("20240101000000000", 3, {0, 60, 120}, {1, 2, 3}, 0, kInterpolateHoldPrevious);
  // 29 + 30 = 59 stays before the point at minute 60 and holds 1; one minute later 30 + 30 = 60
  // reaches it and gives 2.
  EXPECT_EQ(at_text(hold, "20240101002900000", 60), 1);
  EXPECT_EQ(at_text(hold, "20240101003000000", 60), 2);
  // Each value equals its offset, so the result shows which minute was read: 30 is the moment
  // itself, while a look-ahead would have given 60.
  const TimeSeries linear = series_of("20240101000000000", 3, {0, 60}, {0, 60}, 0, kInterpolateLinear);
  EXPECT_EQ(at_text(linear, "20240101003000000", 60), 30);  // linear mode looks at the moment itself
}

TEST(SeriesAtTime, PeriodicFoldingAndWrap) {
  auto sys = system_with_axis("20240101000000000", 4, std::vector<int32_t>(48, 1));
  // The period of 24 hours is longer than the span of the points, 0 to 12, which leaves a gap from
  // 12 to 24 that must be bridged to the first point of the next period.
  const TimeSeries hold = series_of("20240101000000000", 4, {0, 12}, {10, 20}, 24, kInterpolateHoldPrevious);
  const TimeSeries next = series_of("20240101000000000", 4, {0, 12}, {10, 20}, 24, kInterpolateTakeNext);
  const TimeSeries linear = series_of("20240101000000000", 4, {0, 12}, {10, 20}, 24, kInterpolateLinear);
  int32_t c = 0;
  // Offset 30 folds to 30 - 24 = 6, so the result must match the value at offset 6 inside the
  // first period.
  EXPECT_DOUBLE_EQ(TARQ_series_value_at_offset(sys.get(), &linear, 30, 0, &c), linear.linear_value_at(0, 6));
  c = 0;
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &hold, 30, 0, &c), 10);
  // 23 lies in the gap from the last point to the next period: wrapped.
  c = 0;
  // Hold keeps the last point, 20 from offset 12, through the gap, while next already takes the 10
  // that returns at offset 24.
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &hold, 23, 0, &c), 20);
  c = 0;
  EXPECT_EQ(TARQ_series_value_at_offset(sys.get(), &next, 23, 0, &c), 10);
  // The wrapped segment runs from 20 at offset 12 to 10 at offset 24, so 18 gives 20 - 10 * 6 / 12
  // = 15. The cursor is not reset after offset 23, so this is a step back as well.
  EXPECT_DOUBLE_EQ(TARQ_series_value_at_offset(sys.get(), &linear, 18, 0, &c), 15);
  // Far from the points the folding still lands on the same point.
  EXPECT_DOUBLE_EQ(at_text(linear, "21240101060000000", 0), linear.linear_value_at(0, 6));
  // A century before the start the distance is negative; folding must still bring it into 0 to 24,
  // here to hour 6, instead of leaving a negative remainder.
  EXPECT_DOUBLE_EQ(at_text(linear, "19240101060000000", 0), linear.linear_value_at(0, 6));
}

// A yearly series in days folds by calendar years: from a leap-year start a
// query one calendar year later lands on the same calendar day.
TEST(SeriesAtTime, YearlySeriesFollowsTheCalendar) {
  std::vector<int32_t> days(365);
  std::vector<double> values(365);
  // Each value is its own day number, so a result names the day that was read.
  for (int32_t d = 0; d < 365; ++d) values[d] = days[d] = d;
  const TimeSeries yearly = series_of("20240101000000000", 5, days, values, 365, kInterpolateLinear);
  // 10 February is day 31 + 9 = 40. From 1 January 2024 it is 366 + 40 = 406 days to this date,
  // and folding by a plain 365 would give 41.
  EXPECT_DOUBLE_EQ(at_text(yearly, "20250210000000000", 0), 40);  // 10 February
  // Before the start: the date lies 325 days back, and -325 + 365 = 40. No leap day is crossed, so
  // a plain fold would agree here.
  EXPECT_DOUBLE_EQ(at_text(yearly, "20230210000000000", 0), 40);
  EXPECT_DOUBLE_EQ(at_text(yearly, "20240210000000000", 0), 40);
}

TEST(SeriesAtTime, OffsetsConvertBetweenUnitsAndScenarioRows) {
  auto sys = system_with_axis("20240101000000000", 3, std::vector<int32_t>(10, 60));
  // The last argument makes the series keep a row for each of its two scenarios. Row 1 holds the
  // values of row 0 plus 100, so a result shows which row was read.
  TimeSeries hours(2, 0, 0, "20240101000000000", 4, 0, kInterpolateLinear, -1, 2, true);
  hours.set_point(0, 0, 0, 0);
  hours.set_point(1, 0, 2, 20);
  hours.set_point(0, 1, 0, 100);
  hours.set_point(1, 1, 2, 120);
  int32_t c = 0;
  // 90 axis minutes are 1.5 hours in the unit of the series: 20 * 1.5 / 2 = 15, and 115 from row
  // 1. Scenario 7 has no row and falls back to row 0.
  EXPECT_DOUBLE_EQ(TARQ_series_value_at_offset(sys.get(), &hours, 90, 0, &c), 15);
  c = 0;
  EXPECT_DOUBLE_EQ(TARQ_series_value_at_offset(sys.get(), &hours, 90, 1, &c), 115);
  c = 0;
  EXPECT_DOUBLE_EQ(TARQ_series_value_at_offset(sys.get(), &hours, 90, 7, &c), 15);  // row rule
}

TEST(SeriesFlags, ValuesUnderFlags) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto pair = TARQ_flagged_series_new();
  EXPECT_EQ(TARQ_series_pair_value(nullptr, 0, 0), kValueNotGiven);
  // A new pair holds neither series and reads as not given, just like a null pair.
  EXPECT_EQ(TARQ_series_pair_value(pair.get(), 0, 0), kValueNotGiven);
  pair->values = std::make_unique<TimeSeries>(series_of("2024", 4, {0, 1}, {5, 6}, 0, -1));
  EXPECT_EQ(TARQ_series_pair_value(pair.get(), 1, 0), 6);
  // At step 0 the flag is NaN, which counts as on; at step 1 it is 0, which hides the value 6 that
  // was readable before the flags were added.
  pair->flags = std::make_unique<TimeSeries>(series_of("2024", 4, {0, 1}, {nan, 0}, 0, -1));
  EXPECT_EQ(TARQ_series_pair_value(pair.get(), 0, 0), 5);
  EXPECT_EQ(TARQ_series_pair_value(pair.get(), 1, 0), kValueNotGiven);
  EXPECT_EQ(TARQ_flagged_series_value(pair->values.get(), pair->flags.get(), 0, 0), 5);
  EXPECT_EQ(TARQ_flagged_series_value(pair->values.get(), pair->flags.get(), 1, 0), kValueNotGiven);
  EXPECT_EQ(TARQ_flagged_series_value(nullptr, nullptr, 1, 0), kValueNotGiven);
  // Without a flag series the value stands, but without a value series the result is not given.
  EXPECT_EQ(TARQ_flagged_series_value(pair->values.get(), nullptr, 1, 0), 6);

  const double array[] = {1.5, 2.5};
  // Any non-null address will do as the owner here; the calls below differ only in whether it is
  // null.
  int owner = 0;
  EXPECT_EQ(TARQ_indexed_value_or_unset(&owner, array, 1, 1), 2.5);
  // The third argument is the index and the fourth the flag: with the flag at 0 the stored 2.5 is
  // not returned.
  EXPECT_EQ(TARQ_indexed_value_or_unset(&owner, array, 1, 0), kValueNotGiven);
  EXPECT_EQ(TARQ_indexed_value_or_unset(nullptr, array, 1, 1), kValueNotGiven);
  EXPECT_TRUE(TARQ_series_given_and_flag_on(&owner, nullptr, 0, 0));
  EXPECT_TRUE(TARQ_series_given_and_flag_on(&owner, pair->flags.get(), 0, 0));
  EXPECT_FALSE(TARQ_series_given_and_flag_on(&owner, pair->flags.get(), 1, 0));
  // A missing flag series counts as on, yet a missing owner still gives false.
  EXPECT_FALSE(TARQ_series_given_and_flag_on(nullptr, nullptr, 0, 0));
}

// A count read from a series is cast only when it is a number an int holds:
// a step not given (1e40, NaN) and a number beyond an int give none.
TEST(SeriesFlags, WholeValuesOfACountSeries) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const TimeSeries counts =
      series_of("2024", 4, {0, 1, 2, 3, 4, 5}, {3.7, -2.5, kValueNotGiven, nan, 1e12, -1e12}, 0, -1);
  // The cast cuts toward zero: 3.7 becomes 3 and -2.5 becomes -2, not -3.
  EXPECT_EQ(TARQ_series_whole_value(&counts, 0, 0), 3);
  EXPECT_EQ(TARQ_series_whole_value(&counts, 1, 0), -2);
  // Steps 2 to 5 are refused for their values, steps 6 and -1 because they lie outside the six
  // points.
  for (int t : {2, 3, 4, 5, 6, -1}) EXPECT_EQ(TARQ_series_whole_value(&counts, t, 0), std::nullopt) << t;
  EXPECT_EQ(TARQ_series_whole_value(nullptr, 0, 0), std::nullopt);
}

TEST(SeriesDigits, ReadAndWriteDigitFields) {
  EXPECT_EQ(TARQ_digits_value("2024", 0, 3), 2024);
  // Both positions are counted from 0 and included: characters 3 and 4 of "x2024" are "24". A last
  // position before the first is an empty field and gives 0.
  EXPECT_EQ(TARQ_digits_value("x2024", 3, 4), 24);
  EXPECT_EQ(TARQ_digits_value("2024", 3, 0), 0);
  // An array and not a literal pointer, because the digits are written in place. The letters at
  // both ends show whether a write leaves positions 1 to 4.
  char field[] = "abcdef";
  TARQ_put_digits(7, field, 1, 4);
  EXPECT_STREQ(field, "a0007f");
  // More digits than the field: the lowest digits, nothing written outside.
  TARQ_put_digits(123456, field, 1, 4);
  EXPECT_STREQ(field, "a3456f");
}

TEST(SeriesFlags, GatePenaltyFlag) {
  tarq_sys sys(nullptr);
  ObjectRecord gate{};
  gate.kind = HKW_GATE;
  ObjectRecord reservoir{};
  reservoir.kind = HKW_RESERVOIR;
  const TimeSeries penalty = series_of("2024", 4, {0, 1}, {5, 5}, 0, -1);
  const TimeSeries flags = series_of("2024", 4, {0, 1}, {1, 0}, 0, -1);
  // The two settings differ on purpose, so the last argument of the calls below, 1 or 2, decides
  // the result when all else is equal.
  sys.settings->gate_min_q_penalty_flag = 1;
  sys.settings->gate_max_q_penalty_flag = 0;
  EXPECT_TRUE(TARQ_gate_q_penalty_flag_on(&sys, &gate, &penalty, nullptr, nullptr, 0, 0, 1));
  EXPECT_TRUE(TARQ_gate_q_penalty_flag_on(&sys, &gate, &penalty, &flags, nullptr, 0, 0, 1));
  // The penalty is given and the setting is on, but the flag series is 0 at step 1, and that is
  // enough to switch the penalty off.
  EXPECT_FALSE(TARQ_gate_q_penalty_flag_on(&sys, &gate, &penalty, &flags, nullptr, 1, 0, 1));
  EXPECT_FALSE(TARQ_gate_q_penalty_flag_on(&sys, &gate, nullptr, nullptr, nullptr, 0, 0, 1));
  EXPECT_FALSE(TARQ_gate_q_penalty_flag_on(&sys, &gate, &penalty, nullptr, nullptr, 0, 0, 2));
  EXPECT_FALSE(TARQ_gate_q_penalty_flag_on(&sys, &gate, &penalty, nullptr, nullptr, 0, 0, 3));
  // Same arguments as the first call except for the object kind: the flag is on for a gate only,
  // not for a reservoir.
  EXPECT_FALSE(TARQ_gate_q_penalty_flag_on(&sys, &reservoir, &penalty, nullptr, nullptr, 0, 0, 1));
}
