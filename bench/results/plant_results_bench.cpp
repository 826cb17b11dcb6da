// Post-processing of a solved week for the plants: the recomputation of
// head, discharge and production with the segment filling check, and the
// penalty reports, over 10 plants of two generators and 168 hourly steps
// whose program holds three discharge segments and a production column per
// unit and step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "bench/empty_program.h"
#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "results/penalties/penalty_reports.h"
#include "results/production/plant_recompute.h"
#include "tests/support/hourly_axis.h"

namespace {

// Times two kinds of post-processing on a solution that is made up rather than computed.
// SolvedWeek creates the plants, gives the system an empty program, and then enters rows and
// columns through an LpBuilder while recording a value for each column in x. Each benchmark builds
// its own SolvedWeek outside the timed loop and passes the system together with x, so the column
// numbers in the program and the positions in x have to agree.
constexpr int kPlants = 10;
constexpr int kUnits = 2;
constexpr int kSegments = 3;
constexpr int kSteps = 168;

struct SolvedWeek {
  SolvedWeek() {
    sys.time_resolution = tarq_test::hourly_axis(kSteps);
    sys.n_scenarios = 1;
    for (int p = 0; p < kPlants; ++p) add_plant(p);
    // The program has to be in place before the LpBuilder below starts to add rows and columns for
    // the system.
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int p = 0; p < kPlants; ++p) {
        for (int u = 0; u < kUnits; ++u) add_unit_columns(lp, t, p, u);
      }
    }
  }

  void add_plant(int p) {
    ObjectRecord* lake = TARQ_reservoir_create(sys, "R" + std::to_string(p));
    auto& reservoir = *static_cast<tarq_reservoir*>(lake->object);
    reservoir.vol_head = std::make_unique<XY>(std::vector<double>{0.0, 100.0}, std::vector<double>{90.0, 110.0}, 101, 102);
    reservoir.storage = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, kInterpolateHoldPrevious, 101,
                                                     kSteps + 1, false);
    ObjectRecord* record = TARQ_plant_create(&sys, "P" + std::to_string(p));
    TARQ_link_objects(lake, record);
    auto& plant = *static_cast<tarq_plant*>(record->object);
    plant.penstock_loss = {0.001};
    for (int u = 0; u < kUnits; ++u) {
      sys.generators.push_back(std::make_unique<tarq_generator>("G" + std::to_string(p) + "_" + std::to_string(u)));
      tarq_generator& generator = *sys.generators.back();
      generator.penstock = 1;
      generator.p_max = 60.0;
      generator.turb_eff_curves = std::make_unique<XYN>();
      generator.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{1.0, 5.0, 10.0},
                                                          std::vector<double>{80.0, 92.0, 88.0}, 108, 103, 100.0));
      // The unit is attached through a relation, not by writing to the plant's list. Both ends are
      // passed as plain addresses, so the unit must already be owned by sys.generators.
      ObjectRelation relation(0, &plant, &generator, RELATION_STANDARD);
      plant.connect(relation);
    }
  }

  void add_unit_columns(LpBuilder& lp, int t, int p, int u) {
    const int row = lp.find_or_add(lp_row::kPQRelation, t, 0, p, u);
    for (int k = 0; k < kSegments; ++k) {
      const int segment = lp.find_or_add(lp_col::kGeneratorDischargeSegment, t, 0, p, u, k);
      lp.set_bounds(segment, 0.0, 4.0);
      // The coefficients fall from 9.0 to 8.0 to 7.0, so an earlier segment gives more per unit of
      // discharge, which fits the order in which the segments are filled.
      lp.add_element(row, segment, 9.0 - k);
      // The first two segments sit at their upper bound of 4.0 and the last takes 1.0, 2.0 or 3.0
      // in turn, so a unit's discharge totals 9.0, 10.0 or 11.0. Filling a later segment before an
      // earlier one is full would give the filling check a different case.
      solved(segment, k + 1 < kSegments ? 4.0 : 1.0 + t % 3);  // filled in order
    }
    // Production stays at 40.0 whatever the segments add up to, below the unit's p_max of 60.0.
    solved(lp.find_or_add(lp_col::kGeneratorProduction, t, 0, p, u), 40.0);
  }
  // Stores a value under its column number, growing x when needed and leaving skipped columns at
  // zero: column 5 on an empty x gives six entries. The number must not be negative, as the cast
  // would turn it into a huge size. x ends at the highest column recorded here, so a column added
  // to the program later needs a call too, even for a zero.
  void solved(int column, double value) {
    if (static_cast<std::size_t>(column) >= x.size()) x.resize(static_cast<std::size_t>(column) + 1, 0.0);
    x[static_cast<std::size_t>(column)] = value;
  }

  tarq_lib_system handle;
  tarq_sys sys{&handle};
  std::vector<double> x;
};

void BM_PlantRecomputation(benchmark::State& state) {
  SolvedWeek week;
  for (auto _ : state) {
    for (int p = 0; p < kPlants; ++p) {
      // Plants are reached by their position in the object table, which must hold at least kPlants
      // slots.
      TARQ_plant_recompute_steps(&week.sys, week.sys.object_tables.plants.slots[static_cast<std::size_t>(p)],
                                 week.x.data(), -1, 0);
    }
  }
  // One pass counts as 1680 items, 10 plants times 168 steps, so the reported rate is in plant
  // steps.
  state.SetItemsProcessed(state.iterations() * kPlants * kSteps);
}
BENCHMARK(BM_PlantRecomputation)->Unit(benchmark::kMillisecond);

void BM_PlantPenaltyReports(benchmark::State& state) {
  SolvedWeek week;
  for (auto _ : state) {
    // Both reports read the same x and are timed together as one figure.
    benchmark::DoNotOptimize(TARQ_constraint_penalty_reports(&week.sys, week.x.data(), 0));
    benchmark::DoNotOptimize(TARQ_plant_schedule_penalty_report(&week.sys, week.x.data(), 0));
  }
  state.SetItemsProcessed(state.iterations() * kPlants * kSteps);
}
BENCHMARK(BM_PlantPenaltyReports)->Unit(benchmark::kMillisecond);

}  // namespace
