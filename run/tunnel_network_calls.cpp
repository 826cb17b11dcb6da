// The tunnel networks as the run calls them: made at the start of an
// iteration when the model has tunnels and no networks yet, and at every
// step loaded (from the model input while the first program is built, else
// from the latest results), solved and, in the first program, written back.
#include "core/tarq_sys.h"
#include "objects/tunnel/tunnel_network_lp.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/tunnel/tunnel_network.h"
#include "run/lp_object_builders.h"

namespace {

template <typename Work>
int for_each_network(const LpBuildCall& call, Work work) {
  for (auto& network : call.system->tunnel_networks) work(*call.system, *network);
  return 0;
}

}  // namespace

int tunnel_networks_create_call(const LpBuildCall& call) {
  tarq_sys& system = *call.system;
  if (!system.tunnel_networks.empty() || system.object_tables.tunnels.count == 0) return 0;
  TARQ_create_tunnel_networks(system);
  for (auto& network : system.tunnel_networks) TARQ_build_tunnel_networks(system, *network, 0, 0);
  return 0;
}

int tunnel_network_prepare_call(const LpBuildCall& call) {
  return for_each_network(call, [&](tarq_sys& system, TunnelNetwork& network) {
    TARQ_build_tunnel_networks(system, network, call.step, call.scenario);
  });
}

int tunnel_network_solve_call(const LpBuildCall& call) {
  return for_each_network(call, [](tarq_sys& system, TunnelNetwork& network) {
    TARQ_solve_tunnel_network(system, network);
  });
}

int tunnel_network_write_results_call(const LpBuildCall& call) {
  return for_each_network(call, [&](tarq_sys& system, TunnelNetwork& network) {
    tunnel_network_write_results(system, network, call.scenario, call.step);
  });
}

int tunnel_network_set_time_step_call(const LpBuildCall& call) {
  return for_each_network(call, [&](tarq_sys& system, TunnelNetwork& network) {
    TARQ_tunnel_network_set_time_step(system, network, call.step, call.scenario);
  });
}

int tunnel_network_step_call(const LpBuildCall& call) {
  if (call.system->test_model != 0) {
    lp_call_builder(LpBuilderId::kTunnelNetworkPrepare, call);
    lp_call_builder(LpBuilderId::kTunnelNetworkSolve, call);
    return lp_call_builder(LpBuilderId::kTunnelNetworkWriteResults, call);
  }
  lp_call_builder(LpBuilderId::kTunnelNetworkSetTimeStep, call);
  return lp_call_builder(LpBuilderId::kTunnelNetworkSolve, call);
}

int tunnel_network_lp_call(const LpBuildCall& call) {
  return for_each_network(call, [&](tarq_sys& system, TunnelNetwork& network) {
    TARQ_tunnel_network_lp(system, network, call.step, call.scenario);
  });
}
