// Making, releasing and connecting a tunnel.
#include <memory>
#include <string>

#include "api/record_links.h"
#include "core/connections/object_tables.h"
#include "core/connections/record_link_rules.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "records/groups/discharge_group.h"
#include "records/river/river.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"

// The table index is the tunnel count as it stands before filing: with four tunnels counted, the
// new one gets 4. The name check runs first, before anything is made or filed.
ObjectRecord* TARQ_tunnel_create(tarq_sys& system, std::string_view name) {
  TARQ_check_record_name(name);
  // Ownership stays with this pointer until filing has returned, so an exception thrown on the way
  // deletes the tunnel instead of leaking it.
  auto tunnel = std::make_unique<tarq_tunnel>(std::string(name));
  tunnel->table_index = system.object_tables.tunnels.count;
  tunnel->initial_opening = -1.0;
  ObjectRecord* record = TARQ_file_object_record(&system, HKW_TUNNEL, name, tunnel.get());
  // The tunnel needs this back pointer before any connect call, because link_below links from
  // tunnel.record.
  tunnel->record = record;
  tunnel.release();  // the table owns it from here
  return record;
}

// Returns null on every path, so a caller can assign the result to its own pointer and drop the
// stale record in one step. A record without an object is left untouched and is not freed here.
ObjectRecord* TARQ_tunnel_release(ObjectRecord* record) {
  if (record == nullptr || record->object == nullptr) return nullptr;
  delete record->object;
  // Cleared before the record is freed, so that the freeing code never meets a pointer to the
  // deleted tunnel.
  record->object = nullptr;
  TARQ_free_object(record);
  return nullptr;
}

namespace {

// The tunnel's record linked to the other object's record by the kind rules;
// `last` remembers the object.
bool link_below(tarq_tunnel& tunnel, CoreObject* other, CoreObject*& last) {
  // Set before the link is tried, so it names the latest object given, whatever the link rule
  // answers.
  last = other;
  return TARQ_link_by_rule(tunnel.record, TARQ_record_of(other));
}

}  // namespace

// The type text alone picks the branch, and the static casts are unchecked, so to_type must match
// the real class of relation.to. An unlisted type gives false and changes nothing.
bool tarq_tunnel::connect(ObjectRelation& relation) {
  const std::string& other = relation.to_type;
  if (relation.to == nullptr) return false;
  if (other == "tunnel") return link_below(*this, relation.to, downstream_tunnel);
  if (other == "plant") return link_below(*this, relation.to, downstream_plant);
  if (other == "reservoir") return link_below(*this, relation.to, downstream_reservoir);
  if (other == "river") {
    river = static_cast<tarq_river*>(relation.to);
    river->feeding_tunnels.push_back(this);
    return true;
  }
  if (other == "interlock_constraint") {
    auto* constraint = static_cast<tarq_interlock_constraint*>(relation.to);
    constraint->first_group.push_back(this);
    interlock_constraints.push_back(constraint);
    return true;
  }
  if (other == "discharge_group") {
    TARQ_discharge_group_add_tunnel(*static_cast<tarq_discharge_group*>(relation.to), *this);
    return true;
  }
  return false;
}

bool tarq_interlock_constraint::connect(ObjectRelation& relation) {
  if (relation.to == nullptr || relation.to_type != "tunnel") return false;
  auto* tunnel = static_cast<tarq_tunnel*>(relation.to);
  second_group.push_back(tunnel);
  tunnel->interlock_constraints.push_back(this);
  return true;
}
