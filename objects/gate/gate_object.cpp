// Making, connecting and releasing gates.
#include <memory>
#include <string>

#include "api/record_links.h"
#include "core/connections/filed_object.h"
#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "records/gate/gate.h"
#include "records/groups/discharge_group.h"

// The callback writes the slot it is handed into gate.index, so the gate's number can be read from
// the gate as well as through its record.
ObjectRecord* TARQ_gate_create(tarq_sys& system, std::string_view name) {
  return TARQ_create_filed_object<tarq_gate>(system, HKW_GATE, name, [](tarq_gate& gate, int slot) { gate.index = slot; });
}

int TARQ_gate_release(ObjectRecord* record) { return TARQ_release_filed_object(record); }

tarq_gate* TARQ_gate_of(const ObjectRecord* record) {
  // The kind test has to come before the cast: static_cast checks nothing at run time, so a record
  // of another kind would be read as a gate.
  if (record == nullptr || record->kind != HKW_GATE) return nullptr;
  return static_cast<tarq_gate*>(record->object);
}

bool TARQ_gate_is_deltameter(const ObjectRecord* record) {
  const tarq_gate* gate = TARQ_gate_of(record);
  if (gate == nullptr || gate->function_set == nullptr) return false;
  const XYN* curves = gate->function_set->discharge_functions.get();
  // Only the first curve is asked for its unit, and the empty test before it keeps curve(0) in
  // range.
  return curves != nullptr && !curves->empty() && curves->curve(0).x_unit() == unit::DELTA_METER;
}

bool tarq_gate::connect(ObjectRelation& relation) {
  const std::string& other = relation.to_type;
  if (other == "reservoir" || other == "junction") {
    return TARQ_link_objects(record, TARQ_record_of(relation.to)) == 1;
  }
  if (other == "discharge_group") {
    // The cast rests on to_type alone, so that string has to name the real type of relation.to.
    TARQ_discharge_group_add_gate(*static_cast<tarq_discharge_group*>(relation.to), *this);
    return true;
  }
  return false;
}
