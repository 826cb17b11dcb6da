// Head losses of a plant's main waterway, penstocks, intake and tailrace.
#include "objects/head/plant_head_losses.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/values/unit_codes.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_preparation.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/river/river.h"
#include "tests/support/reservoir_model.h"
#include "tests/support/thrown_text.h"

namespace {

using namespace tarq_test;

// Each curve is a straight line from 0 m to 2 m at 100 m3/s, so it loses 0.02 m per m3/s: 20 m3/s
// give 0.4 m, 25 give 0.5 m and 50 give 1 m, the values the tests below expect. Curve i gets
// reference value 10 x i, which keeps the references ascending and distinct.
std::unique_ptr<XYN> loss_curves(int count) {
  auto curves = std::make_unique<XYN>();
  for (int i = 0; i < count; ++i) {
    auto curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0, 0}, {100, 2}}, unit::M3S, unit::METER);
    curve->set_reference_value(10.0 * i);
    curves->add(std::move(curve));
  }
  return curves;
}

// The plant is a member of the fixture rather than an object made by the library, so its record
// only borrows it. Reservoirs, gates and rivers are added by the tests that need them, and links
// must be made before the preparation calls that look for bypass water.
class PlantHeadLosses : public ReservoirModel {
 protected:
  PlantHeadLosses() {
    plant.record = TARQ_file_object_record(&sys, HKW_PLANT, "Plant", &plant);
  }
  // Clearing the pointer here works because a destructor's body runs before the members and the
  // base class are destroyed, so the record no longer points at the plant when the plant goes.
  ~PlantHeadLosses() override { plant.record->object = nullptr; }  // the test owns the plant
  // The system owns the generator and the plant keeps a plain pointer to it. The order of the
  // calls matters: the penstock test addresses the first generator added as number 1, the next as
  // number 2.
  tarq_generator& generator(int penstock) {
    sys.generators.push_back(std::make_unique<tarq_generator>("G"));
    sys.generators.back()->penstock = penstock;
    plant.generators.push_back(sys.generators.back().get());
    return *sys.generators.back();
  }
  // A bypass gate discharging `flow`; the gate table owns it.
  tarq_gate* bypass_gate(double flow) {
    auto* gate = new tarq_gate("Bypass");
    gate->record = TARQ_file_object_record(&sys, HKW_GATE, "Bypass", gate);
    // The bypass tests depend on this value together with the links: a gate of special type 2
    // beside the plant is what the preparation is expected to pick up.
    gate->special_type = 2;
    // One value only, so the gate's flow is given for step 0, the step at which these tests ask
    // for losses.
    gate->discharge = series({flow});
    return gate;
  }
  tarq_plant plant{"Plant"};
};

// The factors add up before they meet the flow: (0.001 + 0.002) x 10 x 10 = 0.3 m. Squaring alone
// would lose the direction, so reversed flow must give -0.3 m.
TEST_F(PlantHeadLosses, MainLossKeepsTheSignOfTheFlow) {
  plant.main_loss = {0.001, 0.002};
  EXPECT_DOUBLE_EQ(TARQ_plant_main_loss(plant, 10.0), 0.3);
  EXPECT_DOUBLE_EQ(TARQ_plant_main_loss(plant, -10.0), -0.3);
}

// Flows are summed per penstock before squaring: generators 1 and 3 put 2 + 4 = 6 m3/s on penstock
// 1, hence 36, while generator 2 alone puts 3 m3/s on penstock 2, hence 9. Squaring each flow
// first would give 4 + 16 = 20 for penstock 1.
TEST_F(PlantHeadLosses, PenstockLossesSumTheFlowsOnEachPenstock) {
  plant.penstock_loss = {0.01, 0.02};
  generator(1);
  generator(2);
  generator(1);
  std::array<double, 2> out{};
  const std::array<int, 3> numbers{1, 2, 3};
  const std::array<double, 3> flows{2.0, 3.0, 4.0};
  TARQ_plant_penstock_losses(plant, numbers, flows, out);
  EXPECT_DOUBLE_EQ(out[0], 0.01 * 36.0);
  EXPECT_DOUBLE_EQ(out[1], 0.02 * 9.0);
  const std::array<int, 1> unknown{4};
  const std::array<double, 1> flow{1.0};
  EXPECT_EQ(thrown_text([&] { TARQ_plant_penstock_losses(plant, unknown, flow, out); }),
            "Plant Plant has no generator number 4");
}

TEST_F(PlantHeadLosses, IntakeAndTailraceLoseNothingWithoutPositiveFlow) {
  EXPECT_DOUBLE_EQ(TARQ_plant_intake_loss(sys, plant, 0, 0, 50.0), 0.0);  // no curves
  plant.intake_loss = loss_curves(1);
  plant.tailrace_loss = loss_curves(1);
  EXPECT_DOUBLE_EQ(TARQ_plant_intake_loss(sys, plant, 0, 0, 50.0), 1.0);
  EXPECT_DOUBLE_EQ(TARQ_plant_tailrace_loss(sys, plant, 0, 0, 25.0), 0.5);
  EXPECT_DOUBLE_EQ(TARQ_plant_intake_loss(sys, plant, 0, 0, 0.0), 0.0);
  EXPECT_DOUBLE_EQ(TARQ_plant_tailrace_loss(sys, plant, 0, 0, -5.0), 0.0);
}

TEST_F(PlantHeadLosses, BypassWaterCountsWhereFlagged) {
  tarq_reservoir& above = reservoir("Above");
  tarq_gate* gate = bypass_gate(30.0);
  TARQ_link_objects(above.record, plant.record);
  TARQ_link_objects(above.record, gate->record);
  plant.intake_loss = loss_curves(1);
  EXPECT_DOUBLE_EQ(TARQ_plant_intake_loss(sys, plant, 0, 0, 20.0), 0.4);
  // The flag alone is not enough: the preparation has to run after the flag and the links are set.
  // The gate's 30 m3/s then join the plant's 20, and 50 m3/s lose 1 m instead of 0.4 m.
  plant.intake_loss_from_bypass_flag = series({1.0});
  TARQ_plant_prepare_bypass_intake_loss(plant);
  EXPECT_DOUBLE_EQ(TARQ_plant_intake_loss(sys, plant, 0, 0, 20.0), 1.0);
  // The sign test applies to the sum, not to the plant's own flow: -30 + 30 = 0 leaves nothing to
  // lose.
  EXPECT_DOUBLE_EQ(TARQ_plant_intake_loss(sys, plant, 0, 0, -30.0), 0.0);  // summed flow 0
}

TEST_F(PlantHeadLosses, TailraceBypassTakesThePreparedGatesWhereTheSwitchIsOn) {
  tarq_reservoir& above = reservoir("Above");
  tarq_reservoir& below = reservoir("Below");
  tarq_gate* gate = bypass_gate(30.0);
  TARQ_link_objects(above.record, plant.record);
  TARQ_link_objects(plant.record, below.record);
  TARQ_link_objects(above.record, gate->record);
  TARQ_link_objects(gate->record, below.record);
  plant.tailrace_loss = loss_curves(1);
  // No flag series is set here; the gates are prepared through the second argument. The setting is
  // read when the loss is computed, so turning it on below takes effect without preparing again.
  TARQ_plant_prepare_bypass_tailrace_loss(plant, true);
  EXPECT_DOUBLE_EQ(TARQ_plant_tailrace_loss(sys, plant, 0, 0, 20.0), 0.4);  // the switch is off
  sys.settings->bypass_loss = 1;
  EXPECT_DOUBLE_EQ(TARQ_plant_tailrace_loss(sys, plant, 0, 0, 20.0), 1.0);
}

// The river below carries the plant's own discharge already: q takes its
// place in the summed flow.
TEST_F(PlantHeadLosses, ARiverOutletCountsThePlantsDischargeOnce) {
  tarq_river river("River");
  river.flow = series({30.0});
  plant.river_below = &river;
  plant.discharge = series({20.0});
  plant.tailrace_loss = loss_curves(1);
  plant.tailrace_loss_from_bypass_flag = series({1.0});
  TARQ_plant_prepare_bypass_tailrace_loss(plant, false);
  // Stops the test unless the preparation chose the river, since the sums below would otherwise
  // check a different path.
  ASSERT_EQ(plant.river_tailrace, 1);
  // 25 + 30 - 20 = 35 m3/s, so 0.7 m. Without taking off the stored 20 m3/s the plant's water
  // would count twice and give 1.1 m.
  EXPECT_DOUBLE_EQ(TARQ_plant_tailrace_loss(sys, plant, 0, 0, 25.0), 0.02 * (25.0 + 30.0 - 20.0));
  EXPECT_DOUBLE_EQ(TARQ_plant_tailrace_loss(sys, plant, 0, 0, -10.0), 0.0);  // summed flow 0
  plant.tailrace_loss_from_bypass_flag = series({0.0});
  EXPECT_DOUBLE_EQ(TARQ_plant_tailrace_loss(sys, plant, 0, 0, 25.0), 0.5);  // not flagged: q alone
}

// Curves at 100 m and 110 m, the second losing twice as much: read at the
// level of the water above (intake) or below (tailrace) the plant.
TEST_F(PlantHeadLosses, CurvesAtSeveralLevelsAreReadAtThePlantsLevels) {
  const auto two_levels = [] {
    auto curves = std::make_unique<XYN>();
    for (const double loss : {2.0, 4.0}) {
      auto curve = std::make_unique<XY>(std::vector<std::pair<double, double>>{{0, 0}, {100, loss}}, unit::M3S,
                                        unit::METER);
      // Ties the level to the loss: 90 + 5 x 2 = 100 m and 90 + 5 x 4 = 110 m.
      curve->set_reference_value(90.0 + 5.0 * loss);
      curves->add(std::move(curve));
    }
    return curves;
  };
  tarq_reservoir& above = reservoir("Above");
  tarq_reservoir& below = reservoir("Below");
  // Empty reservoirs stand at their lowest level, so lrl alone sets the level each curve set is
  // read at.
  for (tarq_reservoir* r : {&above, &below}) r->storage = series({0.0, 0.0, 0.0});
  above.lrl = 105.0;
  below.lrl = 107.5;
  TARQ_link_objects(above.record, plant.record);
  TARQ_link_objects(plant.record, below.record);
  plant.intake_loss = two_levels();
  plant.tailrace_loss = two_levels();
  // At 50 m3/s the two curves lose 1 m and 2 m. The intake at 105 m lies halfway, giving 1.5 m;
  // the tailrace at 107.5 m lies three quarters of the way, giving 1.75 m.
  EXPECT_DOUBLE_EQ(TARQ_plant_intake_loss(sys, plant, 0, 0, 50.0), 1.5);
  EXPECT_DOUBLE_EQ(TARQ_plant_tailrace_loss(sys, plant, 0, 0, 50.0), 1.75);
  plant.outlet_line = 120.0;  // the floor of the intake level, beyond the last curve
  // The level is raised from 105 m to 120 m, and past 110 m the last curve holds: 2 m, not the 3 m
  // a straight extension would give.
  EXPECT_DOUBLE_EQ(TARQ_plant_intake_loss(sys, plant, 0, 0, 50.0), 2.0);
}

}  // namespace
