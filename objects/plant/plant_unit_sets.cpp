/*
 * Filters a plant's generators at one step into a list of unit numbers, testing each for
 * maintenance, then commitment, then idle production, the last two only when asked.
 */
#include "objects/plant/plant_unit_sets.h"

#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/commitment/unit_combination_table.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr double kIdleProduction = 1e-6;

bool in_maintenance(const std::unique_ptr<TimeSeries>& flag, int t, int s) {
  return flag != nullptr && flag->get_value(t, s) > 0.0;
}

}  // namespace

void TARQ_plant_unit_set(const tarq_plant& plant, int t, int s, UnitCombination* combination,
                         bool include_uncommitted, bool include_idle) {
  *combination = UnitCombination{};
  if (in_maintenance(plant.maintenance_flag, t, s) || in_maintenance(plant.head_maintenance, t, s)) return;
  // The limit is on the generator's position, not on how many passed, so the count cannot outgrow
  // the unit array.
  for (std::size_t i = 0; i < plant.generators.size() && i < static_cast<std::size_t>(kCombinationUnits); ++i) {
    const tarq_generator& generator = *plant.generators[i];
    if (in_maintenance(generator.maintenance_flag, t, s)) continue;
    if (!include_uncommitted &&
        TARQ_flagged_series_value(generator.committed_in.get(), generator.committed_flag.get(), t, s) == 0.0) {
      continue;
    }
    // A generator without any production result counts as idle.
    if (!include_idle && (generator.production == nullptr || generator.production->get_value(t, s) < kIdleProduction)) {
      continue;
    }
    // If only the generators at index 0 and 2 pass, units becomes 1, 3 and unit_count 2.
    combination->units[combination->unit_count++] = static_cast<int>(i) + 1;
  }
}
