// Volume limits, schedules and tactical limits of a reservoir in the
// program, and "expand window".
#include "objects/reservoir/reservoir_limits_lp.h"

#include <gtest/gtest.h>

#include <vector>

#include "api/record_links.h"
#include "core/messages/messages.h"
#include "records/gate/gate.h"
#include "tests/objects/reservoir_program.h"

namespace {

using namespace tarq_test;

// A reservoir from 0 Mm3 at 100 m to 20 Mm3 at 110 m, lrl 101 m (2 Mm3),
// over three steps.
class ReservoirLimits : public ReservoirProgram {
 protected:
  // The curve rises 2 Mm3 per metre, so a level turns into a volume as (level - 100) * 2: lrl at
  // 101 m is 2 Mm3 and 106 m is 12 Mm3. The penalty cost set here comes back as the cost of the
  // minimum volume penalty column.
  ReservoirLimits() {
    sys.settings->rsv_hard_limit_penalty_cost = 1000.0;
    tarq_reservoir& r = reservoir();
    r.max_vol = 20.0;
    r.lrl = 101.0;
    r.hrl = 110.0;
    r.vol_head = curve({{0, 100}, {20, 110}});
    r.start_vol = 10.0;
    lake = &r;
  }
  // Gives a negative number when there is no such row, which the tests use to prove that a row was
  // left out.
  int row(auto kind, auto... tuple) { return lp().find(kind, tuple...); }
  int storage(int t) { return lp().find(lp_col::kReservoirStorage, t, 0, 0); }
  // The right-hand sides of the rows of `kind` (t, 0, 0) at steps 0, 1, 2;
  // -1 where there is no row.
  std::vector<double> rhs_per_step(LpRowKind<3> kind) {
    // The -1 marker stays unambiguous only while the expected right-hand sides are not negative,
    // as they are in these tests.
    std::vector<double> values;
    for (int t = 0; t < 3; ++t) {
      const int r = lp().find(kind, t, 0, 0);
      values.push_back(r < 0 ? -1.0 : matrix().get_rhs(r));
    }
    return values;
  }
  // Set by the constructor and not owned here, so nothing in the fixture deletes it.
  tarq_reservoir* lake = nullptr;
};

TEST_F(ReservoirLimits, MinimumVolumeRowOnlyAboveTheLowestRegulatedVolume) {
  // The lrl volume is 2 Mm3. An equal limit gives no row, and neither does one 1e-6 above it,
  // while 2e-6 above it does, so the comparison has a small tolerance.
  lake->min_vol_constr = series({2.0, 2.0 + 1e-6, 2.0 + 2e-6});
  build_all_steps();
  const std::vector<double> expected{-1.0, -1.0, 2.0 + 2e-6};
  EXPECT_EQ(rhs_per_step(lp_row::kRsvMinVolume), expected);
  const int min_row = row(lp_row::kRsvMinVolume, 2, 0, 0);
  const int penalty = lp().find(lp_col::kReservoirMinVolPenalty, 2, 0, 0);
  EXPECT_EQ(matrix().get_row_sense(min_row), 'G');
  EXPECT_EQ(matrix().find_element(min_row, storage(2)), 1.0);
  // Storage and penalty both enter with +1 in a 'G' row, so a shortfall below the minimum can be
  // made up by the penalty column at 1000 per unit.
  EXPECT_EQ(matrix().find_element(min_row, penalty), 1.0);
  EXPECT_EQ(matrix().get_cost(penalty), 1000.0);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirLimits, MaximumFromVolumeOrLevelBelowTheCrest) {
  lake->max_vol_constr = series({25.0, 15.0, 15.0});
  lake->max_head_constr = series({110.0, 110.0, 106.0});  // 20 and 12 Mm3
  build_all_steps();
  // The tighter limit wins at each step. Step 0 has 25 and 20 Mm3, neither below max_vol, so there
  // is no row; step 1 takes 15 over 20; step 2 takes 12 over 15.
  const std::vector<double> expected{-1.0, 15.0, 12.0};
  EXPECT_EQ(rhs_per_step(lp_row::kRsvMaxVolume), expected);
  const int max_row = row(lp_row::kRsvMaxVolume, 1, 0, 0);
  EXPECT_EQ(matrix().get_row_sense(max_row), 'L');
  // The penalty has the opposite sign to the one in the minimum row: it is subtracted from the
  // storage, so volume above the limit is paid for instead of making the program infeasible.
  EXPECT_EQ(matrix().find_element(max_row, lp().find(lp_col::kReservoirMaxVolPenalty, 1, 0, 0)), -1.0);
}

TEST_F(ReservoirLimits, OverflowingReservoirKeepsItsMaximumRowAtEveryStep) {
  auto* spill = new tarq_gate("Spill");  // the gate table owns it
  // The record has to be filled before the link call, which takes the gate by its record.
  spill->record = TARQ_file_object_record(&sys, HKW_GATE, "Spill", spill);
  spill->special_type = 1;
  TARQ_link_objects(lake->record, spill->record);
  lake->max_vol_constr = series({15.0, 15.0, 15.0});
  lake->max_vol_constr_flag = series({1.0, 0.0, 1.0});
  build_all_steps();
  // The flag is 0 at step 1, yet the row is there with an open right-hand side of 1e20. A missing
  // row would show as -1.
  const std::vector<double> expected{15.0, 1e20, 15.0};
  EXPECT_EQ(rhs_per_step(lp_row::kRsvMaxVolume), expected);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirLimits, LevelLimitsAreOnTheCurveScale) {
  lake->elevation_adjustment = series({2.0});
  lake->max_head_constr = series({105.0, 105.0, 105.0});
  build_all_steps();
  // 105 m on the curve is 10 Mm3. Shifting the limit by the 2 m adjustment would give 6 or 14
  // instead.
  EXPECT_EQ(rhs_per_step(lp_row::kRsvMaxVolume), std::vector<double>(3, 10.0));
}

TEST_F(ReservoirLimits, ScheduleModeChoosesTheSteps) {
  struct Case {
    double mode;
    std::vector<double> rows;  // schedule right-hand side per step, -1 none
  };
  // Mode 1 puts the row at the last step only, mode 2 at the steps before it, and 0 and 3 give no
  // rows.
  const Case cases[] = {{1, {-1, -1, 8}}, {2, {8, 8, -1}}, {0, {-1, -1, -1}}, {3, {-1, -1, -1}}};
  // One value is repeated throughout, so the expected rows depend on the mode alone and not on
  // which entry a step reads.
  lake->schedule = series({8, 8, 8, 8});
  for (const Case& c : cases) {
    lake->schedule_flag = series({c.mode, c.mode, c.mode, c.mode});
    build_all_steps();
    EXPECT_EQ(rhs_per_step(lp_row::kRsvVolumeSchedule), c.rows) << c.mode;
  }
  // A schedule without a flag series acts like mode 0, although the schedule itself is still set.
  lake->schedule_flag.reset();
  build_all_steps();
  EXPECT_EQ(rhs_per_step(lp_row::kRsvVolumeSchedule), std::vector<double>(3, -1.0));
}

TEST_F(ReservoirLimits, SlackSeriesWidenTheScheduleIntoABand) {
  struct Case {
    double upper;  // -1: not given
    double lower;
    double top;
    double bottom;
  };
  // A side that is not given falls back to the schedule of 50. A slack on the wrong side of the
  // schedule pulls the other side along, so the band never inverts: an upper of 45 gives 45 to 45,
  // and a lower of 55 gives 55 to 55.
  const Case cases[] = {{60, -1, 60, 50}, {-1, 40, 50, 40}, {60, 40, 60, 40}, {45, -1, 45, 45}, {-1, 55, 55, 55}};
  // Volumes up to 60 need room, so max_vol is raised and the curve, which ends at 20 Mm3, is taken
  // away.
  lake->max_vol = 100.0;
  lake->vol_head.reset();
  lake->schedule = series({50, 50, 50, 50});
  lake->schedule_flag = series({1, 1, 1, 1});
  for (const Case& c : cases) {
    // A null series means that side is not given. Assigning it on each pass also clears what the
    // case before had set.
    lake->upper_slack = c.upper < 0 ? nullptr : series({c.upper, c.upper, c.upper, c.upper});
    lake->lower_slack = c.lower < 0 ? nullptr : series({c.lower, c.lower, c.lower, c.lower});
    build_all_steps();
    // Mode 1 places the schedule at the last step, hence step 2. The last index tells the upper
    // row of the band from the lower one.
    const int top = row(lp_row::kRsvVolumeScheduleSlack, 2, 0, 0, kLpUp);
    const int bottom = row(lp_row::kRsvVolumeScheduleSlack, 2, 0, 0, kLpDown);
    // Stops the test here if the row is missing, before its negative number is used to read the
    // matrix.
    ASSERT_GE(top, 0);
    EXPECT_EQ(matrix().get_row_sense(top), 'L');
    EXPECT_EQ(matrix().get_row_sense(bottom), 'G');
    EXPECT_EQ(matrix().get_rhs(top), c.top) << c.upper << " " << c.lower;
    EXPECT_EQ(matrix().get_rhs(bottom), c.bottom) << c.upper << " " << c.lower;
    // The two band rows replace the single schedule row rather than adding to it.
    EXPECT_LT(row(lp_row::kRsvVolumeSchedule, 2, 0, 0), 0);
  }
}

TEST_F(ReservoirLimits, TacticalMaximumOnlyBelowTheHardLimitAndWithACost) {
  set_axis({30, 30, 30}, 3);  // half-hour steps on a minute axis
  lake->max_vol_constr = series({15.0, 15.0, 15.0});
  // Against the hard limit of 15, only 12 at step 0 is tighter. An equal limit (15) or a looser
  // one (16) gets no row.
  lake->tactical_limit_max = series({12.0, 15.0, 16.0});
  lake->tactical_cost_max = series({4.0, 4.0, 4.0});
  build_all_steps();
  EXPECT_EQ(rhs_per_step(lp_row::kReservoirTactical3), (std::vector<double>{12.0, -1.0, -1.0}));
  const int tactical = row(lp_row::kReservoirTactical3, 0, 0, 0);
  const int penalty = lp().find(lp_col::kReservoirTacticalPenalty, 0, 0, 0, kLpUp);
  EXPECT_EQ(matrix().get_row_sense(tactical), 'L');
  EXPECT_EQ(matrix().find_element(tactical, penalty), -1.0);
  EXPECT_DOUBLE_EQ(matrix().get_cost(penalty), 2.0);  // half an hour at 4 per hour

  // A zero cost removes the row even at step 0, where the limit of 12 is still the tighter one.
  lake->tactical_cost_max = series({0.0, 0.0, 0.0});
  build_all_steps();
  EXPECT_EQ(rhs_per_step(lp_row::kReservoirTactical3), std::vector<double>(3, -1.0));
}

TEST_F(ReservoirLimits, TacticalMinimumOnlyAboveTheHardLimit) {
  set_axis({2, 2, 2}, 4);  // two-hour steps
  // With no minimum volume series the hard limit is the 2 Mm3 at lrl. Step 0 only equals it and
  // gets no row, step 1 asks for 8 and gets one, and step 2 also asks for 8 but its flag is 0.
  lake->tactical_level_limit_min = series({101.0, 104.0, 104.0});  // 2 and 8 Mm3
  lake->tactical_cost_min = series({3.0, 3.0, 3.0});
  lake->tactical_cost_min_flag = series({1.0, 1.0, 0.0});
  build_all_steps();
  EXPECT_EQ(rhs_per_step(lp_row::kReservoirTactical4), (std::vector<double>{-1.0, 8.0, -1.0}));
  const int tactical = row(lp_row::kReservoirTactical4, 1, 0, 0);
  const int penalty = lp().find(lp_col::kReservoirTacticalPenalty, 1, 0, 0, kLpDown);
  EXPECT_EQ(matrix().get_row_sense(tactical), 'G');
  EXPECT_EQ(matrix().find_element(tactical, penalty), 1.0);
  // A cost of 3 per hour over a two-hour step.
  EXPECT_DOUBLE_EQ(matrix().get_cost(penalty), 6.0);
  EXPECT_EQ(program_fault(), "");
}

TEST_F(ReservoirLimits, ExpandWindowOpensTheLastPointOfTheBand) {
  // The series have different lengths on purpose: the last value of each one is replaced, at index
  // 4 here and index 2 in the lower slack, whatever the number of steps.
  lake->upper_slack = series({1, 2, 3, 4, 5});
  lake->lower_slack = series({1, 2, 3});
  tarq_reservoir& other = reservoir("Other");
  other.max_vol = 7.0;
  other.upper_slack = series({1, 1});
  EXPECT_EQ(TARQ_reset_reservoir_slack_end(sys, "Lake"), 0);
  EXPECT_EQ(lake->upper_slack->scenario_values(0)[3], 4.0);
  EXPECT_EQ(lake->upper_slack->get_value(4, 0), 20.0);
  EXPECT_EQ(lake->lower_slack->get_value(2, 0), 0.0);  // the first volume of vol_head
  EXPECT_EQ(other.upper_slack->get_value(1, 0), 1.0);
  EXPECT_EQ(TARQ_reset_reservoir_slack_end(sys, ""), 0);
  // This reservoir has no curve, so the upper end opens to its max_vol of 7. It has no lower slack
  // either, and the call still succeeds.
  EXPECT_EQ(other.upper_slack->get_value(1, 0), 7.0);
}

TEST_F(ReservoirLimits, ExpandWindowWarnsOfAnUnknownName) {
  // The call returns 3 instead of throwing, and leaves a pending message of the same kind that
  // names the reservoir it could not find.
  EXPECT_EQ(TARQ_reset_reservoir_slack_end(sys, "Nowhere"), 3);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 3236);
  EXPECT_EQ(TARQ_mess_pending_kind(&sys), 3);
  EXPECT_STREQ(TARQ_mess_pending_text(&sys), "Read invalid Reservoir name Nowhere.\n");
}

}  // namespace
