// The rows keeping bids rising with the price: 168 hourly bid steps, 20
// price scenarios (prices in a different order at every step), 5 bid groups
// of 4 plants, each plant with two generators and a pump per step and
// scenario. Each case times bid_group_build_lp on a freshly filled program
// (the filling and the groups' preparation are not timed).
#include <benchmark/benchmark.h>

#include <string>

#include "api/tarq_lib_system.h"
#include "bench/empty_program.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/market/bid_group_lp.h"
#include "objects/market/bid_groups.h"
#include "records/market/market.h"
#include "records/scenario.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kScenarios = 20;
constexpr int kGroups = 5;
constexpr int kPlantsPerGroup = 4;
// 5 groups of 4 make 20 plants, P0 to P19.
constexpr int kPlants = kGroups * kPlantsPerGroup;

// The parameter is a plain function pointer, so the lambdas passed in must not capture anything.
// It is called with the step first and the scenario second.
std::unique_ptr<TimeSeries> hourly(double (*value)(int, int)) {
  auto series = std::make_unique<TimeSeries>(kScenarios, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps, true);
  for (int s = 0; s < kScenarios; ++s) {
    for (int t = 0; t < kSteps; ++t) series->set_value(t, s, value(t, s));
  }
  return series;
}

TarqSystem* bidding_model() {
  TarqSystem* lib = TarqInit(true, true);
  tarq_sys& sys = *lib->core;
  sys.time_resolution = tarq_test::hourly_axis(kSteps);
  for (int n = 2; n <= kScenarios; ++n) TARQ_get_scenario(&sys, n);
  lib->CreateObject("market", "M");
  auto& market = *static_cast<TARQ_MULTI_MARKET*>(lib->FindObject("market", "M"));
  market.market_kind = 0;
  market.bid_flag = hourly([](int, int) { return 1.0; });
  // As 7 and 20 share no factor, the 20 scenarios get 20 different prices, 10 to 29, at each step.
  // At step 0, scenarios 0, 1, 2 and 3 get 10, 17, 24 and 11. One step later each price rises by
  // 1, except that 29 wraps to 10, which changes the order.
  market.sale_price = hourly([](int t, int s) { return 10.0 + ((s * 7 + t) % kScenarios); });
  for (int g = 0; g < kGroups; ++g) {
    const std::string group = "G" + std::to_string(g);
    lib->CreateObject("bid_group", group);
    for (int q = 0; q < kPlantsPerGroup; ++q) {
      // Numbers run on across the groups: group 2, member 3 gives P11.
      const std::string plant = "P" + std::to_string(g * kPlantsPerGroup + q);
      lib->CreateObject("plant", plant);
      lib->AddStandardRelation(*lib->FindObjectIndex(*lib->FindObjectTypeIndex("bid_group"), group),
                               *lib->FindObjectIndex(*lib->FindObjectTypeIndex("plant"), plant));
    }
  }
  // Called once the groups, plants and relations are in place, and before the timed loop.
  TARQ_prepare_bid_groups(&sys);
  return lib;
}

void fill_program(tarq_sys& sys) {
  tarq_bench::empty_program(sys);
  LpBuilder lp(sys);
  for (int t = 0; t < kSteps; ++t) {
    for (int s = 0; s < kScenarios; ++s) {
      for (int p = 0; p < kPlants; ++p) {
        // The three columns per plant, step and scenario make 168 * 20 * 20 * 3 = 201600 columns
        // before the timed builder runs.
        lp.set_column(lp.find_or_add(lp_col::kGeneratorProduction, t, s, p, 0), -20.0, 50.0, 0.0);
        lp.set_column(lp.find_or_add(lp_col::kGeneratorProduction, t, s, p, 1), -20.0, 50.0, 0.0);
        lp.set_column(lp.find_or_add(lp_col::kPumpProduction, t, s, p, 0), 10.0, 30.0, 0.0);
      }
    }
  }
}

void BM_BidGroupRows(benchmark::State& state) {
  TarqSystem* lib = bidding_model();
  tarq_sys& sys = *lib->core;
  for (auto _ : state) {
    state.PauseTiming();
    // The builder adds to the program it is given, so each pass needs a refilled one; otherwise it
    // would start from the rows of the pass before.
    fill_program(sys);
    state.ResumeTiming();
    bid_group_build_lp(&sys);
  }
  // Read before TarqFree, because sys is a reference into the library object. The counts describe
  // the program of the last pass.
  state.counters["rows"] = sys.lp_matrix->rows;
  state.counters["columns"] = sys.lp_matrix->columns;
  TarqFree(lib);
}

BENCHMARK(BM_BidGroupRows)->Unit(benchmark::kMillisecond);

}  // namespace
