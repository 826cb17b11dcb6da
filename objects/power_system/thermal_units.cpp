// Thermal units of a system and their connect; see thermal_units.h.
#include "objects/power_system/thermal_units.h"

#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "objects/naming/named_objects.h"
#include "records/power_system/busbar.h"
#include "records/power_system/thermal.h"

// The list is scanned in order, so the first unit with an equal name wins and an unknown name
// costs a full pass.
tarq_thermal_unit* TARQ_thermal_find(const tarq_sys* system, std::string_view name) {
  for (const auto& unit : system->thermal_units) {
    if (unit->name == name) return unit.get();
  }
  return nullptr;
}

// The lookup comes first so that a taken name gives null instead of whatever the find-or-create
// call returns for it.
tarq_thermal_unit* TARQ_thermal_create(tarq_sys* system, std::string_view name) {
  if (TARQ_thermal_find(system, name) != nullptr) return nullptr;
  return TARQ_find_or_create_named(*system, system->thermal_units, name);
}

// Only a busbar is accepted, and a refused relation changes nothing. An accepted one is linked
// from both sides.
bool tarq_thermal_unit::connect(ObjectRelation& relation) {
  if (relation.to == nullptr || relation.to_type != "busbar") return false;
  busbar = static_cast<tarq_busbar*>(relation.to);
  busbar->thermal_units.push_back(this);
  return true;
}
