// The reserve rows of pumps over a week of 168 hourly steps: ten plants of
// two pumps, each in all eight reserve types through one reserve group,
// with "p_fcr_min" and "p_fcr_max" beyond the consumption range (extra
// bands), RR_UP by stopping, RR_DOWN by starting, and droops between 2 and
// 10 priced on convex segments. The consumption and on-off columns are made
// by hand outside the timing; the case times TARQ_pump_reserve_rows alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/plant/plant_records.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_group.h"

namespace {

constexpr int kSteps = 168;
constexpr int kPlants = 10;
constexpr int kPumps = 2;
constexpr int kTypes = 8;

struct PumpReserveModel {
  PumpReserveModel() : group("Reserves") {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    sys.time_resolution->basic_interval = 1;
    sys.settings->plant_code = 0;
    sys.settings->droop_cost_exponent = 2.0;
    sys.settings->rr_up_stop_mip = 1;
    sys.settings->universal_mip = 1;
    for (int k = 0; k < kTypes; ++k) {
      group.*kReserveGroupObligations[static_cast<std::size_t>(k)] = tarq_bench::hourly_series(kSteps, 10.0, 0.0);
    }
    for (int i = 0; i < kPlants; ++i) {
      plants.push_back(static_cast<tarq_plant*>(TARQ_plant_create(&sys, "Plant" + std::to_string(i))->object));
      for (int u = 0; u < kPumps; ++u) add_pump("Pump" + std::to_string(i) + "_" + std::to_string(u));
    }
  }

  void add_pump(const std::string& name) {
    sys.pumps.push_back(std::make_unique<tarq_pump>(name));
    tarq_pump& unit = *sys.pumps.back();
    unit.p_nom = 20.0;
    unit.p_max = 20.0;
    for (int k = 0; k < kTypes; ++k) unit.reserve_groups[k].push_back(&group);
    unit.p_fcr_max = tarq_bench::hourly_series(kSteps, 22.0, 0.0);
    unit.p_fcr_min = tarq_bench::hourly_series(kSteps, 3.0, 0.0);
    unit.droop_min = tarq_bench::hourly_series(kSteps, 2.0, 0.0);
    unit.droop_max = tarq_bench::hourly_series(kSteps, 10.0, 0.0);
    unit.droop_cost = tarq_bench::hourly_series(kSteps, 10.0, 0.0);
    unit.fcr_n_up_cost = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
    pumps.push_back(&unit);
  }

  // The consumption and on-off columns as the pump builder leaves them.
  void columns() {
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    on_off.clear();
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kPlants; ++i) {
        for (int u = 0; u < kPumps; ++u) {
          lp.set_column(lp.add(lp_col::kPumpProduction, t, 0, i, u), 0.0, 20.0, 0.0);
          const int on = lp.add(lp_col::kPumpOnOff, t, 0, i, u);
          lp.set_column(on, 0.0, 1.0, 0.0);
          on_off.push_back(on);
        }
      }
    }
  }

  void reserve_rows() {
    std::size_t next = 0;
    for (int t = 0; t < kSteps; ++t) {
      for (int i = 0; i < kPlants; ++i) {
        for (int u = 0; u < kPumps; ++u) {
          const tarq_pump& unit = *pumps[static_cast<std::size_t>(i * kPumps + u)];
          TARQ_pump_reserve_rows(sys, *plants[static_cast<std::size_t>(i)], unit, t, 0, u, 5.0, 20.0,
                                 on_off[next++]);
        }
      }
    }
  }

  tarq_sys sys{nullptr};
  tarq_reserve_group group;
  std::vector<tarq_plant*> plants;
  std::vector<tarq_pump*> pumps;
  std::vector<int> on_off;
};

void BM_PumpReserveRowsTenPlantsTwoPumpsWeek(benchmark::State& state) {
  PumpReserveModel model;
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
BENCHMARK(BM_PumpReserveRowsTenPlantsTwoPumpsWeek)->Unit(benchmark::kMillisecond);

}  // namespace
