// Reservoirs, gates and rivers simulated as a user runs them: a YAML model
// and "start tarqsim", with results worked out by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "simulator/sim_driver.h"
#include "simulator/sim_river.h"
#include "tests/simulator/sim_model.h"

namespace {

using tarq_test::expect_near_all;
using tarq_test::hourly_time;

class Waterways : public tarq_test::SimModel {
 protected:
  // The warnings 3336 of the simulator's river build (model testing prints
  // its own under the same number).
  std::vector<std::string> simulator_warnings() {
    std::vector<std::string> texts;
    for (const std::string& text : printed(3336)) {
      if (text.rfind("River R has ", 0) == 0) texts.push_back(text);
    }
    return texts;
  }
};

// level = 90 + volume (m, Mm3)
const char* kR = R"(    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5,
        inflow: {"2024-01-01 00:00:00": 10}}
)";

TEST_F(Waterways, AReservoirEmptiedByAScheduledGateToTheSea) {
  load(hourly_time(3) + "model:\n  reservoir:\n" + kR + R"(  gate:
    G: {schedule_m3s: {"2024-01-01 00:00:00": 4}}
connections:
  - {from: R, to: G}
)");
  ASSERT_TRUE(run("start tarqsim"));
  // 6 m3/s kept: 0.0216 Mm3 an hour.
  expect_near_all(points(reservoir("R").sim_storage), {5.0, 5.0216, 5.0432, 5.0648}, 1e-9);
  expect_near_all(points(reservoir("R").sim_head), {95.0, 95.0216, 95.0432, 95.0648}, 1e-9);
  expect_near_all(points(gate("G").sim_discharge, 3), {4.0, 4.0, 4.0}, 1e-12);
  expect_near_all(points(reservoir("R").sim_water_surplus, 3), {0.0, 0.0, 0.0}, 0.0);
}

// A day of hourly steps: end states fill all 25 points, rates the first 24;
// a second run overwrites the same series.
TEST_F(Waterways, SeriesCoverTheHorizonAndARerunOverwritesThemInPlace) {
  load(hourly_time(24) + "model:\n  reservoir:\n" + kR + R"(  gate:
    G: {schedule_m3s: {"2024-01-01 00:00:00": 4}}
connections:
  - {from: R, to: G}
)");
  ASSERT_TRUE(run("start tarqsim"));
  const TimeSeries* storage = reservoir("R").sim_storage.get();
  const TimeSeries* discharge = gate("G").sim_discharge.get();
  ASSERT_EQ(storage->point_count(), 25);
  ASSERT_EQ(discharge->point_count(), 25);
  EXPECT_NEAR(storage->get_value(24, 0), 5.0 + 24 * 0.0216, 1e-9);
  EXPECT_NEAR(discharge->get_value(23, 0), 4.0, 1e-12);
  EXPECT_EQ(discharge->get_value(24, 0), 0.0);
  ASSERT_TRUE(run("start tarqsim"));
  EXPECT_EQ(reservoir("R").sim_storage.get(), storage);
  EXPECT_EQ(gate("G").sim_discharge.get(), discharge);
  EXPECT_NEAR(storage->get_value(24, 0), 5.0 + 24 * 0.0216, 1e-9);
  // A run on other output steps replaces them rather than writing past their end.
  ASSERT_TRUE(run("start tarqsim 7200"));
  EXPECT_EQ(reservoir("R").sim_storage->point_count(), 13);
  EXPECT_NEAR(reservoir("R").sim_storage->get_value(12, 0), 5.0 + 24 * 0.0216, 1e-9);
}

// level = 100 + 10 * volume; spill 100 m3/s per metre above 110 m.
const char* kSpillReservoir = R"(model:
  reservoir:
    S: {max_vol: 1, lrl: 100, hrl: 110, vol_head: {ref: 0, x: [0, 2], y: [100, 120]},
        flow_descr: {ref: 0, x: [110, 120], y: [0, 1000]}, energy_value_input: 30, start_vol: %START%,
        inflow: {"2024-01-01 00:00:00": 36}}
)";

std::string spill_model(const char* start, bool spill_gate) {
  std::string text = kSpillReservoir;
  text.replace(text.find("%START%"), 7, start);
  if (spill_gate) text += "  gate:\n    SG: {}\nconnections:\n  - {from: S, to: SG, connection_type: spill}\n";
  return hourly_time(24) + text;
}

TEST_F(Waterways, ASpillGateSettlesWhereItSpillsTheInflow) {
  load(spill_model("1", true));
  ASSERT_TRUE(run("start tarqsim"));
  // In balance the spill equals the inflow of 36 m3/s: 0.36 m above the
  // crest, at 110.36 m and 1.036 Mm3, the head being that of the volume
  // after the spill.
  EXPECT_NEAR(gate("SG").sim_discharge->get_value(23, 0), 36.0, 1e-6);
  EXPECT_NEAR(reservoir("S").sim_head->get_value(24, 0), 110.36, 1e-6);
  EXPECT_NEAR(reservoir("S").sim_storage->get_value(24, 0), 1.036, 1e-6);
}

TEST_F(Waterways, WithoutASpillGateTheExcessIsSurplus) {
  load(spill_model("2", false));
  ASSERT_TRUE(run("start tarqsim"));
  for (int i : {0, 12, 23}) {
    EXPECT_NEAR(reservoir("S").sim_storage->get_value(i + 1, 0), 2.0, 1e-12) << i;
    EXPECT_NEAR(reservoir("S").sim_water_surplus->get_value(i, 0), 0.1296, 1e-9) << i;
    EXPECT_NEAR(reservoir("S").sim_head->get_value(i + 1, 0), 120.0072, 1e-9) << i;
  }
}

TEST_F(Waterways, ASpillGateBelowAReservoirWithoutFlowDescriptionNeverSpills) {
  load(hourly_time(2) + R"(model:
  reservoir:
    S: {max_vol: 1, lrl: 100, hrl: 110, vol_head: {ref: 0, x: [0, 2], y: [100, 120]}, energy_value_input: 30, start_vol: 2,
        inflow: {"2024-01-01 00:00:00": 36}}
  gate:
    SG: {}
connections:
  - {from: S, to: SG, connection_type: spill}
)");
  ASSERT_TRUE(run("start tarqsim"));
  expect_near_all(points(gate("SG").sim_discharge, 2), {0.0, 0.0}, 0.0);
  EXPECT_NEAR(reservoir("S").sim_water_surplus->get_value(1, 0), 0.1296, 1e-9);
}

TEST_F(Waterways, InTheInflowModeReservoirsFollowTheirVolumeSchedule) {
  load(hourly_time(3) + "model:\n  reservoir:\n" + kR + R"(  gate:
    G: {schedule_m3s: {"2024-01-01 00:00:00": 4}}
connections:
  - {from: R, to: G}
)");
  reservoir("R").sim_volume_schedule = hourly({5.0, 5.036, 5.072, 5.108});
  ASSERT_TRUE(run("start tarqsim /inflow"));
  EXPECT_EQ(sys().settings->print_sim_inflow, 1);
  expect_near_all(points(reservoir("R").sim_inflow, 3), {14.0, 14.0, 14.0}, 1e-6);
  expect_near_all(points(reservoir("R").sim_storage), {5.0, 5.036, 5.072, 5.108}, 1e-9);
}

// A volume-schedule point without a value takes the level schedule's
// there (and the optimised storage's where neither gives one): never the
// 1e40 that marks it.
TEST_F(Waterways, InTheInflowModeAVolumePointNotGivenTakesTheNextSource) {
  const double none = kValueNotGiven;
  struct Case {
    std::vector<double> volumes;
    std::vector<double> levels;
  };
  for (const Case& c : {Case{{5.0, 5.036, none, 5.108}, {95.0, 95.036, 95.072, 95.108}},
                        Case{{none, 5.036, none, 5.108}, {95.0, none, 95.072, none}}}) {
    renew();
    load(hourly_time(3) + "model:\n  reservoir:\n" + kR + R"(  gate:
    G: {schedule_m3s: {"2024-01-01 00:00:00": 4}}
connections:
  - {from: R, to: G}
)");
    reservoir("R").sim_volume_schedule = hourly(c.volumes);
    reservoir("R").sim_level_schedule = hourly(c.levels);
    ASSERT_TRUE(run("start tarqsim /inflow"));
    expect_near_all(points(reservoir("R").sim_inflow, 3), {14.0, 14.0, 14.0}, 1e-6);
    expect_near_all(points(reservoir("R").sim_storage), {5.0, 5.036, 5.072, 5.108}, 1e-9);
  }
}

TEST_F(Waterways, GateSchedulesAndTheirSources) {
  load(hourly_time(2) + "model:\n  reservoir:\n" + kR + R"(  gate:
    G: {}
connections:
  - {from: R, to: G}
)");
  ASSERT_TRUE(run("start tarqsim"));
  ASSERT_EQ(printed(1223).size(), 1u);
  EXPECT_EQ(printed(1223)[0], "Datatype schedule_m3s not found for gate G. It is set to 0 in the simulation.\n");
  expect_near_all(points(gate("G").sim_discharge, 2), {0.0, 0.0}, 0.0);
  // The optimised discharge, as a run of the optimisation leaves it.
  gate("G").discharge = hourly({3.0, 7.0, 7.0});
  sys().iterations_done = 1;
  sys().results_valid = true;
  ASSERT_TRUE(run("start tarqsim /gen_mw_result"));
  EXPECT_EQ(state().simulation_mode, 2);
  expect_near_all(points(gate("G").sim_discharge, 2), {3.0, 7.0}, 1e-12);
  // The mode stays for the next run; a schedule mode goes back to zero.
  ASSERT_TRUE(run("start tarqsim"));
  expect_near_all(points(gate("G").sim_discharge, 2), {3.0, 7.0}, 1e-12);
  ASSERT_TRUE(run("start tarqsim /gen_m3s_result /gen_mw_schedule"));
  EXPECT_EQ(state().simulation_mode, 0);
  expect_near_all(points(gate("G").sim_discharge, 2), {0.0, 0.0}, 0.0);
}

// Discharge 2 m3/s per percent of opening, whatever the level.
TEST_F(Waterways, APercentGateOpensByItsSchedule) {
  load(hourly_time(2) + "model:\n  reservoir:\n" + kR + R"(  gate:
    G:
      schedule_percent: {"2024-01-01 00:00:00": 25, "2024-01-01 01:00:00": 50}
      functions_meter_m3s:
        - {ref: 0, x: [90, 100], y: [0, 0]}
        - {ref: 100, x: [90, 100], y: [200, 200]}
connections:
  - {from: R, to: G}
)");
  ASSERT_TRUE(run("start tarqsim"));
  expect_near_all(points(gate("G").sim_discharge, 2), {50.0, 100.0}, 1e-9);
}

// Flow = 10 * (level above - level below) between two reservoirs.
TEST_F(Waterways, AFlowFunctionGateFollowsTheLevelDifference) {
  load(hourly_time(1) + R"(model:
  reservoir:
    A: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
    B: {max_vol: 10, lrl: 80, hrl: 90, vol_head: {ref: 0, x: [0, 10], y: [80, 90]}, energy_value_input: 30, start_vol: 5}
  gate:
    G:
      functions_deltameter_m3s:
        - {ref: 90, x: [-20, 0], y: [200, 0]}
        - {ref: 100, x: [-20, 0], y: [200, 0]}
connections:
  - {from: A, to: G}
  - {from: G, to: B}
)");
  ASSERT_TRUE(run("start tarqsim"));
  // 100 m3/s at the start; the difference shrinks by 2e-6 m per m3 moved.
  const double flow = gate("G").sim_discharge->get_value(0, 0);
  EXPECT_LT(flow, 100.0);
  EXPECT_GT(flow, 90.0);
  const double moved = reservoir("B").sim_storage->get_value(1, 0) - 5.0;
  EXPECT_NEAR(5.0 - reservoir("A").sim_storage->get_value(1, 0), moved, 1e-12);
  EXPECT_NEAR(moved, flow * 3600 * 1e-6, 1e-6);
}

TEST_F(Waterways, ARiverOnAFlowScheduleTakesWhatItsLocalInflowLeavesOpen) {
  load(hourly_time(1) + R"(model:
  reservoir:
    A: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
  river:
    R: {upstream_elevation: 95, flow_schedule: {"2024-01-01 00:00:00": 8}, inflow: {"2024-01-01 00:00:00": 3}}
connections:
  - {from: A, to: R}
)");
  ASSERT_TRUE(run("start tarqsim"));
  EXPECT_NEAR(5.0 - reservoir("A").sim_storage->get_value(1, 0), 5.0 * 3600 * 1e-6, 1e-12);
  EXPECT_NEAR(river("R").sim_flow->get_value(0, 0), 8.0, 1e-12);
  EXPECT_NEAR(river("R").sim_downstream_flow->get_value(0, 0), 8.0, 1e-12);
}

// Half an hour of travel on 20-second sub-steps: 90 sub-steps.
TEST_F(Waterways, ADelayedRiverDeliversLateAndKeepsWhatArrivesAfterTheHorizon) {
  load(hourly_time(2) + R"(model:
  reservoir:
    A: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
    B: {max_vol: 10, lrl: 80, hrl: 90, vol_head: {ref: 0, x: [0, 10], y: [80, 90]}, energy_value_input: 30, start_vol: 5}
  river:
    R: {upstream_elevation: 95, flow_schedule: {"2024-01-01 00:00:00": 10}, time_delay_const: 0.5}
connections:
  - {from: A, to: R}
  - {from: R, to: B}
)");
  ASSERT_TRUE(run("start tarqsim"));
  const SimRiver& sim = *state().river_records.find(&river("R"));
  EXPECT_EQ(sim.delayed_flow[89], 0.0);
  EXPECT_NEAR(sim.delayed_flow[90], 10.0, 1e-9);
  expect_near_all(points(river("R").sim_downstream_flow, 2), {5.0, 10.0}, 1e-9);
  expect_near_all(points(river("R").sim_flow, 2), {10.0, 10.0}, 1e-12);
  EXPECT_NEAR(river("R").sim_delayed_water_vol, 0.018, 1e-9);
  EXPECT_NEAR(reservoir("B").sim_storage->get_value(2, 0) - 5.0, 0.054, 1e-9);
  EXPECT_NEAR(5.0 - reservoir("A").sim_storage->get_value(2, 0), 0.072, 1e-9);
}

TEST_F(Waterways, RiversWithoutAUsableDescriptionWarnOrAreRefused) {
  const std::string reservoir_a = hourly_time(1) + R"(model:
  reservoir:
    A: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
  river:
)";
  const std::string connection = "connections:\n  - {from: A, to: R}\n";
  // Three up-head curves without a gate: the first one is used.
  load(reservoir_a + R"(    R:
      upstream_elevation: 95
      up_head_flow_curve:
        - {ref: 0, x: [90, 100], y: [0, 100]}
        - {ref: 1, x: [90, 100], y: [0, 200]}
        - {ref: 2, x: [90, 100], y: [0, 300]}
)" + connection);
  EXPECT_EQ(TARQ_run_simulation(&sys(), 0), 2) << "the warning's kind is the run's status";
  ASSERT_EQ(simulator_warnings().size(), 1u);
  EXPECT_EQ(simulator_warnings()[0], "River R has an up_head_flow_curve with more than one curve, but no "
                              "gate_opening_schedule set. Only the first curve is used\n");
  // 10 m3/s per metre above 90 m, over a level falling from 95 m.
  const double flow = river("R").sim_flow->get_value(0, 0);
  EXPECT_LT(flow, 50.0);
  EXPECT_GT(flow, 10.0 * (reservoir("A").sim_head->get_value(1, 0) - 90.0));
  EXPECT_NEAR(5.0 - reservoir("A").sim_storage->get_value(1, 0), flow * 3600 * 1e-6, 1e-9);

  // No description: the optimised flow.
  renew();
  load(reservoir_a + "    R: {upstream_elevation: 95}\n" + connection);
  river("R").flow = hourly({6.0, 6.0});
  EXPECT_EQ(TARQ_run_simulation(&sys(), 0), 2) << "the warning's kind is the run's status";
  ASSERT_EQ(simulator_warnings().size(), 1u);
  EXPECT_EQ(simulator_warnings()[0], "River R has no defined flow_schedule or flow functions based on reservoir level. A "
                              "flow schedule based on the flow attribute is set for the simulation\n");
  EXPECT_NEAR(river("R").sim_flow->get_value(0, 0), 6.0, 1e-12);

  // A gate schedule on up-head curves needs the gate's range of openings
  // (model testing refuses such a river before the build does).
  renew();
  load(reservoir_a + R"(    R:
      gate_opening_schedule: {"2024-01-01 00:00:00": 0.5}
      upstream_elevation: 95
      up_head_flow_curve:
        - {ref: 0, x: [90, 100], y: [0, 100]}
        - {ref: 1, x: [90, 100], y: [0, 200]}
)" + connection);
  state().owner = &sys();
  EXPECT_EQ(TARQ_sim_build_river(&state(), river("R"), 0), 4);
  EXPECT_EQ(printed(3511).back(), "Datatype gate_opening_curve not found for river R. It is required for simulation.\n");
  EXPECT_EQ(state().river_records.find(&river("R")), nullptr);
  EXPECT_TRUE(state().rivers.empty());
}

}  // namespace
