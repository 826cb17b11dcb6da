// A plant's tunnel sides: the levels at its tunnel intake and outlet and the
// reservoirs above and below it for water values and the energy conversion,
// worked out by hand on the tunnel model: reservoirs without level curves run straight from 90 m
// empty to 100 m at 10 Mm3, so 1 Mm3 is 1 m; a tunnel with loss factor 0.01
// loses 1 m at 10 m3/s; an hour of 10 m3/s lowers a reservoir by 0.036 m.
#include <gtest/gtest.h>

#include <vector>

#include "objects/cut/energy_conversion.h"
#include "objects/head/plant_head.h"
#include "objects/plant/plant_water_values.h"
#include "records/river/river.h"
#include "tests/objects/tunnel_model.h"
#include "tests/support/thrown_text.h"
#include "tests/support/watercourse_fixture.h"

namespace tarq_test {
namespace {

class TunnelPlantLevels : public TunnelModel {
 protected:
  double intake_level(const tarq_plant& p, double floor, int t = 0) {
    return TARQ_plant_intake_level(&sys, p, p.record->inputs[0], t, 0, floor);
  }
  double outlet_level(const tarq_plant& p, int t = 0) { return TARQ_plant_outlet_level(&sys, p.record, t, 0); }
  static double& plant_flow(const PlantTunnelLink& link) {
    return link.network->plant_flows.at(static_cast<std::size_t>(link.inflow_entry));
  }
};

// One tunnel, one reservoir, one plant: the reservoir's level from its
// storage result (5.5 Mm3: 95.5 m), raised to the floor; no solve.
TEST_F(TunnelPlantLevels, APlainNetworkGivesTheReservoirLevelAtLeastTheFloor) {
  reservoir_tunnel_plant(10.0);
  tarq_reservoir& a = *static_cast<tarq_reservoir*>(sys.object_tables.reservoirs.slots[0]->object);
  a.storage = series({5.5, 6.0, 6.0, 6.0});
  load();
  const tarq_plant& p = *network().plants[0];
  EXPECT_DOUBLE_EQ(intake_level(p, 40.0), 95.5);
  EXPECT_DOUBLE_EQ(intake_level(p, 40.0, 1), 96.0);
  EXPECT_DOUBLE_EQ(intake_level(p, 97.0), 97.0);
  EXPECT_EQ(sys.tunnel_solve_count, 0);
  // No outlet: "outlet_line" below; the head is the difference.
  network().plants[0]->outlet_line = 40.0;
  EXPECT_DOUBLE_EQ(TARQ_plant_gross_head(&sys, p.record, 0, 0), 55.5);
}

// A -> T1 -> P2, T1 -> T2 -> P: P2 draws 10 m3/s through T1 (1 m loss, A
// drops 0.036 m); P's own 10 m3/s is left out, so T2 carries nothing and P
// sees the pressure at P2's node. P's flow entry is restored.
TEST_F(TunnelPlantLevels, ANetworkIsSolvedWithoutThePlantsOwnFlow) {
  tarq_reservoir& a = reservoir("A");
  a.start_vol = 5.0;
  tarq_tunnel& t1 = tunnel("T1");
  tarq_tunnel& t2 = tunnel("T2");
  tarq_plant& p2 = plant("P2");
  generator(p2).discharge = constant(10.0);
  tarq_plant& p = plant("P");
  generator(p).discharge = constant(10.0);
  link(a, t1);
  link(t1, p2);
  link(t1, t2);
  link(t2, p);
  load();
  ASSERT_EQ(network().n_tunnels, 2);
  ASSERT_EQ(plant_flow(p.inlet_network), 10.0);
  EXPECT_NEAR(intake_level(p, 0.0), 95.0 - 0.036 - 1.0, 1e-9);
  EXPECT_EQ(plant_flow(p.inlet_network), 10.0);
  EXPECT_EQ(sys.tunnel_solve_count, 1);
}

// P -> T -> B: with its own 10 m3/s the water at P's outlet would stand
// 1.036 m above B's 95 m; without it, at B's level.
TEST_F(TunnelPlantLevels, TheOutletLevelIsThePressureAtThePlantsOutletNodeWithoutItsFlow) {
  tarq_reservoir& b = reservoir("B");
  b.start_vol = 5.0;
  tarq_plant& p = plant("P");
  generator(p).discharge = constant(10.0);
  tarq_tunnel& t = tunnel("T");
  link(p, t);
  link(t, b);
  load();
  plant_flow(p.outlet_network) = 10.0;
  EXPECT_NEAR(outlet_level(p), 95.0, 1e-9);
  EXPECT_EQ(plant_flow(p.outlet_network), 10.0);
  TARQ_solve_tunnel_network(sys, network());
  EXPECT_NEAR(network().result_pressures[static_cast<std::size_t>(p.outlet_network.node)], 95.0 + 0.036 + 1.0, 1e-9);
}

TEST_F(TunnelPlantLevels, ATunnelOutsideEveryNetworkIsRefused) {
  reservoir_tunnel_plant(10.0);
  const tarq_plant& p = *static_cast<tarq_plant*>(sys.object_tables.plants.slots[0]->object);
  EXPECT_EQ(thrown_text([&] { intake_level(p, 0.0); }), "Plant P: the tunnel at its intake belongs to no tunnel network");
}

// Reservoirs above a tunnel intake: of those whose tunnel path reaches the
// plant, the largest; the first of equal sizes; a closed gate cuts a path.
TEST_F(TunnelPlantLevels, TheReservoirAboveATunnelIntakeIsTheLargestThatReachesThePlant) {
  tarq_reservoir& a = reservoir("A", 90.0, 100.0, 10.0);
  tarq_reservoir& b = reservoir("B", 90.0, 100.0, 10.0);
  tarq_plant& p = plant("P");
  generator(p);
  tarq_tunnel& ta = tunnel("TA");
  tarq_tunnel& tb = tunnel("TB");
  tb.gate_opening_curve = openings({0.0, 1.0});
  link(a, ta);
  link(ta, p);
  link(b, tb);
  link(tb, p);
  TARQ_create_tunnel_networks(sys);
  const auto above = [&](int t) {
    return TARQ_plant_reservoir_above(&sys, p.record, t, 0, PlantWaterValues::kOptimised).reservoir;
  };
  EXPECT_EQ(above(0), &a);
  b.max_vol = 20.0;
  EXPECT_EQ(above(0), &b);
  tb.gate_opening = series({1.0, 0.0, 0.0, 0.0});  // closed from step 1
  EXPECT_EQ(above(0), &b);
  EXPECT_EQ(above(1), &a);
  a.water_value_global_result = constant(30.0);
  EXPECT_EQ(TARQ_plant_water_value_difference(&sys, p.record, 1, 0), -30.0);
}

// Below a plant: a tunnel is followed to its output; a tunnel without one
// to the reservoir its river ends in, else to its network's first
// reservoir; a plant without outputs to the reservoir of its river below.
TEST_F(TunnelPlantLevels, TheReservoirBelowFollowsTunnelsRiversAndNetworks) {
  tarq_reservoir& first = reservoir("First");
  tarq_reservoir& c = reservoir("C");
  tarq_plant& p = plant("P");
  tarq_tunnel& t = tunnel("T");
  link(p, t);
  link(t, c);
  const auto below = [&](const tarq_plant& plant_p) {
    return TARQ_plant_reservoir_below(&sys, plant_p.record, PlantWaterValues::kCutValues).reservoir;
  };
  EXPECT_EQ(below(p), &c);

  // Q -> Open (no output) -> the river's reservoir C.
  tarq_plant& q = plant("Q");
  tarq_tunnel& open = tunnel("Open");
  link(q, open);
  tarq_river& river = *TARQ_river_create(&sys, "R");
  river.downstream_reservoir = &c;
  open.river = &river;
  EXPECT_EQ(below(q), &c);

  // Without the river: the first reservoir of its network, which First
  // joins through Feed into Open.
  open.river = nullptr;
  tarq_tunnel& feed = tunnel("Feed");
  link(first, feed);
  link(feed, open);
  TARQ_create_tunnel_networks(sys);
  ASSERT_EQ(open.network->reservoirs.front(), &first);
  EXPECT_EQ(below(q), &first);

  // No output at all: the river below the plant.
  tarq_plant& r = plant("Riverside");
  r.river_below = &river;
  EXPECT_EQ(below(r), &c);
}

// The energy conversion: a tunnel of a network gives the walk the pressure
// at its end node (A at 95 m less 0.036 m for the hour less the tunnel's
// 1 m at 10 m3/s); below a plant, a tunnel into a network of two
// reservoirs leads to the network's first reservoir (Low, value 10), not to
// the one the tunnel ends in (High, value 20): 30 x 1200 + 10.
TEST_F(TunnelPlantLevels, TheEnergyConversionTakesNodePressuresAndTheNetworksFirstReservoir) {
  reservoir_tunnel_plant(10.0);
  load();
  const tarq_tunnel& t = *network().tunnels[0];
  std::vector<double> levels;
  EXPECT_NEAR(TARQ_watercourse_next_level(&sys, t.record, t.record->inputs[0], levels, 0.0), 95.0 - 0.036 - 1.0,
              1e-9);

  tarq_reservoir& upper = reservoir("Upper");
  upper.energy_value_input = 30.0;
  tarq_plant& station = plant("Station");
  station.prod_factor = 1.2;
  tarq_reservoir& low = reservoir("Low");
  low.water_value_input = curves_of({{{0.0, 10.0}}});
  tarq_reservoir& high = reservoir("High");
  high.water_value_input = curves_of({{{0.0, 20.0}}});
  tarq_tunnel& tailrace = tunnel("Tailrace");
  tarq_tunnel& connection = tunnel("Connection");
  link(upper, station);
  link(station, tailrace);
  link(tailrace, high);
  link(low, connection);
  link(connection, high);
  TARQ_create_tunnel_networks(sys);
  ASSERT_EQ(tailrace.network->n_reservoirs, 2);
  TARQ_reservoir_energy_conversion(&sys, upper.record);
  EXPECT_DOUBLE_EQ(upper.energy_conversion_factor, 1200.0);
  EXPECT_DOUBLE_EQ(TARQ_global_water_value_from_energy(&sys, upper), 30.0 * 1200.0 + 10.0);
}

// Cut values through a tunnel intake turn into a value per MWh by the
// chosen reservoir's own conversion factor (MWh per Mm3 / 1000).
TEST_F(TunnelPlantLevels, CutValuesThroughATunnelUseTheReservoirsConversion) {
  reservoir_tunnel_plant(10.0);
  tarq_reservoir& a = *static_cast<tarq_reservoir*>(sys.object_tables.reservoirs.slots[0]->object);
  a.energy_value_input = 30.0;
  a.energy_conversion_factor = 1500.0;
  TARQ_create_tunnel_networks(sys);
  const ObjectRecord* p = sys.object_tables.plants.slots[0];
  double per_energy = 0.0;
  EXPECT_DOUBLE_EQ(TARQ_plant_water_value_cost(&sys, p, 0, 0, PlantWaterValues::kCutValues, &per_energy),
                   1.5 * 30.0 * 1000.0);
  EXPECT_EQ(per_energy, 30.0);
}

}  // namespace
}  // namespace tarq_test
