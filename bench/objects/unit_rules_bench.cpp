// The per-step unit rules on a model of 10 plants of 4 generators over 168
// hourly steps: head optimisation of every plant against the reservoir
// above it, the minimum up and down time windows of every generator and
// plant, and the commitment prepared when the run turns incremental (each
// plant's production schedule asking for a new combination every sixth
// hour).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "bench/empty_program.h"
#include "core/connections/relations.h"
#include "core/lp_catalogue.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/plant_min_up_down.h"
#include "objects/commitment/unit_commitment.h"
#include "objects/commitment/unit_min_up_down.h"
#include "objects/head/head_optimization.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace {

// Ten stations that share no water, each with its own lake and four generators, feed three
// separate cases. The constructor fills in the volumes, heads, discharges and schedules that the
// rules read. Two cases remake the program untimed in every iteration and add just the rows or
// columns their rule looks up, before the rule runs. The third works on the series of the model
// alone and needs no program.
constexpr int kSteps = 168;
constexpr int kPlants = 10;
constexpr int kGenerators = 4;

// The values come from a plain function pointer, so only lambdas without captures fit. The default
// of 169 points is one more than the steps, which also gives a value at the end of the last step.
std::unique_ptr<TimeSeries> hourly(double (*value)(int t), int points = kSteps + 1) {
  auto series =
      std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", 4, 0, kInterpolateHoldPrevious, 0, points, false);
  for (int t = 0; t < points; ++t) {
    series->set_offset(t, t);
    series->set_value(t, 0, value(t));
  }
  return series;
}

struct TenPlants {
  TenPlants() {
    sys.time_resolution = tarq_test::hourly_axis(kSteps);
    sys.time_resolution->basic_interval = 1;
    sys.n_scenarios = 1;
    tarq_global_settings& settings = *sys.settings;
    settings.plant_code = 2;
    settings.universal_mip = 0;
    settings.recommit = 0;
    sys.current_iteration = 2;
    for (int p = 0; p < kPlants; ++p) add_plant(p);
  }

  void add_plant(int p) {
    ObjectRecord* lake = TARQ_reservoir_create(sys, "Lake" + std::to_string(p));
    auto& reservoir = *static_cast<tarq_reservoir*>(lake->object);
    reservoir.max_vol = 100.0;
    // The curve runs straight from level 100 at volume 0 to 110 at volume 100. The storage below
    // starts at 60, level 106, and falls by 0.1 a step, so after 10 steps it is 59, level 105.9.
    reservoir.vol_head = std::make_unique<XY>(std::vector<double>{0, 100}, std::vector<double>{100, 110}, 101, 102);
    reservoir.storage = hourly([](int t) { return 60.0 - 0.1 * t; });
    ObjectRecord* record = TARQ_plant_create(&sys, "Station" + std::to_string(p));
    TARQ_link_objects(lake, record);
    auto& plant = *static_cast<tarq_plant*>(record->object);
    plant.gross_head = hourly([](int) { return 100.0; });
    plant.discharge = hourly([](int) { return 80.0; });
    plant.production = hourly([](int) { return 60.0; });
    // A value of 1e40 means that the step asks for nothing. Steps 0, 6, 12 up to 162 ask for 70,
    // which makes 28 requests in the 168 steps.
    plant.production_schedule = hourly([](int t) { return t % 6 == 0 ? 70.0 : 1e40; });
    // These times are shorter than the units' own 180 and 240 below, so the plant and unit rules
    // work with windows of different lengths.
    plant.min_uptime = 120;
    plant.min_downtime = 120;
    for (int g = 0; g < kGenerators; ++g) {
      sys.generators.push_back(std::make_unique<tarq_generator>("G" + std::to_string(p) + "_" + std::to_string(g)));
      tarq_generator& unit = *sys.generators.back();
      // The last arguments of the two curves, 95 and 105, lie on either side of the plant's
      // constant gross head of 100, so neither curve matches it exactly.
      unit.turb_eff_curves = std::make_unique<XYN>();
      unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 20, 30}, std::vector<double>{80, 92, 88},
                                                     108, 103, 95));
      unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 20, 30}, std::vector<double>{82, 93, 89},
                                                     108, 103, 105));
      unit.p_max = 30.0;
      // Discharge and production are zero at the same steps, 0, 5, 10 up to 165: 34 steps off,
      // with runs of four steps on between them. Schedule requests fall on an off step at every
      // multiple of 30.
      unit.discharge = hourly([](int t) { return t % 5 == 0 ? 0.0 : 20.0; });
      unit.production = hourly([](int t) { return t % 5 == 0 ? 0.0 : 15.0; });
      unit.min_uptime = 180;
      unit.min_downtime = 240;
      ObjectRelation relation(0, &plant, &unit, RELATION_STANDARD);
      plant.connect(relation);
    }
  }

  // The index goes straight into the slots of the plant table, so p must be a plant the
  // constructor added, 0 to 9.
  tarq_plant& plant(int p) const { return *static_cast<tarq_plant*>(sys.object_tables.plants.slots[p]->object); }

  void fresh_program() {
    tarq_bench::empty_program(sys);
  }

  // What the reservoirs and busbars of the steps give head optimisation.
  void storage_and_balances() {
    // Each step gets one busbar row, ten storage rows and ten storage columns: 1,848 rows and
    // 1,680 columns over the week. They have to exist before the head terms are built.
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      lp.set_sense(lp.add(lp_row::kBusbarPowerBalance, t, 0, 0), 'E');
      for (int r = 0; r < kPlants; ++r) {
        lp.set_sense(lp.add(lp_row::kReservoirStorage, t, 0, r), 'E');
        lp.set_bounds(lp.add(lp_col::kReservoirStorage, t, 0, r), 0.0, 100.0);
      }
    }
  }

  // The generators' on-off columns, as the full description makes them.
  void on_off_columns() {
    // One column for each generator and step, 168 * 10 * 4 = 6,720, bounded to 0 and 1. The index
    // order is step, scenario, plant, generator.
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int p = 0; p < kPlants; ++p) {
        for (int g = 0; g < kGenerators; ++g) lp.set_bounds(lp.add(lp_col::kGenOnOff, t, 0, p, g), 0.0, 1.0);
      }
    }
  }

  tarq_sys sys{nullptr};
};

void BM_HeadOptimizationTermsWeek(benchmark::State& state) {
  TenPlants model;
  for (auto _ : state) {
    state.PauseTiming();
    model.fresh_program();
    model.storage_and_balances();
    state.ResumeTiming();
    for (int t = 0; t < kSteps; ++t) TARQ_head_optimization_terms(&model.sys, t, 0);
    benchmark::DoNotOptimize(model.sys.lp_matrix->columns);
  }
  // The count includes the 1,680 storage columns made outside the timing, not just those of the
  // head terms.
  state.counters["columns"] = model.sys.lp_matrix->columns;
  state.SetItemsProcessed(state.iterations() * kSteps * kPlants);
}
BENCHMARK(BM_HeadOptimizationTermsWeek)->Unit(benchmark::kMillisecond);

void BM_MinUpDownWindowRowsWeek(benchmark::State& state) {
  TenPlants model;
  // The on-off columns belong to the full description, chosen with 0 here; the other two cases
  // keep the constructor's 2.
  model.sys.settings->plant_code = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model.fresh_program();
    model.on_off_columns();
    state.ResumeTiming();
    for (int p = 0; p < kPlants; ++p) {
      // These calls take no step: each one writes the rows of its unit or plant for the whole
      // week.
      for (tarq_generator* unit : model.plant(p).generators) TARQ_generator_min_up_down_time_rows(&model.sys, unit, 0);
      TARQ_plant_min_up_down_time_rows(&model.sys, &model.plant(p), 0);
    }
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["rows"] = model.sys.lp_matrix->rows;
  // The + 1 is the plant itself beside its four units, so an iteration counts 168 * 10 * 5 = 8,400
  // items.
  state.SetItemsProcessed(state.iterations() * kSteps * kPlants * (kGenerators + 1));
}
BENCHMARK(BM_MinUpDownWindowRowsWeek)->Unit(benchmark::kMillisecond);

void BM_PrepareUnitScheduleSeriesWeek(benchmark::State& state) {
  TenPlants model;
  for (auto _ : state) {
    // Nothing is reset between iterations, so from the second one on the call meets the series
    // that the previous call left in the model.
    TARQ_prepare_unit_schedule_series(&model.sys);
    benchmark::DoNotOptimize(model.plant(0).generators.front()->committed_work.get());
  }
  state.SetItemsProcessed(state.iterations() * kSteps * kPlants);
}
BENCHMARK(BM_PrepareUnitScheduleSeriesWeek)->Unit(benchmark::kMillisecond);

}  // namespace
