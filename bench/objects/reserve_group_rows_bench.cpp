// The reserve group rows over a week of 168 hourly steps: ten groups of
// forty generators each, every group owing FCR_N_UP in its own rows and
// FRR_UP through a reserve market. The members' delivery columns and the
// reserve busbar rows are made outside the timing; one case times
// TARQ_reserve_group_obligation_rows, the other TARQ_reserve_group_build_lp.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/reserve/reserve_group_lp.h"
#include "records/generator/generator.h"
#include "records/market/market.h"
#include "records/reserve/reserve_group.h"

namespace {

constexpr int kSteps = 168;
constexpr int kGroups = 10;
constexpr int kMembers = 40;
constexpr int kUnitsPerPlant = 4;
constexpr int kOwnType = 0;     // FCR_N_UP
constexpr int kMarketType = 4;  // FRR_UP

struct ReserveGroupModel {
  ReserveGroupModel() {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    for (int g = 0; g < kGroups; ++g) {
      auto group = std::make_unique<tarq_reserve_group>("Group" + std::to_string(g));
      group->group_id = g;
      group->fcr_n_up_obligation = tarq_bench::hourly_series(kSteps, 200.0, 0.0);
      group->frr_up_obligation = tarq_bench::hourly_series(kSteps, 100.0, 0.0);
      auto market = std::make_unique<TARQ_MULTI_MARKET>("Market" + std::to_string(g));
      market->reserve_type = kMarketType;
      group->markets.push_back(market.get());
      markets.push_back(std::move(market));
      for (int m = 0; m < kMembers; ++m) {
        auto unit = std::make_unique<tarq_generator>("G" + std::to_string(g) + "_" + std::to_string(m));
        unit->plant_number = g * (kMembers / kUnitsPerPlant) + m / kUnitsPerPlant;
        unit->gen_number = m % kUnitsPerPlant + 1;
        unit->join_reserve_group(*group);
        units.push_back(std::move(unit));
      }
      sys.reserve_groups.push_back(std::move(group));
    }
  }

  // The members' delivery columns as the unit builders leave them, and the
  // market rows made before the steps.
  void columns() {
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (const auto& unit : units) {
        for (const int k : {kOwnType, kMarketType}) {
          lp.set_column(lp.add(lp_col::kReserveGeneratorDelivery, t, 0, unit->plant_number, unit->gen_number - 1, 0, k),
                        1.0, 20.0, 0.0);
        }
      }
    }
    TARQ_reserve_busbar_rows(sys, 0);
  }

  tarq_sys sys{nullptr};
  std::vector<std::unique_ptr<tarq_generator>> units;
  std::vector<std::unique_ptr<TARQ_MULTI_MARKET>> markets;
};

template <void (*Build)(tarq_sys&, int)>
void time_group_builder(benchmark::State& state) {
  ReserveGroupModel model;
  for (auto _ : state) {
    state.PauseTiming();
    model.columns();
    state.ResumeTiming();
    Build(model.sys, 0);
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["rows"] = static_cast<double>(model.sys.lp_matrix->rows);
  state.counters["columns"] = static_cast<double>(model.sys.lp_matrix->columns);
}

void BM_ReserveGroupMarketDeliveriesTenGroupsWeek(benchmark::State& state) {
  time_group_builder<TARQ_reserve_group_obligation_rows>(state);
}
BENCHMARK(BM_ReserveGroupMarketDeliveriesTenGroupsWeek)->Unit(benchmark::kMillisecond);

void BM_ReserveGroupOwnRowsTenGroupsWeek(benchmark::State& state) {
  time_group_builder<TARQ_reserve_group_build_lp>(state);
}
BENCHMARK(BM_ReserveGroupOwnRowsTenGroupsWeek)->Unit(benchmark::kMillisecond);

}  // namespace
