/*
 * Plant and needle combinations are read straight from the generator record, while the iteration
 * test, the outlet level and the convex hull are forwarded to other modules, so nothing is cached
 * here.
 */
#include "objects/generator/unit_links.h"

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "objects/head/plant_head.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/pq_curve/lower_convex_hull.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

// The production functions reach the plant and needle-combination model
// through these links only.

tarq_plant* TARQ_unit_plant(const tarq_generator* generator) { return generator->plant; }

tarq_needle_comb* TARQ_unit_needle_comb(const tarq_generator* generator, int32_t i) {
  // Any index outside 0 to size - 1 gives null: with two combinations, both -1 and 2 do.
  if (i < 0 || static_cast<size_t>(i) >= generator->needle_combs.size()) return nullptr;
  return generator->needle_combs[static_cast<size_t>(i)];
}

bool TARQ_unit_iterates_needle_combs(const tarq_generator* generator, int32_t* count) {
  int n = 0;
  // The count is written on both outcomes, 0 when the generator is not iterated, whatever the call
  // left in n.
  const bool iterates = TARQ_generator_needle_comb_count(*generator, &n);
  *count = iterates ? n : 0;
  return iterates;
}

double TARQ_unit_outlet_level(tarq_sys* system, const tarq_generator* generator, int32_t t, int32_t s) {
  if (generator->plant == nullptr) return 0.0;
  return TARQ_plant_outlet_level(system, generator->plant->record, t, s);
}

std::vector<int32_t> TARQ_unit_lower_convex_hull(double* x, const double* y, int32_t n) {
  return TARQ_lower_convex_hull(x, y, n);
}
