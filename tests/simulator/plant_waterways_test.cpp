// What lies between the plants and the reservoirs in the simulator: outlet
// delays, junctions and junction gates with their split tables, creek
// intakes, and tunnel networks.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/values/xy.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_delay.h"
#include "simulator/sim_driver.h"
#include "simulator/sim_junction.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_tunnel_network.h"
#include "tests/simulator/plant_model.h"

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

// A delay line on its own: quantities 0 (the sink), 1 (in) and 2 (out),
// sub-steps of 20 s unless `lengths` says otherwise.
std::vector<double> delayed(SimDelay& delay, const std::vector<double>& inflow, std::vector<double> lengths = {}) {
  SimulatorState state;
  state.current_values.assign(3, 0.0);
  if (lengths.empty()) lengths.assign(inflow.size(), 20.0);
  state.substep_length = lengths;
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

SimDelay pure_delay(int steps) {
  SimDelay pure;
  pure.delay_steps = steps;
  pure.buffer_length = steps;
  pure.buffer.assign(static_cast<std::size_t>(steps), 0.0);
  return pure;
}

TEST(PlantDelayLine, APureDelayAndAShapeReleaseTheFlowLater) {
  SimDelay pure = pure_delay(3);
  expect_near_all(delayed(pure, {1, 2, 3, 4, 5, 0}), {0, 0, 0, 1, 2, 3}, 1e-12);
  // 4 m3/s and 5 m3/s for 20 s each are still on their way: 180 m3.
  EXPECT_NEAR(TARQ_sim_delay_water_left(pure), 180e-6, 1e-15);
  SimDelay shaped;
  shaped.shape_count = 2;
  shaped.buffer_length = 2;
  shaped.weights = {0.5, 0.5};
  shaped.buffer.assign(2, 0.0);
  expect_near_all(delayed(shaped, {4, 0, 2, 0}), {2, 2, 1, 1}, 1e-12);
  SimDelay none;
  EXPECT_EQ(delayed(none, {7, 8}), (std::vector<double>{7, 8})) << "no buffer: no delay";
}

// The water that enters in a 20-s sub-step leaves whole in a 60-s one: at a
// third of the flow.
TEST(PlantDelayLine, WaterLeavesWholeWhateverTheSubStepLengths) {
  SimDelay pure = pure_delay(1);
  expect_near_all(delayed(pure, {3, 6, 0}, {20, 60, 20}), {0, 1, 18}, 1e-12);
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

// A delay counts the sub-steps that its length covers from the start:
// with an internal step of 60 s an hour holds 3 short and 59 long ones.
TEST_F(PlantWaterways, ADelayCountsTheSubStepsItCovers) {
  struct Case {
    const char* internal_step;
    const char* unit;
    int steps;
  };
  for (const Case& c : {Case{"20", "HOUR", 360}, Case{"20", "MINUTE", 6}, Case{"60", "HOUR", 124}}) {
    renew();
    load(hourly_time(3) + "model:\n  reservoir:\n" + held_reservoir() + held_reservoir("L", 50) +
         "  plant:\n    P: {main_loss: [0], penstock_loss: [0], outlet_line: 0, time_delay: 2}\n  generator:\n" +
         flat_generator("G", "discharge_schedule: {\"2024-01-01 00:00:00\": 10, \"2024-01-01 01:00:00\": 0}") +
         "connections:\n  - {from: R, to: P}\n  - {from: P, to: G}\n  - {from: P, to: L}\n");
    sys().settings->time_delay_unit = c.unit;
    ASSERT_TRUE(run((std::string("set simtimestep ") + c.internal_step).c_str()));
    ASSERT_TRUE(run("start tarqsim /gen_m3s_schedule"));
    ASSERT_EQ(state().delays.size(), 1u);
    EXPECT_EQ(state().delays[0]->delay_steps, c.steps) << c.internal_step << " " << c.unit;
    EXPECT_EQ(state().delays[0]->buffer.size(), static_cast<std::size_t>(c.steps));
  }
  // The water of hour 0 reaches L in hour 2 (both 3 short steps and 59
  // long ones); what P takes from R leaves it at once.
  const std::vector<double> storage = points(reservoir("L").sim_storage);
  ASSERT_EQ(storage.size(), 4u);
  EXPECT_NEAR(storage[2] - storage[0], 0.0, 1e-9);
  EXPECT_NEAR(storage[3] - storage[2], 0.036, 1e-7);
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
    load(hourly_time(1) + "model:\n  reservoir:\n" + held_reservoir() + "  creek_intake:\n    C: {net_head: 100, inflow: {\"2024-01-01 00:00:00\": " +
         std::to_string(c.inflow) + R"(}}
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
)");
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

}  // namespace plant_waterways_test
