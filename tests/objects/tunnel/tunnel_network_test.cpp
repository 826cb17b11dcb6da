// Grouping tunnels into networks: members, node numbering, end kinds, state
// counts and the refused topologies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tarq_core_exception.h"
#include "lp/lp_system_view.h"
#include "tests/objects/tunnel_model.h"

namespace tarq_test {
namespace {

// Each test builds a small watercourse in sys with the model's helpers, joins it up with link, and
// then has TARQ_create_tunnel_networks group the tunnels. The links must be in place before that
// call, since grouping follows them. Results are read from the networks and from the members,
// which carry back-references to their network.
class TunnelNetworkTest : public TunnelModel {
 protected:
  // Turns a refusal into its text, so that a test can compare the whole message and then still
  // inspect what the failed call left in sys. A call that succeeds gives "no exception", which
  // fails such a comparison; exceptions of other types pass through to the test framework.
  std::string creation_error() {
    try {
      TARQ_create_tunnel_networks(sys);
    } catch (const TarqCoreException& e) {
      return e.what();
    }
    return "no exception";
  }
};

TEST_F(TunnelNetworkTest, TwoTunnelsFromOneReservoirMeetAtThePlantInlet) {
  tarq_reservoir& a = reservoir("A");
  tarq_tunnel& t1 = tunnel("T1");
  tarq_tunnel& t2 = tunnel("T2");
  tarq_plant& p = plant("P");
  for (tarq_tunnel* t : {&t1, &t2}) {
    link(a, *t);
    link(*t, p);
  }
  TARQ_create_tunnel_networks(sys);

  ASSERT_EQ(sys.tunnel_networks.size(), 1u);
  const TunnelNetwork& net = network();
  EXPECT_EQ(net.node_names, (std::vector<std::string>{"A_node", "P_input"}));
  EXPECT_EQ(net.n_tunnels, 2);
  EXPECT_EQ(net.n_reservoirs, 1);
  EXPECT_EQ(net.n_plants, 1);
  // Node numbers are positions in node_names: both tunnels run from 0 (A_node) to 1 (P_input).
  EXPECT_EQ(net.start_node, (std::vector<int>{0, 0}));
  EXPECT_EQ(net.end_node, (std::vector<int>{1, 1}));
  EXPECT_EQ(net.start_kind, (std::vector<int>{kTunnelEndReservoir, kTunnelEndReservoir}));
  // The end at a plant counts as an inner node; the plant itself is attached through plant_node.
  EXPECT_EQ(net.end_kind, (std::vector<int>{kTunnelEndInner, kTunnelEndInner}));
  EXPECT_EQ(net.plant_node, (std::vector<int>{1}));
  // Negative because the plant draws its water out of the network at its inlet node.
  EXPECT_EQ(net.plant_direction, (std::vector<double>{-1.0}));
  EXPECT_EQ(net.system_size, 4);
  EXPECT_EQ(a.added_to_network, 1);
  EXPECT_EQ(a.network_no, 0);
  EXPECT_EQ(t2.network_position, 1);
  EXPECT_TRUE(p.inlet_network.is_set);
  EXPECT_EQ(p.inlet_network.network, &net);
  EXPECT_FALSE(p.outlet_network.is_set);
  // With no gate curves there is nothing to combine, which leaves one state, not zero.
  EXPECT_EQ(net.state_count, 1);
}

// Areas in Mm3 per metre: 10 Mm3 over 10 m.
TEST_F(TunnelNetworkTest, ReservoirAreasComeFromTheLevelRelation) {
  tarq_reservoir& a = reservoir("A", 90.0, 100.0, 10.0);
  tarq_tunnel& t = tunnel("T");
  tarq_plant& p = plant("P");
  link(a, t);
  link(t, p);
  TARQ_create_tunnel_networks(sys);
  // The level relation is a straight line, so the mean slope and the slope at the top agree: 10 /
  // (100 - 90) = 1.
  EXPECT_DOUBLE_EQ(network().mean_area[0], 1.0);
  EXPECT_DOUBLE_EQ(network().top_area[0], 1.0);
}

TEST_F(TunnelNetworkTest, ATunnelEndingAboveTheReservoirBelowLeavesItOutside) {
  tarq_reservoir& a = reservoir("A", 190.0, 200.0);
  tarq_reservoir& b = reservoir("B", 40.0, 50.0);
  // The tunnel ends at 60 m and B is full at 50 m, so B's level cannot reach the tunnel's end.
  tarq_tunnel& t = tunnel("T", 150.0, 60.0);
  link(a, t);
  link(t, b);
  TARQ_create_tunnel_networks(sys);
  ASSERT_EQ(sys.tunnel_networks.size(), 1u);
  EXPECT_EQ(network().n_reservoirs, 1);
  EXPECT_EQ(b.added_to_network, 0);
  // The end keeps the reservoir kind although B is no member; its node is named after the tunnel's
  // output instead of after B.
  EXPECT_EQ(network().end_kind[0], kTunnelEndReservoir);
  EXPECT_EQ(network().node_names, (std::vector<std::string>{"A_node", "T_output"}));
}

TEST_F(TunnelNetworkTest, TunnelsInSeriesShareTheNodeBetweenThem) {
  tarq_reservoir& a = reservoir("A");
  tarq_tunnel& t1 = tunnel("T1");
  tarq_tunnel& t2 = tunnel("T2");
  tarq_tunnel& t3 = tunnel("T3");
  tarq_plant& p = plant("P");
  tarq_plant& q = plant("Q");
  link(a, t1);
  link(t1, t2);
  link(t1, t3);
  link(t2, p);
  link(t3, q);
  TARQ_create_tunnel_networks(sys);
  const TunnelNetwork& net = network();
  // Node numbers do not follow the water: the junction T1_output comes last, as node 3, so T1 runs
  // 0 to 3, T2 3 to 1 and T3 3 to 2.
  EXPECT_EQ(net.node_names, (std::vector<std::string>{"A_node", "P_input", "Q_input", "T1_output"}));
  EXPECT_EQ(net.start_node, (std::vector<int>{0, 3, 3}));
  EXPECT_EQ(net.end_node, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(net.n_plants, 2);
}

TEST_F(TunnelNetworkTest, GatedPositionsMultiplyIntoStates) {
  tarq_reservoir& a = reservoir("A");
  tarq_plant& p = plant("P");
  // The state count is the product of the gate positions: 3 x 2 x 1 x 1 = 6. A single position
  // adds no choice.
  const std::vector<std::vector<double>> curves{{0.0, 0.5, 1.0}, {0.0, 1.0}, {1.0}, {0.0, 0.3, 0.6, 1.0}};
  for (std::size_t i = 0; i < curves.size(); ++i) {
    tarq_tunnel& t = tunnel("T" + std::to_string(i));
    t.gate_opening_curve = openings(curves[i]);
    // The last tunnel's gate is continuous, so its four curve points count as one factor; as
    // separate positions they would make 24 states.
    t.continuous_gate = i == 3 ? 1 : 0;
    link(a, t);
    link(t, p);
  }
  TARQ_create_tunnel_networks(sys);
  EXPECT_EQ(network().state_count, 6);
  EXPECT_EQ(network().state_openings.size(), 6u);
}

TEST_F(TunnelNetworkTest, SeparateWatercoursesMakeSeparateNetworks) {
  for (const std::string suffix : {"1", "2"}) {
    tarq_reservoir& a = reservoir("A" + suffix);
    tarq_tunnel& t = tunnel("T" + suffix);
    tarq_plant& p = plant("P" + suffix);
    link(a, t);
    link(t, p);
  }
  TARQ_create_tunnel_networks(sys);
  // Stops the test here on a wrong count, because network(1) below needs a second network.
  ASSERT_EQ(sys.tunnel_networks.size(), 2u);
  EXPECT_EQ(network(1).number, 1);
  EXPECT_EQ(network(1).tunnels.front()->network_no, 1);
  // Made again, the networks replace the old ones.
  TARQ_create_tunnel_networks(sys);
  EXPECT_EQ(sys.tunnel_networks.size(), 2u);
}

TEST_F(TunnelNetworkTest, ATunnelWithoutInputIsRefusedAndLeavesNoNetworkBehind) {
  tarq_reservoir& a = reservoir("A");
  tarq_tunnel& ok = tunnel("Fed");
  tarq_plant& p = plant("P");
  link(a, ok);
  link(ok, p);
  // Dry shares plant P with the valid tunnel Fed, so the refusal has to undo the grouping of sound
  // members too.
  tarq_tunnel& t = tunnel("Dry");
  link(t, p);
  EXPECT_EQ(creation_error(), "Invalid topology. Tunnel Dry has no input connections..");
  EXPECT_TRUE(sys.tunnel_networks.empty());
  // The members hold plain pointers to their network, which would dangle if they outlived the
  // discarded networks.
  EXPECT_EQ(ok.network, nullptr);
  EXPECT_EQ(a.added_to_network, 0);
  EXPECT_EQ(p.inlet_network.network, nullptr);
}

// A reservoir without volume would give the network's volume steps 0 and
// the program quotients 0/0.
TEST_F(TunnelNetworkTest, ANetworkReservoirWithoutVolumeIsRefusedByName) {
  // The last argument is the volume at the full level, here zero while the level range stays
  // valid.
  tarq_reservoir& a = reservoir("A", 90.0, 100.0, 0.0);
  tarq_tunnel& t = tunnel("T");
  tarq_plant& p = plant("P");
  link(a, t);
  link(t, p);
  EXPECT_EQ(creation_error(),
            "Reservoir A in tunnel network 0 has max_vol 0.000000: a reservoir in a tunnel network needs a positive "
            "max_vol");
  EXPECT_TRUE(sys.tunnel_networks.empty());
}

TEST_F(TunnelNetworkTest, APlantWithBothEndsInOneNetworkIsRefused) {
  tarq_reservoir& a = reservoir("A");
  tarq_tunnel& in = tunnel("In");
  tarq_tunnel& out = tunnel("Out");
  tarq_plant& p = plant("P");
  link(a, in);
  link(in, p);
  // In and Out both touch A, so they fall into one network that would hold P's inlet and its
  // outlet at once. The refusal names the network's first tunnel.
  link(p, out);
  link(out, a);
  EXPECT_EQ(creation_error(), "Invalid topology. Check if tunnel network including tunnel In contains loops.");
  EXPECT_TRUE(sys.tunnel_networks.empty());
}

// The program's texts name networks by their first tunnel, nodes by name and
// states by their open gates.
TEST_F(TunnelNetworkTest, TheModelViewDescribesNetworksNodesAndStates) {
  tarq_reservoir& a = reservoir("A");
  tarq_plant& p = plant("P");
  for (const char* name : {"G1", "Plain"}) {
    tarq_tunnel& t = tunnel(name);
    link(a, t);
    link(t, p);
  }
  tarq_tunnel& loose = tunnel("Loose");
  // Slot 0 is G1, the first tunnel created. The curve has to be set before the networks are made,
  // as the states are counted then.
  static_cast<tarq_tunnel*>(sys.object_tables.tunnels.slots[0]->object)->gate_opening_curve = openings({0.0, 1.0});
  link(a, loose);
  TARQ_create_tunnel_networks(sys);
  const SystemModelView view(sys);
  EXPECT_EQ(view.tunnel_network_count(), 1);
  EXPECT_EQ(view.tunnel_network_of_tunnel(2), 0);
  // The three tunnels have indices 0 to 2; an index past them gives -1, as an unknown node or
  // network below gives an empty name.
  EXPECT_EQ(view.tunnel_network_of_tunnel(3), -1);
  EXPECT_EQ(view.tunnel_network_first_tunnel(0), "G1");
  EXPECT_EQ(view.tunnel_network_node_name(0, 1), "P_input");
  EXPECT_EQ(view.tunnel_network_node_name(0, 9), "");
  // State 1 is the opening 1.0 and state 0 the opening 0.0. Plain and Loose have no gate and are
  // not listed, although water can pass through them.
  EXPECT_EQ(view.tunnel_network_open_gates(0, 1), (std::vector<std::string>{"G1"}));
  EXPECT_EQ(view.tunnel_network_open_gates(0, 0), (std::vector<std::string>{}));
  EXPECT_EQ(view.tunnel_network_first_tunnel(1), "");
}

}  // namespace
}  // namespace tarq_test
