// A plant's discharge limited by the level of the reservoir above or below
// it: the curve read at the level, schedules that raise the limit, and the
// penalty column, on a plant between two reservoirs over hourly steps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/record_links.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/head/plant_level_limit_rows.h"
#include "objects/plant/plant_costs.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/reservoir_program.h"

namespace {

using tarq_test::curve;
using tarq_test::series;

class PlantLevelLimits : public tarq_test::ReservoirProgram {
 protected:
  PlantLevelLimits() : first_("G1"), second_("G2") {
    // Levels 90 m + 0.2 m per Mm3 above, 0.2 m per Mm3 below.
    tarq_reservoir& upper = reservoir("Upper");
    upper.vol_head = curve({{0, 90}, {100, 110}});
    upper.storage = series({75, 25, 75, 75});
    tarq_reservoir& lower = reservoir("Lower");
    lower.vol_head = curve({{0, 0}, {100, 20}});
    lower.storage = series({50, 50, 50, 50});
    record_ = TARQ_plant_create(&sys, "Station");
    plant_ = static_cast<tarq_plant*>(record_->object);
    TARQ_link_objects(sys.object_tables.reservoirs.slots[0], record_);
    TARQ_link_objects(record_, sys.object_tables.reservoirs.slots[1]);
    plant_->gross_head = series({100, 100, 100});
    int number = 1;
    for (tarq_generator* unit : {&first_, &second_}) {
      unit->gen_number = number++;
      unit->plant = plant_;
      unit->turb_eff_curves = std::make_unique<XYN>();
      unit->turb_eff_curves->add(
          std::make_unique<XY>(std::vector<double>{10, 50}, std::vector<double>{90, 90}, 108, 103, 100));
      plant_->generators.push_back(unit);
    }
    plant_->num_gen = 2;
    fresh_program();
    for (int t = 0; t < 2; ++t) {
      for (int g = 0; g < 2; ++g) lp().add(lp_col::kGeneratorSumDischarge, t, 0, 0, g);
    }
  }
  ~PlantLevelLimits() override { plant_->generators.clear(); }

  double rhs_above(int t) { return lp().get_rhs(lp().find(lp_row::kPlantMaximumDischargeLimitRsvUp, t, 0, 0)); }

  ObjectRecord* record_ = nullptr;
  tarq_plant* plant_ = nullptr;
  tarq_generator first_;
  tarq_generator second_;
};

// (100 m, 20) and (110 m, 60): 105 m allows 40 m3/s, 95 m (below the curve)
// 20; the penalty column measures Mm3 (an hour: -1e6 / 3600 per Mm3) and
// costs the plant's maximum-discharge penalty.
TEST_F(PlantLevelLimits, IntakeLevelReadsTheCurve) {
  plant_->max_q_limit_rsv_up = curve({{100, 20}, {110, 60}});
  plant_rsv_up_discharge_limit_row(sys, record_, 0, 0, 0);
  plant_rsv_up_discharge_limit_row(sys, record_, 1, 0, 0);
  EXPECT_NEAR(rhs_above(0), 40.0, 1e-9);
  EXPECT_NEAR(rhs_above(1), 20.0, 1e-9);
  const int row = lp().find(lp_row::kPlantMaximumDischargeLimitRsvUp, 0, 0, 0);
  EXPECT_EQ(matrix().get_row_sense(row), 'L');
  for (int g = 0; g < 2; ++g) EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kGeneratorSumDischarge, 0, 0, 0, g)), 1.0);
  const int penalty = lp().find(lp_col::kPlantQReservoirLimitPenalty, 0, 0, 0, kLpUp);
  ASSERT_GE(penalty, 0);
  EXPECT_NEAR(lp().find_element(row, penalty), -277.78, 0.005);
  EXPECT_EQ(lp().get_cost(penalty), TARQ_plant_max_q_penalty_cost(*plant_, &sys, 0, 0));
  EXPECT_EQ(lp().get_ub(penalty), 1e20);
  EXPECT_EQ(lp().find(lp_row::kPlantMaximumDischargeLimitRsvDown, 0, 0, 0), -1);
  EXPECT_EQ(program_fault(), "");
}

// Discharge schedules of 30 and 25 m3/s above the 40 the level allows: the
// limit is their sum.
TEST_F(PlantLevelLimits, SchedulesRaiseTheLimit) {
  plant_->max_q_limit_rsv_up = curve({{100, 20}, {110, 60}});
  first_.discharge_schedule = series({30, 30, 30});
  second_.discharge_schedule = series({25, 25, 25});
  plant_rsv_up_discharge_limit_row(sys, record_, 0, 0, 0);
  EXPECT_NEAR(rhs_above(0), 55.0, 1e-9);
}

// The outlet curve reads the level below (10 m here) and takes direction 0.
TEST_F(PlantLevelLimits, OutletLevelTakesDirectionZero) {
  plant_->max_q_limit_rsv_down = curve({{5, 70}, {15, 30}});
  plant_rsv_down_discharge_limit_row(sys, record_, 0, 0, 0);
  const int row = lp().find(lp_row::kPlantMaximumDischargeLimitRsvDown, 0, 0, 0);
  ASSERT_GE(row, 0);
  EXPECT_NEAR(lp().get_rhs(row), 50.0, 1e-9);
  EXPECT_GE(lp().find(lp_col::kPlantQReservoirLimitPenalty, 0, 0, 0, kLpDown), 0);
  EXPECT_EQ(lp().find(lp_col::kPlantQReservoirLimitPenalty, 0, 0, 0, kLpUp), -1);
  EXPECT_EQ(lp().find(lp_row::kPlantMaximumDischargeLimitRsvUp, 0, 0, 0), -1);
}

}  // namespace
