// A plant's limit rows (hard limits moved to what the units reach, soft ones
// with penalty columns) and its schedule rows with their deviation columns.
// Two generators of up to 40 m3/s each at the plant's head of 100 m.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_limit_rows.h"
#include "objects/plant/plant_schedule_rows.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

class PlantRows : public UnitTest {
 protected:
  PlantRows() : second_("G2") {
    add_turbine_curve(100, {10, 20, 40}, {80, 90, 85});
    second_.turb_eff_curves = std::make_unique<XYN>();
    second_.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 20, 40},
                                                      std::vector<double>{80, 90, 85}, 108, 103, 100));
    second_.gen_number = 2;
    second_.plant = &plant_;
    plant_.generators.push_back(&second_);
    plant_.num_gen = 2;
    plant_.gross_head = series({100, 100, 100});
    file_plant();
    sys_->settings->plant_code = 0;
    fresh_program();
  }

  void fresh_program() { tarq_test::fresh_program(*sys_); }

  LpBuilder lp() const { return LpBuilder(*sys_); }

  tarq_generator second_;
};

// Global mode 2 leaves the choice to the plant: its penalty flag 1 with a
// limit of 0 still gives a hard row.
TEST_F(PlantRows, PlantFlagWithZeroLimitGivesAHardRow) {
  sys_->settings->plant_min_q_penalty_flag = 2;
  plant_.min_q_penalty_flag = series({1, 1, 1});
  plant_.min_q_constr = series({0, 0, 0});
  plant_min_discharge_row(*sys_, record_, 0, 0);
  const int row = lp().find(lp_row::kPlantMinimumDischarge, 0, 0, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(lp().get_rhs(row), 0.0);
  EXPECT_EQ(lp().find(lp_col::kPlantDischargePenalty, 0, 0, 0, kLpDown), -1);
}

// A hard minimum above what the units reach (2 x 40 m3/s) is lowered to it
// with message 3341 naming the plant, the quantity and the step.
TEST_F(PlantRows, UnreachableMinimumIsLowered) {
  sys_->settings->plant_min_q_penalty_flag = 0;
  plant_.min_q_constr = series({100, 100, 100});
  plant_min_discharge_row(*sys_, record_, 1, 0);
  EXPECT_NEAR(lp().get_rhs(lp().find(lp_row::kPlantMinimumDischarge, 1, 0, 0)), 80.0, 1e-9);
  EXPECT_EQ(occurrences(messages(), "Plant P1: Minimum discharge limit is larger than the largest possible discharge "
                                    "at timestep 1. Minimum discharge is set to the largest possible value for this "
                                    "time step."),
            1)
      << messages();
}

// A maximum production below the generators' production schedules (5 + 7
// MW) is raised to their sum with message 3342.
TEST_F(PlantRows, MaximumBelowTheSchedulesIsRaised) {
  sys_->settings->plant_max_p_penalty_flag = 0;
  generator_.production_schedule = series({5, 5, 5});
  second_.production_schedule = series({7, 7, 7});
  plant_.max_p_constr = series({10, 10, 10});
  plant_max_production_row(*sys_, record_, 0, 0);
  EXPECT_NEAR(lp().get_rhs(lp().find(lp_row::kPlantMaximumProduction, 0, 0, 0)), 12.0, 1e-9);
  EXPECT_EQ(occurrences(messages(), "Plant P1: Maximum production limit is larger than the smallest possible "
                                    "production at timestep 0. Maximum production is set to the smallest possible "
                                    "value for this time step."),
            1)
      << messages();
}

TEST_F(PlantRows, OneGeneratorGetsNoPlantMaximumProductionRow) {
  plant_.generators.pop_back();
  plant_.num_gen = 1;
  plant_.max_p_constr = series({10, 10, 10});
  plant_max_production_row(*sys_, record_, 0, 0);
  EXPECT_EQ(lp().find(lp_row::kPlantMaximumProduction, 0, 0, 0), -1);
}

// "min_p_constr_flag" 2 subtracts the downward reserve deliveries of every
// generator; the upward ones and the flag value 1 leave them out.
TEST_F(PlantRows, MinimumProductionCountsDownwardReservesWithFlagTwo) {
  sys_->settings->plant_min_p_penalty_flag = 0;
  plant_.min_p_constr = series({1, 1, 1});
  LpBuilder builder = lp();
  const int down = builder.add(lp_col::kReserveGeneratorDelivery, 0, 0, 0, 1, 0, 1);
  const int up = builder.add(lp_col::kReserveGeneratorDelivery, 0, 0, 0, 1, 0, 0);
  const int production = builder.add(lp_col::kGeneratorProduction, 0, 0, 0, 1);
  for (const double flag : {2.0, 1.0}) {
    plant_.min_p_constr_flag = series({flag, flag, flag});
    const int t = flag == 2.0 ? 0 : 1;
    if (t == 1) {
      builder.add(lp_col::kReserveGeneratorDelivery, 1, 0, 0, 1, 0, 1);
      builder.add(lp_col::kGeneratorProduction, 1, 0, 0, 1);
    }
    plant_min_production_row(*sys_, record_, t, 0);
  }
  const int row = lp().find(lp_row::kPlantMinimumProduction, 0, 0, 0);
  EXPECT_EQ(lp().find_element(row, production), 1.0);
  EXPECT_EQ(lp().find_element(row, down), -1.0);
  EXPECT_EQ(lp().find_element_id(row, up), -1);
  const int later = lp().find(lp_row::kPlantMinimumProduction, 1, 0, 0);
  EXPECT_EQ(lp().find_element_id(later, lp().find(lp_col::kReserveGeneratorDelivery, 1, 0, 0, 1, 0, 1)), -1);
}

// Soft discharge rows price 1 Mm3 of deviation: ±1e6/3600 m3/s on an hour.
TEST_F(PlantRows, SoftDischargeRowsCarryTheirPenaltyColumns) {
  sys_->settings->plant_min_q_penalty_flag = 1;
  sys_->settings->plant_max_q_penalty_flag = 1;
  plant_.min_q_constr = series({100, 100, 100});
  plant_.max_q_constr = series({5, 5, 5});
  plant_min_discharge_row(*sys_, record_, 0, 0);
  plant_max_discharge_row(*sys_, record_, 0, 0);
  const int min_row = lp().find(lp_row::kPlantMinimumDischarge, 0, 0, 0);
  const int max_row = lp().find(lp_row::kPlantMaximumDischarge, 0, 0, 0);
  EXPECT_EQ(lp().get_rhs(min_row), 100.0);  // soft limits are not moved
  EXPECT_NEAR(lp().find_element(min_row, lp().find(lp_col::kPlantDischargePenalty, 0, 0, 0, kLpDown)), 1e6 / 3600,
              1e-9);
  EXPECT_NEAR(lp().find_element(max_row, lp().find(lp_col::kPlantDischargePenalty, 0, 0, 0, kLpUp)), -1e6 / 3600,
              1e-9);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// ---- Schedules ----

TEST_F(PlantRows, ScheduleCostsFallBackToTheGlobalOnesOnlyWhenNotGiven) {
  sys_->settings->plant_sched_penalty_cost_up = 40;
  sys_->settings->plant_sched_penalty_cost_down = 30;
  plant_.sched_penalty_cost_down = 0;
  double up = -1;
  double down = -1;
  TARQ_plant_schedule_penalty_costs(sys_.get(), 0, &up, &down);
  EXPECT_EQ(up, 40.0);
  EXPECT_EQ(down, 0.0);
}

// On a 15-minute step a cost of 100 per MWh prices the production deviation
// at 25; discharge deviations are in Mm3 and not scaled by the hours; both
// stop at 1000; both schedules give both rows.
TEST_F(PlantRows, BothSchedulesGiveBothRowsWithBoundedDeviations) {
  auto axis = std::make_unique<TimeResolution>(*sys_->time_resolution);
  axis->time_unit = 3;
  axis->step_lengths.assign(3, 15);
  axis->total_length = 45;
  sys_->time_resolution = std::move(axis);
  fresh_program();
  sys_->settings->plant_schedule_penalty_flag = 1;
  plant_.sched_penalty_cost_up = 100;
  plant_.sched_penalty_cost_down = 60;
  plant_.production_schedule = series({50, 50, 50});
  plant_.discharge_schedule = series({30, 30, 30});
  const int production = lp().add(lp_col::kGeneratorProduction, 0, 0, 0, 0);
  plant_schedule_rows(*sys_, record_, 0, 0);
  const int p_row = lp().find(lp_row::kPlantProductionSchedule, 0, 0, 0);
  const int q_row = lp().find(lp_row::kPlantDischargeSchedule, 0, 0, 0);
  ASSERT_GE(p_row, 0);
  ASSERT_GE(q_row, 0);
  EXPECT_EQ(lp().get_rhs(p_row), 50.0);
  EXPECT_EQ(lp().get_rhs(q_row), 30.0);
  EXPECT_EQ(lp().find_element(p_row, production), 1.0);
  const int p_up = lp().find(lp_col::kPlantSchedulePenalty, 0, 0, 0, kLpUp, 1);
  const int p_down = lp().find(lp_col::kPlantSchedulePenalty, 0, 0, 0, kLpDown, 1);
  const int q_up = lp().find(lp_col::kPlantSchedulePenalty, 0, 0, 0, kLpUp, 2);
  EXPECT_EQ(lp().get_cost(p_up), 25.0);
  EXPECT_EQ(lp().get_cost(p_down), 15.0);
  EXPECT_EQ(lp().get_cost(q_up), 100.0);
  EXPECT_EQ(lp().get_ub(p_up), 1000.0);
  EXPECT_EQ(lp().get_ub(q_up), 1000.0);
  EXPECT_EQ(lp().find_element(p_row, p_up), -1.0);
  EXPECT_EQ(lp().find_element(p_row, p_down), 1.0);
  EXPECT_NEAR(lp().find_element(q_row, q_up), -1e6 / 900, 1e-9);
}

TEST_F(PlantRows, WithoutPenaltyFlagSchedulesAreStrict) {
  sys_->settings->plant_schedule_penalty_flag = 0;
  plant_.production_schedule = series({50, 50, 50});
  plant_schedule_rows(*sys_, record_, 0, 0);
  EXPECT_GE(lp().find(lp_row::kPlantProductionSchedule, 0, 0, 0), 0);
  EXPECT_EQ(lp().find(lp_row::kPlantDischargeSchedule, 0, 0, 0), -1);
  EXPECT_TRUE(lp().query(lp_col::kPlantSchedulePenalty, 0, 0, 0, kLpAny, kLpAny).empty());
}

}  // namespace
