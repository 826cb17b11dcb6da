// The head a plant loses between the junction above it and its intake.
#include "objects/waterways/junction_head_loss.h"

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "objects/waterways/junction.h"

namespace {

// Looks at the first input only, testing the count before reading inputs[0]. The dynamic cast also
// gives null for a record without an object, and a junction whose active is 0 counts as no
// junction.
const tarq_junction* active_junction_above(const ObjectRecord* plant_record) {
  if (plant_record == nullptr || plant_record->n_inputs < 1) return nullptr;
  const ObjectRecord* intake = plant_record->inputs[0];
  if (intake == nullptr || intake->kind != HKW_JUNCTION) return nullptr;
  const auto* junction = dynamic_cast<const tarq_junction*>(intake->object);
  return junction != nullptr && junction->active != 0 ? junction : nullptr;
}

}  // namespace

double junction_head_loss(tarq_sys& /*system*/, const ObjectRecord* plant_record, double /*q*/, int /*t*/,
                          int /*s*/) {
  if (const tarq_junction* junction = active_junction_above(plant_record)) {
    throw TarqCoreException("Plant {:s} lies below junction {:s}: its head loss needs junction_head_loss, which is not built yet",
                            plant_record->name, junction->name);
  }
  // Reached for a null plant record, one without inputs, a first input of another kind, or an
  // inactive junction.
  return 0.0;
}
