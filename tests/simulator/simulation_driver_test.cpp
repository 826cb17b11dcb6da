// The simulation driver and "start tarqsim": the checks of the time
// definition and the output steps, model testing and the build as gates of
// the run, the quantities a run registers, and the release of the records
// of a refused object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/tarq_core_exception.h"
#include "simulator/sim_driver.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_reservoir.h"
#include "simulator/simulator_state.h"
#include "core/time/time_resolution.h"
#include "tests/simulator/sim_model.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::hourly_time;

const char* kReservoirAndGate = R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5,
        inflow: {"2024-01-01 00:00:00": 10}}
  gate:
    G: {schedule_m3s: {"2024-01-01 00:00:00": 4}}
connections:
  - {from: R, to: G}
)";

class Driver : public tarq_test::SimModel {};

TEST_F(Driver, WithoutATimeDefinitionNothingRuns) {
  load(R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
)");
  EXPECT_EQ(TARQ_run_simulation(&sys(), 0), 4);
  EXPECT_FALSE(run("start tarqsim")) << "the command answers with the run's status";
  ASSERT_EQ(printed(3511).size(), 2u);
  EXPECT_EQ(printed(3511)[0], "Datatype time_int not found for system time definition. It is required for simulation.\n");
  EXPECT_FALSE(reservoir("R").sim_storage);
  EXPECT_TRUE(state().quantity_names.empty());
}

// Sub-steps are cut at every output step's end, so an internal step
// longer than the output step (1200 s against 900 s on 15- and 30-minute
// steps, 901 s against 900 s, 20.5 s against 20 s) leaves the output step
// as given: no sub-step crosses an output step, and R keeps its 6 m3/s,
// 0.0054 Mm3 every quarter hour.
TEST_F(Driver, AnInternalStepLongerThanTheOutputStepLeavesTheOutputStepAsGiven) {
  struct Case {
    const char* minutes;  // the model's step length
    const char* internal_step;
    int resolution;
  };
  for (const Case& c : {Case{"15", "1200", 900}, Case{"30", "1200", 900}, Case{"60", "901", 900},
                        Case{"60", "20.5", 20}}) {
    SCOPED_TRACE(std::string(c.minutes) + " " + c.internal_step);
    renew();
    load(std::string(R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-01 01:00:00"
  timeunit: minute
  timeresolution: {"2024-01-01 00:00:00": )") + c.minutes + "}\n" + kReservoirAndGate);
    ASSERT_TRUE(run((std::string("set simtimestep ") + c.internal_step).c_str()));
    ASSERT_TRUE(run(("start tarqsim " + std::to_string(c.resolution)).c_str())) << ::testing::PrintToString(printed(3535));
    EXPECT_TRUE(printed(3336).empty()) << ::testing::PrintToString(printed(3336));
    EXPECT_EQ(state().output_resolution, c.resolution);
    ASSERT_EQ(state().output_count, 3600 / c.resolution);
    double t = 0.0;
    for (std::size_t b = 0; b < state().substep_length.size(); ++b) {
      const int o = state().substep_output_step[b];
      EXPECT_LE(t + state().substep_length[b], (o + 1) * c.resolution + 1e-9) << "sub-step " << b;
      t += state().substep_length[b];
    }
    EXPECT_NEAR(t, 3600.0, 1e-9);
    const std::vector<double> storage = points(reservoir("R").sim_storage);
    for (std::size_t k = 0; k < storage.size(); ++k) EXPECT_NEAR(storage[k], 5.0 + 0.006 * 0.001 * c.resolution * k, 1e-12) << k;
  }
}

TEST_F(Driver, TheOutputStepsMustDivideTheHorizon) {
  load(hourly_time(24) + kReservoirAndGate);
  ASSERT_TRUE(run("start tarqsim 7200"));
  EXPECT_EQ(state().output_count, 12);
  EXPECT_EQ(reservoir("R").sim_storage->point_count(), 13);
  const std::vector<double> before = points(reservoir("R").sim_storage);
  state().output_resolution = 5000;
  EXPECT_EQ(TARQ_run_simulation(&sys(), 0), 4);
  EXPECT_EQ(points(reservoir("R").sim_storage), before) << "the results of the last run stay";
  ASSERT_EQ(printed(3535).size(), 1u);
  EXPECT_EQ(printed(3535)[0],
            "The output time steps of the simulator are 5000 sec, but this is not a whole number of time steps in the "
            "TARQ horizon (86400 sec)\n");
}

// "start tarqsim" refuses an output step that does not divide the horizon
// (an error that fails it), and a second number (a warning, as every word a
// command does not read), before anything changes: the output step in force
// stays for the next run.
TEST_F(Driver, ARefusedOutputStepLeavesTheOneInForce) {
  load(hourly_time(24) + kReservoirAndGate);
  ASSERT_TRUE(run("start tarqsim 7200"));
  EXPECT_FALSE(run("start tarqsim 5000"));
  EXPECT_EQ(state().output_resolution, 7200);
  EXPECT_TRUE(run("start tarqsim 3600 7200"));
  EXPECT_EQ(state().output_resolution, 7200);
  ASSERT_EQ(printed(3535).size(), 1u);
  ASSERT_FALSE(printed(3338).empty());
  EXPECT_EQ(printed(3338).back(),
            "Command 'start tarqsim': the word '7200' comes after the 1 word this command reads; nothing changes.\n");
  ASSERT_TRUE(run("start tarqsim"));
  EXPECT_EQ(state().output_count, 12);
}

TEST_F(Driver, AModelTestingErrorStopsTheRunBeforeTheBuild) {
  load(hourly_time(3) + R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 100, hrl: 90, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
)");
  EXPECT_FALSE(run("start tarqsim")) << "the run answers with the error's status";
  ASSERT_EQ(printed(1086).size(), 1u);
  EXPECT_EQ(printed(1086)[0], "Simulation is aborted due to errors in model testing\n");
  EXPECT_TRUE(state().quantity_names.empty());
  EXPECT_TRUE(state().reservoirs.empty());
  EXPECT_TRUE(printed(1063).empty());
  EXPECT_FALSE(reservoir("R").sim_storage);
}

// The run answers with the worst status of everything it called: a
// river's diagnosis (2), a gate schedule taken as zero (3) and a
// model-testing error (4) each reach the answer, and so does the worst of
// two.
TEST_F(Driver, TheRunAnswersWithTheWorstStatusOfItsParts) {
  const char* reservoir = R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
)";
  const char* bad_reservoir = R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 100, hrl: 90, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
)";
  const char* unscheduled_gate = R"(  gate:
    G: {}
connections:
  - {from: R, to: G}
)";
  const char* two_curve_river = R"(  river:
    W: {upstream_elevation: 90, up_head_flow_curve: [{ref: 0, x: [90, 100], y: [0, 1]}, {ref: 1, x: [90, 100], y: [0, 2]}]}
connections:
  - {from: R, to: W}
)";
  const char* river_and_gate = R"(  river:
    W: {upstream_elevation: 90, up_head_flow_curve: [{ref: 0, x: [90, 100], y: [0, 1]}, {ref: 1, x: [90, 100], y: [0, 2]}]}
  gate:
    G: {}
connections:
  - {from: R, to: W}
  - {from: R, to: G}
)";
  struct Case {
    const char* what;
    std::string model;
    int status;
    int message;  // the message that carries it
  };
  const Case cases[] = {
      {"clean", hourly_time(1) + kReservoirAndGate, 0, 1063},
      {"a river's diagnosis", hourly_time(1) + reservoir + two_curve_river, 2, 3336},
      {"schedule taken as zero", hourly_time(1) + reservoir + unscheduled_gate, 3, 1223},
      {"both", hourly_time(1) + reservoir + river_and_gate, 3, 1223},
      {"model testing error", hourly_time(1) + bad_reservoir, 4, 1086},
  };
  for (const Case& c : cases) {
    renew();
    load(c.model);
    state().internal_step = 30.0;
    state().output_resolution = 60;
    EXPECT_EQ(TARQ_run_simulation(&sys(), 0), c.status) << c.what;
    EXPECT_FALSE(printed(c.message).empty()) << c.what;
  }
}

TEST_F(Driver, ARunRegistersItsQuantitiesInBuildOrderAndReportsTheLoopTime) {
  load(hourly_time(3) + kReservoirAndGate);
  ASSERT_TRUE(run("start tarqsim"));
  const std::vector<std::string> expected = {
      "ocean volume",       "ocean height",          "Rsv R flow in",           "Rsv R flow out",
      "Rsv R height",       "Rsv R volume",          "Rsv R water surplus",     "Rsv R water deficit",
      "Rsv R flow inflow",  "Schedule m3s gate G discharge"};
  EXPECT_EQ(state().quantity_names, expected);
  ASSERT_EQ(printed(1063).size(), 1u);
  EXPECT_EQ(printed(1063)[0].rfind("Total time used in simulation ", 0), 0u);
  EXPECT_EQ(sys().sim_results_present, 1);
}

// Steps given in days are days of 86,400 seconds.
TEST_F(Driver, DayStepsAreSplitIntoSubStepsOfTheWholeDay) {
  load(hourly_time(24) + kReservoirAndGate);
  TimeResolution& axis = *sys().time_resolution;
  axis.time_unit = 5;
  TARQ_set_step_lengths(axis, {1});
  ASSERT_TRUE(run("start tarqsim 86400"));
  ASSERT_EQ(state().substeps_per_step.size(), 1u);
  EXPECT_EQ(state().substeps_per_step[0], 4320);
  EXPECT_EQ(state().step_seconds[0], 86400);
}

// A builder that refuses its object files no record, and the state finds
// none for it.
TEST_F(Driver, ARefusedObjectKeepsNoRecord) {
  load(hourly_time(3) + R"(model:
  reservoir:
    A: {max_vol: 10, lrl: 90, hrl: 100, energy_value_input: 30, start_vol: 5}
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
  gate:
    G: {schedule_percent: {"2024-01-01 00:00:00": 50}}
connections:
  - {from: R, to: G}
)");
  state().owner = &sys();
  EXPECT_EQ(TARQ_sim_build_reservoir(&state(), TARQ_find_object(&sys(), "A", HKW_RESERVOIR), 0), 4);
  ASSERT_EQ(printed(3511).size(), 1u);
  EXPECT_EQ(printed(3511)[0], "Datatype vol_head not found for reservoir A. It is required for simulation.\n");
  EXPECT_EQ(state().reservoir_records.find(&reservoir("A")), nullptr);
  EXPECT_TRUE(state().reservoirs.empty());

  EXPECT_EQ(TARQ_sim_build_reservoir(&state(), TARQ_find_object(&sys(), "R", HKW_RESERVOIR), 0), 0);
  EXPECT_EQ(TARQ_sim_build_gate(&state(), TARQ_find_object(&sys(), "G", HKW_GATE), 0), 4);
  ASSERT_EQ(printed(3511).size(), 2u);
  EXPECT_EQ(printed(3511)[1], "Datatype flow function not found for gate G. It is required for simulation.\n");
  EXPECT_EQ(state().gate_records.find(&gate("G")), nullptr);
  EXPECT_TRUE(state().percent_gates.empty());
  EXPECT_EQ(state().reservoir_records.find(&reservoir("R")), state().reservoirs.at(0).get());
}

// The records go with the next run's clearing, and so does the index that
// finds them.
TEST_F(Driver, ARunClearsTheIndexOfTheRecordsItDrops) {
  load(hourly_time(3) + kReservoirAndGate);
  ASSERT_TRUE(run("start tarqsim"));
  ASSERT_NE(state().reservoir_records.find(&reservoir("R")), nullptr);
  ASSERT_NE(state().gate_records.find(&gate("G")), nullptr);
  TARQ_sim_clear_components(&state());
  EXPECT_EQ(state().reservoir_records.find(&reservoir("R")), nullptr);
  EXPECT_EQ(state().gate_records.find(&gate("G")), nullptr);
  EXPECT_TRUE(state().reservoirs.empty());
  EXPECT_TRUE(state().schedule_gates.empty());
}

}  // namespace
