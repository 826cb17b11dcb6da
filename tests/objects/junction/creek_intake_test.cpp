// Creek intakes: the object, and the terms an intake adds to its junction's
// program on an hourly axis (1 m3/s over a step is 0.0036 Mm3): the intake
// column bounded by inflow and capacity, the spill column with its cost, the
// "Creek discharge" row, and the spill reaching the reservoir below the
// intake's spill gate after the gate's delay.
#include <gtest/gtest.h>

#include <string>

#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "objects/junction/creek_intake_lp.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "tests/objects/gate_fixture.h"
#include "tests/support/thrown_text.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::kHourlyMm3PerM3s;

using tarq_test::GateProgram;

constexpr int kIntakeSteps = 4;

// Reservoir A and creek intake C feed junction J (inputs 0 and 1); C spills
// through its spill gate S into reservoir B.
class CreekIntake : public GateProgram {
 protected:
  CreekIntake()
      : GateProgram(kIntakeSteps),
        a(reservoir("A")),
        b(reservoir("B")),
        creek(*static_cast<tarq_creek_intake*>(TARQ_creek_intake_create(sys(), "C")->object)) {
    j = TARQ_file_object_record(&sys(), HKW_JUNCTION, "J", new tarq_junction("J"));
    spill_gate = static_cast<tarq_gate*>(TARQ_gate_create(sys(), "S")->object);
    spill_gate->special_type = 1;
    TARQ_link_objects(a.record, j);
    TARQ_link_objects(creek.record, j);
    TARQ_link_objects(creek.record, spill_gate->record);
    TARQ_link_objects(spill_gate->record, b.record);
    creek.inflow = series({10, 10, 10, 10});
    creek.max_inflow = 20;
    sys().settings->overflow_cost = 50000;
    sys().settings->overflow_cost_time_factor = 0;
  }

  void build_creek() {
    fresh_program();
    for (int t = 0; t < steps(); ++t) {
      for (const tarq_reservoir* r : {&a, &b}) reservoir_build_lp(sys(), r->record, t, 0);
      creek_intake_junction_lp(sys(), creek.record, j, 0, t, 0);
    }
  }
  int intake(int t) { return lp().find(lp_col::kJunctionDischarge, t, 0, 0, 1, 0); }
  int spill(int t) { return lp().find(lp_col::kCreekIntakeSpill, t, 0, 0, 0); }
  int row(int t) { return lp().find(lp_row::kCreekDischarge, t, 0, 0, 0); }
  int b_row(int t) { return lp().find(lp_row::kReservoirStorage, t, 0, b.reservoir_index); }

  // Spill of step t reaches B's balance row at t + delay in steps; what
  // would arrive past the horizon leaves the model.
  void expect_spill_arrives(int delay_steps) {
    for (int t = 0; t < kIntakeSteps; ++t) {
      for (int r = 0; r < kIntakeSteps; ++r) {
        const double expected = r == t + delay_steps ? -1.0 : 0.0;
        EXPECT_EQ(lp().find_element(b_row(r), spill(t)), expected) << "spill " << t << " row " << r;
      }
    }
  }

  tarq_reservoir& a;
  tarq_reservoir& b;
  tarq_creek_intake& creek;
  ObjectRecord* j = nullptr;
  tarq_gate* spill_gate = nullptr;
};

TEST_F(CreekIntake, IsFiledLinkedAndRefusesRelations) {
  const ObjectRecord* second = TARQ_creek_intake_create(sys(), "C2");
  EXPECT_EQ(sys().object_tables.creek_intakes.count, 2);
  EXPECT_EQ(second->kind, HKW_CREEK_INTAKE);
  EXPECT_EQ(second->index, 1);
  auto& object = *static_cast<tarq_creek_intake*>(second->object);
  EXPECT_EQ(object.index, 1);
  EXPECT_EQ(object.record, second);
  EXPECT_EQ(object.type_name(), "creek_intake");
  ObjectRelation to_reservoir(0, &object, &a, 0);
  EXPECT_FALSE(object.connect(to_reservoir));
  EXPECT_EQ(TARQ_creek_intake_release(nullptr), 0);
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_creek_intake_create(sys(), std::string(108, 'c')); }),
            "Object name '" + std::string(108, 'c') + "' is too long: 108 characters, at most 107 are allowed");
  EXPECT_EQ(sys().object_tables.creek_intakes.count, 2);
}

TEST_F(CreekIntake, TakesTheInflowUpToItsCapacityAndSpillsTheRest) {
  creek.max_inflow_dynamic = series({30, 4, 1e40, 30});
  build_creek();
  struct Case {
    int t;
    double upper;
  };
  // Step 1: a dynamic capacity below the inflow; step 2: none given, the
  // static capacity above the inflow.
  for (const Case c : {Case{0, 10 * kHourlyMm3PerM3s}, Case{1, 4 * kHourlyMm3PerM3s}, Case{2, 10 * kHourlyMm3PerM3s}}) {
    const int x = intake(c.t);
    ASSERT_GE(x, 0) << c.t;
    EXPECT_EQ(lp().get_lb(x), 0.0);
    EXPECT_NEAR(lp().get_ub(x), c.upper, 1e-12) << c.t;
    EXPECT_EQ(lp().get_cost(x), 0.0);
    const int r = row(c.t);
    EXPECT_NEAR(lp().get_rhs(r), 10 * kHourlyMm3PerM3s, 1e-12);
    EXPECT_EQ(lp().find_element(r, x), 1.0);
    EXPECT_EQ(lp().find_element(r, spill(c.t)), 1.0);
    EXPECT_EQ(lp().get_ub(spill(c.t)), kLpInfinity);
  }
  // A second call at a step adds nothing.
  creek_intake_junction_lp(sys(), creek.record, j, 0, 1, 0);
  EXPECT_EQ(lp().find_element(row(1), intake(1)), 1.0);
  EXPECT_EQ(lp().query(lp_row::kCreekDischarge, kLpAny, 0, 0, 0).count(), kIntakeSteps);
}

TEST_F(CreekIntake, SpillCostsItsOwnCostElseTheOverflowCostAndAShareMorePlusTheTimeFactor) {
  sys().settings->overflow_cost_time_factor = 10;
  EXPECT_DOUBLE_EQ(creek_intake_overflow_cost(sys(), 0, 0, 0), 60000);
  EXPECT_DOUBLE_EQ(creek_intake_overflow_cost(sys(), 0, 2, 0), 60020);
  creek.overflow_cost = series({700, 800, 900, 1000});
  creek.overflow_cost_flag = series({1, 0, 1, 1});
  EXPECT_DOUBLE_EQ(creek_intake_overflow_cost(sys(), 0, 0, 0), 700);
  EXPECT_DOUBLE_EQ(creek_intake_overflow_cost(sys(), 0, 1, 0), 60010);
  EXPECT_DOUBLE_EQ(creek_intake_overflow_cost(sys(), 0, 3, 0), 1030);
  build_creek();
  EXPECT_DOUBLE_EQ(lp().get_cost(spill(1)), 60010);
}

TEST_F(CreekIntake, SpillGateDelayOfTwoStepsDeliversTwoStepsLater) {
  spill_gate->time_delay = 2;
  build_creek();
  expect_spill_arrives(2);
  EXPECT_EQ(lp_check_program(sys()), "");
}

// The gate's delay counts in "time_delay_unit": 120 minutes are two hourly
// steps, not 120 steps.
TEST_F(CreekIntake, SpillGateDelayCountsInTheDelayUnit) {
  sys().settings->time_delay_unit = "MINUTE";
  spill_gate->time_delay = 120;
  build_creek();
  expect_spill_arrives(2);
  sys().settings->time_delay_unit = "TIME_STEP_LENGTH";
  spill_gate->time_delay = 0;
  build_creek();
  expect_spill_arrives(0);
}

TEST_F(CreekIntake, WithoutSpillGateTheSpillLeavesTheModel) {
  creek.record->outputs[1] = nullptr;
  creek.record->n_outputs = 1;
  build_creek();
  EXPECT_EQ(lp().query(lp_row::kReservoirStorage, kLpAny, 0, b.reservoir_index).count(), kIntakeSteps);
  for (int t = 0; t < kIntakeSteps; ++t) EXPECT_EQ(lp().find_element(b_row(t), spill(t)), 0.0);
}

TEST_F(CreekIntake, AnIntakeOutsideTheJunctionIsRefused) {
  ObjectRecord* other = TARQ_file_object_record(&sys(), HKW_JUNCTION, "K", new tarq_junction("K"));
  fresh_program();
  EXPECT_EQ(tarq_test::thrown_text([&] { creek_intake_junction_lp(sys(), creek.record, other, 1, 0, 0); }),
            "Creek intake C is not an input of junction K");
}

}  // namespace
