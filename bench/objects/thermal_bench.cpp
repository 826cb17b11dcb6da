// Thermal units and commitment groups: the thermal builder of one scenario
// for 168 hourly steps and 20 committed units with minimum up and down
// times, and the exclusion rows of 10 linked group pairs of 4 generators
// each over 168 steps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "api/tarq_lib_system.h"
#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "lp/lp_build_call.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/commit_group_lp.h"
#include "objects/commitment/commit_groups.h"
#include "objects/power_system/busbar_lp.h"
#include "objects/power_system/thermal_lp.h"
#include "objects/power_system/thermal_units.h"
#include "records/commitment/commit_group.h"
#include "records/power_system/busbar.h"
#include "records/power_system/thermal.h"

namespace {

// Times two builders that deal with units being on or off. thermal_builder makes its model
// directly in a tarq_sys and rebuilds the whole program in each iteration, with the emptying and
// the busbar part inside the measured time. commit_group_exclusion makes its model through the
// library interface, and pauses the timer while it empties the program and adds the on/off
// columns, so that only the exclusion builder is measured.
constexpr int kSteps = 168;
constexpr int kUnits = 20;
constexpr int kGroupPairs = 10;
constexpr int kGroupUnits = 4;

std::unique_ptr<tarq_sys> thermal_model() {
  auto sys = std::make_unique<tarq_sys>(nullptr);
  sys->time_resolution = tarq_bench::hourly_axis(kSteps);
  sys->busbars.push_back(std::make_unique<tarq_busbar>("B"));
  for (int u = 0; u < kUnits; ++u) {
    tarq_thermal_unit& unit = *TARQ_thermal_create(sys.get(), "U" + std::to_string(u));
    unit.busbar = sys->busbars.front().get();
    unit.n_segments = 3;
    unit.min_prod = tarq_bench::hourly_series(kSteps, 10.0 + u, 0.0);
    unit.max_prod = tarq_bench::hourly_series(kSteps, 60.0 + u, 0.0);
    unit.fuel_cost = tarq_bench::hourly_series(kSteps, 30.0, 0.5);
    unit.quadratic_fuel_cost = tarq_bench::hourly_series(kSteps, 0.02, 0.0);
    unit.startcost = tarq_bench::hourly_series(kSteps, 500.0, 0.0);
    unit.stopcost = tarq_bench::hourly_series(kSteps, 50.0, 0.0);
    // Even units start out running and odd ones stopped. The running output, 20 + u, lies between
    // the 10 + u and 60 + u given for the minimum and maximum: unit 4 starts at 24, between 14 and
    // 64.
    unit.initial_production_mw = u % 2 == 0 ? 20.0 + u : 0.0;
    // Both histories fall short of the minimum times below, so the limits reach into the plan: a
    // unit started 60 minutes ago has 120 of its 180 minutes left, and one stopped 90 minutes ago
    // has 30 of its 120 left.
    unit.minutes_since_startup = 60;
    unit.minutes_since_stop = 90;
    unit.min_uptime_minutes = 180;
    unit.min_downtime_minutes = 120;
    unit.max_ramping_up_mw = 30.0;
    unit.max_ramping_down_mw = 30.0;
  }
  return sys;
}

void thermal_builder(benchmark::State& state) {
  auto sys = thermal_model();
  LpBuildCall call;
  call.system = sys.get();
  for (auto _ : state) {
    tarq_bench::empty_program(*sys);
    // The busbar part goes in after the emptying and before the units, which all belong to this
    // one busbar.
    TARQ_busbars_build_lp(call);
    for (int t = 0; t < kSteps; ++t) TARQ_thermal_build_lp(sys.get(), t, 0);
    benchmark::DoNotOptimize(sys->lp_matrix->elements);
  }
  state.counters["rows"] = sys->lp_matrix->rows;
  state.counters["columns"] = sys->lp_matrix->columns;
}
BENCHMARK(thermal_builder)->Unit(benchmark::kMillisecond);

// Plant k holds the 2 x 4 generators of group pair k: the first four in
// group Gk, the others in Hk, the two linked.
void add_group_pairs(TarqSystem* lib) {
  // Looks up an object's index from its type and name. Both results are dereferenced directly, so
  // the object must have been created before its index is asked for.
  const auto index = [&](const char* type, const std::string& name) {
    return *lib->FindObjectIndex(*lib->FindObjectTypeIndex(type), name);
  };
  for (int k = 0; k < kGroupPairs; ++k) {
    const std::string plant = "P" + std::to_string(k);
    lib->CreateObject("plant", plant);
    for (const char side : {'G', 'H'}) {
      const std::string group = side + std::to_string(k);
      lib->CreateObject("commit_group", group);
      for (int u = 0; u < kGroupUnits; ++u) {
        // The name joins plant, side and number, which keeps it unique across pairs: unit 2 on
        // side H of pair 3 is P3H2, in group H3 of plant P3.
        const std::string generator = plant + side + std::to_string(u);
        lib->CreateObject("generator", generator);
        lib->AddStandardRelation(index("plant", plant), index("generator", generator));
        lib->AddStandardRelation(index("commit_group", group), index("generator", generator));
      }
    }
    // Linking comes after the loop over the sides because it needs the indices of both groups.
    lib->AddStandardRelation(index("commit_group", "G" + std::to_string(k)),
                             index("commit_group", "H" + std::to_string(k)));
  }
}

// The committed generators' binaries, as the unit formulation leaves them.
void on_off_columns(tarq_sys& sys) {
  LpBuilder lp(sys);
  // Column keys use the plant number and the generator's place in the plant, 0 to 7, covering both
  // groups of a pair. That gives 10 x 8 = 80 binaries per step and 13440 over the 168 steps.
  for (int t = 0; t < kSteps; ++t) {
    for (int p = 0; p < kGroupPairs; ++p) {
      for (int u = 0; u < 2 * kGroupUnits; ++u) {
        const int column = lp.add(lp_col::kGenOnOff, t, 0, p, u);
        lp.set_bounds(column, 0.0, 1.0);
        lp.set_binary(column);
      }
    }
  }
}

void commit_group_exclusion(benchmark::State& state) {
  TarqSystem* lib = TarqInit(true, false);
  // Refers into the library object, so it must not be used after TarqFree; the counters are
  // therefore read before that call.
  tarq_sys& sys = *lib->core;
  sys.time_resolution = tarq_bench::hourly_axis(kSteps);
  add_group_pairs(lib);
  for (auto _ : state) {
    state.PauseTiming();
    tarq_bench::empty_program(sys);
    // The columns must be added again after each emptying, and before the exclusion rows that act
    // on them are built.
    on_off_columns(sys);
    state.ResumeTiming();
    TARQ_commit_groups_build_lp(&sys, 0);
    benchmark::DoNotOptimize(sys.lp_matrix->elements);
  }
  state.counters["rows"] = sys.lp_matrix->rows;
  state.counters["elements"] = static_cast<double>(sys.lp_matrix->elements);
  TarqFree(lib);
}
BENCHMARK(commit_group_exclusion)->Unit(benchmark::kMillisecond);

}  // namespace
