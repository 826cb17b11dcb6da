// Rolling and period ramping over a week of 168 hourly steps: ten
// reservoirs and ten plants of two generators, each with two rolling curves
// (average up, limit down) and two period curves (average down, limit up)
// of two points each, and a level or discharge history. The level,
// average-level and discharge columns are made by hand outside the timing;
// the case times the drivers, which make their window columns themselves.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_generator.h"
#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_records.h"
#include "objects/plant/plant_window_ramping.h"
#include "objects/reservoir/reservoir_window_ramping.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

// One model of ten plants and ten reservoirs is built per run, and its program is remade before
// every timed pass. columns() must run before window_rows(), since the drivers refer to the level
// and discharge columns by step and object index. The drivers then add their own window columns
// and rows to the same program, and the counters show its size after the last pass.
constexpr int kSteps = 168;
constexpr int kObjects = 10;
constexpr int kGenerators = 2;

using Points = std::vector<std::pair<double, double>>;

// The same points are entered at steps 0 and 72, so a new curve takes over within the week
// although its values do not change. Each start gets its own XY because the call takes ownership
// of it.
std::unique_ptr<XYT> window_curves(tarq_sys& sys, const Points& points) {
  auto result = std::make_unique<XYT>();
  for (const int start : {0, 72}) result->add_at_step(&sys, std::make_unique<XY>(points, 3, 102), start);
  return result;
}

struct WindowRampingModel {
  WindowRampingModel() {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    sys.settings->level_ramp_penalty_cost = 100.0;
    sys.settings->plant_discharge_ramp_penalty_cost = 100.0;
    for (int i = 0; i < kObjects; ++i) {
      add_plant(i);
      add_reservoir(i);
    }
  }

  void add_plant(int i) {
    ObjectRecord* record = TARQ_plant_create(&sys, "Plant" + std::to_string(i));
    auto& plant = *static_cast<tarq_plant*>(record->object);
    for (int g = 0; g < kGenerators; ++g) tarq_bench::bench_generator(sys, plant, g);
    plant.historical_discharge = tarq_bench::hourly_series(1, 0.0, 0.0);
    // The history reaches back 1440, as far as the longest window on the curves below, so a window
    // of that length at the start still finds earlier discharge.
    plant.historical_discharge->set_history({-1440, -60}, {8.0, 12.0});
    // Each curve allows a larger change over its longer window: here 3 over 120 and 5 over 360.
    // The period curves use the longer windows 360 and 1440.
    plant.average_discharge_rolling_ramping_up = window_curves(sys, {{120, 3.0}, {360, 5.0}});
    plant.limit_discharge_rolling_ramping_down = window_curves(sys, {{120, 3.0}, {360, 5.0}});
    plant.average_discharge_period_ramping_down = window_curves(sys, {{360, 4.0}, {1440, 6.0}});
    plant.limit_discharge_period_ramping_up = window_curves(sys, {{360, 4.0}, {1440, 6.0}});
    // Plants are stored in the order they are made, so plants[i] goes with index i of the
    // discharge columns. The reservoirs follow the same rule.
    plants.push_back(&plant);
  }

  void add_reservoir(int i) {
    auto& r = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, "Reservoir" + std::to_string(i))->object);
    r.max_vol = 100.0;
    r.lrl = 100.0;
    r.hrl = 108.0;
    r.historical_level = tarq_bench::hourly_series(1, 0.0, 0.0);
    // Both past levels, 103 and 104, lie between the limits 100 and 108 set above.
    r.historical_level->set_history({-1440, -60}, {103.0, 104.0});
    r.average_level_rolling_ramping_up = window_curves(sys, {{120, 0.2}, {360, 0.4}});
    r.limit_level_rolling_ramping_down = window_curves(sys, {{120, 0.2}, {360, 0.4}});
    r.average_level_period_ramping_down = window_curves(sys, {{360, 0.3}, {1440, 0.6}});
    r.limit_level_period_ramping_up = window_curves(sys, {{360, 0.3}, {1440, 0.6}});
    reservoirs.push_back(&r);
  }

  // The columns the rows and windows refer to, as the unit and reservoir
  // builders would leave them.
  void columns() {
    // Starting from an empty program drops the window rows and columns of the previous pass, so
    // every pass does the same work.
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kObjects; ++i) {
        for (int g = 0; g < kGenerators; ++g) {
          // Each step gets 10 * 2 discharge columns, 10 level columns and 10 average-level
          // columns, 40 in all and 6,720 over the week.
          lp.set_column(lp.add(lp_col::kGeneratorSumDischarge, t, 0, i, g), 0.0, 20.0, 0.0);
        }
        lp.set_column(lp.add(lp_col::kReservoirLevel, t, 0, i), 0.0, 108.0, 100.0);
        lp.set_column(lp.add(lp_col::kReservoirAverageLevel, t, 0, i), 0.0, 108.0, 100.0);
      }
    }
  }

  void window_rows() {
    // The four rolling drivers run for each object at steps 0 to 167, which makes 168 * 10 * 4 =
    // 6,720 calls.
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kObjects; ++i) {
        TARQ_reservoir_average_rolling_level_rows(&sys, reservoirs[i], t, 0);
        TARQ_reservoir_limit_rolling_level_rows(&sys, reservoirs[i], t, 0);
        TARQ_plant_average_rolling_discharge_rows(&sys, plants[i], t, 0);
        TARQ_plant_limit_rolling_discharge_rows(&sys, plants[i], t, 0);
      }
    }
    for (int i = 0; i < kObjects; ++i) {
      // The reservoir drivers get one more call at step 168, the end of the last step; the plant
      // drivers stop at 167.
      TARQ_reservoir_average_rolling_level_rows(&sys, reservoirs[i], kSteps, 0);
      TARQ_reservoir_limit_rolling_level_rows(&sys, reservoirs[i], kSteps, 0);
      // The period drivers take no step and cover the whole week in one call per object.
      TARQ_reservoir_average_period_level_rows(&sys, reservoirs[i], 0);
      TARQ_reservoir_limit_period_level_rows(&sys, reservoirs[i], 0);
      TARQ_plant_average_period_discharge_rows(&sys, plants[i], 0);
      TARQ_plant_limit_period_discharge_rows(&sys, plants[i], 0);
    }
  }

  tarq_sys sys{nullptr};
  // These pointers are only for quick access by index and own nothing; the objects belong to the
  // records made through sys.
  std::vector<tarq_plant*> plants;
  std::vector<tarq_reservoir*> reservoirs;
};

void BM_WindowRampingTenOfEachWeek(benchmark::State& state) {
  WindowRampingModel model;
  for (auto _ : state) {
    state.PauseTiming();
    model.columns();
    state.ResumeTiming();
    model.window_rows();
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["rows"] = static_cast<double>(model.sys.lp_matrix->rows);
  // This includes the 6,720 columns made by hand, so the drivers' own share is the rest.
  state.counters["columns"] = static_cast<double>(model.sys.lp_matrix->columns);
  state.counters["elements"] = static_cast<double>(model.sys.lp_matrix->elements);
}
BENCHMARK(BM_WindowRampingTenOfEachWeek)->Unit(benchmark::kMillisecond);

}  // namespace
