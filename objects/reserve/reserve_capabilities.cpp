// Reserve capability creation and connect; see reserve_capabilities.h.
#include "objects/reserve/reserve_capabilities.h"

#include <string>

#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "objects/naming/named_objects.h"
#include "records/reserve/reserve_type_names.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"

namespace {

// Shared by the four create functions: the lookup goes by name within one kind's list, so the same
// name may exist once in each kind.
template <typename Capability>
Capability* find_or_create(tarq_sys& system, OwnedList<Capability>& list, std::string_view name) {
  return TARQ_find_or_create_named(system, list, name, &Capability::capability_index, [](Capability& made) {
    // Defaults for a new capability only; one found by name keeps its values. Type -1 lies outside
    // the reserve types 0 to 7, so it stands for no type until one is set.
    made.reserve_type_name = kReserveTypeNotSet;
    made.reserve_type = -1;
    made.is_up = false;
  });
}

// A capability accepts its one unit type only.
template <typename Unit, typename Capability>
bool connect_unit(ObjectRelation& relation, std::string_view unit_type, Capability& capability,
                  Unit* Capability::*owner) {
  // The type text is what justifies the cast below, so it has to be compared first. On a mismatch
  // or a null target nothing is linked and the caller gets false.
  if (relation.to == nullptr || relation.to_type != unit_type) return false;
  // Appends to the unit's list, so the order of connecting becomes the order in which the extended
  // limit rows read the capabilities; for a generator, a later one of the same type replaces an
  // earlier.
  TARQ_link_reserve_capability(*static_cast<Unit*>(relation.to), capability, owner);
  return true;
}

}  // namespace

tarq_gen_reserve_capability* TARQ_gen_reserve_capability_create(tarq_sys* system, std::string_view name) {
  return find_or_create(*system, system->gen_reserve_capabilities, name);
}

tarq_pump_reserve_capability* TARQ_pump_reserve_capability_create(tarq_sys* system, std::string_view name) {
  return find_or_create(*system, system->pump_reserve_capabilities, name);
}

tarq_plant_reserve_capability* TARQ_plant_reserve_capability_create(tarq_sys* system, std::string_view name) {
  return find_or_create(*system, system->plant_reserve_capabilities, name);
}

tarq_needle_comb_reserve_capability* TARQ_needle_comb_reserve_capability_create(tarq_sys* system,
                                                                                std::string_view name) {
  return find_or_create(*system, system->needle_comb_reserve_capabilities, name);
}

bool tarq_gen_reserve_capability::connect(ObjectRelation& relation) {
  return connect_unit(relation, "generator", *this, &tarq_gen_reserve_capability::unit);
}

bool tarq_pump_reserve_capability::connect(ObjectRelation& relation) {
  return connect_unit(relation, "pump", *this, &tarq_pump_reserve_capability::unit);
}

// The owner member is `plant` here, where the generator and pump kinds use `unit`; the member
// pointer lets one helper serve both.
bool tarq_plant_reserve_capability::connect(ObjectRelation& relation) {
  return connect_unit(relation, "plant", *this, &tarq_plant_reserve_capability::plant);
}

// Links to the combination and not to its generator. For a Pelton generator the combination's
// capabilities are read after the generator's own, so an extended limit here wins over the
// generator's for the same type.
bool tarq_needle_comb_reserve_capability::connect(ObjectRelation& relation) {
  return connect_unit(relation, "needle_combination", *this, &tarq_needle_comb_reserve_capability::needle_comb);
}
