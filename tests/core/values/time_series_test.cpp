// TimeSeries and FlaggedSeries: row rule, copies and equality, points from
// time texts, history statistics, markers and flags, midnight start and the
// conversion of offsets to minutes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/values/time_series.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// Hourly series from 1 January 2024 with the given row-0 values at 0, 1, 2...
TimeSeries hourly(std::vector<double> values, int32_t scenarios = 1, bool dependent = false) {
  // The scenario count is only a request: with dependent false the series keeps one row. The fill
  // loop therefore asks scenario_count() for its bound. Row s holds the given value plus 100 * s,
  // so 102 means value 2 in row 1.
  TimeSeries ts(scenarios, 0, 0, "20240101", 4, 0, 0, -1, static_cast<int32_t>(values.size()), dependent);
  for (int32_t i = 0; i < ts.point_count(); ++i) {
    for (int32_t s = 0; s < ts.scenario_count(); ++s) ts.set_point(i, s, i, values[i] + 100 * s);
  }
  return ts;
}

}  // namespace

TEST(TimeSeriesRows, RowRule) {
  const TimeSeries single = hourly({1, 2}, 5, false);
  EXPECT_EQ(single.scenario_count(), 1);
  // Five scenarios were asked for, but the single row serves them all, including number 7.
  for (int s : {0, 1, 7}) EXPECT_EQ(single.get_value(1, s), 2) << s;

  TimeSeries two = hourly({1, 2}, 2, true);
  EXPECT_EQ(two.get_value(1, 1), 102);
  EXPECT_EQ(two.get_value(1, 5), 2);  // beyond the rows: row 0
  // add_to_value returns the new sum: 1 + 100 + 0.5 = 101.5.
  EXPECT_EQ(two.add_to_value(0, 1, 0.5), 101.5);
  // Clears one row only; the check on row 0 below shows that its 1.0 survives.
  two.zero_scenario(1);
  EXPECT_EQ(two.scenario_values(1)[0], 0.0);
  EXPECT_EQ(two.first_row_value(0), 1.0);
}

TEST(TimeSeriesRows, ZeroScenariosRefused) {
  // The count 0 is refused in the constructor, so no series without a row 0 comes into being, and
  // row 0 is what the fallback of the row rule reads.
  EXPECT_EQ(thrown_text([] { TimeSeries(0, 0, 0, "20240101", 4, 0, 0, -1, 3, true); }),
            "Illogical TimeSeries with not even a single scenario.");
}

TEST(TimeSeriesRows, BulkSettersCheckTheirCounts) {
  TimeSeries ts = hourly({1, 2, 3});
  const double values[] = {7, 8, 9, 10};
  const int32_t offsets[] = {0, 5, 10, 15};
  // Fewer values than points are allowed: the first two are overwritten and point 2 keeps its 3.
  // Only a count above the point count is refused.
  ts.set_first_row_values(2, values);
  ts.set_offsets(3, offsets);
  EXPECT_EQ(ts.first_row_value(1), 8);
  EXPECT_EQ(ts.first_row_value(2), 3);
  EXPECT_EQ(ts.offset(2), 10);
  EXPECT_EQ(thrown_text([&] { ts.set_first_row_values(4, values); }),
            "Cannot copy 4 values into TimeSeries with 3 points");
  EXPECT_EQ(thrown_text([&] { ts.set_row_values(1, 1, values); }), "Row 1 out of bounds for TimeSeries with 1 rows");
  // Clears the offsets too, not just the values: offset 2 goes from 10 back to 0.
  ts.clear_values();
  EXPECT_EQ(ts.offset(2), 0);
  EXPECT_EQ(ts.first_row_value(1), 0.0);
}

TEST(TimeSeriesValues, SeriesHelpersAndFlags) {
  std::unique_ptr<TimeSeries> none;
  // A missing series reads as 0.0 here, not as kValueNotGiven.
  EXPECT_EQ(get_series_value(none, 0, 0), 0.0);
  EXPECT_EQ(get_series_value_raw(nullptr, 3, 1), 0.0);
  TimeSeries flags = hourly({0, std::numeric_limits<double>::quiet_NaN(), 1});
  // No flag series at all means on, while a flag series with 0 at the step means off.
  EXPECT_TRUE(series_flag_on(nullptr, nullptr, 0, 0));
  EXPECT_FALSE(series_flag_on(nullptr, &flags, 0, 0));
  EXPECT_TRUE(series_flag_on(nullptr, &flags, 1, 0));  // NaN counts as on
  EXPECT_TRUE(series_flag_on(nullptr, &flags, 2, 0));

  auto pair = TARQ_flagged_series_new();
  EXPECT_EQ(pair->values, nullptr);
  EXPECT_EQ(pair->flags, nullptr);
  pair->values = std::make_unique<TimeSeries>(flags);
  // Freeing takes the pair by reference and leaves the caller's pointer null, so it cannot be used
  // again by mistake; 0 is the return value of this call.
  EXPECT_EQ(TARQ_flagged_series_free(pair), 0);
  EXPECT_EQ(pair, nullptr);
}

TEST(TimeSeriesValues, PointsFromTimeTexts) {
  // Unit 3 is minutes, so 01:30 on the start day becomes offset 90.
  TimeSeries ts(1, 0, 0, "20240101", 3, 0, 0, -1, 2, false);
  ts.set_point_at_time_text(1, 0, "202401010130", 5.0);
  EXPECT_EQ(ts.offset(1), 90);
  EXPECT_EQ(ts.value_at_exact_time_text("202401010130", 0), 5.0);
  // The lookup wants an exact hit: one minute beside the point gives 0.0 instead of a held or
  // interpolated value.
  EXPECT_EQ(ts.value_at_exact_time_text("202401010131", 0), 0.0);
  // Truncated to whole units: 89.5 minutes is point 89.
  ts.set_point_at_time_text(0, 0, "20240101012930", 4.0);
  EXPECT_EQ(ts.offset(0), 89);

  // With this switch on, the text is read as the offset itself and not as a date.
  ts.plain_offsets = 1;
  ts.set_point_at_time_text(0, 0, "42", 1.0);
  EXPECT_EQ(ts.offset(0), 42);
}

TEST(TimeSeriesCopy, DeepCopyAndEquality) {
  TimeSeries a = hourly({1, 2, 3}, 2, true);
  // History is set before the copy so that the equality check on b covers it too.
  a.set_history({-60}, {4});
  a.time_unit_before_fit = 3;
  a.plain_offsets = 1;
  TimeSeries b(a);
  // Equal although a has the two fields set that b lacks: equality ignores what the copy leaves
  // out.
  EXPECT_TRUE(a.equals(b));
  EXPECT_EQ(b.time_unit_before_fit, 0);  // not copied
  EXPECT_EQ(b.plain_offsets, 0);
  b.set_value(2, 1, 0);
  EXPECT_FALSE(a.equals(b));
  EXPECT_EQ(a.get_value(2, 1), 103);  // deep

  // NaN never equals itself, so a series that holds one differs even from its own copy. Code that
  // uses equals to detect changes will see a change every time.
  TimeSeries n = hourly({std::numeric_limits<double>::quiet_NaN()});
  EXPECT_FALSE(n.equals(TimeSeries(n)));
  // Rebuilt with the same points and history as a, so that the start text is the only difference
  // that can make them unequal.
  TimeSeries late = hourly({1, 2, 3}, 2, true);
  late.set_history({-60}, {4});
  late.set_start_text("20240102");
  EXPECT_FALSE(a.equals(late));
}

TEST(TimeSeriesHistory, Statistics) {
  TimeSeries ts = hourly({1});
  // The window runs backwards, which is an error once there is history; with none the method
  // returns 0 first.
  EXPECT_EQ(ts.history_average(-10, -20), 0.0);  // no history: no checks
  ts.set_history({-180, -60}, {2, 4});
  // An entry holds until the next one. From -120 to -60 the 2 of -180 still applies, then the 4:
  // (2 * 60 + 4 * 60) / 120 = 3.
  EXPECT_DOUBLE_EQ(ts.history_average(-120, 0), 3.0);
  EXPECT_EQ(ts.history_average(-300, -200), 0.0);
  // From -240 to -180 nothing is known and 0 is used, then 2 up to -120: (0 * 60 + 2 * 60) / 120 =
  // 1.
  EXPECT_DOUBLE_EQ(ts.history_average(-240, -120), 1.0);  // the part before the first entry counts 0
  EXPECT_EQ(ts.history_min(-300, -200), 0.0);
  // No entry with the value 2 lies inside the window; it is the one from -180, still in force when
  // the window opens.
  EXPECT_EQ(ts.history_min(-120, 0), 2.0);
  EXPECT_EQ(ts.history_max(-120, 0), 4.0);
  // The window end is not included: the 4 that starts at -60 does not count.
  EXPECT_EQ(ts.history_max(-180, -60), 2.0);
}

TEST(TimeSeriesHistory, WindowErrors) {
  TimeSeries ts = hourly({1});
  // One entry is enough to switch on the window checks, which a series without history skips.
  ts.set_history({-180}, {2});
  struct Case {
    double from, to;
    std::string expected;
    // A pointer to member lets one table drive all three statistics, which share the checks and
    // differ only in the word average, min or max in the text.
    double (TimeSeries::*op)(double, double) const;
  };
  const Case cases[] = {
      {-10, -20, "Start time -10.000000 has to be before end time -20.000000 when calculating average TXY value",
       &TimeSeries::history_average},
      {-10, 5,
       "Start time -10.000000 and end time 5.000000 must both be negative (before optimization start time) when "
       "calculating average TXY value",
       &TimeSeries::history_average},
      {-10, -10, "Start time -10.000000 has to be before end time -10.000000 when calculating min TXY value",
       &TimeSeries::history_min},
      {-10, 5,
       "Start time -10.000000 and end time 5.000000 must both be negative (before optimization start time) when "
       "calculating min TXY value",
       &TimeSeries::history_min},
      {0, -1, "Start time 0.000000 has to be before end time -1.000000 when calculating max TXY value",
       &TimeSeries::history_max},
      {-1, 1,
       "Start time -1.000000 and end time 1.000000 must both be negative (before optimization start time) when "
       "calculating max TXY value",
       &TimeSeries::history_max},
  };
  // Start and end must differ, so the window from -10 to -10 is refused as well. An end of 0 is
  // allowed, as the statistics test shows; 5 and 1 are not.
  for (const auto& c : cases) EXPECT_EQ(thrown_text([&] { (ts.*c.op)(c.from, c.to); }), c.expected);
  EXPECT_EQ(thrown_text([&] { ts.set_history({-1, -2}, {1}); }), "TimeSeries history with 2 times and 1 values");
}

TEST(TimeSeriesMarkers, UnsetScheduleAndFlagSeries) {
  TimeSeries ts = hourly({3, kValueNotGiven, 0});
  ts.id = 7;
  EXPECT_TRUE(ts.has_unset_value());
  EXPECT_FALSE(ts.has_schedule_marker());
  // The marker is a value of its own size: 1e42 is recognised, while the not-given value and 1e44
  // are not.
  EXPECT_TRUE(hourly({1, 1e42}).has_schedule_marker());
  EXPECT_FALSE(hourly({1, 1e44}).has_schedule_marker());

  // A flag says whether a value was given, not whether it is non-zero: the 0 at point 2 gets flag
  // 1, and only the not-given point gets 0. Offsets, id and start text carry over, while
  // interpolation and y unit become -1.
  const auto flags = ts.make_flag_series();
  EXPECT_EQ(flags->first_row_value(0), 1.0);
  EXPECT_EQ(flags->first_row_value(1), 0.0);
  EXPECT_EQ(flags->first_row_value(2), 1.0);
  EXPECT_EQ(flags->offsets(), ts.offsets());
  EXPECT_EQ(flags->interpolation, -1);
  EXPECT_EQ(flags->y_unit, -1);
  EXPECT_EQ(flags->id, 7);
  EXPECT_STREQ(flags->start_text(), "20240101");
}

TEST(TimeSeriesReshape, MidnightStart) {
  // The word is matched without regard to case and replaced by the date part only, the first eight
  // characters of the given time.
  TimeSeries ts(1, 0, 0, "midNight", 4, 0, 0, -1, 1, false);
  ts.replace_midnight_start("20240315120000000");
  EXPECT_STREQ(ts.start_text(), "20240315");
  // The whole text must match; one extra letter and the start stays as it was.
  TimeSeries longer(1, 0, 0, "MIDNIGHTS", 4, 0, 0, -1, 1, false);
  longer.replace_midnight_start("20240315120000000");
  EXPECT_STREQ(longer.start_text(), "MIDNIGHTS");
}

TEST(TimeSeriesReshape, StartTextIsBounded) {
  // The text has 22 characters and is cut after 19, without an error.
  TimeSeries ts(1, 0, 0, "2024010100000000012345", 4, 0, 0, -1, 1, false);
  EXPECT_EQ(std::string(ts.start_text()), "2024010100000000012");
}

TEST(TimeSeriesReshape, TimesToMinutes) {
  struct Case {
    const char* tn;
    int32_t unit;
    std::vector<int32_t> offsets;
    std::vector<int32_t> minutes;
  };
  // Seconds are cut to whole minutes, so 90 becomes 1 and 150 becomes 2; the larger units
  // multiply, as in one week = 7 * 1440 = 10080. Two points less than a minute apart can thus end
  // up on the same offset.
  const Case cases[] = {
      {"seconds", 2, {0, 90, 150}, {0, 1, 2}}, {"minutes", 3, {0, 90}, {0, 90}},
      {"hours", 4, {0, 2}, {0, 120}},          {"days", 5, {0, 2}, {0, 2880}},
      {"weeks", 6, {0, 1}, {0, 10080}},
  };
  for (const auto& c : cases) {
    TimeSeries ts(1, 0, 0, "20240101", c.unit, 0, 0, -1, static_cast<int32_t>(c.offsets.size()), false);
    ts.set_offsets(ts.point_count(), c.offsets.data());
    ts.times_to_minutes();
    EXPECT_EQ(ts.offsets(), c.minutes) << c.tn;
    EXPECT_EQ(ts.time_unit, 3) << c.tn;
  }
  TimeSeries months(1, 0, 0, "20240101", 7, 0, 0, -1, 1, false);
  months.times_to_minutes();
  EXPECT_EQ(months.time_unit, 7);  // no fixed length: left alone
}
