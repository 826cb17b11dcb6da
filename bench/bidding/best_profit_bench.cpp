// The best-profit plant model on a four-unit plant with main, penstock and
// tailrace losses: one evaluation of the productions at given discharges,
// a combination of all four units raised from its minimum to its maximum in
// 2 MW steps, and the whole curve run over ten such plants and a day.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "bidding/best_profit/bp_curve_run.h"
#include "bidding/best_profit/bp_load_distribution.h"
#include "bidding/best_profit/bp_plant_model.h"
#include "bidding/best_profit/bp_work_records.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "records/plant/plant.h"
#include "tests/support/best_profit_bench_model.h"

namespace {

using tarq_test::bp_bench::kUnits;

constexpr int kSteps = 24;
constexpr int kPlants = 10;

struct FourUnitPlant : tarq_test::bp_bench::FourUnitPlant {
  FourUnitPlant() : tarq_test::bp_bench::FourUnitPlant(kSteps) { all.generators.assign(kUnits, true); }
  BpCombination all;
};

void BM_UnitProductions(benchmark::State& state) {
  FourUnitPlant model;
  const std::vector<double> q{20.0, 30.0, 35.0, 45.0};
  std::vector<double> p(kUnits);
  std::vector<double> h(kUnits);
  for (auto _ : state) {
    bp_unit_productions(&model.system, model.record, 0, 0, q, p, h);
    benchmark::DoNotOptimize(p.data());
  }
}
BENCHMARK(BM_UnitProductions);

void BM_RaiseFromMinimumToMaximum(benchmark::State& state) {
  FourUnitPlant model;
  const std::vector<int> needles(kUnits, -1);
  const std::vector<double> least = bp_comb_min_discharges(&model.system, model.record, model.all, 0, 0, needles);
  const std::vector<double> most = bp_comb_max_discharges(&model.system, model.record, model.all, 0, 0, needles);
  std::vector<double> start(kUnits);
  std::vector<double> top(kUnits);
  std::vector<double> h(kUnits);
  bp_unit_productions(&model.system, model.record, 0, 0, least, start, h);
  bp_unit_productions(&model.system, model.record, 0, 0, most, top, h);
  const double maximum = std::accumulate(top.begin(), top.end(), 0.0);
  const std::vector<double> hi(kUnits, 1e20);
  int raises = 0;
  for (auto _ : state) {
    std::vector<double> P = start;
    std::vector<double> q = least;
    std::vector<double> ratios(kUnits);
    double marginal = 0.0;
    double total = std::accumulate(P.begin(), P.end(), 0.0);
    while (total + 2.0 <= maximum) {
      total += 2.0;
      if (!bp_comb_raise_production(&model.system, model.record, 0, 0, model.all, P, total, -1.0, needles, q, h,
                                    ratios, start, hi, marginal)) {
        break;
      }
      ++raises;
    }
    benchmark::DoNotOptimize(P.data());
  }
  state.counters["raises"] = benchmark::Counter(raises, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaiseFromMinimumToMaximum)->Unit(benchmark::kMillisecond);

// Every plant's combinations, operating points and curve at every hour of
// the day with 50 points per combination (at least 100 for the ranges of
// these units).
void BM_CurvesOfTenPlantsOverADay(benchmark::State& state) {
  tarq_test::bp_bench::PlantsBelowReservoirs model(kPlants, kSteps);
  for (auto _ : state) {
    bp_compute_all_plants(&model.system, 0, kSteps - 1, 0, 50);
    benchmark::ClobberMemory();
  }
  const XY* curve = static_cast<tarq_plant*>(model.plants.front()->object)->best_profit_mc->find_time_index(0);
  state.counters["curve_points"] = static_cast<double>(curve != nullptr ? curve->x().size() : 0);
  state.counters["plant_steps"] = kPlants * kSteps;
}
BENCHMARK(BM_CurvesOfTenPlantsOverADay)->Unit(benchmark::kMillisecond);

}  // namespace
