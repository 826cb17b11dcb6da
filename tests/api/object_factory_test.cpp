// Adding objects through the interface and what each creator sets.
#include <gtest/gtest.h>

#include <string>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "records/commitment/unit_combination.h"
#include "records/groups/discharge_group.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/market/bid_group.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/battery.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/reserve_group.h"
#include "records/scenario.h"
#include "records/tunnel/tunnel.h"
#include "tests/api/handle_fixture.h"

namespace {

// Adds objects through the interface and checks the returned index, the list entry and the start
// values that each creator sets. A new handle already holds five objects, so the first added one
// gets index 5. The other outcomes are -2 for a scenario that exists, -1 for a type that cannot be
// created and an exception for a refused name or type index. This helper fetches the object behind
// an index as its concrete class: at() throws for an index outside the list, including a -1 turned
// into size_t, and the reference cast throws if the creator built another class.
template <typename Class>
Class& object_at(TarqSystem* lib, int index) {
  return dynamic_cast<Class&>(*lib->objects.at(static_cast<size_t>(index))->object);
}

}  // namespace

TEST_F(HandleTest, NewObjectsTakeTheNextIndex) {
  EXPECT_EQ(TarqAddObject(lib, "reservoir", "R1"), 5);
  EXPECT_EQ(TarqAddObject(lib, "reservoir", "R2"), 6);
  EXPECT_EQ(TarqAddObject(lib, "plant", "R1"), 7);  // one name, two types
  // The type may also be given by its index; 2 is the generator type, as the lookup at the end of
  // this test confirms.
  EXPECT_EQ(TarqAddObject(lib, 2, "G1"), 8);
  const ObjectEntry& entry = *lib->objects[6];
  EXPECT_EQ(entry.object_type, 0u);
  EXPECT_EQ(entry.name, "R2");
  // An object added without an id carries -1.
  EXPECT_EQ(entry.id, -1);
  ASSERT_NE(entry.record, nullptr);
  EXPECT_EQ(entry.record->kind, HKW_RESERVOIR);
  EXPECT_STREQ(entry.record->name, "R2");
  // The record is numbered within its own kind: R2 is entry 6 of the list but the second
  // reservoir, so its record index is 1.
  EXPECT_EQ(entry.record->index, 1);
  // Entry, record and object point to each other, and code may go from one to the other in either
  // direction, so all the links must be set when the object is created.
  EXPECT_EQ(entry.record->object, entry.object);
  EXPECT_EQ(entry.object->entry, &entry);
  // Generators have no record, so code that walks the entries must expect a null pointer here.
  EXPECT_EQ(lib->objects[8]->record, nullptr);
  EXPECT_EQ(TarqGetObjectIndex(lib, "plant", "R1"), 7);
  EXPECT_TRUE(TarqObjectIsDefined(lib, "generator", "G1"));
  EXPECT_FALSE(TarqObjectIsDefined(lib, "generator", "G2"));
}

TEST_F(HandleTest, ScenarioS1ExistsAndNewScenariosCount) {
  // S1 is part of a new handle. Adding it again is answered with -2 instead of the name conflict
  // exception, and the list does not grow.
  EXPECT_EQ(TarqAddObject(lib, "scenario", "S1"), -2);
  EXPECT_EQ(lib->objects.size(), 5u);
  const int s2 = TarqAddObject(lib, "scenario", "S2");
  EXPECT_EQ(s2, 5);
  EXPECT_EQ(object_at<tarq_scenario>(lib, s2).scenario_id, 2);
  // The count includes the S1 that was there from the start, so one added scenario gives 2.
  EXPECT_EQ(lib->core->n_scenarios, 2);
  EXPECT_EQ(lib->core->scenarios.size(), 2u);
}

TEST_F(HandleTest, RefusalsAndTheirTexts) {
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // The system case shows that the name check comes before the question of whether the type has a
  // creator: a taken name throws, while a new system name gives -1. Type names compare with case,
  // so "Reservoir" is unknown. Single bytes above ASCII are shown as UTF-8 in the texts: F8
  // becomes C3 B8 and E5 becomes C3 A5.
  const std::vector<Case> cases = {
      {[&] { TarqAddObject(lib, "system", "system"); },
       "Object name conflict: there is already a/an system (object type index=23) named: \"system\""},
      {[&] { TarqAddObject(lib, -1, "X"); }, "Unknown object type index: -1"},
      {[&] { TarqAddObject(lib, 40, "X"); }, "Unknown object type index: 40"},
      {[&] { TarqObjectIsDefined(lib, "Reservoir", "X"); }, "Unknown object type: \"Reservoir\""},
      {[&] { TarqGetObjectIndex(lib, "dam", "D\xF8"); }, "Unknown object type: \"dam\" (name \"D\xC3\xB8\")"},
      {[&] { TarqGetObjectIndex(lib, "reservoir", "Bl\xE5"); }, "Unknown object: \"Bl\xC3\xA5\" (type \"reservoir\")"},
      {[&] { TarqAddObject(lib, "reservoir", ""); },
       "Object name \"\" of type \"reservoir\" is refused: a name must not be empty"},
      {[&] { TarqAddObject(lib, 1, nullptr); }, "Object name null of type \"plant\" is refused: a name must be given"},
      {[&] { TarqAddObject(lib, "generator", nullptr, 4); },
       "Object name null of type \"generator\" is refused: a name must be given"},
  };
  for (const Case& c : cases) EXPECT_EQ(thrown_text(c.call), c.text);
  // A refused call must leave no half-made entry behind, so the list still has its five objects.
  EXPECT_EQ(lib->objects.size(), 5u);
}

TEST_F(HandleTest, NamesAreStoredAsGivenAndShownAsUtf8) {
  ASSERT_EQ(TarqAddObject(lib, "reservoir", "Bl\xE5vatn"), 5);
  // The stored name keeps the single byte E5. The conversion to two bytes happens for the message
  // alone, so lookups must use the bytes as they were given.
  EXPECT_EQ(lib->objects[5]->name, "Bl\xE5vatn");
  EXPECT_EQ(thrown_text([&] { TarqAddObject(lib, "reservoir", "Bl\xE5vatn"); }),
            "Object name conflict: there is already a/an reservoir (object type index=0) named: \"Bl\xC3\xA5vatn\"");
}

TEST_F(HandleTest, NameLookupsGiveTheFirstEntryOfTheTypeInListOrder) {
  // The type lookup gives an optional; it is dereferenced directly because this type is known to
  // be registered.
  const size_t generator = *lib->FindObjectTypeIndex("generator");
  // The factory leaves the name check to its callers, so a list may hold a name twice.
  const auto first = lib->CreateObject("generator", "G");
  const auto second = lib->CreateObject("generator", "G");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(lib->FindObjectIndex(generator, "G"), first);
  EXPECT_EQ(lib->FindObjectIndex(0, "G"), std::nullopt) << "another type";
  EXPECT_EQ(lib->FindObjectIndex(generator, "g"), std::nullopt) << "bytes compare";
  // The interface function does check names and refuses a third G, although the factory accepted
  // the second.
  EXPECT_EQ(thrown_text([&] { TarqAddObject(lib, "generator", "G"); }),
            "Object name conflict: there is already a/an generator (object type index=2) named: \"G\"");

  // An entry filed into the list directly is found as well, and is gone with it.
  auto entry = std::make_unique<ObjectEntry>();
  // The entry bypasses the factory and its type is not set here; the lookup below finds it under
  // type 0. This holds lookups to the current content of the list, so a separate name index would
  // have to notice direct pushes and pops.
  entry->index = lib->objects.size();
  entry->name = "Direct";
  lib->objects.push_back(std::move(entry));
  EXPECT_EQ(lib->FindObjectIndex(0, "Direct"), lib->objects.size() - 1);
  lib->objects.pop_back();
  EXPECT_EQ(lib->FindObjectIndex(0, "Direct"), std::nullopt);

  // A flushed handle knows only its own objects again.
  ASSERT_TRUE(TarqFlushObjects(lib));
  EXPECT_EQ(lib->FindObjectIndex(generator, "G"), std::nullopt);
  // The flush leaves the handle with its first five objects, so the name is free again and
  // numbering resumes at 5.
  EXPECT_EQ(TarqAddObject(lib, "generator", "G"), 5);
  EXPECT_EQ(lib->FindObjectIndex(generator, "G"), 5u);
}

TEST_F(HandleTest, TypesWithoutCreatorGiveMinusOne) {
  for (const char* type : {"system", "global_settings", "lp_model"}) EXPECT_EQ(TarqAddObject(lib, type, "new"), -1);
  // An unknown type name gives -1 when adding, whereas an unknown type index and the lookup
  // functions throw.
  EXPECT_EQ(TarqAddObject(lib, "dam", "D1"), -1);
  EXPECT_EQ(lib->objects.size(), 5u);
}

TEST_F(HandleTest, UnitCombinationsAndObjectivesOnlyOnline) {
  EXPECT_EQ(TarqAddObject(lib, "unit_combination", "U1"), -1);
  EXPECT_EQ(TarqAddObject(lib, "objective", "scen_2"), -1);
  lib->online_optimization = true;
  // Being online is not enough for an objective: the name "average_2" is still turned down, while
  // "scen_2" is accepted.
  EXPECT_EQ(TarqAddObject(lib, "objective", "average_2"), -1);
  EXPECT_EQ(TarqAddObject(lib, "objective", "scen_2"), 5);
  EXPECT_EQ(TarqAddObject(lib, "unit_combination", "U1"), 6);
  EXPECT_EQ(object_at<BP::TARQ_UNIT_COMBINATION>(lib, 6).n_units, 0);
  EXPECT_EQ(lib->core->scenario_objectives.size(), 1u);
  // The switch is read at each call, so turning it off stops further unit combinations at once.
  lib->online_optimization = false;
  EXPECT_EQ(TarqAddObject(lib, "unit_combination", "U2"), -1);
}

TEST_F(HandleTest, HostIdsAreStoredForNewObjectsOnly) {
  EXPECT_EQ(TarqAddObject(lib, "reservoir", "R1", 17), 5);
  EXPECT_EQ(TarqAddObject(lib, 1, "P1", 18), 6);
  EXPECT_EQ(TarqAddObject(lib, "gate", "G1"), 7);
  // The id 99 comes with two calls that create nothing, and no entry may receive it.
  EXPECT_EQ(TarqAddObject(lib, "scenario", "S1", 99), -2);
  EXPECT_EQ(TarqAddObject(lib, "dam", "D", 99), -1);
  EXPECT_EQ(lib->objects[5]->id, 17);
  EXPECT_EQ(lib->objects[6]->id, 18);
  EXPECT_EQ(lib->objects[7]->id, -1);
  EXPECT_EQ(lib->objects[0]->id, 0);
}

TEST_F(HandleTest, RecordNamesOver107CharactersAreRefusedBeforeCreation) {
  const std::string longest(107, 'r');
  const std::string too_long(108, 'r');
  // 107 characters is the longest name accepted; 108 is the first length refused.
  EXPECT_EQ(TarqAddObject(lib, "reservoir", longest.c_str()), 5);
  for (const char* type : {"reservoir", "plant", "gate", "junction_gate", "creek_intake", "tunnel"}) {
    EXPECT_THROW(TarqAddObject(lib, type, too_long.c_str()), TarqCoreException) << type;
  }
  EXPECT_EQ(thrown_text([&] { TarqAddObject(lib, "tunnel", too_long.c_str()); }),
            "Object name '" + too_long + "' is too long: 108 characters, at most 107 are allowed");
  // Five first objects plus the one with the longest name make six. The counts below show that the
  // record tables did not grow either, so the length check has to stay ahead of the record
  // creation.
  EXPECT_EQ(lib->objects.size(), 6u);
  EXPECT_EQ(TARQ_get_n_reservoirs(lib->core.get()), 1);
  EXPECT_EQ(lib->core->object_tables.tunnels.count, 0);
  // Objects without a record take any name.
  EXPECT_EQ(TarqAddObject(lib, "generator", too_long.c_str()), 6);
}

TEST_F(HandleTest, CreatorsSetTheirStartValues) {
  const int m1 = TarqAddObject(lib, "market", "M1");
  const int m2 = TarqAddObject(lib, "market", "M2");
  const auto& market = object_at<TARQ_MULTI_MARKET>(lib, m2);
  // Markets are numbered among themselves from 0, whatever their place in the object list.
  EXPECT_EQ(object_at<TARQ_MULTI_MARKET>(lib, m1).index, 0);
  EXPECT_EQ(market.index, 1);
  EXPECT_EQ(market.market_kind, -1);
  EXPECT_EQ(market.reserve_type, -1);
  EXPECT_EQ(market.market_type, "ENERGY");
  EXPECT_EQ(market.prod_area, 1);

  // This group is added just to take number 0, so that the next one must get 1.
  TarqAddObject(lib, "reserve_group", "RG0");
  EXPECT_EQ(object_at<tarq_reserve_group>(lib, TarqAddObject(lib, "reserve_group", "RG1")).group_id, 1);
  const auto& group = object_at<tarq_discharge_group>(lib, TarqAddObject(lib, "discharge_group", "DG"));
  // 1e40 marks a cost as not given; a start value of 0 would read as a real cost of nothing.
  EXPECT_EQ(group.min_average_discharge_penalty_cost, 1e40);
  EXPECT_EQ(group.max_average_discharge_penalty_cost, 1e40);
  const auto& battery = object_at<tarq_battery>(lib, TarqAddObject(lib, "battery", "B"));
  EXPECT_EQ(battery.charge_efficiency, 1.0);
  EXPECT_EQ(battery.discharge_efficiency, 1.0);
  EXPECT_EQ(object_at<tarq_contract>(lib, TarqAddObject(lib, "contract", "C")).initial_trade, 1e40);
  const auto& capability =
      object_at<tarq_gen_reserve_capability>(lib, TarqAddObject(lib, "gen_reserve_capability", "GRC"));
  EXPECT_EQ(capability.reserve_type_name, "not_set");
  EXPECT_EQ(capability.reserve_type, -1);
  EXPECT_EQ(object_at<tarq_bid_group>(lib, TarqAddObject(lib, "bid_group", "BG")).bid_start_interval, -1);
  EXPECT_EQ(object_at<tarq_tunnel>(lib, TarqAddObject(lib, "tunnel", "T")).initial_opening, -1);
  const auto& junction_gate = object_at<tarq_junction_gate>(lib, TarqAddObject(lib, "junction_gate", "JG"));
  EXPECT_EQ(junction_gate.branch_count, 2);
  // The vector must already hold its five zeros after creation, so that elements can be set by
  // position.
  EXPECT_EQ(junction_gate.loss_factors, std::vector<double>(5, 0.0));
}

TEST_F(HandleTest, EveryInputTypeCanBeCreated) {
  // Counts up with each created object, so a type that returns -1 or adds more than one entry
  // shows up at once.
  int expected = 5;
  for (const auto& type : lib->object_types) {
    if (!type->is_input) continue;
    if (type->name == "junction") continue;  // needs a time axis, below
    // The same name can serve the other types because names need to be unique within one type
    // only.
    const std::string name = type->name == "scenario" ? "S2" : "x";
    EXPECT_EQ(TarqAddObject(lib, type->name.c_str(), name.c_str()), expected++) << type->name;
    // Compares the name the new object reports with the registry, which catches a creator tied to
    // the wrong type.
    EXPECT_EQ(lib->objects.back()->object->type_name(), type->name);
  }
}

TEST_F(HandleTest, JunctionsNeedTheTimeAxis) {
  EXPECT_EQ(thrown_text([&] { TarqAddObject(lib, "junction", "J1"); }),
            "Unable to create junction J1: the time resolution must be set first");
  // The refusal leaves the list unchanged, so the same name can be added after the axis is set.
  EXPECT_EQ(lib->objects.size(), 5u);

  auto axis = std::make_unique<TimeResolution>();
  axis->start_time = "20260101000000000";
  axis->time_unit = 4;
  axis->step_count = 3;
  // The offsets checked below are the starts of the steps, the running sum of the lengths before
  // each: 0, 0+1=1, 1+1=2. The last length, 2, does not appear in them.
  axis->step_lengths = {1, 1, 2};
  lib->core->time_resolution = std::move(axis);
  const int index = TarqAddObject(lib, "junction", "J1");
  ASSERT_EQ(index, 5);
  const auto& junction = object_at<tarq_junction>(lib, index);
  EXPECT_EQ(junction.num_inputs, 2);
  EXPECT_EQ(junction.record, lib->objects[5]->record);
  // A junction has two inputs, and each gets both a flow series and an estimate series, with one
  // point per time step.
  for (int input = 0; input < 2; ++input) {
    for (const auto* series : {junction.input_flows[input].get(), junction.input_flow_estimates[input].get()}) {
      ASSERT_NE(series, nullptr);
      EXPECT_EQ(series->point_count(), 3);
      EXPECT_EQ(series->y_unit, 108);
      EXPECT_EQ(series->offsets(), (std::vector<int32_t>{0, 1, 2}));
    }
  }
  // There is a third slot, which a junction leaves empty, so loops over the inputs must stop at
  // num_inputs.
  EXPECT_EQ(junction.input_flows[2], nullptr);
}
