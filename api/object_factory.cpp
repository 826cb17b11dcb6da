// The object factory: one creator per object type that the interface can
// create. Every creator makes its object with the entry's name, sets what the
// object starts with, files it in the system object's list or table for its
// kind (the system object owns it from then on) and links object and entry.
#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "records/reserve/reserve_type_names.h"
#include "records/commitment/commit_group.h"
#include "records/commitment/unit_combination.h"
#include "records/cut/cut_group.h"
#include "records/cut/inflow_series.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/groups/volume_constraint.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/market/bid_group.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/needle/needle_combination.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/pump/pump.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/plant_reserve_capability.h"
#include "records/reserve/pump_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "records/tunnel/flow_constraint.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"

namespace {

// What a creator works on: the handle, its system object and the new entry.
struct Creation {
  // Only the creators that depend on online_optimization read the handle; the others need just the
  // system object and the entry.
  tarq_lib_system& lib;
  tarq_sys& sys;
  // Gives the object its name and receives the links. CreateObject still owns it while the creator
  // runs; moving its unique_ptr later does not move the entry itself, so the object's pointer to
  // it stays valid.
  ObjectEntry& entry;
};

// A creator makes and files its object; false when its condition does not
// hold, and then nothing is made.
using Creator = bool (*)(Creation&);

// One row of the table that find_creator searches. The name is a view, so it has to refer to text
// that outlives the table, as the literals below do.
struct CreatorRow {
  std::string_view type_name;
  Creator create;
};

// Room for one more element, so that the push_back after a creator has
// filed its object cannot fail; the room grows by doubling, as push_back's
// own does, since growing by one element would copy the list on every add.
template <typename List>
void reserve_room_for_one(List& list) {
  // The lower bound of 16 covers an empty list, where doubling 0 would reserve nothing. A full
  // list of 16 grows to 32, and the next fifteen additions after that one find room already there.
  if (list.size() == list.capacity()) list.reserve(std::max<size_t>(16, 2 * list.capacity()));
}

// Sets both directions at once: the entry knows its object and record, and the object knows its
// entry. The record is null for kinds kept in plain lists. Neither pointer conveys ownership.
void link(Creation& c, CoreObject& object, ObjectRecord* record) {
  c.entry.object = &object;
  c.entry.record = record;
  object.entry = &c.entry;
}

// Files a new object of Class at the end of `list`. `setup` receives the
// object and its index within the kind (the number of objects before it).
template <typename Class, typename List, typename Setup>
bool create_in_list(Creation& c, List& list, Setup setup) {
  // Until the push_back the unique_ptr owns the object, so an exception from the setup or the
  // reservation frees it again.
  auto object = std::make_unique<Class>(c.entry.name);
  // The size is read before the object is added, so the first object of a kind gets index 0 and
  // the third gets 2.
  setup(*object, static_cast<int>(list.size()));
  // Must come before the link. If the allocation throws, the entry does not yet point at the
  // object that is then destroyed; once there is room, moving the pointer into the list cannot
  // fail.
  reserve_room_for_one(list);
  // The link also has to precede the push_back, because the local pointer is null once it has been
  // moved from.
  link(c, *object, nullptr);
  list.push_back(std::move(object));
  return true;
}

// Objects that start with nothing but their index within the kind.
template <typename Class, typename List>
bool create_indexed(Creation& c, List& list) {
  // Fits classes with a member called index; kinds that name it otherwise pass their own setup to
  // create_in_list.
  return create_in_list<Class>(c, list, [](Class& object, int index) { object.index = index; });
}

// Files a new object of Class with an object record of `kind` in the kind's
// table; the table owns the object from then on.
template <typename Class, typename Setup>
bool create_with_record(Creation& c, HKW_HYDCO kind, Setup setup) {
  // The name is checked before anything is made, so a name refused there leaves no object behind.
  TARQ_check_record_name(c.entry.name);
  auto object = std::make_unique<Class>(c.entry.name);
  // The setup runs before the object is filed. create_plant depends on this when it takes the
  // number of plants as the new plant's position.
  setup(*object);
  // Filing gets a plain pointer while the unique_ptr still owns the object, so an exception here
  // frees it.
  ObjectRecord* record = TARQ_file_object_record(&c.sys, kind, c.entry.name, object.get());
  object->record = record;
  // Ownership is given up only now that the table has the object. Releasing it earlier would leak
  // the object if filing threw.
  link(c, *object.release(), record);
  return true;
}

// Accepts any arguments and does nothing, for kinds whose constructor sets all they start with.
// The index that create_in_list passes is dropped.
const auto no_setup = [](auto&&...) {};

bool create_junction(Creation& c) {
  // The junction's tunnel flows are sized from the time axis.
  if (c.sys.time_resolution == nullptr) {
    // Throws instead of returning false, so the host learns the reason and the order required:
    // time resolution first, junctions after it.
    throw TarqCoreException("Unable to create junction {:s}: the time resolution must be set first",
                            ISO8859_1toUTF8(c.entry.name));
  }
  return create_with_record<tarq_junction>(c, HKW_JUNCTION, [&](tarq_junction& junction) {
    // The number of inputs is set before the junction is handed over to have its input flows made.
    junction.num_inputs = 2;
    TARQ_junction_make_input_flows(c.sys, junction);
  });
}

bool create_junction_gate(Creation& c) {
  // Here the kind's own function makes and files the object, and only the linking is left to do.
  // The tunnel, reservoir, gate and creek intake creators follow the same pattern; each needs a
  // record that already points at its object.
  ObjectRecord* record = TARQ_junction_gate_create(c.sys, c.entry.name);
  link(c, *record->object, record);
  return true;
}

bool create_tunnel(Creation& c) {
  ObjectRecord* record = TARQ_tunnel_create(c.sys, c.entry.name);
  link(c, *record->object, record);
  return true;
}

bool create_reservoir(Creation& c) {
  ObjectRecord* record = TARQ_reservoir_create(c.sys, c.entry.name);
  link(c, *record->object, record);
  return true;
}
bool create_plant(Creation& c) {
  // The plant number is the plant's position in the plant table.
  return create_with_record<tarq_plant>(c, HKW_PLANT, [&](tarq_plant& plant) {
    // The plant is not in the table yet, so the count does not include it. With two plants filed,
    // the third gets 2 as both plant_number and id.
    plant.plant_number = TARQ_get_n_plants(&c.sys);
    plant.id = plant.plant_number;
  });
}
bool create_gate(Creation& c) {
  ObjectRecord* record = TARQ_gate_create(c.sys, c.entry.name);
  link(c, *record->object, record);
  return true;
}
bool create_creek_intake(Creation& c) {
  ObjectRecord* record = TARQ_creek_intake_create(c.sys, c.entry.name);
  link(c, *record->object, record);
  return true;
}

// Generators, pumps and needle combinations are filed without their index being stored in them by
// the factory.
bool create_generator(Creation& c) { return create_in_list<tarq_generator>(c, c.sys.generators, no_setup); }
bool create_pump(Creation& c) { return create_in_list<tarq_pump>(c, c.sys.pumps, no_setup); }
bool create_needle_combination(Creation& c) {
  return create_in_list<tarq_needle_comb>(c, c.sys.needle_combs, no_setup);
}

bool create_market(Creation& c) {
  return create_in_list<TARQ_MULTI_MARKET>(c, c.sys.markets, [](TARQ_MULTI_MARKET& market, int index) {
    market.index = index;
    // The kind and reserve type start at -1, which is no valid index, while the market type and
    // production area start with usable values.
    market.market_kind = -1;
    market.reserve_type = -1;
    market.market_type = "ENERGY";
    market.prod_area = 1;
  });
}

bool create_reserve_group(Creation& c) {
  // The group id is the position within the kind and starts at 0, unlike the scenario id, which
  // starts at 1.
  return create_in_list<tarq_reserve_group>(c, c.sys.reserve_groups,
                                            [](tarq_reserve_group& group, int index) { group.group_id = index; });
}

bool create_discharge_group(Creation& c) {
  return create_in_list<tarq_discharge_group>(c, c.sys.discharge_groups, [](tarq_discharge_group& group, int index) {
    group.index = index;
    // Both penalty costs start as not given rather than 0, so a cost of zero set later can be told
    // from one never set.
    group.min_average_discharge_penalty_cost = kValueNotGiven;
    group.max_average_discharge_penalty_cost = kValueNotGiven;
  });
}

bool create_battery(Creation& c) {
  return create_in_list<tarq_battery>(c, c.sys.batteries, [](tarq_battery& battery, int index) {
    battery.index = index;
    // An efficiency of 1.0 means no loss, so a battery without given efficiencies returns what it
    // was charged with.
    battery.charge_efficiency = 1.0;
    battery.discharge_efficiency = 1.0;
  });
}

bool create_contract(Creation& c) {
  return create_in_list<tarq_contract>(c, c.sys.contracts, [](tarq_contract& contract, int index) {
    contract.index = index;
    contract.initial_trade = kValueNotGiven;
  });
}

// The four reserve capabilities start with an unresolved reserve type.
template <typename Capability, typename List>
bool create_reserve_capability(Creation& c, List& list) {
  // One setup serves four classes, which works as long as each has these three members. The name
  // and the number of the reserve type are both set to their unresolved value, so they agree from
  // the start.
  return create_in_list<Capability>(c, list, [](Capability& capability, int index) {
    capability.capability_index = index;
    capability.reserve_type_name = kReserveTypeNotSet;
    capability.reserve_type = -1;
  });
}

bool create_scenario(Creation& c) {
  // Scenario ids start at 1: with two scenarios filed, the new one gets 3. The same number is the
  // size of the list after the push_back, which is why it can be stored in n_scenarios below.
  const int scenario_id = static_cast<int>(c.sys.scenarios.size()) + 1;
  // The constructor needs the id as well as the name, so this creator cannot go through
  // create_in_list, which passes the name alone.
  auto scenario = std::make_unique<tarq_scenario>(c.entry.name, scenario_id);
  // Reserves before linking, for the same reason as create_in_list: nothing after this line can
  // fail and leave a link to a destroyed object.
  c.sys.scenarios.reserve(c.sys.scenarios.size() + 1);
  link(c, *scenario, nullptr);
  c.sys.scenarios.push_back(std::move(scenario));
  // Updated only after the scenario is in the list, so count and list agree even if an earlier
  // step throws.
  c.sys.n_scenarios = scenario_id;
  return true;
}

bool create_bid_group(Creation& c) {
  return create_in_list<tarq_bid_group>(c, c.sys.bid_groups,
                                        [](tarq_bid_group& group, int index) {
                                          group.index = index;
                                          // Interval 0 could be a real start, so -1 marks a group
                                          // whose start has not been set.
                                          group.bid_start_interval = -1;
                                        });
}

bool create_unit_combination(Creation& c) {
  // Refused before anything is made unless the handle has online optimization on; CreateObject
  // then returns no index.
  if (!c.lib.online_optimization) return false;
  return create_in_list<BP::TARQ_UNIT_COMBINATION>(c, c.sys.unit_combinations,
                                                   [](BP::TARQ_UNIT_COMBINATION& combination, int) {
                                                     combination.n_units = 0;
                                                   });
}

bool create_objective(Creation& c) {
  // Two conditions: online optimization and a name beginning with "scen" in lower case. "scen_1"
  // passes; "Scen_1" and "my_scen" do not.
  if (!c.lib.online_optimization || !c.entry.name.starts_with("scen")) return false;
  // The objective comes from a function of its own instead of make_unique, so the steps of
  // create_in_list are repeated here: reserve, link, then move into the list.
  auto objective = TARQ_make_objective(c.entry.name.c_str());
  c.sys.scenario_objectives.reserve(c.sys.scenario_objectives.size() + 1);
  link(c, *objective, nullptr);
  c.sys.scenario_objectives.push_back(std::move(objective));
  return true;
}

bool create_production_group(Creation& c) {
  // Same as create_indexed except for the member's name, group_index.
  return create_in_list<tarq_production_group>(c, c.sys.production_groups,
                                               [](tarq_production_group& group, int index) { group.group_index = index; });
}
// Most of the remaining kinds need only their position, so a creator is just the class and its
// list. A new kind of this sort takes one such line and a row in kCreators.
bool create_volume_constraint(Creation& c) { return create_indexed<tarq_volume_constraint>(c, c.sys.volume_constraints); }
bool create_commit_group(Creation& c) { return create_indexed<tarq_commit_group>(c, c.sys.commit_groups); }
bool create_cut_group(Creation& c) { return create_indexed<cut_group>(c, c.sys.cut_groups); }
bool create_inflow_series(Creation& c) { return create_indexed<cut_inflow_series>(c, c.sys.inflow_series); }
bool create_interlock_constraint(Creation& c) {
  return create_indexed<tarq_interlock_constraint>(c, c.sys.interlock_constraints);
}
bool create_flow_constraint(Creation& c) { return create_indexed<tarq_flow_constraint>(c, c.sys.flow_constraints); }
bool create_river(Creation& c) { return create_indexed<tarq_river>(c, c.sys.rivers); }
bool create_thermal(Creation& c) { return create_indexed<tarq_thermal_unit>(c, c.sys.thermal_units); }
bool create_busbar(Creation& c) { return create_indexed<tarq_busbar>(c, c.sys.busbars); }
bool create_ac_line(Creation& c) { return create_indexed<tarq_ac_line>(c, c.sys.ac_lines); }
bool create_dc_line(Creation& c) { return create_indexed<tarq_dc_line>(c, c.sys.dc_lines); }
bool create_wind(Creation& c) { return create_indexed<tarq_wind>(c, c.sys.wind_units); }
bool create_solar(Creation& c) { return create_indexed<tarq_solar>(c, c.sys.solar_units); }
bool create_gen_reserve_capability(Creation& c) {
  return create_reserve_capability<tarq_gen_reserve_capability>(c, c.sys.gen_reserve_capabilities);
}
bool create_pump_reserve_capability(Creation& c) {
  return create_reserve_capability<tarq_pump_reserve_capability>(c, c.sys.pump_reserve_capabilities);
}
bool create_plant_reserve_capability(Creation& c) {
  return create_reserve_capability<tarq_plant_reserve_capability>(c, c.sys.plant_reserve_capabilities);
}
bool create_needle_comb_reserve_capability(Creation& c) {
  return create_reserve_capability<tarq_needle_comb_reserve_capability>(c, c.sys.needle_comb_reserve_capabilities);
}

// The creators by type name. "global_settings", "system" and "lp_model" have
// none: the system object makes its own.
// clang-format off
constexpr CreatorRow kCreators[] = {
    {"reservoir",                      &create_reservoir},
    {"plant",                          &create_plant},
    {"generator",                      &create_generator},
    {"needle_combination",             &create_needle_combination},
    {"pump",                           &create_pump},
    {"gate",                           &create_gate},
    {"junction",                       &create_junction},
    {"junction_gate",                  &create_junction_gate},
    {"creek_intake",                   &create_creek_intake},
    {"market",                         &create_market},
    {"reserve_group",                  &create_reserve_group},
    {"discharge_group",                &create_discharge_group},
    {"production_group",               &create_production_group},
    {"volume_constraint",              &create_volume_constraint},
    {"commit_group",                   &create_commit_group},
    {"scenario",                       &create_scenario},
    {"bid_group",                      &create_bid_group},
    {"cut_group",                      &create_cut_group},
    {"inflow_series",                  &create_inflow_series},
    {"unit_combination",               &create_unit_combination},
    {"tunnel",                         &create_tunnel},
    {"interlock_constraint",           &create_interlock_constraint},
    {"flow_constraint",                &create_flow_constraint},
    {"river",                          &create_river},
    {"thermal",                        &create_thermal},
    {"busbar",                         &create_busbar},
    {"ac_line",                        &create_ac_line},
    {"dc_line",                        &create_dc_line},
    {"battery",                        &create_battery},
    {"wind",                           &create_wind},
    {"solar",                          &create_solar},
    {"gen_reserve_capability",         &create_gen_reserve_capability},
    {"pump_reserve_capability",        &create_pump_reserve_capability},
    {"plant_reserve_capability",       &create_plant_reserve_capability},
    {"needle_comb_reserve_capability", &create_needle_comb_reserve_capability},
    {"contract",                       &create_contract},
    {"objective",                      &create_objective},
};
// clang-format on

Creator find_creator(std::string_view type_name) {
  // Exact, case-sensitive comparison, row by row; the order of the rows matters only if a name
  // occurs twice, when the first wins. Null means that the factory has no creator for the type.
  for (const CreatorRow& row : kCreators) {
    if (row.type_name == type_name) return row.create;
  }
  return nullptr;
}

}  // namespace

// Makes the entry, lets the creator make, file and link the object, and files the entry last. The
// result is the entry's index, or nothing when the type is unknown, has no creator or its
// condition does not hold. Exceptions from a creator pass through to the caller.
std::optional<size_t> tarq_lib_system::CreateObject(std::string_view type_name, std::string_view name) {
  const auto type = FindObjectTypeIndex(type_name);
  // An unknown type or a handle without a system object ends here, before the model is marked as
  // changed. The check on core also covers the dereference further down.
  if (!type || core == nullptr) return std::nullopt;
  // Comes before the creator is looked up and run, so the model counts as changed even when the
  // creation is then refused or throws.
  MarkModelChanged();
  const Creator create = find_creator(type_name);
  if (create == nullptr) return std::nullopt;

  auto entry = std::make_unique<ObjectEntry>();
  // The index is the position the entry will take at the end of the list. It holds only if no
  // other entry is filed before this one.
  entry->index = objects.size();
  entry->object_type = *type;
  entry->name = std::string(name);
  entry->id = -1;
  // Room first: once a creator has filed its object, filing the entry cannot fail.
  reserve_room_for_one(objects);
  Creation creation{*this, *core, *entry};
  // On false the entry is freed on return. That leaves nothing dangling, because a creator that
  // refuses has made and linked no object.
  if (!create(creation)) return std::nullopt;
  // Ownership of the entry passes on here. The index is read from the filed entry, since the local
  // pointer is empty after the move.
  return FileEntry(std::move(entry))->index;
}
