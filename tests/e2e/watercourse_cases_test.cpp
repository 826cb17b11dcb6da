// Small watercourses whose plans are worked out by hand: a reservoir whose
// only outlet is a spill gate, a pump of fixed consumption, a lower
// reservoir whose levels lie below the datum, a plant behind a junction
// gate, and a plant cut off from its water for a step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "records/tunnel/tunnel.h"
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

// A plant of one 50 MW generator (90 % x 98 %) below A at 105 m, selling at
// 50 over three hours; A's water is worth 40 per MWh it makes. Each case cuts
// the plant off from A in hour 1 in its own way. Selling pays 0.90855 MW x
// 50 = 45.4 per m3/s and hour against A's 36.3, so the plant runs at its
// 50 MW in hours 0 and 2, and in hour 1, with no water (or a schedule that
// lets none through), it makes nothing and sells nothing, in the full
// description as in the incremental one.
const char* kCutOffTime = R"(time:
  starttime: "2024-03-04 00:00:00"
  endtime: "2024-03-04 03:00:00"
  timeunit: hour
)";
const char* kCutOffReservoir = R"(  reservoir:
    A: {max_vol: 10000, lrl: 104, hrl: 106, vol_head: {ref: 0, x: [0, 10000], y: [104, 106]}, start_head: 105,
        energy_value_input: 40}
)";
const char* kCutOffUnits = R"(  generator:
    Plant_G1: {penstock: 1, p_min: 0, p_max: 50, p_nom: 50, gen_eff_curve: {ref: 0, x: [0, 50], y: [98, 98]},
               turb_eff_curves: [{ref: 100, x: [1, 70], y: [90, 90]}]}
  market:
    Spot: {sale_price: {"2024-03-04 00:00:00": 50}, buy_price: {"2024-03-04 00:00:00": 50.1}}
)";

TEST_F(WatercourseCases, AStepThatCutsAPlantOffFromItsWaterGivesItNoProduction) {
  struct Case {
    const char* what;
    std::string objects;      // the plant, its intake and the reservoirs beside A
    std::string connections;  // from the reservoirs to the plant
  };
  const std::string plant = "  plant:\n    Plant: {outlet_line: 0, main_loss: [0], penstock_loss: [0]}\n";
  const std::string beside_a = R"(    B: {max_vol: 10000, lrl: 104, hrl: 106, vol_head: {ref: 0, x: [0, 10000], y: [104, 106]}, start_head: 105,
        energy_value_input: 40}
    C: {max_vol: 10000, lrl: 104, hrl: 106, vol_head: {ref: 0, x: [0, 10000], y: [104, 106]}, start_head: 105,
        energy_value_input: 40}
)";
  const std::string through_gate = "  - {from: A, to: JG, order: 0}\n  - {from: B, to: JG, order: 1}\n  - {from: JG, to: Plant}\n";
  const std::string jg_open = "    JG: {schedule: {\"2024-03-04 00:00:00\": 1}}\n";
  const std::string open_gate = "  junction_gate:\n" + jg_open;
  const char* closing = R"({"2024-03-04 00:00:00": 1, "2024-03-04 01:00:00": 0, "2024-03-04 02:00:00": 1})";
  const std::string tunnel = std::string(R"(  tunnel:
    T: {loss_factor: 0.0001, start_height: 80, end_height: 70, gate_opening_curve: {ref: 0, x: [0, 1], y: [0, 1]},
        gate_opening_schedule: )") + closing;
  const Case cases[] = {
      {"a closed junction gate", beside_a + plant + "  junction_gate:\n    JG: {schedule: " + closing + "}\n",
       through_gate},
      {"a junction gate whose open branch a closed gate above leaves without flow",
       beside_a + plant + "  junction_gate:\n    JU: {schedule: " + closing + "}\n" + jg_open,
       "  - {from: A, to: JU, order: 0}\n  - {from: B, to: JU, order: 1}\n  - {from: JU, to: JG, order: 0}\n"
       "  - {from: C, to: JG, order: 1}\n  - {from: JG, to: Plant}\n"},
      {"a maintenance flag",
       beside_a + "  plant:\n    Plant: {outlet_line: 0, main_loss: [0], penstock_loss: [0], maintenance_flag: " +
           R"({"2024-03-04 00:00:00": 0, "2024-03-04 01:00:00": 1, "2024-03-04 02:00:00": 0}})" + "\n" + open_gate,
       through_gate},
      {"a discharge schedule of 0",
       std::string("  plant:\n    Plant: {outlet_line: 0, main_loss: [0], penstock_loss: [0], discharge_schedule: ") +
           R"({"2024-03-04 00:00:00": 0}, discharge_schedule_flag: )" +
           R"({"2024-03-04 00:00:00": 0, "2024-03-04 01:00:00": 1, "2024-03-04 02:00:00": 0}})" + "\n",
       "  - {from: A, to: Plant}\n"},
      {"a closed tunnel gate", plant + tunnel + "}\n", "  - {from: A, to: T}\n  - {from: T, to: Plant}\n"},
      {"a continuous tunnel gate at 0", plant + tunnel + ", continuous_gate: 1}\n",
       "  - {from: A, to: T}\n  - {from: T, to: Plant}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TarqFree(lib);
    lib = TarqInit(true, true);
    use_plugin_folder();
    const std::string model = std::string(kCutOffTime) + "model:\n" + kCutOffReservoir + c.objects + kCutOffUnits +
                              "connections:\n" + c.connections + "  - {from: Plant, to: Plant_G1}\n";
    TarqYaml::LoadFromString(lib, model.c_str(), false);
    const auto& generator = object<tarq_generator>("generator", "Plant_G1");
    const auto& market = object<TARQ_MULTI_MARKET>("market", "Spot");
    run_full_then_incremental([&](bool) {
      for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        const double expected = t == 1 ? 0.0 : 50.0;
        EXPECT_NEAR(at(generator.production, t), expected, 1e-3);
        EXPECT_NEAR(at(market.sale, t), -expected, 1e-3);
      }
    });
  }
}

// A tunnel from A to the plant carries the 30 m3/s the generator's
// discharge schedule sends through it: 10 m3/s above its max_flow of 20 in
// hour 0 at 10 per hour and m3/s, 10 below its min_flow of 40 in hour 1 at
// 5. The program pays 100 and 50; the tunnel reports them step by step, the
// objective counts them as "tunnel_flow_penalty" among the major penalties,
// and its grand total is the program's optimum.
TEST_F(WatercourseCases, ATunnelsFlowPenaltiesAreCountedInTheObjective) {
  const std::string model = std::string(kCutOffTime) + "model:\n" + R"(  reservoir:
    A: {max_vol: 10000, lrl: 104, hrl: 106, vol_head: {ref: 0, x: [0, 10000], y: [104, 106]}, start_head: 105,
        energy_value_input: 40}
  tunnel:
    T: {loss_factor: 0.0001, start_height: 80, end_height: 70,
        max_flow: {"2024-03-04 00:00:00": 20, "2024-03-04 01:00:00": 100},
        min_flow: {"2024-03-04 00:00:00": 0, "2024-03-04 01:00:00": 40, "2024-03-04 02:00:00": 0},
        max_flow_penalty_cost: {"2024-03-04 00:00:00": 10}, min_flow_penalty_cost: {"2024-03-04 00:00:00": 5}}
  plant:
    Plant: {outlet_line: 0, main_loss: [0], penstock_loss: [0]}
  generator:
    Plant_G1: {penstock: 1, p_min: 0, p_max: 50, p_nom: 50, gen_eff_curve: {ref: 0, x: [0, 50], y: [98, 98]},
               turb_eff_curves: [{ref: 100, x: [1, 70], y: [90, 90]}], discharge_schedule: {"2024-03-04 00:00:00": 30}}
  market:
    Spot: {sale_price: {"2024-03-04 00:00:00": 50}, buy_price: {"2024-03-04 00:00:00": 50.1}}
connections:
  - {from: A, to: T}
  - {from: T, to: Plant}
  - {from: Plant, to: Plant_G1}
)";
  use_plugin_folder();
  TarqYaml::LoadFromString(lib, model.c_str(), false);
  ASSERT_TRUE(run("start sim 1"));
  const auto& tunnel = object<tarq_tunnel>("tunnel", "T");
  const double above[] = {100.0, 0.0, 0.0};
  const double below[] = {0.0, 50.0, 0.0};
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    EXPECT_NEAR(at(tunnel.flow, t), 30.0, 1e-6);
    EXPECT_NEAR(at(tunnel.max_flow_penalty, t), above[t], 1e-6);
    EXPECT_NEAR(at(tunnel.min_flow_penalty, t), below[t], 1e-6);
  }
  EXPECT_NEAR(objective_part("tunnel_flow_penalty"), 150.0, 1e-6);
  const TARQ_OBJECTIVE& objective = *sys().average_objective;
  EXPECT_NEAR(objective.grand_total, sys().lp_problem->objective_value, 1e-6);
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
