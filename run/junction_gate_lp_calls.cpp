// The junction-gate routing as the run's builder table calls it: at the
// start of a step every junction gate routes the plant below it, at the end
// of the step the routing is undone.
#include "core/tarq_sys.h"
#include "objects/junction/junction_gate_routing.h"
#include "run/lp_object_builders.h"

int junction_gates_route_plants_call(const LpBuildCall& call) {
  return junction_gates_route_plants(*call.system, call.step, call.scenario);
}

int junction_gates_reset_routing_call(const LpBuildCall& call) {
  return junction_gates_reset_routing(*call.system, call.step, call.scenario);
}
