// Which object types may be connected to which: two fixed tables keyed by
// object-type name. The main table is symmetric (undirected associations such
// as plant and generator); the special table is directed, from the key type to
// a listed type (downstream for the watercourse types). A type may be a key of
// both; its partners are then the union of its two sets.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class tarq_sys;

// Hash that lets the type-name containers be searched with a string_view.
struct TypeNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

using TypeNameSet = std::unordered_set<std::string, TypeNameHash, std::equal_to<>>;
using TypeNameTable = std::unordered_map<std::string, TypeNameSet, TypeNameHash, std::equal_to<>>;

// The two tables, built once by the system object and read-only afterwards.
class LegalConnections {
 public:
  LegalConnections();
  ~LegalConnections();
  LegalConnections(const LegalConnections&) = delete;
  LegalConnections& operator=(const LegalConnections&) = delete;

  TypeNameTable targets;          // main table, 28 keys, symmetric
  TypeNameTable special_targets;  // special table, 12 keys, directed
};

// The main table's set of the type; one shared empty set for a type that is no
// key.
const TypeNameSet& TARQ_legal_connection_targets(const LegalConnections& tables,
                                                 std::string_view type_name);

// The special table's set of the type (downstream partners); its own shared
// empty set for a type that is no key.
const TypeNameSet& TARQ_legal_connection_targets_special(const LegalConnections& tables,
                                                         std::string_view type_name);

// Every key of the special table whose set holds the type (its upstream
// partners); empty when none does.
TypeNameSet TARQ_legal_connection_sources_special(const LegalConnections& tables,
                                                  std::string_view type_name);

// Whether an object of the from-type may be connected to one of the to-type:
// the to-type is in the from-type's main set or in its special set. Directed:
// only the from-type is looked up.
bool TARQ_connection_is_legal(const LegalConnections& tables, std::string_view from_type,
                              std::string_view to_type);
bool TARQ_connection_is_legal(const tarq_sys* sys, std::string_view from_type,
                              std::string_view to_type);
