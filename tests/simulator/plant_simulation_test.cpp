// Plants and their units in the simulator: heads and flows into production
// and consumption, the head ranges and tables the build gives the units,
// the series that drive them in each mode, and the reporting of a plant
// whose production iteration does not settle.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "core/tarq_core_exception.h"
#include "simulator/sim_driver.h"
#include "simulator/sim_plant_build.h"
#include "simulator/sim_plant_records.h"
#include "tests/simulator/plant_model.h"
#include "tests/support/thrown_text.h"

namespace plant_simulation_test {

using tarq_test::expect_near_all;
using tarq_test::flat_generator;
using tarq_test::held_reservoir;
using tarq_test::hourly_time;

class PlantSimulation : public tarq_test::PlantSimModel {};

// R at 105 m (volume 5 of 10) feeds P, whose outlet line is 5 m; G draws
// 10 m3/s for an hour at 90 % and 98 %: the level falls by 0.036 m, the
// mean gross head is 100 - 0.018 m.
TEST_F(PlantSimulation, AOneHourDischargeScheduleGivesProductionAtTheMeanHead) {
  load(hourly_time(1) + R"(model:
  reservoir:
    R: {max_vol: 10, lrl: 100, hrl: 110, vol_head: {ref: 0, x: [0, 10], y: [100, 110]}, energy_value_input: 30, start_vol: 5}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 5}
  generator:
)" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: R, to: P}
  - {from: P, to: G}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  ASSERT_TRUE(generator("P").sim_production) << ::testing::PrintToString(printed(1086));
  EXPECT_NEAR(first(generator("P").sim_production), 8.650871, 2e-6);
  EXPECT_NEAR(first(generator("P").sim_eff_head), 99.9821, 1e-4);
  EXPECT_NEAR(first(generator("P").sim_discharge), 10.0, 1e-12);
  expect_near_all(points(reservoir("R").sim_storage), {5.0, 4.964}, 1e-9);
  expect_near_all(points(reservoir("R").sim_head), {105.0, 104.964}, 1e-9);
  EXPECT_EQ(points(plant("P").sim_production, 1), points(generator("P").sim_production, 1));
}

// Units at a held head of 100 m (outlet line 0, no output): the production
// a discharge needs and the consumption of a pump.
TEST_F(PlantSimulation, UnitsMeetTheirSchedulesAtAHeldHead) {
  struct Case {
    const char* what;
    const char* mode;
    std::string unit;
    double discharge;
    double production;
  };
  const Case cases[] = {
      {"9.81 MW", "/gen_mw_schedule", flat_generator("G", "production_schedule: {\"2024-01-01 00:00:00\": 9.81}"),
       9.81 / (0.98 * 0.9 * 9.81 * 100 / 1000), 9.81},
      {"0 MW", "/gen_mw_schedule", flat_generator("G", "production_schedule: {\"2024-01-01 00:00:00\": 0}"), 0, 0},
  };
  for (const Case& c : cases) {
    renew();
    load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + "  plant:\n    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}\n  generator:\n" +
         c.unit + "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n");
    ASSERT_TRUE(run((std::string("start tarqsim ") + c.mode).c_str())) << c.what;
    EXPECT_NEAR(first(generator("P").sim_discharge), c.discharge, 1e-4) << c.what;
    EXPECT_NEAR(first(generator("P").sim_production), c.production, 1e-4) << c.what;
  }
  EXPECT_NEAR(9.81 / (0.98 * 0.9 * 9.81 * 100 / 1000), 11.3379, 1e-4);
}

TEST_F(PlantSimulation, APumpConsumesTheHydraulicPowerOverItsEfficiency) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  pump:
    U: {penstock: 1, p_nom: 20, p_max: 20, turb_eff_curves: [{ref: 100, x: [0, 20], y: [80, 80]}], upflow_schedule: {"2024-01-01 00:00:00": 10}}
connections:
  - {from: R, to: P}
  - {from: P, to: U}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  EXPECT_NEAR(first(pump("P").sim_consumption), 12.2625, 1e-4);
  EXPECT_NEAR(first(pump("P").sim_upflow), 10.0, 1e-12);
  EXPECT_NEAR(first(plant("P").sim_upflow), 10.0, 1e-12);
}

// The lower head: the outlet line, never below 0, when nothing lies below;
// no production where the gross head is not positive.
TEST_F(PlantSimulation, TheOutletLineSetsTheLowerHeadAtTheSea) {
  struct Case {
    const char* outlet_line;
    double eff_head;
  };
  for (const Case& c : {Case{"-20", 100.0}, Case{"30", 70.0}}) {
    renew();
    load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + "  plant:\n    P: {main_loss: [0], penstock_loss: [0], outlet_line: " + c.outlet_line +
         "}\n  generator:\n" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
         "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n");
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
    EXPECT_NEAR(first(generator("P").sim_eff_head), c.eff_head, 1e-4) << c.outlet_line;
  }
}

TEST_F(PlantSimulation, TwoGeneratorsOnOnePenstockShareItsLoss) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() +
       "  plant:\n    P: {main_loss: [0], outlet_line: 0, penstock_loss: [0.001]}\n  generator:\n" +
       flat_generator("G1", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
       flat_generator("G2", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
       "connections:\n  - {from: R, to: P}\n  - {from: P, to: G1}\n  - {from: P, to: G2}\n");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  for (std::size_t k : {0u, 1u}) {
    EXPECT_NEAR(first(generator("P", k).sim_head_loss), 0.4, 1e-9);
    EXPECT_NEAR(first(generator("P", k).sim_eff_head), 99.6, 1e-4);
  }
  EXPECT_EQ(state().penstocks.size(), 2u);
}

// The head range of a plant from what lies above and below it.
TEST_F(PlantSimulation, TheHeadRangeBoundsTheTurbineTables) {
  struct Case {
    const char* what;
    std::string below;
    double lowest;
    double highest;
  };
  const std::string upper =
      "    R: {max_vol: 10, lrl: 100, hrl: 120, vol_head: {ref: 0, x: [0, 10], y: [100, 120]}, energy_value_input: 30, "
      "start_vol: 5}\n";
  const Case cases[] = {
      {"reservoir", "    L: {max_vol: 10, lrl: 40, hrl: 60, vol_head: {ref: 0, x: [0, 10], y: [40, 60]}, "
                    "energy_value_input: 30, start_vol: 5}\n",
       40.0, 70.0},
      {"sea", "", 50.0, 70.0},
  };
  for (const Case& c : cases) {
    renew();
    load(hourly_time(1) + "model:\n  reservoir:\n" + upper + c.below + "  plant:\n    P: {main_loss: [0], penstock_loss: [0], outlet_line: 50}\n  generator:\n" +
         flat_generator("G") + "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n" +
         (c.below.empty() ? "" : "  - {from: P, to: L}\n"));
    ASSERT_TRUE(run("start tarqsim"));
    ASSERT_EQ(state().plants.size(), 1u) << c.what;
    EXPECT_DOUBLE_EQ(state().plants[0]->min_head, c.lowest) << c.what;
    EXPECT_DOUBLE_EQ(state().plants[0]->max_head, c.highest) << c.what;
  }
  const SimTable2D& table = state().generators.at(0)->efficiency_table;
  EXPECT_DOUBLE_EQ(table.row_first, 50.0);
  EXPECT_NEAR(table.row_first + (table.rows - 1) * table.row_spacing, 77.0, 1e-9);

  // Model testing refuses such a plant before a run; the build refuses it too.
  reservoir("R").lrl = 40;
  reservoir("R").hrl = 45;
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_sim_plant_head_range(&state(), plant("P").record, 0); }),
            "Inconsistent maximum and minimum head calculated for plant P before simulation. Max: -5.000000 m, min: "
            "-10.000000 m. Check upstream and downstream objects");
}

TEST_F(PlantSimulation, TheBuildCompletesAndSamplesTheUnitCurves) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  plant:
    P: {main_loss: [0], outlet_line: 0, penstock_loss: [0.001, 0.002, 0.003]}
  generator:
    G: {penstock: 1, p_nom: 80, p_max: 80, turb_eff_curves: [{ref: 100, x: [20], y: [90]}]}
)" + flat_generator("G2", "penstock: 2") + flat_generator("G3", "penstock: 3") + R"(connections:
  - {from: R, to: P}
  - {from: P, to: G}
  - {from: P, to: G2}
  - {from: P, to: G3}
)");
  ASSERT_TRUE(run("start tarqsim"));
  const tarq_generator& g = generator("P");
  ASSERT_TRUE(g.gen_eff_curve) << "the default curve stays on the generator";
  EXPECT_EQ(g.gen_eff_curve->x(), (std::vector<double>{0, 80}));
  EXPECT_EQ(g.gen_eff_curve->y(), (std::vector<double>{100, 100}));
  const SimGenerator& unit = *state().generators.at(0);
  EXPECT_DOUBLE_EQ(unit.production_efficiency_table.value(0.0), 1.0);
  EXPECT_DOUBLE_EQ(unit.production_efficiency_table.value(100.0), 1.0);
  EXPECT_NEAR(unit.production_efficiency_table.first + (unit.production_efficiency_table.count - 1) *
                                                           unit.production_efficiency_table.spacing,
              100.0, 1e-9);
  EXPECT_NEAR(unit.efficiency_table.column_spacing, 0.001, 1e-6) << "a tenth of the one-point curve's width";
  EXPECT_NEAR(unit.efficiency_table.value(100.0, 20.0), 0.9, 1e-12);
  EXPECT_NEAR(unit.efficiency_table.value(100.0, 20.01), 0.9, 1e-9);
  ASSERT_EQ(state().penstocks.size(), 4u);
  for (const char* name : {"P main tunnel flow out", "P main tunnel pressure at end", "P penstock 1 flow out",
                           "P penstock 1 pressure at end", "P penstock 3 flow out", "P penstock 3 pressure at end"}) {
    EXPECT_GE(quantity(name), 0) << name;
  }
  EXPECT_EQ(quantity("P penstock 3 pressure at end") - quantity("P main tunnel flow out"), 7);
}

// A Pelton generator runs, at each discharge, the needle combination that
// gives the most power there. N1 (1 to 5 m3/s, 80 to 90 %) is the better
// one up to its end, N2 (2 to 10 m3/s, 70 to 85 %) alone beyond it: 81.25 %
// at 1.5, 85 % at 3, 90 % at 5, 80.83 % at 7.5 (N2's own, not a line from
// N1's end) and 85 % at 10. Where a later N2' (2 to 10, 88 to 92 %) is
// the better one inside N1's range, 4 m3/s runs at its 89 % (N1's 87.5):
// driven by that discharge the unit gives 0.981 x 4 x 0.89 x 0.98 =
// 3.4225 MW, and asked for that power it takes those 4 m3/s.
TEST_F(PlantSimulation, APeltonUnitRunsItsBestNeedleCombinationAtEachDischarge) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + tarq_test::pelton_plant());
  ASSERT_TRUE(run("start tarqsim"));
  const SimGenerator& unit = *state().generators.at(0);
  const std::vector<std::pair<double, double>> expected = {
      {1.5, 0.8125}, {3.0, 0.85}, {5.0, 0.90}, {7.5, 0.75 + 0.10 * 3.5 / 6}, {10.0, 0.85}};
  for (const auto& [q, efficiency] : expected) EXPECT_NEAR(unit.efficiency(100.0, q), efficiency, 1e-9) << q;
  EXPECT_DOUBLE_EQ(unit.production_limit, 30.0);
  EXPECT_NEAR(unit.largest_discharge(), 10.0, 1e-9);

  const double k = 9.81 * 100 / 1000;
  const double power = k * 4 * 0.89 * 0.98;
  for (const std::string& drive : std::vector<std::string>{
           "discharge_schedule: {\"2024-01-01 00:00:00\": 4}",
           "production_schedule: {\"2024-01-01 00:00:00\": " + std::to_string(power) + "}"}) {
    SCOPED_TRACE(drive);
    renew();
    std::string model = hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + tarq_test::pelton_plant(drive);
    model.replace(model.find("x: [2, 4, 10], y: [70, 75, 85]"), 30, "x: [2, 10], y: [88, 92]");
    load(model);
    ASSERT_TRUE(run(drive[0] == 'd' ? "start tarqsim /gen_m3s_schedule" : "start tarqsim /gen_mw_schedule"));
    EXPECT_NEAR(first(generator("P").sim_discharge), 4.0, 1e-4);
    EXPECT_NEAR(first(generator("P").sim_production), power, 1e-4);
  }
}

// A unit without curves is reported and gets no record (model testing
// refuses such a model before a run; the builder is called here on the
// state a run left), and the record the builder made is not filed: the
// index still finds the run's own records.
TEST_F(PlantSimulation, AUnitWithoutCurvesGetsNoRecord) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G") + R"(  pump:
    U: {penstock: 1, p_nom: 20, p_max: 20, turb_eff_curves: [{ref: 100, x: [0, 20], y: [80, 80]}]}
connections:
  - {from: R, to: P}
  - {from: P, to: G}
  - {from: P, to: U}
)");
  ASSERT_TRUE(run("start tarqsim"));
  tarq_generator& g = generator("P");
  tarq_pump& u = pump("P");
  g.turb_eff_curves.reset();
  u.turb_eff_curves.reset();
  const std::size_t quantities = state().quantity_names.size();
  EXPECT_EQ(TARQ_sim_build_generator(&state(), g, 0, 50.0, 70.0, 0.8), 4);
  EXPECT_EQ(TARQ_sim_build_pump(&state(), u, 0, 50.0, 70.0, 0.8), 4);
  ASSERT_EQ(printed(3511).size(), 2u);
  EXPECT_EQ(printed(3511)[0], "Datatype turbine efficiency curves not found for generator G. It is required for simulation.\n");
  EXPECT_EQ(printed(3511)[1], "Datatype turbine efficiency curves not found for pump U. It is required for simulation.\n");
  EXPECT_EQ(state().generators.size(), 1u);
  EXPECT_EQ(state().pumps.size(), 1u);
  EXPECT_EQ(state().generator_records.find(&g), state().generators[0].get());
  EXPECT_EQ(state().pump_records.find(&u), state().pumps[0].get());
  EXPECT_EQ(state().quantity_names.size(), quantities);
}

TEST_F(PlantSimulation, EachModeDrivesTheUnitsByItsOwnSeries) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G") + R"(  pump:
    U: {penstock: 1, p_nom: 20, p_max: 20, turb_eff_curves: [{ref: 100, x: [12], y: [80]}], committed_in: {"2024-01-01 00:00:00": 1}}
connections:
  - {from: R, to: P}
  - {from: P, to: G}
  - {from: P, to: U}
)");
  ASSERT_TRUE(run("start tarqsim /gen_mw_schedule"));
  EXPECT_TRUE(printed(1223).size() == 1u) << ::testing::PrintToString(printed(1223));
  EXPECT_EQ(printed(1223).at(0), "Datatype production_schedule not found for generator G. It is set to 0 in the simulation.\n");
  EXPECT_NEAR(first(pump("P").sim_upflow), 12.01, 1e-9) << "the committed pump runs at the end of its one point";
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  ASSERT_EQ(printed(1223).size(), 3u);
  EXPECT_EQ(printed(1223)[1], "Datatype discharge_schedule not found for generator G. It is set to 0 in the simulation.\n");
  EXPECT_EQ(printed(1223)[2], "Datatype upflow_schedule not found for pump U. It is set to 0 in the simulation.\n");
}

// A schedule the plant cannot meet (its main loss of 0.05 x Q^2 swallows
// the head at the flow the schedule needs) runs the plant at the best it
// can do: 0.98 x 0.9 x 9.81/1000 x Q x (100 - 0.05 Q^2) MW, 14.894 MW at
// Q = 25.82 m3/s. The shortfall is reported after the loop, once per unit,
// in order, naming the first failing step and its size.
TEST_F(PlantSimulation, AScheduleThePlantCannotMeetRunsItAtItsBestAndIsReported) {
  std::string document = hourly_time(8) + "model:\n  reservoir:\n" + held_reservoir() + "  plant:\n";
  for (const char* name : {"P", "Q"}) document += std::string("    ") + name + ": {outlet_line: 0, main_loss: [0.05], penstock_loss: [0]}\n";
  document += "  generator:\n" +
              flat_generator("G", "production_schedule: {\"2024-01-01 00:00:00\": 0, \"2024-01-01 05:00:00\": 44, "
                                  "\"2024-01-01 06:00:00\": 0}") +
              flat_generator("H", "production_schedule: {\"2024-01-01 00:00:00\": 0, \"2024-01-01 07:00:00\": 44}");
  document += "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n  - {from: R, to: Q}\n  - {from: Q, to: H}\n";
  load(document);
  ASSERT_TRUE(run("start tarqsim /gen_mw_schedule"));
  // On the console (3338, kind 3), not in the log alone.
  ASSERT_EQ(printed(3338).size(), 2u) << ::testing::PrintToString(printed(3338));
  EXPECT_EQ(printed(3338)[0],
            "Generator G could not follow its production_schedule 180 times from time 1/1 05:00. It gave up to 29.106 "
            "MW less, all its turbine curves, p_max, head, losses and tunnels allowed.\n");
  EXPECT_EQ(printed(3338)[1].rfind("Generator H could not follow its production_schedule 180 times from time 1/1 07:00.", 0),
            0u);
  const double best_q = std::sqrt(100.0 / 0.15);
  const double best_p = 0.98 * 0.9 * 9.81 / 1000 * best_q * (100 - 0.05 * best_q * best_q);
  EXPECT_NEAR(points(generator("P").sim_production, 8)[5], best_p, 1e-3);
  EXPECT_NEAR(points(generator("P").sim_discharge, 8)[5], best_q, 1e-3);
  EXPECT_NEAR(points(generator("Q").sim_production, 8)[7], best_p, 1e-3);
}

}  // namespace plant_simulation_test
