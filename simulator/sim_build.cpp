/*
 * Turns the model's hydraulic objects into simulator records for scenario s, one kind after
 * another, since later builders look up what earlier ones registered. The statuses of the
 * reservoir, gate, river and tunnel network builders are merged into one answer.
 */
#include "simulator/sim_build.h"

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "objects/river/river_delays.h"
#include "objects/river/river_topology.h"
#include "records/object_ranges.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant_build.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"
#include "simulator/sim_tunnel_network.h"

int TARQ_sim_build_components(SimulatorState* state, std::int32_t s) {
  tarq_sys& system = *state->owner;
  // Must come before the builders: a plant delay takes ocean_volume_index as its target unless a
  // reservoir lies below.
  state->ocean_volume_index = TARQ_sim_add_quantity(state, "ocean volume");
  state->ocean_height_index = TARQ_sim_add_quantity(state, "ocean height");
  // A builder's warning stays in the answer when a later one is clean.
  int status = 0;
  for (ObjectRecord* reservoir : reservoir_records(&system)) {
    // Keeps the worst so far: a 2 followed by a 0 stays 2.
    status = TARQ_worst_status(status, TARQ_sim_build_reservoir(state, reservoir, s));
    if (status >= kMessageKindDiagnosisError) return status;
  }
  for (ObjectRecord* gate : gate_records(&system)) {
    status = TARQ_worst_status(status, TARQ_sim_build_gate(state, gate, s));
    if (status >= kMessageKindDiagnosisError) return status;
  }
  const std::vector<tarq_river*> rivers = TARQ_rivers_upstream_first(&system);
  river_init_delayed_water(&system);
  for (tarq_river* river : rivers) {
    status = TARQ_worst_status(status, TARQ_sim_build_river(state, *river, s));
    if (status >= kMessageKindDiagnosisError) return status;
  }
  for (auto& network : system.tunnel_networks) {
    status = TARQ_worst_status(status, TARQ_sim_build_tunnel_network(state, *network, s));
  }
  // Plant delays find the reservoir below through reservoir_records, so the reservoirs must be
  // filed by now.
  TARQ_sim_build_plants(state, s);
  return status;
}
