// The connection checks of junctions, junction gates and creek intakes, and
// the junction's output order (plants first).
#include "testing/system/system_checks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/connections/object_tables.h"
#include "records/gate/gate.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "testing/model_test.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"

namespace {

using Texts = std::vector<std::string>;

class JunctionChecks : public tarq_test::ModelTesting {
 protected:
  // A junction filed in the junction table, which owns it from then on.
  ObjectRecord* junction(const std::string& name) {
    auto object = std::make_unique<tarq_junction>(name);
    object->record = TARQ_file_object_record(&sys, HKW_JUNCTION, name, object.get());
    return object.release()->record;
  }
  ObjectRecord* gate(const std::string& name) { return TARQ_gate_create(sys, name); }
  ObjectRecord* junction_gate(const std::string& name) { return TARQ_junction_gate_create(sys, name); }
  ObjectRecord* creek_intake(const std::string& name) { return TARQ_creek_intake_create(sys, name); }
  static void link(ObjectRecord* from, ObjectRecord* to) { TARQ_link_objects(from, to); }
  static std::vector<std::string> outputs(const ObjectRecord* record) {
    std::vector<std::string> names;
    for (const ObjectRecord* output : record->outputs) {
      if (output != nullptr) names.emplace_back(output->name);
    }
    return names;
  }
};

// The outputs reservoir, gate, plant become plant, reservoir, gate; the gate
// is told at the slot where it stood, and the reservoir below.
TEST_F(JunctionChecks, PlantsMoveToTheFrontOfTheOutputs) {
  ObjectRecord* j = junction("J");
  link(reservoir("Upper"), j);
  link(j, reservoir("R"));
  link(j, gate("G"));
  link(j, plant("P"));
  EXPECT_EQ(TARQ_check_junction(&sys, j, errors, warnings), 4);
  EXPECT_EQ(outputs(j), (Texts{"P", "R", "G"}));
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(printed(3410), (Texts{"Junction J: Invalid object in position 1; Gate G\nShould be a Plant or Reservoir\n"}));
  EXPECT_EQ(printed(3453), (Texts{"Junction J: 1 plants and 1 reservoirs below junction.\nShould be 1 or 0 plants and 0 "
                                  "reservoirs\n"}));
  EXPECT_EQ(printed(3456), (Texts{"Junction J: 1 reservoirs above junction, 1 reservoirs below junction.\nShould be 2 "
                                  "above, no below.\n"}));
  // A second test finds the order as it should be and changes nothing.
  EXPECT_EQ(TARQ_check_junction(&sys, j, errors, warnings), 4);
  EXPECT_EQ(outputs(j), (Texts{"P", "R", "G"}));
}

TEST_F(JunctionChecks, PlantsAfterOtherOutputsKeepTheirOrder) {
  ObjectRecord* j = junction("J");
  ObjectRecord* below = junction("J2");
  link(j, below);
  link(j, plant("P1"));
  link(j, junction_gate("JG"));
  link(j, plant("P2"));
  TARQ_check_junction(&sys, j, errors, warnings);
  EXPECT_EQ(outputs(j), (Texts{"P1", "P2", "J2", "JG"}));
  EXPECT_EQ(printed(3453), (Texts{"Junction J: 2 plants and 0 reservoirs below junction.\nShould be 1 or 0 plants and 0 "
                                  "reservoirs\n"}));
}

TEST_F(JunctionChecks, InputsOfAJunction) {
  ObjectRecord* j = junction("J");
  ObjectRecord* intake = creek_intake("C");
  link(intake, j);  // a creek intake belongs in the second slot only
  link(creek_intake("C2"), j);
  for (const char* name : {"R1", "R2", "R3"}) link(reservoir(name), j);
  link(plant("P1"), j);
  link(plant("P2"), j);
  link(j, plant("P3"));
  EXPECT_EQ(TARQ_check_junction(&sys, j, errors, warnings), 4);
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(printed(3406), (Texts{"Junction J is connected to object C of invalid type 26.\n"}));
  EXPECT_EQ(printed(3455), (Texts{"Junction J: 2 plants above junction.\nShould be 0 or 1 plants\n"}));
  EXPECT_EQ(printed(3454), (Texts{"Junction J: 3 reservoirs above junction.\nShould be 0 or 2 reservoirs\n"}));
}

// A junction gate with a reservoir and a plant above: the plant is told in
// its slot, and only one valid input is left.
TEST_F(JunctionChecks, JunctionGateInputsAndOutputs) {
  ObjectRecord* jg = junction_gate("JG");
  link(reservoir("R"), jg);
  link(plant("P"), jg);
  link(jg, reservoir("Below"));
  link(jg, plant("P2"));
  EXPECT_EQ(TARQ_check_junction_gate(&sys, jg, errors, warnings), 4);
  EXPECT_EQ(errors, 4);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(printed(3410), (Texts{"Junction_Gate JG: Invalid object in position 1; Plant P\nShould be a Gate\n"}));
  EXPECT_EQ(printed(3415), (Texts{"Junction_Gate JG must have two inputs, only 1 supplied.\n"}));
  EXPECT_EQ(printed(3405), (Texts{"Junction_Gate JG is connected directly to Reservoir Below.\nShould be connected to "
                                  "object of type Plant.\n"}));
  EXPECT_EQ(printed(3414), (Texts{"Junction_Gate JG has output to Plant P2 in position 1.\nOnly position 0 should be "
                                  "used.\n"}));
  EXPECT_EQ(printed(3273), (Texts{"JG : Junction gate without schedule.\n"}));
}

TEST_F(JunctionChecks, JunctionGateTunnelsAndOutputs) {
  ObjectRecord* jg = junction_gate("JG");
  auto& object = *static_cast<tarq_junction_gate*>(jg->object);
  object.schedule = tarq_test::series({1.0, 1.0, 1.0});
  for (const char* name : {"R1", "R2", "R3"}) link(reservoir(name), jg);
  EXPECT_EQ(TARQ_check_junction_gate(&sys, jg, errors, warnings), 4);
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(printed(3417),
            (Texts{"Junction JG has 2 tunnels but 3 inputs.\nNumber of tunnels and input must be the same.\n"}));
  EXPECT_EQ(printed(3416), (Texts{"Junction_Gate JG must have no more than two inputs, 3 supplied.\n"}));
  EXPECT_EQ(printed(3412), (Texts{"Junction_Gate JG has no output.\n"}));
}

TEST_F(JunctionChecks, CreekIntakeConnections) {
  ObjectRecord* intake = creek_intake("C");
  EXPECT_EQ(TARQ_check_creek_intake(&sys, intake, errors, warnings), 4);
  EXPECT_EQ(printed(3412), (Texts{"Creek_Intake C has no output.\n"}));
  link(reservoir("R"), intake);
  link(intake, junction("J"));
  link(intake, gate("G"));
  EXPECT_EQ(TARQ_check_creek_intake(&sys, intake, errors, warnings), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(printed(3406), (Texts{"Creek_Intake C is connected to object R of invalid type 4.\n"}));
  ObjectRecord* other = creek_intake("C2");
  link(other, junction("J2"));
  link(other, plant("P2"));
  EXPECT_EQ(TARQ_check_creek_intake(&sys, other, errors, warnings), 4);
  EXPECT_EQ(printed(3406).back(), "Creek_Intake C2 is connected to object P2 of invalid type 6.\n");
}

// A model of its own for each case of a table.
class JunctionModel : public JunctionChecks {
 public:
  void TestBody() override {}
  using JunctionChecks::creek_intake;
  using JunctionChecks::errors;
  using JunctionChecks::gate;
  using JunctionChecks::junction;
  using JunctionChecks::junction_gate;
  using JunctionChecks::link;
  using JunctionChecks::plant;
  using JunctionChecks::printed;
  using JunctionChecks::reservoir;
  using JunctionChecks::sys;
  using JunctionChecks::warnings;
};

// The first output of a creek intake must be its junction; a reservoir,
// gate, plant or creek intake there is told as a direct connection (whose
// text names "Plant" as the kind to connect to), any other kind as invalid.
TEST(CreekIntakeChecks, WhatACreekIntakeFeedsFirst) {
  struct Case {
    const char* tn;
    std::function<ObjectRecord*(JunctionModel&)> below;
    Texts direct;   // 3405
    Texts invalid;  // 3406
  };
  const std::string expected = ".\nShould be connected to object of type Plant.\n";
  const Case cases[] = {
      {"junction", [](JunctionModel& m) { return m.junction("B"); }, {}, {}},
      {"reservoir", [](JunctionModel& m) { return m.reservoir("B"); },
       {"Creek_Intake C is connected directly to Reservoir B" + expected}, {}},
      {"gate", [](JunctionModel& m) { return m.gate("B"); },
       {"Creek_Intake C is connected directly to Gate B" + expected}, {}},
      {"plant", [](JunctionModel& m) { return m.plant("B"); },
       {"Creek_Intake C is connected directly to Plant B" + expected}, {}},
      {"creek intake", [](JunctionModel& m) { return m.creek_intake("B"); },
       {"Creek_Intake C is connected directly to Creek_Intake B" + expected}, {}},
      {"junction gate", [](JunctionModel& m) { return m.junction_gate("B"); }, {},
       {"Creek_Intake C is connected to object B of invalid type 22.\n"}},
  };
  for (const Case& c : cases) {
    JunctionModel m;
    ObjectRecord* intake = m.creek_intake("C");
    m.link(intake, c.below(m));
    const bool faulty = !c.direct.empty() || !c.invalid.empty();
    EXPECT_EQ(TARQ_check_creek_intake(&m.sys, intake, m.errors, m.warnings), faulty ? 4 : 0) << c.tn;
    EXPECT_EQ(m.errors, faulty ? 1 : 0) << c.tn;
    EXPECT_EQ(m.printed(3405), c.direct) << c.tn;
    EXPECT_EQ(m.printed(3406), c.invalid) << c.tn;
  }
}

// The model test summarises each object with faults under its kind name.
TEST_F(JunctionChecks, TheModelTestSummarisesEachKind) {
  ObjectRecord* j = junction("J");
  for (const char* name : {"R1", "R2", "R3"}) link(reservoir(name), j);
  link(reservoir("R4"), junction_gate("JG"));
  creek_intake("C");
  TARQ_test_model(&sys, 0, errors, warnings);
  EXPECT_THAT(printed(3205), testing::IsSupersetOf({"Junction J: 1 errors 0 warnings.\n",
                                                     "Junction_Gate JG: 3 errors 1 warnings.\n",
                                                     "Creek_Intake C: 1 errors 0 warnings.\n"}));
}

}  // namespace

namespace {

// A junction linked to no other junction and no creek intake splits the
// flow between its tunnels by their loss factors, but the plant below
// takes its head from the reservoirs' levels: model testing warns, once per
// junction, that those loss factors take no part in the plant's head. A
// junction linked to another one (its loss enters the plant's head along
// its path), or one without loss factors, is not told.
TEST_F(JunctionChecks, LossFactorsOfAnInactiveJunctionTakeNoPartInThePlantsHead) {
  const struct {
    const char* name;
    int active;
    double loss_factor;
    bool warned;
  } cases[] = {
      {"Inactive", 0, 0.002, true},
      {"Linked", 1, 0.002, false},
      {"Lossless", 0, 0.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectRecord* j = junction(c.name);
    link(reservoir(std::string(c.name) + "_A"), j);
    link(reservoir(std::string(c.name) + "_B"), j);
    link(j, plant(std::string(c.name) + "_P"));
    tarq_junction& object = *TARQ_junction_of(j);
    object.active = c.active;
    object.loss_factors[1] = c.loss_factor;
    const std::size_t before = printed(3336).size();
    EXPECT_EQ(TARQ_check_junction(&sys, j, errors, warnings), c.warned ? 2 : 0);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(warnings, c.warned ? 1 : 0);
    const Texts told(printed(3336).begin() + static_cast<std::ptrdiff_t>(before), printed(3336).end());
    EXPECT_EQ(told, c.warned ? Texts{"Junction Inactive is linked to no other junction and no creek intake: its loss "
                                     "factors split the flow between its tunnels but take no part in the head of "
                                     "plant Inactive_P.\n"}
                             : Texts{});
  }
}

}  // namespace
