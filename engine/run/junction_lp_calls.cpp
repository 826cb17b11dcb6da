// The junction builders as the run's builder table calls them.
#include "engine/run/lp_object_builders.h"
#include "objects/waterways/junction_lp.h"

int junction_build_lp_call(const LpBuildCall& call) {
  junction_build_lp(*call.system, call.step, call.scenario);
  return 0;
}

int junction_pressure_lp_call(const LpBuildCall& call) {
  junction_pressure_terms(*call.system, call.step, call.scenario);
  return 0;
}
