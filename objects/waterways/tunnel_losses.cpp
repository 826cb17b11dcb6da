// Head losses of a plant in the tunnel networks around it.
#include "objects/waterways/tunnel_losses.h"

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "objects/production/plant.h"

namespace {

// Answers zero tunnel loss for a plant whose first neighbour above or below is not a tunnel, and
// throws for one that lies on a tunnel. The three entry points share two tests on the plant's
// record, which both rest on this check of slot 0. The system, discharge and time arguments have
// no influence on the outcome.
bool first_is_tunnel(ObjectRecord* const* slots, int count) {
  return count > 0 && slots[0] != nullptr && slots[0]->kind == HKW_TUNNEL;
}

// A plant without a record counts as having no tunnel, so the null record is never followed.
bool tunnel_above(const tarq_plant& plant) {
  return plant.record != nullptr && first_is_tunnel(plant.record->inputs, plant.record->n_inputs);
}

bool tunnel_below(const tarq_plant& plant) {
  return plant.record != nullptr && first_is_tunnel(plant.record->outputs, plant.record->n_outputs);
}

[[noreturn]] void networks_not_built(const tarq_plant& plant) {
  throw TarqCoreException("Plant {:s} lies on a tunnel: its head loss needs the tunnel networks, which are not built yet",
                          plant.name);
}

}  // namespace

double TARQ_plant_inlet_tunnel_loss(tarq_sys& /*system*/, const tarq_plant& plant, double /*q*/) {
  if (tunnel_above(plant)) networks_not_built(plant);
  return 0.0;
}

double TARQ_plant_outlet_tunnel_loss(tarq_sys& /*system*/, const tarq_plant& plant, double /*q*/) {
  if (tunnel_below(plant)) networks_not_built(plant);
  return 0.0;
}

void TARQ_plant_tunnel_loss_factors(tarq_sys& /*system*/, const tarq_plant& plant, int /*t*/, int /*s*/,
                                    double /*q*/) {
  if (tunnel_above(plant) || tunnel_below(plant)) networks_not_built(plant);
}
