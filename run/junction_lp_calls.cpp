// The junction builders as the run's builder table calls them.
#include "objects/junction/junction_lp.h"
#include "run/lp_object_builders.h"

int junction_build_lp_call(const LpBuildCall& call) {
  junction_build_lp(*call.system, call.step, call.scenario);
  return 0;
}

int junction_pressure_lp_call(const LpBuildCall& call) {
  junction_pressure_terms(*call.system, call.step, call.scenario);
  return 0;
}
