// Water values of reservoirs: the rules in their order, the delay value, the
// highest coefficient, and the energy conversion that gives reservoirs with
// only an energy value a global water value once per model.
#include <gtest/gtest.h>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/values/gravity.h"
#include "objects/cut/energy_conversion.h"
#include "objects/cut/water_values.h"
#include "records/cut/cut_group.h"
#include "records/junction/junction.h"
#include "records/tunnel/tunnel.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/watercourse_fixture.h"

namespace {

using tarq_test::curves_of;

class WaterValues : public tarq_test::SystemFixture {
 protected:
  tarq_test::Watercourse water{sys};
};

TEST_F(WaterValues, OnePointCurveWhateverTheStartVolume) {
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{50.0, 25.0}}});
  for (const double start : {0.0, 70.0, 500.0}) {
    r.start_vol = start;
    bool found = false;
    EXPECT_EQ(TARQ_reservoir_water_value(&sys, &r, 0, &found), 25.0);
    EXPECT_TRUE(found);
  }
}

TEST_F(WaterValues, CurveMeanUpToTheStartVolume) {
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{0.0, 40.0}, {100.0, 20.0}, {200.0, 10.0}}});
  struct Case {
    double start;
    double value;
  };
  const Case cases[] = {
      {150.0, (100.0 * 40.0 + 50.0 * 20.0) / 150.0},
      {100.0, 40.0},
      {300.0, (4000.0 + 2000.0 + 100.0 * 10.0) / 300.0},
      {0.0, 0.0},  // the integral itself, which is empty
  };
  for (const Case& c : cases) {
    r.start_vol = c.start;
    EXPECT_NEAR(TARQ_reservoir_water_value(&sys, &r, 0), c.value, 1e-9) << c.start;
  }
  r.start_vol = 150.0;
  EXPECT_NEAR(TARQ_reservoir_water_value(&sys, &r, 0), 33.333333, 1e-6);
}

TEST_F(WaterValues, NoCurveAndNoConversionIsNotFound) {
  tarq_reservoir& r = water.reservoir("R");
  bool found = true;
  EXPECT_EQ(TARQ_reservoir_water_value(&sys, &r, 0, &found), 0.0);
  EXPECT_FALSE(found);
  r.water_value_input = std::make_unique<XYN>();  // a list without curves is no curve
  EXPECT_EQ(TARQ_reservoir_water_value(&sys, &r, 0, &found), 0.0);
  EXPECT_FALSE(found);
  r.energy_value_converted = 1;
  r.calc_global_water_value = 12.5;
  EXPECT_EQ(TARQ_reservoir_water_value(&sys, &r, 0, &found), 12.5);
  EXPECT_TRUE(found);
}

// A group with two cut sets of two cuts each, weighted 0.25 up and 0.75
// down; start volumes 0, so the binding cut is the one of the largest
// adjusted right-hand side.
TEST_F(WaterValues, CutGroupWeightsTheBindingCutCoefficients) {
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{0.0, 5.0}, {0.0, 8.0}}, {{0.0, 3.0}, {0.0, 7.0}}});
  cut_group group("G");
  group.reservoirs.push_back(&r);
  r.cuts = &group;
  group.rhs = curves_of({{{0.0, 0.0}, {1.0, 0.0}}, {{0.0, 0.0}, {1.0, 0.0}}});
  XYN adjusted(*group.rhs);
  adjusted.curve(0).y_values()[0] = 10.0;  // set 0: cut 1 binds (coefficient 8)
  adjusted.curve(0).y_values()[1] = 20.0;
  adjusted.curve(1).y_values()[0] = 30.0;  // set 1: cut 0 binds (coefficient 3)
  adjusted.curve(1).y_values()[1] = 20.0;
  group.adjusted_rhs.push_back(adjusted);
  group.index_up = {0};
  group.index_down = {1};
  group.weight_up = {0.25};
  group.weight_down = {0.75};
  group.binding_value_up = {0.0};
  group.binding_value_down = {0.0};
  EXPECT_DOUBLE_EQ(TARQ_reservoir_water_value(&sys, &r, 0), 0.25 * 8.0 + 0.75 * 3.0);
  EXPECT_DOUBLE_EQ(TARQ_reservoir_delay_water_value(&sys, &r, 0), 0.25 * 8.0 + 0.75 * 3.0);
  // A storage result moves the binding cut: 10 - 5v against 20 - 8v.
  r.storage = tarq_test::series_of({5.0});
  EXPECT_EQ(group.binding_cut(0, 0, 0), std::make_pair(0, -15.0));
}

TEST_F(WaterValues, DelayValueTakesTheMiddlePointInMode1) {
  tarq_reservoir& r = water.reservoir("R");
  r.water_value_input = curves_of({{{0, 50.0}, {1, 40.0}, {2, 30.0}, {3, 20.0}, {4, 10.0}}});
  EXPECT_EQ(TARQ_reservoir_delay_water_value(&sys, &r, 0), 50.0);
  sys.settings->delay_valuation_mode = 1;
  EXPECT_EQ(TARQ_reservoir_delay_water_value(&sys, &r, 0), 30.0);
  tarq_reservoir& bare = water.reservoir("B");
  bare.calc_global_water_value = 7.0;
  EXPECT_EQ(TARQ_reservoir_delay_water_value(&sys, &bare, 0), 7.0);
}

TEST_F(WaterValues, HighestCoefficientOverCurvesAndConvertedValues) {
  EXPECT_EQ(TARQ_highest_water_value(&sys), 0.0);
  tarq_reservoir& a = water.reservoir("A");
  a.water_value_input = curves_of({{{0, 12.0}, {1, 3.0}}, {{0, 18.0}}});
  tarq_reservoir& b = water.reservoir("B");
  b.calc_global_water_value = 25.0;  // not converted: does not count
  EXPECT_EQ(TARQ_highest_water_value(&sys), 18.0);
  b.energy_value_converted = 1;
  EXPECT_EQ(TARQ_highest_water_value(&sys), 25.0);
}

// Upper reservoir with only an energy value above a plant of 1.2 kWh/m3
// that discharges into a reservoir valued 10.
TEST_F(WaterValues, EnergyValueBecomesAGlobalWaterValueOnce) {
  tarq_reservoir& upper = water.reservoir("UPPER");
  tarq_plant& plant = water.plant("P", 1.2);
  tarq_reservoir& lower = water.reservoir("LOWER");
  water.link(upper, plant);
  water.link(plant, lower);
  upper.energy_value_input = 30.0;
  lower.water_value_input = curves_of({{{0.0, 10.0}}});
  ASSERT_TRUE(sys.energy_values_pending);
  TARQ_convert_energy_values(&sys);
  EXPECT_DOUBLE_EQ(upper.energy_conversion_factor, 1200.0);
  EXPECT_EQ(upper.plant_below, plant.record);
  EXPECT_EQ(upper.energy_value_converted, 1);
  EXPECT_DOUBLE_EQ(upper.calc_global_water_value, 30.0 * 1200.0 + 10.0);
  EXPECT_EQ(lower.energy_value_converted, 0);  // it has a curve
  EXPECT_EQ(lower.energy_conversion_factor, 0.0);  // nothing below it
  EXPECT_FALSE(sys.energy_values_pending);
  EXPECT_DOUBLE_EQ(TARQ_reservoir_water_value(&sys, &upper, 0), 36010.0);
  // Once per model: a later change of the energy value is not converted.
  upper.energy_value_input = 99.0;
  TARQ_convert_energy_values(&sys);
  EXPECT_DOUBLE_EQ(upper.calc_global_water_value, 36010.0);
}

// The water reaches the plant through a junction gate: the walk passes the
// gate and the plant's 1.2 kWh/m3 gives the factor.
TEST_F(WaterValues, ConversionWalksThroughAJunctionGate) {
  tarq_reservoir& upper = water.reservoir("UPPER");
  tarq_junction_gate& gate = water.junction_gate("JG");
  tarq_plant& plant = water.plant("P", 1.2);
  water.link(upper, gate);
  water.link(gate, plant);
  upper.energy_value_input = 30.0;
  TARQ_convert_energy_values(&sys);
  EXPECT_DOUBLE_EQ(upper.energy_conversion_factor, 1200.0);
  EXPECT_EQ(upper.plant_below, plant.record);
  EXPECT_DOUBLE_EQ(upper.calc_global_water_value, 30.0 * 1200.0);
}

// Two plants below one reservoir: the larger factor is kept; a reservoir
// without any value below sums the energy terms alone.
TEST_F(WaterValues, LargestPlantFactorAndSumsWithoutAValueBelow) {
  tarq_reservoir& top = water.reservoir("TOP");
  tarq_plant& small = water.plant("SMALL", 0.5);
  tarq_plant& large = water.plant("LARGE", 0.8);
  tarq_reservoir& middle = water.reservoir("MIDDLE");
  tarq_plant& bottom_plant = water.plant("BOTTOM", 0.25);
  tarq_reservoir& sea = water.reservoir("SEA");
  water.link(top, small);
  water.link(top, large);
  water.link(small, middle);
  water.link(large, middle);
  water.link(middle, bottom_plant);
  water.link(bottom_plant, sea);
  top.energy_value_input = 10.0;
  middle.energy_value_input = 20.0;
  TARQ_convert_energy_values(&sys);
  EXPECT_DOUBLE_EQ(top.energy_conversion_factor, 800.0);
  EXPECT_EQ(top.plant_below, large.record);
  EXPECT_DOUBLE_EQ(middle.energy_conversion_factor, 250.0);
  // Middle is converted first (reverse table order) and then counts as valued.
  EXPECT_DOUBLE_EQ(middle.calc_global_water_value, 20.0 * 250.0);
  EXPECT_DOUBLE_EQ(top.calc_global_water_value, 10.0 * 800.0 + 20.0 * 250.0);
  EXPECT_DOUBLE_EQ(sea.calc_global_water_value, 0.0);
}

// A pump-only plant lifts water from LOW (valued 10) into HIGH, which has
// only an energy value: the factor is negative and the pump chain ends at
// the source's value.
TEST_F(WaterValues, PumpFilledReservoirValuedThroughThePumpChain) {
  tarq_reservoir& low = water.reservoir("LOW");
  tarq_plant& pump = water.pump_plant("PUMP", 1.5);
  tarq_reservoir& high = water.reservoir("HIGH");
  water.link(low, pump);
  water.link(pump, high);
  low.water_value_input = curves_of({{{0.0, 10.0}}});
  high.energy_value_input = 30.0;
  TARQ_convert_energy_values(&sys);
  EXPECT_DOUBLE_EQ(high.energy_conversion_factor, -1500.0);
  EXPECT_EQ(high.pump_source, &low);
  EXPECT_EQ(high.plant_below, nullptr);
  EXPECT_DOUBLE_EQ(high.calc_global_water_value, 30.0 * -1500.0 + 10.0);

  // Without a production factor the pump's best-efficiency point (2 m3/s at
  // 90 %, no motor curve) at the lift gives the factor: from LOW at 100 m up
  // to HIGH's start level of 150 m, or the pump's lowest curve head (40 m)
  // where HIGH lies below LOW.
  pump.prod_factor = 0.0;
  low.lrl = 100.0;
  low.storage = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, 101, 1, false);
  pump.pumps.front()->turb_eff_curves = std::make_unique<XYN>();
  pump.pumps.front()->turb_eff_curves->add(
      std::make_unique<XY>(std::vector<double>{1.0, 2.0, 3.0}, std::vector<double>{80.0, 90.0, 85.0}, 108, 103, 40.0));
  const auto factor_at = [](double head) { return -1000.0 * 0.001 * TARQ_get_gravity() * head / (0.9 * 3.6); };
  high.lrl = 150.0;
  ASSERT_TRUE(TARQ_reservoir_pump_conversion(&sys, high));
  EXPECT_NEAR(high.energy_conversion_factor, factor_at(50.0), 1e-9);
  EXPECT_EQ(high.pump_source, &low);
  high.lrl = 90.0;
  ASSERT_TRUE(TARQ_reservoir_pump_conversion(&sys, high));
  EXPECT_NEAR(high.energy_conversion_factor, factor_at(40.0), 1e-9);
}

// Without a production factor a pump-only plant's energy equivalent is its
// pump's best point (90 %, no motor curve) at the head from the level the
// walk carries (or "intake_line" at the first point, where higher) down to
// its outlet line; below 1e-4 m at its lowest curve head (40 m).
TEST_F(WaterValues, EnergyEquivalentAtTheHeadBelowTheWalksLevel) {
  tarq_plant& plant = water.pump_plant("PUMP", 0.0);
  plant.outlet_line = 50.0;
  plant.pumps.front()->turb_eff_curves = std::make_unique<XYN>();
  plant.pumps.front()->turb_eff_curves->add(
      std::make_unique<XY>(std::vector<double>{1.0, 2.0, 3.0}, std::vector<double>{80.0, 90.0, 85.0}, 108, 103, 40.0));
  const auto equivalent_at = [](double head) { return 0.001 * TARQ_get_gravity() * head / (0.9 * 3.6); };
  const auto equivalent = [&](double level) {
    return TARQ_plant_energy_equivalent(&sys, plant, plant.record, {}, level);
  };
  EXPECT_NEAR(equivalent(150.0), equivalent_at(100.0), 1e-12);
  EXPECT_NEAR(equivalent(30.0), equivalent_at(40.0), 1e-12);  // the outlet line is the floor: head 0
  plant.intake_line = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, 102, 1, false);
  plant.intake_line->set_value(0, 0, 170.0);
  EXPECT_NEAR(equivalent(150.0), equivalent_at(120.0), 1e-12);
  plant.prod_factor = 1.5;
  EXPECT_EQ(equivalent(150.0), 1.5);
}

// The walk's reference level at the next object: a reservoir's start level,
// a tunnel's end pressure (the level stays where it has none), any other
// object keeps the level; a junction gate keeps it too and gathers it.
TEST_F(WaterValues, NextLevelOfTheWalk) {
  tarq_reservoir& lake = water.reservoir("LAKE");
  lake.lrl = 100.0;
  lake.hrl = 110.0;
  lake.max_vol = 20.0;
  lake.start_vol = 10.0;
  tarq_plant& plant = water.plant("P", 1.0);
  auto* tunnel = new tarq_tunnel("T");  // the tunnel table owns it
  tunnel->record = TARQ_file_object_record(&sys, HKW_TUNNEL, "T", tunnel);
  auto* junction = new tarq_junction("J");  // the junction table owns it
  junction->record = TARQ_file_object_record(&sys, HKW_JUNCTION, "J", junction);
  tarq_junction_gate& gate = water.junction_gate("JG");
  std::vector<double> levels;
  const auto next = [&](const ObjectRecord* record) {
    return TARQ_watercourse_next_level(&sys, record, lake.record, levels, 90.0);
  };
  EXPECT_DOUBLE_EQ(next(lake.record), 105.0);
  EXPECT_EQ(next(plant.record), 90.0);
  EXPECT_EQ(next(nullptr), 90.0);
  EXPECT_EQ(next(tunnel->record), 90.0);
  tunnel->end_pressure = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, 102, 1, false);
  tunnel->end_pressure->set_value(0, 0, 95.0);
  EXPECT_EQ(next(tunnel->record), 95.0);
  EXPECT_TRUE(levels.empty());
  tunnel->network_no = 1;  // a number alone does not make a network
  EXPECT_EQ(next(tunnel->record), 95.0);
  EXPECT_EQ(next(junction->record), 90.0);  // no reservoir found and no pressure height
  junction->pressure_height = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, 102, 1, false);
  junction->pressure_height->set_value(0, 0, 97.0);
  EXPECT_EQ(next(junction->record), 97.0);
  junction->path = {{junction->record, 0, 1}};
  junction->record->inputs[0] = lake.record;
  junction->record->n_inputs = 1;
  EXPECT_DOUBLE_EQ(next(junction->record), 105.0);  // the start level of the reservoir its search found
  // A junction gate keeps the level of the branch the water comes by.
  EXPECT_EQ(next(gate.record), 90.0);
  EXPECT_EQ(levels, std::vector<double>{90.0});
}

}  // namespace
