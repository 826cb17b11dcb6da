// Commitment groups of a system and their connect; see commit_groups.h.
#include "objects/commitment/commit_groups.h"

#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/tarq_sys.h"
#include "objects/naming/named_objects.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/pump/pump.h"

tarq_commit_group* TARQ_commit_group_find(const tarq_sys* system, std::string_view name) {
  return TARQ_find_named(system->commit_groups, name);
}

tarq_commit_group* TARQ_commit_group_create(tarq_sys* system, std::string_view name) {
  return TARQ_find_or_create_named(*system, system->commit_groups, name);
}

void TARQ_commit_group_link(tarq_commit_group& group, tarq_commit_group& partner) {
  if (&group == &partner) return;
  // Old partners are released before the new links are set; the other way round would wipe a fresh
  // link. With A-B and C-D linked, linking A to C leaves B and D without a partner.
  for (tarq_commit_group* old : {group.linked_group, partner.linked_group}) {
    if (old != nullptr) old->linked_group = nullptr;
  }
  group.linked_group = &partner;
  partner.linked_group = &group;
}

// The type text alone decides the cast, so it must match the object behind the relation. False
// means that nothing was connected.
bool tarq_commit_group::connect(ObjectRelation& relation) {
  if (relation.to == nullptr) return false;
  if (relation.to_type == "commit_group") {
    TARQ_commit_group_link(*this, *static_cast<tarq_commit_group*>(relation.to));
    return true;
  }
  if (relation.to_type == "generator") {
    auto* generator = static_cast<tarq_generator*>(relation.to);
    generators.push_back(generator);
    // Membership is stored on both sides, so code that removes a member has to update both lists.
    generator->commit_groups.push_back(this);
    return true;
  }
  if (relation.to_type == "pump") {
    auto* pump = static_cast<tarq_pump*>(relation.to);
    pumps.push_back(pump);
    pump->commit_groups.push_back(this);
    return true;
  }
  return false;
}
