// Units and gates within what they can do: a schedule beyond a unit's
// curves or limits is followed as far as the unit reaches and reported, a
// closed gate passes no water, and a percent gate follows its discharge
// functions around their crest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/gate/gate.h"
#include "simulator/sim_gates.h"
#include "tests/simulator/plant_model.h"

namespace unit_limits_test {

using tarq_test::expect_near_all;
using tarq_test::flat_generator;
using tarq_test::held_reservoir;
using tarq_test::hourly_time;

class UnitLimits : public tarq_test::PlantSimModel {
 protected:
  // An hour of the lossless plant P under the held reservoir R with one
  // unit (the YAML entry of generator G or pump U).
  void load_one_unit(bool pump, const std::string& unit) {
    load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + tarq_test::lossless_plant() +
         (pump ? "  pump:\n" : "  generator:\n") + unit + "connections:\n  - {from: R, to: P}\n  - {from: P, to: " +
         (pump ? "U" : "G") + "}\n");
  }
  // The console warnings (3338) that name an object.
  std::vector<std::string> warnings_about(const std::string& object) {
    std::vector<std::string> texts;
    for (const std::string& text : printed(3338)) {
      if (text.find(object + " ") != std::string::npos) texts.push_back(text);
    }
    return texts;
  }
};

// At a held head of 100 m without losses (g = 9.81): the turbine of G
// passes at most 100 m3/s at 90 % (86.5242 MW after 98 %); the pump U lifts
// at most 30 m3/s at 80 % (36.7875 MW). p_max caps production and
// consumption.
TEST_F(UnitLimits, ASchedulePastAUnitsReachRunsItAtItsLimitAndIsReported) {
  struct Case {
    const char* what;
    const char* mode;
    std::string unit;
    double discharge;   // generator discharge, or pump upflow
    double production;  // generator production, or pump consumption
    const char* named;
  };
  const double k = 9.81 * 100 / 1000;  // MW per m3/s at 100 m
  const Case cases[] = {
      {"150 MW of a turbine that gives 86.5 MW", "/gen_mw_schedule",
       flat_generator("G", "production_schedule: {\"2024-01-01 00:00:00\": 150}"), 100.0, k * 100 * 0.9 * 0.98, "G"},
      {"60 MW of a 50 MW generator", "/gen_mw_schedule",
       "    G: {p_nom: 50, p_max: 50, penstock: 1, turb_eff_curves: [{ref: 100, x: [0, 100], y: [90, 90]}], "
       "gen_eff_curve: {ref: 0, x: [0, 50], y: [98, 98]}, production_schedule: {\"2024-01-01 00:00:00\": 60}}\n",
       50.0 / 0.98 / (k * 0.9), 50.0, "G"},
      {"150 m3/s through a 100 m3/s turbine", "/gen_m3s_schedule",
       flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 150}"), 100.0, k * 100 * 0.9 * 0.98, "G"},
      {"60 MW of a pump whose curve ends at 30 m3/s", "/gen_mw_schedule",
       "    U: {penstock: 1, p_nom: 100, p_max: 100, turb_eff_curves: [{ref: 100, x: [0, 30], y: [80, 80]}], "
       "consumption_schedule: {\"2024-01-01 00:00:00\": 60}}\n",
       30.0, k * 30 / 0.8, "U"},
      {"60 MW of a 50 MW pump", "/gen_mw_schedule",
       "    U: {penstock: 1, p_nom: 50, p_max: 50, turb_eff_curves: [{ref: 100, x: [0, 100], y: [80, 80]}], "
       "consumption_schedule: {\"2024-01-01 00:00:00\": 60}}\n",
       50.0 * 0.8 / k, 50.0, "U"},
      {"45.7 m3/s of a pump whose curve ends at 30", "/gen_m3s_schedule",
       "    U: {penstock: 1, p_nom: 100, p_max: 100, turb_eff_curves: [{ref: 100, x: [0, 30], y: [80, 80]}], "
       "upflow_schedule: {\"2024-01-01 00:00:00\": 45.7}}\n",
       30.0, k * 30 / 0.8, "U"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    const bool pump_case = std::string(c.named) == "U";
    load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() +
         tarq_test::lossless_plant() +
         (pump_case ? "  pump:\n" : "  generator:\n") + c.unit + "connections:\n  - {from: R, to: P}\n  - {from: P, to: " +
         c.named + "}\n");
    ASSERT_TRUE(run((std::string("start tarqsim ") + c.mode).c_str()));
    if (pump_case) {
      EXPECT_NEAR(first(pump("P").sim_upflow), c.discharge, 1e-3);
      EXPECT_NEAR(first(pump("P").sim_consumption), c.production, 1e-3);
    } else {
      EXPECT_NEAR(first(generator("P").sim_discharge), c.discharge, 1e-3);
      EXPECT_NEAR(first(generator("P").sim_production), c.production, 1e-3);
    }
    const std::vector<std::string> warnings = warnings_about(std::string(pump_case ? "Pump " : "Generator ") + c.named);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(printed(3338));
    const bool by_flow = std::string(c.mode) == "/gen_m3s_schedule";
    const std::string series = pump_case ? (by_flow ? "upflow_schedule" : "consumption_schedule")
                                         : (by_flow ? "discharge_schedule" : "production_schedule");
    EXPECT_NE(warnings[0].find("could not follow its " + series + " 180 times from time 1/1 00:00"), std::string::npos)
        << warnings[0];
  }
}

// A unit asked for less than where it starts to run follows the limit
// rules: below half of its least point (the turn-off share) it stands, from
// there on it runs at its least point; an ask within a thousandth of it
// stands as asked. A discharge drive answers to where the curves start, a
// production drive also to "p_min". Generator G's curve starts at 10 m3/s,
// where it gives 0.981 x 10 x 0.9 x 0.98 = 8.653 MW (above its p_min of 8).
// Pump U's curve starts at 12 m3/s, which takes 14.715 MW; by consumption
// it starts at its p_min, 20 MW (16.31 m3/s). The first asks are named once
// with the first step.
TEST_F(UnitLimits, AUnitAskedForLessThanItsLeastPointStandsOrRunsThere) {
  const double k = 9.81 * 100 / 1000;  // MW per m3/s at 100 m
  const double g_least = k * 10 * 0.9 * 0.98;
  const double u_least = 20 * 0.8 / k;
  struct Case {
    const char* what;
    bool pump;
    const char* mode;
    const char* series;
    double asked;
    double flow;   // discharge or upflow
    double power;  // production or consumption
    bool named;
  };
  const Case cases[] = {
      {"0.05 m3/s", false, "/gen_m3s_schedule", "discharge_schedule", 0.05, 0.0, 0.0, true},
      {"4 m3/s", false, "/gen_m3s_schedule", "discharge_schedule", 4.0, 0.0, 0.0, true},
      {"7 m3/s", false, "/gen_m3s_schedule", "discharge_schedule", 7.0, 10.0, g_least, true},
      {"9.995 m3/s", false, "/gen_m3s_schedule", "discharge_schedule", 9.995, 9.995, k * 9.995 * 0.9 * 0.98, false},
      {"12 m3/s", false, "/gen_m3s_schedule", "discharge_schedule", 12.0, 12.0, k * 12 * 0.9 * 0.98, false},
      {"3 MW", false, "/gen_mw_schedule", "production_schedule", 3.0, 0.0, 0.0, true},
      {"6 MW", false, "/gen_mw_schedule", "production_schedule", 6.0, 10.0, g_least, true},
      {"pump 5 m3/s", true, "/gen_m3s_schedule", "upflow_schedule", 5.0, 0.0, 0.0, true},
      {"pump 10 m3/s", true, "/gen_m3s_schedule", "upflow_schedule", 10.0, 12.0, k * 12 / 0.8, true},
      {"pump 8 MW", true, "/gen_mw_schedule", "consumption_schedule", 8.0, 0.0, 0.0, true},
      {"pump 15 MW", true, "/gen_mw_schedule", "consumption_schedule", 15.0, u_least, 20.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    const std::string schedule = std::string(c.series) + ": {\"2024-01-01 00:00:00\": " + std::to_string(c.asked) + "}";
    load_one_unit(c.pump, c.pump ? "    U: {penstock: 1, p_min: 20, p_nom: 20, p_max: 20, turb_eff_curves: [{ref: 100, x: "
                                   "[12, 30], y: [80, 80]}], " + schedule + "}\n"
                                 : "    G: {penstock: 1, p_min: 8, p_nom: 100, p_max: 100, turb_eff_curves: [{ref: 100, "
                                   "x: [10, 100], y: [90, 90]}], gen_eff_curve: {ref: 0, x: [0, 100], y: [98, 98]}, " +
                                       schedule + "}\n");
    ASSERT_TRUE(run((std::string("start tarqsim ") + c.mode).c_str()));
    const double flow = c.pump ? first(pump("P").sim_upflow) : first(generator("P").sim_discharge);
    const double power = c.pump ? first(pump("P").sim_consumption) : first(generator("P").sim_production);
    EXPECT_NEAR(flow, c.flow, 1e-3);
    EXPECT_NEAR(power, c.power, 1e-3);
    const std::vector<std::string> warnings = warnings_about(c.pump ? "Pump U" : "Generator G");
    ASSERT_EQ(warnings.size(), c.named ? 1u : 0u) << ::testing::PrintToString(printed(3338));
    if (c.named) {
      EXPECT_NE(warnings[0].find(std::string("was asked by its ") + c.series +
                                 " for less than the least it runs at 180 times from time 1/1 00:00"),
                std::string::npos)
          << warnings[0];
    }
  }
}

// A Pelton generator asked for more than any of its needle combinations
// gives runs at the largest discharge it has (10 m3/s, 85 %, 98 %), and the
// schedule and its first step are named.
TEST_F(UnitLimits, APeltonScheduleBeyondEveryNeedleCombinationRunsAtTheNearestOne) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() +
       tarq_test::pelton_plant("p_nom: 30, p_max: 30, production_schedule: {\"2024-01-01 00:00:00\": 80}"));
  ASSERT_TRUE(run("start tarqsim /gen_mw_schedule")) << ::testing::PrintToString(printed(1086));
  EXPECT_NEAR(first(generator("P").sim_discharge), 10.0, 1e-9);
  EXPECT_NEAR(first(generator("P").sim_production), 9.81 * 100 * 10 / 1000 * 0.85 * 0.98, 1e-3);
  const std::vector<std::string> warnings = warnings_about("Generator G");
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(printed(3338));
  EXPECT_NE(warnings[0].find("could not follow its production_schedule 180 times from time 1/1 00:00"),
            std::string::npos);
  // Model testing names the schedule outside every combination too.
  ASSERT_EQ(printed(1233).size(), 1u);
  EXPECT_EQ(printed(1233)[0].rfind("Schedule in forbidden zone Unit G at Time 1/1 00:00 Schedule 80.0", 0), 0u)
      << printed(1233)[0];
}

// A closed gate passes no water: a junction gate scheduled closed, a tunnel
// gate scheduled shut through its opening curve, on a discharge or a
// production schedule. The plant stands, the reservoirs keep their water,
// and the unit is reported.
TEST_F(UnitLimits, AClosedGatePassesNoWater) {
  struct Case {
    const char* what;
    std::string objects;
    std::string connections;
  };
  const std::string junction_gate =
      "  junction_gate:\n    JG: {loss_factor_1: 0.01, loss_factor_2: 0.02, schedule: {\"2024-01-01 00:00:00\": 0}}\n";
  const std::string tunnel =
      "  tunnel:\n    T: {loss_factor: 0.01, start_height: 50, end_height: 40, gate_opening_curve: {ref: 0, x: [0, 1], "
      "y: [0, 1]}, gate_opening_schedule: {\"2024-01-01 00:00:00\": 0}}\n";
  const Case cases[] = {
      {"a closed junction gate", junction_gate, "  - {from: R, to: JG}\n  - {from: A, to: JG}\n  - {from: JG, to: P}\n"},
      {"a tunnel gate shut by its curve", tunnel, "  - {from: R, to: T}\n  - {from: T, to: P}\n"},
  };
  struct Drive {
    const char* mode;
    const char* schedule;
  };
  for (const Drive& d : {Drive{"/gen_m3s_schedule", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}"},
                         Drive{"/gen_mw_schedule", "production_schedule: {\"2024-01-01 00:00:00\": 8}"}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " " + d.mode);
      renew();
      load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("A", 100) + c.objects +
           tarq_test::lossless_plant() + "  generator:\n" +
           flat_generator("G", d.schedule) + "connections:\n" + c.connections + "  - {from: P, to: G}\n");
      ASSERT_TRUE(run((std::string("start tarqsim ") + d.mode).c_str())) << ::testing::PrintToString(printed(1086));
      EXPECT_EQ(first(generator("P").sim_discharge), 0.0);
      EXPECT_EQ(first(generator("P").sim_production), 0.0);
      // (The reservoirs hold 500,000 Mm3: their sums round at 1e-10.)
      EXPECT_NEAR(second(reservoir("R").sim_storage), first(reservoir("R").sim_storage), 1e-8);
      EXPECT_NEAR(second(reservoir("A").sim_storage), first(reservoir("A").sim_storage), 1e-8);
      EXPECT_EQ(warnings_about("Generator G").size(), 1u) << ::testing::PrintToString(printed(3338));
    }
  }
}

// A tunnel gate that is not continuous (the default) follows its schedule:
// half open at position 1 of its curve, the loss of its 10 m3/s is the
// friction over the opening, 0.01 / 0.5 x 100.
TEST_F(UnitLimits, ATunnelGateFollowsItsScheduleWhetherContinuousOrNot) {
  for (const char* continuous : {"0", "1"}) {
    SCOPED_TRACE(continuous);
    renew();
    load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  tunnel:
    T: {loss_factor: 0.01, start_height: 50, end_height: 40, gate_opening_curve: {ref: 0, x: [0, 1, 2], y: [0, 0.5, 1]},
        gate_opening_schedule: {"2024-01-01 00:00:00": 1}, continuous_gate: )" +
         continuous + "}\n" + tarq_test::lossless_plant() + "  generator:\n" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: R, to: T}
  - {from: T, to: P}
  - {from: P, to: G}
)");
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
    EXPECT_NEAR(first(tunnel("T").sim_flow), 10.0, 1e-6);
    EXPECT_NEAR(first(tunnel("T").sim_end_pressure), 100.0 - 0.02 * 100, 1e-3);
  }
}

// The percent gate's table follows its discharge function around the crest
// at 101.375 m, where the function turns from 0 to 10 m3/s per metre: read
// at full opening it stays within a hundredth of a metre's worth of the
// function, and gives nothing below the crest.
TEST_F(UnitLimits, APercentGateFollowsItsFunctionAroundTheCrest) {
  load(hourly_time(1) + R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 100, hrl: 110, vol_head: {ref: 0, x: [0, 10], y: [100, 110]}, energy_value_input: 30,
        start_vol: 1}
  gate:
    G: {schedule_percent: {"2024-01-01 00:00:00": 100},
        functions_meter_m3s: [{ref: 0, x: [100, 110], y: [0, 0]}, {ref: 100, x: [100, 101.375, 110], y: [0, 0, 86.25]}]}
connections:
  - {from: R, to: G}
)");
  ASSERT_TRUE(run("start tarqsim"));
  ASSERT_EQ(state().percent_gates.size(), 1u);
  const SimTable2D& table = state().percent_gates[0]->percent_table;
  const XY& function = gate("G").function_set->discharge_functions->curve(1);
  for (double level : {100.5, 101.0, 101.2, 101.37, 101.38, 101.5, 102.0, 105.25}) {
    EXPECT_NEAR(table.value(100.0, level), function.y_at(false, level), 0.1) << level;
  }
  EXPECT_EQ(table.value(100.0, 101.0), 0.0);
  EXPECT_EQ(first(gate("G").sim_discharge), 0.0) << "R stands at 101 m, below the crest";
}

}  // namespace unit_limits_test

namespace unit_limits_test {

// A generator of `p_max` MW with a flat 90 % turbine up to 100 m3/s at
// 100 m and a flat 98 % generator curve, with extra attributes.
std::string generator_of(double p_max, const std::string& extra) {
  const std::string p = std::to_string(p_max);
  return "    G: {p_nom: " + p + ", p_max: " + p +
         ", penstock: 1, turb_eff_curves: [{ref: 100, x: [0, 100], y: [90, 90]}], gen_eff_curve: {ref: 0, x: [0, " + p +
         "], y: [98, 98]}, " + extra + "}\n";
}

// A pump of `p_max` MW lifting up to 30 m3/s at 80 % over 100 m.
std::string pump_of(double p_max, const std::string& extra) {
  const std::string p = std::to_string(p_max);
  return "    U: {penstock: 1, p_nom: " + p + ", p_max: " + p + ", turb_eff_curves: [{ref: 100, x: [0, 30], y: [80, 80]}], " +
         extra + "}\n";
}

const double kMwPerM3s = 9.81 * 100 / 1000;  // hydraulic MW per m3/s at 100 m

// Driven by discharge, a unit stays within its "p_max": a generator of
// 20 MW asked for 30 m3/s (26.0 MW) passes the 20 / 0.8652 = 23.115 m3/s
// that give 20 MW, a pump of 10 MW asked for 20 m3/s (24.5 MW) lifts the
// 10 / 1.22625 = 8.155 m3/s that take 10 MW; each shortfall is reported
// with its size.
TEST_F(UnitLimits, DrivenByDischargeAUnitStaysWithinItsPMax) {
  struct Case {
    const char* what;
    bool pump;
    std::string unit;
    double flow;
    double power;
    const char* shortfall;
  };
  const Case cases[] = {
      {"generator", false, generator_of(20, "discharge_schedule: {\"2024-01-01 00:00:00\": 30}"),
       20.0 / (kMwPerM3s * 0.9 * 0.98), 20.0, "up to 6.885 m3/s less"},
      {"pump", true, pump_of(10, "upflow_schedule: {\"2024-01-01 00:00:00\": 20}"), 10.0 / (kMwPerM3s / 0.8), 10.0,
       "up to 11.845 m3/s less"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    load_one_unit(c.pump, c.unit);
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
    // (p_max holds to the tolerance of the optimiser's results, 1e-5 of it.)
    EXPECT_NEAR(first(c.pump ? pump("P").sim_upflow : generator("P").sim_discharge), c.flow, 5e-4);
    EXPECT_NEAR(first(c.pump ? pump("P").sim_consumption : generator("P").sim_production), c.power, 1e-3);
    const std::vector<std::string> warnings = warnings_about(c.pump ? "Pump U" : "Generator G");
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(printed(3338));
    EXPECT_NE(warnings[0].find(std::string("could not follow its ") + (c.pump ? "upflow" : "discharge") +
                               "_schedule 180 times from time 1/1 00:00"),
              std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[0].find(c.shortfall), std::string::npos) << warnings[0];
  }
}

// No turbine passes water against a gross head of 0 m or less (R at 100 m,
// L below the plant at 100 m or 100.5 m), whether driven by production or
// by discharge: the plant stands, L gets nothing, and the generator and
// the first step are named.
TEST_F(UnitLimits, NoTurbineFlowAgainstAGrossHeadOfZeroOrLess) {
  struct Drive {
    const char* mode;
    const char* schedule;
  };
  for (const double lower : {100.0, 100.5}) {
    for (const Drive& d : {Drive{"/gen_m3s_schedule", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}"},
                           Drive{"/gen_mw_schedule", "production_schedule: {\"2024-01-01 00:00:00\": 8}"}}) {
      SCOPED_TRACE(std::to_string(lower) + " " + d.mode);
      renew();
      load(hourly_time(2) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("L", lower) +
           tarq_test::lossless_plant() + "  generator:\n" + flat_generator("G", d.schedule) +
           "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n  - {from: P, to: L}\n");
      ASSERT_TRUE(run((std::string("start tarqsim ") + d.mode).c_str()));
      expect_near_all(points(generator("P").sim_discharge, 2), {0, 0}, 0.0);
      expect_near_all(points(generator("P").sim_production, 2), {0, 0}, 0.0);
      // (L holds 500,000 Mm3: its sums round at 1e-10 a sub-step.)
      const std::vector<double> l = points(reservoir("L").sim_storage);
      EXPECT_NEAR(l[2], l[0], 1e-6);
      const std::vector<std::string> warnings = warnings_about("Generator G");
      ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(printed(3338));
      EXPECT_EQ(warnings[0],
                "Generator G had no head to run on 360 times from time 1/1 00:00. Its gross head was 0 m or less there, "
                "and it passed no water.\n");
    }
  }
}

// A plan at "p_max" to the tolerance the optimiser's results carry (60 MW
// and 0.9 W over) is followed without a word, for a generator and a pump;
// a plan beyond it is a shortfall.
TEST_F(UnitLimits, APlanAtPMaxToTheResultsToleranceIsFollowed) {
  struct Case {
    const char* what;
    bool pump;
    const char* asked;
    std::size_t warnings;
  };
  const Case cases[] = {
      {"generator at p_max to rounding", false, "60.0000009", 0},
      {"generator 10 kW over", false, "60.01", 1},
      {"pump at p_max to rounding", true, "60.0000009", 0},
      {"pump 10 kW over", true, "60.01", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    const std::string schedule = std::string(c.pump ? "consumption" : "production") +
                                 "_schedule: {\"2024-01-01 00:00:00\": " + c.asked + "}";
    const std::string unit = c.pump ? "    U: {penstock: 1, p_nom: 60, p_max: 60, turb_eff_curves: [{ref: 100, x: [0, 100], "
                                      "y: [80, 80]}], " + schedule + "}\n"
                                    : generator_of(60, schedule);
    load_one_unit(c.pump, unit);
    ASSERT_TRUE(run("start tarqsim /gen_mw_schedule"));
    EXPECT_NEAR(first(c.pump ? pump("P").sim_consumption : generator("P").sim_production), 60.0, 1e-3);
    EXPECT_EQ(printed(3338).size(), c.warnings) << ::testing::PrintToString(printed(3338));
  }
}

// Behind a main loss of 0.01 x Q^2 the plant gives at most 0.98 x 0.9 x
// 9.81/1000 x Q x (100 - 0.01 Q^2) MW, 33.30 MW at Q = 57.735 m3/s (where
// the loss takes a third of the head). A schedule beyond it runs there and
// the shortfall is reported; one within it is met with the least discharge.
TEST_F(UnitLimits, AScheduleBeyondWhatTheLossesLeaveRunsThePlantAtItsBest) {
  struct Case {
    double asked;
    double production;
    double discharge;
    std::size_t warnings;
  };
  const double best_q = std::sqrt(100.0 / 0.03);
  const double best_p = 0.98 * 0.9 * 9.81 / 1000 * best_q * (100 - 0.01 * best_q * best_q);
  for (const Case& c : {Case{50, best_p, best_q, 1}, Case{30, 30, 42.1732, 0}}) {
    SCOPED_TRACE(c.asked);
    renew();
    load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() +
         "  plant:\n    P: {main_loss: [0.01], penstock_loss: [0], outlet_line: 0}\n  generator:\n" +
         generator_of(100, "production_schedule: {\"2024-01-01 00:00:00\": " + std::to_string(c.asked) + "}") +
         "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n");
    ASSERT_TRUE(run("start tarqsim /gen_mw_schedule"));
    EXPECT_NEAR(first(generator("P").sim_production), c.production, 2e-3);
    EXPECT_NEAR(first(generator("P").sim_discharge), c.discharge, 2e-3);
    EXPECT_GT(first(generator("P").sim_eff_head), 0.0);
    EXPECT_EQ(printed(3338).size(), c.warnings) << ::testing::PrintToString(printed(3338));
    if (c.warnings > 0) {
      EXPECT_NE(printed(3338)[0].find(fmt::format("up to {:.3f} MW less", c.asked - best_p)), std::string::npos)
          << printed(3338)[0];
    }
  }  // Two generators sharing the loss, each asked 30 MW, give together the
  // plant's best, not each its own best at the head the other leaves.
  renew();
  const std::string schedule = "production_schedule: {\"2024-01-01 00:00:00\": 30}";
  std::string second = generator_of(100, schedule);
  second.replace(second.find("G:"), 2, "H:");
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() +
       "  plant:\n    P: {main_loss: [0.01], penstock_loss: [0], outlet_line: 0}\n  generator:\n" +
       generator_of(100, schedule) + second +
       "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n  - {from: P, to: H}\n");
  ASSERT_TRUE(run("start tarqsim /gen_mw_schedule"));
  EXPECT_NEAR(first(generator("P", 0).sim_production) + first(generator("P", 1).sim_production), best_p, 1e-2);
  EXPECT_NEAR(first(generator("P", 0).sim_discharge) + first(generator("P", 1).sim_discharge), best_q, 1e-2);
  EXPECT_EQ(printed(3338).size(), 2u) << ::testing::PrintToString(printed(3338));
}

}  // namespace unit_limits_test

namespace unit_limits_test {

// Behind a continuous tunnel gate 2 % open (a loss of 0.01 / 0.02 x Q^2)
// the plant gives at most 0.98 x 0.9 x 9.81/1000 x Q x (100 - 0.5 Q^2) MW,
// 4.709 MW at Q = 8.165 m3/s. Asked for 12 MW it runs there in every
// sub-step, without swinging, and the shortfall is reported.
TEST_F(UnitLimits, ANearlyShutTunnelGateLetsThePlantRunOnlyAtWhatItPasses) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  tunnel:
    T: {loss_factor: 0.01, start_height: 50, end_height: 40, continuous_gate: 1,
        gate_opening_curve: {ref: 0, x: [0, 1], y: [0, 1]}, gate_opening_schedule: {"2024-01-01 00:00:00": 0.02}}
)" + tarq_test::lossless_plant() + "  generator:\n" +
       generator_of(100, "production_schedule: {\"2024-01-01 00:00:00\": 12}") + R"(connections:
  - {from: R, to: T}
  - {from: T, to: P}
  - {from: P, to: G}
)");
  ASSERT_TRUE(run("start tarqsim 20 /gen_mw_schedule"));
  const double best_q = std::sqrt(100.0 / 1.5);
  const double best_p = 0.98 * 0.9 * 9.81 / 1000 * best_q * (100 - 0.5 * best_q * best_q);
  const std::vector<double> production = points(generator("P").sim_production, 180);
  const std::vector<double> discharge = points(generator("P").sim_discharge, 180);
  for (std::size_t b = 1; b < production.size(); ++b) {
    EXPECT_NEAR(production[b], best_p, 0.01) << b;
    EXPECT_NEAR(discharge[b], best_q, 0.01) << b;
  }
  const std::vector<std::string> warnings = warnings_about("Generator G");
  ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(printed(3338));
  EXPECT_NE(warnings[0].find("could not follow its production_schedule"), std::string::npos) << warnings[0];
}

}  // namespace unit_limits_test

namespace unit_limits_test {

// Driven by discharge, a planned flow whose power passes "p_max" by 0.05 %
// at the simulated head (the heads differ from the plan's by a little)
// stands without a word, and gives "p_max", not more: a generator of 20 MW
// asked for 1.0005 x 20 / 0.865242 m3/s, a pump of 10 MW asked to lift
// 1.0005 x 10 / 1.22625 m3/s.
TEST_F(UnitLimits, APlannedFlowJustPastPMaxGivesPMax) {
  struct Case {
    const char* what;
    bool pump;
    double p_max;
    double flow;
  };
  const Case cases[] = {
      {"generator", false, 20.0, 1.0005 * 20.0 / (kMwPerM3s * 0.9 * 0.98)},
      {"pump", true, 10.0, 1.0005 * 10.0 / (kMwPerM3s / 0.8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    const std::string flow = fmt::format("{:.9f}", c.flow);
    const std::string unit = c.pump ? pump_of(c.p_max, "upflow_schedule: {\"2024-01-01 00:00:00\": " + flow + "}")
                                    : generator_of(c.p_max, "discharge_schedule: {\"2024-01-01 00:00:00\": " + flow + "}");
    load_one_unit(c.pump, unit);
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
    EXPECT_NEAR(first(c.pump ? pump("P").sim_upflow : generator("P").sim_discharge), c.flow, 1e-9);
    const double power = first(c.pump ? pump("P").sim_consumption : generator("P").sim_production);
    EXPECT_LE(power, c.p_max * (1 + 1e-5));
    EXPECT_NEAR(power, c.p_max, 1e-3);
    EXPECT_TRUE(printed(3338).empty()) << ::testing::PrintToString(printed(3338));
  }
}

}  // namespace unit_limits_test
