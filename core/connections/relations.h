// Relations between objects: one ObjectRelation per connection, held in the
// relation list of the system object, and the legal-connections tables that
// decide which connections may be made.
#pragma once

#include <cstdint>
#include <string>

#include "core/connections/legal_connections.h"

class CoreObject;

// Relation kinds. Note the record links and the special-gate words code spill
// and bypass the other way round (1 spill, 2 bypass).
enum RelationKind : int32_t {
  RELATION_STANDARD = 0,
  RELATION_BYPASS = 1,
  RELATION_SPILL = 2,
};

// The interface text of a relation kind: "connection_standard",
// "connection_bypass" or "connection_spill"; null for any other kind.
const char* relation_kind_text(int32_t kind);

// One connection from one object to another. The type and object names are
// copies taken when the relation is made; the object pointers (not owned) are
// what every user compares.
class ObjectRelation {
 public:
  ObjectRelation(uint64_t relation_index, CoreObject* from_object, CoreObject* to_object,
                 int32_t relation_kind);

  // Whether both relations join the same two objects, in either direction,
  // whatever their kinds.
  bool same_pair(const ObjectRelation& other) const;

  // Carries the relation into the links, once: junction and junction-gate
  // relations link the object records directly, a creek intake's relation
  // links nothing (its links are made by the kind rules) and every other
  // relation goes to the from-object's connect(), and when that one refuses
  // it to the to-object's with the ends turned (the member of a group takes
  // the membership given from the group's end). Returns whether the
  // relation was carried over; false for one already applied or without a
  // from-object.
  bool apply_record_links();

  uint64_t index;        // position in the relation list when made
  bool applied = false;  // carried into the links
  std::string from_type;
  std::string to_type;
  int32_t kind;
  std::string from_name;
  std::string to_name;
  CoreObject* from;
  CoreObject* to;
};
