// Phases 3 and 10 of the post-processing: every tunnel network, in list
// order, read from the solution for all steps, solved again and written onto
// its tunnels; later, once the levels around the networks are known, every
// plant that takes its water from a network recomputed for all steps.
#include "core/tarq_sys.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/plant/plant.h"
#include "records/tunnel/tunnel_network.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

int TARQ_results_tunnel_networks(ResultPass& pass) {
  for (auto& network : pass.system.tunnel_networks) {
    tunnel_network_results_from_solution(pass.system, *network, pass.x, pass.s);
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
