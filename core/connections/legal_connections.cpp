// The legal-connections tables and the lookups on them.
#include "core/connections/legal_connections.h"

#include "core/connections/legal_connection_tables.h"

namespace {

// Splits each partner list at single blanks; the last name is taken whole because find then
// returns npos. Two blanks in a row would add an empty name. A key that occurs twice adds to the
// same set, and a repeated partner is kept once.
void fill(TypeNameTable& table, std::span<const LegalConnectionRow> rows) {
  for (const LegalConnectionRow& row : rows) {
    TypeNameSet& partners = table[row.key];
    std::string_view rest = row.partners;
    while (!rest.empty()) {
      const std::size_t blank = rest.find(' ');
      partners.emplace(rest.substr(0, blank));
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
  }
}

// Hands back a reference, so `none` must outlive the caller's use of it, which is why callers pass
// a static. Searching with find instead of operator[] keeps an unknown type from becoming a key.
const TypeNameSet& lookup(const TypeNameTable& table, std::string_view type_name,
                          const TypeNameSet& none) {
  const auto found = table.find(type_name);
  return found == table.end() ? none : found->second;
}

}  // namespace

LegalConnections::LegalConnections() {
  fill(targets, legal_connection_main_rows());
  fill(special_targets, legal_connection_special_rows());
}

LegalConnections::~LegalConnections() {
  special_targets.clear();
  targets.clear();
}

const TypeNameSet& TARQ_legal_connection_targets(const LegalConnections& tables,
                                                 std::string_view type_name) {
  static const TypeNameSet none;
  return lookup(tables.targets, type_name, none);
}

const TypeNameSet& TARQ_legal_connection_targets_special(const LegalConnections& tables,
                                                         std::string_view type_name) {
  static const TypeNameSet none;
  return lookup(tables.special_targets, type_name, none);
}

TypeNameSet TARQ_legal_connection_sources_special(const LegalConnections& tables,
                                                  std::string_view type_name) {
  TypeNameSet sources;
  // The table is keyed by from-type, so the reverse question needs a scan over the keys: plant
  // yields reservoir, tunnel, junction_gate, junction and creek_intake.
  for (const auto& [key, partners] : tables.special_targets) {
    if (partners.contains(type_name)) sources.insert(key);
  }
  return sources;
}

bool TARQ_connection_is_legal(const LegalConnections& tables, std::string_view from_type,
                              std::string_view to_type) {
  return TARQ_legal_connection_targets(tables, from_type).contains(to_type) ||
         TARQ_legal_connection_targets_special(tables, from_type).contains(to_type);
}
