// Contracts: creation and lookup, connect, and the LP terms of a scenario:
// trade segments along the price curve, trade limits and ramping rows, and
// what the builder refuses.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/relations.h"
#include "core/values/not_given.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/market/contracts.h"
#include "objects/power_system/busbar_lp.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::series_of;
using Points = std::vector<std::pair<double, double>>;

class Contract : public tarq_test::SystemFixture {
 protected:
  Contract() : SystemFixture(1, 2) {}

  // Steps of the hours given, each with an empty program.
  void steps(const std::vector<int>& hours) {
    steps_ = static_cast<int>(hours.size());
    fresh_program();
    sys.time_resolution->step_lengths = hours;
    int total = 0;
    for (const int h : hours) total += h;
    sys.time_resolution->total_length = total;
  }
  // Busbar "B" with a contract (named "C" unless told) connected to it,
  // trading along `points` from step 0 on.
  tarq_contract& contract(const Points& points, const char* name = "C") {
    sys.busbars.push_back(std::make_unique<tarq_busbar>("B"));
    tarq_contract& made = *TARQ_contract_create(&sys, name);
    ObjectRelation relation(0, &made, sys.busbars.back().get(), RELATION_STANDARD);
    EXPECT_TRUE(made.connect(relation));
    if (!points.empty()) {
      made.trade_curve = std::make_unique<XYT>();
      made.trade_curve->add_at_step(&sys, std::make_unique<XY>(points, 104, 128), 0);
    }
    return made;
  }
  void build() {
    LpBuildCall call;
    call.system = &sys;
    ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
    ASSERT_EQ(TARQ_contracts_build_lp(call), 0);
  }
  LpBuilder lp() { return LpBuilder(sys); }
  int trade(int t) { return lp().find(lp_col::kContractSumTrade, t, 0, 0); }
  char sense(int row) const { return sys.lp_matrix->get_row_sense(row); }
  int terms(int row) {
    int count = 0;
    lp_matrix_row_columns(*sys.lp_matrix, row, &count);
    return count;
  }
};

const Points kCurve = {{-100.0, 20.0}, {-50.0, 25.0}, {50.0, 30.0}, {100.0, 35.0}};

// ---- Making and connecting ----

TEST_F(Contract, CreateFindsBeforeItMakesAndRegisters) {
  tarq_contract* first = TARQ_contract_create(&sys, "C1");
  tarq_contract* second = TARQ_contract_create(&sys, "C2");
  EXPECT_EQ(TARQ_contract_create(&sys, "C1"), first);
  ASSERT_EQ(sys.contracts.size(), 2u);
  EXPECT_EQ(first->index, 0);
  EXPECT_EQ(second->index, 1);
  EXPECT_EQ(first->initial_trade, kValueNotGiven);
  EXPECT_EQ(TARQ_contract_find(&sys, "C2"), second);
  EXPECT_EQ(TARQ_contract_find(&sys, "C"), nullptr);
  EXPECT_EQ(lib_->FindObject("contract", "C1"), first);
  ASSERT_NE(second->entry, nullptr);
  EXPECT_EQ(second->entry->name, "C2");
}

TEST(ContractConnect, TakesABusbarOnly) {
  tarq_contract contract("C");
  tarq_busbar busbar("B");
  ObjectRelation to_busbar(0, &contract, &busbar, RELATION_STANDARD);
  EXPECT_TRUE(contract.connect(to_busbar));
  EXPECT_EQ(contract.busbar, &busbar);
  EXPECT_EQ(busbar.contracts, std::vector<tarq_contract*>{&contract});
  TARQ_MULTI_MARKET market("M");
  tarq_contract other("D");
  ObjectRelation refused(1, &other, &market, RELATION_STANDARD);
  EXPECT_FALSE(other.connect(refused));
  EXPECT_EQ(other.busbar, nullptr);
}

// ---- Trade terms ----

struct SegmentCase {
  double width;
  double cost;         // per MWh times the step's 2 hours
  double coefficient;  // in the sum row: +1 sold, -1 bought
};

TEST_F(Contract, CurveSplitsIntoSaleAndPurchaseSegmentsAtZero) {
  struct Case {
    const char* what;
    Points points;
    std::vector<SegmentCase> segments;
  };
  const Case cases[] = {
      {"both sides", kCurve, {{50, -40, 1}, {50, -50, 1}, {50, 60, -1}, {50, 60, -1}}},
      {"purchase from 0", {{0.0, 30.0}, {40.0, 35.0}}, {{40, 60, -1}}},
      {"purchase from 20", {{20.0, 30.0}, {50.0, 35.0}}, {{20, 60, -1}, {30, 60, -1}}},
      {"sale only", {{-60.0, 10.0}, {-20.0, 15.0}}, {{40, -20, 1}, {20, -30, 1}}},
  };
  for (const Case& c : cases) {
    steps({2});
    sys.busbars.clear();
    sys.contracts.clear();
    contract(c.points, c.what);  // each case's contract registers anew
    build();
    LpBuilder lp = this->lp();
    const int sum_row = lp.find(lp_row::kSumContractTrade, 0, 0, 0);
    ASSERT_GE(sum_row, 0) << c.what;
    EXPECT_EQ(sense(sum_row), 'E');
    EXPECT_EQ(lp.get_rhs(sum_row), 0.0);
    const int t = trade(0);
    EXPECT_EQ(lp.get_lb(t), -kLpInfinity);
    EXPECT_EQ(lp.get_ub(t), kLpInfinity);
    EXPECT_EQ(lp.get_cost(t), 0.0);
    EXPECT_EQ(lp.find_element(sum_row, t), 1.0);
    EXPECT_EQ(lp.find_element(lp.find(lp_row::kBusbarPowerBalance, 0, 0, 0), t), 1.0);
    const int count = static_cast<int>(c.segments.size());
    EXPECT_EQ(lp.query(lp_col::kContract, 0, 0, 0, kLpAny).count(), count) << c.what;
    for (int j = 0; j < count; ++j) {
      const int segment = lp.find(lp_col::kContract, 0, 0, 0, j);
      ASSERT_GE(segment, 0) << c.what << " " << j;
      EXPECT_EQ(lp.get_lb(segment), 0.0);
      EXPECT_EQ(lp.get_ub(segment), c.segments[j].width) << c.what << " " << j;
      EXPECT_EQ(lp.get_cost(segment), c.segments[j].cost) << c.what << " " << j;
      EXPECT_EQ(lp.find_element(sum_row, segment), c.segments[j].coefficient) << c.what << " " << j;
    }
    EXPECT_EQ(lp_check_program(sys), "") << c.what;
  }
}

TEST_F(Contract, WithoutBusbarTheTradeJoinsTheBalanceOfArea0) {
  sys.busbars.push_back(std::make_unique<tarq_busbar>("B"));
  tarq_contract& loose = *TARQ_contract_create(&sys, "C");
  loose.trade_curve = std::make_unique<XYT>();
  loose.trade_curve->add_at_step(&sys, std::make_unique<XY>(kCurve, 104, 128), 0);
  build();
  EXPECT_EQ(lp().find_element(lp().find(lp_row::kBusbarPowerBalance, 0, 0, 0), trade(0)), 1.0);
}

// ---- Limits and ramping ----

TEST_F(Contract, LimitRowsWhereAValueIsGiven) {
  steps({1, 1});
  tarq_contract& c = contract(kCurve);
  c.max_trade = series_of({kValueNotGiven, 40.0});
  c.min_trade = series_of({-30.0, kValueNotGiven});
  build();
  LpBuilder lp = this->lp();
  EXPECT_EQ(lp.find(lp_row::kContractMaxTrade, 0, 0, 0), -1);
  EXPECT_EQ(lp.find(lp_row::kContractMinTrade, 1, 0, 0), -1);
  const int max_row = lp.find(lp_row::kContractMaxTrade, 1, 0, 0);
  const int min_row = lp.find(lp_row::kContractMinTrade, 0, 0, 0);
  ASSERT_GE(max_row, 0);
  ASSERT_GE(min_row, 0);
  EXPECT_EQ(sense(max_row), 'L');
  EXPECT_EQ(lp.get_rhs(max_row), 40.0);
  EXPECT_EQ(lp.find_element(max_row, trade(1)), 1.0);
  EXPECT_EQ(sense(min_row), 'G');
  EXPECT_EQ(lp.get_rhs(min_row), -30.0);
  EXPECT_EQ(lp.find_element(min_row, trade(0)), 1.0);
  EXPECT_EQ(lp_check_program(sys), "");
}

// A 2-hour step then a 1-hour step: the change into a step may be the
// hourly limit times the hours of the step before.
TEST_F(Contract, RampingRowsScaleByTheHoursOfTheStepBefore) {
  steps({2, 1});
  tarq_contract& c = contract(kCurve);
  c.ramping_up = series_of({10.0, 10.0});
  c.ramping_down = series_of({4.0, 4.0});
  c.ramping_down_penalty_cost = series_of({7.0, 7.0});
  c.ramping_up_penalty_cost = series_of({kValueNotGiven, 3.0});
  build();
  {
    // No initial trade: no rows at step 0.
    LpBuilder lp = this->lp();
    EXPECT_EQ(lp.query(lp_row::kContractRamping, 0, 0, 0, kLpAny).count(), 0);
    const int up = lp.find(lp_row::kContractRamping, 1, 0, 0, kLpUp);
    const int down = lp.find(lp_row::kContractRamping, 1, 0, 0, kLpDown);
    ASSERT_GE(up, 0);
    ASSERT_GE(down, 0);
    EXPECT_EQ(sense(up), 'L');
    EXPECT_EQ(lp.get_rhs(up), 20.0);
    EXPECT_EQ(sense(down), 'G');
    EXPECT_EQ(lp.get_rhs(down), -8.0);
    for (const int row : {up, down}) {
      EXPECT_EQ(lp.find_element(row, trade(1)), 1.0);
      EXPECT_EQ(lp.find_element(row, trade(0)), -1.0);
    }
    // Penalties per MW, not scaled by the hours.
    const int up_penalty = lp.find(lp_col::kContractRampingPenalty, 1, 0, 0, kLpUp);
    const int down_penalty = lp.find(lp_col::kContractRampingPenalty, 1, 0, 0, kLpDown);
    EXPECT_EQ(lp.find_element(up, up_penalty), -1.0);
    EXPECT_EQ(lp.find_element(down, down_penalty), 1.0);
    EXPECT_EQ(lp.get_cost(up_penalty), 3.0);
    EXPECT_EQ(lp.get_cost(down_penalty), 7.0);
    EXPECT_EQ(lp.get_ub(down_penalty), kLpInfinity);
    EXPECT_EQ(lp_check_program(sys), "");
  }
  c.initial_trade = 5.0;
  fresh_program();
  build();
  LpBuilder lp = this->lp();
  const int up = lp.find(lp_row::kContractRamping, 0, 0, 0, kLpUp);
  const int down = lp.find(lp_row::kContractRamping, 0, 0, 0, kLpDown);
  ASSERT_GE(up, 0);
  ASSERT_GE(down, 0);
  EXPECT_EQ(sense(up), 'L');
  EXPECT_EQ(lp.get_rhs(up), 25.0);  // 2 h x 10 + 5
  EXPECT_EQ(lp.get_rhs(down), -3.0);  // -2 h x 4 + 5
  EXPECT_EQ(terms(up), 1);  // T(0) only: no penalty value at step 0
  EXPECT_EQ(terms(down), 2);
  EXPECT_EQ(lp.find_element(up, trade(0)), 1.0);
  EXPECT_EQ(lp.find(lp_col::kContractRampingPenalty, 0, 0, 0, kLpUp), -1);
}

// ---- Refused ----

TEST_F(Contract, DecreasingVolumesAreRefusedNamingTheCurve) {
  steps({1, 1});
  tarq_contract& c = contract(kCurve);
  c.trade_curve->add_at_step(&sys, std::make_unique<XY>(Points{{-10.0, 20.0}, {30.0, 25.0}, {20.0, 30.0}}, 104, 128),
                             1);
  LpBuildCall call;
  call.system = &sys;
  ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_contracts_build_lp(call); }),
            "Contract C: the volumes of the trade curve valid from step 1 decrease at point 3");
}

// Limit and ramping rows take the trade, which only a trade curve makes.
TEST_F(Contract, LimitsOrRampingWithoutTradeCurveAreRefusedByName) {
  tarq_contract& c = contract({});
  LpBuildCall call;
  call.system = &sys;
  ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_contracts_build_lp(call); }), "no exception");
  c.max_trade = series_of({10.0});
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_contracts_build_lp(call); }),
            "Contract C has trade limits or ramping but no trade curve");
  c.max_trade.reset();
  c.ramping_down = series_of({10.0});
  c.initial_trade = 0.0;
  fresh_program();
  ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_contracts_build_lp(call); }),
            "Contract C has trade limits or ramping but no trade curve");
}

}  // namespace
