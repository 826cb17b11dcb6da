// The reserve type of every reserve capability; see
// reserve_capability_types.h.
#include "objects/reserve/reserve_capability_types.h"

#include "core/tarq_sys.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// Type and up flag come from the same parse, so they agree with each other. Both are overwritten
// on each run, and a second call after a name has changed brings them up to date.
template <typename Capability>
void resolve(const OwnedList<Capability>& capabilities) {
  for (const auto& capability : capabilities) {
    const ReserveTypeParse parsed = reserve_type_from_name(capability->reserve_type_name);
    capability->reserve_type = parsed.type;
    capability->is_up = parsed.up;
  }
}

}  // namespace

// Has to run before the schedule rows are built, since they read reserve_type from these objects
// and skip a capability whose type is not valid.
void TARQ_reserve_capabilities_resolve_types(tarq_sys* system) {
  resolve(system->gen_reserve_capabilities);
  resolve(system->pump_reserve_capabilities);
  resolve(system->plant_reserve_capabilities);
  resolve(system->needle_comb_reserve_capabilities);
}
