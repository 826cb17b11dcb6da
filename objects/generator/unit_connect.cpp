// The connect operations of generators, needle combinations and pumps, and
// what both unit kinds share: their plant, reserve groups, commitment groups
// and busbar. A relation appends the two objects to each other's lists and is
// never undone.
#include "core/connections/relations.h"
#include "objects/plant/plant_connect.h"
#include "objects/reserve/reserve_capabilities.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/pump/pump.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// Serves the relation from either end, so both directions leave the same links. Attaching a
// combination turns the generator into a Pelton unit whatever its type was, and the count is taken
// after the append: the third combination gives 3.
void add_needle_comb(tarq_generator& generator, tarq_needle_comb& needle_comb) {
  generator.needle_combs.push_back(&needle_comb);
  generator.type = kPeltonGeneratorType;
  generator.num_needle_comb = static_cast<int>(generator.needle_combs.size());
  needle_comb.generator = &generator;
}

}  // namespace

// ---- What both unit kinds share ----

tarq_reserve_unit::tarq_reserve_unit(std::string object_name) : CoreObject(std::move(object_name)) {
  for (int k = 0; k < kReserveTypeCount; ++k) {
    group_participation[k];
    reserve_groups[k];
  }
}

tarq_reserve_unit::~tarq_reserve_unit() = default;

// Only the types whose obligation is given at this moment are linked.
void tarq_reserve_unit::join_reserve_group(tarq_reserve_group& group) {
  for (int k = 0; k < kReserveTypeCount; ++k) {
    // The obligation series must be in place before the relation is made. A group with series for
    // types 0 and 2 gets the unit in those two member lists only, and the unit lists the group
    // under the same two types.
    if (group.obligation_series(k) == nullptr) continue;
    if (is_pump()) {
      // The cast is unchecked and relies on is_pump() telling the two derived kinds apart, as do
      // the other casts of `this` below.
      group.pump_members[k].push_back(static_cast<tarq_pump*>(this));
    } else {
      group.generator_members[k].push_back(static_cast<tarq_generator*>(this));
    }
    reserve_groups[k].push_back(&group);
  }
}

// Handles the partners that generators and pumps have in common and returns false for any other
// type. The callers have already rejected a null target. The target is cast on the strength of
// `to_type` alone, so that name must match the real object.
bool tarq_reserve_unit::connect_unit_partner(ObjectRelation& relation) {
  if (relation.to_type == "plant") {
    auto& owner = *static_cast<tarq_plant*>(relation.to);
    if (is_pump()) {
      // The plant code makes this link; the other branches append to the lists themselves.
      TARQ_plant_attach_pump(owner, *static_cast<tarq_pump*>(this));
    } else {
      TARQ_plant_attach_generator(owner, *static_cast<tarq_generator*>(this));
    }
    return true;
  }
  if (relation.to_type == "reserve_group") {
    join_reserve_group(*static_cast<tarq_reserve_group*>(relation.to));
    return true;
  }
  if (relation.to_type == "commit_group") {
    auto& group = *static_cast<tarq_commit_group*>(relation.to);
    if (is_pump()) {
      group.pumps.push_back(static_cast<tarq_pump*>(this));
    } else {
      group.generators.push_back(static_cast<tarq_generator*>(this));
    }
    // The group has one list for each unit kind, while the unit keeps all its commitment groups in
    // a single list.
    commit_groups.push_back(&group);
    return true;
  }
  if (relation.to_type == "busbar") {
    auto& target = *static_cast<tarq_busbar*>(relation.to);
    if (is_pump()) {
      target.pumps.push_back(static_cast<tarq_pump*>(this));
    } else {
      target.generators.push_back(static_cast<tarq_generator*>(this));
    }
    // Groups accumulate, but a unit holds a single busbar pointer, which names the busbar
    // connected last.
    busbar = &target;
    return true;
  }
  return false;
}

// ---- Generator ----

tarq_generator::tarq_generator(std::string object_name, int number)
    : tarq_reserve_unit(std::move(object_name)), gen_number(number) {}

bool tarq_generator::connect(ObjectRelation& relation) {
  // Every branch below dereferences the target, so null is refused first.
  if (relation.to == nullptr) return false;
  if (relation.to_type == "needle_combination") {
    add_needle_comb(*this, *static_cast<tarq_needle_comb*>(relation.to));
    return true;
  }
  if (relation.to_type == "gen_reserve_capability") {
    // The member pointer selects the capability's field for this kind of owner, which lets one
    // helper serve generators, needle combinations and pumps.
    TARQ_link_reserve_capability(*this, *static_cast<tarq_gen_reserve_capability*>(relation.to),
                                 &tarq_gen_reserve_capability::unit);
    return true;
  }
  // Types special to a generator are tried first; whatever is left goes to the shared partners,
  // whose false means that the relation is not supported.
  return connect_unit_partner(relation);
}

// ---- Needle combination ----

bool tarq_needle_comb::connect(ObjectRelation& relation) {
  if (relation.to == nullptr) return false;
  if (relation.to_type == "generator") {
    // Here the generator is the target, so the arguments swap places compared with the generator's
    // own connect.
    add_needle_comb(*static_cast<tarq_generator*>(relation.to), *this);
    return true;
  }
  if (relation.to_type == "needle_comb_reserve_capability") {
    TARQ_link_reserve_capability(*this, *static_cast<tarq_needle_comb_reserve_capability*>(relation.to),
                                 &tarq_needle_comb_reserve_capability::needle_comb);
    return true;
  }
  // There is no fallback to the shared partners: a needle combination cannot be connected to a
  // plant, reserve group, commitment group or busbar directly.
  return false;
}

// ---- Pump ----

tarq_pump::tarq_pump(std::string object_name, int number)
    : tarq_reserve_unit(std::move(object_name)), pump_number(number) {}

tarq_pump::~tarq_pump() = default;

bool tarq_pump::connect(ObjectRelation& relation) {
  if (relation.to == nullptr) return false;
  if (relation.to_type == "pump_reserve_capability") {
    TARQ_link_reserve_capability(*this, *static_cast<tarq_pump_reserve_capability*>(relation.to),
                                 &tarq_pump_reserve_capability::unit);
    return true;
  }
  // A needle combination is not among the shared partners either, so a pump refuses it with false.
  return connect_unit_partner(relation);
}
