// A generator's costs, commitment state, reserve schedules and limits, and
// droop: which series applies, the defaults, and the reserve types that do
// and do not commit the unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/generator/generator_reserves.h"
#include "objects/generator/generator_state.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::thrown_text;

// Sets members of the fixture's generator directly, calls the free accessor functions on it and
// compares what they return. Several tests call the same accessor before and after a member is
// set, so the order of assignments inside a test matters: earlier members stay set and later ones
// must win over them. GoogleTest builds a new fixture object for each test, so nothing set in one
// reaches the next. The state cases reuse the same fixture through a parameterised subclass.
class GeneratorAccessors : public UnitTest {};

// The constants answer while no series is set. Afterwards the start cost at step 1 is the series'
// second value, 2, although the constant 5 is still there.
TEST_F(GeneratorAccessors, CostsPreferTheSeries) {
  generator_.startcost_const = 5;
  generator_.stopcost_const = 6;
  EXPECT_EQ(TARQ_generator_start_cost(generator_, 1, 0), 5.0);
  EXPECT_EQ(TARQ_generator_stop_cost(generator_, 1, 0), 6.0);
  generator_.startcost = series({1, 2, 3});
  generator_.stopcost = series({4, 5, 6});
  EXPECT_EQ(TARQ_generator_start_cost(generator_, 1, 0), 2.0);
  EXPECT_EQ(TARQ_generator_stop_cost(generator_, 2, 0), 6.0);
}

// One row of the state table: `value` fills all three steps of the member called `series_name`, an
// empty name sets no member, and `tn` is the text shown on failure.
struct StateCase {
  const char* tn;
  const char* series_name;
  double value;
  int t;
  int expected;
};

class GeneratorStateCases : public GeneratorAccessors, public ::testing::WithParamInterface<StateCase> {};

// The name is matched against a fixed list, so a new row naming another member needs its own
// branch here; without it the row would test a bare generator. At most one branch matches, so
// `value` is moved at most once.
TEST_P(GeneratorStateCases, StateFromLimitsSchedulesAndReserves) {
  const StateCase& c = GetParam();
  const std::string name = c.series_name;
  auto value = series({c.value, c.value, c.value});
  if (name == "max_p_constr") generator_.max_p_constr = std::move(value);
  if (name == "max_q_constr") generator_.max_q_constr = std::move(value);
  if (name == "production_schedule") generator_.production_schedule = std::move(value);
  if (name == "discharge_schedule") generator_.discharge_schedule = std::move(value);
  if (name == "rr_up_schedule") generator_.rr_up_schedule = std::move(value);
  if (name == "rr_down_schedule") generator_.rr_down_schedule = std::move(value);
  if (name == "fcr_n_up_schedule") generator_.fcr_n_up_schedule = std::move(value);
  if (name == "maintenance_flag") generator_.maintenance_flag = std::move(value);
  EXPECT_EQ(TARQ_generator_state(generator_, c.t, 0, false), c.expected) << c.tn;
}

// Zero limits, a zero schedule and maintenance all give 1, and a positive schedule gives 3. With
// no series set, step -1 gives 3 where step 0 gives 0. RR_UP alone leaves the state at 0, while
// RR_DOWN and FCR_N_UP raise it to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorStateCases,
    ::testing::Values(StateCase{"nothing given", "", 0, 0, 0},
                      StateCase{"before the horizon", "", 0, -1, 3},
                      StateCase{"zero production limit", "max_p_constr", 0, 0, 1},
                      StateCase{"zero discharge limit", "max_q_constr", 0, 0, 1},
                      StateCase{"production schedule", "production_schedule", 5, 0, 3},
                      StateCase{"zero production schedule", "production_schedule", 0, 0, 1},
                      StateCase{"maximum-discharge marker", "discharge_schedule", 1e42, 0, 3},
                      StateCase{"RR_UP schedule alone", "rr_up_schedule", 5, 0, 0},
                      StateCase{"RR_DOWN schedule", "rr_down_schedule", 5, 0, 2},
                      StateCase{"FCR_N_UP schedule", "fcr_n_up_schedule", 5, 0, 2},
                      StateCase{"maintenance", "maintenance_flag", 1, 0, 1}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// With the last argument true, a production schedule of 5, which gives state 3 in the table above,
// counts for nothing. The schedule stays set when maintenance then turns the state to 1.
TEST_F(GeneratorAccessors, IgnoringSchedulesLeavesMaintenanceOnly) {
  generator_.production_schedule = series({5, 5, 5});
  EXPECT_EQ(TARQ_generator_state(generator_, 0, 0, true), 0);
  generator_.maintenance_flag = series({1, 0, 0});
  EXPECT_EQ(TARQ_generator_state(generator_, 0, 0, true), 1);
}

TEST_F(GeneratorAccessors, ReserveScheduleAppliesWhereItsFlagIsOn) {
  generator_.frr_up_schedule = series({3, 4, 0});
  // The flag is off at step 1, so the schedule of 4 there is not reported; at step 2 the flag is
  // on but the schedule is 0.
  generator_.frr_up_schedule_flag = series({1, 0, 1});
  double value = 0;
  EXPECT_TRUE(TARQ_generator_reserve_schedule(generator_, 4, 0, 0, &value));
  EXPECT_EQ(value, 3.0);
  EXPECT_FALSE(TARQ_generator_reserve_schedule(generator_, 4, 1, 0, &value));
  EXPECT_TRUE(TARQ_generator_in_reserve(generator_, 4, 0, 0));
  EXPECT_FALSE(TARQ_generator_in_reserve(generator_, 4, 2, 0));  // a schedule of 0
  EXPECT_FALSE(TARQ_generator_in_reserve(generator_, 5, 0, 0));  // no groups
  // A type number without a schedule returns false rather than throwing, unlike the FCR limits
  // below.
  EXPECT_FALSE(TARQ_generator_reserve_schedule(generator_, 9, 0, 0, &value));
}

// The maximum refuses type 5 and the minimum refuses type 0, each naming the number in its error
// text.
TEST_F(GeneratorAccessors, FcrLimitsRefuseTheOtherDirection) {
  EXPECT_EQ(thrown_text([&] { TARQ_generator_p_fcr_max(generator_, 5, 0); }),
            "Unable to get p_fcr_max for reserve type number 5");
  EXPECT_EQ(thrown_text([&] { TARQ_generator_p_fcr_min(generator_, 0, 0); }),
            "Unable to get p_fcr_min for reserve type number 0");
  // An accepted type with no series gives null, so callers must check before reading.
  EXPECT_EQ(TARQ_generator_p_fcr_max(generator_, 0, 0), nullptr);
  generator_.p_fcr_max = series({5, 5, 5});
  generator_.p_fcr_d_max = series({7, 7, 7});
  // The pointers are compared, not the values: the result is the generator's own series, which the
  // generator keeps owning.
  EXPECT_EQ(TARQ_generator_p_fcr_max(generator_, 0, 0), generator_.p_fcr_max.get());
  EXPECT_EQ(TARQ_generator_p_fcr_max(generator_, 2, 0), generator_.p_fcr_d_max.get());
}

TEST_F(GeneratorAccessors, DiscreteDroopsWithAZeroHaveNoUpperLimit) {
  EXPECT_EQ(TARQ_generator_min_droop(generator_, 0, 0, 0), 1.0);
  EXPECT_EQ(TARQ_generator_max_droop(generator_, 0, 0, 0), 12.0);
  // The zero in the list lifts the upper limit to 1e20, even though `droop_max` is 6.
  generator_.discrete_droop_values = {4, 8, 0};
  generator_.droop_max = series({6, 6, 6});
  EXPECT_EQ(TARQ_generator_max_droop(generator_, 0, 0, 0), 1e20);
  EXPECT_EQ(TARQ_generator_min_droop(generator_, 0, 0, 0), 4.0);  // the zero is skipped
  // Without the zero, `droop_max` 6 counts again: 8 lies above it, which leaves 4.
  generator_.discrete_droop_values = {4, 8};
  EXPECT_EQ(TARQ_generator_max_droop(generator_, 0, 0, 0), 4.0);
  // A fixed droop sets both ends to 9, overriding the discrete values and the maximum of 6.
  generator_.fixed_droop = series({9, 9, 9});
  EXPECT_EQ(TARQ_generator_max_droop(generator_, 0, 0, 0), 9.0);
  EXPECT_EQ(TARQ_generator_min_droop(generator_, 0, 0, 0), 9.0);
}

TEST_F(GeneratorAccessors, SeparateDroopsWithoutPerTypeSeriesUseTheGeneralOnes) {
  generator_.separate_droop = 1;
  generator_.droop_min = series({3, 3, 3});
  generator_.droop_cost = series({7, 7, 7});
  EXPECT_EQ(TARQ_generator_min_droop(generator_, 2, 0, 0), 3.0);
  EXPECT_EQ(TARQ_generator_droop_cost(generator_, sys_.get(), 2, 0, 0), 7.0);
  // Only type 2 gets its own series, so its minimum moves from 3 to 5 while type 0 stays at the
  // general 3.
  generator_.fcr_d_up_droop_min = series({5, 5, 5});
  generator_.fcr_d_up_droop_cost = series({2, 2, 2});
  EXPECT_EQ(TARQ_generator_min_droop(generator_, 2, 0, 0), 5.0);
  EXPECT_EQ(TARQ_generator_min_droop(generator_, 0, 0, 0), 3.0);
  EXPECT_EQ(TARQ_generator_droop_cost(generator_, sys_.get(), 2, 0, 0), 2.0);
  // No droop result has been stored here, and the accessor gives 0.
  EXPECT_EQ(TARQ_generator_droop_result(generator_, 5, 0, 0), 0.0);
}

}  // namespace
