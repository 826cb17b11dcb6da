// The plant rows over a plant's units for a plant of four generators over
// 168 hourly steps: shared power losses, level limits, reserve limits,
// blocks, merging, priorities, discharge cost and start perturbation. Each
// iteration makes a fresh program with the units' columns (production, sum
// discharge, on-off and reserve deliveries, made directly) and then one row
// family at every step; the family "none" times the columns alone.
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_generator.h"
#include "bench/empty_program.h"
#include "core/connections/relations.h"
#include "core/lp_catalogue.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/plant_start_perturbation_rows.h"
#include "objects/head/plant_level_limit_rows.h"
#include "objects/plant/plant_block_rows.h"
#include "objects/plant/plant_discharge_cost_rows.h"
#include "objects/plant/plant_merge_row.h"
#include "objects/plant/plant_power_loss_rows.h"
#include "objects/plant/plant_priority_rows.h"
#include "objects/plant/plant_records.h"
#include "objects/reserve/plant_reserve_limit_rows.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "tests/support/hourly_axis.h"

namespace {

// Compares the cost of single row families by running them through one common loop. The model is
// set up once with data for every family, and each iteration then remakes the unit columns and
// calls the chosen family's function at each step. Small wrappers give the families one signature,
// so a table of names and function pointers can drive the benchmark by index. The columns are made
// under the clock, so a family's own cost is its time less that of "none".
constexpr int kSteps = 168;
constexpr int kGenerators = 4;

// Turns a function of the step number into a series with one value per step. The parameter is a
// plain function pointer, so the lambdas passed in cannot capture anything.
std::unique_ptr<TimeSeries> hourly(double (*value)(int)) {
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, kInterpolateHoldPrevious, 0,
                                             kSteps, false);
  for (int t = 0; t < kSteps; ++t) {
    series->set_offset(t, t);
    series->set_value(t, 0, value(t));
  }
  return series;
}

// One plant holding the inputs of all families at once, so that any of them can run on the same
// model. The settings and series have to fit together: a strategy name, for example, goes with the
// limit series of the same kind.
struct PlantRowsModel {
  PlantRowsModel() {
    TARQ_set_gravity(kDefaultGravity);
    sys.time_resolution = tarq_test::hourly_axis(kSteps);
    sys.time_resolution->basic_interval = 1;
    tarq_global_settings& settings = *sys.settings;
    settings.plant_code = 0;
    settings.start_time = "20260301000000000";
    // Seven days after the start, which matches the 168 hourly steps.
    settings.end_time = "20260308000000000";
    settings.merge_blocks = 1;
    settings.plant_min_prod_reserve_strategy = "SPINNING";
    sys.current_iteration = 2;
    record = TARQ_plant_create(&sys, "Station");
    plant = static_cast<tarq_plant*>(record->object);
    // A sawtooth over 12 steps: 95 at t = 0, about 104.2 at t = 11, then back to 95 at t = 12.
    plant->gross_head = hourly([](int t) { return 95.0 + 10.0 * (t % 12) / 12.0; });
    plant->production = hourly([](int t) { return 40.0 + 3.0 * (t % 5); });
    plant->discharge = hourly([](int) { return 60.0; });
    plant->block_merge_tolerance = hourly([](int) { return 5.0; });
    plant->block_generation_mwh = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 3, 0, 0, -1, 1, false);
    plant->block_generation_mwh->set_first_row_value(0, 240.0);
    // Two entries for the two penstocks that the units are spread over below.
    plant->penstock_loss = {0.001, 0.002};
    plant->main_loss = {0.0005};
    plant->max_prod_reserve_strategy = "ALL";
    plant->max_prod_all = hourly([](int) { return 80.0; });
    plant->min_prod_spinning = hourly([](int) { return 10.0; });
    plant->outlet_line = 10.0;
    plant->max_q_limit_rsv_down = std::make_unique<XY>(std::vector<double>{5, 15}, std::vector<double>{90, 60}, 102, 108);
    // The cost doubles from point to point, so the curve gets steeper all the way: the first 20 of
    // discharge between points adds 1, the last adds 8.
    plant->discharge_cost_curve = std::make_unique<XY>(std::vector<double>{20, 40, 60, 80, 100},
                                                       std::vector<double>{1, 2, 4, 8, 16}, 108, 134);
    for (int g = 0; g < kGenerators; ++g) {
      tarq_generator& unit = tarq_bench::bench_generator(sys, *plant, g);
      // Integer division pairs the units: g = 0 and 1 go to penstock 1, g = 2 and 3 to penstock 2.
      unit.penstock = 1 + g / 2;
      unit.production = hourly([](int) { return 0.0; });
      // Even steps get 50 and odd steps 0, so the perturbation family meets both cases, 84 steps
      // of each.
      for (int t = 0; t < kSteps; ++t) unit.start_perturbation_up.set(t, 0, t % 2 == 0 ? 50.0 : 0.0);
      // Priorities hold unit numbers counted from 1, while g counts from 0.
      plant->gen_priority.push_back(g + 1);
    }
  }

  // A fresh program with every unit column of the week.
  void unit_columns() {
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      // Added here because the power loss family puts its term into this balance row. It also
      // means that the row counter includes 168 rows for every family, "none" too.
      lp.add(lp_row::kBusbarPowerBalance, t, 0, 0);
      for (int g = 0; g < kGenerators; ++g) {
        lp.add(lp_col::kGeneratorProduction, t, 0, 0, g);
        lp.add(lp_col::kGeneratorSumDischarge, t, 0, 0, g);
        lp.add(lp_col::kGenOnOff, t, 0, 0, g);
        // Visits r = 0, 3 and 6, so a unit has three delivery columns beside its other three. The
        // week comes to 168 * 4 * 6 = 4032 unit columns.
        for (int r = 0; r < 8; r += 3) lp.add(lp_col::kReserveGeneratorDelivery, t, 0, 0, g, 0, r);
      }
    }
  }

  tarq_sys sys{nullptr};
  ObjectRecord* record = nullptr;
  tarq_plant* plant = nullptr;
};

using StepRows = void (*)(PlantRowsModel&, int t);

void power_loss(PlantRowsModel& m, int t) {
  // Runs to 2 inclusive, the highest penstock number given to the units, and starts from 0.
  for (int k = 0; k <= 2; ++k) plant_penstock_loss_rows(m.sys, *m.plant, t, 0, 0, k);
  plant_power_loss_column(m.sys, t, 0, 0);
  plant_power_loss_to_busbar(m.sys, t, 0, 0, 0);
}
void level_limits(PlantRowsModel& m, int t) { plant_rsv_down_discharge_limit_row(m.sys, m.record, t, 0, 0); }
void reserve_limits(PlantRowsModel& m, int t) {
  plant_max_reserve_limit_row(m.sys, m.record, t, 0);
  plant_min_reserve_limit_row(m.sys, m.record, t, 0);
}
void blocks(PlantRowsModel& m, int t) { plant_block_terms(m.sys, m.record, t, 0, 0); }
void merging(PlantRowsModel& m, int t) {
  // Step 0 is left out because it has no step before it to merge with, so this family makes 167
  // calls.
  if (t > 0) plant_merge_row(m.sys, m.record, t, 0, 0);
}
void priorities(PlantRowsModel& m, int t) { plant_generator_priority_rows(m.sys, *m.plant, t, 0, 0); }
void discharge_cost(PlantRowsModel& m, int t) { plant_discharge_cost_rows(m.sys, m.record, t, 0, 0); }
void perturbation(PlantRowsModel& m, int t) { plant_start_perturbation_rows(m.sys, *m.plant, t, 0, 0); }
// Runs the eight families one after another within a step before the next step begins. A new
// family has to be added to this list as well as to kFamilies, or "all" will not cover it.
void every_family(PlantRowsModel& m, int t) {
  for (const StepRows rows : {power_loss, level_limits, blocks, merging, priorities, discharge_cost, perturbation,
                              reserve_limits}) {
    rows(m, t);
  }
}

struct Family {
  const char* name;
  StepRows rows;
};
// The benchmark argument is an index into this table, so a change of order changes what a given
// argument runs. The null entry stands for columns alone, and the caller must test for it before
// calling.
constexpr Family kFamilies[] = {
    {"none", nullptr},          {"power_loss", power_loss},     {"level_limits", level_limits},
    {"reserve_limits", reserve_limits}, {"blocks", blocks},     {"merging", merging},
    {"priorities", priorities}, {"discharge_cost", discharge_cost}, {"perturbation", perturbation},
    {"all", every_family},
};

void BM_PlantRowsFourGeneratorsWeek(benchmark::State& state) {
  const Family& family = kFamilies[state.range(0)];
  state.SetLabel(family.name);
  PlantRowsModel model;
  for (auto _ : state) {
    model.unit_columns();
    if (family.rows != nullptr) {
      for (int t = 0; t < kSteps; ++t) family.rows(model, t);
    }
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["columns"] = model.sys.lp_matrix->columns;
  state.counters["rows"] = model.sys.lp_matrix->rows;
  // Items are steps, 168 per iteration, so the reported rate is steps per second.
  state.SetItemsProcessed(state.iterations() * kSteps);
}
// DenseRange includes its upper end, hence the minus one: ten entries give arguments 0 to 9, and a
// new entry is picked up without a change here.
BENCHMARK(BM_PlantRowsFourGeneratorsWeek)->DenseRange(0, std::size(kFamilies) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
