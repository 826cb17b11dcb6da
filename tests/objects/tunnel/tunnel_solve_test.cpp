// The Newton solve of tunnel networks, the weir law, the difference
// quotients and the plants' tunnel losses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "objects/tunnel/tunnel_losses.h"
#include "tests/objects/tunnel/tunnel_program.h"
#include "tests/objects/tunnel_model.h"
#include "tests/support/temp_dir.h"

namespace tarq_test {
namespace {

// One hour of 10 m3/s drawn from 1 Mm3 per metre lowers the level by 0.036 m.
constexpr double kDrop = 10.0 * 3600.0 / 1e6;

class TunnelSolve : public TunnelModel, public ::testing::WithParamInterface<int> {};

TEST_P(TunnelSolve, OneTunnelCarriesThePlantsFlowWithItsLoss) {
  reservoir_tunnel_plant(10.0);
  load();
  TunnelNetwork& net = network();
  net.solver_choice = GetParam();
  TARQ_solve_tunnel_network(sys, net);
  EXPECT_NEAR(net.result_flows[0], 10.0, 1e-9);
  EXPECT_NEAR(net.result_levels[0], 95.0 - kDrop, 1e-9);
  EXPECT_NEAR(net.result_pressures[static_cast<std::size_t>(net.plant_node[0])], 95.0 - kDrop - 1.0, 1e-9);
  EXPECT_NEAR(net.result_pressures[0], 95.0 - kDrop, 1e-9);
  EXPECT_EQ(sys.tunnel_solve_count, 1);
  EXPECT_GT(sys.tunnel_solve_mean, 1.0);
  EXPECT_GT(net.solve_time, 0.0);
}

INSTANTIATE_TEST_SUITE_P(EitherSolver, TunnelSolve, ::testing::Values(0, 1));

class TunnelNetworkSolve : public TunnelModel {};

TEST_F(TunnelNetworkSolve, AClosedGateDropsItsTunnel) {
  tarq_reservoir& a = reservoir("A");
  a.start_vol = 5.0;
  tarq_plant& p = plant("P");
  generator(p).discharge = constant(10.0);
  tarq_tunnel& gated = tunnel("Gated");
  gated.gate_opening_curve = openings({0.0, 1.0});
  gated.gate_opening_schedule = constant(0.0);
  tarq_tunnel& open = tunnel("Open");
  for (tarq_tunnel* t : {&gated, &open}) {
    link(a, *t);
    link(*t, p);
  }
  load();
  ASSERT_EQ(network().selected_state, 0);
  TARQ_solve_tunnel_network(sys, network());
  EXPECT_EQ(network().result_flows[0], 0.0);
  EXPECT_NEAR(network().result_flows[1], 10.0, 1e-9);
}

// The dump holds the last Newton system: tunnel entries first, then the
// nodes (A's as its level change, P's inlet as its pressure).
TEST_F(TunnelNetworkSolve, TheDumpWritesTheLastSystemAndItsSolution) {
  reservoir_tunnel_plant(10.0);
  load();
  TARQ_solve_tunnel_network(sys, network());
  const TempDir folder;
  ASSERT_TRUE(tunnel_network_dump(network(), folder.file("net.txt").c_str()));
  const std::string text = read_file(folder.file("net.txt"));
  ASSERT_EQ(text.rfind("A:\n", 0), 0u);
  const std::size_t b = text.find("\nb:\n");
  const std::size_t x = text.find("\nx:\n");
  ASSERT_NE(b, std::string::npos);
  ASSERT_NE(x, std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(b), '\n'), 4);  // header and 3 rows
  EXPECT_EQ(text.substr(x), "\nx:\n10\n-0.036\n93.964\n\n");
  EXPECT_FALSE(tunnel_network_dump(network(), folder.file("missing/net.txt").c_str()));
}

// B rises past its hrl in the first pass; the second pass stores the water
// over B's top area (20 Mm3 per metre above 100 m) with the hrl as the level
// the tunnel ends at.
TEST_F(TunnelNetworkSolve, ALevelPassingTheHrlIsSolvedAgainOverTheTopArea) {
  tarq_reservoir& a = reservoir("A");
  a.start_vol = 5.0;
  tarq_reservoir& b = reservoir("B");
  b.vol_head = curve({{0.0, 90.0}, {10.0, 100.0}, {30.0, 101.0}});
  b.start_vol = 9.99;
  b.inflow = constant(1000.0);
  tarq_tunnel& t = tunnel("T", 50.0, 40.0, 1000.0);
  link(a, t);
  link(t, b);
  load();
  TunnelNetwork& net = network();
  TARQ_solve_tunnel_network(sys, net);
  EXPECT_GT(net.overflow[1], 0.0);
  EXPECT_NEAR(net.result_levels[1], 99.99 + 1000.0 * 3600.0 / 20e6, 1e-3);
  EXPECT_LT(net.result_flows[0], 0.0);  // B stands higher: water runs back to A
}

TEST_F(TunnelNetworkSolve, ASolveThatNeverConvergesKeepsItsLastValuesAfterTwentyIterations) {
  tarq_reservoir& a = reservoir("A");
  a.start_vol = 5.0;
  tarq_plant& p = plant("P");
  // Two frictionless tunnels side by side make the system singular.
  for (const char* name : {"T1", "T2"}) {
    tarq_tunnel& t = tunnel(name, 50.0, 40.0, 0.0);
    link(a, t);
    link(t, p);
  }
  load();
  TARQ_solve_tunnel_network(sys, network());
  EXPECT_EQ(sys.tunnel_solve_count, 1);
  EXPECT_EQ(sys.tunnel_solve_mean, 20.0);
  EXPECT_EQ(network().result_flows, (std::vector<double>{0.01, 0.01}));
}

struct WeirCase {
  double up;
  double down;
  double expected;
};

class TunnelWeirFlow : public ::testing::TestWithParam<WeirCase> {};

TEST_P(TunnelWeirFlow, FollowsTheLawForTheHeadsOnEitherSide) {
  EXPECT_NEAR(tunnel_weir_flow(2.0, GetParam().up, GetParam().down, 10.0), GetParam().expected, 1e-9);
}

constexpr double kK = 2.0 * 3.132091952673165;
INSTANTIATE_TEST_SUITE_P(
    Heads, TunnelWeirFlow,
    ::testing::Values(WeirCase{14.0, 9.0, kK * 8.0},     // downstream below the sill
                      WeirCase{12.0, 12.0, 0.0},         // equal heads above the sill
                      WeirCase{10.0, 10.0, 0.0},         // both at the sill
                      WeirCase{9.0, 5.0, 0.0},           // upstream below the sill
                      WeirCase{14.0, 11.0, kK * 8.0 * std::pow(1.0 - std::pow(0.25, 1.5), 0.385)},
                      WeirCase{11.0, 14.0, -kK * 8.0 * std::pow(1.0 - std::pow(0.25, 1.5), 0.385)}));

class TunnelQuotients : public TunnelModel {};

TEST_F(TunnelQuotients, OneTunnelFollowsItsPlantAndDrainsItsReservoir) {
  reservoir_tunnel_plant(10.0);
  load();
  const tarq_tunnel& t = *network().tunnels[0];
  const tarq_plant& p = *network().plants[0];
  EXPECT_NEAR(tunnel_flow_per_plant_flow(sys, t, p), 1.0, 1e-9);
  EXPECT_NEAR(network().plant_flows[0], 10.0, 1e-12);  // restored

  std::vector<double> volumes(1, 0.0);
  TARQ_tunnel_volume_sensitivity(sys, network(), p, volumes.data());
  EXPECT_NEAR(volumes[0], -0.0036, 1e-9);

  // 0.01 Mm3 more raises the level and the pressure at the start by 0.01 m.
  double pressure = 0.0;
  EXPECT_NEAR(tunnel_flow_per_reservoir_volume(sys, t, *network().reservoirs[0], &pressure, nullptr), 0.0, 1e-9);
  EXPECT_NEAR(pressure, 1.0, 1e-6);
  EXPECT_NEAR(plant_pressure_per_reservoir_volume(sys, p, *network().reservoirs[0]), 1.0, 1e-6);
}

TEST_F(TunnelQuotients, StatesAndOpeningsChangeThePressureAtThePlant) {
  gated_beside_open(0.01);
  const tarq_tunnel& gated = tunnel_number(0);
  const tarq_tunnel& open = tunnel_number(1);
  const tarq_plant& p = *static_cast<tarq_plant*>(sys.object_tables.plants.slots[0]->object);
  load();
  TunnelNetwork& net = network();
  ASSERT_EQ(net.selected_state, 1);  // the highest state: the gate open
  // Closed, all 10 m3/s pass the other tunnel: loss 1 m instead of 0.25 m.
  EXPECT_NEAR(plant_pressure_per_state(sys, net, p, 0), -0.75, 1e-6);
  EXPECT_EQ(net.selected_state, 1);
  EXPECT_NEAR(tunnel_flow_per_gate_opening(sys, open, gated), -5.0, 1e-6);
  EXPECT_EQ(net.state_openings[1][0], 1.0);
}

// Reservoir A feeds plant P through tunnels T1 and T2 in series (0.01
// s2/m5 each); P's generator runs between 5 and 25 m3/s at its gross head.
// The pressure at T2's start falls with the square of the flow through T1,
// so the quotient shows the step taken: the room left to the largest
// discharge, or 1 m3/s when less than 1 is left.
class TunnelPressureStep : public TunnelProgram {};

TEST_F(TunnelPressureStep, ThePlantsRoomToItsLargestDischargeSetsTheStep) {
  tarq_reservoir& a = reservoir("A");
  a.start_vol = 5.0;
  tarq_tunnel& t1 = tunnel("T1", 50.0, 45.0);
  tarq_tunnel& t2 = tunnel("T2", 45.0, 40.0);
  tarq_plant& p = plant("P");
  tarq_generator& g = turbine(generator(p));
  p.gross_head = constant(50.0);
  link(a, t1);
  link(t1, t2);
  link(t2, p);
  const struct {
    double q;
    double step;
  } cases[] = {{10.0, 15.0}, {24.5, 1.0}, {26.0, 1.0}};
  for (const auto& c : cases) {
    g.discharge = constant(c.q);
    p.discharge = constant(c.q);
    load();
    const double expected = -0.01 * (2.0 * c.q + c.step) - kDrop / 10.0;
    EXPECT_NEAR(tunnel_pressure_per_plant_flow(sys, 0, 0, p, t2), expected, 1e-3) << c.q;
    EXPECT_EQ(network().plant_flows[0], c.q);  // restored
  }
}

class TunnelLosses : public TunnelModel {};

TEST_F(TunnelLosses, ASimpleNetworkUsesTheTunnelsFriction) {
  reservoir_tunnel_plant(10.0, 0.02);
  load();
  const tarq_plant& p = *network().plants[0];
  const int before = sys.tunnel_solve_count;
  EXPECT_DOUBLE_EQ(TARQ_plant_inlet_tunnel_loss(sys, p, 20.0), 8.0);
  EXPECT_DOUBLE_EQ(TARQ_plant_inlet_tunnel_loss(sys, p, -20.0), -8.0);
  EXPECT_EQ(sys.tunnel_solve_count, before);
  EXPECT_EQ(TARQ_plant_outlet_tunnel_loss(sys, p, 20.0), 0.0);
}

TEST_F(TunnelLosses, AGateLossCurveTakesTwoSolves) {
  reservoir_tunnel_plant(10.0, 0.02);
  tarq_tunnel& t = *static_cast<tarq_tunnel*>(sys.object_tables.tunnels.slots[0]->object);
  t.gate_opening_curve = openings({0.0, 1.0});
  t.gate_loss_factor_curve = std::make_unique<XY>(std::vector<double>{0.0, 1.0}, std::vector<double>{0.5, 0.01}, 0, 0);
  load();
  tarq_plant& p = *network().plants[0];
  const int before = sys.tunnel_solve_count;
  // The gate adds 0.01 to the friction; the reservoir's drawdown over the
  // step counts with the loss.
  const double loss = 0.03 * 400.0 + 20.0 * 3600.0 / 1e6;
  EXPECT_NEAR(TARQ_plant_inlet_tunnel_loss(sys, p, 20.0), loss, 1e-6);
  EXPECT_EQ(sys.tunnel_solve_count, before + 2);
  EXPECT_EQ(network().plant_flows[0], 10.0);
  sys.test_model = 1;  // the first program keeps the loaded step
  TARQ_plant_tunnel_loss_factors(sys, p, 0, 0, 20.0);
  EXPECT_NEAR(p.inlet_tunnel_loss_factor, loss / 400.0, 1e-9);
  EXPECT_EQ(p.outlet_tunnel_loss_factor, 0.0);
}

// Plant P discharges through tunnel T into reservoir B (level 95, 1 Mm3
// per metre): the flow raises the pressure below the plant.
TEST_F(TunnelLosses, BelowThePlantTheFlowRaisesThePressure) {
  tarq_reservoir& b = reservoir("B");
  b.start_vol = 5.0;
  tarq_plant& p = plant("P");
  generator(p).discharge = constant(10.0);
  tarq_tunnel& t = tunnel("T", 50.0, 40.0, 0.02);
  link(p, t);
  link(t, b);
  load();
  EXPECT_DOUBLE_EQ(TARQ_plant_outlet_tunnel_loss(sys, p, 20.0), 8.0);
  EXPECT_EQ(TARQ_plant_inlet_tunnel_loss(sys, p, 20.0), 0.0);
  // No flow, no loss: the factor's guard keeps 0 / 0 away.
  sys.test_model = 1;
  TARQ_plant_tunnel_loss_factors(sys, p, 0, 0, 0.0);
  EXPECT_EQ(p.outlet_tunnel_loss_factor, 0.0);

  t.gate_opening_curve = openings({0.0, 1.0});
  t.gate_loss_factor_curve = std::make_unique<XY>(std::vector<double>{0.0, 1.0}, std::vector<double>{0.5, 0.01}, 0, 0);
  load();
  // The gate adds 0.01 to the friction; B rises over the step with the
  // plant's water.
  EXPECT_NEAR(TARQ_plant_outlet_tunnel_loss(sys, p, 20.0), 0.03 * 400.0 + 20.0 * 3600.0 / 1e6, 1e-6);
  TARQ_plant_tunnel_loss_factors(sys, p, 0, 0, 20.0);
  EXPECT_NEAR(p.outlet_tunnel_loss_factor, (0.03 * 400.0 + 0.072) / 400.0, 1e-9);
  EXPECT_EQ(p.inlet_tunnel_loss_factor, 0.0);
}

}  // namespace
}  // namespace tarq_test
