// The river builder as the run's builder table calls it.
#include "objects/river/river_lp.h"
#include "run/lp_object_builders.h"

int rivers_build_lp_call(const LpBuildCall& call) {
  TARQ_rivers_build_lp(*call.system, call.scenario);
  return 0;
}
