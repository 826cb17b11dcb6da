// The reserve rows of generators over a week of 168 hourly steps: ten
// plants of four generators, each in FCR_N, FCR_D and FRR both ways through
// one reserve group, with "p_fcr_max" and "p_frr_max" above the range (extra
// bands), "p_fcr_min" and "p_frr_min", and droops between 2 and 10 priced
// on convex segments. The production and commitment columns are made by
// hand outside the timing; the case times TARQ_generator_reserve_rows
// alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_generator.h"
#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr int kSteps = 168;
constexpr int kPlants = 10;
constexpr int kGenerators = 4;

struct ReserveModel {
  ReserveModel() : group("Reserves") {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    sys.time_resolution->basic_interval = 1;
    sys.settings->plant_code = 0;
    sys.settings->droop_cost_exponent = 2.0;
    for (const int k : kNonRrReserveTypesUpFirst) {
      group.*kReserveGroupObligations[static_cast<std::size_t>(k)] = tarq_bench::hourly_series(kSteps, 10.0, 0.0);
    }
    for (int i = 0; i < kPlants; ++i) {
      auto& plant = *static_cast<tarq_plant*>(TARQ_plant_create(&sys, "Plant" + std::to_string(i))->object);
      for (int g = 0; g < kGenerators; ++g) add_unit(tarq_bench::bench_generator(sys, plant, g));
      plants.push_back(&plant);
    }
  }

  void add_unit(tarq_generator& unit) {
    for (const int k : kNonRrReserveTypesUpFirst) unit.reserve_groups[k].push_back(&group);
    unit.p_fcr_max = tarq_bench::hourly_series(kSteps, 22.0, 0.0);
    unit.p_fcr_min = tarq_bench::hourly_series(kSteps, 3.0, 0.0);
    unit.p_frr_max = tarq_bench::hourly_series(kSteps, 21.0, 0.0);
    unit.p_frr_min = tarq_bench::hourly_series(kSteps, 4.0, 0.0);
    unit.droop_min = tarq_bench::hourly_series(kSteps, 2.0, 0.0);
    unit.droop_max = tarq_bench::hourly_series(kSteps, 10.0, 0.0);
    unit.droop_cost = tarq_bench::hourly_series(kSteps, 10.0, 0.0);
    unit.fcr_n_up_cost = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
  }

  // The production and commitment columns as the unit builders leave them.
  void columns() {
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    commitment.clear();
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kPlants; ++i) {
        for (int g = 0; g < kGenerators; ++g) {
          lp.set_column(lp.add(lp_col::kGeneratorProduction, t, 0, i, g), 0.0, 20.0, 0.0);
          const int on = lp.add(lp_col::kGenOnOff, t, 0, i, g);
          lp.set_column(on, 0.0, 1.0, 0.0);
          commitment.push_back(on);
        }
      }
    }
  }

  void reserve_rows() {
    std::size_t next = 0;
    for (int t = 0; t < kSteps; ++t) {
      for (tarq_plant* plant : plants) {
        for (tarq_generator* unit : plant->generators) {
          TARQ_generator_reserve_rows(sys, *plant, *unit, t, 0, 5.0, 20.0, 0, commitment[next++]);
        }
      }
    }
  }

  tarq_sys sys{nullptr};
  tarq_reserve_group group;
  std::vector<tarq_plant*> plants;
  std::vector<int> commitment;
};

void BM_GeneratorReserveRowsTenPlantsFourUnitsWeek(benchmark::State& state) {
  ReserveModel model;
  for (auto _ : state) {
    state.PauseTiming();
    model.columns();
    state.ResumeTiming();
    model.reserve_rows();
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["rows"] = static_cast<double>(model.sys.lp_matrix->rows);
  state.counters["columns"] = static_cast<double>(model.sys.lp_matrix->columns);
}
BENCHMARK(BM_GeneratorReserveRowsTenPlantsFourUnitsWeek)->Unit(benchmark::kMillisecond);

}  // namespace
