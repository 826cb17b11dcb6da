// The plant's connect operation and the attaching of its units.
#include "objects/plant/plant_connect.h"

#include "api/record_links.h"
#include "core/connections/relations.h"
#include "objects/reserve/reserve_capabilities.h"
#include "records/commitment/unit_combination.h"
#include "records/generator/generator.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/market/bid_group.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/river/river.h"

// The count is taken after the push, so numbers start at 1: the first generator gets gen_number 1
// while it sits at index 0 of the list. Attaching the same generator again appends it a second
// time and gives it the later number.
void TARQ_plant_attach_generator(tarq_plant& plant, tarq_generator& generator) {
  plant.generators.push_back(&generator);
  plant.num_gen = static_cast<int>(plant.generators.size());
  generator.gen_number = plant.num_gen;
  // The plant number and the water course are handed over as they stand at this moment, so the
  // plant must have them before its units are attached.
  generator.plant_number = plant.plant_number;
  generator.water_course = plant.water_course;
  generator.in_plant = 1;
  generator.plant = &plant;
}

void TARQ_plant_attach_pump(tarq_plant& plant, tarq_pump& pump) {
  plant.pumps.push_back(&pump);
  plant.num_pump = static_cast<int>(plant.pumps.size());
  pump.pump_number = plant.num_pump;
  pump.plant_number = plant.plant_number;
  pump.water_course = plant.water_course;
  pump.plant = &plant;
}

tarq_plant::tarq_plant(std::string object_name, int number)
    : CoreObject(std::move(object_name)), plant_number(number), id(number) {
  // Only room is set aside here; both lists start empty and can grow beyond it.
  generators.reserve(kPlantUnitRoom);
  pumps.reserve(kPlantUnitRoom);
}

// The unit lists hold plain pointers, so destroying a plant does not delete its generators and
// pumps.
tarq_plant::~tarq_plant() = default;

// The relation's to_type alone picks the branch, and each static_cast relies on it naming the real
// class of the target. A missing target or a type not handled here gives false and changes
// nothing.
bool tarq_plant::connect(ObjectRelation& relation) {
  CoreObject* other = relation.to;
  if (other == nullptr) return false;
  const std::string& type = relation.to_type;
  if (type == "generator") {
    TARQ_plant_attach_generator(*this, *static_cast<tarq_generator*>(other));
    return true;
  }
  if (type == "pump") {
    TARQ_plant_attach_pump(*this, *static_cast<tarq_pump*>(other));
    return true;
  }
  if (type == "reservoir" || type == "tunnel" || type == "junction") {
    // The link is made between records instead of objects, and only a result of 1 counts as
    // connected.
    return TARQ_link_objects(record, TARQ_record_of(other)) == 1;
  }
  if (type == "river") {
    // The plant keeps one river below it: a later river replaces this pointer, while the earlier
    // one still lists the plant upstream.
    river_below = static_cast<tarq_river*>(other);
    river_below->upstream_plants.push_back(this);
    return true;
  }
  if (type == "discharge_group") {
    TARQ_discharge_group_add_plant(*static_cast<tarq_discharge_group*>(other), *this);
    return true;
  }
  if (type == "production_group") {
    auto* group = static_cast<tarq_production_group*>(other);
    // Plant and group each record the other. The plant's side is a list, so it can belong to
    // several production groups at once.
    production_groups.push_back(group);
    group->member_records.push_back(record);
    return true;
  }
  if (type == "bid_group") {
    // A later bid group replaces the plant's; the earlier keeps the plant.
    bid_group = static_cast<tarq_bid_group*>(other);
    bid_group->member_records.push_back(record);
    return true;
  }
  if (type == "plant_reserve_capability") {
    TARQ_link_reserve_capability(*this, *static_cast<tarq_plant_reserve_capability*>(other),
                                 &tarq_plant_reserve_capability::plant);
    return true;
  }
  if (type == "unit_combination") {
    auto* combination = static_cast<BP::TARQ_UNIT_COMBINATION*>(other);
    unit_combinations.push_back(combination);
    combination->plant = this;
    return true;
  }
  return false;
}
