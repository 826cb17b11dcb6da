// The group sections: commitment groups that exclude each other, discharge
// group series, the plant list and flags of a production group, and the
// initial states of units.
#include <gtest/gtest.h>

#include <string>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/values/time_series.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/plant/plant.h"
#include "tests/formats/ascii/ascii_test_support.h"

namespace {

// Reads group and initial-state sections from text and checks the links between the records they
// make. A small time series block carries the value where a section expects a series, and a plant
// with two connected generators serves the initial-state tests. Later reads in a test work on the
// records of the earlier ones, which is how replaced links and untouched states are checked.
class GroupSections : public AsciiReaderTest {
 protected:
  template <typename T>
  T* find(const char* type, const char* name) {
    return dynamic_cast<T*>(lib->FindObject(type, name));
  }
  static std::string block(double value) {
    return "0 0 20240101000000000 HOUR 0 -1 NO_UNIT 1\n20240101000000000 " + std::to_string(value) + "\n";
  }
  // A plant P with two generators.
  static std::string plant_with_two_generators() {
    // The generators are connected in the order of their names, and the initial-state lines
    // address them by number: 1 is P_G1 and 2 is P_G2.
    return "PLANT declaration P\nGENERATOR declaration P_G1\nGENERATOR declaration P_G2\n"
           "CONNECT PLANT/GENERATOR P P_G1\nCONNECT PLANT/GENERATOR P P_G2\n";
  }
};

TEST_F(GroupSections, ExclusionPartnersAreLinkedBothWaysAndReplaced) {
  // The partner is named by the value of the series: 2.0 links group 1 with group 2, which is made
  // here without a declaration of its own.
  EXPECT_EQ(read(time_section() + "COMMIT_GROUP exclude_group_when_committed 1\n" + block(2.0)), 0);
  auto* one = find<tarq_commit_group>("commit_group", "1");
  auto* two = find<tarq_commit_group>("commit_group", "2");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->linked_group, two);
  EXPECT_EQ(two->linked_group, one);
  EXPECT_EQ(read("COMMIT_GROUP exclude_group_when_committed 1\n" + block(3.0)), 0);
  auto* three = find<tarq_commit_group>("commit_group", "3");
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(one->linked_group, three);
  EXPECT_EQ(three->linked_group, one);
  // The former partner has to lose its link too; otherwise group 2 would still point to a group
  // that is now paired with group 3.
  EXPECT_EQ(two->linked_group, nullptr);
  EXPECT_EQ(read("COMMIT_GROUP something 1\nCOMMIT_GROUP declaration After\n"), 0) << "other codes read nothing";
  EXPECT_NE(find<tarq_commit_group>("commit_group", "After"), nullptr);
}

// A single limit series fills both the up and the down side. The NaN from 05:00 marks the limit as
// not given there, which is what the flag series record.
TEST_F(GroupSections, DeviationLimitGivesEqualSidesWithFlags) {
  EXPECT_EQ(read(time_section() + "DISCHARGE_GROUP max_accumulated_deviation_mm3 D\n"
                                  "0 0 20240101000000000 HOUR 0 -1 MM3 2\n20240101000000000 2\n20240101050000000 NaN\n"),
            0);
  auto* group = find<tarq_discharge_group>("discharge_group", "D");
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->max_accumulated_deviation_mm3_up, nullptr);
  EXPECT_TRUE(group->max_accumulated_deviation_mm3_up->equals(*group->max_accumulated_deviation_mm3_down));
  ASSERT_NE(group->max_accumulated_deviation_mm3_up_flag, nullptr);
  ASSERT_NE(group->max_accumulated_deviation_mm3_down_flag, nullptr);
  EXPECT_TRUE(group->max_accumulated_deviation_mm3_up_flag->equals(*group->max_accumulated_deviation_mm3_down_flag));
}

TEST_F(GroupSections, PlantListKeepsEachPlantOnce) {
  // The count 3 covers three names, of which only the first is accepted. A repeated plant is
  // refused with the same message as an unknown one, hence two warnings and one member.
  EXPECT_EQ(read(time_section() + "PLANT declaration P\nPRODUCTION_GROUP plant_list G\n3\nP\nP\nNowhere\n"), 2);
  EXPECT_EQ(warnings_, 2);
  EXPECT_EQ(printed(3236), (std::vector<std::string>{"Read invalid Plant name P.\n", "Read invalid Plant name Nowhere.\n"}));
  auto* group = find<tarq_production_group>("production_group", "G");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->member_records.size(), 1u);
  EXPECT_STREQ(group->member_records[0]->name, "P");
  // PLANT_GROUP is read as another spelling of PRODUCTION_GROUP, and the message uses the latter.
  EXPECT_EQ(read("PLANT_GROUP foo G\n"), 3);
  EXPECT_EQ(printed(1218), std::vector<std::string>{"Unknown data: PRODUCTION_GROUP G foo.\n"});
}

// The count promises two names and the text ends after one, so the read ends with status 5 and a
// pending message instead of accepting the short list.
TEST_F(GroupSections, PlantListCutShortEndsTheRead) {
  EXPECT_EQ(read(time_section() + "PLANT declaration P\nPRODUCTION_GROUP plant_list G\n2\nP\n"), 5);
  EXPECT_EQ(TARQ_mess_pending_number(sys()), 1412);
}

TEST_F(GroupSections, InitialStateStopsAtAnInvalidUnit) {
  // Each line gives the plant, the kind of unit, the unit's number and its state, so P GENERATOR 2
  // 1 sets P_G2 to 1. The lines need not follow the order of the units.
  EXPECT_EQ(read(time_section() + plant_with_two_generators() + "INITIAL_STATE 2\nP GENERATOR 2 1\nP GENERATOR 1 1\n"),
            0);
  EXPECT_EQ(find<tarq_generator>("generator", "P_G2")->initial_state, 1);
  EXPECT_EQ(find<tarq_generator>("generator", "P_G1")->initial_state, 1);
  // P has only two generators, so unit 3 ends the section at its first line. The valid line after
  // it would set P_G1 to 0, and the state still being 1 shows that it was not applied.
  EXPECT_EQ(read("INITIAL_STATE 2\nP GENERATOR 3 0\nP GENERATOR 1 0\n"), 4);
  EXPECT_EQ(printed(3426), std::vector<std::string>{"Plant P, generating unit 3: Invalid generator number\n"});
  EXPECT_EQ(find<tarq_generator>("generator", "P_G1")->initial_state, 1) << "the second line is not read as states";
  EXPECT_EQ(read("INITIAL_STATE 1\nP TURBINE 1 0\n"), 4);
  EXPECT_EQ(printed(3463), std::vector<std::string>{"Invalid unit TURBINE, given for initial state.\n"});
}

// A count of 0 is valid and reads no state lines, while a negative count is an error. In both
// cases the next keyword line is read as usual.
TEST_F(GroupSections, InitialStateWithoutLinesReadsNothingAndTheModelGoesOn) {
  EXPECT_EQ(read(time_section() + "INITIAL_STATE 0\nPLANT declaration After\n"), 0);
  EXPECT_TRUE(object("plant", "After"));
  EXPECT_EQ(read("INITIAL_STATE -2\nPLANT declaration Later\n"), 4);
  EXPECT_EQ(printed(3535), std::vector<std::string>{
                               "INITIAL_STATE -2: a negative number of state lines; the section is not read.\n"});
  EXPECT_TRUE(object("plant", "Later"));
}

}  // namespace
