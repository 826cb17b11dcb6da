// River flow descriptions: the heights above the crest at 169 time points
// and the flow of 168 hourly steps for ten rivers leaving ten reservoirs,
// half over a fixed crest of their bed and half through a gate the plan
// moves between its level envelopes, with the gate's adjustment costs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/empty_program.h"
#include "bench/level_curve.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/river/river_crest_lp.h"
#include "objects/river/river_description_choice.h"
#include "objects/river/river_envelopes.h"
#include "objects/river/river_gate_lp.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kRivers = 10;

std::unique_ptr<XY> curve(std::vector<std::pair<double, double>> points) {
  return std::make_unique<XY>(points, -1, -1);
}

// Reservoir i above river i, which leaves it over a bed 10 m wide at its
// crest of 120 m and 40 m wide 6 m higher; rivers 5 to 9 have a gate up to
// 4 m high whose moves cost.
std::unique_ptr<tarq_sys> rivers() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::uniform_axis(kSteps, 3, 60);
  sys->n_scenarios = 1;
  for (int i = 0; i < kRivers; ++i) {
    auto& lake = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(*sys, "L" + std::to_string(i))->object);
    lake.max_vol = 98.0;
    lake.lrl = 100.0;
    lake.vol_head = tarq_bench::level_curve();
    lake.start_vol = 40.0;
    tarq_river& river = *TARQ_river_create(sys.get(), "R" + std::to_string(i));
    river.upstream_reservoir = &lake;
    river.upstream_elevation = 120.0;
    river.width_depth_curve = curve({{10.0, 0.0}, {20.0, 2.0}, {40.0, 6.0}});
    if (i >= kRivers / 2) {
      river.gate_opening_curve = curve({{0.0, 0.0}, {1.0, 4.0}});
      int removed_max = 0;
      int removed_min = 0;
      river_prepare_flow_envelopes(river, removed_max, removed_min);
      river.gate_adjustment_cost =
          std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps, false);
      for (int t = 0; t < kSteps; ++t) river.gate_adjustment_cost->set_value(t, 0, 5.0);
    }
  }
  return sys;
}

// What the flow descriptions link to: the reservoirs' storage columns and
// balance rows and the rivers' upstream-flow rows.
void surroundings(tarq_sys& sys) {
  tarq_bench::empty_program(sys);
  LpBuilder lp(sys);
  for (int i = 0; i < kRivers; ++i) {
    for (int t = 0; t < kSteps; ++t) {
      lp.set_bounds(lp.add(lp_col::kReservoirStorage, t, 0, i), 0.0, 98.0);
      lp.set_sense(lp.add(lp_row::kReservoirStorage, t, 0, i), 'E');
      lp.set_sense(lp.add(lp_row::kRiverUpstreamFlow, t, 0, i), 'E');
    }
  }
}

void BM_RiverFlowDescriptions(benchmark::State& state) {
  const auto sys = rivers();
  for (auto _ : state) {
    state.PauseTiming();
    surroundings(*sys);
    state.ResumeTiming();
    LpBuilder lp(*sys);
    for (const auto& river : sys->rivers) {
      for (int t = 0; t <= kSteps; ++t) river_delta_height_lp(*sys, *river, t, 0);
      for (int t = 0; t < kSteps; ++t) {
        river_described_flow_lp(*sys, *river, lp.find(lp_row::kRiverUpstreamFlow, t, 0, river->index), t, 0);
      }
      river_gate_ramping_lp(*sys, *river, 0);
    }
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["columns"] = sys->lp_matrix->columns;
}
BENCHMARK(BM_RiverFlowDescriptions)->Unit(benchmark::kMillisecond);

}  // namespace
