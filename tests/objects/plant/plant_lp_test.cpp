// The plant builder of a step: where its water goes (the delay to the
// reservoir below and the value of water arriving past the horizon) and the
// plant-level rows it reaches, on a plant between two reservoirs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/record_links.h"
#include "core/settings/global_settings.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "objects/plant/plant_lp.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "tests/objects/reservoir_program.h"
#include "tests/support/thrown_text.h"

namespace {

class PlantLp : public tarq_test::ReservoirProgram {
 protected:
  PlantLp() {
    sys.time_resolution->basic_interval = 60;
    reservoir("Upper");
    reservoir("Lower");
    record_ = TARQ_plant_create(&sys, "Station");
    plant_ = static_cast<tarq_plant*>(record_->object);
    upper_ = sys.object_tables.reservoirs.slots[0];
    TARQ_link_objects(upper_, record_);
    TARQ_link_objects(record_, sys.object_tables.reservoirs.slots[1]);
    sys.settings->plant_code = 0;
    sys.settings->build_pq_curve_eff_order = 0;
    sys.settings->time_delay_unit = "HOUR";
    fresh_program();
    balance_rows();
  }
  void build(int t) { TARQ_plant_build_lp(sys, upper_, record_, t, 0, nullptr); }
  int delay_row() { return lp().find(lp_row::kReservoirTimeDelay, 3, 0, 1); }

  ObjectRecord* record_ = nullptr;
  ObjectRecord* upper_ = nullptr;
  tarq_plant* plant_ = nullptr;
};

// Water released in the last step with a delay of an hour arrives past the
// horizon: the reservoir's time-delay row collects it for the end valuation,
// unless a flagged discharge fee takes the value of delayed water away.
TEST_F(PlantLp, DischargeFeeTakesTheValueOfDelayedWaterAway) {
  plant_->time_delay = 1;
  build(2);
  const int row = delay_row();
  ASSERT_GE(row, 0);
  EXPECT_EQ(matrix().get_row_sense(row), 'E');

  fresh_program();
  balance_rows();
  plant_->discharge_fee = tarq_test::series({1, 1, 1});
  build(2);
  EXPECT_EQ(delay_row(), -1);
}

// The rolling discharge rows come at every step, step 0 too; the period
// rows at the last step only.
TEST_F(PlantLp, WindowDischargeRowsComeAtTheirSteps) {
  const auto curve = [&](double length, double limit) {
    auto curves = std::make_unique<XYT>();
    curves->add_at_step(&sys, std::make_unique<XY>(std::vector<std::pair<double, double>>{{length, limit}}, 3, 104), 0);
    return curves;
  };
  plant_->limit_discharge_rolling_ramping_down = curve(60, 5);
  plant_->average_discharge_period_ramping_up = curve(60, 5);
  const auto rolling_rows = [&] {
    return lp().query(lp_row::kPlantLimitRollingDischargeRamping, kLpAny, 0, 60, 0, kLpDown).count();
  };
  const auto period_rows = [&] {
    return lp().query(lp_row::kPlantAveragePeriodDischargeRamping, kLpAny, 0, 60, 0, 0, kLpUp).count();
  };
  for (int t = 0; t < 3; ++t) {
    build(t);
    EXPECT_EQ(rolling_rows(), t + 1) << "after step " << t;
    EXPECT_EQ(period_rows(), t == 2 ? 3 : 0) << "after step " << t;
  }
}

// Pumps enter the incremental description too; a pump in maintenance stays
// out of the program at the step.
TEST_F(PlantLp, IncrementalPlantLeavesOutAPumpInMaintenance) {
  sys.settings->plant_code = 2;
  build(0);  // a plant without units has nothing to describe
  plant_->num_pump = 1;
  tarq_pump unit("U1");
  unit.maintenance_flag = tarq_test::series({1, 1, 1});
  plant_->pumps.push_back(&unit);
  build(0);
  EXPECT_EQ(lp().query(lp_col::kPumpProduction, 0, 0, 0, kLpAny).count(), 0);
  plant_->pumps.clear();
}

// A generator running its discharge schedule makes every generator of the
// plant scheduled: the plant's limit and schedule rows are left out, while
// its block terms are still reached. Unscheduled, the same generator gets
// the plant's minimum discharge row.
TEST_F(PlantLp, AllGeneratorsScheduledLeaveOutLimitAndScheduleRows) {
  tarq_generator unit("G1");
  unit.gen_number = 1;
  unit.plant = plant_;
  unit.turb_eff_curves = std::make_unique<XYN>();
  unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 30}, std::vector<double>{90, 90}, 108, 103, 100));
  unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 100}, std::vector<double>{98, 98}, 104, 103);
  unit.p_max = 100.0;
  plant_->generators.push_back(&unit);
  plant_->num_gen = 1;
  plant_->gross_head = tarq_test::series({100, 100, 100});
  plant_->min_q_constr = tarq_test::series({5, 5, 5});
  build(0);
  EXPECT_GE(lp().find(lp_row::kPlantMinimumDischarge, 0, 0, 0), 0);

  unit.discharge_schedule = tarq_test::series({20, 20, 20});
  build(1);
  EXPECT_GE(lp().find(lp_col::kGeneratorProduction, 1, 0, 0, 0), 0);
  EXPECT_EQ(lp().find(lp_row::kPlantMinimumDischarge, 1, 0, 0), -1);
  plant_->production_schedule = tarq_test::series({15, 15, 15});
  build(2);
  EXPECT_EQ(lp().find(lp_row::kPlantProductionSchedule, 2, 0, 0), -1);

  // A 3-hour block: the scheduled step 1 still enters the block row of the
  // free step 0.
  fresh_program();
  balance_rows();
  sys.settings->start_time = "20260301000000000";
  sys.settings->end_time = "20260301030000000";
  plant_->production_schedule = nullptr;
  plant_->block_generation_mwh = tarq_test::series({3});
  unit.discharge_schedule_flag = tarq_test::series({0, 1, 1});
  build(0);
  build(1);
  const int block = lp().find(lp_row::kPlantBlockP, 0, 0, 0);
  ASSERT_GE(block, 0);
  EXPECT_EQ(lp().find(lp_row::kPlantBlockP, 1, 0, 0), -1);
  EXPECT_EQ(lp().find_element(block, lp().find(lp_col::kGeneratorProduction, 1, 0, 0, 0)), 1.0);
  plant_->generators.clear();
}

// A plant with ramping limits and ramping steps gets their rows after its
// units in both descriptions: between steps 0 and 1, none at step 0
// without history.
TEST_F(PlantLp, RampingRowsFollowTheUnits) {
  tarq_generator unit("G1");
  unit.gen_number = 1;
  unit.plant = plant_;
  unit.turb_eff_curves = std::make_unique<XYN>();
  unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, 30}, std::vector<double>{90, 90}, 108, 103, 100));
  unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 100}, std::vector<double>{98, 98}, 104, 103);
  unit.p_max = 100.0;
  plant_->generators.push_back(&unit);
  plant_->num_gen = 1;
  plant_->gross_head = tarq_test::series({100, 100, 100});
  plant_->power_ramping_up = tarq_test::series({10, 10, 10});
  plant_->discharge_ramping_down = tarq_test::series({5, 5, 5});
  plant_->ramping_steps = std::make_unique<XYN>();
  plant_->ramping_steps->add(std::make_unique<XY>(std::vector<double>{0, 50}, std::vector<double>{10, 20}, 103, 103));
  for (const int code : {0, 2}) {
    fresh_program();
    balance_rows();
    sys.settings->plant_code = code;
    build(0);
    build(1);
    EXPECT_EQ(lp().find(lp_row::kPlantPowerRamping, 0, 0, 0, kLpUp), -1) << code;
    EXPECT_GE(lp().find(lp_row::kPlantPowerRamping, 1, 0, 0, kLpUp), 0) << code;
    EXPECT_GE(lp().find(lp_row::kPlantDischargeRamping, 1, 0, 0, kLpDown), 0) << code;
    EXPECT_GE(lp().find(lp_row::kPlantStepPowerRampingExclusive, 1, 0, 0), 0) << code;
  }
  plant_->generators.clear();
}

// Two free generators on penstock 1 without the efficiency order: the
// penstock and the main tunnel get their flow rows, into which each
// generator's sum discharge goes at -1, and the plant its power-loss column;
// generators in maintenance leave both conduits without rows.
TEST_F(PlantLp, SharedPenstockAndMainTunnelGetLossRows) {
  std::vector<std::unique_ptr<tarq_generator>> units;
  for (int g = 0; g < 2; ++g) {
    units.push_back(std::make_unique<tarq_generator>("G" + std::to_string(g + 1)));
    tarq_generator& unit = *units.back();
    unit.gen_number = g + 1;
    unit.plant = plant_;
    unit.penstock = 1;
    unit.turb_eff_curves = std::make_unique<XYN>();
    unit.turb_eff_curves->add(
        std::make_unique<XY>(std::vector<double>{10, 50}, std::vector<double>{90, 90}, 108, 103, 100));
    unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 100}, std::vector<double>{98, 98}, 104, 103);
    unit.p_max = 100.0;
    plant_->generators.push_back(&unit);
  }
  plant_->num_gen = 2;
  plant_->gross_head = tarq_test::series({100, 100, 100});
  plant_->penstock_loss = {0.001};
  plant_->main_loss = {0.0005};
  build(0);
  for (const int k : {0, 1}) {
    SCOPED_TRACE(k);
    const int row = lp().find(lp_row::kPlantPenstockFlow, 0, 0, 0, k);
    ASSERT_GE(row, 0);
    for (int g = 0; g < 2; ++g) {
      EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kGeneratorSumDischarge, 0, 0, 0, g)), -1.0);
    }
    EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kPlantPenstockDischargeSegment, 0, 0, 0, k, 9)), 1.0);
  }
  const int loss = lp().find(lp_row::kPlantPowerLoss, 0, 0, 0);
  EXPECT_EQ(lp().find_element(loss, lp().find(lp_col::kPlantPowerLoss, 0, 0, 0)), 1.0);

  for (auto& unit : units) unit->maintenance_flag = tarq_test::series({0, 1, 1});
  build(1);
  EXPECT_EQ(lp().query(lp_row::kPlantPenstockFlow, 1, 0, 0, kLpAny).count(), 0);
  EXPECT_EQ(lp().find(lp_col::kPlantPowerLoss, 1, 0, 0), -1);
  plant_->generators.clear();
}

}  // namespace
