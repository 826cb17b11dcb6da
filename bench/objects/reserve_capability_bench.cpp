// The reserve capability builder over a week of 168 hourly steps: ten
// plants of four generators, each generator with one FCR_N_UP capability
// holding a schedule and an extended limit 5 MW beyond its 20 MW maximum
// (forty capabilities). The generators' delivery, on-off and reserve rows
// are made by hand outside the timing; the case times
// TARQ_reserve_capability_build_lp alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_generator.h"
#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_records.h"
#include "objects/reserve/reserve_capability_lp.h"
#include "records/plant/plant.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/reserve_type_names.h"

namespace {

constexpr int kSteps = 168;
constexpr int kPlants = 10;
constexpr int kGenerators = 4;

struct CapabilityModel {
  CapabilityModel() {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    for (int i = 0; i < kPlants; ++i) {
      auto& plant = *static_cast<tarq_plant*>(TARQ_plant_create(&sys, "Plant" + std::to_string(i))->object);
      for (int g = 0; g < kGenerators; ++g) {
        tarq_generator& unit = tarq_bench::bench_generator(sys, plant, g);
        unit.max_prod_individual = tarq_bench::hourly_series(kSteps, 20.0, 0.0);
        auto capability = std::make_unique<tarq_gen_reserve_capability>(plant.name + unit.name);
        capability->reserve_type = kFcrNUp;
        capability->is_up = true;
        capability->schedule = tarq_bench::hourly_series(kSteps, 5.0, 0.0);
        capability->p_extended = tarq_bench::hourly_series(kSteps, 25.0, 0.0);
        capability->unit = &unit;
        unit.reserve_capabilities.push_back(capability.get());
        sys.gen_reserve_capabilities.push_back(std::move(capability));
      }
    }
  }

  // The generators' delivery and on-off columns and up-reserve rows as the
  // unit builders leave them.
  void columns() {
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kPlants; ++i) {
        for (int g = 0; g < kGenerators; ++g) {
          const int delivery = lp.add(lp_col::kReserveGeneratorDelivery, t, 0, i, g, 0, kFcrNUp);
          lp.set_column(delivery, 1.0, 20.0, 0.0);
          const int on = lp.add(lp_col::kGenOnOff, t, 0, i, g);
          lp.set_column(on, 1.0, 1.0, 0.0);
          const int row = lp.add(lp_row::kReserveGenerator, t, 0, i, g, 0, kLpUp);
          lp.set_sense(row, 'L');
          lp.add_element(row, delivery, 1.0);
          lp.add_element(row, on, -20.0);
        }
      }
    }
  }

  tarq_sys sys{nullptr};
};

void BM_ReserveCapabilitiesFortyGeneratorsWeek(benchmark::State& state) {
  CapabilityModel model;
  for (auto _ : state) {
    state.PauseTiming();
    model.columns();
    state.ResumeTiming();
    TARQ_reserve_capability_build_lp(model.sys, 0);
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["rows"] = static_cast<double>(model.sys.lp_matrix->rows);
  state.counters["columns"] = static_cast<double>(model.sys.lp_matrix->columns);
}
// The first pass also grows the program store's memory for the new kinds;
// the figures are of the passes after it.
BENCHMARK(BM_ReserveCapabilitiesFortyGeneratorsWeek)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

}  // namespace
