// ObjectRelation: making a relation record and carrying it into the links.
#include "core/connections/relations.h"

#include "core/core_object.h"

// The texts are string literals, so the pointer stays valid; an unknown kind gives null, which
// must not go into a std::string.
const char* relation_kind_text(int32_t kind) {
  switch (kind) {
    case RELATION_STANDARD: return "connection_standard";
    case RELATION_BYPASS: return "connection_bypass";
    case RELATION_SPILL: return "connection_spill";
    default: return nullptr;
  }
}

// Neither object may be null, since type and name are read here.
ObjectRelation::ObjectRelation(uint64_t relation_index, CoreObject* from_object,
                               CoreObject* to_object, int32_t relation_kind)
    : index(relation_index),
      from_type(from_object->type_name()),
      to_type(to_object->type_name()),
      kind(relation_kind),
      from_name(from_object->name),
      to_name(to_object->name),
      from(from_object),
      to(to_object) {}

// Compares addresses, so equally named objects stay distinct.
bool ObjectRelation::same_pair(const ObjectRelation& other) const {
  return (from == other.from && to == other.to) || (from == other.to && to == other.from);
}
