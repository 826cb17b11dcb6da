#include "simulator/sim_build.h"

#include "core/connections/object_tables.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "objects/river/river_delays.h"
#include "objects/river/river_topology.h"
#include "records/river/river.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"

namespace {

constexpr int kStopped = 4;

struct UnbuiltKind {
  HKW_HYDCO kind;
  const char* text;
};

// clang-format off
constexpr UnbuiltKind kUnbuiltKinds[] = {
    {HKW_PLANT,          "plant"},
    {HKW_JUNCTION,       "junction"},
    {HKW_JUNCTION_GATE,  "junction gate"},
    {HKW_CREEK_INTAKE,   "creek intake"},
    {HKW_TUNNEL,         "tunnel"},
};
// clang-format on

}  // namespace

void TARQ_sim_refuse_unbuilt_objects(tarq_sys& system) {
  for (const UnbuiltKind& unbuilt : kUnbuiltKinds) {
    const ObjectRecordTable* table = TARQ_object_table(&system, unbuilt.kind);
    if (table != nullptr && table->count > 0 && table->slots[0] != nullptr) {
      throw TarqCoreException("The simulator cannot simulate {:s} {:s} yet", unbuilt.text, table->slots[0]->name);
    }
  }
}

int TARQ_sim_build_components(SimulatorState* state, std::int32_t s) {
  tarq_sys& system = *state->owner;
  state->ocean_volume_index = TARQ_sim_add_quantity(state, "ocean volume");
  state->ocean_height_index = TARQ_sim_add_quantity(state, "ocean height");
  int status = 0;
  const ObjectRecordTable& reservoirs = system.object_tables.reservoirs;
  for (int i = 0; i < reservoirs.count; ++i) {
    status = TARQ_sim_build_reservoir(state, reservoirs.slots[static_cast<std::size_t>(i)], s);
    if (status >= kStopped) return status;
  }
  const ObjectRecordTable& gates = system.object_tables.gates;
  for (int i = 0; i < gates.count; ++i) {
    status = TARQ_sim_build_gate(state, gates.slots[static_cast<std::size_t>(i)], s);
    if (status >= kStopped) return status;
  }
  const std::vector<tarq_river*> rivers = TARQ_rivers_upstream_first(&system);
  river_init_delayed_water(&system);
  for (tarq_river* river : rivers) {
    status = TARQ_sim_build_river(state, *river, s);
    if (status >= kStopped) return status;
  }
  return status;
}
