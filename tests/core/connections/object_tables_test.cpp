// Object tables and object records: filing, growth, lookup by name and kind,
// the index functions and the refusal of over-long names.
#include "core/connections/object_tables.h"

#include <string>

#include <gtest/gtest.h>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "records/gate/gate.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

class ObjectTablesTest : public ::testing::Test {
 protected:
  // The class T and the kind must belong together, as nothing here compares them. The new object
  // goes to its record, and the test does not delete it.
  template <typename T>
  ObjectRecord* add(HKW_HYDCO kind, const std::string& name) {
    return TARQ_file_object_record(&sys, kind, name, new T(name));
  }
  ObjectRecord* add_reservoir(const std::string& name) { return add<tarq_reservoir>(HKW_RESERVOIR, name); }

  tarq_sys sys{nullptr};
};

// The table starts with room for 50. Filing r0 to r49 fills it without growth, and r50 takes the
// capacity to 100 while the count becomes 51.
TEST_F(ObjectTablesTest, FiftyFirstReservoirGrowsTheTableByFifty) {
  std::vector<ObjectRecord*> first;
  for (int i = 0; i < 50; ++i) first.push_back(add_reservoir("r" + std::to_string(i)));
  EXPECT_EQ(TARQ_reservoir_capacity(&sys), 50);
  ObjectRecord* fifty_first = add_reservoir("r50");
  EXPECT_EQ(TARQ_reservoir_capacity(&sys), 100);
  EXPECT_EQ(TARQ_get_n_reservoirs(&sys), 51);
  // Fetched after the growth, because a larger table may lie at another address. The records
  // themselves must not move: each slot is compared with the pointer returned when it was filed.
  ObjectRecord** table = TARQ_get_reservoirs(&sys);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(table[i], first[static_cast<std::size_t>(i)]);
    EXPECT_EQ(table[i]->index, i);
  }
  EXPECT_EQ(table[50], fifty_first);
  EXPECT_EQ(fifty_first->index, 50);
  for (int i = 51; i < 100; ++i) EXPECT_EQ(table[i], nullptr) << "slot " << i;
  EXPECT_EQ(TARQ_plant_capacity(&sys), 50);  // other tables unchanged
}

TEST_F(ObjectTablesTest, FindObjectOnlySearchesTheSevenTableKinds) {
  add_reservoir("Lake");
  add<tarq_plant>(HKW_PLANT, "Lake");
  // "Lake" is filed under two kinds, so a null result here is due to the kind and not to a missing
  // name. The list also holds numbers outside the range of kinds, such as 99 and -1.
  for (int kind : {0, 7, 9, 10, 25, 3, 99, -1}) {
    EXPECT_EQ(TARQ_find_object(&sys, "Lake", kind), nullptr) << "kind " << kind;
  }
  ObjectRecord* reservoir = TARQ_find_object(&sys, "Lake", HKW_RESERVOIR);
  ObjectRecord* plant = TARQ_find_object(&sys, "Lake", HKW_PLANT);
  ASSERT_NE(reservoir, nullptr);
  ASSERT_NE(plant, nullptr);
  EXPECT_EQ(reservoir->kind, HKW_RESERVOIR);
  EXPECT_EQ(plant->kind, HKW_PLANT);
  EXPECT_EQ(plant->object->type_name(), "plant");
  EXPECT_EQ(TARQ_find_object(&sys, "lake", HKW_RESERVOIR), nullptr);  // case-sensitive
  EXPECT_EQ(TARQ_find_object(&sys, "Lak", HKW_RESERVOIR), nullptr);   // whole name
  EXPECT_EQ(TARQ_find_object(&sys, "Lake", HKW_TUNNEL), nullptr);     // empty table
}

// Filing the same name twice is accepted. The search returns the earlier record, so the later one
// cannot be reached by name.
TEST_F(ObjectTablesTest, WithinOneKindTheFirstRecordWins) {
  ObjectRecord* first = add_reservoir("Twin");
  add_reservoir("Twin");
  EXPECT_EQ(TARQ_find_object(&sys, "Twin", HKW_RESERVOIR), first);
}

TEST_F(ObjectTablesTest, IndexFunctionsCheckTheKind) {
  add_reservoir("a");
  add_reservoir("b");
  ObjectRecord* third = add_reservoir("c");
  ObjectRecord* plant = add<tarq_plant>(HKW_PLANT, "p");
  ObjectRecord* gate = add<tarq_gate>(HKW_GATE, "g");
  EXPECT_EQ(TARQ_reservoir_index(third), 2);
  EXPECT_EQ(TARQ_reservoir_index(nullptr), -1);
  // The plant has index 0 in its own table, so the -1 comes from its kind. The functions accept a
  // null record too and give -1 for it.
  EXPECT_EQ(TARQ_reservoir_index(plant), -1);
  EXPECT_EQ(TARQ_plant_index(plant), 0);
  EXPECT_EQ(TARQ_plant_index(gate), -1);
  EXPECT_EQ(TARQ_gate_index(gate), 0);
  EXPECT_EQ(TARQ_object_kind(gate), HKW_GATE);
}

// An index is accepted up to the number of junctions and junction gates together. With two
// junctions and one gate the range is 0 to 2, so 2 is returned as it is and 3 gives -1.
TEST_F(ObjectTablesTest, JunctionsAndJunctionGatesShareOneIndexRange) {
  add<tarq_junction>(HKW_JUNCTION, "j0");
  add<tarq_junction>(HKW_JUNCTION, "j1");
  ObjectRecord* junction_gate = add<tarq_junction_gate>(HKW_JUNCTION_GATE, "jg0");
  ObjectRecord* plant = add<tarq_plant>(HKW_PLANT, "p");
  EXPECT_EQ(TARQ_junction_index(&sys, junction_gate), 0);  // below the junction count
  junction_gate->index = 2;                                // counted after the two junctions
  EXPECT_EQ(TARQ_junction_index(&sys, junction_gate), 2);
  junction_gate->index = 3;
  EXPECT_EQ(TARQ_junction_index(&sys, junction_gate), -1);
  EXPECT_EQ(TARQ_junction_index(&sys, plant), -1);
}

TEST_F(ObjectTablesTest, ConnectionIndexFindsBothSlots) {
  ObjectRecord* a = add_reservoir("a");
  ObjectRecord* b = add_reservoir("b");
  ObjectRecord* other = add_reservoir("other");
  // The links are set by hand in one direction, from b to a. b stands second among the inputs of
  // a, which gives 1, and a stands first among the outputs of b, which gives 0.
  a->inputs[0] = other;
  a->inputs[1] = b;
  a->n_inputs = 2;
  b->outputs[0] = a;
  b->n_outputs = 1;
  // Neither a slot in use nor the answer for "not found", so the checks prove that the function
  // writes to it, also when it fails.
  int out = 99;
  EXPECT_EQ(TARQ_connection_index(a, b, &out), 1);
  EXPECT_EQ(out, 0);
  // With the arguments exchanged nothing is found, as b has no inputs and a has no outputs: both
  // results are -1.
  EXPECT_EQ(TARQ_connection_index(b, a, &out), -1);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(TARQ_connection_index(a, b), 1);
  out = 99;
  EXPECT_EQ(TARQ_connection_index(nullptr, b, &out), -1);
  EXPECT_EQ(out, -1);
  b->outputs[0] = nullptr;  // a is not among b's outputs
  b->n_outputs = 0;
  // The two searches are independent: the input slot is still found while the output slot is
  // reported as -1.
  EXPECT_EQ(TARQ_connection_index(a, b, &out), 1);
  EXPECT_EQ(out, -1);
}

TEST_F(ObjectTablesTest, NamesOverOneHundredSevenCharactersAreRefusedBeforeAnythingIsMade) {
  const std::string longest(107, 'n');
  ObjectRecord* record = add_reservoir(longest);
  EXPECT_EQ(std::string(record->name), longest);
  // Fifty names in all, so filing one more would have to grow the table. The capacity of 50
  // checked at the end therefore shows that the length of the name is tested before the growth.
  for (int i = 1; i < 50; ++i) add_reservoir("r" + std::to_string(i));  // the table is now full

  const std::string too_long(108, 'x');
  // Kept in a variable because a refused filing leaves the object with the caller, who deletes it
  // below.
  auto* object = new tarq_reservoir(too_long);
  try {
    TARQ_file_object_record(&sys, HKW_RESERVOIR, too_long, object);
    FAIL() << "an over-long name was filed";
  } catch (const TarqCoreException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Object name '" + too_long + "' is too long: 108 characters, at most 107 are allowed");
  }
  delete object;
  EXPECT_EQ(TARQ_get_n_reservoirs(&sys), 50);
  EXPECT_EQ(TARQ_reservoir_capacity(&sys), 50);
  EXPECT_EQ(TARQ_find_object(&sys, too_long.c_str(), HKW_RESERVOIR), nullptr);
}

TEST(ObjectRecords, NewInitialInstantValueIsNotGiven) {
  ObjectRecord* record = TARQ_alloc_object();
  EXPECT_EQ(record->n_inputs, 0);
  EXPECT_EQ(record->initial_value, nullptr);
  record->initial_value = TARQ_alloc_initial_instant_value();
  // A new value starts at 1e40, which means that none was given, so a reader has to test for it
  // before calculating.
  EXPECT_EQ((*record->initial_value)->value, 1e40);
  EXPECT_EQ((*record->initial_value)->unit, 0);
  TARQ_free_object(record);
}

TEST(ObjectRecords, TablesAreReleasedWithTheirObjects) {
  tarq_sys sys(nullptr);
  ObjectRecord* record = TARQ_file_object_record(&sys, HKW_GATE, "g", new tarq_gate("g"));
  record->initial_value = TARQ_alloc_initial_instant_value();
  // Resets the table as well as releasing its content: count and capacity go to 0 and a search by
  // name finds nothing, so the system can still be asked afterwards.
  TARQ_release_object_tables(&sys);
  EXPECT_EQ(TARQ_get_n_gates(&sys), 0);
  EXPECT_EQ(TARQ_gate_capacity(&sys), 0);
  EXPECT_EQ(TARQ_find_object(&sys, "g", HKW_GATE), nullptr);
}

}  // namespace
