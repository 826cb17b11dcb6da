/*
 * Keeps the records of the hydraulic objects in one table per kind, each a vector of record
 * pointers with a count of the slots in use. Filing picks the table by kind, adds slots when the
 * count has reached them, and stores a zeroed record whose index is its slot. The spare slots
 * above the count are null. Adding slots may move the pointer array but not the records, so record
 * pointers stay good while slot arrays obtained earlier must be fetched again. Releasing the
 * tables destroys both records and objects.
 */
#include "core/connections/object_tables.h"
#include "core/values/not_given.h"

#include <cstdlib>
#include <cstring>

#include "core/connections/object_table_range.h"
#include "core/core_object.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"

namespace {


// Overwrites the slots without releasing records they point to, so it is meant for a table that
// owns none. With n of 0 or less the table has no slots and the returned pointer must not be read.
ObjectRecord** init_table(ObjectRecordTable& table, int n) {
  table.slots.assign(static_cast<std::size_t>(n > 0 ? n : 0), nullptr);
  table.count = 0;
  return table.slots.data();
}

// Adds n empty slots behind the present ones and leaves the count alone; n of 0 or less changes
// nothing. The returned array replaces any pointer taken before the call.
ObjectRecord** grow_table(ObjectRecordTable& table, int n) {
  if (n > 0) table.slots.resize(table.slots.size() + static_cast<std::size_t>(n), nullptr);
  return table.slots.data();
}

// The number of slots that may be indexed, filled or not; this is the vector's size, not its
// reserved memory.
int capacity(const ObjectRecordTable& table) { return static_cast<int>(table.slots.size()); }

// Destroys the record's object and frees the record with its initial value.
void release_record(ObjectRecord*& record) {
  if (record == nullptr) return;
  delete record->object;
  TARQ_free_object(record);
  record = nullptr;
}

void release_table(ObjectRecordTable& table) {
  // The count can pass the number of slots, because the TARQ_count_ functions raise it without
  // adding any; the second test keeps the walk inside the vector. Only slots below the count are
  // released.
  for (int i = 0; i < table.count && i < capacity(table); ++i) release_record(table.slots[static_cast<std::size_t>(i)]);
  table.slots.clear();
  table.slots.shrink_to_fit();
  table.count = 0;
}

}  // namespace

// ---- Records ----

ObjectRecord* TARQ_alloc_object() {
  // calloc leaves the links, object and initial value null and the name empty. The memory must go
  // back through TARQ_free_object, not delete.
  auto* record = static_cast<ObjectRecord*>(std::calloc(1, sizeof(ObjectRecord)));
  if (record == nullptr) throw std::bad_alloc();
  return record;
}

InitialInstantValue** TARQ_alloc_initial_instant_value() {
  auto* cell = static_cast<InitialInstantValue**>(std::calloc(1, sizeof(InitialInstantValue*)));
  auto* block = static_cast<InitialInstantValue*>(std::calloc(1, sizeof(InitialInstantValue)));
  // Either allocation may have failed alone; free accepts null, so both are handed back before the
  // throw.
  if (cell == nullptr || block == nullptr) {
    std::free(cell);
    std::free(block);
    throw std::bad_alloc();
  }
  block->value = kValueNotGiven;
  block->unit = 0;
  *cell = block;
  return cell;
}

void TARQ_free_object(ObjectRecord* record) {
  if (record == nullptr) return;
  if (record->initial_value != nullptr) {
    // The inner block goes first, as its address is read from the cell freed next. The record's
    // object is not touched here; release_record deletes it beforehand.
    std::free(*record->initial_value);
    std::free(record->initial_value);
  }
  std::free(record);
}

void TARQ_check_record_name(std::string_view name) {
  if (name.size() > static_cast<std::size_t>(kObjectRecordMaxNameLength)) {
    throw TarqCoreException("Object name '{:s}' is too long: {:d} characters, at most {:d} are allowed", name,
                            name.size(), kObjectRecordMaxNameLength);
  }
}

void TARQ_set_record_name(ObjectRecord* record, std::string_view name) {
  // Checked before the copy, so a name that is too long leaves the record unchanged. The view need
  // not be terminated; the zero is added after its last character.
  TARQ_check_record_name(name);
  std::memcpy(record->name, name.data(), name.size());
  record->name[name.size()] = '\0';
}

HKW_HYDCO TARQ_object_kind(const ObjectRecord* record) { return record->kind; }

namespace {
// Gives -1 for null or a record of another kind, so asking for the plant index of a gate never
// yields a slot of the wrong table.
int index_of_kind(const ObjectRecord* record, HKW_HYDCO kind) {
  return record != nullptr && record->kind == kind ? record->index : -1;
}
}  // namespace

int TARQ_reservoir_index(const ObjectRecord* record) { return index_of_kind(record, HKW_RESERVOIR); }
int TARQ_plant_index(const ObjectRecord* record) { return index_of_kind(record, HKW_PLANT); }
int TARQ_gate_index(const ObjectRecord* record) { return index_of_kind(record, HKW_GATE); }
int TARQ_junction_gate_index(const ObjectRecord* record) { return index_of_kind(record, HKW_JUNCTION_GATE); }
int TARQ_creek_intake_index(const ObjectRecord* record) { return index_of_kind(record, HKW_CREEK_INTAKE); }

// Looks for b among a's inputs and returns that input slot; `out` receives the matching slot in
// b's outputs. With a->inputs[0] == b and b->outputs[2] == a the result is 0 and *out is 2, so
// test against -1, not for zero. If b does not list a, *out stays -1 although the result is valid.
// Of several links between the two, the first slot on each side is taken.
int TARQ_connection_index(const ObjectRecord* a, const ObjectRecord* b, int* out) {
  if (out != nullptr) *out = -1;
  if (a == nullptr || b == nullptr) return -1;
  for (int i = 0; i < kObjectRecordInputSlots; ++i) {
    if (a->inputs[i] != b) continue;
    if (out != nullptr) {
      for (int j = 0; j < kObjectRecordOutputSlots; ++j) {
        if (b->outputs[j] == a) {
          *out = j;
          break;
        }
      }
    }
    return i;
  }
  return -1;
}

// ---- Tables ----

ObjectRecordTable* TARQ_object_table(tarq_sys* sys, int kind) {
  // The cast to const selects the other overload; without it this function would call itself.
  // Dropping const again is sound because the caller's system is not const.
  return const_cast<ObjectRecordTable*>(TARQ_object_table(static_cast<const tarq_sys*>(sys), kind));
}

const ObjectRecordTable* TARQ_object_table(const tarq_sys* sys, int kind) {
  const ObjectTables& tables = sys->object_tables;
  switch (kind) {
    case HKW_RESERVOIR: return &tables.reservoirs;
    case HKW_GATE: return &tables.gates;
    case HKW_PLANT: return &tables.plants;
    case HKW_JUNCTION: return &tables.junctions;
    case HKW_JUNCTION_GATE: return &tables.junction_gates;
    case HKW_CREEK_INTAKE: return &tables.creek_intakes;
    case HKW_TUNNEL: return &tables.tunnels;
    default: return nullptr;
  }
}

ObjectRecord* TARQ_file_object_record(tarq_sys* sys, HKW_HYDCO kind, std::string_view name, CoreObject* object) {
  ObjectRecordTable* table = TARQ_object_table(sys, kind);
  if (table == nullptr) throw TarqCoreException("Object kind {:d} has no record table", static_cast<int>(kind));
  // Tested before the record is allocated, so TARQ_set_record_name below cannot throw and leak it.
  // Whatever throws here does so before the count changes, and the caller then still owns the
  // object.
  TARQ_check_record_name(name);
  if (table->count >= capacity(*table)) grow_table(*table, kObjectTableGrowth);
  ObjectRecord* record = TARQ_alloc_object();
  record->kind = kind;
  TARQ_set_record_name(record, name);
  record->object = object;
  // Index and slot are the same number: with 3 records filed, the new one gets index 3 and the
  // count becomes 4.
  record->index = table->count;
  table->slots[static_cast<std::size_t>(table->count)] = record;
  ++table->count;
  return record;
}

ObjectRecord** TARQ_init_reservoir_table(tarq_sys* sys, int n) { return init_table(sys->object_tables.reservoirs, n); }
ObjectRecord** TARQ_init_plant_table(tarq_sys* sys, int n) { return init_table(sys->object_tables.plants, n); }
ObjectRecord** TARQ_init_gate_table(tarq_sys* sys, int n) { return init_table(sys->object_tables.gates, n); }
ObjectRecord** TARQ_init_junction_table(tarq_sys* sys, int n) { return init_table(sys->object_tables.junctions, n); }
ObjectRecord** TARQ_init_junction_gate_table(tarq_sys* sys, int n) {
  return init_table(sys->object_tables.junction_gates, n);
}
ObjectRecord** TARQ_init_creek_intake_table(tarq_sys* sys, int n) {
  return init_table(sys->object_tables.creek_intakes, n);
}
ObjectRecord** TARQ_init_tunnel_table(tarq_sys* sys, int n) { return init_table(sys->object_tables.tunnels, n); }

ObjectRecord** TARQ_grow_reservoirs(tarq_sys* sys, int n) { return grow_table(sys->object_tables.reservoirs, n); }
ObjectRecord** TARQ_grow_plants(tarq_sys* sys, int n) { return grow_table(sys->object_tables.plants, n); }
ObjectRecord** TARQ_grow_gates(tarq_sys* sys, int n) { return grow_table(sys->object_tables.gates, n); }
ObjectRecord** TARQ_grow_junctions(tarq_sys* sys, int n) { return grow_table(sys->object_tables.junctions, n); }
ObjectRecord** TARQ_grow_junction_gates(tarq_sys* sys, int n) {
  return grow_table(sys->object_tables.junction_gates, n);
}
ObjectRecord** TARQ_grow_creek_intakes(tarq_sys* sys, int n) { return grow_table(sys->object_tables.creek_intakes, n); }
ObjectRecord** TARQ_grow_tunnels(tarq_sys* sys, int n) { return grow_table(sys->object_tables.tunnels, n); }

int TARQ_reservoir_capacity(const tarq_sys* sys) { return capacity(sys->object_tables.reservoirs); }
int TARQ_plant_capacity(const tarq_sys* sys) { return capacity(sys->object_tables.plants); }
int TARQ_gate_capacity(const tarq_sys* sys) { return capacity(sys->object_tables.gates); }
int TARQ_junction_capacity(const tarq_sys* sys) { return capacity(sys->object_tables.junctions); }
int TARQ_junction_gate_capacity(const tarq_sys* sys) { return capacity(sys->object_tables.junction_gates); }
int TARQ_creek_intake_capacity(const tarq_sys* sys) { return capacity(sys->object_tables.creek_intakes); }
int TARQ_tunnel_capacity(const tarq_sys* sys) { return capacity(sys->object_tables.tunnels); }

int TARQ_get_n_reservoirs(const tarq_sys* sys) { return sys->object_tables.reservoirs.count; }
int TARQ_get_n_gates(const tarq_sys* sys) { return sys->object_tables.gates.count; }
int TARQ_get_n_plants(const tarq_sys* sys) { return sys->object_tables.plants.count; }
int TARQ_get_n_junctions(const tarq_sys* sys) { return sys->object_tables.junctions.count; }
int TARQ_get_n_junction_gates(const tarq_sys* sys) { return sys->object_tables.junction_gates.count; }
int TARQ_get_n_creek_intakes(const tarq_sys* sys) { return sys->object_tables.creek_intakes.count; }

// The count functions neither add a slot nor file a record. A counted slot that is still null is
// passed over by the table walks.
void TARQ_count_gate(tarq_sys* sys) { ++sys->object_tables.gates.count; }
void TARQ_count_junction(tarq_sys* sys) { ++sys->object_tables.junctions.count; }
void TARQ_count_junction_gate(tarq_sys* sys) { ++sys->object_tables.junction_gates.count; }
void TARQ_count_creek_intake(tarq_sys* sys) { ++sys->object_tables.creek_intakes.count; }

ObjectRecord** TARQ_get_reservoirs(tarq_sys* sys) { return sys->object_tables.reservoirs.slots.data(); }
ObjectRecord** TARQ_get_plants(tarq_sys* sys) { return sys->object_tables.plants.slots.data(); }
ObjectRecord** TARQ_get_gates(tarq_sys* sys) { return sys->object_tables.gates.slots.data(); }
ObjectRecord** TARQ_get_junctions(tarq_sys* sys) { return sys->object_tables.junctions.slots.data(); }
ObjectRecord** TARQ_get_junction_gates(tarq_sys* sys) { return sys->object_tables.junction_gates.slots.data(); }
ObjectRecord** TARQ_get_creek_intakes(tarq_sys* sys) { return sys->object_tables.creek_intakes.slots.data(); }

// Compares names exactly, including case, and returns the first match in slot order. Filing does
// not refuse a name already in use, so a later duplicate is not found.
ObjectRecord* TARQ_find_object(tarq_sys* sys, const char* name, int kind) {
  ObjectRecordTable* table = TARQ_object_table(sys, kind);
  if (table == nullptr || name == nullptr) return nullptr;
  for (ObjectRecord* record : records_of(*table)) {
    if (std::strcmp(record->name, name) == 0) return record;
  }
  return nullptr;
}

// Accepts an index below the junctions and junction gates taken together and returns it unchanged:
// with 3 junctions and 2 junction gates, 4 passes and 5 gives -1.
int TARQ_junction_index(const tarq_sys* sys, const ObjectRecord* record) {
  if (record == nullptr || (record->kind != HKW_JUNCTION && record->kind != HKW_JUNCTION_GATE)) return -1;
  const int r = record->index;
  const int junctions = TARQ_get_n_junctions(sys);
  const int junction_gates = TARQ_get_n_junction_gates(sys);
  if (r >= 0 && r < junctions) return r;
  if (r - junctions >= 0 && r - junctions < junction_gates) return r;
  return -1;
}

// Link slots are not cleared on the way, so links must not be followed once this has begun.
// Afterwards the tables are empty with count 0, and a second call finds nothing to release.
void TARQ_release_object_tables(tarq_sys* sys) {
  ObjectTables& tables = sys->object_tables;
  for (ObjectRecordTable* table : {&tables.plants, &tables.reservoirs, &tables.gates, &tables.junctions,
                                   &tables.junction_gates, &tables.creek_intakes, &tables.tunnels}) {
    release_table(*table);
  }
}
