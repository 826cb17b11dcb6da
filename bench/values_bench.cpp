// Hot paths of the value types: curve interpolation and series reads.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/time_series.h"
#include "core/xy.h"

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
