// A plant's production limits including reserves: which strategy selects
// which limit series, when the rows are left out, and their terms and
// penalties, on a plant of two generators with delivery columns by hand.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/plant/plant_costs.h"
#include "objects/reserve/plant_reserve_limit_rows.h"
#include "records/reserve/reserve_type_names.h"
#include "run/model_preparation.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"
#include "tests/support/thrown_text.h"

namespace {

// Holds one plant whose upward limit series are 100 (all), 80 (available) and 60 (spinning), so
// the right-hand side of a maximum row tells which series was chosen. A test sets the strategy
// words, adds delivery columns for the types it needs, then calls a row builder and reads the row
// back. The numbers in production_ and from delivery() belong to the current program and lose
// their meaning after fresh().
class PlantReserveLimits : public UnitTest {
 protected:
  PlantReserveLimits() {
    plant_.max_prod_all = series({100, 100, 100});
    plant_.max_prod_available = series({80, 80, 80});
    plant_.max_prod_spinning = series({60, 60, 60});
    plant_.min_prod_spinning = series({10, 10, 10});
    file_plant();
    fresh();
  }

  void fresh() {
    tarq_test::fresh_program(*sys_);
    production_ = lp().add(lp_col::kGeneratorProduction, 0, 0, 0, 0);
  }

  LpBuilder lp() const { return LpBuilder(*sys_); }
  int delivery(int type, int g = 0) { return lp().add(lp_col::kReserveGeneratorDelivery, 0, 0, 0, g, 0, type); }
  // Both lookups give -1 when the row was not built, which the tests take as the sign of a row
  // left out.
  int max_row() const { return lp().find(lp_row::kPlantMaxReserveLimit, 0, 0, 0); }
  int min_row() const { return lp().find(lp_row::kPlantMinReserveLimit, 0, 0, 0); }

  int production_ = -1;
};

// The global word counts only where the plant's own is NOT SET. With test_model 1, the first
// program, SPINNING takes the available limit 80 instead of 60.
struct StrategyCase {
  const char* name;
  const char* plant_strategy;
  const char* global_strategy;
  int test_model;
  bool delivers;
  std::optional<double> limit;  // the row's right-hand side; none: no row
};

class MaxReserveStrategy : public PlantReserveLimits, public ::testing::WithParamInterface<StrategyCase> {};

TEST_P(MaxReserveStrategy, SelectsTheLimitSeries) {
  const StrategyCase& c = GetParam();
  plant_.max_prod_reserve_strategy = c.plant_strategy;
  sys_->settings->plant_max_prod_reserve_strategy = c.global_strategy;
  sys_->test_model = c.test_model;
  if (c.delivers) delivery(kFcrNUp);
  plant_max_reserve_limit_row(*sys_, record_, 0, 0);
  // A row left out must leave no penalty column behind either.
  if (!c.limit) {
    EXPECT_EQ(max_row(), -1);
    EXPECT_EQ(lp().find(lp_col::kPlantMaxReservePenalty, 0, 0, 0), -1);
    return;
  }
  ASSERT_GE(max_row(), 0);
  EXPECT_EQ(lp().get_rhs(max_row()), *c.limit);
  EXPECT_EQ(lp_check_program(*sys_), "");
}

// The case names become test names, so GoogleTest needs them to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaxReserveStrategy,
    ::testing::Values(StrategyCase{"NotSetWithGlobalOff", "NOT SET", "OFF", 0, true, std::nullopt},
                      StrategyCase{"NotSetTakesTheGlobal", "NOT SET", "ALL", 0, true, 100.0},
                      StrategyCase{"All", "ALL", "OFF", 0, true, 100.0},
                      StrategyCase{"AllWithoutDeliveries", "ALL", "OFF", 0, false, std::nullopt},
                      StrategyCase{"Available", "AVAILABLE", "OFF", 0, true, 80.0},
                      StrategyCase{"SpinningInTheFirstProgram", "SPINNING", "OFF", 1, true, 80.0},
                      StrategyCase{"SpinningLater", "SPINNING", "OFF", 0, true, 60.0}),
    [](const auto& info) { return std::string(info.param.name); });

// Production and the upward deliveries of every generator count; the
// downward ones do not; the penalty falls back to the plant's maximum
// production penalty cost.
TEST_F(PlantReserveLimits, MaximumRowSumsProductionAndUpwardDeliveries) {
  plant_.max_prod_reserve_strategy = "ALL";
  const int fcr = delivery(kFcrNUp);
  // This delivery is on generator 1, so the row is seen to gather deliveries beyond generator 0,
  // the only one with a production column.
  const int rr = delivery(kRrUp, 1);
  const int down = delivery(kFcrNDown);
  plant_max_reserve_limit_row(*sys_, record_, 0, 0);
  const int row = max_row();
  EXPECT_EQ(sys_->lp_matrix->get_row_sense(row), 'L');
  EXPECT_EQ(lp().find_element(row, production_), 1.0);
  EXPECT_EQ(lp().find_element(row, fcr), 1.0);
  EXPECT_EQ(lp().find_element(row, rr), 1.0);
  EXPECT_EQ(lp().find_element_id(row, down), -1);
  const int penalty = lp().find(lp_col::kPlantMaxReservePenalty, 0, 0, 0);
  // With -1 in an L row, the penalty lets the sum exceed the limit at a cost.
  EXPECT_EQ(lp().find_element(row, penalty), -1.0);
  EXPECT_EQ(lp().get_ub(penalty), 1e20);
  EXPECT_EQ(lp().get_cost(penalty), TARQ_plant_max_p_penalty_cost(plant_, sys_.get(), 0, 0));
}

// The minimum row: production less the downward deliveries above
// "min_prod_spinning"; a penalty of 100 per MWh on a 15-minute step costs 25.
TEST_F(PlantReserveLimits, MinimumRowWithAGivenPenaltyPerMwh) {
  auto quarter = std::make_unique<TimeResolution>(*sys_->time_resolution);
  quarter->time_unit = 3;
  quarter->step_lengths.assign(3, 15);
  quarter->total_length = 45;
  sys_->time_resolution = std::move(quarter);
  // The constructor's program was made under the earlier step lengths, so it is replaced after the
  // swap. This also renews production_, which the checks below use.
  fresh();
  plant_.min_prod_reserve_strategy = "SPINNING";
  plant_.min_prod_reserve_penalty_cost = series({100, 100, 100});
  const int down = delivery(kFcrNDown);
  const int up = delivery(kFcrNUp);
  plant_min_reserve_limit_row(*sys_, record_, 0, 0);
  const int row = min_row();
  ASSERT_GE(row, 0);
  EXPECT_EQ(sys_->lp_matrix->get_row_sense(row), 'G');
  EXPECT_EQ(lp().get_rhs(row), 10.0);
  EXPECT_EQ(lp().find_element(row, production_), 1.0);
  // A downward delivery may lower production by its full amount, so production less delivery has
  // to stay at or above 10. The penalty enters with +1 to cover a shortfall.
  EXPECT_EQ(lp().find_element(row, down), -1.0);
  EXPECT_EQ(lp().find_element_id(row, up), -1);
  const int penalty = lp().find(lp_col::kPlantMinReservePenalty, 0, 0, 0);
  EXPECT_EQ(lp().find_element(row, penalty), 1.0);
  EXPECT_EQ(lp().get_cost(penalty), 25.0);
}

// Words are compared in upper case: "SPIN" is refused even without
// deliveries; the run preparation brings lower-case words to upper case.
TEST_F(PlantReserveLimits, UnknownWordsAreRefusedAndLowerCaseIsPrepared) {
  // No delivery column exists yet, so the word has to be checked before the lack of deliveries can
  // quietly leave the row out.
  plant_.max_prod_reserve_strategy = "SPIN";
  EXPECT_EQ(tarq_test::thrown_text([&] { plant_max_reserve_limit_row(*sys_, record_, 0, 0); }),
            "Plant P1: Unknown max_prod reserve strategy 'SPIN'");
  EXPECT_EQ(max_row(), -1);
  plant_.max_prod_reserve_strategy = "spinning";
  // The maximum word sits on the plant and the minimum word in the global settings, so the
  // preparation has to convert both places. It must run before the row builders, which know the
  // words in upper case only.
  sys_->settings->plant_min_prod_reserve_strategy = "spinning";
  TARQ_prepare_model(sys_.get());
  delivery(kFcrNUp);
  delivery(kFcrNDown);
  plant_max_reserve_limit_row(*sys_, record_, 0, 0);
  plant_min_reserve_limit_row(*sys_, record_, 0, 0);
  EXPECT_EQ(lp().get_rhs(max_row()), 60.0);
  EXPECT_EQ(lp().get_rhs(min_row()), 10.0);
}

}  // namespace
