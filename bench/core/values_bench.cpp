// Hot paths of the value types: curve interpolation, series reads and the
// printing of numbers every writer goes through.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/tarq_sys.h"
#include "core/values/printed_figure.h"
#include "core/time/time_resolution.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"

namespace {

XY make_curve(int points) {
  std::vector<double> x(points);
  std::vector<double> y(points);
  for (int k = 0; k < points; ++k) {
    x[k] = k * 10.0;
    y[k] = k * k;
  }
  return XY(x, y, -1, -1);
}

// Short curves take the forward scan, longer ones bisection.
void BM_XY_y_at(benchmark::State& state) {
  const auto points = static_cast<int>(state.range(0));
  const XY curve = make_curve(points);
  const double span = (points - 1) * 10.0;
  double x = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.y_at(false, x));
    x += 3.7;
    if (x > span) x -= span;
  }
}
BENCHMARK(BM_XY_y_at)->Arg(4)->Arg(7)->Arg(8)->Arg(64)->Arg(1024);

void BM_TimeSeries_get_value(benchmark::State& state) {
  const auto points = static_cast<int32_t>(state.range(0));
  TimeSeries series(3, 0, 0, "20240101", 3, 0, -1, -1, points, true);
  for (int32_t t = 0; t < points; ++t) {
    for (int32_t s = 0; s < 3; ++s) series.set_point(t, s, t * 15, t + s);
  }
  int32_t t = 0;
  int32_t s = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(series.get_value(t, s));
    if (++t == points) t = 0;
    s = (s + 1) % 5;  // scenarios beyond the rows read row 0
  }
}
BENCHMARK(BM_TimeSeries_get_value)->Arg(168)->Arg(8760);

}  // namespace

namespace {

// A model of one week in 15-minute steps (672 steps) from 1 January 2024.
std::unique_ptr<tarq_sys> week_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  auto axis = std::make_unique<TimeResolution>();
  axis->start_time = "20240101000000000";
  axis->time_unit = unit::MINUTE;
  axis->step_count = 672;
  axis->step_lengths.assign(672, 15);
  axis->total_length = 672 * 15;
  axis->basic_interval = 15;
  sys->time_resolution = std::move(axis);
  return sys;
}

// An hourly series starting a day before the model, over eight days.
TimeSeries hourly_input(int32_t mode) {
  TimeSeries series(1, 0, 0, "20231231000000000", 4, 0, mode, -1, 8 * 24 + 1, false);
  for (int32_t t = 0; t < series.point_count(); ++t) series.set_point(t, 0, t, 100.0 + (t % 24));
  return series;
}

void BM_TimeSeries_fit_to_time_resolution(benchmark::State& state) {
  auto sys = week_model();
  const TimeSeries input = hourly_input(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    TimeSeries series(input);
    series.fit_to_time_resolution(sys.get(), false);
    benchmark::DoNotOptimize(series.first_row_value(10));
  }
}
BENCHMARK(BM_TimeSeries_fit_to_time_resolution)->Arg(kInterpolateLinear)->Arg(kInterpolateHoldPrevious);

// A walk over every step of the axis with a cursor, as the LP builders do.
void BM_series_value_at_offset_walk(benchmark::State& state) {
  auto sys = week_model();
  TimeSeries series = hourly_input(static_cast<int32_t>(state.range(0)));
  series.set_start_text("20240101000000000");
  for (auto _ : state) {
    int32_t cursor = 0;
    double sum = 0.0;
    for (int32_t a = 0; a < 672 * 15; a += 15) sum += TARQ_series_value_at_offset(sys.get(), &series, a, 0, &cursor);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 672);
}
BENCHMARK(BM_series_value_at_offset_walk)->Arg(kInterpolateLinear)->Arg(kInterpolateHoldPrevious);

// One row of a series block (time text, value, separator) as the series
// writers print it, by the rule of printed numbers, against plain snprintf.
void BM_format_figures_series_row(benchmark::State& state) {
  const bool ruled = state.range(0) != 0;
  double value = -0.5;
  char buffer[128];
  for (auto _ : state) {
    if (ruled) {
      benchmark::DoNotOptimize(TARQ_format_figures("%s;%10.17lf;\n", "20240304000000000", value));
    } else {
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%s;%10.17lf;\n", "20240304000000000", value));
    }
    value += 0.013;
  }
}
BENCHMARK(BM_format_figures_series_row)->Arg(0)->Arg(1);

}  // namespace
