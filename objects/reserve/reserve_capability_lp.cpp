// The reserve capability builder of a scenario; see reserve_capability_lp.h.
#include "objects/reserve/reserve_capability_lp.h"

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "lp/lp_build_call.h"
#include "records/generator/generator.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"

namespace {

// Reads the three system-wide lists, so a model without capabilities skips the walk over its
// plants; the lists of each unit and plant are tested again in plant_capabilities.
bool has_unit_or_plant_capability(const tarq_sys& system) {
  return !system.gen_reserve_capabilities.empty() || !system.pump_reserve_capabilities.empty() ||
         !system.plant_reserve_capabilities.empty();
}

void plant_capabilities(tarq_sys& system, const tarq_plant& plant, int s) {
  for (const tarq_generator* generator : plant.generators) {
    if (generator->reserve_capabilities.empty()) continue;
    // The schedule rows look the delivery columns up by key and make none themselves, so those
    // columns have to be in the program before this call.
    TARQ_gen_reserve_capability_schedule_rows(system, *generator, s);
    TARQ_gen_reserve_capability_extended_rows(system, plant, *generator, s);
  }
  for (const tarq_pump* pump : plant.pumps) {
    if (pump->reserve_capabilities.empty()) continue;
    TARQ_pump_reserve_capability_schedule_rows(system, *pump, s);
    TARQ_pump_reserve_capability_extended_rows(system, plant, *pump, s);
  }
  // This return comes after both loops, so a plant without capabilities of its own still gets the
  // rows of its units.
  if (plant.reserve_capabilities.empty()) return;
  // The plant's extended limits sum the extras its units' capabilities made.
  TARQ_plant_reserve_capability_extended_rows(system, plant, s);
  TARQ_plant_reserve_capability_schedule_rows(system, plant, s);
}

}  // namespace

void TARQ_reserve_capability_build_lp(tarq_sys& system, int s) {
  if (!has_unit_or_plant_capability(system)) return;
  for (const tarq_plant& plant : plants_of(&system)) plant_capabilities(system, plant, s);
}

// Adapts the builder to the build-call signature. The result is 0 whatever was added, so a build
// that made nothing looks the same to the caller.
int TARQ_reserve_capability_build_lp(const LpBuildCall& call) {
  TARQ_reserve_capability_build_lp(*call.system, call.scenario);
  return 0;
}
