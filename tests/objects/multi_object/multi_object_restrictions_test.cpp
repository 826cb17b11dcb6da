// Named object lists and multi-object restrictions: list positions, the
// built-in "Universal" list, the growth of the restriction list, values,
// default penalties and capacities of single-object restrictions, intervals,
// duplicate replacement and row numbering.
#include <gtest/gtest.h>

#include <string>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/multi_object_restriction_rows.h"
#include "objects/multi_object/multi_object_kinds.h"
#include "objects/multi_object/multi_object_restrictions.h"
#include "objects/groups/named_object_lists.h"
#include "records/groups/named_object_list.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/support/message_test_fixture.h"

namespace {

// Checks named object lists and the restrictions that refer to them by position. A test files
// records through the fixture, gets a list position for a record, and passes that position on when
// it makes, looks up or replaces a restriction. Positions count from 0, whereas a lookup by name
// counts from 1 and gives -1 for a name not found. Lists and restrictions live in the system
// object, so the order of calls within a test decides the expected positions and numbers.
class Restrictions : public MessageTest {
 protected:
  template <typename T>
  ObjectRecord* add(HKW_HYDCO kind, const std::string& name) {
    // The new object is passed on and not deleted here; tests keep only the returned record.
    return TARQ_file_object_record(sys_.get(), kind, name, new T(name));
  }
  tarq_sys* sys() { return sys_.get(); }
};

TEST_F(Restrictions, UniversalListIsMadeOnDemandWithThePlantsOfThatMoment) {
  add<tarq_plant>(HKW_PLANT, "P1");
  // Looking the name up does not create the list; that takes the explicit call that follows.
  EXPECT_EQ(TARQ_object_list_number(sys(), "Universal"), -1);
  EXPECT_EQ(TARQ_add_universal_object_list(sys()), 1);
  // P2 is filed after the list was made, so a member count of 1 shows that the list is a snapshot
  // and does not follow later plants.
  add<tarq_plant>(HKW_PLANT, "P2");
  const NamedObjectList* universal = TARQ_object_list_at(sys(), 0);
  ASSERT_NE(universal, nullptr);
  EXPECT_EQ(universal->type_code, 23);
  EXPECT_EQ(universal->member_count, 1);
  ASSERT_EQ(universal->members.size(), 1u);
  EXPECT_STREQ(universal->members[0]->name, "P1");
  // Positions just past the end and below zero both give null, so callers can probe without
  // checking the count first.
  EXPECT_EQ(TARQ_object_list_at(sys(), 1), nullptr);
  EXPECT_EQ(TARQ_object_list_at(sys(), -1), nullptr);
}

TEST_F(Restrictions, SingleObjectListsAreSharedAndDroppingTheLastKeepsEarlierIndices) {
  ObjectRecord* lake = add<tarq_reservoir>(HKW_RESERVOIR, "Lake");
  // A list named "Read" takes position 0 first, so the lake's own list must land at position 1.
  TARQ_object_lists_grow(sys(), 1);
  TARQ_object_list_at(sys(), 0)->name = "Read";
  EXPECT_EQ(TARQ_object_list_for_object(sys(), lake), 1);
  // Asking again for the same object finds the existing list and adds no second one.
  EXPECT_EQ(TARQ_object_list_for_object(sys(), lake), 1);
  const NamedObjectList* own = TARQ_object_list_at(sys(), 1);
  EXPECT_EQ(own->type_code, HKW_RESERVOIR);
  EXPECT_EQ(own->member_count, 0) << "single-object lists keep count 0";
  EXPECT_EQ(own->members, std::vector<ObjectRecord*>{lake});
  // One list is appended and dropped again; the two before it must keep their places, which
  // restrictions refer to by number.
  TARQ_object_lists_grow(sys(), 1);
  TARQ_object_lists_drop_last(sys(), 1);
  EXPECT_EQ(TARQ_object_lists_count(sys()), 2);
  // Numbers by name are one higher than positions: "Read" sits at 0 and gives 1, "Lake" sits at 1
  // and gives 2.
  EXPECT_EQ(TARQ_object_list_number(sys(), "Read"), 1);
  EXPECT_EQ(TARQ_object_list_number(sys(), "Lake"), 2);
}

TEST_F(Restrictions, ListNamesAreKeptAndComparedWhole) {
  const std::string long_name(107, 'r');
  ObjectRecord* first = add<tarq_reservoir>(HKW_RESERVOIR, long_name);
  // Both names are 107 characters long and differ only in the last four, so a comparison cut at
  // 103 characters would return position 0 for the second record too.
  ObjectRecord* second = add<tarq_reservoir>(HKW_RESERVOIR, long_name.substr(0, 103) + "xxxx");
  EXPECT_EQ(TARQ_object_list_for_object(sys(), first), 0);
  EXPECT_EQ(TARQ_object_list_for_object(sys(), second), 1) << "names equal in their first 103 characters differ";
  EXPECT_EQ(TARQ_object_list_at(sys(), 0)->name, long_name);
}

TEST_F(Restrictions, TheTwoHundredFirstRestrictionDoublesTheCapacity) {
  for (int i = 0; i < 200; ++i) {
    auto item = TARQ_multi_object_item_new(0, nullptr, 255, TARQ_multi_object_value_new_constant());
    item->name = "r" + std::to_string(i);
    TARQ_multi_object_list_add(sys(), std::move(item));
  }
  // Exactly 200 entries fill the capacity. Plain doubling from 1 would have given 256 here, so the
  // 200 is a chosen starting size.
  EXPECT_EQ(sys()->multi_object_restrictions.capacity(), 200u);
  TARQ_multi_object_list_add(sys(), TARQ_multi_object_item_new(0, nullptr, 255, TARQ_multi_object_value_new_constant()));
  EXPECT_EQ(sys()->multi_object_restrictions.capacity(), 400u);
  // The growth moves the entries to new storage; names r0 to r199 must still be in their old
  // order.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(sys()->multi_object_restrictions[i]->name, "r" + std::to_string(i));
  // The raw pointer only tells which entry to remove, since the list itself holds the owning
  // pointer.
  TARQ_multi_object_list_remove(sys(), sys()->multi_object_restrictions[0].get());
  EXPECT_EQ(sys()->multi_object_restrictions[0]->name, "r1");
  // The entry "r1" was added second with index 1 and now stands at position 0, so after a removal
  // the index field can't be used as a position.
  EXPECT_EQ(sys()->multi_object_restrictions[0]->index, 1) << "index fields are not renumbered";
}

TEST_F(Restrictions, SingleObjectStorageRampingTakesTheDefaultPenaltyAndCapacity) {
  ObjectRecord* lake = add<tarq_reservoir>(HKW_RESERVOIR, "Lake");
  const int list = TARQ_object_list_for_object(sys(), lake);
  MultiObjectRestriction* item = TARQ_multi_object_item_for_object(sys(), lake, 268, list, 'L');
  EXPECT_EQ(item->name, "Lake");
  EXPECT_EQ(item->object_flag, 1);
  sys()->settings->volume_ramp_penalty_cost = 3.0;
  // The starting value differs from both units expected below, 132 and 101, so those must have
  // been written by the calls.
  int unit = -9;
  sys()->settings->volume_ramp_penalty_flag = 0;
  // With the penalty flag off the result is 1e40, and the cost of 3.0 set above plays no part.
  EXPECT_EQ(TARQ_multi_object_value_for_row(sys(), 268, 1, nullptr, 0, 0, 1, unit), 1e40);
  EXPECT_EQ(TARQ_multi_object_ramping_limit(sys(), 268, 1, nullptr, 0, 0, 1, unit), -2.0);
  sys()->settings->volume_ramp_penalty_flag = 1;
  // With the flag on, the default penalty is 100 times the setting: 3.0 becomes 300.0.
  EXPECT_EQ(TARQ_multi_object_value_for_row(sys(), 268, 1, item->penalty.get(), 0, 0, 1, unit), 300.0);
  EXPECT_EQ(unit, 132);
  EXPECT_EQ(TARQ_multi_object_ramping_limit(sys(), 268, 1, item->penalty.get(), 0, 0, 0, unit), 5000.0);
  EXPECT_EQ(unit, 101);
  // The penalty flag is still 1 here, so the -2.0 does not come from the default being switched
  // off.
  EXPECT_EQ(TARQ_multi_object_value_for_row(sys(), 268, 0, nullptr, 0, 0, 1, unit), -2.0) << "a hard restriction";
}

TEST_F(Restrictions, DuplicatesOfABlockIdAreReplacedWithAMessage) {
  // Capturing must start before the replacement, or the message would not be in the file read at
  // the end.
  capture_all_channels("out.txt");
  ObjectRecord* lake = add<tarq_reservoir>(HKW_RESERVOIR, "Lake");
  const int list = TARQ_object_list_for_object(sys(), lake);
  MultiObjectRestriction* first = TARQ_multi_object_item_for_object(sys(), lake, 268, list, 'L');
  // The second argument, 7, is the block id that the duplicate search compares.
  first->value.series->values = std::make_unique<TimeSeries>(1, 7, 0, "20240101000000000", 4, 0, 0, 101, 1, false);
  EXPECT_EQ(TARQ_multi_object_replace_duplicate(sys(), 7, 'G', list, 268), 0) << "another sense is kept";
  // Id, sense, list and kind all match now, so the earlier restriction is removed. The pointer
  // "first" must not be used after this call.
  EXPECT_EQ(TARQ_multi_object_replace_duplicate(sys(), 7, 'L', list, 268), 2);
  EXPECT_TRUE(sys()->multi_object_restrictions.empty());
  EXPECT_NE(contents("out.txt").find("Restriction type storage_ramping name Lake with id 7 already read \n"
                                     "First restriction ignored.\n"),
            std::string::npos);
}

TEST_F(Restrictions, KindsAndRowNumbers) {
  const MultiObjectKind* storage = multi_object_kind_by_name("storage_ramping");
  ASSERT_NE(storage, nullptr);
  EXPECT_TRUE(TARQ_multi_object_kind_value_unit_ok(storage, 102));
  EXPECT_FALSE(TARQ_multi_object_kind_value_unit_ok(storage, 0));
  EXPECT_FALSE(TARQ_multi_object_unit_allowed(5, storage, 101));
  EXPECT_TRUE(TARQ_kind_list_contains(storage, HKW_RESERVOIR));
  EXPECT_EQ(TARQ_multi_object_kind_class(253), 1);
  EXPECT_EQ(TARQ_multi_object_kind_class(999), 0);
  EXPECT_FALSE(TARQ_multi_object_kind_allows_type(multi_object_kind_by_code(253), 1));
  EXPECT_STREQ(TARQ_ramping_attribute_name(9, 'G'), "amplitude_ramping_down");
  EXPECT_EQ(TARQ_multi_object_data_keyword("INITIAL_ACCUM_VALUE"), 4);
  // After the reset the numbers start at 0, and each call uses one up: kind 268 gives 0, then 1.
  // Code 3 gets -1 instead of a number.
  TARQ_multi_object_reset_row_counts(sys());
  EXPECT_EQ(TARQ_multi_object_next_row_number(sys(), 268), 0);
  EXPECT_EQ(TARQ_multi_object_next_row_number(sys(), 268), 1);
  EXPECT_EQ(TARQ_multi_object_next_row_number(sys(), 3), -1);
}

}  // namespace
