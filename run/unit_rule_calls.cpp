// Head optimisation, the minimum up and down times and the unit level and
// head limits as the run's builder table and capabilities call them.
#include <algorithm>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "objects/commitment/plant_min_up_down.h"
#include "objects/commitment/unit_min_up_down.h"
#include "objects/head/gross_head_limit_rows.h"
#include "objects/head/head_optimization.h"
#include "objects/head/unit_level_limit_rows.h"
#include "objects/plant/plant_units.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "run/construction_pass.h"
#include "run/lp_object_builders.h"
#include "run/run_driver.h"

namespace {

// A negative minimum time counts as none, as model testing's warning says.
template <typename Holder>
bool has_minimum_times(const Holder& holder) {
  // Each time is tested by itself, so -1 and 3 give true, while -1 and 0 give false.
  return holder.min_uptime > 0 || holder.min_downtime > 0;
}

// One limit is enough, and only its presence is tested, not its values. The sides are mirrored
// between the overloads: a generator has a lowest upstream and a highest downstream level, a pump
// a highest upstream and a lowest downstream one.
bool has_level_limits(const tarq_generator& generator) {
  return generator.upstream_min != nullptr || generator.downstream_max != nullptr;
}
bool has_level_limits(const tarq_pump& pump) { return pump.upstream_max != nullptr || pump.downstream_min != nullptr; }

// The name of the first plant that passes the test; empty when none does.
template <typename Test>
std::string first_plant_where(const tarq_sys& system, Test test) {
  // The walk ends at the first match, so later plants are not tested.
  for (const tarq_plant& plant : plants_of(&system)) {
    if (test(plant)) return plant.name;
  }
  return {};
}

}  // namespace

// Returns 0 whether or not head optimisation was built, so a model without it passes this builder
// with no terms added and no status raised.
int head_optimization_terms_call(const LpBuildCall& call) {
  if (TARQ_head_optimization_built(call.system)) {
    TARQ_head_optimization_terms(call.system, call.step, call.scenario);
  }
  return 0;
}

// Works on a whole scenario: the step of the call is not handed on. Outside full mode no rows are
// added and the status is still 0.
int min_up_down_time_rows_call(const LpBuildCall& call) {
  if (TARQ_is_full_mode(call.system)) TARQ_min_up_down_time_rows(call.system, call.scenario);
  return 0;
}

// Uses the same test on plants and units as TARQ_min_up_down_time_rows, so a plant is found here
// exactly when that function has rows to ask for. A plant without times of its own is still named
// when one of its units has them.
std::string first_plant_with_minimum_times(const tarq_sys& system) {
  for (const tarq_plant& plant : plants_of(&system)) {
    bool any = has_minimum_times(plant);
    for (const tarq_generator* generator : plant.generators) any = any || has_minimum_times(*generator);
    for (const tarq_pump* pump : plant.pumps) any = any || has_minimum_times(*pump);
    if (any) return plant.name;
  }
  return {};
}

// Units and plant are judged separately: a plant with no times of its own and one generator with
// min_uptime 2 gets that generator's rows only.
void TARQ_min_up_down_time_rows(tarq_sys* system, int s) {
  for (tarq_plant& plant : plants_of(system)) {
    for (tarq_generator* generator : plant.generators) {
      if (has_minimum_times(*generator)) TARQ_generator_min_up_down_time_rows(system, generator, s);
    }
    for (tarq_pump* pump : plant.pumps) {
      if (has_minimum_times(*pump)) TARQ_pump_min_up_down_time_rows(system, pump, s);
    }
    if (has_minimum_times(plant)) TARQ_plant_min_up_down_time_rows(system, &plant, s);
  }
}

int unit_level_limit_rows_call(const LpBuildCall& call) {
  TARQ_unit_level_limit_rows(call.system, call.step, call.scenario);
  return 0;
}

// Limits sit on the units, so a plant with neither generators nor pumps never matches.
std::string first_plant_with_level_limits(const tarq_sys& system) {
  return first_plant_where(system, [](const tarq_plant& plant) {
    return std::any_of(plant.generators.begin(), plant.generators.end(),
                       [](const tarq_generator* g) { return has_level_limits(*g); }) ||
           std::any_of(plant.pumps.begin(), plant.pumps.end(), [](const tarq_pump* k) { return has_level_limits(*k); });
  });
}

int gross_head_limit_rows_call(const LpBuildCall& call) {
  TARQ_gross_head_limit_rows(call.system, call.step, call.scenario);
  return 0;
}

int startup_gross_head_rows_call(const LpBuildCall& call) {
  TARQ_startup_gross_head_rows(call.system, call.step, call.scenario);
  return 0;
}

std::string first_plant_with_head_limits(const tarq_sys& system) {
  return first_plant_where(system, TARQ_plant_has_head_limits);
}

std::string first_plant_with_startup_head_limits(const tarq_sys& system) {
  return first_plant_where(system, TARQ_plant_has_startup_head_limit);
}
