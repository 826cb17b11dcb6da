// Phases 3 and 10 of the post-processing: every tunnel network, in list
// order, read from the solution for all steps, solved again and written onto
// its tunnels with the penalties of their flow limits; later, once the
// levels around the networks are known, every plant that takes its water
// from a network recomputed for all steps.
#include "core/tarq_sys.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/plant/plant.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "results/result_series.h"
#include "results/solution_reader.h"

namespace {

// The penalties a tunnel's flow limits cost at each step: cost x value of
// its penalty columns, left unwritten where the step has none.
void flow_penalty_results(const SolutionReader& read, tarq_tunnel& tunnel, int s) {
  const int j = tunnel.table_index;
  for (int t = 0; t < read.system().time_resolution->step_count; ++t) {
    if (const auto below = read.cost_value_if(lp_col::kTunnelFlowPenalty, t, s, j, kLpDown)) {
      set_result(read.system(), tunnel.min_flow_penalty, t, s, *below);
    }
    if (const auto above = read.cost_value_if(lp_col::kTunnelFlowPenalty, t, s, j, kLpUp)) {
      set_result(read.system(), tunnel.max_flow_penalty, t, s, *above);
    }
  }
}

}  // namespace

int TARQ_results_tunnel_networks(ResultPass& pass) {
  const SolutionReader read(pass.system, pass.x);
  for (auto& network : pass.system.tunnel_networks) {
    tunnel_network_results_from_solution(pass.system, *network, pass.x, pass.s);
    for (tarq_tunnel* tunnel : network->tunnels) flow_penalty_results(read, *tunnel, pass.s);
  }
  return 0;
}

int TARQ_results_tunnel_plants(ResultPass& pass) {
  for (const auto& network : pass.system.tunnel_networks) {
    for (int p = 0; p < network->n_plants; ++p) {
      if (network->plant_direction[static_cast<std::size_t>(p)] >= 0.0) continue;
      TARQ_plant_recompute_steps(&pass.system, network->plants[static_cast<std::size_t>(p)]->record, pass.x, -1, pass.s);
    }
  }
  return 0;
}
