// A plant's discharge cost curve and the start perturbation of its units,
// with the units' columns made by hand on hourly steps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/plant_start_perturbation_rows.h"
#include "objects/plant/plant_discharge_cost_rows.h"
#include "records/pump/pump.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

class PlantCostRows : public UnitTest {
 protected:
  PlantCostRows() : second_("G2") {
    second_.gen_number = 2;
    second_.plant = &plant_;
    plant_.generators.push_back(&second_);
    plant_.num_gen = 2;
    file_plant();
    sys_->settings->plant_code = 0;
    tarq_test::fresh_program(*sys_);
  }

  LpBuilder lp() const { return LpBuilder(*sys_); }
  char sense(int row) const { return sys_->lp_matrix->get_row_sense(row); }

  tarq_generator second_;
};

// Points (50, 10) and (100, 20) on an hour: 50 m3/s is 0.18 Mm3, the costs
// per hour and m3/s become costs per Mm3 (x 1e6 / 3600), the last segment is
// open; generation discharges count in Mm3 (x 0.0036), pumped volumes less.
TEST_F(PlantCostRows, CurveSegmentsPriceTheNetDischarge) {
  plant_.discharge_cost_curve = std::make_unique<XY>(std::vector<double>{50, 100}, std::vector<double>{10, 20}, 108, 134);
  const int g0 = lp().add(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0);
  const int g1 = lp().add(lp_col::kGeneratorSumDischarge, 0, 0, 0, 1);
  const int pump_a = lp().add(lp_col::kPumpDischargeSegment, 0, 0, 0, 0, 0);
  const int pump_b = lp().add(lp_col::kPumpDischargeSegment, 0, 0, 0, 0, 1);
  plant_discharge_cost_rows(*sys_, record_, 0, 0, 0);
  const int row = lp().find(lp_row::kPlantDischargeCostCurve, 0, 0, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(sense(row), 'E');
  EXPECT_EQ(lp().get_rhs(row), 0.0);
  const int first = lp().find(lp_col::kPlantDischargeCostCurveDischarge, 0, 0, 0, 0);
  const int last = lp().find(lp_col::kPlantDischargeCostCurveDischarge, 0, 0, 0, 1);
  EXPECT_NEAR(lp().get_ub(first), 0.18, 1e-12);
  EXPECT_NEAR(lp().get_cost(first), 2777.78, 0.005);
  EXPECT_EQ(lp().get_ub(last), 1e20);
  EXPECT_NEAR(lp().get_cost(last), 5555.56, 0.005);
  EXPECT_EQ(lp().get_lb(first), 0.0);
  for (const int segment : {first, last}) EXPECT_EQ(lp().find_element(row, segment), -1.0);
  for (const int discharge : {g0, g1}) EXPECT_NEAR(lp().find_element(row, discharge), 0.0036, 1e-15);
  for (const int pumped : {pump_a, pump_b}) EXPECT_EQ(lp().find_element(row, pumped), -1.0);
}

TEST_F(PlantCostRows, OnePointIsOneOpenSegment) {
  plant_.discharge_cost_curve = std::make_unique<XY>(std::vector<double>{50}, std::vector<double>{36}, 108, 134);
  plant_discharge_cost_rows(*sys_, record_, 1, 0, 0);
  const int only = lp().find(lp_col::kPlantDischargeCostCurveDischarge, 1, 0, 0, 0);
  EXPECT_EQ(lp().get_ub(only), 1e20);
  EXPECT_NEAR(lp().get_cost(only), 10000.0, 1e-9);
  EXPECT_EQ(lp().find(lp_col::kPlantDischargeCostCurveDischarge, 1, 0, 0, 1), -1);
}

// ---- Start perturbation ----

class PlantPerturbation : public PlantCostRows {
 protected:
  PlantPerturbation() {
    generator_.p_min = 20;
    generator_.production = series({20, 25, 0});
    for (int g = 0; g < 2; ++g) {
      for (int t = 0; t < 3; ++t) lp().add(lp_col::kGenOnOff, t, 0, 0, g);
    }
  }
  int column(int kind, int unit, int direction, int t = 0) const {
    return lp().find(lp_col::kUnitPerturbation, t, 0, 0, kind, unit, direction);
  }
  int row(int kind, int unit, int direction, int t = 0) const {
    return lp().find(lp_row::kLinearStartupPerturbation, t, 0, 0, kind, unit, direction);
  }
};

// A cost towards running at or below "p_min": a column of 1 - on priced at
// the cost; above "p_min" none.
TEST_F(PlantPerturbation, TowardsRunningAtOrBelowTheMinimum) {
  for (const int t : {0, 1}) generator_.start_perturbation_up.set(t, 0, 7);
  for (const int t : {0, 1}) plant_start_perturbation_rows(*sys_, plant_, t, 0, 0);
  const int up = column(7, 0, 1);
  ASSERT_GE(up, 0);
  EXPECT_EQ(lp().get_cost(up), 7.0);
  EXPECT_EQ(lp().get_lb(up), 0.0);
  EXPECT_EQ(lp().get_ub(up), 1.0);
  const int r = row(7, 0, 1);
  EXPECT_EQ(sense(r), 'E');
  EXPECT_EQ(lp().get_rhs(r), 1.0);
  EXPECT_EQ(lp().find_element(r, up), 1.0);
  EXPECT_EQ(lp().find_element(r, lp().find(lp_col::kGenOnOff, 0, 0, 0, 0)), 1.0);
  EXPECT_EQ(column(7, 0, 1, 1), -1) << "25 MW is above p_min";
  EXPECT_EQ(column(7, 1, 1), -1) << "the second generator has no cost";
}

// Both costs positive: towards running wins; a cost towards stopping only
// makes a column equal to on.
TEST_F(PlantPerturbation, TowardsStoppingOnlyWithoutAnUpCost) {
  generator_.start_perturbation_up.set(0, 0, 3);
  generator_.start_perturbation_down.set(0, 0, 5);
  second_.start_perturbation_down.set(0, 0, 5);
  plant_start_perturbation_rows(*sys_, plant_, 0, 0, 0);
  EXPECT_GE(column(7, 0, 1), 0);
  EXPECT_EQ(column(7, 0, 0), -1);
  const int down = column(7, 1, 0);
  ASSERT_GE(down, 0);
  EXPECT_EQ(lp().get_cost(down), 5.0);
  const int r = row(7, 1, 0);
  EXPECT_EQ(lp().get_rhs(r), 0.0);
  EXPECT_EQ(lp().find_element(r, down), 1.0);
  EXPECT_EQ(lp().find_element(r, lp().find(lp_col::kGenOnOff, 0, 0, 0, 1)), -1.0);
}

// Pumps by their on-off columns, with unit kind 10 and no production test;
// a unit without on-off column at the step gets nothing.
TEST_F(PlantPerturbation, PumpsAndUnitsWithoutOnOffColumns) {
  tarq_pump pump("P1");
  plant_.pumps.push_back(&pump);
  plant_.num_pump = 1;
  pump.start_perturbation_up.set(0, 0, 4);
  pump.start_perturbation_up.set(1, 0, 4);
  const int on_off = lp().add(lp_col::kPumpOnOff, 0, 0, 0, 0);
  plant_start_perturbation_rows(*sys_, plant_, 0, 0, 0);
  plant_start_perturbation_rows(*sys_, plant_, 1, 0, 0);
  EXPECT_EQ(lp().find_element(row(10, 0, 1), on_off), 1.0);
  EXPECT_EQ(lp().get_cost(column(10, 0, 1)), 4.0);
  EXPECT_EQ(column(10, 0, 1, 1), -1);
  plant_.pumps.clear();
}

}  // namespace
