// Reserve group rows on a tiny model of 15-minute steps: generator A
// (plant 0, generator 1), Pelton B (plant 1, generator 1, two needle
// combinations), pump C (plant 1, pump 1) and battery 0 serve group 0. Their delivery
// columns are made by hand, as the units' builders leave them; the rows are
// read back term by term, and one is solved to the optimum worked out by
// hand.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/settings/global_settings.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/reserve/reserve_group_lp.h"
#include "records/market/market.h"
#include "records/power_system/battery.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"

namespace reserve_group_lp_test {

constexpr double kShortfallCost = 2500.0;  // 10000 per MWh over a quarter hour
constexpr double kSurplusCost = 2.5e-7;    // 0.000001 per MWh over a quarter hour

class ReserveGroupRows : public ProductionModel {
 protected:
  ReserveGroupRows() : a_(generator("A")), b_(generator("B")), c_(pump("C")) {
    sys.time_resolution->time_unit = 3;  // minutes
    sys.time_resolution->step_lengths.assign(kSteps, 15);
    sys.time_resolution->total_length = 15 * kSteps;
    a_.plant_number = 0;
    a_.gen_number = 1;
    b_.plant_number = 1;
    b_.gen_number = 1;
    b_.num_needle_comb = 2;
    c_.plant_number = 1;
    c_.pump_number = 1;
    sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("G0"));
    tarq_test::fresh_program(sys);
  }

  tarq_reserve_group& group() { return *sys.reserve_groups.front(); }
  // Gives the group its obligation of type k and takes in the three units.
  void obligation(int k, std::initializer_list<double> values) {
    std::unique_ptr<TimeSeries>* members[] = {&group().fcr_n_up_obligation, &group().fcr_n_down_obligation,
                                              &group().fcr_d_up_obligation, &group().fcr_d_down_obligation,
                                              &group().frr_up_obligation};
    *members[k] = series(values);
    for (CoreObject* unit : std::initializer_list<CoreObject*>{&a_, &b_, &c_, &battery_}) connect(group(), *unit);
  }
  LpBuilder lp() { return LpBuilder(sys); }
  // Unit columns carry a cost, as their builders give them, so that one in
  // no group row still passes the program check.
  int priced(int column) {
    lp().set_column(column, 1.0, 100.0, 0.0);
    return column;
  }
  int d_a(int t, int k) { return priced(lp().add(lp_col::kReserveGeneratorDelivery, t, 0, 0, 0, 0, k)); }
  int d_b(int t, int j, int k) { return priced(lp().add(lp_col::kReserveGeneratorDelivery, t, 0, 1, 0, j, k)); }
  int e_c(int t, int k) { return priced(lp().add(lp_col::kPumpReserveDelivery, t, 0, 1, 0, k)); }
  int battery_delivery(int t, int k) { return priced(lp().add(lp_col::kBatteryReserveDelivery, t, 0, 0, k)); }
  // The row's (column, coefficient) terms in the order they were added.
  std::vector<std::pair<int, double>> terms(int row) {
    int count = 0;
    const std::int32_t* columns = lp_matrix_row_columns(sys, row, &count);
    std::map<int, std::pair<int, double>> by_element;
    for (const int column : std::vector<int>(columns, columns + count)) {
      by_element[lp().find_element_id(row, column)] = {column, lp().find_element(row, column)};
    }
    std::vector<std::pair<int, double>> found;
    for (const auto& [element, term] : by_element) found.push_back(term);
    return found;
  }

  tarq_generator& a_;
  tarq_generator& b_;
  tarq_pump& c_;
  tarq_battery battery_{"Battery"};
};

TEST_F(ReserveGroupRows, TheGroupRowSumsEveryMemberDeliveryWithShortfallAndSurplus) {
  obligation(kFcrNUp, {12.0, 12.0});
  const int battery = battery_delivery(0, kFcrNUp);
  const int da = d_a(0, kFcrNUp), db0 = d_b(0, 0, kFcrNUp), db1 = d_b(0, 1, kFcrNUp), ec = e_c(0, kFcrNUp);
  d_a(1, kFcrNUp);
  const int db0_1 = d_b(1, 0, kFcrNUp), db1_1 = d_b(1, 1, kFcrNUp), ec_1 = e_c(1, kFcrNUp);
  // A stays out of the group at step 1 only.
  a_.group_participation[kFcrNUp][0] = series({1.0, 0.0, 1.0});
  TARQ_reserve_group_build_lp(sys, 0);

  const int row = lp().find(lp_row::kReserveGroupSum, 0, 0, 0, kFcrNUp);
  ASSERT_GE(row, 0);
  EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
  EXPECT_DOUBLE_EQ(lp().get_rhs(row), 12.0);
  const int shortfall = lp().find(lp_col::kReservePenalty, 0, 0, 0, kFcrNUp);
  const int surplus = lp().find(lp_col::kReserveSlack, 0, 0, 0, kFcrNUp);
  EXPECT_DOUBLE_EQ(lp().get_cost(shortfall), kShortfallCost);
  EXPECT_DOUBLE_EQ(lp().get_cost(surplus), kSurplusCost);
  EXPECT_EQ(lp().get_ub(surplus), kLpInfinity);
  using Terms = std::vector<std::pair<int, double>>;
  EXPECT_EQ(terms(row), (Terms{{shortfall, 1.0},
                               {surplus, -1.0},
                               {da, 1.0},
                               {db0, 1.0},
                               {db1, 1.0},
                               {ec, 1.0},
                               {battery, 1.0}}));
  const int next = lp().find(lp_row::kReserveGroupSum, 1, 0, 0, kFcrNUp);
  ASSERT_GE(next, 0);
  const Terms without_a = terms(next);
  ASSERT_EQ(without_a.size(), 5u);
  EXPECT_EQ(Terms(without_a.begin() + 2, without_a.end()), (Terms{{db0_1, 1.0}, {db1_1, 1.0}, {ec_1, 1.0}}));
  // Steps 2.. have no delivery columns (every member stopped there): the row
  // holds the shortfall alone, so the obligation is short, not met.
  for (int t = 2; t < kSteps; ++t) {
    const int empty = lp().find(lp_row::kReserveGroupSum, t, 0, 0, kFcrNUp);
    const int short_alone = lp().find(lp_col::kReservePenalty, t, 0, 0, kFcrNUp);
    ASSERT_GE(empty, 0) << t;
    EXPECT_EQ(terms(empty), (Terms{{short_alone, 1.0}})) << t;
    EXPECT_DOUBLE_EQ(lp().get_rhs(empty), 12.0);
    EXPECT_LT(lp().find(lp_col::kReserveSlack, t, 0, 0, kFcrNUp), 0) << t;
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

// An obligation of 12 MW FRR_UP at step 0 where no member can deliver (the
// group has none, or they are all stopped there): the whole 12 MW is short,
// at 2500 per MW over the quarter hour, 30000 in the objective.
TEST_F(ReserveGroupRows, SolvedAnObligationNoMemberCanDeliverIsShortAndPriced) {
  for (const bool with_member : {false, true}) {
    SCOPED_TRACE(with_member);
    sys.reserve_groups.front() = std::make_unique<tarq_reserve_group>("G0");
    tarq_test::fresh_program(sys);
    group().frr_up_obligation = series({12.0, 0.0});
    if (with_member) connect(group(), a_);  // a member without a delivery column at step 0
    TARQ_reserve_group_build_lp(sys, 0);
    EXPECT_EQ(lp_check_program(sys), "");
    ASSERT_LE(tarq_test::solve_by_plugin(sys), 3);
    EXPECT_NEAR(tarq_test::solved(sys, lp().find(lp_col::kReservePenalty, 0, 0, 0, kFrrUp)), 12.0, 1e-6);
    EXPECT_NEAR(sys.lp_problem->objective_value, 30000.0, 1e-6);
  }
}

TEST_F(ReserveGroupRows, NoRowWhereTheObligationIsNothingToMeet) {
  obligation(kFcrNUp, {0.0, 1e-6, -3.0, 1e40, 1e-5});
  for (int t = 0; t < 5; ++t) d_a(t, kFcrNUp);
  TARQ_reserve_group_build_lp(sys, 0);
  for (int t = 0; t < 4; ++t) {
    EXPECT_LT(lp().find(lp_row::kReserveGroupSum, t, 0, 0, kFcrNUp), 0) << t;
    EXPECT_LT(lp().find(lp_col::kReservePenalty, t, 0, 0, kFcrNUp), 0) << t;
    EXPECT_LT(lp().find(lp_col::kReserveSlack, t, 0, 0, kFcrNUp), 0) << t;
  }
  EXPECT_GE(lp().find(lp_row::kReserveGroupSum, 4, 0, 0, kFcrNUp), 0);
}

TEST_F(ReserveGroupRows, TheShortfallIsPricedByTheTypesFamilyOrTheGlobalCost) {
  group().fcr_d_penalty_cost = series({40.0, 0.0, 1e40});
  sys.settings->reserve_group_penalty_cost = 8000.0;
  struct Case {
    int k;
    int t;
    double cost;
  };
  for (const Case c : {Case{kFcrDUp, 0, 10.0}, Case{kFcrDDown, 0, 10.0}, Case{kFcrDDown, 1, 2000.0},
                       Case{kFcrDDown, 2, 2000.0}, Case{kFcrNUp, 0, 2000.0}, Case{kFrrUp, 0, 2000.0}}) {
    EXPECT_DOUBLE_EQ(TARQ_reserve_group_series_value(sys, &group(), c.k, c.t, 0), c.cost) << c.k << " " << c.t;
  }
  EXPECT_EQ(TARQ_reserve_group_series_value(sys, nullptr, kFcrDUp, 0, 0), 0.0);
}

TEST_F(ReserveGroupRows, AMarketTypeIsBalancedInTheReserveBusbarRowInstead) {
  TARQ_MULTI_MARKET market("M");
  market.reserve_type = kFcrNUp;
  group().markets.push_back(&market);
  obligation(kFcrNUp, {0.0, 5.0, 1e40});
  a_.num_needle_comb = 0;
  for (int t = 0; t < 3; ++t) {
    d_a(t, kFcrNUp);
    d_b(t, 0, kFcrNUp);
    d_b(t, 1, kFcrNUp);
    e_c(t, kFcrNUp);
  }
  TARQ_reserve_busbar_rows(sys, 0);
  TARQ_reserve_group_obligation_rows(sys, 0);
  TARQ_reserve_group_build_lp(sys, 0);

  for (const double obligation_at : {0.0, 5.0}) {
    const int t = obligation_at == 0.0 ? 0 : 1;
    const int row = lp().find(lp_row::kReserveBusbar, t, 0, kFcrNUp, 0);
    ASSERT_GE(row, 0) << t;
    EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
    EXPECT_DOUBLE_EQ(lp().get_rhs(row), obligation_at);
    const int above = lp().find(lp_col::kReserveObligationPenalty, t, 0, kFcrNUp, 0, 1);
    const int below = lp().find(lp_col::kReserveObligationPenalty, t, 0, kFcrNUp, 0, 0);
    EXPECT_DOUBLE_EQ(lp().find_element(row, above), -1.0);
    EXPECT_DOUBLE_EQ(lp().find_element(row, below), 1.0);
    EXPECT_DOUBLE_EQ(lp().get_cost(above), kShortfallCost);
    EXPECT_DOUBLE_EQ(lp().get_cost(below), kShortfallCost);
    EXPECT_EQ(terms(row).size(), 6u);
    for (const int member :
         {lp().find(lp_col::kReserveGeneratorDelivery, t, 0, 0, 0, 0, kFcrNUp),
          lp().find(lp_col::kReserveGeneratorDelivery, t, 0, 1, 0, 0, kFcrNUp),
          lp().find(lp_col::kReserveGeneratorDelivery, t, 0, 1, 0, 1, kFcrNUp),
          lp().find(lp_col::kPumpReserveDelivery, t, 0, 1, 0, kFcrNUp)}) {
      EXPECT_DOUBLE_EQ(lp().find_element(row, member), 1.0) << t;
    }
    EXPECT_LT(lp().find(lp_row::kReserveGroupSum, t, 0, 0, kFcrNUp), 0);
  }
  EXPECT_LT(lp().find(lp_row::kReserveBusbar, 2, 0, kFcrNUp, 0), 0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// One generator in FRR_UP: production P and delivery D share its 10 MW
// (P + D <= 10); P earns 30 per MWh (-7.5 over the quarter hour). Above 10
// MW of obligation the rest is short at 2500 per MW; below it, P takes what
// D leaves.
TEST_F(ReserveGroupRows, SolvedTheObligationTakesCapacityFromProduction) {
  struct Case {
    double obligation;
    double delivery;
    double production;
    double shortfall;
    double objective;
  };
  for (const Case c : {Case{12.0, 10.0, 0.0, 2.0, 5000.0}, Case{8.0, 8.0, 2.0, 0.0, -15.0}}) {
    sys.reserve_groups.front() = std::make_unique<tarq_reserve_group>("G0");
    tarq_test::fresh_program(sys);
    group().frr_up_obligation = series({c.obligation, 0.0});
    connect(group(), a_);
    const int d = lp().add(lp_col::kReserveGeneratorDelivery, 0, 0, 0, 0, 0, kFrrUp);
    lp().set_column(d, 0.0, 10.0, 0.0);
    const int p = lp().add(lp_col::kGeneratorProduction, 0, 0, 0, 0);
    lp().set_column(p, -7.5, 10.0, 0.0);
    const int capacity = lp().add(lp_row::kReserveGeneratorDeliveryLimit, 0, 0, 0, 0, 0, kFrrUp);
    lp().set_sense(capacity, 'L');
    lp().set_rhs(capacity, 10.0);
    lp().add_element(capacity, d, 1.0);
    lp().add_element(capacity, p, 1.0);
    TARQ_reserve_group_build_lp(sys, 0);
    EXPECT_EQ(lp_check_program(sys), "");
    ASSERT_LE(tarq_test::solve_by_plugin(sys), 3);
    EXPECT_NEAR(tarq_test::solved(sys, d), c.delivery, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, p), c.production, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, lp().find(lp_col::kReservePenalty, 0, 0, 0, kFrrUp)), c.shortfall, 1e-6);
    EXPECT_NEAR(sys.lp_problem->objective_value, c.objective, 1e-6);
  }
}

}  // namespace reserve_group_lp_test
