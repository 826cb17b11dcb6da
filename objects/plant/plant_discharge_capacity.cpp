/*
 * Sums the largest turbine discharges of a plant's generators, looking up in the program whether
 * an ordinary generator takes part at the step.
 */
#include "objects/plant/plant_discharge_capacity.h"

#include <cstddef>

#include "objects/plant/plant_units.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

double plant_generator_discharge_capacity(const LpBuilder& lp, const tarq_plant& plant, int t, int s) {
  double capacity = 0.0;
  for (std::size_t g = 0; g < plant.generators.size(); ++g) {
    tarq_generator& generator = *plant.generators[g];
    const bool ordinary = generator.needle_combs.empty();
    // A negative result means no such column, so the discharge columns must be built first. The
    // key is g, the zero-based place in the list, not gen_number.
    if (ordinary && lp.find(lp_col::kGeneratorSumDischarge, t, s, plant.plant_number, g) < 0) continue;
    capacity += TARQ_generator_max_turbine_discharge(generator);
  }
  return capacity;
}
