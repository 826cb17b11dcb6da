// Loading tunnel networks per time step: the state table and the choice of
// the state, the connectivity of plants, the gate positions read back from
// results, the plants' scheduled flows and the write-back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/values/xyn.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "records/gate/gate.h"
#include "records/tunnel/interlock_constraint.h"
#include "tests/objects/tunnel_model.h"

namespace tarq_test {
namespace {

// Checks what a tunnel network holds once a time step is loaded: the combination of gate positions
// selected, the flows and volumes taken over from plants and reservoirs, and the results written
// back to the tunnels. Tests link a small model in the inherited system object, then load a step,
// either from the model input through load() or from results through
// TARQ_tunnel_network_set_time_step. Linking comes before load(), which creates the networks and
// then builds them. Several tests change a schedule or constraint afterwards and look at the same
// network again, so the order of steps inside them matters.
class TunnelSteps : public TunnelModel {
 protected:
  // Reservoir A feeding plant P (10 m3/s) through the tunnels named, each
  // with the gate openings given (none: ungated).
  std::vector<tarq_tunnel*> gated_tunnels(const std::vector<std::vector<double>>& gates) {
    tarq_reservoir& a = reservoir("A");
    // Half of the 10 Mm3 between 90 m and 100 m puts A at level 95.
    a.start_vol = 5.0;
    tarq_plant& p = plant("P");
    generator(p).discharge = constant(10.0);
    std::vector<tarq_tunnel*> tunnels;
    for (std::size_t i = 0; i < gates.size(); ++i) {
      tarq_tunnel& t = tunnel("T" + std::to_string(i + 1));
      // The curve's x values are the position numbers 0, 1, 2 and so on. An empty list leaves the
      // tunnel without a curve, which makes it ungated.
      if (!gates[i].empty()) t.gate_opening_curve = openings(gates[i]);
      link(a, t);
      link(t, p);
      tunnels.push_back(&t);
    }
    return tunnels;
  }
  // Runs a load function on network 0 at step t, scenario 0, and turns its outcome into text, so
  // that a test can compare the message or the absence of an exception with one EXPECT_EQ.
  // Exceptions of other types pass through and fail the test.
  std::string thrown(void (*f)(tarq_sys&, TunnelNetwork&, int, int), int t) {
    try {
      f(sys, network(), t, 0);
    } catch (const TarqCoreException& e) {
      return e.what();
    }
    return "no exception";
  }
  const std::vector<std::string>& printed(int number) { return TARQ_mess_find_type(&sys, number)->printed_texts; }
};

TEST_F(TunnelSteps, StatesCountTheLastGatedTunnelFastest) {
  gated_tunnels({{0.0, 1.0}, {}, {0.0, 0.5, 1.0}});
  load();
  const TunnelNetwork& net = network();
  // Two positions times one for the ungated tunnel times three gives 6 states.
  ASSERT_EQ(net.state_count, 6);
  // State 4 is 1 * 3 + 1: the first gate at position 1, the third at position 1. The ungated
  // tunnel stays at position 0 and counts as fully open, hence its opening of 1.0 below.
  EXPECT_EQ(net.state_positions[4], (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(net.state_openings[4], (std::vector<double>{1.0, 1.0, 0.5}));
  EXPECT_EQ(net.state_openings[2], (std::vector<double>{0.0, 1.0, 1.0}));
  EXPECT_EQ(net.selected_state, 5);  // the highest allowed state
}

TEST_F(TunnelSteps, AScheduledPositionRulesTheState) {
  std::vector<tarq_tunnel*> t = gated_tunnels({{0.0, 1.0}, {0.0, 0.5, 1.0}});
  // The schedule holds position numbers, not openings. States 1 and 4 have the second gate at
  // position 1, and the higher one, 1 * 3 + 1 = 4, is taken.
  t[1]->gate_opening_schedule = constant(1.0);  // position 1: opening 0.5
  load();
  EXPECT_EQ(network().selected_state, 4);
}

TEST_F(TunnelSteps, TheIncrementalDescriptionKeepsTheSelectedStateOrFails) {
  std::vector<tarq_tunnel*> t = gated_tunnels({{0.0, 1.0}, {}});
  load();
  ASSERT_EQ(network().selected_state, 1);
  // From here on the state selected by the load above is the one state allowed, so the load has to
  // come before this line.
  sys.settings->plant_code = 2;
  EXPECT_FALSE(tunnel_network_state_allowed(sys, 0, 0, network(), 0));
  EXPECT_TRUE(tunnel_network_state_allowed(sys, 0, 0, network(), 1));
  // The schedule now asks for state 0 while the incremental description holds on to state 1. No
  // state meets both, so the build throws.
  t[0]->gate_opening_schedule = constant(0.0);
  EXPECT_EQ(thrown(&TARQ_build_tunnel_networks, 0),
            "No allowed tunnel states forund for tunnel network 0 for time step 0 in scenario 0");
}

TEST_F(TunnelSteps, InterlocksKeepOneGroupOpenAndTheOtherClosed) {
  std::vector<tarq_tunnel*> t = gated_tunnels({{0.0, 0.5, 1.0}, {0.0, 0.5, 1.0}});
  auto constraint = std::make_unique<tarq_interlock_constraint>("I");
  constraint->first_group = {t[0]};
  constraint->second_group = {t[1]};
  sys.interlock_constraints.push_back(std::move(constraint));
  load();
  // Both gates have three positions and the second counts fastest, so a pair of positions maps to
  // state first * 3 + second.
  const auto allowed = [&](int first, int second) {
    return tunnel_network_state_allowed(sys, 0, 0, network(), first * 3 + second);
  };
  EXPECT_TRUE(allowed(2, 0));   // first open, second closed
  EXPECT_TRUE(allowed(0, 1));   // first closed, second partly open
  EXPECT_FALSE(allowed(1, 1));  // both partly open
  EXPECT_FALSE(allowed(0, 0));  // both closed
  // States 8 and 7 have both gates at least partly open and are refused, which leaves 6 as the
  // highest allowed state.
  EXPECT_EQ(network().selected_state, 2 * 3 + 0);
  // A limit of 0 bars the first group from opening, while the second may still open. The check
  // reads the constraint at each call, so no new load is needed.
  sys.interlock_constraints.front()->max_open = constant(0.0);
  EXPECT_FALSE(allowed(2, 0));
  EXPECT_TRUE(allowed(0, 2));
}

TEST_F(TunnelSteps, APlantBehindClosedTunnelsGetsAGateOpenedAndIsSetToMaintenance) {
  std::vector<tarq_tunnel*> t = gated_tunnels({{0.0, 1.0}});
  t[0]->gate_opening_schedule = constant(0.0);
  load(0);
  const tarq_plant& p = *network().plants[0];
  // The load changes the input itself: the schedule's 0 at this step is overwritten with the
  // position that connects the plant.
  EXPECT_EQ(t[0]->gate_opening_schedule->get_value(0, 0), 1.0);
  EXPECT_EQ(network().selected_state, 1);
  ASSERT_NE(p.maintenance_flag, nullptr);
  EXPECT_EQ(p.maintenance_flag->get_value(0, 0), 1.0);
  // The repair covers the loaded step alone; step 1 gets its flag when it is built below.
  EXPECT_EQ(p.maintenance_flag->get_value(1, 0), 0.0);
  // Maintenance does not clear the flow loaded for the plant.
  EXPECT_EQ(network().plant_flows[0], 10.0);
  TARQ_build_tunnel_networks(sys, network(), 1, 0);
  EXPECT_EQ(p.maintenance_flag->get_value(1, 0), 1.0);
  // Step 1 was set to maintenance too, but the list still holds just the text of step 0.
  EXPECT_EQ(printed(1255), (std::vector<std::string>{
                               "Plant P is set to maintenance for time step 0 since all tunnels above it are closed.\n"}));
}

// Two closed gates in series: no single gate connects the plant, so the
// search gives up by name rather than opening gates one after another.
TEST_F(TunnelSteps, APlantThatNoSingleGateConnectsStopsTheLoad) {
  tarq_reservoir& a = reservoir("A");
  a.start_vol = 5.0;
  tarq_plant& p = plant("P");
  generator(p).discharge = constant(10.0);
  tarq_tunnel& upper = tunnel("T1", 50.0, 45.0);
  tarq_tunnel& lower = tunnel("T2", 45.0, 40.0);
  for (tarq_tunnel* t : {&upper, &lower}) {
    t->gate_opening_curve = openings({0.0, 1.0});
    t->gate_opening_schedule = constant(0.0);
  }
  link(a, upper);
  link(upper, lower);
  link(lower, p);
  // The networks are created without load(), which would also build them and let the exception
  // escape before thrown() could catch it.
  TARQ_create_tunnel_networks(sys);
  EXPECT_EQ(thrown(&TARQ_build_tunnel_networks, 0),
            "Failed to find tunnel gates that could connect reservoir and plant P.");
  // Without a schedule the lower gate is free to be open, so opening the upper one is now enough
  // to connect the plant.
  lower.gate_opening_schedule.reset();
  EXPECT_EQ(thrown(&TARQ_build_tunnel_networks, 0), "no exception");
  EXPECT_EQ(upper.gate_opening_schedule->get_value(0, 0), 1.0);  // the gate that connects it
}

TEST_F(TunnelSteps, GateOpeningsReadBackPickTheNearestPositionTheLowerOnATie) {
  std::vector<tarq_tunnel*> t = gated_tunnels({{0.0, 0.5, 1.0}});
  // Replaces the helper's curve, whose x values are 0, 1, 2, with one where x equals the opening,
  // so a value read back has the same nearest position on either axis.
  t[0]->gate_opening_curve = std::make_unique<XY>(std::vector<double>{0.0, 0.5, 1.0},
                                                  std::vector<double>{0.0, 0.5, 1.0}, 0, 0);
  // 0.55 is nearest to 0.5, position 1. 0.75 lies midway between 0.5 and 1.0 and goes to the
  // lower, position 1. 1.2 is above the curve and takes the last, position 2.
  t[0]->gate_opening = series({0.55, 0.75, 1.2});
  load();
  for (int step : {0, 1, 2}) {
    TARQ_tunnel_network_set_time_step(sys, network(), step, 0);
    EXPECT_EQ(network().selected_state, step == 2 ? 2 : 1) << step;
  }
}

TEST_F(TunnelSteps, ResultsLoadTheNetInflowOfTheReservoirsAndThePlantFlows) {
  gated_tunnels({{}});
  // The helper returns the tunnels alone, so the reservoir and the plant are fetched from the
  // first slots of their tables.
  tarq_reservoir& a = *static_cast<tarq_reservoir*>(sys.object_tables.reservoirs.slots[0]->object);
  tarq_plant& p = *static_cast<tarq_plant*>(sys.object_tables.plants.slots[0]->object);
  tarq_gate& gate = *static_cast<tarq_gate*>(TARQ_gate_create(sys, "Spill")->object);
  link(a, gate);
  gate.discharge = constant(3.0);
  a.inflow = constant(7.0);
  // The stored volume replaces the start volume of 5: 4 of 10 Mm3 gives level 90 + 4 * 1 = 94.
  a.storage = constant(4.0);
  p.discharge = constant(12.0);
  p.upflow = constant(2.0);
  load();
  TARQ_tunnel_network_set_time_step(sys, network(), 1, 0);
  const TunnelNetwork& net = network();
  EXPECT_EQ(net.reservoir_net_inflow[0], 4.0);  // 7 in, 3 out through the gate outside the network
  EXPECT_EQ(net.reservoir_volume[0], 4.0);
  EXPECT_DOUBLE_EQ(net.reservoir_level[0], 94.0);
  EXPECT_EQ(net.plant_flows, (std::vector<double>{10.0}));
  EXPECT_EQ(net.start_flows[0], 0.01);  // no physical flow yet
}

TEST_F(TunnelSteps, ResultsAreWrittenOntoTheTunnels) {
  reservoir_tunnel_plant(10.0);
  load();
  TARQ_solve_tunnel_network(sys, network());
  // The last argument is the step the values are read back at below, although the network was
  // loaded and solved for step 0.
  tunnel_network_write_results(sys, network(), 0, 1);
  const tarq_tunnel& t = *network().tunnels[0];
  ASSERT_NE(t.physical_flow, nullptr);
  EXPECT_NEAR(t.physical_flow->get_value(1, 0), 10.0, 1e-9);
  // The loss is 0.01 * 10 * 10 = 1 m between the tunnel's ends.
  EXPECT_NEAR(t.start_pressure->get_value(1, 0) - t.end_pressure->get_value(1, 0), 1.0, 1e-9);
  EXPECT_EQ(&tunnel_network_reservoir_at_node(network(), 0), network().reservoirs[0]);
  try {
    // Node 1 is the plant's end of the tunnel, so the lookup must throw; reaching the next line is
    // a failure.
    tunnel_network_reservoir_at_node(network(), 1);
    ADD_FAILURE();
  } catch (const TarqCoreException& e) {
    EXPECT_STREQ(e.what(), "Unable to find any reservoir at network node 1 in tunnel network 0");
  }
}

// The schedule markers load the best-efficiency, maximum and minimum
// discharge at the head of the middle turbine curve.
TEST_F(TunnelSteps, ScheduleMarkersLoadTheDischargeAtTheMiddleCurvesHead) {
  reservoir_tunnel_plant(0.0);
  tarq_generator& g = *sys.generators.front();
  g.turb_eff_curves = std::make_unique<XYN>();
  for (double head : {40.0, 50.0, 60.0}) {
    // Shifts each curve by -1, 0 or 1 m3/s, so the discharges depend on the head and a load at 40
    // or 60 m would not match the values at 50 m.
    const double shift = (head - 50.0) / 10.0;
    g.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10.0 + shift, 40.0 + shift, 70.0 + shift},
                                                std::vector<double>{80.0, 93.0, 88.0}, 108, 103, head));
  }
  // One marker per step, so each of the three builds below meets a different one.
  g.discharge_schedule = series({1e41, 1e42, 1e43});
  load(0);
  EXPECT_NEAR(network().plant_flows[0], TARQ_generator_best_efficiency_discharge(&g, &sys, 0, 0, false, 50.0), 1e-9);
  TARQ_build_tunnel_networks(sys, network(), 1, 0);
  EXPECT_NEAR(network().plant_flows[0], TARQ_generator_max_discharge_at_head(&g, &sys, 1, 0, false, 50.0), 1e-9);
  TARQ_build_tunnel_networks(sys, network(), 2, 0);
  EXPECT_NEAR(network().plant_flows[0], TARQ_generator_min_discharge_at_head(&g, &sys, 2, 0, false, 50.0), 1e-9);
  // Makes sure the two limits differ, since equal values would let a mix-up of the markers pass
  // unnoticed.
  EXPECT_GT(TARQ_generator_max_discharge_at_head(&g, &sys, 1, 0, false, 50.0),
            TARQ_generator_min_discharge_at_head(&g, &sys, 2, 0, false, 50.0));
}

TEST_F(TunnelSteps, PathsFollowSingleOutletsAndStopAtClosedGates) {
  tarq_reservoir& a = reservoir("A");
  tarq_tunnel& t1 = tunnel("T1");
  tarq_tunnel& t2 = tunnel("T2");
  tarq_plant& p = plant("P");
  link(a, t1);
  link(t1, t2);
  link(t2, p);
  load();
  EXPECT_TRUE(TARQ_tunnel_path_reaches(0, 0, 0, a.record, p.record));
  EXPECT_FALSE(TARQ_tunnel_path_reaches(0, 0, 1, a.record, p.record));
  // Closes the second tunnel of the path while the first stays ungated, so the walk has to test
  // gates beyond its start. The closed gate counts at once, without another load.
  t2.gate_opening_curve = openings({0.0, 1.0});
  t2.gate_opening = constant(0.0);
  EXPECT_FALSE(TARQ_tunnel_path_reaches(0, 0, 0, a.record, p.record));
}

}  // namespace
}  // namespace tarq_test
