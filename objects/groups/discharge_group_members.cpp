// Making discharge groups and joining members to them.
#include "records/groups/discharge_group.h"

#include <algorithm>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "objects/naming/named_objects.h"
#include "records/gate/gate.h"
#include "records/plant/plant.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"

namespace {

// One membership, kept on both sides; a relation made from each end (or
// twice) still gives one member.
template <typename Member>
void join(std::vector<Member>& members, Member member, std::vector<tarq_discharge_group*>& groups,
          tarq_discharge_group* group) {
  // Each side is checked by pointer on its own, so a membership present on only one side is
  // completed rather than skipped. New entries go to the end, which keeps members in the order
  // they were joined.
  if (std::find(members.begin(), members.end(), member) == members.end()) members.push_back(member);
  if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
}

}  // namespace

tarq_discharge_group* TARQ_discharge_group_find(const tarq_sys& system, std::string_view name) {
  return TARQ_find_named(system.discharge_groups, name);
}

tarq_discharge_group* TARQ_discharge_group_create(tarq_sys& system, std::string_view name) {
  return TARQ_find_or_create_named(system, system.discharge_groups, name);
}

void TARQ_discharge_group_add_plant(tarq_discharge_group& group, tarq_plant& plant) {
  join(group.plants, &plant, plant.discharge_groups, &group);
}

void TARQ_discharge_group_add_gate(tarq_discharge_group& group, tarq_gate& gate) {
  // A gate is stored as its record, while the other member kinds are stored as themselves, so a
  // duplicate gate is recognised by its record pointer.
  join(group.gates, gate.record, gate.discharge_groups, &group);
}

void TARQ_discharge_group_add_river(tarq_discharge_group& group, tarq_river& river) {
  join(group.rivers, &river, river.discharge_groups, &group);
}

void TARQ_discharge_group_add_tunnel(tarq_discharge_group& group, tarq_tunnel& tunnel) {
  join(group.tunnels, &tunnel, tunnel.discharge_groups, &group);
}

// One member of any kind is enough; the program builder passes over a group for which this is
// false.
bool TARQ_discharge_group_has_members(const tarq_discharge_group& group) {
  return !group.plants.empty() || !group.gates.empty() || !group.rivers.empty() || !group.tunnels.empty();
}

// Picks the join by the name of the relation's target type and returns whether the relation was
// accepted. A repeated relation also returns true, although nothing is added; an unknown type or a
// null target returns false and leaves the group unchanged.
bool tarq_discharge_group::connect(ObjectRelation& relation) {
  const std::string& other = relation.to_type;
  if (relation.to == nullptr) return false;
  if (other == "plant") {
    // The type name is all this cast goes by, so to_type must match the object that the relation
    // points at.
    TARQ_discharge_group_add_plant(*this, *static_cast<tarq_plant*>(relation.to));
  } else if (other == "gate") {
    TARQ_discharge_group_add_gate(*this, *static_cast<tarq_gate*>(relation.to));
  } else if (other == "river") {
    TARQ_discharge_group_add_river(*this, *static_cast<tarq_river*>(relation.to));
  } else if (other == "tunnel") {
    TARQ_discharge_group_add_tunnel(*this, *static_cast<tarq_tunnel*>(relation.to));
  } else {
    return false;
  }
  return true;
}
