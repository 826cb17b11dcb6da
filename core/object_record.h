// The fixed-size record of a hydraulic object (reservoir, gate, plant,
// junction, junction gate, creek intake, tunnel): its kind code, name, object
// and the links to upstream and downstream records through which the
// procedural layer walks the watercourse. Records are plain C allocations
// (zeroed by calloc, released with free) made by TARQ_alloc_object.
#pragma once

#include <cstdint>
#include <string_view>

class CoreObject;

// Legacy kind codes. Only the seven hydraulic kinds have a record and a
// table; the others identify object kinds in connection handling and in the
// type registries.
enum HKW_HYDCO : std::int32_t {
  HKW_NONE = 0,
  HKW_RESERVOIR = 4,
  HKW_GATE = 5,
  HKW_PLANT = 6,
  HKW_GENERATOR = 7,
  HKW_NEEDLE_COMBINATION = 9,
  HKW_PUMP = 10,
  HKW_JUNCTION = 21,
  HKW_JUNCTION_GATE = 22,
  HKW_RESERVE_GROUP = 25,
  HKW_CREEK_INTAKE = 26,
  HKW_TUNNEL = 27,
};

// Room of the name field: at most 107 characters and the terminating zero.
inline constexpr int kObjectRecordNameSize = 108;
inline constexpr int kObjectRecordMaxNameLength = kObjectRecordNameSize - 1;
inline constexpr int kObjectRecordInputSlots = 15;
inline constexpr int kObjectRecordOutputSlots = 10;

// An initial instant value given for a record (reached through an extra
// pointer cell; both are C allocations).
struct InitialInstantValue {
  double value;       // 1e40: not given
  std::int32_t unit;  // unit code; 0 none
};

struct ObjectRecord {
  HKW_HYDCO kind;
  char name[kObjectRecordNameSize];
  CoreObject* object;
  std::int32_t n_inputs;
  std::int32_t n_outputs;
  ObjectRecord* inputs[kObjectRecordInputSlots];
  ObjectRecord* outputs[kObjectRecordOutputSlots];
  std::int32_t index;  // slot of the record in its kind's table
  InitialInstantValue** initial_value;
  std::int32_t unlinked;
};

// Whether a record is there and of the given kind.
inline bool is_kind(const ObjectRecord* record, HKW_HYDCO kind) { return record != nullptr && record->kind == kind; }

// Object classes that own an ObjectRecord (reservoir, gate, plant, junction,
// junction gate, creek intake, tunnel) derive from this besides CoreObject, so
// that connection code reaches the record from the object.
class ObjectRecordOwner {
 public:
  ObjectRecord* record = nullptr;  // its own record in its kind's table

 protected:
  ~ObjectRecordOwner() = default;
};

// A new zeroed record; the caller fills it.
ObjectRecord* TARQ_alloc_object();
// A new cell holding a new block with value 1e40 and unit 0.
InitialInstantValue** TARQ_alloc_initial_instant_value();
// Frees the record's initial-value block and cell, then the record. Null is
// left alone. Does not touch the record's object.
void TARQ_free_object(ObjectRecord* record);

// Throws TarqCoreException when `name` does not fit a record's name field
// (more than 107 characters). Creators call it before they create anything.
void TARQ_check_record_name(std::string_view name);
// Checks the name as above, then copies it into the record, zero-terminated.
void TARQ_set_record_name(ObjectRecord* record, std::string_view name);

HKW_HYDCO TARQ_object_kind(const ObjectRecord* record);
// Index of a reservoir record; -1 for null or another kind.
int TARQ_reservoir_index(const ObjectRecord* record);
// Index of a record of the named kind, else -1 (the record must not be null).
int TARQ_plant_index(const ObjectRecord* record);
int TARQ_gate_index(const ObjectRecord* record);
int TARQ_junction_gate_index(const ObjectRecord* record);
int TARQ_creek_intake_index(const ObjectRecord* record);

// The input slot of a that holds b, or -1 (also when a or b is null). When
// `out` is given it receives the output slot of b that holds a, -1 when a is
// not among b's outputs (it is set to -1 first in any case).
int TARQ_connection_index(const ObjectRecord* a, const ObjectRecord* b, int* out = nullptr);
