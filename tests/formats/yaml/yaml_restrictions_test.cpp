// The multi-object restrictions of a YAML model document: a hand-written
// section builds the restrictions it describes (members, intervals, every
// form of value and penalty), what the writer writes loads back to the same
// restrictions and writes the same text again, and a faulty entry is refused
// with its reason, leaving no restriction and no object list behind.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "formats/yaml/yaml_validation.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "objects/groups/named_object_lists.h"
#include "records/groups/multi_object_restriction.h"
#include "records/groups/named_object_list.h"

namespace {

// Four steps: two of one hour, two of two hours; two scenarios; the objects
// the restrictions below name.
constexpr const char* kModel = R"(
time:
  starttime: "2024-01-01 00:00:00"
  endtime: "2024-01-01 06:00:00"
  timeunit: hour
  timeresolution: {"2024-01-01 00:00:00": 1, "2024-01-01 02:00:00": 2}
model:
  scenario:
    S2: {scenario_id: 2}
  reservoir:
    Lake: {}
  plant:
    Upper: {}
    Lower: {}
  gate:
    Spill: {}
)";

// A restriction of each form of value, penalty and option.
constexpr const char* kRestrictions = R"(
multi_object_restrictions:
  - kind: sum_production_time_step
    sense: l
    name: cap
    objects: [{type: plant, name: Upper}, {type: plant, name: Lower}]
    list: both
    intervals: [{start: "2024-01-01 01:00:00", end: "2024-01-01 04:00:00"}]
    value: {constant: 55.5, unit: MW}
    penalty:
      up: {constant: 150, unit: NOK/MWH}
      capacity_up: {constant: 10, unit: MW}
      type_up: soft
    initial_accumulated: {constant: 12, unit: MWH}
  - kind: sum_production_time_step
    sense: G
    name: floor
    objects: [{type: plant, name: Upper}, {type: plant, name: Lower}]
    list: both
    value:
      series:
        "         Scenario #": "1 2"
        "2024-01-01 00:00:00": "5 6"
        "2024-01-01 02:00:00": ".nan 7"
      unit: MW
  - kind: power_ramping
    sense: L
    name: steps
    objects: [{type: plant, name: Lower}]
    value: {series: {"2024-01-01 00:00:00": 8}, unit: MW}
    penalty:
      down: {series: {"2024-01-01 00:00:00": 20, "2024-01-01 04:00:00": 30}, unit: NOK/MWH}
      type_down: soft
  - kind: storage_ramping
    sense: G
    name: Lake
    objects: [{type: reservoir, name: Lake}]
    value: {series: {"2024-01-01 00:00:00": 0.5}, unit: MM3}
    ramping_mode: 9
    own_object_data: true
  - kind: sum_discharge
    sense: E
    objects: [{type: gate, name: Spill}]
    value: {curve: {ref: 0, x: [1, 2], y: [3, 4]}, x_unit: M3/S, y_unit: M3/S}
)";

class YamlRestrictions : public ::testing::Test {
 protected:
  void TearDown() override {
    for (TarqSystem* lib : handles_) TarqFree(lib);
  }

  TarqSystem* loaded(const std::string& text) {
    TarqSystem* lib = TarqInit(true, true);
    handles_.push_back(lib);
    TarqYaml::LoadFromString(lib, text, true);
    return lib;
  }

  static std::string section(TarqSystem* lib) {
    return YAML::Dump(YAML::Load(TarqYaml::EmitToString(lib, true, false, false, false, false))["multi_object_restrictions"]);
  }

  static MultiObjectRestriction& restriction(TarqSystem* lib, std::size_t i) {
    return *lib->core->multi_object_restrictions.at(i);
  }

  static std::vector<std::string> members(TarqSystem* lib, const MultiObjectRestriction& item) {
    std::vector<std::string> names;
    for (const ObjectRecord* member : TARQ_object_list_at(lib->core.get(), item.object_list)->members) {
      names.emplace_back(member->name);
    }
    return names;
  }

  std::vector<TarqSystem*> handles_;
};

TEST_F(YamlRestrictions, AHandWrittenSectionBuildsTheRestrictionsItDescribes) {
  TarqSystem* lib = loaded(std::string(kModel) + kRestrictions);
  ASSERT_EQ(lib->core->multi_object_restrictions.size(), 5u);

  const MultiObjectRestriction& cap = restriction(lib, 0);
  EXPECT_EQ(cap.sense, 'L');
  EXPECT_EQ(members(lib, cap), (std::vector<std::string>{"Upper", "Lower"}));
  EXPECT_EQ(TARQ_object_list_at(lib->core.get(), cap.object_list)->name, "both");
  ASSERT_TRUE(cap.intervals);
  EXPECT_EQ(cap.intervals->starts, std::vector<std::string>{"20240101010000000"});
  EXPECT_EQ(cap.intervals->ends, std::vector<std::string>{"20240101040000000"});
  EXPECT_EQ(cap.value.type, kMultiObjectConstantValue);
  EXPECT_DOUBLE_EQ(cap.value.constant, 55.5);
  ASSERT_TRUE(cap.penalty);
  EXPECT_DOUBLE_EQ(cap.penalty->slots[kPenaltyUp].constant, 150.0);
  EXPECT_DOUBLE_EQ(cap.penalty->slots[kCapacityUp].constant, 10.0);
  EXPECT_EQ(cap.penalty->type_up, 0);
  EXPECT_EQ(cap.penalty->type_down, 1);
  EXPECT_DOUBLE_EQ(cap.initial_accumulated->constant, 12.0);

  // The same members under the same name share one list.
  const MultiObjectRestriction& floor = restriction(lib, 1);
  EXPECT_EQ(floor.object_list, cap.object_list);
  const TimeSeries& per_scenario = *floor.value.series->values;
  EXPECT_EQ(per_scenario.get_value(0, 0), 5.0);
  EXPECT_EQ(per_scenario.get_value(2, 1), 7.0);
  EXPECT_EQ(per_scenario.get_value(2, 0), 1e40) << ".nan is not given";
  ASSERT_TRUE(floor.value.series->flags) << "a series with gaps gets its flags";
  EXPECT_EQ(floor.value.series->flags->get_value(2, 0), 0.0);

  // A ramping value is per time unit: 8 MW an hour is 16 over a two-hour step.
  const TimeSeries& ramping = *restriction(lib, 2).value.series->values;
  EXPECT_EQ(ramping.get_value(1, 0), 8.0);
  EXPECT_EQ(ramping.get_value(2, 0), 16.0);
  EXPECT_EQ(restriction(lib, 2).penalty->slots[kPenaltyDown].series->values->get_value(3, 0), 30.0);

  const MultiObjectRestriction& lake = restriction(lib, 3);
  EXPECT_EQ(lake.ramping_mode, 9);
  EXPECT_EQ(lake.object_flag, 1);
  EXPECT_EQ(TARQ_object_list_at(lib->core.get(), lake.object_list)->type_code, HKW_RESERVOIR);
  EXPECT_EQ(restriction(lib, 1).ramping_mode, 0);

  const MultiObjectRestriction& curve = restriction(lib, 4);
  ASSERT_EQ(curve.value.type, kMultiObjectCurveValue);
  EXPECT_EQ(curve.value.curve->y(), (std::vector<double>{3, 4}));
  EXPECT_TRUE(curve.name.empty());
}

// Written and loaded again, the restrictions are the same ones and write the
// same section; a writer that took a ramping value over its steps once more
// would double it here.
TEST_F(YamlRestrictions, WhatTheWriterWritesLoadsBackTheSame) {
  TarqSystem* first = loaded(std::string(kModel) + kRestrictions);
  const std::string written = TarqYaml::EmitToString(first, true, false, false, false, false);
  TarqSystem* second = loaded(written);
  EXPECT_EQ(section(second), section(first));
  ASSERT_EQ(second->core->multi_object_restrictions.size(), 5u);
  EXPECT_EQ(restriction(second, 2).value.series->values->get_value(2, 0), 16.0);
  EXPECT_EQ(restriction(second, 1).object_list, restriction(second, 0).object_list);
  EXPECT_EQ(TarqYaml::EmitToString(second, true, false, false, false, false), written);
  // The output-only document holds no input, restrictions neither.
  EXPECT_FALSE(YAML::Load(TarqYaml::EmitToString(first, false, true, false, false, false))["multi_object_restrictions"]);
}

// The model read in again (a patched copy of it) gives its named
// restrictions again: each replaces the one of its name and kind in its
// place, so the model holds them once (they were added twice, and a soft
// one's penalty paid twice); the one without a name is added again.
TEST_F(YamlRestrictions, AModelReadAgainHoldsItsNamedRestrictionsOnce) {
  TarqSystem* lib = loaded(std::string(kModel) + kRestrictions);
  const std::string once = section(lib);
  std::string patched = std::string(kModel) + kRestrictions;
  patched.replace(patched.find("constant: 55.5"), 14, "constant: 60.5");
  TarqYaml::LoadFromString(lib, patched, true);
  ASSERT_EQ(lib->core->multi_object_restrictions.size(), 6u);
  EXPECT_EQ(restriction(lib, 0).name, "cap");
  EXPECT_DOUBLE_EQ(restriction(lib, 0).value.constant, 60.5);
  EXPECT_EQ(restriction(lib, 1).name, "floor");
  EXPECT_TRUE(restriction(lib, 5).name.empty());
  EXPECT_NE(section(lib), once);
}

// Each fault names the restriction and what is wrong; the restrictions
// before it stay, and the faulty one leaves no list.
TEST_F(YamlRestrictions, AFaultyEntryIsRefusedWithItsReason) {
  struct Case {
    const char* entry;
    const char* reason;
  };
  const Case cases[] = {
      {"{kind: sum_energy, sense: L, objects: [{type: plant, name: Upper}], value: {constant: 1, unit: MW}}",
       "the kind \"sum_energy\" is unknown"},
      {"{kind: sum_discharge, sense: X, objects: [{type: plant, name: Upper}], value: {constant: 1, unit: M3/S}}",
       "the sense \"X\" is not L, G or E"},
      {"{kind: sum_discharge, sense: L, objects: [{type: plant, name: Nowhere}], value: {constant: 1, unit: M3/S}}",
       "there is no plant named \"Nowhere\""},
      {"{kind: sum_discharge, sense: L, objects: [{type: reservoir, name: Lake}], value: {constant: 1, unit: M3/S}}",
       "objects of type \"reservoir\" cannot be members of a sum_discharge restriction"},
      {"{kind: sum_discharge, sense: L, objects: [{type: plant, name: Upper}], value: {constant: 1, unit: MW}}",
       "the unit MW of \"value\" is not one the kind sum_discharge takes"},
      {"{kind: sum_discharge, sense: L, objects: [{type: plant, name: Upper}]}", "\"value\" is required"},
      {"{kind: average_discharge, sense: L, objects: [{type: plant, name: Upper}], value: {series: "
       "{\"2024-01-01 00:00:00\": 1}, unit: M3/S}}",
       "the kind average_discharge takes no value of this form"},
      {"{kind: sum_discharge, sense: L, objects: [{type: plant, name: Upper}], value: {constant: 1, unit: M3/S}, "
       "penalty: {up: {constant: -1, unit: NOK/H/M3/S}}}",
       "the penalty \"up\" is negative"},
      {"{kind: storage_ramping, sense: L, objects: [{type: reservoir, name: Lake}], value: {constant: 1, unit: MM3}, "
       "ramping_mode: 7}",
       "\"ramping_mode\" holds 7, which is none of 8 (sequential), 9 (amplitude) and 10 (non-sequential)"},
      // Every map of an entry holds its own keys only.
      {"{kind: sum_discharge, sense: L, objects: [{type: plant, name: Upper}], value: {constant: 1, unit: M3/S}, "
       "penalty: {up: {constant: 1, unit: NOK/H/M3/S}, cost: 3}}",
       "\"penalty\" holds the key \"cost\", which is not one of { up, down, capacity_up, capacity_down, type_up, "
       "type_down }"},
      {"{kind: sum_discharge, sense: L, objects: [{type: plant, name: Upper, list: x}], value: {constant: 1, unit: "
       "M3/S}}",
       "\"objects\" holds the key \"list\", which is not one of { type, name }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TarqSystem* lib = TarqInit(true, true);
    handles_.push_back(lib);
    TarqYaml::LoadFromString(lib, kModel, true);
    const std::string text = std::string("multi_object_restrictions:\n  - {kind: sum_discharge, sense: L, name: kept, "
                                         "objects: [{type: gate, name: Spill}], value: {constant: 2, unit: M3/S}}\n") +
                             "  - " + c.entry + "\n";
    try {
      TarqYaml::LoadFromString(lib, text, true);
      ADD_FAILURE() << "not refused";
    } catch (const TarqYamlValidation::TarqYamlException& error) {
      const std::string text = error.what();
      const std::string expected =
          std::string("YAML model issue: multi-object restriction 2 of \"multi_object_restrictions\": ") + c.reason;
      EXPECT_EQ(text.substr(0, expected.size()), expected);
      EXPECT_NE(text.find(" (line 3, column "), std::string::npos) << text;
    }
    // A document is applied whole or not at all: the entry before is not made.
    EXPECT_TRUE(lib->core->multi_object_restrictions.empty());
    EXPECT_EQ(TARQ_object_lists_count(lib->core.get()), 0) << "no entry's list is left";
  }
}

}  // namespace
