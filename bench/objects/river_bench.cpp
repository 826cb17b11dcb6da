// Rivers: the water in transit of a chain of ten rivers with wave-shaped
// delays over 168 hourly steps (a day of varying past flow passed down the
// chain, trapezoid pieces resampled minute by minute), the program of that
// chain with a reservoir above each river (flow balances, links down the
// chain, flow over a crest by the reservoir's level, delay-curve transit
// around the last solved flow, a maximum flow, ramping and a flow cost),
// and the gate level that passes a flow, found by bisection over the crest.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/empty_program.h"
#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_lp.h"
#include "objects/river/river_delays.h"
#include "objects/river/river_hydraulics.h"
#include "objects/river/river_lp.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "run/construction_pass.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kRivers = 10;
constexpr int kPastHours = 24;

std::unique_ptr<XY> delay_shape(double reference, std::vector<std::pair<double, double>> points) {
  auto shape = std::make_unique<XY>(points, 4, -1);
  shape->set_reference_value(reference);
  return shape;
}

// Ten rivers in a row, each delaying by a wave of 3 hours, shaped by the
// flow between two reference flows; the first with a day of past flow.
std::unique_ptr<tarq_sys> chain() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::hourly_axis(kSteps);
  sys->n_scenarios = 1;
  tarq_river* above = nullptr;
  for (int r = 0; r < kRivers; ++r) {
    tarq_river& river = *TARQ_river_create(sys.get(), "R" + std::to_string(r));
    river.time_delay_curve = std::make_unique<XYN>();
    river.time_delay_curve->add(delay_shape(10.0, {{0.0, 0.2}, {1.0, 0.5}, {2.0, 0.3}, {3.0, 0.0}}));
    river.time_delay_curve->add(delay_shape(50.0, {{0.0, 0.5}, {1.0, 0.3}, {2.0, 0.2}, {3.0, 0.0}}));
    if (above != nullptr) {
      above->downstream_river = &river;
      river.upstream_rivers.push_back(above);
    }
    above = &river;
  }
  std::vector<int> minutes;
  std::vector<double> flows;
  for (int h = kPastHours; h > 0; --h) {
    minutes.push_back(-60 * h);
    flows.push_back(10.0 + 2.0 * (h % 7));
  }
  auto& first = *sys->rivers.front();
  first.past_upstream_flow = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 1, false);
  first.past_upstream_flow->set_history(minutes, flows);
  return sys;
}

void BM_RiverInitDelayedWater(benchmark::State& state) {
  const auto sys = chain();
  for (auto _ : state) {
    state.PauseTiming();
    sys->delayed_water_prepared = false;
    for (const auto& river : sys->rivers) river->distributed_past_upstream_flow.reset();
    state.ResumeTiming();
    river_init_delayed_water(sys.get());
    benchmark::DoNotOptimize(sys->rivers.back()->distributed_past_upstream_flow.get());
  }
}
BENCHMARK(BM_RiverInitDelayedWater)->Unit(benchmark::kMillisecond);

// A series of 168 hourly values, value(t).
template <typename Value>
std::unique_ptr<TimeSeries> hourly(Value value) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps, false);
  for (int t = 0; t < kSteps; ++t) {
    series->set_offset(t, t);
    series->set_value(t, 0, value(t));
  }
  return series;
}

// Each river of the chain leaves a reservoir (20 Mm3 between 90 and 100 m,
// half full) over a bed whose crest lies at 94 m: its flow out of the
// reservoir follows the level, with the height above the crest at every
// time point.
void lakes_above(tarq_sys& sys) {
  for (const auto& river : sys.rivers) {
    ObjectRecord* record = TARQ_reservoir_create(sys, "L" + river->name);
    auto& lake = *static_cast<tarq_reservoir*>(record->object);
    lake.max_vol = 20.0;
    lake.lrl = 90.0;
    lake.hrl = 100.0;
    lake.vol_head = std::make_unique<XY>(std::vector<double>{0.0, 20.0}, std::vector<double>{90.0, 100.0}, 101, 102);
    lake.start_vol = 10.0;
    lake.outgoing_rivers.push_back(river.get());
    river->upstream_reservoir = &lake;
    river->upstream_elevation = 94.0;
    river->width_depth_curve =
        std::make_unique<XY>(std::vector<std::pair<double, double>>{{10.0, 0.0}, {20.0, 2.0}, {40.0, 6.0}}, -1, -1);
  }
}

// The reservoirs' part of the program, which the rivers link to.
void reservoir_program(tarq_sys& sys) {
  tarq_bench::empty_program(sys);
  TARQ_reservoir_balance_rows(&sys, 0);
  for (int t = 0; t < kSteps; ++t) {
    for (ObjectRecord* record : reservoir_records(&sys)) reservoir_build_lp(sys, record, t, 0);
  }
}

void BM_RiversBuildLp(benchmark::State& state) {
  const auto sys = chain();
  for (const auto& river : sys->rivers) {
    river->flow = hourly([](int t) { return 10.0 + 40.0 * (t % 24) / 24.0; });
    river->max_flow_const = 200.0;
    river->ramping_up = hourly([](int) { return 20.0; });
    river->flow_cost_const = 0.1;
  }
  sys->rivers.front()->inflow = hourly([](int t) { return 20.0 + (t % 12); });
  lakes_above(*sys);
  for (auto _ : state) {
    state.PauseTiming();
    reservoir_program(*sys);
    const int reservoir_elements = sys->lp_matrix->elements;
    state.ResumeTiming();
    TARQ_rivers_build_lp(*sys, 0);
    benchmark::DoNotOptimize(sys->lp_matrix->elements - reservoir_elements);
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["elements"] = sys->lp_matrix->elements;
}
BENCHMARK(BM_RiversBuildLp)->Unit(benchmark::kMillisecond);

void BM_RiverGateLevelForFlow(benchmark::State& state) {
  tarq_river river("Gated");
  river.upstream_elevation = 100.0;
  river.width_depth_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{10.0, 0.0}, {20.0, 2.0}, {40.0, 6.0}}, -1, -1);
  river.gate_opening_curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0.0, 0.0}, {1.0, 4.0}}, -1, -1);
  double flow = 1.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(river_gate_level_for_flow(river, 105.0, flow));
    flow = flow < 200.0 ? flow + 1.0 : 1.0;
  }
}
BENCHMARK(BM_RiverGateLevelForFlow);

}  // namespace
