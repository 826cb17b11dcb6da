// Tunnel networks after a solve of the program: the flows of the solution
// loaded step by step, re-solved and written onto the tunnels, and the
// run's calls that make, load and solve the networks.
#include <gtest/gtest.h>

#include <vector>

#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "records/gate/gate.h"
#include "run/lp_object_builders.h"
#include "tests/objects/tunnel_model.h"
#include "tests/support/fresh_program.h"

namespace tarq_test {
namespace {

class TunnelResults : public TunnelModel {
 protected:
  // A column of the program with its solution value.
  template <int N, typename... Values>
  void solved(LpColumnKind<N> kind, double value, Values... tuple) {
    LpBuilder lp(sys);
    const int column = lp.find_or_add(kind, tuple...);
    if (static_cast<int>(x.size()) <= column) x.resize(static_cast<std::size_t>(column) + 1, 0.0);
    x[static_cast<std::size_t>(column)] = value;
  }
  std::vector<double> x;
};

// Reservoir A feeds plant P through tunnel T; the program let P discharge
// 10, 20 and 5 m3/s and T carry the same.
TEST_F(TunnelResults, TheSolutionsFlowsAreSolvedAgainIntoPhysicalFlows) {
  reservoir_tunnel_plant(0.0);
  load();
  fresh_program(sys);
  const std::vector<double> flows{10.0, 20.0, 5.0};
  for (int t = 0; t < 3; ++t) {
    solved(lp_col::kTunnelFlow, flows[static_cast<std::size_t>(t)], t, 0, 0);
    solved(lp_col::kGeneratorSumDischarge, flows[static_cast<std::size_t>(t)], t, 0, 0, 0);
    solved(lp_col::kReservoirStorage, 5.0 - 0.1 * (t + 1), t, 0, 0);
  }
  tunnel_network_results_from_solution(sys, network(), x.data(), 0);
  const tarq_tunnel& tunnel = *network().tunnels[0];
  for (int t = 0; t < 3; ++t) {
    const double q = flows[static_cast<std::size_t>(t)];
    EXPECT_EQ(tunnel.flow->get_value(t, 0), q) << t;
    EXPECT_NEAR(tunnel.physical_flow->get_value(t, 0), q, 1e-4) << t;
    EXPECT_NEAR(tunnel.start_pressure->get_value(t, 0) - tunnel.end_pressure->get_value(t, 0), 0.01 * q * q, 1e-6);
  }
  // Step 2 starts from the storage the program left after step 1.
  EXPECT_NEAR(network().reservoir_volume[0], 4.8, 1e-12);
}

TEST_F(TunnelResults, GatesAndPlantsReadTheirDischargesFromTheSolution) {
  reservoir_tunnel_plant(0.0);
  tarq_gate& gate = *static_cast<tarq_gate*>(TARQ_gate_create(sys, "G")->object);
  gate.discharge = constant(1.0);
  tarq_plant& p = *static_cast<tarq_plant*>(sys.object_tables.plants.slots[0]->object);
  fresh_program(sys);
  solved(lp_col::kGateDischarge, 0.0036, 0, 0, 0, 0);
  solved(lp_col::kGateDischarge, 0.0072, 0, 0, 0, 1);
  solved(lp_col::kGeneratorSumDischarge, 12.0, 0, 0, 0, 0);
  solved(lp_col::kGeneratorSumDischarge, 3.0, 0, 0, 0, 1);
  EXPECT_NEAR(gate_discharge_from_solution(sys, x.data(), 0, 0, gate), 1.0 + 3.0, 1e-9);
  EXPECT_NEAR(plant_discharge_from_solution(sys, x.data(), 0, 0, p), 15.0, 1e-9);
}

// The post-processing loads a plant's network for each step before it works
// out the plant's head there.
TEST_F(TunnelResults, APlantsNetworkIsLoadedFromTheLatestResultsOfAStep) {
  reservoir_tunnel_plant(10.0);
  load();
  tarq_plant& p = *network().plants[0];
  tarq_tunnel& t = *network().tunnels[0];
  t.physical_flow = series({10.0, 7.0, 10.0, 10.0});
  p.discharge = series({10.0, 7.0, 10.0, 10.0});
  TARQ_plant_tunnel_networks_set_time_step(sys, p, 1, 0);
  EXPECT_EQ(network().start_flows[0], 7.0);
  EXPECT_EQ(network().plant_flows[0], 7.0);
}

TEST_F(TunnelResults, TheRunMakesTheNetworksOnceAndLoadsThemPerStep) {
  reservoir_tunnel_plant(10.0);
  LpBuildCall call;
  call.system = &sys;
  EXPECT_EQ(tunnel_networks_create_call(call), 0);
  ASSERT_EQ(sys.tunnel_networks.size(), 1u);
  const TunnelNetwork* made = sys.tunnel_networks.front().get();
  tunnel_networks_create_call(call);
  EXPECT_EQ(sys.tunnel_networks.front().get(), made);

  call.step = 1;
  call.scenario = 0;
  sys.test_model = 1;  // the first program: loaded from the input and written back
  tunnel_network_step_call(call);
  const tarq_tunnel& tunnel = *network().tunnels[0];
  ASSERT_NE(tunnel.physical_flow, nullptr);
  EXPECT_NEAR(tunnel.physical_flow->get_value(1, 0), 10.0, 1e-9);

  sys.test_model = 0;  // later programs: loaded from the latest results
  network().plant_flows[0] = 0.0;
  tunnel_network_step_call(call);
  EXPECT_EQ(network().plant_flows[0], 0.0);  // the plant's own discharge series is not set
  EXPECT_NEAR(network().start_flows[0], 10.0, 1e-9);
}

}  // namespace
}  // namespace tarq_test
