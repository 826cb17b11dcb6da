/*
 * Adds up the plant's maximal discharges, in total and for the penstock of one generator, and
 * turns them into quadratic losses plus the junction's loss. The lowest case takes that generator
 * running alone at its minimum. An invalid generator or penstock number returns the estimate with
 * all values at 0.
 */
#include "testing/waterways/head_loss_estimate.h"

#include <cstddef>
#include <numeric>

#include "core/values/xyn.h"
#include "objects/generator/unit_limits.h"
#include "objects/junction/junction_head_loss.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "testing/production/unit_curves.h"

namespace {

double max_discharge(tarq_sys* system, tarq_generator& generator, int t, double head, int s) {
  if (!TARQ_generator_curves_readable(generator)) return 0.0;
  return TARQ_generator_max_discharge_at_head(&generator, system, t, s, true, head);
}

double min_discharge(tarq_sys* system, tarq_generator& generator, int t, double head, int s) {
  if (!TARQ_generator_curves_readable(generator)) return 0.0;
  return TARQ_generator_min_discharge_at_head(&generator, system, t, s, true, head);
}

}  // namespace

PlantHeadLossEstimate TARQ_plant_head_loss_estimate(tarq_sys* system, tarq_plant& plant, int g, int t, double head,
                                                    int s) {
  PlantHeadLossEstimate estimate;
  // The negative test comes first because the cast would turn -1 into a huge index.
  if (g < 0 || static_cast<std::size_t>(g) >= plant.generators.size()) return estimate;
  tarq_generator& generator = *plant.generators[static_cast<std::size_t>(g)];
  const int penstock = generator.penstock;
  // Penstocks count from 1: penstock 1 uses penstock_loss[0], and 0 means none.
  if (penstock < 1 || static_cast<std::size_t>(penstock) > plant.penstock_loss.size()) return estimate;

  for (tarq_generator* other : plant.generators) {
    const double q = max_discharge(system, *other, t, head, s);
    estimate.total_discharge += q;
    // The loop includes the generator itself, so its own discharge is part of the penstock's.
    if (other->penstock == penstock) estimate.penstock_discharge += q;
  }
  const double q_min = min_discharge(system, generator, t, head, s);
  const double main = std::accumulate(plant.main_loss.begin(), plant.main_loss.end(), 0.0);
  const double factor = plant.penstock_loss[static_cast<std::size_t>(penstock) - 1];
  const double q_total = estimate.total_discharge;
  // With K 0.001, M 0.0005, two generators at 50 on this penstock and one at 100 elsewhere, the
  // penstock loses 0.001 * 100^2 = 10 and the main 0.0005 * 200^2 = 20, so 30 before the junction
  // loss.
  estimate.penstock_part = factor * estimate.penstock_discharge * estimate.penstock_discharge;
  estimate.at_min_discharge = (factor + main) * q_min * q_min + junction_head_loss(*system, plant.record, q_min, t, s);
  estimate.at_max_discharge =
      main * q_total * q_total + estimate.penstock_part + junction_head_loss(*system, plant.record, q_total, t, s);
  return estimate;
}
