// The reserve activation rows over a week of 168 hourly steps: ten plants,
// each between a reservoir above and one below, with two generators that
// deliver four timed reserve types (FCR_N_UP 1 h, FCR_D_UP 1.5 h, FRR_UP
// 2 h, RR_UP 4 h, all activated at 0.2). Storage and delivery columns are
// made by hand outside the timing; the case times
// TARQ_build_reserve_activation_lp for every plant.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/connections/record_link_rules.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_records.h"
#include "objects/reserve/reserve_activation_lp.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

// Times how the reserve activation rows are added for ten separate chains of reservoir, plant and
// reservoir. The constructor fixes settings and links once; each iteration then lays down fresh
// columns off the clock and calls the builder for each plant on it. The generators appear only as
// an index in the delivery columns, as the model adds no generator objects.
constexpr int kSteps = 168;
constexpr int kPlants = 10;
constexpr int kGenerators = 2;
// Reserve type numbers, used as the last key of the delivery columns. They need to name the same
// types that get an activation time and factor in the constructor.
constexpr std::array<int, 4> kTimedTypes{0, 2, 4, 6};

struct ActivationModel {
  ActivationModel() {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    tarq_global_settings& settings = *sys.settings;
    settings.fcr_n_up_activation_time = 1.0;
    settings.fcr_d_up_activation_time = 1.5;
    settings.frr_up_activation_time = 2.0;
    settings.rr_up_activation_time = 4.0;
    // Walks over pointers to members so that the four factors get the same value from one line; a
    // further timed type needs its factor added to this list.
    for (double tarq_global_settings::*factor :
         {&tarq_global_settings::fcr_n_up_activation_factor, &tarq_global_settings::fcr_d_up_activation_factor,
          &tarq_global_settings::frr_up_activation_factor, &tarq_global_settings::rr_up_activation_factor}) {
      settings.*factor = 0.2;
    }
    for (int i = 0; i < kPlants; ++i) {
      const std::string n = std::to_string(i);
      ObjectRecord* above = TARQ_reservoir_create(sys, "Above" + n);
      ObjectRecord* below = TARQ_reservoir_create(sys, "Below" + n);
      for (ObjectRecord* record : {above, below}) {
        auto& reservoir = *static_cast<tarq_reservoir*>(record->object);
        reservoir.lrl = 90.0;
        reservoir.hrl = 100.0;
        reservoir.max_vol = 10.0;
        reservoir.energy_conversion_factor = 0.5;
      }
      ObjectRecord* plant = TARQ_plant_create(&sys, "Plant" + n);
      // Direction matters: linking the upper reservoir to the plant and the plant to the lower one
      // is what puts the plant between them.
      TARQ_link_by_rule(above, plant);
      TARQ_link_by_rule(plant, below);
      plants.push_back(static_cast<tarq_plant*>(plant->object));
    }
  }

  void columns() {
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      // There are two reservoirs per plant, hence 20 storage columns a step, and their upper bound
      // of 10 equals the max_vol set in the constructor.
      for (int r = 0; r < 2 * kPlants; ++r) lp.set_column(lp.add(lp_col::kReservoirStorage, t, 0, r), 0.0, 10.0, 0.0);
      for (int p = 0; p < kPlants; ++p) {
        for (int g = 0; g < kGenerators; ++g) {
          // Gives 10 * 2 * 4 = 80 delivery columns a step, so with storage a step has 100 and the
          // week 16800.
          for (const int k : kTimedTypes) {
            lp.set_column(lp.add(lp_col::kReserveGeneratorDelivery, t, 0, p, g, 0, k), 1.0, 20.0, 0.0);
          }
        }
      }
    }
  }

  void activation() {
    // No step is passed, so a single call per plant deals with the whole week.
    for (tarq_plant* plant : plants) TARQ_build_reserve_activation_lp(sys, *plant, 0);
  }

  tarq_sys sys{nullptr};
  std::vector<tarq_plant*> plants;
};

void BM_ReserveActivationTenPlantsWeek(benchmark::State& state) {
  ActivationModel model;
  for (auto _ : state) {
    state.PauseTiming();
    // Starts from an empty program each time, so the rows added by the last activation() are gone
    // and the row counter shows one pass, not a sum.
    model.columns();
    state.ResumeTiming();
    model.activation();
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["rows"] = static_cast<double>(model.sys.lp_matrix->rows);
  state.counters["columns"] = static_cast<double>(model.sys.lp_matrix->columns);
}
BENCHMARK(BM_ReserveActivationTenPlantsWeek)->Unit(benchmark::kMillisecond);

}  // namespace
