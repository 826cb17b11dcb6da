// A plant's block, merge and generator priority rows over four hourly steps,
// with the generators' columns made by hand: what each row ties together and
// where it is left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_block_rows.h"
#include "objects/plant/plant_merge_row.h"
#include "objects/plant/plant_priority_rows.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"
#include "tests/support/test_numbers.h"

namespace {

constexpr int kBlockSteps = 4;

class PlantBlockRows : public UnitTest {
 protected:
  PlantBlockRows() : second_("G2"), third_("G3") {
    int number = 2;
    for (tarq_generator* unit : {&second_, &third_}) {
      unit->gen_number = number++;
      unit->plant = &plant_;
    }
    add_generator(second_);
    set_hourly_axis(kBlockSteps);
    sys_->settings->start_time = "20260101000000000";
    sys_->settings->end_time = "20260101040000000";
    sys_->settings->plant_code = 0;
    file_plant();
    tarq_test::fresh_program(*sys_);
  }

  void add_generator(tarq_generator& unit) {
    plant_.generators.push_back(&unit);
    plant_.num_gen = static_cast<int>(plant_.generators.size());
  }

  // Block lengths in hours from the model start: (offset, length) points.
  static std::unique_ptr<TimeSeries> blocks(const std::vector<std::pair<int, double>>& points) {
    auto result = std::make_unique<TimeSeries>(1, 0, 0, "20260101000000000", unit::HOUR, 0, -1, -1,
                                               static_cast<int32_t>(points.size()), false);
    for (std::size_t i = 0; i < points.size(); ++i) {
      result->set_offset(static_cast<int32_t>(i), points[i].first);
      result->set_first_row_value(static_cast<int32_t>(i), points[i].second);
    }
    return result;
  }

  LpBuilder lp() const { return LpBuilder(*sys_); }
  char matrix_sense(int row) const { return sys_->lp_matrix->get_row_sense(row); }

  // The generators' columns of one kind at step t.
  void unit_columns(int t, LpColumnKind<4> kind = lp_col::kGeneratorProduction) {
    for (std::size_t g = 0; g < plant_.generators.size(); ++g) lp().add(kind, t, 0, 0, static_cast<int>(g));
  }

  void block_terms_over_the_horizon(LpColumnKind<4> kind = lp_col::kGeneratorProduction) {
    for (int t = 0; t < kBlockSteps; ++t) {
      unit_columns(t, kind);
      plant_block_terms(*sys_, record_, t, 0, 0);
    }
  }

  std::vector<int> block_rows(LpRowKind<3> kind) const {
    std::vector<int> steps;
    for (int t = 0; t < kBlockSteps; ++t) {
      if (lp().find(kind, t, 0, 0) >= 0) steps.push_back(t);
    }
    return steps;
  }

  // Equal productions merged at step 1 in the given iteration.
  void merge_flat_first_steps(int iteration) {
    sys_->current_iteration = iteration;
    sys_->settings->merge_blocks = 2;
    plant_.production = series({80, 80, 80, 80});
    unit_columns(0);
    unit_columns(1);
    plant_merge_row(*sys_, record_, 1, 0, 0);
  }

  double coefficient(int row, LpColumnKind<4> kind, int t, int g) const {
    return lp().find_element(row, lp().find(kind, t, 0, 0, g));
  }

  tarq_generator second_;
  tarq_generator third_;
};

using Steps = std::vector<int>;

// Two 2-hour blocks: rows at the first step of each block, each reading
// -P(t) + P(t + 1) = 0 over both generators; the blocks' last steps get none
// and no discharge rows come without discharge blocks.
TEST_F(PlantBlockRows, TwoHourBlocksTieEachStepToTheNext) {
  plant_.block_generation_mwh = blocks({{0, 2}});
  block_terms_over_the_horizon();
  EXPECT_EQ(block_rows(lp_row::kPlantBlockP), (Steps{0, 2}));
  EXPECT_EQ(block_rows(lp_row::kPlantBlockQ), Steps{});
  for (const int t : {0, 2}) {
    const int row = lp().find(lp_row::kPlantBlockP, t, 0, 0);
    EXPECT_EQ(matrix_sense(row), 'E');
    EXPECT_EQ(lp().get_rhs(row), 0.0);
    for (int g = 0; g < 2; ++g) {
      EXPECT_EQ(coefficient(row, lp_col::kGeneratorProduction, t, g), -1.0);
      EXPECT_EQ(coefficient(row, lp_col::kGeneratorProduction, t + 1, g), 1.0);
    }
  }
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// Discharge blocks tie the generators' sum discharges the same way.
TEST_F(PlantBlockRows, DischargeBlocksTieTheSumDischarges) {
  plant_.block_generation_m3s = blocks({{0, 2}});
  block_terms_over_the_horizon(lp_col::kGeneratorSumDischarge);
  EXPECT_EQ(block_rows(lp_row::kPlantBlockP), Steps{});
  EXPECT_EQ(block_rows(lp_row::kPlantBlockQ), (Steps{0, 2}));
  const int row = lp().find(lp_row::kPlantBlockQ, 2, 0, 0);
  EXPECT_EQ(coefficient(row, lp_col::kGeneratorSumDischarge, 2, 1), -1.0);
  EXPECT_EQ(coefficient(row, lp_col::kGeneratorSumDischarge, 3, 1), 1.0);
}

// Blocks of 1, 2 and 1 hours: the one-step blocks get no rows.
TEST_F(PlantBlockRows, OneStepBlocksGetNoRow) {
  plant_.block_generation_mwh = blocks({{0, 1}, {1, 2}});
  block_terms_over_the_horizon();
  EXPECT_EQ(block_rows(lp_row::kPlantBlockP), (Steps{1}));
}

// A plant schedule at t and t + 1 leaves the block of t without a row; one
// at t + 1 only does not.
TEST_F(PlantBlockRows, ScheduleAtBothStepsLeavesTheRowOut) {
  plant_.block_generation_mwh = blocks({{0, 2}});
  plant_.production_schedule = series({50, 50, 50, 50});
  plant_.production_schedule_flag = series({1, 1, 0, 1});
  block_terms_over_the_horizon();
  EXPECT_EQ(block_rows(lp_row::kPlantBlockP), (Steps{2}));
}

// A step after the end of a block axis counts as a block of its own; the
// block test converts the axis' unit to the model's (minutes here).
TEST_F(PlantBlockRows, SingleStepTestPastTheAxisAndAcrossUnits) {
  TimeResolution axis;
  axis.time_unit = unit::HOUR;
  axis.step_lengths = {2};
  axis.step_count = 1;
  axis.total_length = 2;
  EXPECT_FALSE(TARQ_block_is_single_step(sys_.get(), axis, 1));
  EXPECT_TRUE(TARQ_block_is_single_step(sys_.get(), axis, 2));
  auto minutes = std::make_unique<TimeResolution>(*sys_->time_resolution);
  minutes->time_unit = 3;
  minutes->step_lengths.assign(kBlockSteps, 60);
  minutes->total_length = 60 * kBlockSteps;
  sys_->time_resolution = std::move(minutes);
  axis.step_lengths = {1, 3};
  axis.step_count = 2;
  EXPECT_TRUE(TARQ_block_is_single_step(sys_.get(), axis, 0));
  EXPECT_FALSE(TARQ_block_is_single_step(sys_.get(), axis, 3));
}

// ---- Merging ----

struct MergeCase {
  const char* name;
  int merge_blocks;
  std::vector<double> tolerance;  // empty: none
  std::vector<double> production;
  Steps rows;
};

class PlantMergeRows : public PlantBlockRows, public ::testing::WithParamInterface<MergeCase> {};

// After a solve (iteration 2) the previous productions decide which steps
// merge; the tolerance series stays as given.
TEST_P(PlantMergeRows, MergesStepsOfOneFlatBlock) {
  const MergeCase& c = GetParam();
  sys_->current_iteration = 2;
  sys_->settings->merge_blocks = c.merge_blocks;
  if (!c.tolerance.empty()) plant_.block_merge_tolerance = series(c.tolerance);
  plant_.production = series(c.production);
  for (int t = 0; t < kBlockSteps; ++t) {
    unit_columns(t);
    plant_merge_row(*sys_, record_, t, 0, 0);
  }
  Steps rows;
  for (int t = 0; t < kBlockSteps; ++t) {
    if (lp().find(lp_row::kPlantMergeProduction, t, 0, 0) >= 0) rows.push_back(t);
  }
  EXPECT_EQ(rows, c.rows);
  if (!c.tolerance.empty()) {
    for (int t = 0; t < kBlockSteps; ++t) EXPECT_EQ(plant_.block_merge_tolerance->get_value(t, 0), c.tolerance[t]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantMergeRows,
    ::testing::Values(MergeCase{"ByTolerance", 1, {5, 5, 5, 5}, {100, 103, 104, 106}, {1, 2}},
                      MergeCase{"EqualOnlyIgnoresTolerance", 2, {5, 5, 5, 5}, {100, 103, 104, 106}, {}},
                      MergeCase{"EqualProductions", 2, {}, {100, 100, 101, 101}, {1, 3}},
                      MergeCase{"ToleranceNotGivenStartsABlock", 1, {5, 1e40, 5, 5}, {100, 101, 102, 103}, {2, 3}},
                      MergeCase{"NoToleranceNoMerging", 1, {}, {100, 100, 100, 100}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlantBlockRows, MergeRowSubtractsTheStepBefore) {
  merge_flat_first_steps(2);
  const int row = lp().find(lp_row::kPlantMergeProduction, 1, 0, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(matrix_sense(row), 'E');
  EXPECT_EQ(coefficient(row, lp_col::kGeneratorProduction, 1, 1), 1.0);
  EXPECT_EQ(coefficient(row, lp_col::kGeneratorProduction, 0, 1), -1.0);
}

// The full description of the first iteration has no previous solution to
// merge by; a later incremental iteration 1 has.
TEST_F(PlantBlockRows, NoMergingInTheFirstFullIteration) {
  merge_flat_first_steps(1);
  EXPECT_EQ(lp().find(lp_row::kPlantMergeProduction, 1, 0, 0), -1);
  sys_->settings->plant_code = 2;
  plant_merge_row(*sys_, record_, 1, 0, 0);
  EXPECT_GE(lp().find(lp_row::kPlantMergeProduction, 1, 0, 0), 0);
}

// ---- Generator priority ----

class PlantPriorityRows : public PlantBlockRows {
 protected:
  PlantPriorityRows() {
    add_generator(third_);
    plant_.gen_priority = {1, 2, 3};
    for (int g = 0; g < 3; ++g) lp().add(lp_col::kGenOnOff, 0, 0, 0, g);
  }
  std::vector<std::pair<int, int>> pairs() const {
    std::vector<std::pair<int, int>> found;
    for (const auto record : lp().query(lp_row::kGeneratorPriority, 0, 0, 0, kLpAny, kLpAny)) {
      found.emplace_back(record.values[0], record.values[1]);
    }
    return found;
  }
};

using Pairs = std::vector<std::pair<int, int>>;

// Three free ranked generators: each runs only while every one ranked
// before it runs.
TEST_F(PlantPriorityRows, EachPairOfFreeGenerators) {
  plant_generator_priority_rows(*sys_, plant_, 0, 0, 0);
  EXPECT_EQ(pairs(), (Pairs{{0, 1}, {0, 2}, {1, 2}}));
  const int row = lp().find(lp_row::kGeneratorPriority, 0, 0, 0, 0, 2);
  EXPECT_EQ(matrix_sense(row), 'G');
  EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kGenOnOff, 0, 0, 0, 0)), 1.0);
  EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kGenOnOff, 0, 0, 0, 2)), -1.0);
}

TEST_F(PlantPriorityRows, ACommittedGeneratorTakesNoPart) {
  second_.committed_work = series({1, 1, 1, 1});
  plant_generator_priority_rows(*sys_, plant_, 0, 0, 0);
  EXPECT_EQ(pairs(), (Pairs{{0, 2}}));
}

// The rank order decides, not the plant order; a generator without a rank
// takes no part; the incremental description has no on-off columns to rank.
TEST_F(PlantPriorityRows, RankOrderAndUnrankedGenerators) {
  plant_.gen_priority = {3, 1};
  plant_generator_priority_rows(*sys_, plant_, 0, 0, 0);
  EXPECT_EQ(pairs(), (Pairs{{2, 0}}));
  tarq_test::fresh_program(*sys_);
  sys_->settings->plant_code = 2;
  plant_generator_priority_rows(*sys_, plant_, 0, 0, 0);
  EXPECT_EQ(pairs(), Pairs{});
}

}  // namespace
