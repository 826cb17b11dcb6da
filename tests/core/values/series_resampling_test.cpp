// Series interpolation and resampling: linear values with unset points and
// periods, fitting onto the model axis (history, end point, rescale), grids,
// slices, merging and dropping repeats, constant, simulator and period-table
// series, and the completion of an object's own time-resolution series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/values/series_resampling.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "simulator/simulator_state.h"
#include "tests/core/series_test_axis.h"

namespace {

// Marks a point that has no value; the interpolation must treat it as missing and never calculate
// with it.
constexpr double kUnset = kValueNotGiven;

// Builds a series with a single row. Offsets and values must have equal lengths, because the point
// count comes from the offsets and is then used to read both arrays.
TimeSeries resampling_series(const char* start, int unit, std::vector<int32_t> offsets, std::vector<double> values,
                     int period = 0, int mode = kInterpolateLinear) {
  TimeSeries ts(1, 0, 0, start, unit, period, mode, -1, static_cast<int32_t>(offsets.size()), false);
  ts.set_offsets(ts.point_count(), offsets.data());
  ts.set_first_row_values(ts.point_count(), values.data());
  return ts;
}

// Copies the first row into a vector, so it can be compared with an expected list and is printed
// in full on a mismatch.
std::vector<double> row0(const TimeSeries& ts) {
  const auto values = ts.scenario_values(0);
  return {values.begin(), values.end()};
}

}  // namespace

// Unset points are skipped when looking for the line to read from, but a time just after an unset
// point gives unset. With a period the last point connects to the first one of the next round.
TEST(SeriesLinear, UnsetPointsAndPeriods) {
  struct Case {
    const char* tn;
    std::vector<int32_t> offsets;
    std::vector<double> values;
    int period;
    double t;
    double expected;
  };
  // Across the unset point the line runs from 5 at 0 to 7 at 20, so t = 5 gives 5.5. In the second
  // wrap case t = 0 counts as 24, on the line from 12 at 12 to 6 at 30: 12 - 6 * 12 / 18 = 8.
  const Case cases[] = {
      {"line across an unset point", {0, 10, 20}, {5, kUnset, 7}, 0, 5, 5.5},
      {"after an unset point", {0, 10, 20}, {5, kUnset, 7}, 0, 15, kUnset},
      {"extended before the first given", {0, 10, 20}, {kUnset, 4, 6}, 0, 5, 3},
      {"wrap over the period", {0, 12}, {0, 12}, 24, 18, 6},
      {"wrap before the first point", {6, 12}, {6, 12}, 24, 0, 8},
      {"exact point", {0, 10, 20}, {1, 2, 3}, 0, 10, 2},
      {"between points", {0, 10, 20}, {1, 2, 3}, 0, 12.5, 2.25},
      {"only one given", {0, 10, 20}, {kUnset, 4, kUnset}, 0, 15, 4},
      {"nothing given", {0, 10}, {kUnset, kUnset}, 0, 5, kUnset},
      {"one point", {3}, {8}, 0, -50, 8},
  };
  for (const auto& c : cases) {
    const TimeSeries ts = resampling_series("20240101", 4, c.offsets, c.values, c.period);
    EXPECT_DOUBLE_EQ(ts.linear_value_at(0, c.t), c.expected) << c.tn;
  }
}

// The cursor is carried from call to call to shorten the search and must never affect the value.
// The times therefore also jump backwards, go past the last point at 40 and fall before the start.
TEST(SeriesLinear, CursorFormGivesTheSameValues) {
  const TimeSeries ts = resampling_series("20240101", 4, {0, 10, 20, 30, 40}, {1, kUnset, 3, 7, 2}, 50);
  int32_t cursor = 0;
  for (double t : {0.0, 4.0, 12.0, 25.0, 31.0, 40.0, 45.0, 5.0, 33.0, -3.0}) {
    EXPECT_DOUBLE_EQ(ts.linear_value_at_cursor(0, cursor, t), ts.linear_value_at(0, t)) << t;
  }
}

// A grid of two steps has three points, since the end of the last step is one too. Setting the
// grid replaces start, unit and offsets but leaves the values alone; nothing is resampled.
TEST(SeriesGrid, SetTimeGridReshapeAndMerge) {
  TimeResolution axis;
  axis.start_time = "20240101000000000";
  axis.time_unit = 3;
  axis.step_count = 2;
  axis.step_lengths = {60, 15};
  TimeSeries ts = resampling_series("20230101", 4, {5, 6, 7, 8}, {1, 2, 3, 4});
  ts.set_time_grid(axis);
  EXPECT_STREQ(ts.start_text(), "20240101000000000");
  EXPECT_EQ(ts.time_unit, 3);
  EXPECT_EQ(ts.offsets(), (std::vector<int32_t>{0, 60, 75, 8}));  // points beyond keep theirs
  EXPECT_EQ(row0(ts), (std::vector<double>{1, 2, 3, 4}));

  // The last constructor argument makes the series scenario dependent. Only then does a reshape
  // take the requested number of rows; otherwise the series stays at one row.
  TimeSeries dependent(2, 0, 0, "20240101", 3, 0, 0, -1, 2, true);
  dependent.reshape(3, 4);
  EXPECT_EQ(dependent.scenario_count(), 4);
  EXPECT_EQ(dependent.point_count(), 3);
  ts.reshape(2, 4);
  EXPECT_EQ(ts.scenario_count(), 1);

  // A point that repeats the value before it adds nothing when values are held. The last point
  // stays although it repeats 2, because it marks the end of the series.
  TimeSeries hold = resampling_series("20240101", 4, {0, 1, 2, 3, 4}, {1, 1, 2, 2, 2}, 0, kInterpolateHoldPrevious);
  hold.merge_equal_steps();
  EXPECT_EQ(hold.offsets(), (std::vector<int32_t>{0, 2, 4}));
  EXPECT_EQ(row0(hold), (std::vector<double>{1, 2, 2}));
  TimeSeries linear = resampling_series("20240101", 4, {0, 1, 2}, {1, 1, 1});
  linear.merge_equal_steps();
  EXPECT_EQ(linear.point_count(), 3);  // only hold-previous series merge
  TimeSeries nan_hold = resampling_series("20240101", 4, {0, 1}, {std::nan(""), std::nan("")}, 0, kInterpolateHoldPrevious);
  nan_hold.merge_equal_steps();
  EXPECT_EQ(nan_hold.point_count(), 2);
}

// One list of offsets serves every row: a point stays where any row changes.
TEST(SeriesGrid, DropRepeatedValuesKeepsRowsAligned) {
  // Point 1 repeats in the first row but goes from 5 to 6 in the second, so it must stay; point 2
  // stays for the first row's change. Point 3 changes in neither row and is dropped, even though
  // it is the last.
  auto sys = system_with_axis("20240101000000000", 4, {1, 1, 1, 1});
  sys->n_scenarios = 2;
  TimeSeries ts(2, 0, 0, "20240101", 4, 5, kInterpolateLinear, -1, 4, true);
  const double a[] = {1, 1, 2, 2};
  const double b[] = {5, 6, 6, 6};
  const int32_t offsets[] = {0, 1, 2, 3};
  ts.set_offsets(4, offsets);
  ts.set_row_values(0, 4, a);
  ts.set_row_values(1, 4, b);
  ts.drop_repeated_values(sys.get());
  EXPECT_EQ(ts.offsets(), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(row0(ts), (std::vector<double>{1, 1, 2}));
  EXPECT_EQ(ts.get_value(1, 1), 6);
  EXPECT_EQ(ts.get_value(2, 1), 6);
  // With points removed, the remaining ones have to be held until the next, so the series loses
  // its period and changes to hold-previous.
  EXPECT_EQ(ts.period, 0);
  EXPECT_EQ(ts.interpolation, kInterpolateHoldPrevious);
}

// A series already on the model's points must come through unchanged. The unit it had before the
// fit is remembered separately, since the fit can change the series' own unit.
TEST(SeriesFit, SeriesOnTheModelGridKeepsItsValues) {
  auto sys = system_with_axis("20240101000000000", 4, {1, 1, 1});
  TimeSeries ts = resampling_series("20240101000000000", 4, {0, 1, 2, 3}, {3, 4, 5, 6}, 0, kInterpolateHoldPrevious);
  ts.fit_to_time_resolution(sys.get(), false);
  EXPECT_EQ(ts.offsets(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(row0(ts), (std::vector<double>{3, 4, 5, 6}));
  EXPECT_EQ(ts.period, 0);
  EXPECT_EQ(ts.interpolation, kInterpolateHoldPrevious);
  EXPECT_EQ(ts.time_unit_before_fit, 4);
  EXPECT_FALSE(ts.has_history());
}

// The model starts two hours into the series. The points before that move into the history, with
// times in minutes before the model start although the series is in hours: -120 and -60. The
// remaining three values fill the two steps and the end point.
TEST(SeriesFit, EarlierStartBecomesHistory) {
  auto sys = system_with_axis("20240101020000000", 4, {1, 1});
  TimeSeries ts = resampling_series("20240101", 4, {0, 1, 2, 3, 4}, {10, 11, 12, 13, 14}, 0, kInterpolateHoldPrevious);
  ts.fit_to_time_resolution(sys.get(), false);
  EXPECT_EQ(ts.history_times(), (std::vector<int32_t>{-120, -60}));
  EXPECT_EQ(ts.history_values(), (std::vector<double>{10, 11}));
  EXPECT_EQ(ts.point_count(), 3);
  EXPECT_EQ(row0(ts), (std::vector<double>{12, 13, 14}));
  EXPECT_STREQ(ts.start_text(), "20240101020000000");
}

// The series starts an hour after the model, so it has no earlier points of its own to offer, and
// the history set beforehand is left as it was.
TEST(SeriesFit, LaterStartKeepsOldHistory) {
  auto sys = system_with_axis("20240101000000000", 4, {1, 1});
  TimeSeries ts = resampling_series("20240101010000000", 4, {0, 1}, {7, 8}, 0, kInterpolateHoldPrevious);
  ts.set_history({-30}, {1});
  ts.fit_to_time_resolution(sys.get(), false);
  EXPECT_EQ(ts.history_times(), (std::vector<int32_t>{-30}));
  EXPECT_EQ(row0(ts), (std::vector<double>{0, 7, 8}));  // before its start a non-periodic series gives 0
}

TEST(SeriesFit, MinuteSeriesOnHourAxisAndRescale) {
  auto sys = system_with_axis("20240101000000000", 4, {1, 2});
  // Linear in minutes: value = minutes.
  TimeSeries ts = resampling_series("20240101000000000", 3, {0, 300}, {0, 300});
  // Fitting changes the series in place, so the copy for the rescaled case has to be taken before
  // the first fit.
  TimeSeries rescaled(ts);
  ts.fit_to_time_resolution(sys.get(), false);
  // The grid points lie at 0, 1 and 3 hours, which are 0, 60 and 180 minutes on the line.
  EXPECT_EQ(row0(ts), (std::vector<double>{0, 60, 180}));
  EXPECT_EQ(ts.time_unit, 4);
  // Rescaled by each step's length in the series unit; the end point, which
  // has no step, takes the last step's.
  rescaled.fit_to_time_resolution(sys.get(), true);
  EXPECT_EQ(row0(rescaled), (std::vector<double>{0, 60 * 120, 180 * 120}));
}

// A constant series gets the same value at each grid point, the end point included, so two steps
// give three values.
TEST(SeriesFit, ScenarioRowsAndConstantSeries) {
  auto sys = system_with_axis("20240101000000000", 4, {1, 1});
  std::unique_ptr<TimeSeries> constant;
  TARQ_make_constant_series(constant, sys.get(), 0, 42);
  ASSERT_NE(constant, nullptr);
  EXPECT_EQ(row0(*constant), (std::vector<double>{42, 42, 42}));
  EXPECT_EQ(constant->time_unit, 4);
  EXPECT_STREQ(constant->start_text(), "20240101000000000");

  std::unique_ptr<TimeSeries> no_axis;
  // Without a start time there is no grid to follow. The series then has one point, keeps the
  // requested period and still carries a start text of full length.
  tarq_sys bare(nullptr);
  bare.settings->start_time.clear();
  TARQ_make_constant_series(no_axis, &bare, 24, 1.5);
  EXPECT_EQ(no_axis->point_count(), 1);
  EXPECT_EQ(no_axis->period, 24);
  EXPECT_EQ(std::string(no_axis->start_text()).size(), 17u);
}

// The first call brings a one-point series to the grid's three points and the system's two
// scenarios. It clears values only when it has to resize, so it cannot be used to reset a series
// that already fits.
TEST(SeriesGrid, ZeroAndFillOnTheGrid) {
  auto sys = system_with_axis("20240101000000000", 3, {60, 30});
  sys->n_scenarios = 2;
  TimeSeries ts(1, 0, 0, "20240101", 3, 0, 0, -1, 1, true);
  ts.zero_on_time_grid(sys.get());
  EXPECT_EQ(ts.offsets(), (std::vector<int32_t>{0, 60, 90}));
  EXPECT_EQ(ts.scenario_count(), 2);
  EXPECT_EQ(ts.interpolation, kInterpolateHoldPrevious);
  ts.set_value(1, 1, 5);
  ts.zero_on_time_grid(sys.get());
  EXPECT_EQ(ts.get_value(1, 1), 5);  // the right size already: values stay

  TimeSeries hourly = resampling_series("20240101", 4, {0, 1, 2}, {1, 2, 3});
  hourly.fill_on_time_grid(sys.get());
  EXPECT_EQ(hourly.time_unit, 3);
  EXPECT_EQ(hourly.offsets(), (std::vector<int32_t>{0, 60, 90}));
  // 01:30 is 1.5 hours after the start, truncated to the point at 1 hour.
  EXPECT_EQ(row0(hourly), (std::vector<double>{1, 2, 2}));
}

// The slice takes values, id and y unit from the source, but start, unit and offsets from the
// model; number, period and the source's own dates are not carried over.
TEST(SeriesGrid, SliceOnTheModelsTerms) {
  auto sys = system_with_axis("20240101000000000", 4, {1, 1, 1});
  TimeSeries source = resampling_series("20230101", 3, {0, 1, 2, 3}, {4, 4, 5, 6}, 7, kInterpolateLinear);
  source.id = 9;
  source.number = 3;
  source.y_unit = 104;
  std::unique_ptr<TimeSeries> slot;
  // The range -2 to 10 is cut to the points that exist, 0 to 3.
  TimeSeries::slice(slot, source, sys.get(), -2, 10, false);
  EXPECT_EQ(slot->offsets(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(slot->id, 9);
  EXPECT_EQ(slot->number, 0);
  EXPECT_EQ(slot->y_unit, 104);
  EXPECT_EQ(slot->time_unit, 4);
  EXPECT_EQ(slot->period, 0);
  EXPECT_STREQ(slot->start_text(), "20240101000000000");
  // The end of the range is exclusive, so points 0 to 2 with the values 4, 4 and 5 are taken. The
  // last argument asks for repeats to be merged, which removes point 1.
  TimeSeries::slice(slot, source, sys.get(), 0, 3, true);
  EXPECT_EQ(slot->offsets(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(row0(*slot), (std::vector<double>{4, 5}));
}

// Each period writes its value at its start. The gap from 10 to 15 is closed by an unset point at
// 10, so 1.5 is not held into it, and the end of the last period gets -1.
TEST(SeriesFromPeriods, GapsAndOverlaps) {
  tarq_lib_system handle;
  tarq_sys sys(&handle);
  TxyPeriodTable table;
  table.id = 4;
  table.time_unit = 4;
  table.period_count = 2;
  table.start_offsets = {0, 15};
  table.end_offsets = {10, 20};
  table.values = {1.5, 2.5};
  std::unique_ptr<TimeSeries> slot;
  int32_t errors = -1;
  TARQ_series_from_periods(slot, &sys, table, &errors);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(slot->offsets(), (std::vector<int32_t>{0, 10, 15, 20}));
  EXPECT_EQ(row0(*slot), (std::vector<double>{1.5, kUnset, 2.5, -1}));
  EXPECT_EQ(slot->id, 4);

  // The second period now starts at 8, before the first ends at 10. That counts as one error, but
  // a series is still built: the later period takes over at 8 and no point is made at 10.
  table.start_offsets = {0, 8};
  TARQ_series_from_periods(slot, &sys, table, &errors);
  EXPECT_EQ(errors, 1);
  // The log header comes first; the overlap is reported once.
  std::vector<ProgressEntry> printed(ProgressRing::kSize);
  // The buffer must have its full size before the call, because pop writes through the pointer;
  // afterwards it is cut to the number of entries received. Without the cut, back() would read an
  // unused entry.
  const int count = sys.progress_ring.pop(ProgressRing::kSize, printed.data());
  printed.resize(count);
  const auto overlap = std::count_if(printed.begin(), printed.end(), [](const auto& e) { return e.code == 3437; });
  EXPECT_EQ(overlap, 1);
  // The two numbers are the end of the first period and the start of the second.
  EXPECT_EQ(printed.back().description,
            "XY function, TT-vector not increasing.\nValue no 1 (10.000000 8.000000) is not increasing.\n");
  EXPECT_EQ(slot->offsets(), (std::vector<int32_t>{0, 8, 20}));
  EXPECT_EQ(row0(*slot), (std::vector<double>{1.5, 2.5, -1}));

  table.period_count = 5;  // more than the arrays hold: only what they hold
  TARQ_series_from_periods(slot, &sys, table, &errors);
  EXPECT_EQ(slot->point_count(), 3);
}

// Four output steps of 900 seconds give five points, from 0 to 3600, because the end of the last
// step is included. There is one row for each scenario of the system, and the unit passed in
// becomes the y unit.
TEST(SeriesSimulator, OneRowPerScenarioOnOutputSteps) {
  tarq_sys sys(nullptr);
  sys.n_scenarios = 3;
  sys.settings->start_time = "20240101000000000";
  sys.simulator_state->output_count = 4;
  sys.simulator_state->output_resolution = 900;
  std::unique_ptr<TimeSeries> slot;
  TARQ_make_sim_series(slot, &sys, 108);
  EXPECT_EQ(slot->offsets(), (std::vector<int32_t>{0, 900, 1800, 2700, 3600}));
  EXPECT_EQ(slot->scenario_count(), 3);
  EXPECT_EQ(slot->time_unit, 2);
  EXPECT_EQ(slot->y_unit, 108);
  EXPECT_EQ(slot->interpolation, kInterpolateLinear);
}

// The values of such a series are themselves step lengths. An unset one is replaced by the model's
// own steps, with a new point wherever the model's length changes: 60 from 0 on and 15 from 120
// on.
TEST(SeriesCompletion, UnsetLengthsTakeTheModelSteps) {
  // Model in minutes: 60, 60, 15, 15; the object's series in minutes says
  // "model step" (1e40) from 0 on.
  auto sys = system_with_axis("20240101000000000", 3, {60, 60, 15, 15});
  std::unique_ptr<TimeSeries> slot = std::make_unique<TimeSeries>(resampling_series("20240101", 3, {0}, {kUnset}));
  TARQ_complete_time_resolution_series(sys.get(), slot);
  EXPECT_EQ(slot->offsets(), (std::vector<int32_t>{0, 120}));
  EXPECT_EQ(row0(*slot), (std::vector<double>{60, 15}));

  // The same series in hours: 15 minutes is a quarter hour, below one unit,
  // so the series moves into minutes.
  slot = std::make_unique<TimeSeries>(resampling_series("20240101", 4, {0}, {kUnset}));
  TARQ_complete_time_resolution_series(sys.get(), slot);
  // The y unit moves along with the time unit because the values are lengths of time; changing
  // just one of them would make 15 minutes read as 15 hours.
  EXPECT_EQ(slot->time_unit, 3);
  EXPECT_EQ(slot->y_unit, 3);
  EXPECT_EQ(slot->offsets(), (std::vector<int32_t>{0, 120}));
  EXPECT_EQ(row0(*slot), (std::vector<double>{60, 15}));

  // A given length stays; a later unset point beyond the steps takes the
  // last step's length instead of reading past the axis.
  slot = std::make_unique<TimeSeries>(resampling_series("20240101", 3, {0, 100, 200, 300, 400, 500}, {30, 5, 5, 5, 5, kUnset}));
  TARQ_complete_time_resolution_series(sys.get(), slot);
  // The model's steps end at 60 + 60 + 15 + 15 = 150, far before the unset point at 500, which
  // therefore gets 15. It is still point 5, so the equal given lengths before it were not merged.
  EXPECT_EQ(slot->first_row_value(0), 30);
  EXPECT_EQ(slot->first_row_value(5), 15);
}

// Without settings there is nothing to complete the series from, and the slot is emptied instead
// of keeping an unfinished series. Callers must test the slot after the call.
TEST(SeriesCompletion, WithoutAxisOrSettings) {
  tarq_sys sys(nullptr);
  sys.settings.reset();
  std::unique_ptr<TimeSeries> slot = std::make_unique<TimeSeries>(resampling_series("20240101", 3, {0}, {kUnset}));
  TARQ_complete_time_resolution_series(&sys, slot);
  EXPECT_EQ(slot, nullptr);
}
