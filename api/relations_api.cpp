// Relations through the interface: TarqAddRelation makes a relation with the
// model core's connection services and links the two objects; the relation
// queries list the objects related to one object; the registry queries tell
// which relation kinds an object type takes and the category of a pair.
//
// A relation that cannot be linked is not kept: a host that retries after
// fixing its model must not meet a stale duplicate, and the relation lists
// and model writers must not show a connection the model does not have.
#include <fmt/core.h>

#include <algorithm>
#include <cstring>

#include "api/connect.h"
#include "api/record_links.h"
#include "api/replay_recorder.h"
#include "api/tarq_lib_system.h"
#include "core/connections/legal_connections.h"
#include "core/connections/relations.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"

namespace {

// Legacy kinds whose standard relations are carried by the objects
// themselves: the newer types (0), generators (7) and pumps (10).
bool linked_by_objects(int32_t kind) { return kind == 0 || kind == 7 || kind == 10; }

// Both ends of a wanted relation, with the legacy kind codes that decide how it is linked. The
// pointers refer to entries held by the handle and are used only during the call that looked them
// up.
struct RelationEnds {
  const ObjectEntry* from;
  const ObjectEntry* to;
  int32_t from_kind;
  int32_t to_kind;
};

// Gives nothing when the model core is absent, an index is past the end, or an entry or its object
// is missing. Callers can therefore use the core and both objects without further checks.
std::optional<RelationEnds> ends_of(const tarq_lib_system& lib, size_t from_index, size_t to_index) {
  if (lib.core == nullptr || from_index >= lib.objects.size() || to_index >= lib.objects.size()) return std::nullopt;
  const ObjectEntry* from = lib.objects[from_index].get();
  const ObjectEntry* to = lib.objects[to_index].get();
  if (from == nullptr || to == nullptr || from->object == nullptr || to->object == nullptr) return std::nullopt;
  return RelationEnds{from, to, lib.object_types[from->object_type]->legacy_kind_code,
                      lib.object_types[to->object_type]->legacy_kind_code};
}

// Drops the relation just made (the last of the list) when it could not be
// linked.
void drop_relation(tarq_sys& sys, const ObjectRelation* relation) {
  // Comparing with the last element ensures that no other relation is removed if the list does not
  // end with this one. Callers must not use the pointer afterwards.
  if (!sys.relations.empty() && sys.relations.back().get() == relation) sys.relations.pop_back();
}

// Links the two records by the kind rules; true when both were found and
// linked.
bool link_records(tarq_sys& sys, const RelationEnds& ends, int link_kind) {
  // Both counters start at zero and are read back after the call, so either one becoming nonzero
  // counts as failure. The records are identified by kind code and name, not by object pointer.
  int not_found = 0;
  int refused = 0;
  TARQ_connect_by_kind(&sys, nullptr, ends.from_kind, ends.to_kind, link_kind, not_found, ends.from->name,
                       ends.to->name, refused);
  return not_found == 0 && refused == 0;
}

// Shared path for bypass and spill. The relation is created first and the records are linked
// second, so a failed link has to take the relation out again. The relation_kind is stored with
// the relation, while link_kind selects the rule for linking the records.
int add_linked_by_kind(tarq_lib_system& lib, size_t from_index, size_t to_index, int32_t relation_kind,
                       int link_kind) {
  const auto ends = ends_of(lib, from_index, to_index);
  if (!ends) return 0;
  tarq_sys& sys = *lib.core;
  ObjectRelation* relation = connect_objects(&sys, ends->from->object, ends->to->object, relation_kind, false);
  if (relation == nullptr) return 0;
  if (!link_records(sys, *ends, link_kind)) {
    drop_relation(sys, relation);
    return 0;
  }
  // Set only after linking has succeeded, so a relation that is dropped was never marked as
  // applied.
  relation->applied = true;
  return 1;
}

}  // namespace

// The model is marked as changed before the indices are checked, so a refused request marks it
// too. The spill and standard variants do the same.
int tarq_lib_system::AddBypassRelation(size_t from_index, size_t to_index) {
  MarkModelChanged();
  return add_linked_by_kind(*this, from_index, to_index, RELATION_BYPASS, LINK_BYPASS);
}

int tarq_lib_system::AddSpillRelation(size_t from_index, size_t to_index) {
  MarkModelChanged();
  return add_linked_by_kind(*this, from_index, to_index, RELATION_SPILL, LINK_SPILL);
}

// Differs from bypass and spill in having two ways to link. If either end is of a kind linked by
// the objects themselves, the relation applies its own record links; otherwise the kind rules are
// used. Either way a failure removes the relation and answers 0.
int tarq_lib_system::AddStandardRelation(size_t from_index, size_t to_index) {
  MarkModelChanged();
  const auto ends = ends_of(*this, from_index, to_index);
  if (!ends) return 0;
  tarq_sys& sys = *core;
  ObjectRelation* relation = connect_objects(&sys, ends->from->object, ends->to->object, RELATION_STANDARD, false);
  if (relation == nullptr) return 0;
  if (linked_by_objects(ends->from_kind) || linked_by_objects(ends->to_kind)) {
    if (relation->apply_record_links()) return 1;
    // The message reads the type and object names out of the relation, so it must be printed
    // before the relation is dropped.
    TARQ_mess_print_mess(&sys, kMessageUnableToConnect, relation->from_type.c_str(), relation->from_name.c_str(),
                         relation->to_type.c_str(), relation->to_name.c_str());
    drop_relation(sys, relation);
    return 0;
  }
  if (!link_records(sys, *ends, LINK_STANDARD)) {
    drop_relation(sys, relation);
    return 0;
  }
  relation->applied = true;
  return 1;
}

namespace {

// Translates a core object back to its index in the handle. An object without an entry has no
// index, and the list queries leave it out.
std::optional<size_t> index_of(const CoreObject* object) {
  if (object == nullptr || object->entry == nullptr) return std::nullopt;
  return object->entry->index;
}

// The object and its type name, when the index names an object of a
// registered type.
std::optional<std::pair<const CoreObject*, std::string>> object_and_type(const tarq_lib_system& lib,
                                                                         size_t object_index) {
  if (lib.core == nullptr || object_index >= lib.objects.size() || lib.objects[object_index] == nullptr) {
    return std::nullopt;
  }
  const ObjectEntry& entry = *lib.objects[object_index];
  // The type index is checked before it is used to read the type name below.
  if (entry.object_type >= lib.object_types.size()) return std::nullopt;
  return std::pair{static_cast<const CoreObject*>(entry.object), lib.object_types[entry.object_type]->name};
}

}  // namespace

// Follows relations that start at the object and returns the far ends in the order of the core's
// relation list. Duplicates are kept, so two matching relations to one object give its index
// twice.
std::vector<size_t> tarq_lib_system::GetOutputRelationsOfKind(size_t object_index, int32_t kind) const {
  std::vector<size_t> related;
  const auto object = object_and_type(*this, object_index);
  if (!object) return related;
  // A starting size to limit reallocation, not an upper bound; the vector can still grow.
  related.reserve(objects.size());
  const TypeNameSet& targets = TARQ_legal_connection_targets_special(core->legal_connections, object->second);
  for (const auto& relation : core->relations) {
    // The object is matched by pointer, and the far end's type must also be in the legal set for
    // this object's type. A relation of the right kind is left out when its type is not in that
    // set.
    if (relation->from != object->first || relation->kind != kind || !targets.contains(relation->to_type)) continue;
    if (const auto index = index_of(relation->to)) related.push_back(*index);
  }
  return related;
}

// Mirror of the output query: the object must be the to end, the legal set holds source types, and
// the from ends are returned.
std::vector<size_t> tarq_lib_system::GetInputRelationsOfKind(size_t object_index, int32_t kind) const {
  std::vector<size_t> related;
  const auto object = object_and_type(*this, object_index);
  if (!object) return related;
  related.reserve(objects.size());
  const TypeNameSet sources = TARQ_legal_connection_sources_special(core->legal_connections, object->second);
  for (const auto& relation : core->relations) {
    if (relation->to != object->first || relation->kind != kind || !sources.contains(relation->from_type)) continue;
    if (const auto index = index_of(relation->from)) related.push_back(*index);
  }
  return related;
}

// Looks at standard relations in both directions and returns the other end. For a relation from 4
// to 9, asking about 4 gives 9 and asking about 9 gives 4, provided the partner's type is in the
// set.
std::vector<size_t> tarq_lib_system::GetAssociatedRelations(size_t object_index) const {
  std::vector<size_t> related;
  const auto object = object_and_type(*this, object_index);
  if (!object) return related;
  related.reserve(objects.size());
  const TypeNameSet& partners = TARQ_legal_connection_targets(core->legal_connections, object->second);
  for (const auto& relation : core->relations) {
    if (relation->kind != RELATION_STANDARD) continue;
    // Declared anew for each relation, so one relation adds at most one index. An object related
    // to itself passes both tests below but is still listed once.
    std::optional<size_t> index;
    if (relation->from == object->first && partners.contains(relation->to_type)) index = index_of(relation->to);
    if (relation->to == object->first && partners.contains(relation->from_type)) index = index_of(relation->from);
    if (index) related.push_back(*index);
  }
  return related;
}

// ---- Exported functions ----

int TarqAddRelation(TarqSystem* libSys, int from, const char* relationType, int to) {
  // A null name becomes an empty one, which falls through to the standard relation at the end.
  const std::string_view name(relationType == nullptr ? "" : relationType);
  TARQ_replay_write(libSys, "  TarqAddRelation(libSys, {:d}, {:s}, {:d});\n", from, replay_literal(name), to);
  TARQ_check_handle(libSys);
  // Must come before the casts, which would turn a negative index into a huge unsigned one.
  if (from < 0 || to < 0) return 0;
  const auto from_index = static_cast<size_t>(from);
  const auto to_index = static_cast<size_t>(to);
  // Short and long names are both accepted. A name that matches neither bypass nor spill is
  // treated as standard rather than refused.
  if (name == "connection_bypass" || name == "bypass") return libSys->AddBypassRelation(from_index, to_index);
  if (name == "connection_spill" || name == "spill") return libSys->AddSpillRelation(from_index, to_index);
  return libSys->AddStandardRelation(from_index, to_index);
}

// Both arguments are ignored, so the answer is the same for every pair.
const char* TarqGetDefaultRelationType(const char* /*fromType*/, const char* /*toType*/) {
  return "connection_standard";
}

namespace {

// The objects related to `object` by the named kind: bypass and spill give
// their own lists; any other name the standard list and the associations.
std::vector<size_t> related_objects(const tarq_lib_system& lib, int object, std::string_view name, bool output) {
  if (object < 0) return {};
  const auto index = static_cast<size_t>(object);
  const auto of_kind = [&](int32_t kind) {
    return output ? lib.GetOutputRelationsOfKind(index, kind) : lib.GetInputRelationsOfKind(index, kind);
  };
  if (name == "connection_bypass") return of_kind(RELATION_BYPASS);
  if (name == "connection_spill") return of_kind(RELATION_SPILL);
  // The associations do not depend on the direction asked for, so input and output queries both
  // append them. The two lists are joined without removing duplicates: 3, 5 followed by 5, 8 gives
  // 3, 5, 5, 8.
  std::vector<size_t> related = of_kind(RELATION_STANDARD);
  const std::vector<size_t> associated = lib.GetAssociatedRelations(index);
  related.insert(related.end(), associated.begin(), associated.end());
  return related;
}

// Both list queries. With a capacity, a list longer than it is refused
// (answer 0, count = its length, nothing written).
int relation_query(tarq_lib_system* lib, const char* function, int object, const char* relationType, int& count,
                   int* indices, const int* capacity, bool output) {
  // Cleared first, so every early way out leaves a count of zero unless it sets another.
  count = 0;
  const std::string_view name(relationType == nullptr ? "" : relationType);
  if (lib != nullptr && lib->recording) {
    const int k = TARQ_replay_variable(lib);
    // Size of the array declared in the replay program; with 10 objects it is 12. The extra places
    // also keep the array from having zero length when the model is empty. The replayed call
    // passes this size as its capacity, even if the recorded call had none.
    const int room = static_cast<int>(lib->objects.size()) + 2;
    TARQ_replay_write(lib, "\n  int nRelations{:d};\n", k);
    TARQ_replay_write(lib, "  int relatedIndexList{:d}[{:d}];\n", k, room);
    TARQ_replay_write(lib, "  {:s}(libSys, {:d}, {:s}, nRelations{:d}, relatedIndexList{:d}, {:d});\n\n", function,
                      object, replay_literal(name), k, k, room);
    TARQ_replay_next_variable(lib);
  }
  TARQ_check_handle(lib);
  ReplaySuspend suspend(lib);
  // An index that names no object has no relations to list.
  if (object < 0 || static_cast<size_t>(object) >= lib->objects.size() || lib->objects[static_cast<size_t>(object)] == nullptr) {
    return 0;
  }
  const std::vector<size_t> related = related_objects(*lib, object, name, output);
  // A negative capacity counts as 0, since a direct cast would make it enormous and let any list
  // through. With 5 related objects and a capacity of 3, the caller gets count 5 and answer 0, and
  // can call again with a larger array.
  if (capacity != nullptr && related.size() > static_cast<size_t>(std::max(*capacity, 0))) {
    count = static_cast<int>(related.size());
    return 0;
  }
  // Reached with a null array only when no capacity was given or the list fits it. An empty list
  // needs no array and still answers 1.
  if (!related.empty() && indices == nullptr) return 0;
  for (size_t i = 0; i < related.size(); ++i) indices[i] = static_cast<int>(related[i]);
  count = static_cast<int>(related.size());
  return 1;
}

}  // namespace

// Without a capacity nothing limits the writing, so the caller's array must have room for the
// whole list.
int TarqGetInputRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices) {
  return relation_query(libSys, "TarqGetInputRelations", object, relationType, count, indices, nullptr, false);
}

int TarqGetInputRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices,
                          int capacity) {
  return relation_query(libSys, "TarqGetInputRelations", object, relationType, count, indices, &capacity, false);
}

int TarqGetOutputRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices) {
  return relation_query(libSys, "TarqGetOutputRelations", object, relationType, count, indices, nullptr, true);
}

int TarqGetOutputRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices,
                           int capacity) {
  return relation_query(libSys, "TarqGetOutputRelations", object, relationType, count, indices, &capacity, true);
}

// Another name for the output query. A replay program shows it as TarqGetOutputRelations, because
// the recording is done there.
int TarqGetRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices) {
  return TarqGetOutputRelations(libSys, object, relationType, count, indices);
}

int TarqGetRelations(TarqSystem* libSys, int object, const char* relationType, int& count, int* indices,
                     int capacity) {
  return TarqGetOutputRelations(libSys, object, relationType, count, indices, capacity);
}

int TarqGetRelationTypesDimensions(TarqSystem* libSys, const char* typeName, int& nRelationTypes,
                                   int& maxStringLength) {
  const std::string name(typeName == nullptr ? "" : typeName);
  const int k = TARQ_replay_variable(libSys);
  TARQ_replay_write(libSys, "\n  int nRelationTypes{:d};\n  int maxStringLength{:d};\n", k, k);
  TARQ_replay_write(libSys, "  TarqGetRelationTypesDimensions(libSys, {:s}, nRelationTypes{:d}, maxStringLength{:d});\n\n",
                    replay_literal(name), k, k);
  TARQ_replay_next_variable(libSys);
  TARQ_check_handle(libSys);
  // Cleared before the lookup because the loop below takes a running maximum. For an unknown type
  // the exception leaves nRelationTypes as the caller had it.
  maxStringLength = 0;
  const auto kinds = libSys->relation_kinds.find(name);
  if (kinds == libSys->relation_kinds.end()) throw TarqCoreException("Unknown object type: \"{:s}\"", name);
  nRelationTypes = static_cast<int>(kinds->second.size());
  // The length excludes the terminator. For gate the longest name is connection_standard with 19
  // characters, so each buffer needs 20.
  for (const std::string& kind : kinds->second) maxStringLength = std::max(maxStringLength, static_cast<int>(kind.size()));
  return 1;
}

int TarqGetRelationTypes(TarqSystem* libSys, const char* typeName, char** relationTypes) {
  const std::string name(typeName == nullptr ? "" : typeName);
  int count = 0;
  int longest = 0;
  {
    // Keeps the inner query out of the replay program. That query also checks the handle and
    // throws for an unknown type, so such calls end before anything is recorded here.
    ReplaySuspend suspend(libSys);
    TarqGetRelationTypesDimensions(libSys, name.c_str(), count, longest);
  }
  const int k = TARQ_replay_variable(libSys);
  // C++ has no arrays of length zero, so a type without kinds still declares one element.
  TARQ_replay_write(libSys, "\n  char* relationTypes{:d}[{:d}];\n", k, std::max(count, 1));
  TARQ_replay_write(libSys, "  for (int i = 0; i < {:d}; i++)\n  {{\n    relationTypes{:d}[i] = new char[{:d}];\n  }}\n",
                    count, k, longest + 1);
  TARQ_replay_write(libSys, "  TarqGetRelationTypes(libSys, {:s}, relationTypes{:d});\n", replay_literal(name), k);
  TARQ_replay_write(libSys, "  for (int i = 0; i < {:d}; i++)\n  {{\n    delete[] relationTypes{:d}[i];\n  }}\n\n",
                    count, k);
  TARQ_replay_next_variable(libSys);
  // No buffers, no names handed over: the count comes from
  // TarqGetRelationTypesDimensions.
  if (relationTypes == nullptr) return 0;
  const std::vector<std::string>& kinds = libSys->relation_kinds.at(name);
  // All buffers are checked before the first is written, so a refused call leaves every one
  // untouched.
  for (int i = 0; i < count; ++i) {
    if (relationTypes[i] == nullptr) return 0;
  }
  for (int i = 0; i < count; ++i) {
    const std::string& kind = kinds[static_cast<size_t>(i)];
    // Since longest was taken from this same list, the minimum does not shorten a name; it keeps
    // the write within longest + 1 bytes.
    const size_t length = std::min(kind.size(), static_cast<size_t>(longest));
    std::memcpy(relationTypes[i], kind.data(), length);
    relationTypes[i][length] = '\0';
  }
  return 1;
}

// The lookup follows direction: creek_intake to plant is physical, while plant to creek_intake is
// not registered and answers 0. The caller's buffer must hold the name and its terminator, 9 bytes
// for "physical". It is left unwritten when the answer is 0.
int TarqGetRelationCategory(TarqSystem* libSys, int fromType, int toType, char* category) {
  TARQ_check_handle(libSys);
  const auto from_name = fromType < 0 ? std::nullopt : libSys->GetObjectTypeName(static_cast<size_t>(fromType));
  const auto to_name = toType < 0 ? std::nullopt : libSys->GetObjectTypeName(static_cast<size_t>(toType));
  if (!from_name || !to_name || category == nullptr) return 0;
  const auto from = libSys->relation_types.find(*from_name);
  if (from == libSys->relation_types.end()) return 0;
  const auto entry = from->second.find(*to_name);
  if (entry == from->second.end()) return 0;
  std::memcpy(category, entry->second.category.c_str(), entry->second.category.size() + 1);
  return 1;
}
