// The model-testing driver: what it does without a model, which checks only
// scenario 0 runs, the table walk with its missing and mistyped entries and
// per-object summaries, multi-object restrictions with invalid periods, and
// the "test case" command.
#include "testing/model_test.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/command_executor.h"
#include "commands/command_record.h"
#include "core/connections/object_tables.h"
#include "core/connections/record_link_rules.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"

namespace {

using tarq_test::ModelTesting;

TEST_F(ModelTesting, WithoutAModelOnlyThePendingMessageIsSet) {
  sys.object_tables.reservoirs.slots.clear();
  EXPECT_EQ(TARQ_test_model(&sys, 0, errors, warnings), 5);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 1413);
  EXPECT_STREQ(TARQ_mess_pending_text(&sys), "Checking of model attempted without model.\n");
  EXPECT_EQ(errors, -1);
  EXPECT_EQ(warnings, -1);
}

TEST_F(ModelTesting, OnlyTheFirstScenarioChecksTheScenarioProbabilities) {
  TARQ_get_scenario(&sys, 2);
  sys.scenarios[0]->probability = tarq_test::series({0.5, 0.5, 0.5});
  sys.scenarios[1]->probability = tarq_test::series({0.5, 0.4, 0.5});
  reservoir("Lake");
  EXPECT_EQ(TARQ_test_model(&sys, 1, errors, warnings), 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(TARQ_test_model(&sys, 0, errors, warnings), 4);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(printed(3535), (std::vector<std::string>{
                               "The sum of the scenario probabilities sum up to 0.900000 at time step 2, they should "
                               "sum up to 1\n"}));
}

TEST_F(ModelTesting, MissingAndMistypedTableEntriesAreErrors) {
  ObjectRecord* lake = reservoir("Lake");
  ObjectRecordTable& intakes = sys.object_tables.creek_intakes;
  intakes.count = 1;  // its slot stays empty
  lake->kind = HKW_GATE;
  EXPECT_EQ(TARQ_test_model(&sys, 0, errors, warnings), 4);
  lake->kind = HKW_RESERVOIR;
  intakes.count = 0;
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(printed(3403), (std::vector<std::string>{
                               "Reservoir no 1 has wrong type code. Object name Lake type code Gate.\n"}));
  EXPECT_EQ(printed(3402), (std::vector<std::string>{"Creek_Intake no 1 not read. 1 expected\n"}));
}

// An object whose checks found faults is summarised, and the objects after
// it are still checked.
TEST_F(ModelTesting, PlantsWithFaultsAreSummarisedAndTheWalkGoesOn) {
  reservoir("Lake");
  plant("Empty");
  plant("Other");
  EXPECT_EQ(TARQ_test_model(&sys, 0, errors, warnings), 4);
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(printed(3535),
            (std::vector<std::string>{"Plant Empty: No generators or pumps are connected to the plant.\n",
                                      "Plant Other: No generators or pumps are connected to the plant.\n"}));
  EXPECT_EQ(printed(3205),
            (std::vector<std::string>{"Plant Empty: 1 errors 0 warnings.\n", "Plant Other: 1 errors 0 warnings.\n"}));
}

// Refused, the restriction is left out of the run and kept in the input, so
// the next test refuses it again.
TEST_F(ModelTesting, RestrictionWithAnInvalidPeriodIsReportedOnceAndLeftOut) {
  reservoir("Lake");
  std::unique_ptr<TimeIntervalList> intervals;
  TARQ_time_interval_list_add(intervals, "20260301000000000", "20260301003000000");
  TARQ_time_interval_list_add(intervals, "20260301000000000", "20260301013000000");
  auto item = TARQ_multi_object_item_new(0, std::move(intervals), 0, TARQ_multi_object_value_new_series());
  item->name = "Limit";
  const MultiObjectRestriction* held = TARQ_multi_object_list_add(&sys, std::move(item));
  const std::string refused =
      "Multi object restriction Limit: the interval 20260301000000000 to 20260301003000000 "
      "is shorter than one time unit or reversed; the restriction is refused.\n";
  for (int test = 1; test <= 2; ++test) {
    SCOPED_TRACE(test);
    EXPECT_EQ(TARQ_test_model(&sys, 0, errors, warnings), 4);
    EXPECT_EQ(printed(3288), std::vector<std::string>(
                                 test, "Invalid period for multi object restriction of name Limit (restriction "
                                       "number 1): 20260301000000000 to 20260301003000000.\nRestriction ignored\n"));
    // Refused on the console too, as an error that stops the run.
    EXPECT_EQ(printed(3535), std::vector<std::string>(test, refused));
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(sys.multi_object_restrictions.size(), 1u);
    EXPECT_EQ(sys.multi_object_restrictions.front().get(), held);
    EXPECT_TRUE(held->left_out);
  }
  // A later scenario of the same test does not report it again.
  EXPECT_EQ(TARQ_test_model(&sys, 1, errors, warnings), 0);
  EXPECT_EQ(printed(3535).size(), 2u);
  EXPECT_TRUE(held->left_out);
}

// An interval of no length, or one that ends before it starts, is refused
// the same way; one off the steps of the run too.
TEST_F(ModelTesting, RestrictionWithAnEmptyReversedOrUnreadableIntervalIsRefused) {
  reservoir("Lake");
  const struct {
    const char* start;
    const char* end;
    const char* fault;
  } cases[] = {
      {"20260301010000000", "20260301010000000", "is shorter than one time unit or reversed"},
      {"20260301020000000", "20260301010000000", "is shorter than one time unit or reversed"},
      {"20270301000000000", "20270301010000000", "does not start and end on steps of the run"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    sys.multi_object_restrictions.clear();
    std::unique_ptr<TimeIntervalList> intervals;
    TARQ_time_interval_list_add(intervals, c.start, c.end);
    auto item = TARQ_multi_object_item_new(0, std::move(intervals), 0, TARQ_multi_object_value_new_series());
    item->name = "Limit";
    TARQ_multi_object_list_add(&sys, std::move(item));
    EXPECT_EQ(TARQ_test_model(&sys, 0, errors, warnings), 4);
    EXPECT_EQ(printed(3535).back(), std::string("Multi object restriction Limit: the interval ") + c.start + " to " +
                                        c.end + " " + c.fault + "; the restriction is refused.\n");
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(sys.multi_object_restrictions.size(), 1u);
    EXPECT_TRUE(sys.multi_object_restrictions.front()->left_out);
  }
}

class TestCaseCommand : public ModelTesting {
 protected:
  int test_case() {
    int quit = 0;
    CommandRecord record(1033, {}, {});
    return TARQ_execute_command(&sys, nullptr, &quit, 0, 0, 0, &record);
  }
};

// A river connected to nothing is a diagnosis warning (kind 2).
TEST_F(TestCaseCommand, WarningsLeaveTheWarningMessagePendingAtPrintKindTwo) {
  reservoir("Lake");
  TARQ_river_create(&sys, "R");
  EXPECT_EQ(test_case(), 2);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 1206);
  EXPECT_STREQ(TARQ_mess_pending_text(&sys), "Model testing gave 1 warnings.\n");
  EXPECT_EQ(TARQ_mess_pending_kind(&sys), 2);
}

TEST_F(TestCaseCommand, ErrorsOfEveryScenarioAreSummedInTheErrorMessage) {
  TARQ_get_scenario(&sys, 2);
  for (const auto& scenario : sys.scenarios) scenario->probability = tarq_test::series({0.5, 0.5, 0.5});
  reservoir("Lake");
  plant("Empty");
  EXPECT_EQ(test_case(), 5);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 1418);
  EXPECT_STREQ(TARQ_mess_pending_text(&sys), "Model testing gave 2 errors, 0 warnings.\n");
}

TEST_F(TestCaseCommand, AClearModelGivesZero) {
  reservoir("Lake");
  ObjectRecord* station = plant("Station");
  plant_of(station).penstock_loss = {0.0};
  usable_generator(station, "Station_G1");
  EXPECT_EQ(test_case(), 0);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 0);
}

// A plant fed through a tunnel reads its head through the tunnel's network,
// which a run makes before it tests the model: "test case" makes it too.
class TunnelTestCase : public TestCaseCommand {
 protected:
  // Station behind tunnel T, which the lake feeds when `fed`.
  ObjectRecord* station_behind_tunnel(bool fed) {
    ObjectRecord* lake = reservoir("Lake");
    ObjectRecord* tunnel = TARQ_tunnel_create(sys, "T");
    auto& t = *static_cast<tarq_tunnel*>(tunnel->object);
    t.start_height = 80.0;
    t.end_height = 20.0;
    t.loss_factor = 0.001;
    ObjectRecord* station = plant("Station");
    plant_of(station).penstock_loss = {0.0};
    plant_of(station).outlet_line = 10.0;
    usable_generator(station, "Station_G1");
    if (fed) {
      EXPECT_TRUE(TARQ_link_by_rule(lake, tunnel));
    }
    EXPECT_TRUE(TARQ_link_by_rule(tunnel, station));
    return station;
  }
};

TEST_F(TunnelTestCase, APlantBehindATunnelTestsClean) {
  ObjectRecord* station = station_behind_tunnel(true);
  EXPECT_EQ(test_case(), 0) << ::testing::PrintToString(printed(3535));
  ASSERT_EQ(sys.tunnel_networks.size(), 1u);
  EXPECT_EQ(plant_of(station).inlet_network.network, sys.tunnel_networks.front().get());
}

// A tunnel the networks refuse is the tunnel checks' error, and the plant
// behind it, whose head is then unknown, stops nothing.
TEST_F(TunnelTestCase, ATunnelTheNetworksRefuseIsAnErrorNotAnAbort) {
  station_behind_tunnel(false);
  EXPECT_EQ(test_case(), 5);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 1418);
  EXPECT_EQ(printed(3535), (std::vector<std::string>{"Invalid topology. Tunnel T has no input connections..\n"}));
  EXPECT_TRUE(sys.tunnel_networks.empty());
}

}  // namespace
