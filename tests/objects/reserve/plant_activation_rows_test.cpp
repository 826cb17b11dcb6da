// The activation rows of plant P0 between reservoirs A and B on eight
// hourly steps. Storage and delivery columns are made by hand as their
// builders leave them; the tables are handed in by the test, so each row is
// read back term by term against the formulation worked out by hand.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/reserve/plant_activation_rows.h"
#include "records/reserve/reserve_type_names.h"
#include "records/reservoir/reservoir.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/row_terms.h"

namespace plant_activation_rows_test {

using Terms = tarq_test::RowTerms;

// Builds the activation rows of plant P0 in a small program and compares them with terms worked
// out by hand. A test first makes its delivery columns, since the rows are built over the columns
// present at that moment, then calls rows() and reads the result back through expect_row(). The
// constructor makes the storage columns of both reservoirs. A fresh program discards every column,
// so a test that asks for one must make storage and delivery columns again.
class ActivationRows : public ProductionModel {
 protected:
  ActivationRows() : plant_(plant("P0")), a_(lake("A")), b_(lake("B")) {
    tarq_test::fresh_program(sys);
    for (int i = 0; i < kSteps; ++i) {
      for (int r = 0; r < 2; ++r) {
        // The columns are keyed by 0 and 1, while storage() looks them up by reservoir_index, so A
        // and B must be the two reservoirs holding these indices.
        const int v = lp().add(lp_col::kReservoirStorage, i, 0, r);
        lp().set_column(v, 1.0, 10.0, 0.0);
      }
    }
    // lo(i) = i and hi(i) = 10 - i make each row's step visible.
    a_.min_vol_constr = series({0, 1, 2, 3, 4, 5, 6, 7});
    // Each reservoir gets only one of its two series. The limit left out is max_vol 10 for A and 0
    // for B, which the down type test relies on.
    b_.max_vol_constr = series({10, 9, 8, 7, 6, 5, 4, 3});
  }

  tarq_reservoir& lake(const std::string& name) {
    auto& r = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, name)->object);
    r.lrl = 90.0;
    r.hrl = 100.0;
    r.max_vol = 10.0;
    return r;
  }
  LpBuilder lp() { return LpBuilder(sys); }
  int storage(int i, const tarq_reservoir& r) { return lp().find(lp_col::kReservoirStorage, i, 0, r.reservoir_index); }
  // A generator (needle combination n) or, with g < 0, a pump delivery.
  int delivery(int t, int k, int g, int n = 0) {
    // A negative g means pump -g - 1, so -1 is pump 0. The pump key has no needle combination, so
    // n is ignored there.
    const int column = g >= 0 ? lp().add(lp_col::kReserveGeneratorDelivery, t, 0, 0, g, n, k)
                              : lp().add(lp_col::kPumpReserveDelivery, t, 0, 0, -g - 1, k);
    lp().set_column(column, 1.0, 100.0, 0.0);
    return column;
  }
  ActivationTable table(const tarq_reservoir& r, double value) {
    ActivationTable made;
    made.emplace(&r, series({value}));
    return made;
  }
  // The flag is 1 with the table of A, the upstream side, and 0 with that of B, the downstream
  // side. The table value 2.0 makes F grow by 2 per hour until T is used up.
  void rows(int t, int k, double T, double a) {
    TARQ_plant_activation_rows(sys, plant_, t, 0, k, 1, T, a, table(a_, 2.0));
    TARQ_plant_activation_rows(sys, plant_, t, 0, k, 0, T, a, table(b_, 2.0));
  }
  Terms terms(int r) { return tarq_test::row_terms(sys, r); }
  // Row and penalty column of the activation kind (tactical when asked) at
  // (t, i, r, k, d): sense, right-hand side, penalty cost and the other
  // terms; the penalty relieves the limit.
  void expect_row(bool tactical, int t, int i, const tarq_reservoir& r, int k, int d, double rhs, double cost,
                  Terms expected) {
    const int x = r.reservoir_index;
    const int row = tactical ? lp().find(lp_row::kReservePlantTacticalActivation, t, 0, i, 0, x, k, d)
                             : lp().find(lp_row::kReservePlantActivation, t, 0, i, 0, x, k, d);
    const int penalty = tactical ? lp().find(lp_col::kReservePlantTacticalActivationPenalty, t, 0, i, 0, x, k, d)
                                 : lp().find(lp_col::kReservePlantActivationPenalty, t, 0, i, 0, x, k, d);
    // A missing row gives -1 and ends this helper before the index is used on the matrix. ASSERT
    // leaves only the helper, so the calling test goes on with its next expectation.
    ASSERT_GE(row, 0) << "step " << i;
    ASSERT_GE(penalty, 0);
    EXPECT_EQ(sys.lp_matrix->get_row_sense(row), d == 1 ? 'G' : 'L');
    EXPECT_DOUBLE_EQ(lp().get_rhs(row), rhs);
    EXPECT_DOUBLE_EQ(lp().get_cost(penalty), cost);
    EXPECT_DOUBLE_EQ(lp().get_ub(penalty), kLpInfinity);
    // Penalty and storage are added here, so callers list only delivery terms. The penalty makes
    // up a shortfall in a G row and takes off an excess in an L row.
    expected[penalty] = d == 1 ? 1.0 : -1.0;
    expected[storage(i, r)] = 1.0;
    const Terms found = terms(row);
    // Equal sizes, together with every expected column being found, mean that the row holds no
    // further terms.
    ASSERT_EQ(found.size(), expected.size()) << "step " << i;
    for (const auto& [column, value] : expected) {
      ASSERT_TRUE(found.count(column)) << column;
      EXPECT_NEAR(found.at(column), value, 1e-12) << "step " << i << " column " << column;
    }
  }
  // Adds to the terms in more, so calls can nest: each(D, -0.4, each(N, -2.0)) puts both groups
  // into one row.
  static Terms each(const std::vector<int>& columns, double value, Terms more = {}) {
    for (const int c : columns) more[c] += value;
    return more;
  }
  int activation_rows() {
    return lp().query(lp_row::kReservePlantActivation, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny).count();
  }
  int tactical_rows() {
    return lp()
        .query(lp_row::kReservePlantTacticalActivation, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny)
        .count();
  }

  tarq_plant& plant_;
  tarq_reservoir& a_;
  tarq_reservoir& b_;
};

TEST_F(ActivationRows, SettingsFallBackToTheGlobalOnes) {
  EXPECT_DOUBLE_EQ(TARQ_plant_activation_penalty_cost(sys, plant_, 0, 0, 5), 10000.0);
  sys.settings->frr_up_activation_time = 3.0;
  sys.settings->frr_up_activation_factor = 0.3;
  EXPECT_DOUBLE_EQ(TARQ_plant_activation_time(sys, plant_, 4), 3.0);  // plant -1.0
  EXPECT_DOUBLE_EQ(TARQ_plant_activation_factor(sys, plant_, 2, 0, 4), 0.3);
  // Zero counts as given and wins over the global 3.0, unlike the plant's initial -1.0, which
  // falls back.
  plant_.frr_up_activation_time = 0.0;
  plant_.frr_up_activation_factor = series({0.7, 0.8});
  plant_.frr_up_activation_penalty_cost = series({5.0});
  EXPECT_DOUBLE_EQ(TARQ_plant_activation_time(sys, plant_, 4), 0.0);
  EXPECT_DOUBLE_EQ(TARQ_plant_activation_factor(sys, plant_, 1, 0, 4), 0.8);
  EXPECT_DOUBLE_EQ(TARQ_plant_activation_penalty_cost(sys, plant_, 1, 0, 4), 5.0);
  // Each type reads its own row of settings.
  sys.settings->rr_down_activation_time = 7.0;
  EXPECT_DOUBLE_EQ(TARQ_plant_activation_time(sys, plant_, 7), 7.0);
  EXPECT_DOUBLE_EQ(TARQ_plant_activation_time(sys, plant_, 6), 0.0);
  // Types 8 and -1 lie just outside the range 0 to 7 and must be refused.
  EXPECT_THROW(TARQ_plant_activation_time(sys, plant_, 8), TarqCoreException);
  EXPECT_THROW(TARQ_plant_activation_factor(sys, plant_, 0, 0, -1), TarqCoreException);
}

// The pump column is made before g1 yet comes last, so the result is ordered by kind of unit and
// not by column number. The down type at step 1 and the up type at step 2 must stay out.
TEST_F(ActivationRows, DeliveryColumnsAreTheGeneratorsThenThePumpsOfTypeAndStep) {
  const int g0 = delivery(1, kFcrNUp, 0, 0);
  delivery(1, kFcrNDown, 0, 0);
  delivery(2, kFcrNUp, 0, 0);
  const int pump = delivery(1, kFcrNUp, -1);
  const int g1 = delivery(1, kFcrNUp, 1, 1);
  EXPECT_EQ(TARQ_plant_reserve_delivery_columns(sys, plant_, 1, 0, kFcrNUp), (std::vector<int>{g0, g1, pump}));
}

// T 1.5 h, a 0.2, table value 2, FCR_N_UP at t = 1: F is 2 at step 1 and
// 2 + 2 x 0.5 = 3 at step 2; none at step 3.
TEST_F(ActivationRows, UpTypeHoldsTheUpperReservoirAboveAndTheLowerBelowItsLimits) {
  const std::vector<int> R{delivery(1, kFcrNUp, 0), delivery(1, kFcrNUp, 1), delivery(1, kFcrNUp, -1)};
  rows(1, kFcrNUp, 1.5, 0.2);
  // The coefficients are a x F, 0.2 x 2 = 0.4 at step 1 and 0.2 x 3 = 0.6 at step 2, negative for
  // A and positive for B. The right-hand sides are lo(1) = 1 and lo(2) = 2, then hi(1) = 9 and
  // hi(2) = 8.
  expect_row(false, 1, 1, a_, kFcrNUp, 1, 1.0, 10000.0, each(R, -0.4));
  expect_row(false, 1, 2, a_, kFcrNUp, 1, 2.0, 10000.0, each(R, -0.6));
  expect_row(false, 1, 1, b_, kFcrNUp, 0, 9.0, 10000.0, each(R, 0.4));
  expect_row(false, 1, 2, b_, kFcrNUp, 0, 8.0, 10000.0, each(R, 0.6));
  EXPECT_EQ(activation_rows(), 4);
  EXPECT_EQ(tactical_rows(), 0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// From step 6, a T of 100 h reaches only steps 6 and 7 of the eight, so F is 2 and then 4. With a
// = 1 the coefficients equal F.
TEST_F(ActivationRows, DownTypeSwapsTheBranchesAndLongTimesStopAtTheHorizon) {
  const std::vector<int> R{delivery(6, kFcrNDown, 0)};
  rows(6, kFcrNDown, 100.0, 1.0);
  // Lower-limit rows come with the downstream table now.
  expect_row(false, 6, 6, a_, kFcrNDown, 0, 10.0, 10000.0, each(R, 2.0));
  expect_row(false, 6, 7, a_, kFcrNDown, 0, 10.0, 10000.0, each(R, 4.0));
  expect_row(false, 6, 6, b_, kFcrNDown, 1, 0.0, 10000.0, each(R, -2.0));
  expect_row(false, 6, 7, b_, kFcrNDown, 1, 0.0, 10000.0, each(R, -4.0));
  EXPECT_EQ(activation_rows(), 4);
}

// The first call finds no delivery that matches both type and step. The second has one, so only
// the empty table can account for the missing rows.
TEST_F(ActivationRows, NothingWithoutDeliveriesOfTheTypeAtTheStepOrWithoutReservoirs) {
  delivery(1, kFcrNDown, 0);
  delivery(2, kFcrNUp, 0);
  rows(1, kFcrNUp, 2.0, 0.5);
  delivery(1, kFcrNUp, 0);
  TARQ_plant_activation_rows(sys, plant_, 1, 0, kFcrNUp, 1, 2.0, 0.5, ActivationTable{});
  EXPECT_EQ(activation_rows(), 0);
}

// With the plant's flag on, FCR_D_UP activates its coupled FCR_N_UP
// deliveries in full: -F on them, -a F on its own.
TEST_F(ActivationRows, CoupledFcrActivatesTheNormalDeliveriesInFull) {
  plant_.coupled_fcr_activation_flag = series({1.0});
  const std::vector<int> D{delivery(1, kFcrDUp, 0)};
  const std::vector<int> N{delivery(1, kFcrNUp, 0), delivery(1, kFcrNUp, -1)};
  rows(1, kFcrDUp, 1.5, 0.2);
  expect_row(false, 1, 1, a_, kFcrDUp, 1, 1.0, 10000.0, each(D, -0.4, each(N, -2.0)));
  expect_row(false, 1, 2, a_, kFcrDUp, 1, 2.0, 10000.0, each(D, -0.6, each(N, -3.0)));
  expect_row(false, 1, 2, b_, kFcrDUp, 0, 8.0, 10000.0, each(D, 0.6, each(N, 3.0)));
  // FCR_N_UP itself couples nothing.
  rows(1, kFcrNUp, 1.0, 0.2);
  expect_row(false, 1, 1, a_, kFcrNUp, 1, 1.0, 10000.0, each(N, -0.4));
}

TEST_F(ActivationRows, TacticalRowsWhereTheLimitIsFlaggedAndPriced) {
  const std::vector<int> N{delivery(1, kFcrNUp, 0)};
  a_.tactical_limit_min = series({12.0});
  a_.tactical_limit_min_flag = series({0.0, 1.0, 0.0});
  b_.tactical_limit_max = series({1.0});
  b_.tactical_limit_max_flag = series({1.0});
  sys.settings->reserve_tactical_activation_cost_scaling = 0.0;
  rows(1, kFcrNUp, 2.0, 0.2);
  EXPECT_EQ(tactical_rows(), 0);  // no tactical cost

  tarq_test::fresh_program(sys);
  // The constructor's storage columns went with the old program, and the column numbers in N no
  // longer apply, so both kinds are made anew before the rows.
  for (int i = 0; i < kSteps; ++i) {
    for (int r = 0; r < 2; ++r) lp().set_column(lp().add(lp_col::kReservoirStorage, i, 0, r), 1.0, 10.0, 0.0);
  }
  const std::vector<int> R{delivery(1, kFcrNUp, 0)};
  sys.settings->reserve_tactical_activation_cost_scaling = 3.0;  // the plant's -1.0 takes it
  rows(1, kFcrNUp, 2.0, 0.2);
  // The cost is the scaling times the ordinary penalty, 3 x 10000 = 30000. The right-hand side is
  // the tactical limit as given, 12, although it lies above A's max_vol of 10.
  expect_row(true, 1, 1, a_, kFcrNUp, 1, 12.0, 30000.0, each(R, -0.4));
  expect_row(true, 1, 1, b_, kFcrNUp, 0, 1.0, 30000.0, each(R, 0.4));
  expect_row(true, 1, 2, b_, kFcrNUp, 0, 1.0, 30000.0, each(R, 0.8));
  EXPECT_EQ(tactical_rows(), 3);  // A's flag is off at step 2
  EXPECT_EQ(lp_check_program(sys), "");
}

// The tactical cost is 0.5 x 100 = 50, where the global scaling would give 300. The ordinary row
// keeps the unscaled 100.
TEST_F(ActivationRows, PlantScalingOfTheTacticalCostWinsWhenGiven) {
  const std::vector<int> R{delivery(1, kFcrNUp, 0)};
  b_.tactical_limit_max = series({1.0});
  b_.tactical_limit_max_flag = series({1.0});
  sys.settings->reserve_tactical_activation_cost_scaling = 3.0;
  plant_.reserve_tactical_activation_cost_scaling = 0.5;
  plant_.fcr_n_up_activation_penalty_cost = series({100.0});
  rows(1, kFcrNUp, 1.0, 0.2);
  expect_row(true, 1, 1, b_, kFcrNUp, 0, 1.0, 50.0, each(R, 0.4));
  expect_row(false, 1, 1, b_, kFcrNUp, 0, 9.0, 100.0, each(R, 0.4));
}

}  // namespace plant_activation_rows_test
