// Small watercourses whose plans are worked out by hand: a reservoir whose
// only outlet is a spill gate, a pump of fixed consumption, a lower
// reservoir whose levels lie below the datum, and a plant behind a junction
// gate.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/e2e/example_run.h"
#include "tests/support/temp_dir.h"

namespace {

class WatercourseCases : public e2e::ExampleRun {
 protected:
  void load_fixture(const char* file) { load_path(std::string(TARQ_FIXTURE_DIR) + "/e2e/" + file); }
  bool run(const char* line) { return command(line) && sys().last_run_ok; }
};

// The reservoir is full and takes 100 m3/s: all it can do is pass the water
// over its crest through the gate into the reservoir below, so the water of
// both together grows by the inflow, 0.36 Mm3 an hour.
TEST_F(WatercourseCases, AReservoirWhoseOnlyOutletIsASpillGatePassesItsInflowOn) {
  load_fixture("spill_gate_only.yaml");
  ASSERT_TRUE(run("start sim 2"));
  const auto& above = object<tarq_reservoir>("reservoir", "A");
  const auto& below = object<tarq_reservoir>("reservoir", "B");
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(at(above.storage, t + 1) + at(below.storage, t + 1), 10.0 + 0.36 * (t + 1), 1e-6);
    EXPECT_GT(at(below.storage, t + 1), at(below.storage, t));
  }
}

// 8 MW lift 0.9 x 8 / (9.81e-3 x 80) = 9.174 m3/s over 80 m: worth
// 0.033 Mm3 x 9810 = 324 an hour, so the pump runs where power costs less
// than 40.5 (10 and 25) and stands where it costs more (60 and 45). It may
// not lift the 12 m3/s its curve reaches at the head with the same 8 MW.
TEST_F(WatercourseCases, APumpOfFixedConsumptionLiftsNoMoreThanItsEfficiencyAllows) {
  load_fixture("pump_fixed_consumption.yaml");
  ASSERT_TRUE(run("start sim 2"));
  const auto& pump = object<tarq_pump>("pump", "Station_P1");
  const double lift = 0.9 * 8.0 / (9.81e-3 * 80.0);
  const bool pumping[] = {true, false, true, false};
  for (int t = 0; t < 4; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(at(pump.consumption, t), pumping[t] ? 8.0 : 0.0, 1e-3);
    EXPECT_NEAR(at(pump.upflow, t), pumping[t] ? lift : 0.0, 1e-3);
  }
}

// Levels below the datum are levels: the lower reservoir starts half full
// at -5 m, 500 Mm3, and the plant above it sees 100 - (-5) = 105 m.
TEST_F(WatercourseCases, LevelsBelowTheDatumKeepTheirVolumeAndHead) {
  load_fixture("negative_levels.yaml");
  record_messages();
  ASSERT_TRUE(run("start sim 1"));
  const auto& lower = object<tarq_reservoir>("reservoir", "Lower");
  const auto& plant = object<tarq_plant>("plant", "Plant");
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(at(lower.storage, t + 1), 500.0, 1e-6);
    EXPECT_NEAR(at(lower.head, t + 1), -5.0, 1e-6);
    EXPECT_NEAR(at(plant.gross_head, t), 105.0, 1e-6);
  }
  for (const std::string& text : messages) EXPECT_EQ(text.find("needs to define"), std::string::npos) << text;
}

// The plant takes its head from the branch the gate opens, 105 m from A in
// hour 0 and 120 m from B in hour 1; A's energy value converts through the
// gate at A's level: 1000 x 9.81e-3 x 105 x 0.9 x 0.98 / 3.6 MWh per Mm3.
TEST_F(WatercourseCases, APlantBehindAJunctionGateTakesTheHeadOfTheOpenBranch) {
  load_fixture("junction_gate_intake.yaml");
  ASSERT_TRUE(run("start sim 1"));
  const auto& plant = object<tarq_plant>("plant", "Plant");
  EXPECT_NEAR(at(plant.gross_head, 0), 105.0, 1e-9);
  EXPECT_NEAR(at(plant.gross_head, 1), 120.0, 1e-9);
  const auto& a = object<tarq_reservoir>("reservoir", "A");
  const double factor = 9.81 * 105.0 * 0.9 * 0.98 / 3.6;
  EXPECT_NEAR(a.energy_conversion_factor, factor, 1e-6);
  EXPECT_NEAR(a.calc_global_water_value, 40.0 * factor, 1e-4);
}

// The one-plant example with a soft sum_discharge of 30 m3/s over its
// plant (1000 per hour and m3/s above): the plan, which runs above 30 m3/s
// in its dearest hours without the limit, holds the plant at 30 there in
// the full and the incremental iterations and pays no penalty. The limit
// used to hold the plant at 0.108 m3/s (30 taken as Mm3 per hour), and
// the incremental iterations paid the penalty at every step.
TEST_F(WatercourseCases, ASumDischargeLimitHoldsThePlantAtTheFlowWritten) {
  const tarq_test::TempDir dir;
  const tarq_test::ScopedCwd cwd{dir.path()};
  tarq_test::write_file("limited.ascii",
                        tarq_test::read_file(std::string(TARQ_EXAMPLES_DIR) + "/one_plant.ascii") +
                            "\nOBJECT_LIST plants\nPLANT Plant\n/OBJECT_LIST\n"
                            "MULTI_OBJECT_DATA sum_discharge L cap\nOBJECT_LIST_NAME plants\n"
                            "DATA_VALUE\n30 M3/S\n/DATA_VALUE\n"
                            "PENALTY_COST\nUP 1000 NOK/H/M3/S\nTYPE_UP SOFT\n/PENALTY_COST\n/MULTI_OBJECT_DATA\n");
  use_plugin_folder();
  ASSERT_TRUE(command("read model limited.ascii"));
  const auto& plant = object<tarq_plant>("plant", "Plant");
  run_full_then_incremental([&](bool) {
    const int steps = sys().time_resolution->step_count;
    int at_limit = 0;
    for (int t = 0; t < steps; ++t) {
      EXPECT_LE(at(plant.discharge, t), 30.0 + 1e-6) << "step " << t;
      if (std::abs(at(plant.discharge, t) - 30.0) < 1e-6) ++at_limit;
    }
    EXPECT_GT(at_limit, 0);
    EXPECT_NEAR(sys().average_objective->sum_penalties, 0.0, 1e-6);
  });
}

// The reservoir whose only outlet is a spill gate, with 100 m3/s flowing in
// (150 in a second scenario planned for itself), over hourly, 30- and 15-minute steps, in the
// full and the incremental iterations alike. Above the crest at 10 Mm3 (100
// m) the gate must carry 400 m3/s more for each metre, 1 Mm3 higher, and A
// keeps what it may, its water being worth more than B's: the volume x over
// the crest grows by the inflow less the spill, x' = (x + 0.0036 h i) /
// (1 + 1.44 h) for i m3/s over h hours. No water is moved at a penalty.
TEST_F(WatercourseCases, AnOverflowingReservoirSpillsInEveryIterationAndPaysNoPenalty) {
  struct Case {
    int minutes;
    int scenarios;
  };
  const double inflows[] = {100.0, 150.0};
  const tarq_test::TempDir dir;
  const tarq_test::ScopedCwd cwd{dir.path()};
  for (const Case c : {Case{60, 1}, Case{30, 2}, Case{15, 1}}) {
    SCOPED_TRACE(std::to_string(c.minutes) + " minutes, " + std::to_string(c.scenarios) + " scenario(s)");
    TearDown();
    lib = TarqInit(true, true);
    std::string model = tarq_test::read_file(std::string(TARQ_FIXTURE_DIR) + "/e2e/spill_gate_only.yaml");
    const std::string hours = "  timeunit: hour\n";
    model.replace(model.find(hours), hours.size(),
                  "  timeunit: minute\n  timeresolution: {\"2024-01-01 00:00:00\": " + std::to_string(c.minutes) +
                      "}\n");
    if (c.scenarios == 2) {
      const std::string inflow = "inflow: {\"2024-01-01 00:00:00\": 100}";
      model.replace(model.find(inflow), inflow.size(),
                    "inflow:\n        \"         Scenario #\": \"  1   2\"\n"
                    "        \"2024-01-01 00:00:00\": \"100 150\"");
      const std::string gates = "  gate:\n";
      model.replace(model.find(gates), 0,
                    "  scenario:\n"
                    "    S1:\n      probability: {\"2024-01-01 00:00:00\": 0.5}\n"
                    "      common_scenario: {\"2024-01-01 00:00:00\": 1}\n"
                    "    S2:\n      scenario_id: 2\n      probability: {\"2024-01-01 00:00:00\": 0.5}\n"
                    "      common_scenario: {\"2024-01-01 00:00:00\": 2}\n");
    }
    tarq_test::write_file("spill.yaml", model);
    load_path((dir.path() / "spill.yaml").string());
    const auto& above = object<tarq_reservoir>("reservoir", "A");
    const auto& gate = object<tarq_gate>("gate", "G");
    const double h = c.minutes / 60.0;
    for (const char* mode : {"", "set code /incremental"}) {
      SCOPED_TRACE(*mode != '\0' ? "incremental" : "full");
      if (*mode != '\0') {
        ASSERT_TRUE(command(mode));
      }
      ASSERT_TRUE(run("start sim 2"));
      for (int s = 0; s < c.scenarios; ++s) {
        double over = 0.0;
        for (int t = 0; t < 120 / c.minutes; ++t) {
          SCOPED_TRACE("scenario " + std::to_string(s + 1) + " step " + std::to_string(t));
          over = (over + e2e::kMm3PerHour * h * inflows[s]) / (1.0 + 400.0 * e2e::kMm3PerHour * h);
          EXPECT_NEAR(above.storage->get_value(t + 1, s), 10.0 + over, 1e-6);
          EXPECT_NEAR(gate.discharge->get_value(t, s), 400.0 * over, 1e-4);
          if (above.penalty != nullptr) {
            EXPECT_NEAR(above.penalty->get_value(t, s), 0.0, 1e-9);
          }
        }
      }
      EXPECT_EQ(objective_part("rsv_penalty"), 0.0);
      EXPECT_EQ(objective_part("rsv_end_penalty"), 0.0);
    }
  }
}

}  // namespace
