// The plant reserve rows over a week of 168 hourly steps: ten plants of
// four generators and two pumps, each plant with FRR minimum and maximum,
// symmetric FRR, spinning and total limits and the discharge limits with
// activated reserves. The units' delivery, contribution and sum discharge
// columns are made by hand outside the timing; the case times
// TARQ_plant_reserve_rows alone.
#include <benchmark/benchmark.h>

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
#include "objects/plant/plant_records.h"
#include "objects/reserve/plant_reserve_rows.h"
#include "records/plant/plant.h"

namespace {

// Measures how long the reserve rows take to build on top of unit columns that already exist. The
// constructor gives every plant the same limits once, and columns() then remakes the program
// before each pass with the clock stopped, so rows do not pile up from one pass to the next.
// reserve_rows() walks the steps and plants under the clock. The two methods share only the system
// and the plant numbering, which must agree for rows and columns to meet.
constexpr int kSteps = 168;
constexpr int kPlants = 10;
constexpr int kGenerators = 4;
constexpr int kPumps = 2;
constexpr int kTypes = 8;

struct PlantReserveModel {
  PlantReserveModel() {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    sys.time_resolution->basic_interval = 1;
    sys.settings->plant_code = 0;
    for (int i = 0; i < kPlants; ++i) {
      // The cast relies on the new record holding a tarq_plant. The address is kept in plants as a
      // bare pointer, which does not own the plant.
      auto& plant = *static_cast<tarq_plant*>(TARQ_plant_create(&sys, "Plant" + std::to_string(i))->object);
      for (int g = 0; g < kGenerators; ++g) tarq_bench::bench_generator(sys, plant, g);
      plant.gross_head = tarq_bench::hourly_series(kSteps, 100.0, 0.0);
      plant.frr_up_min = tarq_bench::hourly_series(kSteps, 5.0, 0.0);
      plant.frr_up_max = tarq_bench::hourly_series(kSteps, 40.0, 0.0);
      plant.frr_down_min = tarq_bench::hourly_series(kSteps, 5.0, 0.0);
      // A flag held as a time series, here 1 at every step; with a swing of 0 the limits around it
      // are constant over the week too.
      plant.frr_symmetric_flag = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
      plant.spinning_reserve_up_max = tarq_bench::hourly_series(kSteps, 50.0, 0.0);
      plant.sum_reserve_up_max = tarq_bench::hourly_series(kSteps, 60.0, 0.0);
      plant.sum_reserve_down_max = tarq_bench::hourly_series(kSteps, 60.0, 0.0);
      plant.max_q_reserve_constr = tarq_bench::hourly_series(kSteps, 120.0, 0.0);
      plant.min_q_reserve_constr = tarq_bench::hourly_series(kSteps, 20.0, 0.0);
      plants.push_back(&plant);
    }
  }

  // The unit columns as the unit builders leave them.
  void columns() {
    // Each plant and step gets 4 * (1 + 2 * 8) = 68 generator columns and 2 * 8 = 16 pump columns,
    // so a pass makes 168 * 10 * 84 = 141120 before any row is built.
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kPlants; ++i) {
        for (int g = 0; g < kGenerators; ++g) {
          lp.set_column(lp.add(lp_col::kGeneratorSumDischarge, t, 0, i, g), 0.0, 35.0, 0.0);
          for (int k = 0; k < kTypes; ++k) {
            lp.set_column(lp.add(lp_col::kReserveGeneratorDelivery, t, 0, i, g, 0, k), 1.0, 20.0, 0.0);
            lp.set_column(lp.add(lp_col::kReserveGeneratorContribution, t, 0, i, g, 0, k), 1.0, 1.0, 0.0);
          }
        }
        for (int u = 0; u < kPumps; ++u) {
          for (int k = 0; k < kTypes; ++k) {
            // The pump key goes straight from unit to reserve type, without the extra 0 that the
            // generator keys carry between the two.
            lp.set_column(lp.add(lp_col::kPumpReserveDelivery, t, 0, i, u, k), 1.0, 20.0, 0.0);
          }
        }
      }
    }
  }

  void reserve_rows() {
    for (int t = 0; t < kSteps; ++t) {
      for (tarq_plant* plant : plants) {
        // The index comes from the record, whereas columns() used the loop number i; both follow
        // creation order. The closing 100.0 equals the constant gross head set in the constructor
        // and should change with it.
        TARQ_plant_reserve_rows(sys, *plant, t, 0, TARQ_plant_index(plant->record), 100.0);
      }
    }
  }

  tarq_sys sys{nullptr};
  std::vector<tarq_plant*> plants;
};

void BM_PlantReserveRowsTenPlantsWeek(benchmark::State& state) {
  PlantReserveModel model;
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
BENCHMARK(BM_PlantReserveRowsTenPlantsWeek)->Unit(benchmark::kMillisecond);

}  // namespace
