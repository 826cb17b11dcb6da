// Phase 3 of the post-processing: every tunnel network, in list order, read
// from the solution for all steps, solved again and written onto its
// tunnels.
#include "core/tarq_sys.h"
#include "engine/results/result_pass.h"
#include "engine/results/result_phases.h"
#include "objects/waterways/tunnel_network.h"
#include "objects/waterways/tunnel_network_steps.h"

int TARQ_results_tunnel_networks(ResultPass& pass) {
  for (auto& network : pass.system.tunnel_networks) {
    tunnel_network_results_from_solution(pass.system, *network, pass.x, pass.s);
  }
  return 0;
}
