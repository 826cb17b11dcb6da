// The data-type and object-type registries of a new handle.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "attributes/type_registries.h"
#include "core/tarq_core_exception.h"

namespace {

// Checks what a newly constructed tarq_lib_system holds in its object_types and data_types lists
// and how the two add functions extend them. This list gives the expected names in id order: a
// name's position is its id, its index in object_types and the result of FindObjectTypeIndex. Its
// length is the expected number of types, so a new type has to be entered here at its own
// position. Tests that need a handle build their own, so a row appended in one cannot shift the
// counts in another.
const std::vector<std::string> kObjectTypeOrder = {
    "reservoir", "plant", "generator", "needle_combination", "pump", "gate", "thermal", "junction",
    "junction_gate", "creek_intake", "contract", "market", "global_settings", "reserve_group",
    "commit_group", "discharge_group", "production_group", "volume_constraint", "scenario", "objective",
    "bid_group", "cut_group", "inflow_series", "system", "unit_combination", "tunnel",
    "interlock_constraint", "flow_constraint", "lp_model", "river", "busbar", "ac_line", "dc_line",
    "gen_reserve_capability", "pump_reserve_capability", "plant_reserve_capability",
    "needle_comb_reserve_capability", "battery", "wind", "solar"};

}  // namespace

TEST(ObjectTypeRegistry, FortyTypesInTableOrderWithTheirIds) {
  tarq_lib_system lib;
  // Stops the test on a wrong size, because the loop below indexes object_types up to the length
  // of the expected list.
  ASSERT_EQ(lib.object_types.size(), kObjectTypeOrder.size());
  for (size_t id = 0; id < kObjectTypeOrder.size(); ++id) {
    SCOPED_TRACE(kObjectTypeOrder[id]);
    EXPECT_EQ(lib.object_types[id]->id, id);
    EXPECT_EQ(lib.object_types[id]->name, kObjectTypeOrder[id]);
    EXPECT_EQ(lib.FindObjectTypeIndex(kObjectTypeOrder[id]), id);
    EXPECT_FALSE(lib.object_types[id]->description.empty());
    EXPECT_FALSE(lib.object_types[id]->version_added.empty());
  }
}

TEST(ObjectTypeRegistry, ExactlyFiveTypesAreNotInput) {
  tarq_lib_system lib;
  std::vector<std::string> not_input;
  for (const auto& type : lib.object_types) {
    if (!type->is_input) not_input.push_back(type->name);
  }
  // The comparison covers order too: the names come out by rising id, here 12, 19, 23, 24 and 28.
  EXPECT_EQ(not_input, (std::vector<std::string>{"global_settings", "objective", "system", "unit_combination",
                                                 "lp_model"}));
}

TEST(ObjectTypeRegistry, LegacyCodesAndSampleRows) {
  tarq_lib_system lib;
  // Codes are not ids and need not be unique: reservoir has id 0 and code 4, while reserve_group
  // and market share code 0.
  const std::vector<std::pair<std::string, int>> codes = {
      {"reservoir", 4}, {"plant", 6}, {"generator", 7}, {"needle_combination", 9}, {"pump", 10},
      {"gate", 5}, {"junction", 21}, {"junction_gate", 22}, {"creek_intake", 26}, {"tunnel", 27},
      {"reserve_group", 0}, {"market", 0}};
  for (const auto& [name, code] : codes) {
    EXPECT_EQ(lib.object_types[*lib.FindObjectTypeIndex(name)]->legacy_kind_code, code) << name;
  }
  const auto& river = *lib.object_types[29];
  EXPECT_EQ(river.version_added, "14.3.1.0");
  // Descriptions are compared character for character, down to the trailing space in the
  // commit_group text below, so the table and these strings have to change together.
  EXPECT_EQ(river.description,
            "The river object models open channel flow of water in a river streach or channel between reservoirs");
  EXPECT_EQ(lib.object_types[23]->description, "Internal");
  EXPECT_EQ(lib.object_types[14]->description,
            "Represents a group of generators and pumps that cannot be online while any unit in the other "
            "related commit_group is online. ");
}

TEST(ObjectTypeRegistry, DescriptionsArePlainAscii) {
  for (const ObjectTypeRow& row : TARQ_object_type_table()) {
    // Where char is signed, a byte such as 0xC3 is negative and would pass the comparison without
    // the cast.
    for (const char c : row.description) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << row.name;
  }
}

TEST(ObjectTypeRegistry, LookupsAreCaseSensitive) {
  tarq_lib_system lib;
  EXPECT_FALSE(lib.FindObjectTypeIndex("Reservoir"));
  // Names are matched without trimming, so one trailing space is enough to miss.
  EXPECT_FALSE(lib.FindObjectTypeIndex("reservoir "));
  EXPECT_FALSE(lib.FindObjectTypeIndex(""));
}

TEST(ObjectTypeRegistry, NonAsciiDescriptionIsRefusedAndCountStays) {
  tarq_lib_system lib;
  const size_t before = lib.object_types.size();
  try {
    // The literal is split because a hex escape takes in every hex digit that follows, and "de"
    // would be read as part of \xB8.
    TARQ_lib_add_object_type(&lib, "kraftverk", 0, true, "1.0", "Kraftst\xC3\xB8" "de");
    FAIL() << "no exception";
  } catch (const TarqCoreException&) {
    // Handlers are tried in order, so this one has to precede the std::runtime_error handler to
    // catch a TarqCoreException derived from that class.
    FAIL() << "a plain std::runtime_error is expected";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Got ASCII code-point over 0x7F in description for object type 'kraftverk'");
  }
  EXPECT_EQ(lib.object_types.size(), before);
}

TEST(ObjectTypeRegistry, EmptyDescriptionAcceptedAndFirstDuplicateWins) {
  tarq_lib_system lib;
  TARQ_lib_add_object_type(&lib, "reservoir", 4, true, "1.0", "");
  ASSERT_EQ(lib.object_types.size(), 41u);
  // The new row's id is the size before the append, 40. Both rows can be reached by id, but a
  // search by name stops at row 0.
  EXPECT_EQ(lib.object_types[40]->id, 40u);
  EXPECT_EQ(lib.FindObjectTypeIndex("reservoir"), 0u);
  EXPECT_EQ(lib.GetObjectTypeName(40), "reservoir");
  EXPECT_FALSE(lib.GetObjectTypeName(41));
}

TEST(DataTypeRegistry, TwelveNamesInOrder) {
  tarq_lib_system lib;
  EXPECT_EQ(lib.data_types, (std::vector<std::string>{"int", "int_array", "double", "double_array", "xy", "sy",
                                                      "xy_array", "txy", "stxy", "string", "string_array",
                                                      "xyt"}));
  TARQ_lib_add_data_type(&lib, "int");  // a repeat is appended, not refused
  EXPECT_EQ(lib.data_types.size(), 13u);
}
