// Volume constraints: making them, their reservoirs, and their rows over
// storage columns made by hand; two of the programs solved through the
// solver plug-in against optima worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "core/connections/relations.h"
#include "core/values/not_given.h"
#include "objects/groups/volume_constraint_lp.h"
#include "records/groups/volume_constraint.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/groups/group_program.h"

namespace {


// Constraint "V" over the reservoirs R0 and R2 (R1 stays out), related
// from the constraint's end and from the reservoir's.
class VolumeConstraint : public tarq_test::GroupProgram {
 protected:
  void SetUp() override {
    // The tests use 0, 1 and 2 both as positions in this vector and as the index passed to
    // storage(), so the reservoirs have to be made in the order R0, R1, R2.
    for (const char* name : {"R0", "R1", "R2"}) reservoirs.push_back(&create<tarq_reservoir>("reservoir", name));
    constraint = TARQ_volume_constraint_create(sys(), "V");
    // Both links are fatal assertions, because every row check below counts on exactly R0 and R2
    // being in the constraint's list.
    ASSERT_TRUE(relate("volume_constraint", "V", "reservoir", "R0"));
    ASSERT_TRUE(relate("reservoir", "R2", "volume_constraint", "V"));
  }
  // The storage columns of the three reservoirs at every step, [0, 40] at
  // 1 per Mm3.
  void storages() {
    // The loop runs over the program's own step count, so axis() has to come first. R1 gets a
    // column too, which lets a test see that the builder leaves it out rather than that there was
    // nothing to find.
    for (int t = 0; t < lp().step_count(); ++t) {
      for (const tarq_reservoir* reservoir : reservoirs) {
        hand_column(lp_col::kReservoirStorage, 0.0, 40.0, 1.0, t, 0, reservoir->reservoir_index);
      }
    }
  }
  int storage(int r, int t) const { return lp().find(lp_col::kReservoirStorage, t, 0, r); }
  void build() { TARQ_volume_constraint_build_lp(sys(), 0); }
  // Gives the row's number in the program, or -1 when the build made no such row; the tests read a
  // missing row from that sign.
  int row(LpRowKind<3> kind, int t) const { return lp().find(kind, t, 0, constraint->index); }
  int column(LpColumnKind<3> kind, int t) const { return lp().find(kind, t, 0, constraint->index); }
  double element(int row, int column) const { return lp().find_element(row, column); }

  std::vector<tarq_reservoir*> reservoirs;
  tarq_volume_constraint* constraint = nullptr;
};

TEST_F(VolumeConstraint, MadeOncePerNameAndJoinedByReservoirsOnly) {
  EXPECT_EQ(TARQ_volume_constraint_create(sys(), "V"), constraint);
  // Names are matched with their case: "v" does not find "V".
  EXPECT_EQ(TARQ_volume_constraint_find(sys(), "v"), nullptr);
  tarq_volume_constraint* second = TARQ_volume_constraint_create(sys(), "W");
  EXPECT_EQ(constraint->index, 0);
  // Indices count up from 0 in the order of making. The constraint made through the general
  // create() below takes the next one, 2, so both ways of making share one numbering.
  EXPECT_EQ(second->index, 1);
  EXPECT_EQ(TARQ_volume_constraint_find(sys(), "W"), second);
  EXPECT_EQ(lib_->FindObject("volume_constraint", "W"), second);
  EXPECT_EQ(create<tarq_volume_constraint>("volume_constraint", "F").index, 2);

  // The list keeps the order in which the relations were made, whichever end each was made from.
  EXPECT_EQ(constraint->reservoirs, (std::vector<tarq_reservoir*>{reservoirs[0], reservoirs[2]}));
  auto& plant = create<tarq_plant>("plant", "P");
  ObjectRelation to_plant(9, second, &plant, 0);
  // A refused relation has to leave no trace: the list is still empty afterwards, so the reservoir
  // joined next is its only entry.
  EXPECT_FALSE(second->connect(to_plant));
  EXPECT_TRUE(second->reservoirs.empty());
  ObjectRelation to_reservoir(10, second, reservoirs[1], 0);
  EXPECT_TRUE(second->connect(to_reservoir));
  EXPECT_EQ(second->reservoirs, (std::vector<tarq_reservoir*>{reservoirs[1]}));
}

// Four-hour steps: the penalties are per Mm3, not per hour.
TEST_F(VolumeConstraint, MinimumAndMaximumRowsOverTheSummedStorage) {
  axis(2, 4);
  storages();
  constraint->min_vol = steps_of({50, 55});
  constraint->min_vol_penalty = steps_of({3, 4});
  constraint->max_vol = steps_of({70, 75});
  build();
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    const int min = row(lp_row::kVolumeConstraintMinVol, t);
    const int max = row(lp_row::kVolumeConstraintMaxVol, t);
    ASSERT_GE(min, 0);
    ASSERT_GE(max, 0);
    EXPECT_EQ(sense(min), 'G');
    EXPECT_EQ(sense(max), 'L');
    // Each step takes its own limit from the series, so the two steps differ in every limit and in
    // the shortfall's cost.
    EXPECT_EQ(lp().get_rhs(min), t == 0 ? 50.0 : 55.0);
    EXPECT_EQ(lp().get_rhs(max), t == 0 ? 70.0 : 75.0);
    for (const int r : {0, 2}) {
      EXPECT_EQ(element(min, storage(r, t)), 1.0) << r;
      EXPECT_EQ(element(max, storage(r, t)), 1.0) << r;
    }
    // R1 has a storage column at this step but is not related to the constraint, so its entry
    // reads as zero.
    EXPECT_EQ(element(min, storage(1, t)), 0.0);
    const int shortfall = column(lp_col::kVolumeConstraintMinVol, t);
    const int excess = column(lp_col::kVolumeConstraintMaxVol, t);
    // With the penalty columns the rows at step 0 read R0 + R2 + shortfall >= 50 and R0 + R2 -
    // excess <= 70. The opposite signs let each column relax its own row, so storages out of range
    // cost money instead of making the program infeasible.
    EXPECT_EQ(element(min, shortfall), 1.0);
    EXPECT_EQ(element(max, excess), -1.0);
    // A penalty counted per hour would give 12 and 16 here, as the steps last four hours.
    EXPECT_EQ(lp().get_cost(shortfall), t == 0 ? 3.0 : 4.0);
    // The test sets a penalty for the minimum only; the excess column still gets a cost, 1e7, and
    // no practical upper bound.
    EXPECT_EQ(lp().get_cost(excess), 1e7);
    EXPECT_EQ(lp().get_ub(excess), 1e20);
    // The storages of R0 and R2 and the shortfall, nothing else.
    EXPECT_EQ(coefficients(min), 3);
  }
  EXPECT_EQ(lp_check_program(sys()), "");
}

// Which rows a constraint gets from the limits it has, with or without
// reservoirs; a limit not given at a step makes no row there.
struct RowCase {
  const char* name;
  std::vector<double> min_vol;  // empty: not given
  std::vector<double> max_vol;
  // When false, the test empties the constraint's list before the build, so the rows hold just
  // their penalty column.
  bool reservoirs;
  // The same flags serve for the penalty columns: a row and its column come together or not at
  // all.
  std::vector<bool> min_rows;  // per step
  std::vector<bool> max_rows;
};

// Each case covers two steps. In the third, {50, not given} gives a minimum row at step 0 only,
// and the empty maximum gives no row at either step.
const RowCase kRowCases[] = {
    {"only the maximum", {}, {70, 70}, true, {false, false}, {true, true}},
    {"no reservoir", {50, 50}, {70, 70}, false, {true, true}, {true, true}},
    {"minimum not given at step 1", {50, kValueNotGiven}, {}, true, {true, false}, {false, false}},
    {"maximum not given at step 0", {}, {kValueNotGiven, 70}, true, {false, false}, {false, true}},
};

TEST_F(VolumeConstraint, RowsFollowTheLimitsGivenAtEachStep) {
  for (const RowCase& c : kRowCases) {
    SCOPED_TRACE(c.name);
    // Each case sets up its axis and columns anew, since the expected absences hold only if no
    // rows remain from the case before.
    axis(2);
    storages();
    // A limit can be missing in two ways, and both are tried: no series at all, or a series whose
    // value at one step is kValueNotGiven.
    constraint->min_vol = c.min_vol.empty() ? nullptr : steps_of(c.min_vol);
    constraint->max_vol = c.max_vol.empty() ? nullptr : steps_of(c.max_vol);
    if (!c.reservoirs) constraint->reservoirs.clear();
    build();
    for (int t = 0; t < 2; ++t) {
      const auto index = static_cast<std::size_t>(t);
      const int min = row(lp_row::kVolumeConstraintMinVol, t);
      const int max = row(lp_row::kVolumeConstraintMaxVol, t);
      EXPECT_EQ(min >= 0, c.min_rows[index]) << t;
      EXPECT_EQ(max >= 0, c.max_rows[index]) << t;
      EXPECT_EQ(column(lp_col::kVolumeConstraintMinVol, t) >= 0, c.min_rows[index]) << t;
      EXPECT_EQ(column(lp_col::kVolumeConstraintMaxVol, t) >= 0, c.max_rows[index]) << t;
      // Two storages and the penalty column make 3; without reservoirs the penalty column stands
      // alone.
      const int penalty_only = c.reservoirs ? 3 : 1;
      for (const int limit : {min, max}) {
        if (limit >= 0) {
          EXPECT_EQ(coefficients(limit), penalty_only) << t;
        }
      }
    }
    EXPECT_EQ(lp_check_program(sys()), "");
    // Puts back the list that a case without reservoirs has emptied, since the next case works on
    // the same constraint.
    constraint->reservoirs = {reservoirs[0], reservoirs[2]};
  }
}

TEST_F(VolumeConstraint, TheEntriesOfOneRowLeaveANullConstraintAlone) {
  axis(1);
  storages();
  constraint->min_vol = steps_of({50});
  constraint->max_vol = steps_of({70});
  TARQ_volume_constraint_min_rows(sys(), nullptr, 0, 0);
  TARQ_volume_constraint_max_rows(sys(), nullptr, 0, 0);
  // Both limits are given, yet the calls with a null constraint made no minimum row. After the
  // maximum's entry has run for the real constraint the minimum row is still missing, so each
  // entry builds its own kind only.
  EXPECT_EQ(row(lp_row::kVolumeConstraintMinVol, 0), -1);
  TARQ_volume_constraint_max_rows(sys(), constraint, 0, 0);
  EXPECT_EQ(row(lp_row::kVolumeConstraintMinVol, 0), -1);
  EXPECT_GE(row(lp_row::kVolumeConstraintMaxVol, 0), 0);
}

// Storage costs 1 per Mm3 and "min_vol" asks for 50: a shortfall costing 3
// is dearer, so the storages fill to 50; one costing 0.5 is cheaper, so
// they stay empty and the shortfall of 50 costs 25.
struct ShortfallCase {
  double penalty;
  // The volume of R0 and R2 together, in Mm3.
  double stored;
  double objective;
};

TEST_F(VolumeConstraint, SolvedAgainstTheMinimum) {
  for (const ShortfallCase c : {ShortfallCase{3.0, 50.0, 50.0}, ShortfallCase{0.5, 0.0, 25.0}}) {
    SCOPED_TRACE(c.penalty);
    axis(1);
    const int first = hand_column(lp_col::kReservoirStorage, 0.0, 40.0, 1.0, 0, 0, reservoirs[0]->reservoir_index);
    const int second = hand_column(lp_col::kReservoirStorage, 0.0, 40.0, 1.0, 0, 0, reservoirs[2]->reservoir_index);
    constraint->min_vol = steps_of({50});
    constraint->min_vol_penalty = steps_of({c.penalty});
    build();
    ASSERT_EQ(lp_check_program(sys()), "");
    ASSERT_TRUE(solve());
    // Only the sum is checked, because the split is open: at equal cost 40 + 10 is as good as 25 +
    // 25. One reservoir alone, with its bound of 40, could not reach 50.
    EXPECT_NEAR(solved(first) + solved(second), c.stored, 1e-6);
    // The row is met exactly at the optimum, so the shortfall is what the storages leave of the
    // 50: 0 in the first case and 50 in the second.
    EXPECT_NEAR(solved(column(lp_col::kVolumeConstraintMinVol, 0)), 50.0 - c.stored, 1e-6);
    EXPECT_NEAR(objective(), c.objective, 1e-6);
  }
}

}  // namespace
