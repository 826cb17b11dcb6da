// Water values across a plant: the difference of the optimised values below
// and above with its value per MWh, the cut and end values, the energy
// conversion factor and its guard against a discharge of 0.
#include <gtest/gtest.h>

#include "objects/plant/plant_water_values.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"
#include "tests/support/watercourse_fixture.h"

namespace {

using tarq_test::curves_of;
using tarq_test::series_of;

class PlantWaterValuesTest : public tarq_test::SystemFixture {
 protected:
  // UPPER -> plant P -> LOWER.
  void SetUp() override {
    SystemFixture::SetUp();
    upper = &water.reservoir("UPPER");
    plant = &water.plant("P", 1.25);
    lower = &water.reservoir("LOWER");
    water.link(*upper, *plant);
    water.link(*plant, *lower);
  }
  tarq_test::Watercourse water{sys};
  tarq_reservoir* upper = nullptr;
  tarq_plant* plant = nullptr;
  tarq_reservoir* lower = nullptr;
};

TEST_F(PlantWaterValuesTest, OptimisedDifferenceAndItsValuePerMwh) {
  upper->water_value_global_result = series_of({30.0, 30.0, 30.0});
  lower->water_value_global_result = series_of({10.0, 10.0, 10.0});
  EXPECT_EQ(TARQ_plant_water_value_difference(&sys, plant->record, 1, 0), -20.0);
  double per_energy = 0.0;
  EXPECT_EQ(TARQ_plant_water_value_cost(&sys, plant->record, 1, 0, PlantWaterValues::kOptimised, &per_energy), -20.0);
  EXPECT_DOUBLE_EQ(per_energy, -20.0 / (1000.0 * 1.25));
  EXPECT_DOUBLE_EQ(per_energy, -0.016);
  // A missing result counts 0.
  lower->water_value_global_result.reset();
  EXPECT_EQ(TARQ_plant_water_value_difference(&sys, plant->record, 1, 0), -30.0);
}

TEST_F(PlantWaterValuesTest, ProductionFactorIsUsedAsGiven) {
  plant->prod_factor = 1.1;
  EXPECT_EQ(TARQ_plant_energy_conversion_factor(&sys, plant->record, 0, 0), 1.1);
  EXPECT_EQ(TARQ_plant_energy_conversion_factor(&sys, nullptr, 0, 0), 0.0);
  // Without a factor the units decide (operating_points_test.cpp); a plant
  // whose units give no point converts nothing.
  plant->prod_factor = 0.0;
  plant->gross_head = series_of({100.0, 100.0, 100.0});
  EXPECT_EQ(TARQ_plant_energy_conversion_factor(&sys, plant->record, 0, 0), 0.0);
  // Its best unit runs at 90 % without losses: g x 0.9 x 100 m / 3600 kWh per m3.
  tarq_generator& unit = *plant->generators.front();
  auto turbine = std::make_unique<XY>(std::vector<std::pair<double, double>>{{10.0, 90.0}, {50.0, 90.0}}, 108, 103);
  turbine->set_reference_value(100.0);
  unit.turb_eff_curves = std::make_unique<XYN>();
  unit.turb_eff_curves->add(std::move(turbine));
  unit.p_max = 1000.0;
  EXPECT_NEAR(TARQ_plant_energy_conversion_factor(&sys, plant->record, 0, 0), 9.81 * 0.9 * 100.0 / 3600.0, 1e-9);
}

TEST(PlantEnergyConversion, NoDischargeGivesNoFactor) {
  EXPECT_DOUBLE_EQ(TARQ_energy_conversion_of_point(36.0, 10.0), 1.0);
  EXPECT_EQ(TARQ_energy_conversion_of_point(36.0, 0.0), 0.0);
  EXPECT_EQ(TARQ_energy_conversion_of_point(36.0, -1.0), 0.0);
}

TEST_F(PlantWaterValuesTest, UpperReservoirWithoutValueUsesItsEnergyValue) {
  upper->energy_value_input = 30.0;
  plant->prod_factor = 1.2;
  double per_energy = 0.0;
  EXPECT_DOUBLE_EQ(TARQ_plant_water_value_cost(&sys, plant->record, 0, 0, PlantWaterValues::kCutValues, &per_energy),
                   30.0 * 1.2 * 1000.0);
  EXPECT_EQ(per_energy, 30.0);
}

TEST_F(PlantWaterValuesTest, CutAndEndValuesAboveLessBelow) {
  upper->water_value_input = curves_of({{{0.0, 25.0}}});
  lower->water_value_input = curves_of({{{0.0, 10.0}}});
  upper->energy_value_input = 30.0;
  double per_energy = 0.0;
  EXPECT_EQ(TARQ_plant_water_value_cost(&sys, plant->record, 0, 0, PlantWaterValues::kCutValues, &per_energy), 15.0);
  EXPECT_DOUBLE_EQ(per_energy, 15.0 / (1000.0 * 1.25));
}

TEST_F(PlantWaterValuesTest, ClosedJunctionGateGivesNoReservoirAbove) {
  tarq_junction_gate& gate = water.junction_gate("JG");
  tarq_plant& below_gate = water.plant("PG", 1.0);
  water.link(*upper, gate);
  water.link(gate, below_gate);
  water.link(below_gate, *lower);
  upper->water_value_input = curves_of({{{0.0, 25.0}}});
  gate.schedule = series_of({0.0, 1.0, 1.0});  // closed at step 0
  EXPECT_EQ(TARQ_plant_water_value_cost(&sys, below_gate.record, 1, 0, PlantWaterValues::kCutValues, nullptr), 0.0);
  gate.schedule = series_of({1.0, 0.0, 0.0});  // branch 1 open at step 0
  EXPECT_EQ(TARQ_plant_water_value_cost(&sys, below_gate.record, 1, 0, PlantWaterValues::kCutValues, nullptr), 25.0);
  EXPECT_EQ(TARQ_plant_reservoir_above(&sys, below_gate.record, 1, 0, PlantWaterValues::kOptimised).reservoir,
            nullptr);  // closed at step 1 for optimised values
}

}  // namespace
