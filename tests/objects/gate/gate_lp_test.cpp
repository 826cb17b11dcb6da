// Gates: the object and its capacities, and the program of regular, bypass,
// fixed-flow, spill and deltameter gates on a two-step hourly axis, where
// 1 m3/s over a step is 0.0036 Mm3.
#include <gtest/gtest.h>

#include <string>

#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/values/unit_codes.h"
#include "core/values/xyn.h"
#include "objects/gate/gate_capacity.h"
#include "objects/gate/gate_q_penalty.h"
#include "records/gate/deltameter_linearisation.h"
#include "records/plant/plant.h"
#include "records/river/river.h"
#include "tests/objects/gate_fixture.h"
#include "tests/support/thrown_text.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::kHourlyMm3PerM3s;

using tarq_test::GateProgram;

// ---- The object ----

class GateObject : public GateProgram {};

// A positive max_discharge is the capacity; zero or a negative value falls back to the default of
// the gate's type, so -5 with type 0 gives 100. Type 3 has no default and gives 0.
TEST_F(GateObject, CapacityFollowsMaxDischargeElseTheTypeDefault) {
  struct Case {
    double max_discharge;
    int type;
    double capacity;
  };
  constexpr Case kCases[] = {{30, 0, 30}, {0, 0, 100}, {0, 1, 200}, {0, 2, 30}, {-5, 0, 100}, {0, 3, 0}};
  tarq_reservoir& a = reservoir("A");
  tarq_gate& g = gate("G", a, nullptr);
  for (const Case& c : kCases) {
    g.max_discharge = c.max_discharge;
    g.special_type = c.type;
    EXPECT_EQ(TARQ_gate_max_capacity(sys(), g), c.capacity) << c.max_discharge << " " << c.type;
  }
  EXPECT_EQ(TARQ_gate_type_segments(sys(), 0), 3);
  EXPECT_EQ(TARQ_gate_type_segments(sys(), 1), 0);
  EXPECT_EQ(TARQ_gate_type_cost(sys(), 2), 0.01);
  EXPECT_EQ(TARQ_gate_type_var_kind(0), 32);
  EXPECT_EQ(TARQ_gate_type_var_kind(1), -1);
  EXPECT_EQ(TARQ_gate_type_var_kind(2), 39);
  // The type defaults belong to the system and can be changed at run time. The gate has to be put
  // back to type 2 with no max_discharge of its own, or the new 55 would not be reached.
  TARQ_set_gate_capacity(&sys(), 2, 55.0);
  g.max_discharge = 0;
  g.special_type = 2;
  EXPECT_EQ(TARQ_gate_max_capacity(sys(), g), 55.0);
}

TEST_F(GateObject, ConnectTakesReservoirsAndGroupsAndRefusesPlantsAndRivers) {
  tarq_reservoir& b = reservoir("B");
  // This gate is created bare, without the fixture's connections, so that the count of outputs can
  // show that a refused relation leaves the record untouched.
  auto& g = *static_cast<tarq_gate*>(TARQ_gate_create(sys(), "G")->object);
  tarq_plant plant("P");
  tarq_river river("R");
  ObjectRelation to_plant(0, &g, &plant, 0);
  ObjectRelation to_river(1, &g, &river, 0);
  EXPECT_FALSE(g.connect(to_plant));
  EXPECT_FALSE(g.connect(to_river));
  EXPECT_EQ(g.record->n_outputs, 0);
  // An accepted relation is written on both sides: the reservoir becomes an output of the gate's
  // record, and the gate an input of the reservoir's record.
  ObjectRelation to_reservoir(2, &g, &b, 0);
  EXPECT_TRUE(g.connect(to_reservoir));
  EXPECT_EQ(g.record->outputs[0], b.record);
  EXPECT_EQ(b.record->inputs[0], g.record);
}

// No function set entry, an empty set and a first curve in plain metres all count as not
// deltameter; only a first curve in DELTA_METER makes one. Records of other objects and null are
// answered with false.
TEST_F(GateObject, DeltameterByTheUnitOfTheFirstCurve) {
  tarq_reservoir& a = reservoir("A");
  tarq_gate& g = gate("G", a, nullptr);
  EXPECT_FALSE(TARQ_gate_is_deltameter(g.record));
  g.function_set->discharge_functions = std::make_unique<XYN>();
  EXPECT_FALSE(TARQ_gate_is_deltameter(g.record));
  g.function_set->discharge_functions->add(curve({{0, 0}, {1, 10}}, unit::METER, unit::M3S));
  EXPECT_FALSE(TARQ_gate_is_deltameter(g.record));
  // The set is replaced rather than extended, because a second curve added to the old set would
  // leave the metre curve first.
  g.function_set->discharge_functions = std::make_unique<XYN>();
  g.function_set->discharge_functions->add(curve({{0, 0}, {1, 10}}, unit::DELTA_METER, unit::M3S));
  EXPECT_TRUE(TARQ_gate_is_deltameter(g.record));
  EXPECT_FALSE(TARQ_gate_is_deltameter(a.record));
  EXPECT_FALSE(TARQ_gate_is_deltameter(nullptr));
}

// The table's count is the number of gates made, while slots.size() is the room held, here 100 for
// 51 gates. The index of the last gate is 50 in both its record and its object.
TEST_F(GateObject, TheFiftyFirstGateGrowsTheTable) {
  for (int i = 0; i < 51; ++i) TARQ_gate_create(sys(), "G" + std::to_string(i));
  const ObjectRecordTable& gates = sys().object_tables.gates;
  EXPECT_EQ(gates.count, 51);
  EXPECT_EQ(gates.slots.size(), 100u);
  EXPECT_EQ(gates.slots[50]->index, 50);
  EXPECT_EQ(static_cast<tarq_gate*>(gates.slots[50]->object)->index, 50);
}

// The fourth argument is the step and the last one picks the limit, 2 for the maximum and 1 for
// the minimum. With the setting at -1 the gate's flag series decides step by step, so {0, 1} gives
// false at step 0 and true at step 1.
TEST_F(GateObject, PenaltySettingOneAndZeroDecideOtherValuesLeaveItToTheGate) {
  tarq_reservoir& a = reservoir("A");
  tarq_gate& g = gate("G", a, nullptr);
  sys().settings->gate_max_q_penalty_flag = 1;
  EXPECT_TRUE(TARQ_gate_q_penalty_active(&sys(), g.record, nullptr, 0, 0, 2));
  sys().settings->gate_max_q_penalty_flag = 0;
  // The gate's own flags are on here, which shows that a setting of 0 overrules them.
  g.max_q_penalty_flag = series({1, 1});
  EXPECT_FALSE(TARQ_gate_q_penalty_active(&sys(), g.record, nullptr, 0, 0, 2));
  sys().settings->gate_max_q_penalty_flag = -1;
  EXPECT_TRUE(TARQ_gate_q_penalty_active(&sys(), g.record, nullptr, 0, 0, 2));
  g.max_q_penalty_flag = series({0, 1});
  EXPECT_FALSE(TARQ_gate_q_penalty_active(&sys(), g.record, nullptr, 0, 0, 2));
  EXPECT_TRUE(TARQ_gate_q_penalty_active(&sys(), g.record, nullptr, 1, 0, 2));
  EXPECT_FALSE(TARQ_gate_q_penalty_active(&sys(), g.record, nullptr, 1, 0, 1));  // no minimum flag series
  EXPECT_FALSE(TARQ_gate_q_penalty_active(&sys(), a.record, nullptr, 1, 0, 2));
}

// ---- Regular and bypass gates: A -> G -> B ----

class GateLp : public GateProgram {
 protected:
  // With max_discharge 30 and the default three segments, each segment is 10 m3/s, or 0.036 Mm3
  // over an hourly step. The tests below derive their bounds from this.
  GateLp() : a(reservoir("A")), b(reservoir("B")), g(gate("G", a, &b)) {
    g.max_discharge = 30;
    a.start_vol = 5;
    b.start_vol = 5;
  }
  int storage_row(const tarq_reservoir& r, int t) { return lp().find(lp_row::kReservoirStorage, t, 0, r.reservoir_index); }
  // The gate is the only one in the system, hence object index 0. The result is -1 when the column
  // was not built, which several tests rely on.
  int column(int t, int k, LpColumnKind<4> kind = lp_col::kGateDischarge) { return lp().find(kind, t, 0, 0, k); }
  // A failed ASSERT leaves only this helper, not the calling test, but it does keep a column of -1
  // from being passed to the getters.
  void expect_column(int c, double lower, double upper, double cost) {
    ASSERT_GE(c, 0);
    EXPECT_NEAR(lp().get_lb(c), lower, 1e-12);
    EXPECT_NEAR(lp().get_ub(c), upper, 1e-12);
    EXPECT_NEAR(lp().get_cost(c), cost, 1e-12);
  }

  // Members are initialised in the order they are declared, so both reservoirs must stay above the
  // gate, whose construction uses them.
  tarq_reservoir& a;
  tarq_reservoir& b;
  tarq_gate& g;
};

// Discharge has coefficient 1 in the row of the reservoir it leaves and -1 in the row it enters. A
// delay of one hour is one step here, so water released at step 0 enters B at step 1. The cost
// rises by 0.001 per segment, which makes the lower segments the cheaper ones to fill.
TEST_F(GateLp, SegmentsLeaveAboveAndArriveBelowAfterTheDelay) {
  g.time_delay = 1;
  build();
  for (int t = 0; t < 2; ++t) {
    for (int k = 0; k < 3; ++k) {
      const int c = column(t, k);
      expect_column(c, 0.0, 0.036, 0.001 * k);
      EXPECT_EQ(lp().find_element(storage_row(a, t), c), 1.0);
      if (t == 0) {
        EXPECT_EQ(lp().find_element(storage_row(b, 1), c), -1.0);
      }
    }
    EXPECT_EQ(column(t, 3), -1);
  }
  // Water released at step 1 arrives at step 2, past the last step, so it is booked in a separate
  // delay row of the receiving reservoir.
  const int delayed = lp().find(lp_row::kReservoirTimeDelay, 2, 0, b.reservoir_index);
  ASSERT_GE(delayed, 0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(lp().find_element(delayed, column(1, k)), -1.0);
  EXPECT_EQ(lp_check_program(sys()), "");
}

// The single segment spans the whole capacity, 30 x 0.0036 = 0.108 Mm3. Unlike a regular gate, a
// bypass gate gets no delay row past the horizon, so what it releases at step 1 with this delay is
// credited to no later row.
TEST_F(GateLp, BypassGateHasOneSegmentAndLosesLateWater) {
  g.special_type = 2;
  g.time_delay = 1;
  build();
  EXPECT_EQ(column(0, 0), -1);
  for (int t = 0; t < 2; ++t) expect_column(column(t, 0, lp_col::kBypassDischarge), 0.0, 0.108, 0.01);
  EXPECT_EQ(lp().find(lp_row::kReservoirTimeDelay, 2, 0, b.reservoir_index), -1);
  EXPECT_EQ(lp().find_element(storage_row(b, 1), column(0, 0, lp_col::kBypassDischarge)), -1.0);
}

// Columns hold the change from the previous discharge, not the discharge itself. At 10 m3/s the
// first segment reaches down from the point, -0.036 to 0, and the other two reach up, so the total
// still runs from 0 to 0.108. The point's own volume moves to the right-hand sides: out of A at
// step 0 and into B one step later.
TEST_F(GateLp, ThePreviousDischargeIsThePointOfTheSegments) {
  g.time_delay = 1;
  g.discharge = series({10, 0, 0});
  build();
  expect_column(column(0, 0), -0.036, 0.0, 0.0);
  EXPECT_NEAR(lp().get_ref_value(column(0, 0)), 0.036, 1e-12);
  expect_column(column(0, 1), 0.0, 0.036, 0.001);
  expect_column(column(0, 2), 0.0, 0.036, 0.002);
  EXPECT_NEAR(lp().get_rhs(storage_row(a, 0)), 5.0 - 0.036, 1e-12);
  EXPECT_NEAR(lp().get_rhs(storage_row(b, 1)), 0.036, 1e-12);
}

// A bypass gate's last segment lies below the point only with room for
// three segment lengths.
TEST_F(GateLp, BypassLastSegmentBelowThePointNeedsThreeLengths) {
  // Two segments share 0.108 Mm3, 0.054 each. At 25 m3/s the first takes 0.054 of the 0.09 below
  // the point; the last takes the remaining 0.036 and gets 0.018 above. Three lengths would be
  // 0.162.
  g.special_type = 2;
  sys().settings->bypass_segments = 2;
  g.discharge = series({25, 0, 0});  // room 0.09 against segments of 0.054
  build();
  expect_column(column(0, 0, lp_col::kBypassDischarge), -0.054, 0.0, 0.01);
  expect_column(column(0, 1, lp_col::kBypassDischarge), -0.036, 0.018, 0.011);
  // 70 m3/s lies above max_discharge, and is needed to get past 0.162, since the capacity of 30
  // alone gives only 0.108.
  g.discharge = series({70, 0, 0});  // room 0.252
  build();
  expect_column(column(0, 1, lp_col::kBypassDischarge), -0.054, 0.0, 0.011);
}

// With no columns the solver cannot change the flow, yet the previous 10 m3/s must still be taken
// from A and given to B, or the water balance would ignore it.
TEST_F(GateLp, WithoutSegmentsOnlyThePointMoves) {
  sys().settings->gate_segments = 0;
  g.discharge = series({10, 10, 0});
  build();
  EXPECT_EQ(column(0, 0), -1);
  EXPECT_NEAR(lp().get_rhs(storage_row(a, 0)), 5.0 - 0.036, 1e-12);
  EXPECT_NEAR(lp().get_rhs(storage_row(b, 0)), 5.0 + 0.036, 1e-12);
}

// 20 m3/s is 0.072 Mm3 per step. At step 1 the right-hand sides hold this flow alone, because the
// starting volume of 5 enters only at step 0. The build also writes the scheduled flow into the
// discharge series.
TEST_F(GateLp, AScheduledFlowMovesThePointWithoutAColumn) {
  g.function_set->schedule = series({20, 20}, unit::M3S);
  build();
  EXPECT_EQ(column(0, 0), -1);
  EXPECT_NEAR(lp().get_rhs(storage_row(a, 1)), -0.072, 1e-12);
  EXPECT_NEAR(lp().get_rhs(storage_row(b, 1)), 0.072, 1e-12);
  EXPECT_EQ(g.discharge->get_value(1, 0), 20.0);
}

// The conflict is reported but the schedule is not cut back: the storage row still takes 40 x
// 0.0036 = 0.144 Mm3, not the 0.108 of the maximum.
TEST_F(GateLp, AScheduleOverAHardMaximumIsReported) {
  g.function_set->schedule = series({40, 20}, unit::M3S);
  g.max_flow = series({30, 30});
  g.max_flow_flag = series({1, 1});
  build();
  EXPECT_NE(messages().find("Gate G: Gate setting > max flow in time interval 1/3 00:00:\n"
                            "Gate setting = 40.000000, max flow = 30.000000.\n"),
            std::string::npos)
      << messages();
  EXPECT_NEAR(lp().get_rhs(storage_row(a, 0)), 5.0 - 0.144, 1e-12);
}

// The row reads sum of segments - penalty <= 0.036, the 10 m3/s left between the previous
// discharge and the maximum of 20. The penalty column has no upper bound, so the maximum can
// always be exceeded at its cost.
TEST_F(GateLp, APenalisedMaximumGetsItsRowAndPenaltyColumn) {
  sys().settings->gate_max_q_penalty_flag = 1;
  g.max_flow = series({20, 20});
  g.max_flow_flag = series({1, 1});
  g.discharge = series({10, 10, 0});
  build();
  const int row = lp().find(lp_row::kGateMaximumDischarge, 0, 0, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(sys().lp_matrix->get_row_sense(row), 'L');
  EXPECT_NEAR(lp().get_rhs(row), 20 * kHourlyMm3PerM3s - 10 * kHourlyMm3PerM3s, 1e-12);
  const int penalty = lp().find(lp_col::kGateDischargePenalty, 0, 0, 0, 1);
  expect_column(penalty, 0.0, kLpInfinity, 100000.0);
  EXPECT_EQ(lp().find_element(row, penalty), -1.0);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(lp().find_element(row, column(0, k)), 1.0);
  // max_discharge 30 is given, so the capacity is not widened.
  EXPECT_NEAR(lp().get_ub(column(0, 2)), 0.036, 1e-12);
}

// No minimum row is needed, because the point is raised to 15 and the segments cannot go below it.
// The raised value replaces the 10 in the gate's series, so the previous discharge is changed by
// the build.
TEST_F(GateLp, AHardMinimumAboveThePreviousDischargeIsStored) {
  g.min_flow = series({15, 15});
  g.discharge = series({10, 10, 0});
  build();
  EXPECT_EQ(g.discharge->get_value(0, 0), 15.0);
  EXPECT_EQ(lp().find(lp_row::kGateMinimumDischarge, 0, 0, 0), -1);
  // Segments of (30 - 15) / 3 m3/s above the raised point: no room below.
  for (int k = 0; k < 3; ++k) expect_column(column(0, k), 0.0, 0.018, 0.001 * k);
  EXPECT_NEAR(lp().get_rhs(storage_row(a, 0)), 5.0 - 15 * kHourlyMm3PerM3s, 1e-12);
}

// The row -x + 0.5 V = 0.036 - 0.01 says that the gate's volume, 0.036 + x, equals 0.5 V + 0.01,
// with V the upstream storage. One column covers the whole capacity, shifted by the point.
TEST_F(GateLp, LinearRelationTiesTheGateVolumeToTheUpstreamVolume) {
  g.lin_rel_a = 0.5;
  g.lin_rel_b = 0.01;
  g.discharge = series({10, 10, 0});
  build();
  const int row = lp().find(lp_row::kGateFlow, 0, 0, 0);
  const int x = column(0, 0);
  expect_column(x, -0.036, 0.108 - 0.036, 0.0);
  EXPECT_EQ(lp().find_element(row, x), -1.0);
  EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kReservoirStorage, 0, 0, 0)), 0.5);
  EXPECT_NEAR(lp().get_rhs(row), 0.036 - 0.01, 1e-12);
}

// Merging with "merge_blocks" 1 keeps one discharge while the previous
// discharges stay within the tolerance; a tolerance not given counts as -1
// without touching the gate's series.
TEST_F(GateLp, MergingByToleranceLeavesTheSeriesAsGiven) {
  // The previous discharges differ by 2, within the tolerance of 5, so step 1 is tied to step 0.
  // In m3/s the row sets the change at step 1 less the change at step 0 to 10 - 12 = -2, which
  // makes the two new discharges equal.
  sys().settings->merge_blocks = 1;
  g.discharge = series({10, 12, 0});
  g.block_merge_tolerance = series({5, 5});
  build();
  const int row = lp().find(lp_row::kGateMerge, 1, 0, 0);
  ASSERT_GE(row, 0);
  EXPECT_NEAR(lp().get_rhs(row), -2.0, 1e-12);
  EXPECT_NEAR(lp().find_element(row, column(1, 0)), 1 / kHourlyMm3PerM3s, 1e-6);
  EXPECT_NEAR(lp().find_element(row, column(0, 2)), -1 / kHourlyMm3PerM3s, 1e-6);
  // 1e40 marks a value not given. Taken as -1, it is a tolerance that no difference can meet, so
  // the row disappears.
  g.block_merge_tolerance = series({1e40, 1e40});
  build();
  EXPECT_EQ(lp().find(lp_row::kGateMerge, 1, 0, 0), -1);
  EXPECT_EQ(g.block_merge_tolerance->get_value(1, 0), 1e40);
}

// ---- Special gates ----

class SpillGate : public GateProgram {
 protected:
  // The volume of 20 Mm3 between levels 90 and 110 gives 1 m per Mm3, and the flow curve rises by
  // 100 m3/s per metre. The spill tests use both slopes.
  SpillGate() : a(reservoir("A")), g(gate("G", a, nullptr, 1)) {
    a.lrl = 90;
    a.hrl = 110;
    a.max_vol = 20;
    a.start_vol = 12;
    a.flow_descr = curve({{100, 0}, {104, 400}});
  }
  tarq_reservoir& a;
  tarq_gate& g;
};

TEST_F(SpillGate, SpillFollowsTheVolumeOverItsLevel) {
  build();
  const int y = lp().find(lp_col::kGateSpillDischarge, 0, 0, 0);
  ASSERT_GE(y, 0);
  EXPECT_NEAR(lp().get_ub(y), 100000 * kHourlyMm3PerM3s, 1e-9);  // max_discharge as made
  EXPECT_NEAR(lp().get_cost(y), 50000.0, 1e-9);
  // Spill gets cheaper by 1e-6 per step, so equal spills are settled in favour of the later step.
  // The tolerance must stay below that difference for the check to mean anything.
  EXPECT_NEAR(lp().get_cost(lp().find(lp_col::kGateSpillDischarge, 1, 0, 0)), 50000.0 - 1e-6, 1e-9);
  const int row = lp().find(lp_row::kGateSpillVolumeOverLimitRelation, 0, 0, 0);
  EXPECT_EQ(lp().find_element(row, y), -1.0);
  // 100 m3/s per m x 1 m per Mm3 x 0.0036 = 0.36 Mm3 of spill for each Mm3 over the limit.
  EXPECT_NEAR(lp().find_element(row, lp().find(lp_col::kVolumeOverLimit, 0, 0, 0)), 0.36, 1e-12);
  EXPECT_EQ(lp().find_element(lp().find(lp_row::kReservoirStorage, 0, 0, 0), y), 1.0);
  EXPECT_EQ(lp_check_program(sys()), "");
}

// The first segment covers 0 to 10 m3/s, and the last runs from 10 to the capacity of 30, hence
// 0.036 and 0.072 Mm3. Curve costs are per m3/s and are divided by 0.0036, so 1000 becomes
// 277777.78. The total spill column then costs nothing, or spill would be charged twice.
TEST_F(SpillGate, CostCurveGivesSegmentsUpToTheCapacity) {
  g.max_discharge = 30;
  g.spill_cost_curve = curve({{0, 1000}, {10, 2000}});
  build();
  const int first = lp().find(lp_col::kGateSpillDischargeSegment, 0, 0, 0, 0);
  const int second = lp().find(lp_col::kGateSpillDischargeSegment, 0, 0, 0, 1);
  EXPECT_NEAR(lp().get_ub(first), 0.036, 1e-12);
  EXPECT_NEAR(lp().get_cost(first), 277777.78, 0.01);
  EXPECT_NEAR(lp().get_ub(second), 0.072, 1e-12);
  EXPECT_NEAR(lp().get_cost(second), 555555.56, 0.01);
  EXPECT_EQ(lp().get_cost(lp().find(lp_col::kGateSpillDischarge, 0, 0, 0)), 0.0);
  EXPECT_EQ(lp_check_program(sys()), "");
}

// The limit of 0.05 m3/s removes the column at step 0 only; at step 1 the limit of 50 becomes its
// upper bound. The second build drops the limit, so the missing column there is due to the curve
// of one point, which has no slope and must not throw.
TEST_F(SpillGate, FewerThanTwoFlowPointsOrAHardLimitBelowATenthCloseTheSpill) {
  g.max_flow = series({0.05, 50});
  build();
  EXPECT_EQ(lp().find(lp_col::kGateSpillDischarge, 0, 0, 0), -1);
  EXPECT_NEAR(lp().get_ub(lp().find(lp_col::kGateSpillDischarge, 1, 0, 0)), 50 * kHourlyMm3PerM3s, 1e-12);
  a.flow_descr = curve({{100, 0}});
  g.max_flow = nullptr;
  EXPECT_EQ(tarq_test::thrown_text([&] { build(); }), "no exception");
  EXPECT_EQ(lp().find(lp_col::kGateSpillDischarge, 0, 0, 0), -1);
}

// A single peak column, in m3/s, appears in the rows of both steps, so one cost covers the whole
// period. Its first segment ends at 50, and the last is unbounded so that the curve cannot cap the
// peak.
TEST_F(SpillGate, PeakFlowCostBySegmentsOfTheCurve) {
  g.peak_flow_cost_curve = curve({{0, 100}, {50, 200}});
  build();
  const int peak = lp().find(lp_col::kGatePeakFlow, 0, 0);
  ASSERT_GE(peak, 0);
  const int first = lp().find(lp_col::kGatePeakFlowSegment, 0, 0, 0);
  const int last = lp().find(lp_col::kGatePeakFlowSegment, 0, 0, 1);
  EXPECT_EQ(lp().get_ub(first), 50.0);
  EXPECT_EQ(lp().get_cost(first), 100.0);
  EXPECT_EQ(lp().get_ub(last), kLpInfinity);
  EXPECT_EQ(lp().get_cost(last), 200.0);
  for (int t = 0; t < 2; ++t) {
    const int row = lp().find(lp_row::kGatePeakFlowLb, t, 0, 0);
    EXPECT_EQ(lp().find_element(row, peak), 1.0);
    EXPECT_NEAR(lp().find_element(row, lp().find(lp_col::kGateSpillDischarge, t, 0, 0)), -1 / kHourlyMm3PerM3s, 1e-6);
  }
  EXPECT_EQ(lp_check_program(sys()), "");
}

// A deltameter gate between reservoirs of 1 m per Mm3, discharging by the
// level difference.
class DeltameterGate : public GateProgram {
 protected:
  DeltameterGate() : a(reservoir("A")), b(reservoir("B")), g(gate("G", a, &b)) {
    for (tarq_reservoir* r : {&a, &b}) r->vol_head = curve({{0, 100}, {10, 110}}, 101, unit::METER);
    g.function_set->discharge_functions = std::make_unique<XYN>();
    // Flow against the level difference (below minus above) at one upstream level.
    g.function_set->discharge_functions->add(curve({{-10, 20}, {0, 0}, {10, -20}}, unit::DELTA_METER, unit::M3S));
  }
  tarq_reservoir& a;
  tarq_reservoir& b;
  tarq_gate& g;
};

// At equal levels both the flow and the level difference are zero, so a secant through zero flow
// would be 0 / 0; the slope of the curve is used instead. The coefficients are in m3/s per Mm3 and
// enter the flow row with opposite sign, times 0.0036.
TEST_F(DeltameterGate, EqualLevelsKeepTheCurveSlope) {
  a.start_vol = 5;
  b.start_vol = 5;
  build();
  const DeltameterLinearisation& record = *TARQ_deltameter_record(sys(), 0);
  EXPECT_EQ(record.is_deltameter, 1);
  EXPECT_NEAR(record.flow, 0.0, 1e-12);
  EXPECT_NEAR(record.upstream_coefficient, 2.0, 1e-12);     // -(-2 m3/s per m) x 1 m per Mm3
  EXPECT_NEAR(record.downstream_coefficient, -2.0, 1e-12);
  const int row = lp().find(lp_row::kGateFlow, 1, 0, 0);
  EXPECT_NEAR(lp().find_element(row, lp().find(lp_col::kReservoirStorage, 1, 0, 0)), -2 * kHourlyMm3PerM3s, 1e-12);
  EXPECT_NEAR(lp().find_element(row, lp().find(lp_col::kReservoirStorage, 1, 0, 1)), 2 * kHourlyMm3PerM3s, 1e-12);
  EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kGateDischarge, 1, 0, 0, 0)), 1.0);
  EXPECT_EQ(lp_check_program(sys()), "");
}

// The levels are 106 and 103, so the difference below minus above is -3, and the curve gives 6
// m3/s. The linearised flow is also stored as the gate's discharge.
TEST_F(DeltameterGate, DifferentLevelsTakeTheSecantThroughZeroFlow) {
  a.start_vol = 6;
  b.start_vol = 3;  // x = -3 m: q0 = 6 m3/s
  build();
  const DeltameterLinearisation& record = *TARQ_deltameter_record(sys(), 0);
  EXPECT_NEAR(record.flow, 6.0, 1e-12);
  EXPECT_NEAR(record.upstream_coefficient, 2.0, 1e-12);  // slope 6 / -3
  EXPECT_EQ(g.discharge->get_value(0, 0), 6.0);
}

// Lowest levels 0.005 m apart give no slack, 1 m apart do. The slack cost falls with the step: at
// step 1 it is (1 - 0.25) x 100000 = 75000.
TEST_F(DeltameterGate, SlackOnlyBetweenLowestLevelsAtLeastACentimetreApart) {
  a.lrl = 100.005;
  b.lrl = 100.0;
  build();
  EXPECT_EQ(lp().find(lp_col::kGateSlack, 0, 0, 0), -1);
  a.lrl = 101;
  build();
  const int slack = lp().find(lp_col::kGateSlack, 1, 0, 0);
  ASSERT_GE(slack, 0);
  EXPECT_NEAR(lp().get_cost(slack), (1 - 0.5 * 1 / 2) * 100000, 1e-9);
  EXPECT_EQ(lp().find_element(lp().find(lp_row::kGateFlow, 1, 0, 0), slack), 1.0);
}

// The pass linearises the gate first at every step; a reservoir built
// before would leave its storage out of the gate's flow row.
TEST_F(DeltameterGate, AReservoirBuiltBeforeTheGateIsLinearisedSaysSo) {
  // The reservoir builder is called on its own here, since the full build would linearise the gate
  // first and never reach this error.
  fresh_program();
  LpBuildCall call;
  call.system = &sys();
  call.step = 0;
  EXPECT_EQ(tarq_test::thrown_text([&] { reservoir_build_lp_call(call); }),
            "Reservoir A is built at step 0 before its deltameter gate G was linearised (TARQ_gate_deltameter_lp runs "
            "first at every step)");
}

// One missing level curve is enough to refuse the model, since the level difference needs both.
// The error comes before any flow row of the gate is added.
TEST_F(DeltameterGate, WithoutLevelCurvesTheModelIsRefused) {
  b.vol_head = nullptr;
  EXPECT_EQ(tarq_test::thrown_text([&] { build(); }),
            "Gate G has discharge functions against the level difference and needs reservoirs with a vol_head "
            "curve above and below it");
  EXPECT_EQ(lp().find(lp_row::kGateFlow, 0, 0, 0), -1);
}

}  // namespace
