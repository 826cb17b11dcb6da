// Reservoirs: the level of a volume on a 50-point level-volume curve, and
// the reservoir builders of one scenario for 168 hourly steps and ten
// reservoirs with level columns (a dynamic level limit) and the hourly and
// daily period ranges it asks for.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/level_curve.h"
#include "core/connections/object_tables.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace {

// Times two things: a single level lookup from a volume, and a rebuild of the reservoirs' part of
// the program. For the rebuild, hourly_model makes the model once and the timed loop reuses it:
// clear the index and catalogue, size the matrix, add the balance rows, then run the reservoir
// builder step by step. The timer is not paused, so clearing and sizing count in the measured
// time.
constexpr int kSteps = 168;
constexpr int kReservoirs = 10;

void level_from_volume(benchmark::State& state) {
  tarq_reservoir reservoir("Lake");
  reservoir.vol_head = tarq_bench::level_curve();
  double v = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(reservoir_level_from_volume(reservoir, v));
    // Sweeps the curve so that successive lookups hit different pieces: 0, 0.37, 0.74 and so on.
    // 97.68 is still below 98, so 98.05 is looked up once before the sweep restarts at 0.
    v = v < 98.0 ? v + 0.37 : 0.0;
  }
}
BENCHMARK(level_from_volume);

std::unique_ptr<tarq_sys> hourly_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::uniform_axis(kSteps, 3, 60);
  sys->lp_matrix = std::make_unique<LpMatrix>();
  for (int r = 0; r < kReservoirs; ++r) {
    auto& reservoir = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(*sys, "R" + std::to_string(r))->object);
    reservoir.max_vol = 98.0;
    reservoir.vol_head = tarq_bench::level_curve();
    reservoir.start_vol = 40.0;
    reservoir.dynamic_level_limit = std::make_unique<XYT>();
    reservoir.dynamic_level_limit->add_at_step(
        sys.get(), std::make_unique<XY>(std::vector<std::pair<double, double>>{{60, 0.5}, {1440, 2.0}}, 3, 102), 0);
  }
  return sys;
}

// Adds the equality rows the reservoir builders link to: one per step and reservoir, and one end
// balance per reservoir, whose key has no step.
void balance_rows(tarq_sys& sys) {
  LpBuilder lp(sys);
  for (int r = 0; r < kReservoirs; ++r) {
    for (int t = 0; t < kSteps; ++t) lp.set_sense(lp.add(lp_row::kReservoirStorage, t, 0, r), 'E');
    lp.set_sense(lp.add(lp_row::kReservoirEndBalance, 0, r), 'E');
  }
}

void reservoir_builders(benchmark::State& state) {
  auto sys = hourly_model();
  for (auto _ : state) {
    // The model outlives the iteration, so the previous program's entries must go before the same
    // keys are added again.
    lp_index_clear(sys.get());
    lp_catalogue_clear(sys.get());
    TARQ_size_lp_matrix(*sys->lp_matrix, *sys);
    balance_rows(*sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int r = 0; r < kReservoirs; ++r) reservoir_build_lp(*sys, sys->object_tables.reservoirs.slots[r], t, 0);
    }
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["columns"] = sys->lp_matrix->columns;
}
BENCHMARK(reservoir_builders)->Unit(benchmark::kMillisecond);

}  // namespace
