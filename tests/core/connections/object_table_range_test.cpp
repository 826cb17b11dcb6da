// The walk over an object table: table order, empty slots passed over at the
// start, in the middle and at the end, the typed and the const forms, the
// slot numbers of the entries, the walk backwards, records without their
// object, and tables with nothing to walk.
#include "core/connections/object_table_range.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/tarq_sys.h"
#include "records/object_ranges.h"

namespace {

// Five plants named A to E are filed in slots 0 to 4, so a string such as "ABDE" shows at once
// which slots a walk visited.
class ObjectTableWalk : public ::testing::Test {
 protected:
  ObjectTableWalk() {
    for (const char* name : {"A", "B", "C", "D", "E"}) {
      auto* plant = new tarq_plant(name);
      // The way back from plant to record is set here by hand, and the tests need it: they reach
      // the name through plant.record->name.
      plant->record = TARQ_file_object_record(&sys, HKW_PLANT, name, plant);
    }
  }

  // Empties the given slots for the length of one case; the records come
  // back before the system releases its tables.
  class EmptiedSlots {
   public:
    // Only the slot pointers are cleared. The count of the table stays at 5, which is what makes
    // these slots holes in the table and not a shorter table.
    EmptiedSlots(ObjectRecordTable& table, const std::vector<int>& slots) : table_(table) {
      for (int slot : slots) {
        kept_.emplace_back(slot, table_.slots[static_cast<std::size_t>(slot)]);
        table_.slots[static_cast<std::size_t>(slot)] = nullptr;
      }
    }
    // Runs at the end of each turn of the loop, so the next case starts with five filled slots
    // again.
    ~EmptiedSlots() {
      for (auto [slot, record] : kept_) table_.slots[static_cast<std::size_t>(slot)] = record;
    }
    // A copy would put the same records back a second time, perhaps over slots that another case
    // has emptied.
    EmptiedSlots(const EmptiedSlots&) = delete;
    EmptiedSlots& operator=(const EmptiedSlots&) = delete;

   private:
    ObjectRecordTable& table_;
    std::vector<std::pair<int, ObjectRecord*>> kept_;
  };

  tarq_sys sys{nullptr};
};

struct EmptySlotsCase {
  std::vector<int> emptied;
  std::string walked;  // names of the plants walked, in order
  // Numbers of the table's slots, not positions in the walk: with slot 2 emptied, D is third in
  // the walk but still has slot 3.
  std::vector<int> slots;
};

TEST_F(ObjectTableWalk, EveryFormWalksTheFilledSlotsInTableOrder) {
  const std::vector<EmptySlotsCase> cases = {
      {{}, "ABCDE", {0, 1, 2, 3, 4}}, {{0}, "BCDE", {1, 2, 3, 4}}, {{2}, "ABDE", {0, 1, 3, 4}},
      {{4}, "ABCD", {0, 1, 2, 3}},    {{0, 1, 3, 4}, "C", {2}},    {{0, 2, 4}, "BD", {1, 3}},
      {{0, 1, 2, 3, 4}, "", {}},
  };
  for (const EmptySlotsCase& c : cases) {
    SCOPED_TRACE(c.walked);
    EmptiedSlots emptied(sys.object_tables.plants, c.emptied);
    std::string objects;
    for (tarq_plant& plant : plants_of(&sys)) objects += plant.record->name;
    std::string const_objects;
    // The pointer to const picks the const forms of the same functions, which have to visit the
    // same plants.
    const tarq_sys* view = &sys;
    for (const tarq_plant& plant : plants_of(view)) const_objects += plant.record->name;
    std::string records;
    for (ObjectRecord* record : plant_records(&sys)) records += record->name;
    std::string const_records;
    for (const ObjectRecord* record : plant_records(view)) const_records += record->name;
    std::vector<int> slots;
    for (const auto& entry : entries_of<tarq_plant>(sys.object_tables.plants)) {
      // The parts of an entry must agree: its slot leads to its record, and the record to its
      // object.
      EXPECT_EQ(entry.record, sys.object_tables.plants.slots[static_cast<std::size_t>(entry.slot)]);
      EXPECT_EQ(&entry.object, static_cast<tarq_plant*>(entry.record->object));
      slots.push_back(entry.slot);
    }
    EXPECT_EQ(objects, c.walked);
    EXPECT_EQ(const_objects, c.walked);
    EXPECT_EQ(records, c.walked);
    EXPECT_EQ(const_records, c.walked);
    EXPECT_EQ(slots, c.slots);
    // With all five slots emptied the count is still 5, so empty() cannot rely on the count and
    // has to look for a filled slot.
    EXPECT_EQ(plants_of(&sys).empty(), c.walked.empty());
    std::string backwards;
    for (const tarq_plant& plant : plants_of(view).reversed()) backwards += plant.record->name;
    EXPECT_EQ(backwards, std::string(c.walked.rbegin(), c.walked.rend()));
  }
}

TEST_F(ObjectTableWalk, TheWalkStopsAtTheCountAndAtTheLastSlot) {
  ObjectRecordTable& plants = sys.object_tables.plants;
  const int count = plants.count;
  // The walk ends at the lower of two limits. A count of 3 gives "ABC" although D and E are still
  // filed, 0 and -1 give nothing, and 1000 goes beyond the slots there are, so the end of the
  // slots stops it.
  std::vector<std::pair<int, std::string>> cases = {{0, ""}, {3, "ABC"}, {-1, ""}, {1000, "ABCDE"}};
  for (const auto& [cut, walked] : cases) {
    plants.count = cut;
    std::string names;
    for (ObjectRecord* record : plant_records(&sys)) names += record->name;
    EXPECT_EQ(names, walked) << "count " << cut;
  }
  plants.count = count;
}

TEST_F(ObjectTableWalk, ARecordWithoutItsObjectIsOnlyWalkedAsARecord) {
  ObjectRecord* record = sys.object_tables.plants.slots[1];
  // The record of B stays in slot 1 without its object. Walks that hand out a reference to the
  // plant must pass over it, since there is nothing to refer to, while the walk over the records
  // still shows it.
  CoreObject* object = std::exchange(record->object, nullptr);
  std::string records;
  for (const ObjectRecord* r : plant_records(&sys)) records += r->name;
  std::string objects;
  for (const tarq_plant& plant : plants_of(&sys)) objects += plant.record->name;
  std::vector<int> slots;
  for (const auto& entry : entries_of<const tarq_plant>(sys.object_tables.plants)) slots.push_back(entry.slot);
  std::string backwards;
  for (const tarq_plant& plant : plants_of(&sys).reversed()) backwards += plant.record->name;
  // Put back before the checks, so the plant is attached to its record again whatever they find.
  record->object = object;
  EXPECT_EQ(records, "ABCDE");
  EXPECT_EQ(objects, "ACDE");
  EXPECT_EQ(slots, (std::vector<int>{0, 2, 3, 4}));
  EXPECT_EQ(backwards, "EDCA");
}

TEST_F(ObjectTableWalk, TablesWithNothingFiledWalkNothing) {
  EXPECT_TRUE(reservoirs_of(&sys).empty());
  EXPECT_TRUE(gates_of(&sys).empty());
  EXPECT_TRUE(junction_gate_records(&sys).empty());
  EXPECT_TRUE(tunnels_of(&sys).empty());
  ObjectRecordTable never_made;  // no slots at all
  EXPECT_TRUE(records_of(never_made).empty());
  // The loops below must not run even once. empty() alone would not show a backward walk that
  // starts in front of the first slot.
  int steps = 0;
  for (ObjectRecord* record : records_of(never_made)) steps += record != nullptr ? 1 : 0;
  for (ObjectRecord* record : records_of(never_made).reversed()) steps += record != nullptr ? 1 : 0;
  for ([[maybe_unused]] const tarq_gate& gate : gates_of(&sys).reversed()) ++steps;
  EXPECT_EQ(steps, 0);
}

}  // namespace
