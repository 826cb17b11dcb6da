// Junction gates in the construction pass: at every step the plant below a
// junction gate is built with the object the gate's schedule selects as its
// upstream object, and the routing is undone before the next step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "api/record_links.h"
#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "include/tarq_lib_interface.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "results/result_phases.h"
#include "run/run_capabilities.h"
#include "tests/results/result_pass_fixture.h"
#include "tests/support/hourly_axis.h"

namespace {

// Checks junction gates and creek intakes in two passes. For construction, stub builders are
// installed by name, a step stage is run, and what the stubs noted is compared with the gate's
// schedule. For results, a model made through the handle runs the flow routine alone and then the
// whole update. Both rely on the plant's links being switched for a step and put back afterwards.
constexpr int kSteps = 3;

// The builders are free functions without state of their own, so the sequence is kept here and
// SetUp must clear it for each test.
std::vector<const ObjectRecord*> upstream_seen;

// The plant LP as the pass calls it: notes where the plant takes its water.
int note_upstream(const LpBuildCall& call) {
  // The creek intake test runs this stub in a model without a plant, where there is no first slot
  // to read.
  if (call.system->object_tables.plants.count == 0) return 0;
  const ObjectRecord* plant = call.system->object_tables.plants.slots[0];
  // The link has to be read during the call, because the routing is already undone when the stage
  // returns.
  upstream_seen.push_back(plant->inputs[0]);
  return 0;
}
int nothing(const LpBuildCall&) { return 0; }

class JunctionGatePass : public ::testing::Test {
 protected:
  void SetUp() override {
    sys()->time_resolution = tarq_test::hourly_axis(kSteps);
    upstream_seen.clear();
    TARQ_install_run_builder("The reservoir LP", nothing);
    TARQ_install_run_builder("The plant LP", note_upstream);
    TARQ_install_run_builder("The head optimisation", nothing);
  }
  void TearDown() override {
    // Builders are installed without naming a system, so freeing the system does not take them
    // away; left in place they would reach later tests.
    TARQ_remove_run_builders();
    TarqFree(lib);
  }
  tarq_sys* sys() const { return lib->core.get(); }

  TarqSystem* lib = TarqInit(true, true);
};

TEST_F(JunctionGatePass, EachStepBuildsThePlantBelowTheTunnelItsScheduleOpens) {
  ObjectRecord* a = TARQ_reservoir_create(*sys(), "A");
  ObjectRecord* b = TARQ_reservoir_create(*sys(), "B");
  ObjectRecord* gate = TARQ_junction_gate_create(*sys(), "JG");
  ObjectRecord* plant = TARQ_file_object_record(sys(), HKW_PLANT, "P", new tarq_plant("P"));
  // Schedule positions count from 1 in link order: 1 selects A, 2 selects B, and 0 selects
  // neither.
  TARQ_link_objects(a, gate);
  TARQ_link_objects(b, gate);
  TARQ_link_objects(gate, plant);
  auto schedule = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps, false);
  const double positions[kSteps] = {1, 2, 0};
  schedule->set_first_row_values(kSteps, positions);
  static_cast<tarq_junction_gate*>(gate->object)->schedule = std::move(schedule);

  for (int t = 0; t < kSteps; ++t) {
    TARQ_run_stage(sys(), RunStage::kStep, t, 0);
    // Checked after every step, since a link left switched would give the next step a wrong
    // starting point.
    EXPECT_EQ(plant->inputs[0], gate) << t;
    EXPECT_EQ(a->outputs[0], gate) << t;
    EXPECT_EQ(b->outputs[0], gate) << t;
  }
  // Positions 1, 2 and 0 give A, B and the gate itself, as step 2 has no tunnel to route through.
  EXPECT_EQ(upstream_seen, (std::vector<const ObjectRecord*>{a, b, gate}));
  EXPECT_EQ(static_cast<tarq_plant*>(plant->object)->main_loss.size(), 0u);
}

}  // namespace

// ---- Results ----

namespace {

// Inside this fixture kSteps is the base class's member, which hides the constant of the same name
// above; both are 3.
class JunctionGateResults : public tarq_test::ResultPassModel {
 protected:
  void SetUp() override {
    ResultPassModel::SetUp();
    create<tarq_reservoir>("reservoir", "A");
    create<tarq_reservoir>("reservoir", "B");
    gate = &create<tarq_junction_gate>("junction_gate", "JG");
    plant = &create<tarq_plant>("plant", "P");
    relate("reservoir", "A", "junction_gate", "JG");
    relate("reservoir", "B", "junction_gate", "JG");
    relate("junction_gate", "JG", "plant", "P");
    gate->schedule = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, kSteps, false);
    const double schedule[kSteps] = {1, 2, 0};
    gate->schedule->set_first_row_values(kSteps, schedule);
    // Needs the gate and plant to exist already, as it makes the branch flow and discharge series
    // that the tests use.
    start_program();
  }
  tarq_junction_gate* gate = nullptr;
  tarq_plant* plant = nullptr;
};

// The open tunnel's flow is the flow of the plant it feeds; a closed gate
// writes nothing.
TEST_F(JunctionGateResults, TheOpenTunnelCarriesThePlantsDischarge) {
  // Discharges of 5, 6 and 7 differ by step, so a value read from the wrong step would show.
  for (int t = 0; t < kSteps; ++t) plant->discharge->set_value(t, 0, 5.0 + t);
  // A discharge here is never negative, so the 7.0 expected at step 2 must have been written by
  // the call, although the schedule is 0 there.
  gate->branch_flows[0]->set_value(2, 0, -1);
  ObjectRecord* record = gate->record;
  TARQ_junction_gate_flow_result(0, 0, 0, record);
  TARQ_junction_gate_flow_result(1, 0, 1, record);
  TARQ_junction_gate_flow_result(2, 0, 0, record);
  EXPECT_EQ(gate->branch_flows[0]->get_value(0, 0), 5.0);
  EXPECT_EQ(gate->branch_flows[1]->get_value(1, 0), 6.0);
  EXPECT_EQ(gate->branch_flows[0]->get_value(2, 0), 7.0);  // the gate's own tunnel is the one below
}

TEST_F(JunctionGateResults, ThePassRoutesThePlantPerStepAndRestoresItsLinks) {
  ObjectRecord* record = gate->record;
  ObjectRecord* p = plant->record;
  // No columns or rows were added, so the pass runs on a solution holding a single zero.
  update();
  EXPECT_EQ(p->inputs[0], record);
  EXPECT_EQ(record->inputs[0]->outputs[0], record);
  EXPECT_EQ(record->inputs[1]->outputs[0], record);
  EXPECT_TRUE(plant->main_loss.empty());
  // Tunnel index and step coincide here: step 0 opens the first tunnel and step 1 the second. Step
  // 2 selects none and is left out.
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(gate->branch_flows[t]->get_value(t, 0), plant->discharge->get_value(t, 0)) << t;
  }
}

}  // namespace

// ---- Creek intakes ----

namespace {

int junction_terms_calls = 0;
// The comma drops the new count, so the builder returns 0 just as the other stubs do.
int count_junction_terms(const LpBuildCall&) { return ++junction_terms_calls, 0; }

// The creek intakes' terms come with the junction input terms, which run
// once per step however many capabilities they serve.
TEST_F(JunctionGatePass, CreekIntakesAreBuiltWithTheJunctionInputTermsOncePerStep) {
  ObjectRecord* a = TARQ_reservoir_create(*sys(), "A");
  // The junction is a record without an object behind it, which is enough because the stubs never
  // look at it.
  ObjectRecord* junction = TARQ_file_object_record(sys(), HKW_JUNCTION, "J", nullptr);
  ObjectRecord* creek = TARQ_creek_intake_create(*sys(), "C");
  TARQ_link_objects(a, junction);
  TARQ_link_objects(creek, junction);
  TARQ_install_run_builder("The junction LP", nothing);
  // Both names share one counter, so running the terms once for each name would give 2 instead of
  // the expected 1.
  TARQ_install_run_builder("The junction pressure LP", count_junction_terms);
  TARQ_install_run_builder("The creek intake LP", count_junction_terms);
  // The fixture's SetUp does not reset this counter, so the test does it just before the stage.
  junction_terms_calls = 0;
  TARQ_run_stage(sys(), RunStage::kStep, 0, 0);
  EXPECT_EQ(junction_terms_calls, 1);
}

}  // namespace
