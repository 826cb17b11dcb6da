// Turn-off limits of generators and plants.
#include "objects/commitment/unit_turn_off.h"

#include <algorithm>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_limits.h"
#include "objects/plant/plant_state.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// Returned when the head is not positive, and the least value a plant limit can take.
constexpr double kTurnOffFloor = 1e-6;
// Start value of the minimum search, and so the result when no generator contributes.
constexpr double kTurnOffNone = 1e6;
constexpr int kUnavailable = 1;

}  // namespace

double TARQ_generator_turn_off_factor(const tarq_sys* sys, const tarq_generator& generator, int t, int s) {
  // A step the generator's series leaves without a value takes the setting.
  const double own = get_series_value(generator.gen_turn_off_limit, t, s);
  // The generator's own value wins over the global setting only where the series exists and has a
  // value at this step.
  return generator.gen_turn_off_limit != nullptr && is_given(own) ? own : sys->settings->gen_turn_off_limit;
}

double TARQ_generator_turn_off_value(tarq_sys* sys, tarq_generator& generator, int t, int s, bool by_production,
                                     double h) {
  const double base = by_production ? TARQ_generator_min_production_at_head(&generator, sys, t, s, true, h)
                                    : TARQ_generator_min_discharge_at_head(&generator, sys, t, s, true, h);
  // With a factor of 0.5 and a minimum production of 20 at head h, the value is 10.
  return TARQ_generator_turn_off_factor(sys, generator, t, s) * base;
}

double TARQ_generator_turn_off_limit(tarq_sys* sys, tarq_generator& generator, int t, int s, bool by_production,
                                     double h) {
  // A head of 0 or less returns before the minimum at that head is evaluated.
  if (h <= 0.0) return kTurnOffFloor;
  return TARQ_generator_turn_off_value(sys, generator, t, s, by_production, h);
}

double TARQ_plant_turn_off_limit(tarq_sys* sys, ObjectRecord* plant_record, int t, int s, bool by_production,
                                 double h) {
  if (h <= 0.0) return kTurnOffFloor;
  auto& plant = *static_cast<tarq_plant*>(plant_record->object);
  // The plant's state is consulted only from step 0 on; a negative t goes straight to the
  // generators.
  if (t >= 0 && TARQ_plant_state(plant, t, s, false) == kUnavailable) return kTurnOffNone;
  double limit = kTurnOffNone;
  for (tarq_generator* generator : plant.generators) {
    if (TARQ_generator_state(*generator, t, s, false) == kUnavailable) continue;
    // The plant's limit is the smallest among its available generators: values of 12 and 8 give 8.
    limit = std::min(limit, TARQ_generator_turn_off_value(sys, *generator, t, s, by_production, h));
  }
  // Keeps the limit positive when a factor or a minimum is 0.
  return std::max(limit, kTurnOffFloor);
}
