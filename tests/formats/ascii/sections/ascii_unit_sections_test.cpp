// The GENERATOR, NEEDLE_COMB and PUMP sections: unit data lines with their
// type words and defaults, Pelton needle combinations, the schedule split of
// the discharge markers, reserve- and commitment-group membership, unit
// numbers out of range and second attributes lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "records/commitment/commit_group.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_group.h"
#include "tests/formats/ascii/sections/ascii_unit_test_support.h"

namespace {

// Reads GENERATOR, NEEDLE_COMB and PUMP blocks against one small plant and checks the records they
// fill. The texts start with the time axis and the plant block, because the units looked up here
// are made by the plant and only filled by their own sections. Later reads in a test work on the
// same handle, so they find the plant, the axis and the groups left by earlier ones. Series are
// compared as plain vectors of their first hourly values, which makes the split between production
// and discharge visible step by step.
class UnitSections : public UnitSectionTest {
 protected:
  // Takes the unit number as the text writes it, counted from 1, so generator(2) is element 1. A
  // number outside the plant's units makes at() throw instead of reading past the end.
  tarq_generator& generator(int n) { return *plant()->generators.at(static_cast<size_t>(n - 1)); }
  tarq_pump& pump() { return *plant()->pumps.at(0); }
  // The series' values at the first `n` steps.
  static std::vector<double> first_values(const std::unique_ptr<TimeSeries>& series, int n) {
    std::vector<double> values;
    for (int t = 0; t < n; ++t) values.push_back(series->get_value(t, 0));
    return values;
  }
};

// What a series returns at a step that was given no value.
constexpr double kUnset = kValueNotGiven;

TEST_F(UnitSections, NumericTypeLineSetsTheLimits) {
  // The data line holds id 1, type 1, penstock 1, nominal production 50 and minimum 10. It ends
  // before the maximum, which then becomes 50.
  ASSERT_EQ(read(axis() + plant_block() + "GENERATOR attributes P 1\n1 1 1 50 10\n"), 0);
  EXPECT_EQ(generator(1).p_nom, 50.0);
  EXPECT_EQ(generator(1).p_min, 10.0);
  EXPECT_EQ(generator(1).p_max, 50.0) << "a missing maximum is the nominal production";
  EXPECT_EQ(generator(1).penstock, 1);
  EXPECT_EQ(generator(1).type, 1);
}

TEST_F(UnitSections, UnknownTypeWordEndsTheRead) {
  // The id comes before the type word on the line, so 4 is already stored when francis is
  // rejected; the numbers after the word are not taken.
  EXPECT_EQ(read(axis() + plant_block() + "GENERATOR attributes P 1\n4 francis 1 50 10\nPLANT declaration After\n"), 5);
  EXPECT_EQ(errors_, 1);
  EXPECT_EQ(printed(1435), std::vector<std::string>{"Generator type francis is invalid in plant P\n"});
  EXPECT_EQ(generator(1).id, 4);
  EXPECT_EQ(generator(1).p_nom, 0.0) << "only the id is taken";
  EXPECT_FALSE(object("plant", "After"));
}

TEST_F(UnitSections, UnitNumbersBeyondThePlantsUnitsReadNothing) {
  // The plant has two generators and one pump, so both numbers are one too high. Two errors are
  // expected because the first refusal does not keep the PUMP line from being read.
  EXPECT_EQ(read(axis() + plant_block() + "GENERATOR attributes P 3\nPUMP attributes P 2\n"), 4);
  EXPECT_EQ(errors_, 2);
  EXPECT_EQ(printed(3426), std::vector<std::string>{"Plant P, generating unit 3: Invalid generator number\n"});
  EXPECT_EQ(printed(3427), std::vector<std::string>{"Plant P, pumping unit 2: Invalid pump number\n"});
}

TEST_F(UnitSections, ScheduleMarkersMoveToTheDischargeSchedule) {
  // A word among the numbers marks an hour for the discharge schedule. Hour 1 holds best, so
  // production is unset there with flag 0, while discharge has a value and flag 1 in that hour
  // alone.
  ASSERT_EQ(read(axis() + plant_block() + "GENERATOR schedule P 1\n" + txy("MW", {"20", "best", "25"})), 0);
  const tarq_generator& g = generator(1);
  ASSERT_NE(g.production_schedule, nullptr);
  ASSERT_NE(g.discharge_schedule, nullptr);
  EXPECT_EQ(first_values(g.production_schedule, 3), (std::vector<double>{20.0, kUnset, 25.0}));
  EXPECT_EQ(first_values(g.production_schedule_flag, 3), (std::vector<double>{1.0, 0.0, 1.0}));
  // 1e41 is the number that stands in the series for the word best.
  EXPECT_EQ(first_values(g.discharge_schedule, 3), (std::vector<double>{kUnset, 1e41, kUnset}));
  EXPECT_EQ(g.discharge_schedule->y_unit, 108);
  EXPECT_EQ(first_values(g.discharge_schedule_flag, 3), (std::vector<double>{0.0, 1.0, 0.0}));
}

TEST_F(UnitSections, ScheduleFlagIsSplitWhereTheDischargeScheduleHasMarkers) {
  // The schedule has to come first, since its marker in hour 1 decides how the flags are divided.
  // Of the flags 1, 1, 0 the middle one goes to discharge and leaves 0, 1, 0; production keeps 1,
  // 0, 0. The 0 in hour 2 replaces the 1 that the schedule block alone would have set.
  ASSERT_EQ(read(axis() + plant_block() + "GENERATOR schedule P 1\n" + txy("MW", {"20", "max", "25"}) +
                 "GENERATOR schedule_flag P 1\n" + txy("NO_UNIT", {"1", "1", "0"})),
            0);
  const tarq_generator& g = generator(1);
  ASSERT_NE(g.discharge_schedule_flag, nullptr);
  EXPECT_EQ(first_values(g.discharge_schedule_flag, 3), (std::vector<double>{0.0, 1.0, 0.0}));
  ASSERT_NE(g.production_schedule_flag, nullptr) << "the production part is kept";
  EXPECT_EQ(first_values(g.production_schedule_flag, 3), (std::vector<double>{1.0, 0.0, 0.0}));
}

TEST_F(UnitSections, ReserveGroupBlockJoinsTheGroupOnceWithItsParticipation) {
  // The values are group numbers for each hour, and 0 means no group. Group 2 is named in hours 1
  // and 2, which turns into a participation of 0, 1, 1, 0.
  const std::string block = "GENERATOR gen_fcr_n_up_group P 1\n" + txy("NO_UNIT", {"0", "2", "2", "0"});
  // The block is read twice to show that membership and relation are not doubled.
  ASSERT_EQ(read(axis() + plant_block() + block + block), 0);
  auto* group = find<tarq_reserve_group>("reserve_group", "2");
  ASSERT_NE(group, nullptr);
  tarq_generator& g = generator(1);
  // Index 0 belongs to fcr_n_up and index 7 to rr_down, on the group's side and on the unit's side
  // alike.
  EXPECT_EQ(group->generator_members[0], std::vector<tarq_generator*>{&g});
  EXPECT_EQ(g.reserve_groups[0], std::vector<tarq_reserve_group*>{group});
  EXPECT_EQ(relations_between(&g, group), 1);
  EXPECT_EQ(first_values(g.group_participation[0][group->group_id], 4), (std::vector<double>{0.0, 1.0, 1.0, 0.0}));

  // Needs no axis or plant block of its own, as both remain from the read above.
  ASSERT_EQ(read("GENERATOR gen_rr_down_group P 1\n" + txy("NO_UNIT", {"0", "0"})), 0);
  EXPECT_EQ(sys()->reserve_groups.size(), 1u) << "a block of zeros joins nothing";
  EXPECT_TRUE(g.reserve_groups[7].empty());
}

TEST_F(UnitSections, PumpsJoinReserveAndCommitmentGroupsApartFromGenerators) {
  // The reserve block names its group only in the third hour, so leading zeros must not end the
  // search. The commitment value 5.9 is cut to 5, which puts generator 2 into the same group as
  // the pump.
  ASSERT_EQ(read(axis() + plant_block() + "PUMP pump_rr_down_group P 1\n" + txy("NO_UNIT", {"0", "0", "4"}) +
                 "PUMP pump_commit_group P 1\n" + txy("NO_UNIT", {"5"}) + "GENERATOR gen_commit_group P 2\n" +
                 txy("NO_UNIT", {"5.9"})),
            0);
  auto* reserve = find<tarq_reserve_group>("reserve_group", "4");
  ASSERT_NE(reserve, nullptr);
  EXPECT_EQ(reserve->pump_members[7], std::vector<tarq_pump*>{&pump()});
  // Pumps and generators have separate member lists, so the pump must not appear among the
  // generators.
  EXPECT_TRUE(reserve->generator_members[7].empty());
  EXPECT_EQ(first_values(pump().group_participation[7][reserve->group_id], 3), (std::vector<double>{0.0, 0.0, 1.0}));
  auto* commit = find<tarq_commit_group>("commit_group", "5");
  ASSERT_NE(commit, nullptr);
  EXPECT_EQ(commit->pumps, std::vector<tarq_pump*>{&pump()});
  EXPECT_EQ(commit->generators, std::vector<tarq_generator*>{&generator(2)});
  EXPECT_EQ(pump().commit_groups, std::vector<tarq_commit_group*>{commit});
}

TEST_F(UnitSections, UnknownDataCodesNameTheUnit) {
  // Two warnings without an error give status 3.
  EXPECT_EQ(read(axis() + plant_block() + "PUMP foo P 1\nGENERATOR foo P 2\n"), 3);
  EXPECT_EQ(warnings_, 2);
  EXPECT_EQ(printed(1218),
            (std::vector<std::string>{"Unknown data: Pump P_P1 foo.\n", "Unknown data: Generator P_G2 foo.\n"}));
}

TEST_F(UnitSections, PumpLimitsMissingFromTheLineGetDefaults) {
  // The line stops after the nominal production 5.0 and the start cost 100. Both limits are then
  // filled in, 0 and 1000, with a message each that counts neither as an error nor as a warning.
  EXPECT_EQ(read(axis() + plant_block() + "PUMP attributes P 1\n1 0 1 5.0 100\n"), 0);
  EXPECT_EQ(errors_ + warnings_, 0);
  EXPECT_EQ(printed(3336), (std::vector<std::string>{
                               "Pump's Min_prod is not given in the ASCII file. It is set to be 0 MW. The working "
                               "point will be determined by turb_eff_curves.\n",
                               "Pump's Max_prod is not given in the ASCII file. It is set to be 1000 MW. The working "
                               "point will be determined by turb_eff_curves.\n"}));
  EXPECT_EQ(pump().p_nom, 5.0);
  EXPECT_EQ(pump().startcost_const, 100.0);
  EXPECT_EQ(pump().p_min, 0.0);
  EXPECT_EQ(pump().p_max, 1000.0);
}

TEST_F(UnitSections, NeedleCombinationLinesFillTheirNeedleCombination) {
  // The last number of the pelton line makes two needle combinations. The NEEDLE_COMB line then
  // addresses generator 1, combination 2, and gives nominal 30 and minimum 5; the missing maximum
  // becomes 30.
  ASSERT_EQ(read(axis() + plant_block() + "GENERATOR attributes P 1\n1 pelton 1 0 2\n"
                                          "NEEDLE_COMB attributes P 1 2\n2 0 30 5\n"),
            0);
  const tarq_needle_comb& second = *generator(1).needle_combs.at(1);
  EXPECT_EQ(second.p_nom, 30.0);
  EXPECT_EQ(second.p_min, 5.0);
  EXPECT_EQ(second.p_max, 30.0);

  // The refused block's data line is skipped with it, so the declaration after it is still read as
  // a keyword line.
  EXPECT_EQ(read("NEEDLE_COMB attributes P 1 3\n3 0 40 5 40\nPLANT declaration After\n"), 4);
  EXPECT_EQ(printed(3535).back(), "Plant P, generator 1: needle combination 3 is not there (the generator has 2); "
                                  "the attributes line is not read.\n");
  EXPECT_TRUE(object("plant", "After"));
  // ZONE is accepted as a keyword and checks the generator number like the other unit sections.
  EXPECT_EQ(read("ZONE attributes P 3 1\n"), 4);
  EXPECT_EQ(printed(3426).back(), "Plant P, generating unit 3: Invalid generator number\n");
}

TEST_F(UnitSections, SecondPeltonLineUpdatesInPlaceOrIsRefusedBeforeAnythingChanges) {
  ASSERT_EQ(read(axis() + plant_block() + "GENERATOR attributes P 1\n1 pelton 1 0 2\n"), 0);
  tarq_generator& g = generator(1);
  // A copy of the pointers, compared later to show that the same needle combinations are kept and
  // not replaced by new ones.
  const std::vector<tarq_needle_comb*> needle_combs = g.needle_combs;
  // The type word is accepted with a capital letter too. The count 2 matches what the generator
  // has, so id, penstock and start cost change to 5, 2 and 300.
  ASSERT_EQ(read("GENERATOR attributes P 1\n5 Pelton 2 300 2\n"), 0);
  EXPECT_EQ(g.needle_combs, needle_combs);
  EXPECT_EQ(g.id, 5);
  EXPECT_EQ(g.penstock, 2);
  EXPECT_EQ(g.startcost_const, 300.0);
  EXPECT_EQ(sys()->needle_combs.size(), 2u);

  // clang-format off
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"9 pelton 3 0 3\n", "Plant P, generator 1: the attributes line gives 3 needle combinations, the generator has "
                           "2; the line is not read.\n"},
      {"9 zones 3 0 -1\n", "Plant P, generator 1: No_needle_comb -1 is negative; the attributes line is not read.\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // Both lines begin with id 9 and penstock 3. The id still being 5 afterwards shows that the
    // needle count is checked before the first member is written.
    EXPECT_EQ(read(std::string("GENERATOR attributes P 1\n") + c.line + "PLANT declaration After\n"), 4) << c.line;
    EXPECT_EQ(printed(3535).back(), c.message);
    EXPECT_TRUE(object("plant", "After"));
    EXPECT_EQ(g.id, 5);
    EXPECT_EQ(g.needle_combs, needle_combs);
  }
}

}  // namespace
