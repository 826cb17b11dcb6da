// What lies between the plants and the reservoirs in the simulator: outlet
// delays, junctions and junction gates with their split tables, creek
// intakes, and tunnel networks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/xy.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_arrivals.h"
#include "simulator/sim_delay.h"
#include "simulator/sim_driver.h"
#include "simulator/sim_junction.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_tunnel_network.h"
#include "tests/simulator/plant_model.h"
#include "tests/support/temp_dir.h"

namespace plant_waterways_test {

using tarq_test::expect_near_all;
using tarq_test::flat_generator;
using tarq_test::held_reservoir;
using tarq_test::hourly_time;

class PlantWaterways : public tarq_test::PlantSimModel {
 protected:
  double output(int row, const std::string& name) {
    const int q = quantity(name);
    EXPECT_GE(q, 0) << name;
    return q < 0 ? std::nan("") : state().output_rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(q));
  }
};

// A delay line on its own over one horizon step: quantities 0 (the sink),
// 1 (in) and 2 (out), sub-steps of 20 s unless `lengths` says otherwise.
std::vector<double> delayed(SimDelay& delay, const std::vector<double>& inflow, std::vector<double> lengths = {}) {
  SimulatorState state;
  state.current_values.assign(3, 0.0);
  if (lengths.empty()) lengths.assign(inflow.size(), 20.0);
  state.substep_length = lengths;
  state.substep_horizon_step.assign(lengths.size(), 0);
  delay.substep_start = TARQ_sim_substep_starts(state);
  delay.arriving.assign(lengths.size(), 0.0);
  if (delay.delay_seconds.empty()) delay.delay_seconds = {0.0};
  delay.delay_in = 1;
  delay.delay_out = 2;
  delay.target_link = 0;
  std::vector<double> out;
  for (std::size_t b = 0; b < inflow.size(); ++b) {
    std::fill(state.current_values.begin(), state.current_values.end(), 0.0);
    state.current_values[1] = inflow[b];
    TARQ_sim_delay_step(state, delay, static_cast<std::int32_t>(b));
    out.push_back(state.current_values[2]);
    EXPECT_EQ(state.current_values[0], state.current_values[2]) << "the delayed flow reaches its target";
  }
  return out;
}

SimDelay pure_delay(double seconds) {
  SimDelay pure;
  pure.delay_seconds = {seconds};
  return pure;
}

TEST(PlantDelayLine, APureDelayAndAShapeReleaseTheFlowLater) {
  SimDelay pure = pure_delay(60);
  expect_near_all(delayed(pure, {1, 2, 3, 4, 5, 0}), {0, 0, 0, 1, 2, 3}, 1e-12);
  // 4 m3/s and 5 m3/s for 20 s each are still on their way: 180 m3.
  EXPECT_NEAR(TARQ_sim_delay_water_left(pure), 180e-6, 1e-15);
  SimDelay shaped;
  shaped.shape_count = 2;
  shaped.weights = {0.5, 0.5};
  expect_near_all(delayed(shaped, {4, 0, 2, 0}), {2, 2, 1, 1}, 1e-12);
  SimDelay none;
  EXPECT_EQ(delayed(none, {7, 8}), (std::vector<double>{7, 8})) << "no delay: the flow passes at once";
}

// A delay is a time: the water of a 20-s sub-step leaves 20 s later, spread
// over the sub-steps that time overlaps; water is kept whatever their
// lengths (3 x 20 + 6 x 60 = 5 x 60 + 6 x 20 m3).
TEST(PlantDelayLine, WaterLeavesWholeWhateverTheSubStepLengths) {
  SimDelay pure = pure_delay(20);
  expect_near_all(delayed(pure, {3, 6, 0}, {20, 60, 20}), {0, 5, 6}, 1e-12);
  EXPECT_EQ(TARQ_sim_delay_water_left(pure), 0.0);
}
// The shape points of the horizon steps come from the steps' start
// offsets, never past the shape's last point: four 15-minute steps, then
// hourly ones, under a 3-hour shape of four points (a point every 45 min).
TEST(PlantDelayLine, ShapePointsFollowTheStepsStartOffsets) {
  SimulatorState state;
  state.horizon_steps = 7;
  state.step_seconds = {900, 900, 900, 900, 3600, 3600, 3600};
  state.substeps_per_step = {45, 45, 45, 45, 180, 180, 180};
  const XY shape(std::vector<double>{0, 1, 2, 3}, std::vector<double>{1, 2, 3, 4}, 4, 0);
  const std::vector<double> weights = TARQ_sim_shape_weights(state, shape);
  ASSERT_EQ(weights.size(), 4u * 45 + 2 * 180) << "the steps starting within the 3 hours";
  const double total = 45 * (1 + 1 + 1 + 2) + 180 * (2 + 3);
  EXPECT_DOUBLE_EQ(weights.front(), 1 / total);
  EXPECT_DOUBLE_EQ(weights[3 * 45], 2 / total) << "step 3 starts at 45 min: point 1";
  EXPECT_DOUBLE_EQ(weights.back(), 3 / total) << "step 5 starts at 2 h: point 2";
  EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 1.0, 1e-12);

  state.horizon_steps = 3;
  state.step_seconds = {3600, 3600, 3600};
  state.substeps_per_step = {180, 180, 180};
  const XY equal(std::vector<double>{0, 1, 2}, std::vector<double>{1, 1, 2}, 4, 0);
  const std::vector<double> hourly = TARQ_sim_shape_weights(state, equal);
  ASSERT_EQ(hourly.size(), 360u) << "two hourly steps start within 2 hours";
  EXPECT_DOUBLE_EQ(hourly.back(), 1.0 / 360) << "one point per hour";
}

// A plant's "time_delay" is read as the optimisation reads it: in the unit
// of "time_delay_unit" (whole time steps by default), in whole units of the
// time axis, then laid out in time, whatever the internal step. On hourly
// steps a delay of 2 is two hours in steps or hours, and none in minutes
// (less than one step, as the optimisation has it).
TEST_F(PlantWaterways, ADelayIsReadInTheOptimisersUnitAndLastsItsTime) {
  struct Case {
    const char* internal_step;
    const char* unit;
    double seconds;
  };
  for (const Case& c : {Case{"20", "TIME_STEP_LENGTH", 7200}, Case{"20", "HOUR", 7200}, Case{"20", "MINUTE", 0},
                        Case{"60", "HOUR", 7200}, Case{"45", "TIME_STEP_LENGTH", 7200}}) {
    SCOPED_TRACE(std::string(c.internal_step) + " " + c.unit);
    renew();
    load(hourly_time(3) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("L", 50) +
         "  plant:\n    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0, time_delay: 2}\n  generator:\n" +
         flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10, \"2024-01-01 01:00:00\": 0}") +
         "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n  - {from: P, to: L}\n");
    sys().settings->time_delay_unit = c.unit;
    ASSERT_TRUE(run((std::string("set simtimestep ") + c.internal_step).c_str()));
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
    ASSERT_EQ(state().delays.size(), 1u);
    EXPECT_EQ(state().delays[0]->delay_seconds, std::vector<double>(3, c.seconds));
    // The water of hour 0 (0.036 Mm3) reaches L as long after as the delay
    // lasts, whatever the sub-steps; what P takes from R leaves it at once.
    const std::vector<double> storage = points(reservoir("L").sim_storage);
    ASSERT_EQ(storage.size(), 4u);
    const double hours = c.seconds / 3600;
    EXPECT_NEAR(storage[3] - storage[0], 0.036, 1e-7);
    EXPECT_NEAR(storage[1] - storage[0], 0.036 * std::max(0.0, 1 - hours), 1e-7);
    EXPECT_NEAR(plant("P").sim_delayed_water_vol, 0.0, 1e-12);
  }
}

// A junction gate passes the whole flow through the open tunnel, with the
// pressure of that side.
TEST_F(PlantWaterways, AJunctionGateSchedulePassesTheFlowThroughOneTunnel) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir("A", 100) + held_reservoir("B", 120) + R"(  junction_gate:
    JG: {loss_factor_1: 0.01, loss_factor_2: 0.02, schedule: {"2024-01-01 00:00:00": 2}}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: A, to: JG}
  - {from: B, to: JG}
  - {from: JG, to: P}
  - {from: P, to: G}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  EXPECT_NEAR(output(0, "JG flow 1"), 0.0, 1e-12);
  EXPECT_NEAR(output(0, "JG flow 2"), 10.0, 1e-12);
  EXPECT_NEAR(output(0, "JG pressure height"), 120 - 0.02 * 100, 1e-6);
  // The first sub-step still sees the pressure of the reset, B's level.
  EXPECT_NEAR(first(generator("P").sim_eff_head), 118.0 + 2.0 / 180, 1e-4);
}

// Reservoir R and creek intake C (its attributes `creek` besides a net
// head of 100 m) join at junction J (R at input 0, C at input 1, where a
// creek intake may stand) above plant P, whose unit G discharges 10 m3/s.
std::string creek_model(int hours, const std::string& creek) {
  return hourly_time(hours) + "model:\n  reservoir:\n" + held_reservoir() + "  creek_intake:\n    C: {net_head: 100, " +
         creek + R"(}
  junction:
    J: {loss_factor_1: 0.01, loss_factor_2: 0.01}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: R, to: J}
  - {from: C, to: J}
  - {from: J, to: P}
  - {from: P, to: G}
)";
}

// A creek intake (at input 1, where it may stand) passes at most its
// inflow; the reservoir at the other input gives the rest and sets the
// pressure. What the creek cannot pass on spills to the sea, joining what
// else flows there.
TEST_F(PlantWaterways, ACreekIntakePassesAtMostItsInflow) {
  struct Case {
    double inflow;
    double q2;
    double spill;
  };
  for (const Case& c : {Case{3, 3, 0}, Case{8, 5, 3}}) {
    renew();
    load(creek_model(1, "inflow: {\"2024-01-01 00:00:00\": " + std::to_string(c.inflow) + "}"));
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
    const double q1 = 10 - c.q2;
    EXPECT_NEAR(first(junction("J").sim_tunnel_flow_1), q1, 1e-6) << c.inflow;
    EXPECT_NEAR(first(junction("J").sim_tunnel_flow_2), c.q2, 1e-6) << c.inflow;
    EXPECT_NEAR(first(junction("J").sim_pressure_height), 100 - 0.01 * q1 * q1, 1e-5) << c.inflow;
    EXPECT_NEAR(first(creek("C").sim_inflow), c.inflow, 1e-12);
    EXPECT_NEAR(first(creek("C").sim_pressure_height), 100.0, 1e-6) << "R's level";
    EXPECT_NEAR(output(0, "ocean volume"), 10 + c.spill, 1e-6) << "the plant's and the creek's water";
    EXPECT_NEAR(second(reservoir("R").sim_storage), 500000 - q1 * 0.0036, 1e-6);
  }
}

// In the inflow mode a creek intake's percentage not given at a step
// derives no share of the inflow there, as a percentage of 0 does: never
// the value that marks it.
TEST_F(PlantWaterways, ACreekIntakesPercentageNotGivenDerivesNoShare) {
  std::vector<double> second_flows;
  for (const char* percentage : {"0", ".nan"}) {
    renew();
    load(creek_model(2, "inflow: {\"2024-01-01 00:00:00\": 8}, inflow_percentage: {\"2024-01-01 00:00:00\": 50, "
                        "\"2024-01-01 01:00:00\": " +
                            std::string(percentage) + "}"));
    reservoir("R").sim_volume_schedule = hourly({500000, 500000, 500000});
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule /inflow")) << percentage;
    const double q1 = second(junction("J").sim_tunnel_flow_1);
    const double q2 = second(junction("J").sim_tunnel_flow_2);
    EXPECT_NEAR(q1 + q2, 10.0, 1e-6) << percentage;
    second_flows.push_back(q2);
  }
  EXPECT_NEAR(second_flows[1], second_flows[0], 1e-9);
}

// A plant discharging into a junction delivers into a flow of its own: the
// junction takes that as the plant's tunnel flow, whatever else drains to
// the sea, and the pressure comes through the other tunnel.
TEST_F(PlantWaterways, APlantAboveAJunctionKeepsItsOwnFlow) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir("U", 150) + held_reservoir() + R"(  junction:
    J: {loss_factor_1: 0.01, loss_factor_2: 0.01}
  plant:
    P1: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
    P2: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
    P3: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G1", "discharge_schedule: {\"2024-01-01 00:00:00\": 4}") +
       flat_generator("G2", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
       flat_generator("G3", "discharge_schedule: {\"2024-01-01 00:00:00\": 6}") + R"(connections:
  - {from: U, to: P1}
  - {from: P1, to: J}
  - {from: R, to: J}
  - {from: J, to: P2}
  - {from: R, to: P3}
  - {from: P1, to: G1}
  - {from: P2, to: G2}
  - {from: P3, to: G3}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  EXPECT_NEAR(first(junction("J").sim_tunnel_flow_1), 4.0, 1e-9) << "P3's water to the sea is not P1's";
  EXPECT_NEAR(first(junction("J").sim_tunnel_flow_2), 6.0, 1e-9);
  EXPECT_NEAR(first(junction("J").sim_pressure_height), 100 - 0.01 * 36, 1e-6);
  EXPECT_NEAR(first(generator("P2").sim_eff_head), 100 - 0.01 * 36 + 0.36 / 180, 1e-6) << "the reset pressure first";
  EXPECT_NEAR(second(reservoir("R").sim_storage), 500000 - 12 * 0.0036, 1e-6) << "6 through J, 6 through P3";
}

// The split table's dH axis: from a range that starts below 0 it is
// widened and shifted so that one point lies on 0.
TEST_F(PlantWaterways, ASplitTableHasAPointOnEqualHeads) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir("A", 95) + held_reservoir("B", 117.3) + R"(  junction:
    J: {loss_factor_1: 0.01, loss_factor_2: 0.04}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: A, to: J}
  - {from: B, to: J}
  - {from: J, to: P}
  - {from: P, to: G}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  ASSERT_EQ(state().junctions.size(), 1u);
  const SimJunction& j = *state().junctions[0];
  const SimTable2D& table = j.split_table;
  EXPECT_LT(table.column_first, 0.0);
  int on_zero = 0;
  for (int c = 0; c < table.columns; ++c) on_zero += std::abs(table.column_first + c * table.column_spacing) < 1e-9;
  EXPECT_EQ(on_zero, 1);
  EXPECT_DOUBLE_EQ(table.row_first, 0.0);
  EXPECT_DOUBLE_EQ(table.row_first + (table.rows - 1) * table.row_spacing, 100.0) << "G's largest discharge";
  EXPECT_NEAR(table.value(10.0, 0.0), 20.0 / 3, 1e-6) << "k1 q1^2 = k2 q2^2";
  EXPECT_NEAR(j.max_pressure, 118.3, 1e-9);
}

// Junctions above a plant are built from the plant up; a creek intake at a
// junction's input is built just before that junction.
TEST_F(PlantWaterways, JunctionsInSeriesAreBuiltFromThePlantUp) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir("R2") + held_reservoir("R3") + R"(  creek_intake:
    C: {net_head: 100, inflow: {"2024-01-01 00:00:00": 2}}
  junction:
    J1: {loss_factor_1: 0.01, loss_factor_2: 0.01}
    J2: {loss_factor_1: 0.01, loss_factor_2: 0.01}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: J2, to: J1}
  - {from: R3, to: J1}
  - {from: R2, to: J2}
  - {from: C, to: J2}
  - {from: J1, to: P}
  - {from: P, to: G}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  ASSERT_EQ(state().junctions.size(), 2u);
  EXPECT_STREQ(state().junctions[0]->junction->name, "J1");
  EXPECT_STREQ(state().junctions[1]->junction->name, "J2");
  EXPECT_LT(quantity("J1 flow out"), quantity("Creek C pressure height"));
  EXPECT_LT(quantity("Creek C inflow"), quantity("J2 pressure height"));
  const double total = first(junction("J1").sim_tunnel_flow_1) + first(junction("J1").sim_tunnel_flow_2);
  EXPECT_NEAR(total, 10.0, 1e-9);
  EXPECT_NEAR(first(junction("J2").sim_tunnel_flow_1) + first(junction("J2").sim_tunnel_flow_2),
              first(junction("J1").sim_tunnel_flow_1), 1e-9);
}

TEST_F(PlantWaterways, ATunnelCarriesThePlantsFlowWithItsLoss) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  tunnel:
    T: {loss_factor: 0.01, start_height: 50, end_height: 40, gate_opening_curve: {ref: 0, x: [0, 1], y: [0, 1]}}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") + R"(connections:
  - {from: R, to: T}
  - {from: T, to: P}
  - {from: P, to: G}
)");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  EXPECT_NEAR(first(tunnel("T").sim_flow), 10.0, 1e-6);
  EXPECT_NEAR(first(tunnel("T").sim_end_pressure), 99.0, 1e-3);
  EXPECT_NEAR(first(generator("P").sim_eff_head), 99.0, 1e-3);
  EXPECT_NEAR(second(reservoir("R").sim_storage), 500000 - 0.036, 1e-6) << "the tunnel draws on R";
  ASSERT_EQ(printed(3336).size(), 1u);
  EXPECT_EQ(printed(3336)[0],
            "Tunnel T has a gate_opening_curve, but no gate_opening_schedule has been set. Tunnel is assumed to be open "
            "in simulation.\n");  EXPECT_EQ(TARQ_run_simulation(&sys(), 0), 2) << "the tunnel's diagnosis is the run's status";
  EXPECT_EQ(printed(3336).size(), 2u);
}

// The first solve before the model test: a flagged production schedule
// becomes a discharge at the middle curve's head and best efficiencies.
TEST_F(PlantWaterways, TheFirstNetworkSolveTakesTheScheduledProductionAsDischarge) {
  load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  tunnel:
    T: {loss_factor: 0.01, start_height: 50, end_height: 40}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
    G: {penstock: 1, p_nom: 200, p_max: 200, turb_eff_curves: [{ref: 100, x: [10, 50, 90], y: [80, 90, 85]}],
        gen_eff_curve: {ref: 0, x: [0, 200], y: [98, 98]}, production_schedule: {"2024-01-01 00:00:00": 50}}
connections:
  - {from: R, to: T}
  - {from: T, to: P}
  - {from: P, to: G}
)");
  state().owner = &sys();
  TARQ_sim_first_network_solve(sys(), state(), 0);
  ASSERT_EQ(sys().tunnel_networks.size(), 1u);
  EXPECT_NEAR(sys().tunnel_networks[0]->plant_flows[0], 57.787, 1e-3);
  EXPECT_NEAR(sys().tunnel_networks[0]->step_seconds, 20.0, 1e-12);
}

// A first schedule point without a value is no schedule there, though its
// flag is set: the first solve takes the next schedule, or no flow, never
// the value that marks it.
TEST_F(PlantWaterways, TheFirstNetworkSolvePassesOverAScheduleWithoutAFirstValue) {
  const std::string start = "{\"2024-01-01 00:00:00\": ";
  for (const auto& [schedules, flow] :
       {std::pair{"production_schedule: " + start + ".nan}, production_schedule_flag: " + start +
                      "1}, discharge_schedule: " + start + "12}",
                  12.0},
        std::pair{"discharge_schedule: " + start + ".nan}, discharge_schedule_flag: " + start + "1}", 0.0}}) {
    renew();
    load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + R"(  tunnel:
    T: {loss_factor: 0.01, start_height: 50, end_height: 40}
  plant:
    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0}
  generator:
)" + flat_generator("G", schedules) + R"(connections:
  - {from: R, to: T}
  - {from: T, to: P}
  - {from: P, to: G}
)");
    state().owner = &sys();
    TARQ_sim_first_network_solve(sys(), state(), 0);
    ASSERT_EQ(sys().tunnel_networks.size(), 1u);
    EXPECT_NEAR(sys().tunnel_networks[0]->plant_flows[0], flow, 1e-9) << schedules;
  }
}

// A tunnel gate that is not continuous stands open or closed (at the
// openings of its curve, 0 and 1 here; without a curve only open) in every
// step alike: a schedule asking 0.3 of it is refused, naming the tunnel,
// the value and the step, whether in the first step or a later one, and
// nothing is simulated. A continuous gate follows 0.3.
TEST_F(PlantWaterways, ATunnelGateThatIsNotContinuousStandsOpenOrClosed) {
  struct Case {
    const char* what;
    const char* gate;
    const char* schedule;
    const char* refused_at;  // null: simulated
  };
  const char* curve = "gate_opening_curve: {ref: 0, x: [0, 1], y: [0, 1]}, ";
  const Case cases[] = {
      {"0.3 in the first step", curve, R"({"2024-01-01 00:00:00": 0.3})", "to 0.3 at 1/1 00:00"},
      {"0.3 in a later step", curve, R"({"2024-01-01 00:00:00": 1, "2024-01-01 02:00:00": 0.3})", "to 0.3 at 1/1 02:00"},
      {"closed, then open", curve, R"({"2024-01-01 00:00:00": 0, "2024-01-01 02:00:00": 1})", nullptr},
      {"closed without a curve", "", R"({"2024-01-01 00:00:00": 0})", "to 0 at 1/1 00:00"},
      {"0.3 of a continuous gate", "continuous_gate: 1, gate_opening_curve: {ref: 0, x: [0, 1], y: [0, 1]}, ",
       R"({"2024-01-01 00:00:00": 0.3})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    load(hourly_time(3) + "model:\n  reservoir:\n" + held_reservoir() + "  tunnel:\n    T: {loss_factor: 0.01, " +
         "start_height: 50, end_height: 40, " + c.gate + "gate_opening_schedule: " + c.schedule + "}\n" +
         tarq_test::lossless_plant() + "  generator:\n" +
         flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
         "connections:\n  - {from: R, to: T}\n  - {from: T, to: P}\n  - {from: P, to: G}\n");
    const bool ran = run("start tarqsim /gen_m3s_schedule");
    if (c.refused_at == nullptr) {
      EXPECT_TRUE(ran) << ::testing::PrintToString(printed(3535));
      EXPECT_TRUE(tunnel("T").sim_flow);
      continue;
    }
    EXPECT_FALSE(ran);
    EXPECT_FALSE(tunnel("T").sim_flow) << "nothing is simulated";
    ASSERT_EQ(printed(3535).size(), 1u) << ::testing::PrintToString(printed(3535));
    EXPECT_EQ(printed(3535)[0].rfind(std::string("The simulator cannot set the gate of tunnel T ") + c.refused_at, 0), 0u)
        << printed(3535)[0];
  }
  // The continuous gate's loss is the friction over the opening, 0.01 / 0.3 x 100.
  EXPECT_NEAR(first(tunnel("T").sim_end_pressure), 100.0 - 0.01 / 0.3 * 100, 1e-3);
}

// One scenario's refused gate opening is its own: scenario S2 asks 0.3 of a
// gate that stands only open or closed and is not simulated, with its
// message; S1 and S3 are (they were stopped with it). The command answers
// with the worst status, and the writers of simulated results write S1's
// and S3's files and name S2 as not simulated.
TEST_F(PlantWaterways, ARefusedGateOpeningStopsItsOwnScenarioOnly) {
  const tarq_test::TempDir folder;
  const tarq_test::ScopedCwd cwd(folder.path());
  std::string scenarios = "  scenario:\n";
  for (int s = 1; s <= 3; ++s) {
    scenarios += "    S" + std::to_string(s) + ": {" + (s > 1 ? "scenario_id: " + std::to_string(s) + ", " : "") +
                 "probability: {\"2024-01-01 00:00:00\": " + (s == 3 ? "0.34" : "0.33") + "}}\n";
  }
  load(hourly_time(3) + "model:\n" + scenarios + "  reservoir:\n" + held_reservoir() +
       "  tunnel:\n    T: {loss_factor: 0.01, start_height: 50, end_height: 40, gate_opening_curve: {ref: 0, x: [0, 1], "
       "y: [0, 1]}, gate_opening_schedule: {\"         Scenario #\": \"   1   2   3\", \"2024-01-01 00:00:00\": "
       "\"   1 0.3   1\"}}\n" +
       tarq_test::lossless_plant() + "  generator:\n" +
       flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
       "connections:\n  - {from: R, to: T}\n  - {from: T, to: P}\n  - {from: P, to: G}\n");
  ASSERT_EQ(sys().scenarios.size(), 3u);
  EXPECT_FALSE(run("start tarqsim /gen_m3s_schedule"));
  ASSERT_EQ(printed(3535).size(), 1u) << ::testing::PrintToString(printed(3535));
  EXPECT_EQ(printed(3535)[0].rfind("The simulator cannot set the gate of tunnel T to 0.3 at 1/1 00:00", 0), 0u)
      << printed(3535)[0];
  EXPECT_NE(printed(3535)[0].find("S2"), std::string::npos) << printed(3535)[0];
  EXPECT_EQ(sys().sim_scenarios_simulated, (std::vector<char>{1, 0, 1}));
  ASSERT_TRUE(tunnel("T").sim_flow);
  EXPECT_NEAR(tunnel("T").sim_flow->get_value(0, 0), 10.0, 1e-6);
  EXPECT_NEAR(tunnel("T").sim_flow->get_value(0, 2), 10.0, 1e-6);

  ASSERT_TRUE(run("save tarqsimseries sim"));
  EXPECT_TRUE(std::filesystem::exists("sim_0001.ser"));
  EXPECT_FALSE(std::filesystem::exists("sim_0002.ser"));
  EXPECT_TRUE(std::filesystem::exists("sim_0003.ser"));
  ASSERT_FALSE(printed(3331).empty());
  EXPECT_EQ(printed(3331).back(),
            "Skipping command save tarqsimseries because: the last simulation did not run scenario 2; nothing is "
            "written for it.\n");
}

// A river below plant P carries what flows into it: with a reservoir U
// above, U makes up what P's 10 m3/s leave of the 15 m3/s schedule; where
// P alone gives more than the schedule (8), or no reservoir above makes up
// the rest, the river carries what it gets and says so. L receives every
// drop in every case.
TEST_F(PlantWaterways, ARiverOnAScheduleBelowAPlantCountsWhatFlowsIn) {
  struct Case {
    const char* what;
    bool reservoir_above;
    double schedule;
    double carried;
    bool warned;
  };
  const Case cases[] = {
      {"the reservoir above makes up the rest", true, 15, 15, false},
      {"the plant gives more than the schedule", true, 8, 10, true},
      {"no reservoir above", false, 15, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renew();
    load(hourly_time(2) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("U", 80) +
         held_reservoir("L", 50) + "  river:\n    W: {upstream_elevation: 80, flow_schedule: {\"2024-01-01 00:00:00\": " +
         std::to_string(c.schedule) + "}}\n" + tarq_test::lossless_plant(80) + "  generator:\n" +
         flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
         "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n  - {from: P, to: W}\n  - {from: W, to: L}\n" +
         (c.reservoir_above ? "  - {from: U, to: W}\n" : ""));
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule")) << ::testing::PrintToString(printed(3535));
    expect_near_all(points(river("W").sim_flow, 2), {c.carried, c.carried}, 1e-9);
    const std::vector<double> l = points(reservoir("L").sim_storage);
    const std::vector<double> u = points(reservoir("U").sim_storage);
    EXPECT_NEAR(l[2] - l[0], c.carried * 0.0072, 1e-7);
    EXPECT_NEAR(u[0] - u[2], (c.carried - 10) * 0.0072 * (c.reservoir_above ? 1 : 0), 1e-7);
    std::vector<std::string> misses;
    for (const std::string& text : printed(3338)) {
      if (text.rfind("River W could not carry its flow_schedule 360 times from time 1/1 00:00.", 0) == 0) misses.push_back(text);
    }
    EXPECT_EQ(misses.size(), c.warned ? 1u : 0u) << ::testing::PrintToString(printed(3338));
  }
}

// On 15-minute steps a plant's "time_delay" of 2 is two steps, as the
// optimisation reads it: the 0.009 Mm3 let out in the first quarter hour
// reach L between 30 and 45 minutes, on sub-steps of any length.
TEST_F(PlantWaterways, OnQuarterHourStepsADelayOfTwoIsHalfAnHour) {
  for (const char* internal_step : {"20", "70"}) {
    SCOPED_TRACE(internal_step);
    renew();
    load(R"(time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-01 02:00:00"
  timeunit: minute
  timeresolution: {"2024-01-01 00:00:00": 15}
model:
  reservoir:
)" + held_reservoir() + held_reservoir("L", 50) +
         "  plant:\n    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0, time_delay: 2}\n  generator:\n" +
         flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10, \"2024-01-01 00:15:00\": 0}") +
         "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n  - {from: P, to: L}\n");
    ASSERT_TRUE(run((std::string("set simtimestep ") + internal_step).c_str()));
    ASSERT_TRUE(run("start tarqsim 900 /gen_m3s_schedule"));
    const std::vector<double> l = points(reservoir("L").sim_storage);
    ASSERT_EQ(l.size(), 9u);
    for (std::size_t k = 1; k < l.size(); ++k) EXPECT_NEAR(l[k] - l[0], k < 3 ? 0.0 : 0.009, 1e-7) << k;
    EXPECT_EQ(plant("P").sim_delayed_water_vol, 0.0);
  }
}

// Water still in a plant's outlet delay into a reservoir when the horizon
// ends is reported in the plant's "sim_delayed_water_vol" (an attribute
// after every other, so that no index moves): with a delay of 2 hours,
// two of three hours' 0.036 Mm3 are on their way, and R's water is all
// accounted for.
TEST_F(PlantWaterways, WaterLeftInAPlantsOutletDelayIsReportedInTransit) {
  load(hourly_time(3) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("L", 50) +
       tarq_test::lossless_plant(0, "time_delay: 2") + "  generator:\n" +
       flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10}") +
       "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n  - {from: P, to: L}\n");
  ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
  const std::vector<double> r = points(reservoir("R").sim_storage);
  const std::vector<double> l = points(reservoir("L").sim_storage);
  EXPECT_NEAR(l[3] - l[0], 0.036, 1e-7);
  EXPECT_NEAR(plant("P").sim_delayed_water_vol, 0.072, 1e-12);
  EXPECT_NEAR(r[0] - r[3], (l[3] - l[0]) + plant("P").sim_delayed_water_vol, 1e-7);
  // Added after the catalogue's blocks: no earlier public index moved.
  EXPECT_EQ(TarqGetAttributeIndex(lib, "plant", "sim_delayed_water_vol"), 1492);
}

}  // namespace plant_waterways_test
