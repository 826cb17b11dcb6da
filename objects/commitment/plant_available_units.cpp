// The generators of a plant that may run at a step.
#include "objects/commitment/plant_available_units.h"

#include <algorithm>

#include "core/tarq_core_exception.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/unit_limits.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// A plant or generator without the series reads as 0, which means no maintenance.
double value_or_zero(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return series != nullptr ? series->get_value(t, s) : 0.0;
}

// Whether the generator, not bound to run, can run at head H at all.
bool can_run(tarq_sys* system, tarq_generator& generator, int t, int s, double head) {
  // Equal limits still pass: a unit with a single possible production at this head can run.
  return TARQ_generator_min_production_at_head(&generator, system, t, s, true, head) <=
         TARQ_generator_max_production_at_head(&generator, system, t, s, true, head);
}

void add_unit(const tarq_plant& plant, UnitCombination& combination, int number) {
  // Tested before the write, because units has a fixed size and unit_count is the next free index.
  if (combination.unit_count == kCombinationUnits) {
    throw TarqCoreException("Plant {:s}: at most {:d} units fit a unit combination, generator {:d} does not",
                            plant.name, kCombinationUnits, number);
  }
  combination.units[combination.unit_count] = number;
  ++combination.unit_count;
}

}  // namespace

void TARQ_plant_available_units(tarq_sys* system, tarq_plant& plant, int t, int s, UnitCombination* combination,
                                std::span<int> schedule_kinds, double gross_head, std::span<double> schedule_values,
                                std::span<int> states) {
  const std::size_t n = plant.generators.size();
  if (schedule_kinds.size() < n || schedule_values.size() < n || states.size() < n) {
    throw TarqCoreException("Available units of plant {:s}: {:d} generators, room for {:d} schedule kinds, {:d} "
                            "schedule values and {:d} states",
                            plant.name, n, schedule_kinds.size(), schedule_values.size(), states.size());
  }
  *combination = UnitCombination{};
  // Reset before the maintenance test, so an early return leaves zeros and not the values of an
  // earlier call. Entries beyond the plant's n generators are not touched.
  std::fill_n(schedule_kinds.begin(), n, 0);
  std::fill_n(schedule_values.begin(), n, 0.0);
  // A generator that is left out also reads as free; only the combination tells whether it may
  // run.
  std::fill_n(states.begin(), n, kAvailableUnitFree);
  // Any value other than 0 takes the whole plant out, while a single generator drops out only at
  // exactly 1.
  if (value_or_zero(plant.maintenance_flag, t, s) != 0.0 || value_or_zero(plant.head_maintenance, t, s) != 0.0) {
    return;
  }
  for (std::size_t j = 0; j < n; ++j) {
    tarq_generator& generator = *plant.generators[j];
    if (value_or_zero(generator.maintenance_flag, t, s) == 1.0) continue;
    TARQ_generator_schedule(system, generator, t, s, &schedule_kinds[j], &schedule_values[j], gross_head);
    const bool scheduled = schedule_kinds[j] == kScheduleProduction || schedule_kinds[j] == kScheduleDischarge;
    // A value of 0 excludes the unit only together with a production or discharge schedule;
    // without one it says nothing.
    if (scheduled && schedule_values[j] == 0.0) continue;
    const double committed =
        TARQ_flagged_series_value(generator.committed_in.get(), generator.committed_flag.get(), t, s);
    // A commitment of 1 or a positive schedule fixes the unit. A commitment of 0 does not undo a
    // positive schedule, as the must-run state is tested first below.
    if (committed == 1.0 || schedule_values[j] > 0.0) states[j] = kAvailableUnitMustRun;
    // A unit that must run skips the head check and enters even if its limits at this head cross.
    // With three generators and the second in maintenance, the combination can hold 1 and 3, whose
    // states are at indices 0 and 2.
    if (states[j] == kAvailableUnitMustRun || (committed != 0.0 && can_run(system, generator, t, s, gross_head))) {
      add_unit(plant, *combination, static_cast<int>(j) + 1);
    }
  }
}
