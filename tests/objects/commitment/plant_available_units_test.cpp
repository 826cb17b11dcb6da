// Which generators of a plant may run at a step, the schedule each follows
// and which must run.
#include "objects/commitment/plant_available_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/commitment/unit_combination_table.h"
#include "tests/objects/production_model.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// Each test connects units to the plant, then calls available(), which returns the unit numbers
// that may run, counted from 1 in the order of connection. The kinds, values and states it leaves
// behind have one entry per generator, including those left out, so their index is the unit number
// less 1.
class AvailableUnits : public ProductionModel {
 protected:
  AvailableUnits() : p(plant("P")) {}
  tarq_generator& unit(const std::string& name) {
    tarq_generator& g = generator(name);
    // At 90 % and 100 m head, 50 m3/s gives about 9.81 x 0.9 x 50 x 100 / 1000 = 44 MW, so a p_min
    // of 500 is out of reach and the p_max of 1000 never binds.
    g.turb_eff_curves = curves({curve(100.0, {10.0, 50.0}, {90.0, 90.0})});
    g.p_max = 1000.0;
    connect(p, g);
    return g;
  }
  std::vector<int> available() {
    const std::size_t n = p.generators.size();
    // Refilled on every call because tests add units and change flags in between; no test expects
    // -1, so a checked entry that was not written shows up.
    kinds.assign(n, -1);
    values.assign(n, -1.0);
    states.assign(n, -1);
    UnitCombination combination;
    TARQ_plant_available_units(&sys, p, 0, 0, &combination, kinds, 100.0, values, states);
    return {combination.units, combination.units + combination.unit_count};
  }
  tarq_plant& p;
  std::vector<int> kinds, states;
  std::vector<double> values;
};

// Units 2, 4, 6 and 8 drop out. State 1 marks those that must run: 5 by its schedule above 0, 7
// and 9 by commitment, which also overrides the limits that exclude unit 8.
TEST_F(AvailableUnits, MaintenanceSchedulesCommitmentAndLimitsDecide) {
  unit("free");
  unit("in maintenance").maintenance_flag = series({1.0});
  unit("half in maintenance").maintenance_flag = series({0.5});  // only exactly 1 leaves a unit out
  unit("scheduled to 0").production_schedule = series({0.0});
  unit("scheduled").production_schedule = series({20.0});
  unit("uncommitted").committed_in = series({0.0});
  unit("committed").committed_in = series({1.0});
  unit("minimum above maximum").p_min = 500.0;
  tarq_generator& bound = unit("bound despite its limits");
  bound.p_min = 500.0;
  bound.committed_in = series({1.0});

  EXPECT_EQ(available(), (std::vector<int>{1, 3, 5, 7, 9}));
  EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 0, 1, 0, 1, 0, 1}));
  // Unit 4 keeps kind 1 and its value 0 although it is not available.
  EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(values[3], 0.0);
  EXPECT_EQ(values[4], 20.0);
}

TEST_F(AvailableUnits, APlantInMaintenanceHasNone) {
  unit("G1");
  // For the plant 0.5 is enough to stop all units, while the same value on a single unit leaves it
  // available.
  p.maintenance_flag = series({0.5});
  EXPECT_TRUE(available().empty());
  EXPECT_EQ(states, (std::vector<int>{0}));
  p.maintenance_flag = series({0.0});
  EXPECT_EQ(available(), (std::vector<int>{1}));
}

TEST_F(AvailableUnits, ASixteenthUnitAndShortArraysAreRefused) {
  for (int i = 1; i <= 16; ++i) unit("G" + std::to_string(i));
  EXPECT_EQ(thrown_text([&] { available(); }),
            "Plant P: at most 15 units fit a unit combination, generator 16 does not");
  // The plant still has 16 generators here, yet the message is about room: the array sizes are
  // checked before the limit of 15 units.
  UnitCombination combination;
  std::vector<int> short_kinds(2), short_states(16);
  std::vector<double> short_values(16);
  EXPECT_EQ(thrown_text([&] {
              TARQ_plant_available_units(&sys, p, 0, 0, &combination, short_kinds, 100.0, short_values, short_states);
            }),
            "Available units of plant P: 16 generators, room for 2 schedule kinds, 16 schedule values and 16 states");
}

}  // namespace
