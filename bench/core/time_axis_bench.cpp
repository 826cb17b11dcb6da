// Time-axis lookups that every per-step computation makes: building the
// axis, the step that holds an offset or a time text, and step offsets.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"

namespace {

// One week in minutes: 15-minute steps for two days, then hourly steps.
std::unique_ptr<tarq_sys> week_system() {
  auto system = std::make_unique<tarq_sys>(nullptr);
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20240101000000000", 3, 0, -1, -1, 2, false);
  // Offsets count minutes from the start: the first row gives the step length from each offset on,
  // so 15 holds from 0 and 60 from 2 * 1440 = 2880. The week then has 192 quarter-hour and 120
  // hourly steps, 312 in all.
  series->set_offset(0, 0);
  series->set_first_row_value(0, 15);
  series->set_offset(1, 2 * 1440);
  series->set_first_row_value(1, 60);
  // The step lengths must be in the settings before the axis is built, since the next call passes
  // only start and end.
  system->settings->time_resolution = std::move(series);
  system->set_time_resolution("20240101000000000", "20240108000000000");
  return system;
}

void BM_SetTimeResolution(benchmark::State& state) {
  auto system = week_system();
  for (auto _ : state) {
    system->set_time_resolution("20240101000000000", "20240108000000000");
    benchmark::DoNotOptimize(system->time_resolution->step_count);
  }
}
BENCHMARK(BM_SetTimeResolution);

void BM_StepAtOffset(benchmark::State& state) {
  auto system = week_system();
  const int32_t total = system->time_resolution->total_length;
  int32_t offset = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TARQ_step_at_offset(system.get(), offset));
    // 97 shares no factor with the week's 10080 minutes, so the lookups reach every offset before
    // repeating: 9991 + 97 wraps to 8.
    offset = (offset + 97) % total;
  }
}
BENCHMARK(BM_StepAtOffset);

void BM_StepOffset(benchmark::State& state) {
  auto system = week_system();
  const int32_t count = system->time_resolution->step_count;
  int32_t t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(step_offset(system.get(), t));
    // Likewise 7 and 312 share no factor, so every step is visited; 308 + 7 wraps to 3.
    t = (t + 7) % count;
  }
}
BENCHMARK(BM_StepOffset);

void BM_StepIndexOfTimeText(benchmark::State& state) {
  auto system = week_system();
  // Half past twelve on the fifth day lies inside an hourly step, not on its boundary.
  const std::string text = "20240105123000000";
  for (auto _ : state) benchmark::DoNotOptimize(TARQ_step_index_of_time_text(system.get(), text.c_str()));
}
BENCHMARK(BM_StepIndexOfTimeText);

}  // namespace
