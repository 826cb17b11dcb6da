// Per plant and step: the tunnel networks at its ends loaded for the step,
// the reserve and needle-combination results of its units, then the most and
// least it can produce at the step.
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "objects/plant/plant_production_limits.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

int TARQ_results_plant_steps(ResultPass& pass) {
  for (tarq_plant& plant : plants_of(&pass.system)) {
    for (int t = 0; t < pass.n; ++t) {
      TARQ_plant_tunnel_networks_set_time_step(pass.system, plant, t, pass.s);
      TARQ_plant_reserve_results(&pass.system, plant, t, pass.s, pass.x);
      TARQ_plant_needle_comb_results(&pass.system, plant, t, pass.s, pass.x);
      TARQ_plant_max_production_values(&pass.system, plant, t, pass.s);
      TARQ_plant_min_production_values(&pass.system, plant, t, pass.s);
    }
  }
  return 0;
}
