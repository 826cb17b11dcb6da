// Input the simulator refuses or reports: void schedules and inflows,
// results replayed before any optimisation, step settings it cannot lay
// out, and the status "start tarqsim" answers with.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/simulator_state.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "records/scenario.h"
#include "tests/simulator/plant_model.h"
#include "tests/support/temp_dir.h"

namespace refused_input_test {

using tarq_test::expect_near_all;
using tarq_test::flat_generator;
using tarq_test::held_reservoir;
using tarq_test::hourly_time;

class RefusedInput : public tarq_test::PlantSimModel {
 protected:
  // Scenarios S1 and S2, each of probability 0.5.
  void two_even_scenarios() {
  for (int n = 1; n <= 2; ++n) {
    auto half = std::make_unique<TimeSeries>(1, 0, 0, sys().time_resolution->start_time.c_str(), 4, 0,
                                             kInterpolateHoldPrevious, 0, 1, false);
    half->set_point(0, 0, 0, 0.5);
    TARQ_get_scenario(&sys(), n)->probability = std::move(half);
  }
  }

  // R (level 90 + volume, inflow `inflow`) drains through gate S and plant
  // P (generator G with `unit`) to the sea.
  void load_model(const std::string& inflow, const std::string& gate_schedule, const std::string& unit) {
    load(hourly_time(2) + R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30,
        start_vol: 5, inflow: {"2024-01-01 00:00:00": 10, "2024-01-01 01:00:00": )" +
         inflow + R"(}}
  gate:
    S: {schedule_m3s: {"2024-01-01 00:00:00": )" +
         gate_schedule + "}}\n" + tarq_test::lossless_plant() + "  generator:\n" + flat_generator("G", unit) + R"(connections:
  - {from: R, to: S}
  - {from: R, to: P}
  - {from: P, to: G}
)");
  }
};

// Each void series: the command fails with message 3535 naming the series
// and its step, and nothing is simulated. NaNs come through the interface
// (a YAML ".nan" is "not given").
TEST_F(RefusedInput, NegativeSchedulesAndNaNsAreRefused) {
  enum class Poison { kNone, kInflowNaN, kGateNaN };
  struct Case {
    const char* gate;
    const char* unit;
    const char* mode;
    Poison poison;
    const char* text;
  };
  const char* discharge = "discharge_schedule: {\"2024-01-01 00:00:00\": 5}";
  const Case cases[] = {
      {"-50", discharge, "/gen_m3s_schedule", Poison::kNone,
       "The simulator cannot use the schedule of gate S: it is -50 at 1/1 00:00"},
      {"4", "discharge_schedule: {\"2024-01-01 00:00:00\": 5, \"2024-01-01 01:00:00\": -10}", "/gen_m3s_schedule",
       Poison::kNone, "The simulator cannot use the discharge_schedule of generator G: it is -10 at 1/1 01:00"},
      {"4", "production_schedule: {\"2024-01-01 00:00:00\": -3}", "/gen_mw_schedule", Poison::kNone,
       "The simulator cannot use the production_schedule of generator G: it is -3 at 1/1 00:00"},
      {"4", discharge, "/gen_m3s_schedule", Poison::kInflowNaN,
       "The simulator cannot use the inflow of reservoir R: it is NaN at 1/1 01:00"},
      {"4", discharge, "/gen_m3s_schedule", Poison::kGateNaN,
       "The simulator cannot use the schedule of gate S: it is NaN at 1/1 00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    renew();
    load_model("10", c.gate, c.unit);
    if (c.poison == Poison::kInflowNaN) reservoir("R").inflow->set_value(1, 0, std::nan(""));
    if (c.poison == Poison::kGateNaN) gate("S").function_set->schedule->set_value(0, 0, std::nan(""));
    EXPECT_FALSE(run((std::string("start tarqsim ") + c.mode).c_str()));
    ASSERT_EQ(printed(3535).size(), 1u);
    EXPECT_EQ(printed(3535)[0], std::string(c.text) + ". Nothing is simulated for scenario 1\n");
    EXPECT_FALSE(reservoir("R").sim_storage) << "nothing simulated";
  }
}

// A plan written for the simulator carries the optimiser's rounding: a
// gate's or a unit's schedule a few 1e-15 below 0 is 0 to the results'
// tolerance and is simulated, not refused as a negative schedule.
TEST_F(RefusedInput, SchedulesBelowZeroByRoundingAreSimulated) {
  load_model("10", "-3.55e-15", "discharge_schedule: {\"2024-01-01 00:00:00\": 5, \"2024-01-01 01:00:00\": -2e-14}");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  EXPECT_TRUE(printed(3535).empty()) << ::testing::PrintToString(printed(3535));
  expect_near_all(points(gate("S").sim_discharge, 2), {0.0, 0.0}, 1e-12);
  expect_near_all(points(generator("P").sim_discharge, 2), {5.0, 0.0}, 1e-12);
}

// A negative inflow is physical (the reservoir loses water to the ground).
TEST_F(RefusedInput, ANegativeInflowIsSimulated) {
  load_model("-2", "4", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  expect_near_all(points(reservoir("R").sim_storage), {5.0, 5.0216, 5.0}, 1e-9);
}

// Results replayed before any optimisation are no results: each unit is
// reported with 1223 and runs at 0, and the optimised gate discharge is
// missing as well.
TEST_F(RefusedInput, ResultsReplayedBeforeAnyOptimisationAreReportedMissing) {
  for (const char* mode : {"/gen_mw_result", "/gen_m3s_result"}) {
    SCOPED_TRACE(mode);
    renew();
    load_model("10", "4", "");
    gate("S").function_set->schedule.reset();
    ASSERT_TRUE(run((std::string("start tarqsim ") + mode).c_str()));
    const std::string series = std::string(mode) == "/gen_mw_result" ? "production" : "discharge";
    EXPECT_EQ(printed(1223), (std::vector<std::string>{
                                 "Datatype schedule_m3s not found for gate S. It is set to 0 in the simulation.\n",
                                 "Datatype " + series + " not found for generator G. It is set to 0 in the simulation.\n"}));
    EXPECT_EQ(first(generator("P").sim_discharge), 0.0);
  }
}

// Step settings: any internal step longer than the model's step lays the
// step out in short sub-steps and keeps the balance; an output step or an
// internal step that is no positive number is refused when given.
TEST_F(RefusedInput, StepSettingsThatCannotBeLaidOutAreRefused) {
  for (const char* internal_step : {"4000", "5400", "7200", "86400"}) {
    SCOPED_TRACE(internal_step);
    renew();
    load_model("10", "4", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
    ASSERT_TRUE(run((std::string("set simtimestep ") + internal_step).c_str()));
    ASSERT_TRUE(run("start tarqsim 7200 /gen_m3s_schedule"));
    expect_near_all(points(reservoir("R").sim_storage), {5.0, 5.0432}, 1e-9);
  }
  renew();
  load_model("10", "4", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
  for (const char* word : {"0", "-3600", "abc"}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(run((std::string("start tarqsim ") + word).c_str()));
    EXPECT_FALSE(reservoir("R").sim_storage);
  }
  EXPECT_EQ(state().output_resolution, 3600);
}

// "set simtimestep" takes a number of seconds above 0 or fails, as "start
// tarqsim" does with its output step: each slip is error 3535 and the
// internal step stays.
TEST_F(RefusedInput, SetSimtimestepFailsOnAnythingButSecondsAboveZero) {
  load_model("10", "4", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
  ASSERT_TRUE(run("set simtimestep 30"));
  const char* slips[] = {"set simtimestep 0", "set simtimestep -20", "set simtimestep abc", "set simtimestep nan",
                         "set simtimestep inf", "set simtimestep"};
  for (const char* slip : slips) {
    SCOPED_TRACE(slip);
    EXPECT_FALSE(run(slip));
    EXPECT_EQ(state().internal_step, 30.0);
  }
  ASSERT_EQ(printed(3535).size(), std::size(slips));
  EXPECT_EQ(printed(3535)[2], "Command 'set simtimestep': the word 'abc' is not a number; the setting keeps its value.\n");
  EXPECT_EQ(printed(3535).back(), "Command 'set simtimestep': a number is missing; the setting keeps its value.\n");
  EXPECT_TRUE(printed(3338).empty());
}

// A sub-step the command refuses (shorter than a millisecond) is refused
// by the run too when it reaches it another way, with an error naming the
// setting: the command answers false and throws nothing.
TEST_F(RefusedInput, ASubStepNoRunCanLayOutFailsTheRunWithoutAnException) {
  load_model("10", "4", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
  EXPECT_FALSE(run("set simtimestep 0.000000001"));
  for (const double step : {1e-9, 0.0, -20.0}) {
    SCOPED_TRACE(step);
    state().internal_step = step;
    EXPECT_FALSE(run("start tarqsim /gen_m3s_schedule"));
    EXPECT_NE(printed(3535).back().find("\"set simtimestep\""), std::string::npos) << printed(3535).back();
  }
}

// A schedule or inflow that stops being given in mid-horizon (".nan" in a
// YAML model) is simulated as 0 from there; a warning names the object,
// the series and the first such step, and the run goes on.
TEST_F(RefusedInput, ASeriesThatStopsBeingGivenInMidHorizonIsReported) {
  load(hourly_time(3) + R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30,
        start_vol: 5, inflow: {"2024-01-01 00:00:00": 10, "2024-01-01 02:00:00": .nan}}
)" + tarq_test::lossless_plant() + "  generator:\n" +
       flat_generator("G", R"(discharge_schedule: {"2024-01-01 00:00:00": 0, "2024-01-01 01:00:00": 4, "2024-01-01 02:00:00": .nan})") +
       R"(connections:
  - {from: R, to: P}
  - {from: P, to: G}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  EXPECT_EQ(printed(3338),
            (std::vector<std::string>{
                "The inflow of reservoir R is not given from time 1/1 02:00 on: the simulator takes 0 where it is not "
                "given.\n",
                "The discharge_schedule of generator G is not given from time 1/1 02:00 on: the simulator takes 0 where "
                "it is not given.\n"}));
  expect_near_all(points(generator("P").sim_discharge, 3), {0, 4, 0}, 1e-9);
  expect_near_all(points(reservoir("R").sim_storage), {5.0, 5.036, 5.0576, 5.0576}, 1e-9);
}

// In a run of several scenarios the console lines say which scenario they
// are about: R runs dry in the second only.
TEST_F(RefusedInput, ConsoleLinesNameTheScenarioInARunOfSeveral) {
  load_model("10", "4", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
  two_even_scenarios();
  auto gate_schedule = std::make_unique<TimeSeries>(2, 0, 0, sys().time_resolution->start_time.c_str(), 4, 0,
                                                    kInterpolateHoldPrevious, 108, 1, true);
  gate_schedule->set_point(0, 0, 0, 4.0);
  gate_schedule->set_point(0, 1, 0, 1000.0);
  gate("S").function_set->schedule = std::move(gate_schedule);
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule")) << ::testing::PrintToString(printed(3535))
                                                      << ::testing::PrintToString(printed(1086));
  ASSERT_EQ(printed(3338).size(), 1u) << ::testing::PrintToString(printed(3338));
  EXPECT_NE(printed(3338)[0].find("Reservoir R ran dry "), std::string::npos);
  EXPECT_NE(printed(3338)[0].find(" times from time 1/1 01:00 in scenario S2."), std::string::npos) << printed(3338)[0];
}

// A horizon longer than 2^31 seconds (71 years) is refused, not wrapped.
TEST_F(RefusedInput, AHorizonBeyondTheSecondsCountIsRefused) {
  load(R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2095-01-01 00:00:00"
  timeunit: hour
  timeresolution: {"2024-01-01 00:00:00": 8760}
model:
  reservoir:
    R: {max_vol: 10, lrl: 90, hrl: 100, vol_head: {ref: 0, x: [0, 10], y: [90, 100]}, energy_value_input: 30, start_vol: 5}
)");
  EXPECT_FALSE(run("start tarqsim"));
  ASSERT_EQ(printed(3535).size(), 1u);
  EXPECT_EQ(printed(3535)[0].rfind("The simulator cannot simulate a horizon of 2240", 0), 0u) << printed(3535)[0];
}

// A reservoir that runs dry is reported once on the console, with the
// first step; the command still succeeds.
TEST_F(RefusedInput, AReservoirThatRunsDryIsReportedOnTheConsole) {
  load_model("0", "1000", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  ASSERT_EQ(printed(3338).size(), 1u);
  EXPECT_EQ(printed(3338)[0].rfind("Reservoir R ran dry ", 0), 0u) << printed(3338)[0];
  EXPECT_NE(printed(3338)[0].find(" times from time 1/1 01:00."), std::string::npos) << printed(3338)[0];
}

// "start tarqsim" answers with the worst status of its scenarios, and every
// scenario runs: the second scenario's NaN fails the command, the first is
// simulated.
TEST_F(RefusedInput, TheCommandAnswersWithTheWorstScenario) {
  load_model("10", "4", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
  two_even_scenarios();
  auto inflow = std::make_unique<TimeSeries>(2, 0, 0, sys().time_resolution->start_time.c_str(), 4, 0,
                                             kInterpolateHoldPrevious, 108, 2, true);
  for (int s = 0; s < 2; ++s) {
    inflow->set_point(0, s, 0, 10.0);
    inflow->set_point(1, s, 1, s == 0 ? 10.0 : std::nan(""));
  }
  reservoir("R").inflow = std::move(inflow);
  EXPECT_FALSE(run("start tarqsim /gen_m3s_schedule"));
  ASSERT_TRUE(reservoir("R").sim_storage) << ::testing::PrintToString(printed(3535)) << ::testing::PrintToString(printed(1086));
  EXPECT_NEAR(reservoir("R").sim_storage->get_value(2, 0), 5.0432, 1e-9);
  ASSERT_EQ(printed(3535).size(), 1u);
  EXPECT_NE(printed(3535)[0].find("Nothing is simulated for scenario 2"), std::string::npos);
}

// The writers of simulated results write the last simulation only: after
// one that was refused (an output step that divides no horizon) or failed
// (an inflow that is not a number), "return tarqsimres", "save
// tarqsimseries" and "save xmltarqsimseries" fail with 3541 and write
// nothing, although the series of an earlier simulation are still on the
// objects (a full reservoir read as empty, or the earlier run's figures).
TEST_F(RefusedInput, WritersAfterASimulationThatFailedWriteNothing) {
  const tarq_test::TempDir folder;
  const tarq_test::ScopedCwd cwd(folder.path());
  const char* writers[] = {"return tarqsimres after", "save tarqsimseries after", "save xmltarqsimseries after"};
  for (const char* failing : {"start tarqsim 7", "start tarqsim /gen_m3s_schedule"}) {
    SCOPED_TRACE(failing);
    renew();
    load_model("10", "4", "discharge_schedule: {\"2024-01-01 00:00:00\": 0}");
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
    ASSERT_TRUE(run("save tarqsimseries before"));
    if (std::string(failing) != "start tarqsim 7") reservoir("R").inflow->set_value(1, 0, std::nan(""));
    EXPECT_FALSE(run(failing));
    for (const char* writer : writers) {
      SCOPED_TRACE(writer);
      EXPECT_FALSE(run(writer));
      EXPECT_NE(printed(3541).back().find("there are no simulated results to write"), std::string::npos);
    }
    for (const char* file : {"after.result", "after.ser", "after.xml"}) EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace refused_input_test
