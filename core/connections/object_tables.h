// The seven per-kind tables of ObjectRecord pointers of the system object:
// reservoirs, plants, gates, junctions, tunnels, junction gates and creek
// intakes. Slots 0..count-1 hold the records of the kind in order of
// creation, the other slots are null, and a record's index equals its slot.
// Tables start with room for 50 records and grow by 50; records stay until
// the system object is destroyed.
#pragma once

#include <string_view>
#include <vector>

#include "core/object_record.h"

class CoreObject;
class tarq_sys;

inline constexpr int kObjectTableInitialSlots = 50;
inline constexpr int kObjectTableGrowth = 50;

struct ObjectRecordTable {
  std::vector<ObjectRecord*> slots;  // the capacity is the number of slots
  int count = 0;
};

struct ObjectTables {
  ObjectRecordTable reservoirs;
  ObjectRecordTable plants;
  ObjectRecordTable gates;
  ObjectRecordTable junctions;
  ObjectRecordTable tunnels;
  ObjectRecordTable junction_gates;
  ObjectRecordTable creek_intakes;
};

// The table of a kind code; null for a code without a table.
ObjectRecordTable* TARQ_object_table(tarq_sys* sys, int kind);
const ObjectRecordTable* TARQ_object_table(const tarq_sys* sys, int kind);

// Files a new record of a hydraulic kind: checks the name (TarqCoreException
// for more than 107 characters, or for a kind without a table, before
// anything is made), allocates the record, sets kind, name, object and index,
// grows the table by 50 when it is full and stores the record at the next
// slot. The caller points its object back to the record.
ObjectRecord* TARQ_file_object_record(tarq_sys* sys, HKW_HYDCO kind, std::string_view name, CoreObject* object);

// Allocate n null slots and set the capacity to n (the constructor's calls).
ObjectRecord** TARQ_init_reservoir_table(tarq_sys* sys, int n);
ObjectRecord** TARQ_init_plant_table(tarq_sys* sys, int n);
ObjectRecord** TARQ_init_gate_table(tarq_sys* sys, int n);
ObjectRecord** TARQ_init_junction_table(tarq_sys* sys, int n);
ObjectRecord** TARQ_init_junction_gate_table(tarq_sys* sys, int n);
ObjectRecord** TARQ_init_creek_intake_table(tarq_sys* sys, int n);
ObjectRecord** TARQ_init_tunnel_table(tarq_sys* sys, int n);

// Add n null slots to the table and return it (the old slots keep their records).
ObjectRecord** TARQ_grow_reservoirs(tarq_sys* sys, int n);
ObjectRecord** TARQ_grow_plants(tarq_sys* sys, int n);
ObjectRecord** TARQ_grow_gates(tarq_sys* sys, int n);
ObjectRecord** TARQ_grow_junctions(tarq_sys* sys, int n);
ObjectRecord** TARQ_grow_junction_gates(tarq_sys* sys, int n);
ObjectRecord** TARQ_grow_creek_intakes(tarq_sys* sys, int n);
ObjectRecord** TARQ_grow_tunnels(tarq_sys* sys, int n);

int TARQ_reservoir_capacity(const tarq_sys* sys);
int TARQ_plant_capacity(const tarq_sys* sys);
int TARQ_gate_capacity(const tarq_sys* sys);
int TARQ_junction_capacity(const tarq_sys* sys);
int TARQ_junction_gate_capacity(const tarq_sys* sys);
int TARQ_creek_intake_capacity(const tarq_sys* sys);
int TARQ_tunnel_capacity(const tarq_sys* sys);

int TARQ_get_n_reservoirs(const tarq_sys* sys);
int TARQ_get_n_gates(const tarq_sys* sys);
int TARQ_get_n_plants(const tarq_sys* sys);
int TARQ_get_n_junctions(const tarq_sys* sys);
int TARQ_get_n_junction_gates(const tarq_sys* sys);
int TARQ_get_n_creek_intakes(const tarq_sys* sys);

// Add 1 to the count of the kind (for creators that store the record themselves).
void TARQ_count_gate(tarq_sys* sys);
void TARQ_count_junction(tarq_sys* sys);
void TARQ_count_junction_gate(tarq_sys* sys);
void TARQ_count_creek_intake(tarq_sys* sys);

ObjectRecord** TARQ_get_reservoirs(tarq_sys* sys);
ObjectRecord** TARQ_get_plants(tarq_sys* sys);
ObjectRecord** TARQ_get_gates(tarq_sys* sys);
ObjectRecord** TARQ_get_junctions(tarq_sys* sys);
ObjectRecord** TARQ_get_junction_gates(tarq_sys* sys);
ObjectRecord** TARQ_get_creek_intakes(tarq_sys* sys);

// The first record of the kind whose name equals `name` byte for byte; null
// for a kind without a table (generators, pumps, ...) or when none matches.
ObjectRecord* TARQ_find_object(tarq_sys* sys, const char* name, int kind);

// Junctions and junction gates share one index range: the index of a record
// of kind 21 or 22 when it lies below the junction count or, less the
// junction count, below the junction-gate count; else -1.
int TARQ_junction_index(const tarq_sys* sys, const ObjectRecord* record);

// Releases every record of every table with its object (plants, reservoirs,
// gates, junctions, junction gates, creek intakes, tunnels), then the tables.
// Called by the system object's destructor only.
void TARQ_release_object_tables(tarq_sys* sys);
