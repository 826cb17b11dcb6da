// The gate checks: connections (extra slots, kinds of the neighbours, links
// that go one way, levels), the order of the discharge functions, and the
// gate sub-driver with the limit, schedule and penalty-cost checks gates
// share with reservoirs and plants.
#include "testing/waterways/gate_checks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/object_record.h"
#include "testing/waterways/reservoir_checks.h"
#include "tests/testing/malformed_model.h"

namespace {

using tarq_test::MalformedModel;

// Records come from TARQ_alloc_object, so they must go back through TARQ_free_object; the default
// delete of unique_ptr would not match that allocation.
struct RecordFree {
  void operator()(ObjectRecord* record) const { TARQ_free_object(record); }
};

// Member order matters here: gate_ is initialised by a call on m, so m must be declared before it.
// The status the tests expect is 0 for no finding, 2 for warnings alone and 4 once there is an
// error.
class GateChecks : public ::testing::Test {
 protected:
  // A record with no object, of a kind that has no create function here.
  ObjectRecord* bare(HKW_HYDCO kind, const char* name) {
    ObjectRecord* record = TARQ_alloc_object();
    record->kind = kind;
    TARQ_set_record_name(record, name);
    // bare_ owns the record from here on; callers get a plain pointer and must not free it.
    bare_.emplace_back(record);
    return record;
  }
  int connections() {
    // Starting from -1 shows whether the check writes its counts itself, since a count left
    // untouched would not read as 0.
    e = w = -1;
    return TARQ_check_gate_connections(&m.sys, gate_, e, w);
  }
  tarq_gate& gate() { return MalformedModel::gate_of(gate_); }

  std::vector<std::unique_ptr<ObjectRecord, RecordFree>> bare_;  // outlives the model's links to them
  MalformedModel m;
  ObjectRecord* gate_ = m.add_gate(m.up, m.down);
  int e = -1;
  int w = -1;
};

TEST_F(GateChecks, AGateBetweenTwoReservoirsPasses) {
  EXPECT_EQ(connections(), 0);
  EXPECT_EQ(e + w, 0);
}

TEST_F(GateChecks, OnlyTheMainSlotsMayConnectExceptCreekIntakesAbove) {
  // The fixture's gate already has Up as input 0, so the creek intake lands in slot 1, where it is
  // accepted.
  TARQ_link_objects(bare(HKW_CREEK_INTAKE, "Creek"), gate_);
  EXPECT_EQ(connections(), 0);
  // Down becomes the third input (position 2) and Up the second output (position 1). Each is one
  // error, and the creek intake in slot 1 still adds none, hence e = 2.
  TARQ_link_objects(m.down, gate_);
  TARQ_link_objects(gate_, m.up);
  EXPECT_EQ(connections(), 4);
  EXPECT_EQ(e, 2);
  EXPECT_EQ(m.printed(3413), (std::vector<std::string>{"Gate G has input from Reservoir Down in position 2.\nOnly "
                                                       "position 0 should be used.\n"}));
  EXPECT_EQ(m.printed(3414), (std::vector<std::string>{"Gate G has output to Reservoir Up in position 1.\nOnly "
                                                       "position 0 should be used.\n"}));
}

TEST_F(GateChecks, NeighboursOfTheWrongKindOrLinkedOneWay) {
  ObjectRecord* tunnel = bare(HKW_TUNNEL, "T");
  // Writing the slot directly, not through TARQ_link_objects, leaves the tunnel without a link
  // back. One neighbour thus gives two errors, for its kind and for the missing return link.
  gate_->inputs[0] = tunnel;  // the tunnel does not know the gate
  EXPECT_EQ(connections(), 4);
  EXPECT_EQ(e, 2);
  EXPECT_EQ(m.printed(3406), (std::vector<std::string>{"Gate G is connected to object T of invalid type 27.\n"}));
  EXPECT_EQ(m.printed(3407), (std::vector<std::string>{"Gate G is connected to object T of type Tunnel.\nNo "
                                                       "connection the other way.\n"}));
  // Up still lists the gate among its outputs from add_gate, so putting it back mends the input
  // side. The plant placed below has no link back, and as a plant it is told with 3405 instead of
  // 3406.
  gate_->inputs[0] = m.up;
  gate_->outputs[0] = m.p;
  EXPECT_EQ(connections(), 4);
  EXPECT_EQ(m.printed(3405), (std::vector<std::string>{"Gate G is connected directly to Plant P.\nShould be "
                                                       "connected to object of type Reservoir.\n"}));
  EXPECT_EQ(m.printed(3407).back(), "Gate G is connected to object P of type Plant.\nNo connection the other way.\n");
}

TEST_F(GateChecks, AReservoirAboveMustNotLieBelowTheOneBelow) {
  // Up keeps its hrl of 100, so 120 below it turns the levels round. This is a warning, not an
  // error, hence status 2.
  static_cast<tarq_reservoir*>(m.down->object)->hrl = 120.0;
  EXPECT_EQ(connections(), 2);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(m.printed(3207), (std::vector<std::string>{"Reservoir Up has hrl = 100.00,\nThis is below downstream "
                                                       "Reservoir Down with hrl = 120.00.\n"}));
}

TEST_F(GateChecks, FunctionReferencesMustNotDecrease) {
  // Builds a fresh set with one curve per reference. The curves share the same points, so the
  // references alone can cause a finding.
  auto functions = [&](std::vector<double> references) {
    gate().function_set->discharge_functions = std::make_unique<XYN>();
    for (double r : references) {
      gate().function_set->discharge_functions->add(
          std::make_unique<XY>(std::vector<double>{90.0, 100.0}, std::vector<double>{0.0, 50.0}, 102, 108, r));
    }
    e = w = -1;
    return TARQ_check_gate_function_order(&m.sys, gate_, e, w);
  };
  // Equal neighbours (5, 5) pass. The pair -1, 2 rises and is still told, for the negative
  // reference. In 10, 5, 7 the step from 10 to 5 gives the one warning; 7 adds none although it is
  // below 10.
  EXPECT_EQ(functions({0.0, 5.0, 5.0}), 0);
  EXPECT_EQ(functions({-1.0, 2.0}), 2);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(functions({10.0, 5.0, 7.0}), 2);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(m.printed(3265).size(), 2u);
}

// The sub-driver runs every check of the gate and sums their counts; the
// flow limits are compared with each other and with a schedule in m3/s.
TEST_F(GateChecks, TheSubDriverSumsEveryCheck) {
  gate().min_flow = MalformedModel::constant(10.0);
  gate().max_flow = MalformedModel::constant(30.0);
  // Step 1 alone breaks the limits, with min 10 against max 5; elsewhere 10 stays below 30.
  gate().max_flow->set_value(1, 0, 5.0);
  gate().function_set->schedule = MalformedModel::constant(20.0, 103);
  gate().function_set->schedule->set_value(2, 0, 40.0);
  gate().max_q_penalty_cost = MalformedModel::constant(-3.0);
  gate().max_q_penalty_cost_flag = MalformedModel::on_at({});
  EXPECT_EQ(TARQ_check_gate(&m.sys, gate_, 0, e, w), 2);
  // One warning for the limits at step 1, plus one for the negative cost at each of the kSteps + 1
  // points, although the cost's flag is on at no step.
  EXPECT_EQ(w, 1 + MalformedModel::kSteps + 1);
  EXPECT_EQ(m.printed(3262), (std::vector<std::string>{"Gate G : Invalid constraints at time step 1/1 01:00.\nMin "
                                                       "constraint 10.000000, max constraint 5.000000. \n"}));
  EXPECT_TRUE(m.printed(3263).empty()) << "an opening schedule is not a flow";
  EXPECT_EQ(m.printed(3272).front(), "Gate G: Negative penalty cost      -3.00.\nPenalty cost set to zero.\n");
  EXPECT_EQ(gate().max_q_penalty_cost->get_value(7, 0), 0.0);

  // The same numbers now count as a flow. The costs were set to zero by the first run, so w = 3 is
  // one limit warning plus two for the schedule: 20 over 5 at step 1 and 40 over 30 at step 2.
  gate().function_set->schedule->y_unit = 108;
  EXPECT_EQ(TARQ_check_gate(&m.sys, gate_, 0, e, w), 2);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(m.printed(3263), (std::vector<std::string>{"Gate G : Invalid constraint/schedule at time step 1/1 "
                                                       "01:00.\nMax constraint 5.000000, schedule 20.000000. \n",
                                                       "Gate G : Invalid constraint/schedule at time step 1/1 "
                                                       "02:00.\nMax constraint 30.000000, schedule 40.000000. \n"}));
}

TEST_F(GateChecks, ReservoirVolumeConstraints) {
  auto& up = *static_cast<tarq_reservoir*>(m.up->object);
  // A minimum without a maximum has nothing to be compared with and passes.
  up.min_vol_constr = MalformedModel::constant(4.0);
  EXPECT_EQ(TARQ_check_min_max_constraints(&m.sys, m.up, 0, e, w), 0);
  up.max_vol_constr = MalformedModel::constant(3.0);
  // Min 4 exceeds max 3 at each step, but the flag switches the maximum on at step 6 alone, so one
  // warning is expected.
  up.max_vol_constr_flag = MalformedModel::on_at({6});
  EXPECT_EQ(TARQ_check_min_max_constraints(&m.sys, m.up, 0, e, w), 2);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(m.printed(3262), (std::vector<std::string>{"Reservoir Up : Invalid constraints at time step 1/1 06:00.\n"
                                                       "Min constraint 4.000000, max constraint 3.000000. \n"}));
}

}  // namespace
