// The unit level and gross-head limit rows and the plant's discharge window
// rows of one plant of 4 generators between two reservoirs over 168 hourly
// steps, in the full description on the units' on-off and start columns.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "api/record_links.h"
#include "bench/empty_program.h"
#include "core/connections/relations.h"
#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/head/gross_head_limit_rows.h"
#include "objects/head/unit_level_limit_rows.h"
#include "objects/plant/plant_discharge_windows.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/hourly_axis.h"

namespace {

// Each case builds one fixture, then in every iteration remakes the linear program untimed and
// times only the row builders it passes as a lambda. The fixture keeps the plant, its two
// reservoirs and the four generators for the whole case, so the limits and history stay the same
// and just the program is new. The rows need the columns to be there first, so fresh_program comes
// before the lambda each time. The row counter is read after the loop and belongs to the last
// program.
constexpr int kSteps = 168;
constexpr int kGenerators = 4;

// The value at every step.
std::unique_ptr<TimeSeries> constant(double value, int y_unit = 0) {
  // The series gets one point per step with the step number as its offset, and holds each value
  // until the next point.
  auto series = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, kInterpolateHoldPrevious, y_unit,
                                             kSteps, false);
  for (int t = 0; t < kSteps; ++t) {
    series->set_offset(t, t);
    series->set_value(t, 0, value);
  }
  return series;
}

tarq_reservoir& reservoir(tarq_sys& sys, const std::string& name, double lrl, double hrl) {
  // The cast is valid because the record was just created as a reservoir. The reference points
  // into that record's object, so it must not outlive the system.
  auto& made = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, name)->object);
  made.max_vol = 100.0;
  made.lrl = lrl;
  made.hrl = hrl;
  return made;
}

struct HeadLimitedPlant {
  HeadLimitedPlant() {
    sys.time_resolution = tarq_test::hourly_axis(kSteps);
    sys.n_scenarios = 1;
    sys.settings->plant_code = 0;
    // The upper reservoir is made before the lower one. fresh_program counts on this order: its r
    // = 0 gets the level bounds 300 to 320 and r = 1 gets 100 to 110.
    tarq_reservoir& upper = reservoir(sys, "Upper", 300.0, 320.0);
    ObjectRecord* record = TARQ_plant_create(&sys, "Station");
    tarq_reservoir& lower = reservoir(sys, "Lower", 100.0, 110.0);
    TARQ_link_objects(upper.record, record);
    TARQ_link_objects(record, lower.record);
    plant = static_cast<tarq_plant*>(record->object);
    plant->historical_discharge = constant(0.0);
    // The history puts 40 and 60 before the first step, so windows that begin before step 0 have
    // discharge to look back on.
    plant->historical_discharge->set_history({-240, -60}, {40.0, 60.0});
    for (int g = 0; g < kGenerators; ++g) {
      sys.generators.push_back(std::make_unique<tarq_generator>("G" + std::to_string(g)));
      // The generator lives on the heap, so this reference and the pointer given to the relation
      // stay valid when the vector grows.
      tarq_generator& unit = *sys.generators.back();
      unit.upstream_min = constant(305.0, unit::METER);
      unit.downstream_max = constant(80.0, unit::PERCENT);
      // The reservoirs' level bounds allow heads from 300 - 110 = 190 to 320 - 100 = 220. The
      // limits 195 and 215 and the start limit 200 all lie inside that span, so the column bounds
      // alone do not imply them.
      unit.gross_head_min = constant(195.0);
      unit.gross_head_max = constant(215.0);
      unit.startup_gross_head_min = constant(200.0);
      ObjectRelation relation(0, plant, &unit, RELATION_STANDARD);
      plant->connect(relation);
    }
  }

  // The columns the builders of a step look up: storage and level columns
  // of both reservoirs, each generator's on-off, start and discharge columns.
  void fresh_program() {
    // The program is emptied before any column is added; otherwise each iteration would build on
    // the rows and columns of the one before.
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int r = 0; r < 2; ++r) {
        lp.set_bounds(lp.add(lp_col::kReservoirStorage, t, 0, r), 0.0, 100.0);
        lp.set_bounds(lp.add(lp_col::kReservoirLevel, t, 0, r), r == 0 ? 300.0 : 100.0, r == 0 ? 320.0 : 110.0);
      }
      for (int g = 0; g < kGenerators; ++g) {
        lp.set_bounds(lp.add(lp_col::kGenOnOff, t, 0, 0, g), 0.0, 1.0);
        lp.set_bounds(lp.add(lp_col::kGenStartup, t, 0, 0, g), 0.0, 1.0);
        lp.set_bounds(lp.add(lp_col::kGeneratorSumDischarge, t, 0, 0, g), 0.0, 50.0);
      }
    }
  }

  tarq_sys sys{nullptr};
  // A plain pointer to the object behind the plant's record; the fixture does not free it.
  tarq_plant* plant = nullptr;
};

// Taking the lambda as a template parameter lets it be called directly, with no wrapper adding to
// the timed part.
template <typename Rows>
void week_of_rows(benchmark::State& state, Rows rows) {
  HeadLimitedPlant model;
  for (auto _ : state) {
    state.PauseTiming();
    model.fresh_program();
    state.ResumeTiming();
    rows(model);
    benchmark::DoNotOptimize(model.sys.lp_matrix->rows);
  }
  state.counters["rows"] = model.sys.lp_matrix->rows;
  // One item is one generator in one step, so an iteration counts 168 * 4 = 672.
  state.SetItemsProcessed(state.iterations() * kSteps * kGenerators);
}

void BM_UnitLevelLimitRowsWeek(benchmark::State& state) {
  week_of_rows(state, [](HeadLimitedPlant& model) {
    for (int t = 0; t < kSteps; ++t) TARQ_unit_level_limit_rows(&model.sys, t, 0);
  });
}
BENCHMARK(BM_UnitLevelLimitRowsWeek)->Unit(benchmark::kMillisecond);

void BM_GrossHeadLimitRowsWeek(benchmark::State& state) {
  week_of_rows(state, [](HeadLimitedPlant& model) {
    for (int t = 0; t < kSteps; ++t) TARQ_gross_head_limit_rows(&model.sys, t, 0);
  });
}
BENCHMARK(BM_GrossHeadLimitRowsWeek)->Unit(benchmark::kMillisecond);

void BM_StartupGrossHeadRowsWeek(benchmark::State& state) {
  week_of_rows(state, [](HeadLimitedPlant& model) {
    for (int t = 0; t < kSteps; ++t) TARQ_startup_gross_head_rows(&model.sys, t, 0);
  });
}
BENCHMARK(BM_StartupGrossHeadRowsWeek)->Unit(benchmark::kMillisecond);

// Three-hour rolling windows at every step and four-hour periods from an
// offset of one hour, averages and extremes.
void BM_PlantDischargeWindowsWeek(benchmark::State& state) {
  week_of_rows(state, [](HeadLimitedPlant& model) {
    for (int t = 0; t < kSteps; ++t) {
      // The window length is in minutes: 180 covers three hourly steps.
      TARQ_plant_rolling_discharge_average_rows(&model.sys, model.plant, t, 0, 180);
      TARQ_plant_rolling_discharge_limit_rows(&model.sys, model.plant, t, 0, 180);
    }
    // The period calls take no step, so one call of each serves the whole week and they stand
    // outside the loop. Here 240 is the period length and 60 the offset, both in minutes.
    TARQ_plant_period_discharge_average_rows(&model.sys, model.plant, 0, 240, 60);
    TARQ_plant_period_discharge_limit_rows(&model.sys, model.plant, 0, 240, 60);
  });
}
BENCHMARK(BM_PlantDischargeWindowsWeek)->Unit(benchmark::kMillisecond);

}  // namespace
