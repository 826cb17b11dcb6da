// Production groups and volume constraints over 168 hourly steps: 20
// production groups of 10 plants each (two generator production columns per
// plant and step), each with a maximum and a minimum power limit and an
// energy target over the first day; 10 volume constraints of 10 reservoirs
// each, with a minimum and a maximum volume. Each iteration starts a fresh
// program with the members' columns (made directly, untimed) and then times
// one builder over every group or constraint of the scenario.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/empty_program.h"
#include "bench/hourly_series.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/groups/production_group_lp.h"
#include "objects/groups/volume_constraint_lp.h"
#include "objects/plant/plant_records.h"
#include "records/groups/production_group.h"
#include "records/groups/volume_constraint.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr int kSteps = 168;
constexpr int kGroups = 20;
constexpr int kConstraints = 10;
constexpr int kMembers = 10;
constexpr int kGenerators = 2;

struct GroupLimitsModel {
  GroupLimitsModel() {
    sys.time_resolution = tarq_bench::hourly_axis(kSteps);
    sys.n_scenarios = 1;
    for (int g = 0; g < kGroups; ++g) add_group(g);
    for (int c = 0; c < kConstraints; ++c) add_constraint(c);
  }

  void add_group(int g) {
    tarq_production_group& group = *TARQ_production_group_create(sys, "G" + std::to_string(g));
    for (int m = 0; m < kMembers; ++m) {
      group.member_records.push_back(TARQ_plant_create(&sys, "P" + std::to_string(g * kMembers + m)));
    }
    group.max_p_limit = tarq_bench::hourly_series(kSteps, 400.0, 10.0);
    group.min_p_limit = tarq_bench::hourly_series(kSteps, 50.0, 2.0);
    group.energy_target = 9000.0;
    group.energy_penalty_cost_up = 5.0;
    group.energy_penalty_cost_down = 7.0;
    group.energy_target_period_flag = tarq_bench::hourly_series(kSteps, 1.0, 0.0);
    for (int t = 24; t < kSteps; ++t) group.energy_target_period_flag->set_value(t, 0, 0.0);
  }

  void add_constraint(int c) {
    tarq_volume_constraint& constraint = *TARQ_volume_constraint_create(sys, "V" + std::to_string(c));
    for (int m = 0; m < kMembers; ++m) {
      ObjectRecord* record = TARQ_reservoir_create(sys, "R" + std::to_string(c * kMembers + m));
      constraint.reservoirs.push_back(static_cast<tarq_reservoir*>(record->object));
    }
    constraint.min_vol = tarq_bench::hourly_series(kSteps, 20.0, 0.5);
    constraint.max_vol = tarq_bench::hourly_series(kSteps, 80.0, 0.5);
    constraint.min_vol_penalty = tarq_bench::hourly_series(kSteps, 1000.0, 0.0);
  }

  // A fresh program with every plant's generator production columns and
  // every reservoir's storage column.
  void member_columns() {
    tarq_bench::empty_program(sys);
    LpBuilder lp(sys);
    for (int t = 0; t < kSteps; ++t) {
      for (int p = 0; p < kGroups * kMembers; ++p) {
        for (int k = 0; k < kGenerators; ++k) lp.set_column(lp.add(lp_col::kGeneratorProduction, t, 0, p, k), -20.0, 100.0, 0.0);
      }
      for (int r = 0; r < kConstraints * kMembers; ++r) lp.set_column(lp.add(lp_col::kReservoirStorage, t, 0, r), 1.0, 10.0, 0.0);
    }
  }

  tarq_sys sys{nullptr};
};

void BM_ProductionGroupsBuildLp(benchmark::State& state) {
  GroupLimitsModel model;
  for (auto _ : state) {
    state.PauseTiming();
    model.member_columns();
    state.ResumeTiming();
    TARQ_production_groups_build_lp(model.sys, 0);
  }
  state.counters["rows"] = static_cast<double>(kGroups * (3 * kSteps + 1));
}
BENCHMARK(BM_ProductionGroupsBuildLp)->Unit(benchmark::kMillisecond);

void BM_VolumeConstraintBuildLp(benchmark::State& state) {
  GroupLimitsModel model;
  for (auto _ : state) {
    state.PauseTiming();
    model.member_columns();
    state.ResumeTiming();
    TARQ_volume_constraint_build_lp(model.sys, 0);
  }
  state.counters["rows"] = static_cast<double>(kConstraints * 2 * kSteps);
}
BENCHMARK(BM_VolumeConstraintBuildLp)->Unit(benchmark::kMillisecond);

}  // namespace
