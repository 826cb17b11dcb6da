// The discharge group builder as the run's builder table calls it.
#include "objects/groups/discharge_group_lp.h"
#include "run/lp_object_builders.h"

int discharge_group_lp_call(const LpBuildCall& call) {
  TARQ_discharge_group_build_lp(*call.system, call.scenario);
  return 0;
}
