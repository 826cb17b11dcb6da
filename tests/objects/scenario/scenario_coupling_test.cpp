// The coupling rows of a stochastic program on registries filled by hand:
// non-anticipativity per column kind and its common-scenario series, the
// probability weighting of costs, market trades tied to a common scenario,
// common history and common decisions.
#include "objects/scenario/scenario_coupling.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_build.h"
#include "lp/lp_kinds.h"
#include "lp/lp_matrix.h"
#include "records/market/market.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_group.h"
#include "records/scenario.h"
#include "run/run_driver.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/plugin_run.h"
#include "tests/support/stream_redirect.h"
#include "tests/support/temp_dir.h"
#include "tests/support/thrown_text.h"

namespace scenario_coupling_test {

using tarq_test::series_of;

// A series with one row per scenario, one point per step.
std::unique_ptr<TimeSeries> rows_of(const std::vector<std::vector<double>>& rows) {
  const auto points = static_cast<int32_t>(rows.front().size());
  auto series = std::make_unique<TimeSeries>(static_cast<int32_t>(rows.size()), 0, 0, "20260301000000000", 4, 0, 0, -1,
                                             points, true);
  for (std::size_t s = 0; s < rows.size(); ++s) series->set_row_values(static_cast<int32_t>(s), points, rows[s].data());
  return series;
}

class ScenarioCoupling : public tarq_test::SystemFixture {
 protected:
  explicit ScenarioCoupling(int steps = 2) : SystemFixture(steps) {}
  void SetUp() override {
    SystemFixture::SetUp();
    TARQ_get_scenario(&sys, 2);
    restart();
  }
  // An empty program, with nothing of the last one in the catalogue.
  void restart() {
    fresh_program();
    lp_catalogue_clear(&sys);
    builder_.emplace(sys);
  }
  LpBuilder& lp() { return *builder_; }
  tarq_scenario& scenario(int n) { return *TARQ_get_scenario(&sys, n); }
  // Generator production of plant 0, generators 0 and 1, in both scenarios
  // at every step.
  void generator_columns() {
    for (int t = 0; t < steps_; ++t) {
      for (int s = 0; s < 2; ++s) {
        for (int g = 0; g < 2; ++g) lp().find_or_add(lp_col::kGeneratorProduction, t, s, 0, g);
      }
    }
  }
  int production(int t, int s, int g) { return lp().find(lp_col::kGeneratorProduction, t, s, 0, g); }
  // The steps at which scenario 2 has non-anticipativity rows.
  std::vector<int> tied_steps() {
    std::vector<int> steps;
    for (int t = 0; t < steps_; ++t) {
      if (lp().find(lp_row::kNonAnticipativity, t, 1, lp_col::kGeneratorProduction.number, 0) >= 0) steps.push_back(t);
    }
    return steps;
  }

  std::optional<LpBuilder> builder_;
};

TEST_F(ScenarioCoupling, EachColumnOfScenarioTwoIsTiedToItsTwinInScenarioOne) {
  generator_columns();
  lp().find_or_add(lp_col::kNonanticipativitySlack, 0, 1, 94, 0);
  lp().find_or_add(lp_col::kNonanticipativitySlack, 0, 0, 94, 0);
  lp().find_or_add(lp_col::kEndVolume, 0, 0);
  lp().find_or_add(lp_col::kEndVolume, 0, 1);
  TARQ_add_nonanticipativity(&sys);
  const int k = lp_col::kGeneratorProduction.number;
  for (int q = 0; q < 2; ++q) {
    SCOPED_TRACE(q);
    const int row = lp().find(lp_row::kNonAnticipativity, 0, 1, k, q);
    ASSERT_GE(row, 0);
    EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
    EXPECT_EQ(lp().get_rhs(row), 0.0);
    EXPECT_EQ(lp().find_element(row, production(0, 1, q)), -1.0);
    EXPECT_EQ(lp().find_element(row, production(0, 0, q)), 1.0);
    EXPECT_EQ(lp().find_element(row, production(0, 1, 1 - q)), 0.0);
    EXPECT_EQ(lp().find(lp_row::kNonAnticipativity, 0, 0, k, q), -1);  // scenario 1 is its own reference
  }
  EXPECT_EQ(lp().find(lp_row::kNonAnticipativity, 0, 1, lp_col::kNonanticipativitySlack.number, 0), -1);
  EXPECT_TRUE(lp().query(lp_row::kNonAnticipativity, kLpAny, kLpAny, lp_col::kEndVolume.number, kLpAny).empty());
  // Two steps, two kinds tied: two rows per step, no more.
  EXPECT_EQ(lp().query(lp_row::kNonAnticipativity, kLpAny, kLpAny, kLpAny, kLpAny).count(), 4);
}

// Penalty and slack columns carry what a scenario's own input makes its rows
// miss under the shared plan: they stay free, the plan's columns are tied.
TEST_F(ScenarioCoupling, PenaltyAndSlackColumnsAreLeftFree) {
  for (int s = 0; s < 2; ++s) {
    lp().find_or_add(lp_col::kReservoirStorage, 0, s, 0);
    lp().find_or_add(lp_col::kSale, 0, s, 0, 0);
    lp().find_or_add(lp_col::kReservoirPenalty, 0, s, 0, kLpUp);
    lp().find_or_add(lp_col::kReservoirEndPenalty, 0, s, 0, kLpDown);
    lp().find_or_add(lp_col::kGateSlack, 0, s, 0);
    lp().find_or_add(lp_col::kBusbarPenalty, 0, s, 0, kLpUp);
    lp().find_or_add(lp_col::kGeneratorSchedulePenalty, 0, s, 0, 0, kLpUp, 0);
  }
  TARQ_add_nonanticipativity(&sys);
  const auto tied = [&](int kind) {
    return !lp().query(lp_row::kNonAnticipativity, 0, 1, kind, kLpAny).empty();
  };
  for (const int kind : {lp_col::kReservoirStorage.number, lp_col::kSale.number}) EXPECT_TRUE(tied(kind)) << kind;
  for (const int kind : {lp_col::kReservoirPenalty.number, lp_col::kReservoirEndPenalty.number,
                         lp_col::kGateSlack.number, lp_col::kBusbarPenalty.number,
                         lp_col::kGeneratorSchedulePenalty.number}) {
    EXPECT_FALSE(tied(kind)) << kind;
    EXPECT_TRUE(lp_column_kind_is_penalty(kind)) << kind;
  }
  EXPECT_FALSE(lp_column_kind_is_penalty(lp_col::kGeneratorProduction.number));
  EXPECT_FALSE(lp_column_kind_is_penalty(-1));
  EXPECT_FALSE(lp_column_kind_is_penalty(kLpColumnKindCount));
}

// Scenario 2's "common_scenario" decides where it is tied; a value of 0 or
// below counts as scenario 1, its own number as no tie.
class ScenarioCouplingSteps : public ScenarioCoupling {
 protected:
  ScenarioCouplingSteps() : ScenarioCoupling(8) {}
};

TEST_F(ScenarioCouplingSteps, CommonScenarioSeriesChoosesTheTiedSteps) {
  struct Case {
    const char* name;
    std::vector<double> common;  // empty: no series
    std::vector<int> tied;
  };
  const std::vector<Case> cases = {
      {"no series", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"1 up to step 5, then 2", {1, 1, 1, 1, 1, 1, 2, 2}, {0, 1, 2, 3, 4, 5}},
      {"0 and -3 are scenario 1", {0, -3, 2, 2, 2, 2, 2, 2}, {0, 1}},
      {"own number throughout", {2, 2, 2, 2, 2, 2, 2, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    scenario(2).common_scenario = c.common.empty() ? nullptr : series_of(c.common);
    generator_columns();
    TARQ_add_nonanticipativity(&sys);
    EXPECT_EQ(tied_steps(), c.tied);
  }
}

TEST_F(ScenarioCoupling, ScenariosWithAnotherNumberOfColumnsStopTheBuild) {
  generator_columns();
  lp().find_or_add(lp_col::kGeneratorProduction, 1, 1, 0, 2);
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_add_nonanticipativity(&sys); }),
            "Number of variables in scenario 2 is not the same as in the reference scenario 1");
}

// Probabilities 0.25 and 0.75 weigh a cost of 20 at each step; the end
// volume, without a step, once by the probability of the last step; a
// scenario without probabilities weighs 0.
TEST_F(ScenarioCoupling, CostsAreWeightedByTheScenarioProbabilities) {
  struct Case {
    const char* name;
    std::vector<double> first, second;  // per step; empty: no series
    double step0[2], step1[2], end[2];
  };
  const std::vector<Case> cases = {
      {"constant", {0.25, 0.25}, {0.75, 0.75}, {5, 15}, {5, 15}, {5, 15}},
      {"changing", {0.5, 0.25}, {0.5, 0.75}, {10, 10}, {5, 15}, {5, 15}},
      {"second without", {0.25, 0.25}, {}, {5, 0}, {5, 0}, {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    scenario(1).probability = series_of(c.first);
    scenario(2).probability = c.second.empty() ? nullptr : series_of(c.second);
    generator_columns();
    for (int s = 0; s < 2; ++s) {
      lp().set_cost(lp().find_or_add(lp_col::kEndVolume, 0, s), 20.0);
      for (int t = 0; t < 2; ++t) lp().set_cost(production(t, s, 0), 20.0);
    }
    // A column every scenario shares keeps its cost: its whole cost is paid
    // whichever scenario comes.
    const int shared = lp().find_or_add(lp_col::kIncreasingBidGroupPenalty, 0, 0, 1, 0);
    lp().set_cost(shared, 20.0);
    TARQ_add_nonanticipativity(&sys);
    EXPECT_DOUBLE_EQ(lp().get_cost(shared), 20.0);
    for (int s = 0; s < 2; ++s) {
      EXPECT_DOUBLE_EQ(lp().get_cost(production(0, s, 0)), c.step0[s]) << s;
      EXPECT_DOUBLE_EQ(lp().get_cost(production(1, s, 0)), c.step1[s]) << s;
      EXPECT_DOUBLE_EQ(lp().get_cost(lp().find(lp_col::kEndVolume, 0, s)), c.end[s]) << s;
    }
  }
}

// Energy market 0 on busbar 1 (its sale and buy in both scenarios at step
// 0) and reserve market 1 of type 2 in reserve group 3.
class MarketCoupling : public ScenarioCoupling {
 protected:
  void SetUp() override {
    ScenarioCoupling::SetUp();
    busbar.index = 1;
    group.group_id = 3;
    for (const char* name : {"Energy", "Reserve"}) sys.markets.push_back(std::make_unique<TARQ_MULTI_MARKET>(name));
    energy().market_kind = 0;
    energy().busbar = &busbar;
    reserve().market_kind = 3;
    reserve().reserve_type = 2;
    reserve().market_type = "FRR_UP";
    reserve().reserve_group = &group;
  }
  TARQ_MULTI_MARKET& energy() { return *sys.markets[0]; }
  TARQ_MULTI_MARKET& reserve() { return *sys.markets[1]; }
  void trade_columns(bool sale) {
    for (int s = 0; s < 2; ++s) {
      if (sale) lp().find_or_add(lp_col::kSale, 0, s, 1, 0);
      lp().find_or_add(lp_col::kBuy, 0, s, 1, 0);
      lp().find_or_add(lp_col::kReserveSale, 0, s, 2, 3, 1);
      lp().find_or_add(lp_col::kReserveBuy, 0, s, 2, 3, 1);
    }
  }

  tarq_busbar busbar{"B"};
  tarq_reserve_group group{"G"};
};

TEST_F(MarketCoupling, TradesOfScenarioTwoFollowTheirCommonScenario) {
  energy().common_scenario = rows_of({{0, 0}, {1, 0}});
  reserve().common_scenario = rows_of({{0, 0}, {1, 0}});
  trade_columns(true);
  TARQ_add_market_nonanticipativity(&sys);
  const auto tied = [&](int row, int first, int second) {
    ASSERT_GE(row, 0);
    EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
    EXPECT_EQ(lp().get_rhs(row), 0.0);
    EXPECT_EQ(lp().find_element(row, first), 1.0);
    EXPECT_EQ(lp().find_element(row, second), -1.0);
  };
  tied(lp().find(lp_row::kMarketNonAnticipativitySale, 0, 1, 1, 0), lp().find(lp_col::kSale, 0, 0, 1, 0),
       lp().find(lp_col::kSale, 0, 1, 1, 0));
  tied(lp().find(lp_row::kMarketNonAnticipativityBuy, 0, 1, 1, 0), lp().find(lp_col::kBuy, 0, 0, 1, 0),
       lp().find(lp_col::kBuy, 0, 1, 1, 0));
  tied(lp().find(lp_row::kReserveMarketNonAnticipativitySale, 0, 1, 2, 3, 1),
       lp().find(lp_col::kReserveSale, 0, 0, 2, 3, 1), lp().find(lp_col::kReserveSale, 0, 1, 2, 3, 1));
  tied(lp().find(lp_row::kReserveMarketNonAnticipativityBuy, 0, 1, 2, 3, 1),
       lp().find(lp_col::kReserveBuy, 0, 0, 2, 3, 1), lp().find(lp_col::kReserveBuy, 0, 1, 2, 3, 1));
  EXPECT_EQ(lp().find(lp_row::kMarketNonAnticipativitySale, 0, 0, 1, 0), -1);
}

// A value of 0 or the scenario's own number ties nothing; without its sale
// columns the energy market gets no buy row either; a reserve market without
// its group is skipped rather than read through the missing group.
TEST_F(MarketCoupling, NothingIsTiedWithoutACommonScenarioOrColumns) {
  struct Case {
    const char* name;
    double value;
    bool sale_columns;
    bool reserve_group;
    int energy_rows, reserve_rows;
  };
  for (const Case& c : {Case{"value 0", 0, true, true, 0, 0}, Case{"own number", 2, true, true, 0, 0},
                        Case{"no energy sale column", 1, false, true, 0, 2},
                        Case{"reserve market without group", 1, true, false, 2, 0}}) {
    SCOPED_TRACE(c.name);
    restart();
    energy().common_scenario = rows_of({{0, 0}, {c.value, 0}});
    reserve().common_scenario = rows_of({{0, 0}, {c.value, 0}});
    reserve().reserve_group = c.reserve_group ? &group : nullptr;
    trade_columns(c.sale_columns);
    TARQ_add_market_nonanticipativity(&sys);
    EXPECT_EQ(lp().query(lp_row::kMarketNonAnticipativitySale, kLpAny, kLpAny, kLpAny, kLpAny).count() +
                  lp().query(lp_row::kMarketNonAnticipativityBuy, kLpAny, kLpAny, kLpAny, kLpAny).count(),
              c.energy_rows);
    EXPECT_EQ(
        lp().query(lp_row::kReserveMarketNonAnticipativitySale, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny).count() +
            lp().query(lp_row::kReserveMarketNonAnticipativityBuy, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny).count(),
        c.reserve_rows);
  }
}

// Battery 0's energy balance at step 1 of scenario 2: energy(1) - energy(0)
// + charge - discharge. Taking scenario 1's history moves the -1 on its own
// energy(0) to scenario 1's; the step-1 terms stay.
TEST_F(ScenarioCoupling, CommonHistoryTakesTheEarlierStepsOfAnotherScenario) {
  struct Case {
    const char* name;
    std::vector<double> history;
    bool moved;
  };
  for (const Case& c : {Case{"scenario 1 at step 1", {1, 1}, true}, Case{"only at step 0", {1, 2}, false},
                        Case{"its own number", {2, 2}, false}, Case{"0", {0, 0}, false}}) {
    SCOPED_TRACE(c.name);
    restart();
    scenario(2).common_history = rows_of({c.history, c.history});
    for (int s = 0; s < 2; ++s) {
      for (int t = 0; t < 2; ++t) {
        const int row = lp().find_or_add(lp_row::kBatteryEnergyBalance, t, s, 0);
        lp().add_element(row, lp().find_or_add(lp_col::kBatteryEnergy, t, s, 0), 1.0);
        lp().add_element(row, lp().find_or_add(lp_col::kBatteryChargePower, t, s, 0), -1.0);
        if (t > 0) lp().add_element(row, lp().find(lp_col::kBatteryEnergy, t - 1, s, 0), -1.0);
      }
    }
    TARQ_apply_common_history(&sys);
    const int row = lp().find(lp_row::kBatteryEnergyBalance, 1, 1, 0);
    EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kBatteryEnergy, 0, 1, 0)), c.moved ? 0.0 : -1.0);
    EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kBatteryEnergy, 0, 0, 0)), c.moved ? -1.0 : 0.0);
    EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kBatteryEnergy, 1, 1, 0)), 1.0);
    EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kBatteryChargePower, 1, 1, 0)), -1.0);
    EXPECT_EQ(lp().find_element(row, lp().find(lp_col::kBatteryChargePower, 1, 0, 0)), 0.0);
    // Scenario 1's own row keeps its own history.
    const int first = lp().find(lp_row::kBatteryEnergyBalance, 1, 0, 0);
    EXPECT_EQ(lp().find_element(first, lp().find(lp_col::kBatteryEnergy, 0, 0, 0)), -1.0);
  }
}

// Generator production of step 0 with reference values 3 (scenario 1) and
// 5 (scenario 2): x1 + 3 = x2 + 5.
TEST_F(ScenarioCoupling, CommonDecisionsTieProductionWithItsReferenceValues) {
  tarq_test::TempDir dir;
  const std::string out = (dir.path() / "stdout.txt").string();
  struct Case {
    const char* name;
    int period;
    bool counterpart;
    int rows;
  };
  for (const Case& c : {Case{"period 0", 0, true, 2}, Case{"period 1", 1, true, 4}, Case{"period -1", -1, true, 0},
                        Case{"no counterpart", 0, false, 2}}) {
    SCOPED_TRACE(c.name);
    restart();
    sys.common_decision_active = true;
    sys.common_decision_period = c.period;
    generator_columns();
    if (!c.counterpart) lp().find_or_add(lp_col::kGeneratorProduction, 0, 0, 0, 2);
    lp().set_ref_value(production(0, 0, 0), 3.0);
    lp().set_ref_value(production(0, 1, 0), 5.0);
    {
      tarq_test::ScopedStreamRedirect redirect(stdout, out, "w");
      ASSERT_TRUE(redirect.ok());
      TARQ_add_common_decisions(&sys);
      std::fflush(stdout);
    }
    std::ifstream printed(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(printed), {}), c.counterpart ? "" : "common var not found\n");
    EXPECT_EQ(lp().query(lp_row::kCommonDecision, kLpAny, kLpAny, kLpAny, kLpAny).count(), c.rows);
    if (c.period < 0) continue;
    const int o = production(0, 1, 0);
    const int row = lp().find(lp_row::kCommonDecision, 0, 0, 1, o);
    ASSERT_GE(row, 0);
    EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
    EXPECT_EQ(lp().find_element(row, production(0, 0, 0)), 1.0);
    EXPECT_EQ(lp().find_element(row, o), -1.0);
    EXPECT_EQ(lp().get_rhs(row), 2.0);
  }
}

// Two hourly steps, scenarios of probability 0.5, an empty battery of 10 MW
// both ways and 10 MWh at a market buying at 20 then 60 and selling at 0
// then -5 (scenario 1) or 50 (scenario 2), solved by the real plug-in.
class ScenarioCouplingSolved : public testing::Test {
 protected:
  void SetUp() override { build(); }
  // A new handle holding the model.
  void build() {
    if (lib != nullptr) TarqFree(lib);
    lib = TarqInit(true, true);
    tarq_test::prepare_plugin_run(sys(), 2);
    for (const int n : {1, 2}) TARQ_get_scenario(sys(), n)->probability = series_of({0.5, 0.5});
    ASSERT_TRUE(lib->CreateObject("busbar", "B").has_value());
    ASSERT_TRUE(lib->CreateObject("market", "M").has_value());
    ASSERT_TRUE(lib->CreateObject("battery", "Bat").has_value());
    TARQ_MULTI_MARKET& market = *static_cast<TARQ_MULTI_MARKET*>(lib->FindObject("market", "M"));
    market.buy_price = rows_of({{20, 60}, {20, 60}});
    market.sale_price = rows_of({{0, -5}, {0, 50}});
    battery().max_charge_power = 10.0;
    battery().max_discharge_power = 10.0;
    battery().max_energy = 10.0;
    battery().charge_efficiency = 1.0;
    battery().discharge_efficiency = 1.0;
    relate("market", "M");
    relate("battery", "Bat");
  }
  void TearDown() override { TarqFree(lib); }
  tarq_sys* sys() const { return lib->core.get(); }
  tarq_battery& battery() const { return *static_cast<tarq_battery*>(lib->FindObject("battery", "Bat")); }
  void relate(const char* type, const char* name) {
    const auto index = [&](const char* t, const char* n) {
      return *lib->FindObjectIndex(*lib->FindObjectTypeIndex(t), n);
    };
    ASSERT_EQ(lib->AddStandardRelation(index(type, name), index("busbar", "B")), 1) << name;
  }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  TarqSystem* lib = nullptr;
};

// Apart from the start, scenario 1 stays idle and scenario 2 buys 10 at 20
// to sell them at 50: 0.5 x (200 - 500). Tied at step 0, both charge, and
// scenario 1 keeps its energy: 200 - 0.5 x 500. Tied throughout, scenario 1
// sells at -5 as well: 200 - 0.5 x 500 + 0.5 x 50.
TEST_F(ScenarioCouplingSolved, TiedStepsShareTheBatterysDecisions) {
  struct Case {
    const char* name;
    std::vector<double> common;  // scenario 2's, empty: no series
    double optimum;
    double charge1, discharge1;  // scenario 1's charge at 0 and discharge at 1
  };
  for (const Case& c : {Case{"apart", {2, 2}, -150.0, 0.0, 0.0}, Case{"tied at step 0", {1, 2}, -50.0, 10.0, 0.0},
                        Case{"tied throughout", {}, -25.0, 10.0, 10.0}}) {
    SCOPED_TRACE(c.name);
    build();
    TARQ_get_scenario(sys(), 2)->common_scenario = c.common.empty() ? nullptr : series_of(c.common);
    ASSERT_TRUE(TARQ_optimize(sys(), 0, 0, 0, 1));
    EXPECT_NEAR(sys()->lp_problem->objective_value, c.optimum, 1e-6);
    const tarq_battery& bat = battery();
    EXPECT_NEAR(bat.power_charge->get_value(0, 0), c.charge1, 1e-6);
    EXPECT_NEAR(bat.power_discharge->get_value(1, 0), c.discharge1, 1e-6);
    EXPECT_NEAR(bat.power_charge->get_value(0, 1), 10.0, 1e-6);
    EXPECT_NEAR(bat.power_discharge->get_value(1, 1), 10.0, 1e-6);
  }
}

TEST_F(ScenarioCouplingSolved, ABinaryInOneScenarioOnlyStopsTheBuild) {
  battery().charge_discharge_mip = rows_of({{0, 0}, {1, 1}});
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_optimize(sys(), 0, 0, 0, 1); }),
            "Number of variables in scenario 2 is not the same as in the reference scenario 1");
}

}  // namespace scenario_coupling_test
