// The post-processing of one scenario's solution over 168 hourly steps and
// ten reservoirs with storage and level columns, balance rows, tactical
// penalties and volume limits: every registry lookup, level, area and
// report of the reservoir results, with no penalty used and with every
// penalty column used and reported.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "bench/level_curve.h"
#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "records/reservoir/reservoir.h"
#include "results/update_results.h"
#include "run/model_preparation.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kReservoirs = 10;

// Ten reservoirs with their result series and the program entries their
// results read; the numbers of the penalty columns go to `penalties`.
std::unique_ptr<tarq_sys> solved_reservoirs(tarq_lib_system& handle, std::vector<int>& penalties) {
  auto sys = std::make_unique<tarq_sys>(&handle);
  sys->time_resolution = tarq_test::hourly_axis(kSteps);
  sys->settings->rsv_penalty_flag = 1;
  sys->silent_console = true;
  sys->silent_log = true;
  for (int r = 0; r < kReservoirs; ++r) {
    auto& reservoir = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(*sys, "R" + std::to_string(r))->object);
    reservoir.max_vol = 98.0;
    reservoir.vol_head = tarq_bench::level_curve();
    reservoir.start_vol = 40.0;
    reservoir.tactical_cost_max = TARQ_zero_output_series(sys.get(), 132, false);
    reservoir.max_vol_constr = TARQ_zero_output_series(sys.get(), 101, false);
    for (std::unique_ptr<TimeSeries>* end_state :
         {&reservoir.storage, &reservoir.head, &reservoir.water_value_global_result, &reservoir.linearized_level}) {
      *end_state = TARQ_zero_output_series(sys.get(), 101, true);
    }
    for (std::unique_ptr<TimeSeries>* series : {&reservoir.area, &reservoir.endpoint_penalty, &reservoir.penalty}) {
      *series = TARQ_zero_output_series(sys.get(), 101, false);
    }
  }
  sys->lp_matrix = std::make_unique<LpMatrix>();
  TARQ_size_lp_matrix(*sys->lp_matrix, *sys);
  LpBuilder lp(*sys);
  for (int r = 0; r < kReservoirs; ++r) {
    for (int t = 0; t < kSteps; ++t) {
      lp.add(lp_row::kReservoirStorage, t, 0, r);
      lp.add(lp_col::kReservoirStorage, t, 0, r);
      lp.add(lp_col::kReservoirLevel, t, 0, r);
      penalties.push_back(lp.add(lp_col::kReservoirTacticalPenalty, t, 0, r, kLpUp));
      penalties.push_back(lp.add(lp_col::kReservoirMaxVolPenalty, t, 0, r));
      penalties.push_back(lp.add(lp_col::kReservoirPenalty, t, 0, r, kLpUp));
      penalties.push_back(lp.add(lp_col::kReservoirPenalty, t, 0, r, kLpDown));
    }
    lp.add(lp_row::kReservoirEndBalance, 0, r);
  }
  return sys;
}

// Argument 1: every penalty column is used (and reported); 0: none is.
void reservoir_results(benchmark::State& state) {
  std::vector<int> penalties;
  tarq_lib_system handle;  // the message catalogue
  auto sys = solved_reservoirs(handle, penalties);
  std::vector<double> x(static_cast<std::size_t>(sys->lp_matrix->columns));
  std::vector<double> pi(static_cast<std::size_t>(sys->lp_matrix->rows));
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = std::fmod(0.37 * static_cast<double>(i), 90.0);
  if (state.range(0) == 0) {
    for (const int c : penalties) x[static_cast<std::size_t>(c)] = 0.0;
  }
  for (std::size_t i = 0; i < pi.size(); ++i) pi[i] = -20.0 - static_cast<double>(i % 7);
  for (auto _ : state) benchmark::DoNotOptimize(TARQ_update_results(sys.get(), x.data(), pi.data(), 0));
  state.counters["columns"] = static_cast<double>(x.size());
}
BENCHMARK(reservoir_results)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
