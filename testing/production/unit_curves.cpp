/*
 * Decides whether a generator's turbine curves can be evaluated, looking at the generator's own
 * curves or, when it is counted over needle combinations, at those of each combination within the
 * count.
 */
#include "testing/production/unit_curves.h"

#include <cstddef>

#include "core/values/xyn.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"

namespace {

bool curves_readable(const XYN* curves) {
  if (curves == nullptr || curves->empty()) return false;
  for (int j = 0; j < curves->size(); ++j) {
    if (curves->curve(j).empty()) return false;
  }
  return true;
}

}  // namespace

bool TARQ_generator_curves_readable(const tarq_generator& generator) {
  int count = 0;
  if (!TARQ_generator_needle_comb_count(generator, &count)) return curves_readable(generator.turb_eff_curves.get());
  // Keeps the loop's index inside needle_combs: a count of 3 with 2 combinations stored is
  // refused.
  if (count < 0 || static_cast<std::size_t>(count) > generator.needle_combs.size()) return false;
  for (int i = 0; i < count; ++i) {
    const tarq_needle_comb* needle = generator.needle_combs[static_cast<std::size_t>(i)];
    if (needle == nullptr || !curves_readable(needle->turb_eff_curves.get())) return false;
  }
  return true;
}
