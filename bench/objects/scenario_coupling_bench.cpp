// The coupling of a stochastic program: three scenarios over 168 hourly
// steps, each with the columns and rows of ten reservoirs (storage and water
// balance) and ten plants of two generators (production, discharge and three
// discharge segments per generator, production limits), one busbar balance
// with a market's sale and buy. Scenarios 2 and 3 share scenario 1's
// decisions for the first day and take its history from then on; the
// market's trades are tied for the first day; the common decisions cover the
// first day. Each case times one coupling function on a freshly filled
// program (the filling is not timed).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/empty_program.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/scenario/scenario_coupling.h"
#include "records/market/market.h"
#include "records/scenario.h"
#include "tests/support/hourly_axis.h"

namespace {

constexpr int kSteps = 168;
constexpr int kScenarios = 3;
constexpr int kReservoirs = 10;
constexpr int kPlants = 10;
constexpr int kGenerators = 2;
constexpr int kSegments = 3;
constexpr int kDay = 24;

template <typename Value>
std::unique_ptr<TimeSeries> hourly(Value value) {
  auto series = std::make_unique<TimeSeries>(kScenarios, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps, true);
  for (int s = 0; s < kScenarios; ++s) {
    for (int t = 0; t < kSteps; ++t) series->set_value(t, s, value(t, s));
  }
  return series;
}

std::unique_ptr<tarq_sys> coupled_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_test::hourly_axis(kSteps);
  for (int n = 1; n <= kScenarios; ++n) {
    tarq_scenario& scenario = *TARQ_get_scenario(sys.get(), n);
    scenario.probability = hourly([](int, int) { return 1.0 / kScenarios; });
    scenario.common_scenario = hourly([n](int t, int) { return t < kDay ? 1.0 : n; });
    scenario.common_history = hourly([n](int t, int) { return t < kDay ? n : 1.0; });
  }
  sys->markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("M"));
  TARQ_MULTI_MARKET& market = *sys->markets.back();
  market.market_kind = 0;
  market.common_scenario = hourly([](int t, int s) { return t < kDay ? 1.0 : s + 1.0; });
  sys->common_decision_active = true;
  sys->common_decision_period = kDay - 1;
  return sys;
}

void plant_step(LpBuilder& lp, int t, int s, int p, int balance, int power) {
  for (int g = 0; g < kGenerators; ++g) {
    const int production = lp.find_or_add(lp_col::kGeneratorProduction, t, s, p, g);
    lp.set_column(production, 0.0, 50.0, 0.0);
    lp.add_element(power, production, 1.0);
    const int discharge = lp.find_or_add(lp_col::kGeneratorSumDischarge, t, s, p, g);
    lp.add_element(balance, discharge, 0.0036);
    const int maximum = lp.find_or_add(lp_row::kGeneratorProductionMaximum, t, s, p, g);
    lp.set_sense(maximum, 'L');
    lp.add_element(maximum, production, 1.0);
    for (int k = 0; k < kSegments; ++k) {
      const int segment = lp.find_or_add(lp_col::kGeneratorDischargeSegment, t, s, p, g, k);
      lp.set_column(segment, 0.0, 20.0, 0.0);
      lp.add_element(maximum, segment, -0.9 + 0.1 * k);
      lp.add_element(balance, segment, 0.0036);
    }
  }
}

// The programs of every scenario, as the construction pass leaves them.
void fill_program(tarq_sys& sys) {
  tarq_bench::empty_program(sys);
  LpBuilder lp(sys);
  for (int s = 0; s < kScenarios; ++s) {
    for (int t = 0; t < kSteps; ++t) {
      const int power = lp.find_or_add(lp_row::kBusbarPowerBalance, t, s, 0);
      lp.set_rhs(power, 100.0);
      const int sale = lp.find_or_add(lp_col::kSale, t, s, 0, 0);
      lp.set_column(sale, 20.0, 0.0, -1e20);
      lp.add_element(power, sale, 1.0);
      const int buy = lp.find_or_add(lp_col::kBuy, t, s, 0, 0);
      lp.set_column(buy, 30.0, 1e20, 0.0);
      lp.add_element(power, buy, 1.0);
      for (int r = 0; r < kReservoirs; ++r) {
        const int storage = lp.find_or_add(lp_col::kReservoirStorage, t, s, r);
        lp.set_column(storage, 0.0, 100.0, 0.0);
        const int balance = lp.find_or_add(lp_row::kReservoirStorage, t, s, r);
        lp.add_element(balance, storage, 1.0);
        if (t > 0) lp.add_element(balance, lp.find(lp_col::kReservoirStorage, t - 1, s, r), -1.0);
        if (r < kPlants) plant_step(lp, t, s, r, balance, power);
      }
    }
  }
}

template <void (*Coupling)(tarq_sys*)>
void BM_Coupling(benchmark::State& state) {
  const std::unique_ptr<tarq_sys> sys = coupled_model();
  for (auto _ : state) {
    state.PauseTiming();
    fill_program(*sys);
    state.ResumeTiming();
    Coupling(sys.get());
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["columns"] = sys->lp_matrix->columns;
}

BENCHMARK_TEMPLATE(BM_Coupling, TARQ_add_nonanticipativity)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Coupling, TARQ_add_market_nonanticipativity)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Coupling, TARQ_apply_common_history)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Coupling, TARQ_add_common_decisions)->Unit(benchmark::kMillisecond);

}  // namespace
