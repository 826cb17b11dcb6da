// Valuing a simulated run, on a simulator state filled by hand: one output
// step per hour, the quantities of the units and reservoirs in its rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/settings/simulator_state.h"
#include "objects/cut/cut_groups.h"
#include "records/cut/cut_group.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/scenario.h"
#include "simulator/sim_objective.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_reservoir.h"
#include "tests/support/model_testing_fixture.h"
#include "tests/support/reservoir_model.h"
#include "tests/support/thrown_text.h"

namespace sim_objective_test {

using tarq_test::series;

constexpr int kVolume = 0;
constexpr int kSurplus = 1;
constexpr int kDeficit = 2;
constexpr int kProduction = 3;

// Lake with water value 20, a generator's production and an energy market
// selling at 30, over `hours` hourly output steps.
class SimObjective : public tarq_test::ModelTesting {
 protected:
  void simulate(int hours) {
    sys.time_resolution = tarq_test::hourly_axis(hours);
    TARQ_get_scenario(&sys, 1);
    sys.energy_values_pending = false;
    state.owner = &sys;
    state.horizon_steps = hours;
    state.step_seconds.assign(static_cast<std::size_t>(hours), 3600);
    state.output_resolution = 3600;
    state.output_count = hours;
    state.output_rows.assign(static_cast<std::size_t>(hours), std::vector<double>(4, 0.0));
    lake = static_cast<tarq_reservoir*>(reservoir("Lake")->object);
    lake->water_value_input = std::make_unique<XYN>();
    lake->water_value_input->add(std::make_unique<XY>(std::vector<double>{0.0}, std::vector<double>{20.0}, 101, 132));
    auto record = std::make_unique<SimReservoir>();
    record->reservoir = lake;
    record->volume = kVolume;
    record->surplus = kSurplus;
    record->deficit = kDeficit;
    state.reservoirs.push_back(std::move(record));
    sys.markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("Spot"));
    market = sys.markets.back().get();
    market->market_kind = 0;
    market->sale_price = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, hours + 1, false);
    for (int t = 0; t <= hours; ++t) market->sale_price->set_value(t, 0, 30.0);
    units.generators.push_back({kProduction});
  }
  // Production per output step.
  void produce(const std::vector<double>& mw) {
    for (std::size_t j = 0; j < mw.size(); ++j) state.output_rows[j][kProduction] = mw[j];
  }
  double figure(const TARQ_OBJECTIVE& objective, const char* name) {
    return objective.component_values[TARQ_objective_component_index(name)];
  }

  SimulatorState& state = *sys.simulator_state;
  SimObjectiveUnits units;
  tarq_reservoir* lake = nullptr;
  TARQ_MULTI_MARKET* market = nullptr;
};

TEST_F(SimObjective, AnHourAtTenMegawattsIsSoldAndTheWaterLeftIsValued) {
  simulate(1);
  produce({10.0});
  state.output_rows[0][kVolume] = 5.0;
  TARQ_sim_objective_results(&state, units, 0);
  EXPECT_EQ(printed(1086), (std::vector<std::string>{"Objective restults from simulation\n"}));
  EXPECT_EQ(printed(1034), (std::vector<std::string>{"Objective (including penalties) = -400.00\n"}));
  EXPECT_EQ(printed(1035), (std::vector<std::string>{"Sum buy and sale cost =           -300.00\n"}));
  EXPECT_EQ(printed(1037), (std::vector<std::string>{"End reservoir value =             -100.00\n"}));
  EXPECT_EQ(printed(1036), (std::vector<std::string>{"Sum startup costs =               0.00\n"}));
  EXPECT_EQ(printed(1038), (std::vector<std::string>{"Sum penalties =                   0.00\n"}));
  EXPECT_DOUBLE_EQ(figure(*sys.scenario_objectives[0], "sim_grand_total"), -400.0);
  EXPECT_DOUBLE_EQ(figure(*sys.scenario_objectives[0], "sim_market_sale_buy"), -300.0);
  EXPECT_DOUBLE_EQ(market->sim_sale->get_value(0, 0), -10.0);
  EXPECT_DOUBLE_EQ(market->sim_buy->get_value(0, 0), 0.0);
}

// Nothing sold and no water left are worth 0, printed without a sign.
TEST_F(SimObjective, NothingSoldAndNothingLeftPrintNoMinusSign) {
  simulate(1);
  TARQ_sim_objective_results(&state, units, 0);
  EXPECT_EQ(printed(1035), (std::vector<std::string>{"Sum buy and sale cost =           0.00\n"}));
  EXPECT_EQ(printed(1037), (std::vector<std::string>{"End reservoir value =             0.00\n"}));
}

// Running means at least 0.001 MW; output step 0 counts no change.
TEST_F(SimObjective, StartsAndStopsAreCountedAtTheRunningLimit) {
  struct Case {
    std::vector<double> mw;
    double costs;
  };
  const Case cases[] = {
      {{5.0, 5.0, 5.0}, 0.0},
      {{0.0005, 0.001, 0.001}, 100.0},
      {{0.001, 0.0009, 0.0009}, 7.0},
      {{0.0, 1.0, 0.0}, 107.0},
  };
  simulate(3);
  units.generators[0].startcost_const = 100.0;
  units.generators[0].stopcost_const = 7.0;
  for (const Case& c : cases) {
    produce(c.mw);
    EXPECT_DOUBLE_EQ(TARQ_sim_startup_costs(state, units, 0), c.costs) << c.mw[0] << " " << c.mw[1];
  }
  // A cost series is averaged over the output step.
  auto startcost = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 4, false);
  startcost->set_value(1, 0, 40.0);
  units.generators[0].startcost = startcost.get();
  produce({0.0, 1.0, 1.0});
  EXPECT_DOUBLE_EQ(TARQ_sim_startup_costs(state, units, 0), 40.0);
}

// Pumps buy at the buy price; the net of units goes to sale or buy, with
// the signs of the plan's "sale" (negative) and "buy" (positive).
TEST_F(SimObjective, PumpsBuyAtTheBuyPriceAndTheNetIsTraded) {
  struct Case {
    double produced, consumed;
    double market, sale, buy;
  };
  const Case cases[] = {
      {10.0, 4.0, -(10.0 * 30 - 4.0 * 50), -6.0, 0.0},
      {2.0, 4.0, -(2.0 * 30 - 4.0 * 50), 0.0, 2.0},
  };
  simulate(1);
  market->buy_price = std::make_unique<TimeSeries>(1, 0, 0, "20260301000000000", 4, 0, 0, -1, 2, false);
  for (int t = 0; t < 2; ++t) market->buy_price->set_value(t, 0, 50.0);
  units.pumps.push_back({kDeficit});
  for (const Case& c : cases) {
    state.output_rows[0][kProduction] = c.produced;
    state.output_rows[0][kDeficit] = c.consumed;
    EXPECT_DOUBLE_EQ(TARQ_sim_market_value(state, units, 0), c.market);
    EXPECT_DOUBLE_EQ(market->sim_sale->get_value(0, 0), c.sale);
    EXPECT_DOUBLE_EQ(market->sim_buy->get_value(0, 0), c.buy);
  }
}

// One series for the run holds every scenario's trade in its own row: three
// scenarios simulated in turn, the last one pumping more than it produces.
// A series left by a run of fewer scenarios is made anew at the first.
TEST_F(SimObjective, EachScenarioKeepsItsTradeInItsRow) {
  simulate(2);
  TARQ_get_scenario(&sys, 2);
  TARQ_get_scenario(&sys, 3);
  market->sim_sale = series({1.0, 2.0, 3.0});  // an earlier run's, of one scenario
  units.pumps.push_back({kDeficit});
  const double produced[3][2] = {{10.0, 0.0}, {4.0, 6.0}, {1.0, 0.0}};
  const double consumed[3][2] = {{0.0, 0.0}, {0.0, 0.0}, {3.0, 0.0}};
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 2; ++j) {
      state.output_rows[static_cast<std::size_t>(j)][kProduction] = produced[s][j];
      state.output_rows[static_cast<std::size_t>(j)][kDeficit] = consumed[s][j];
    }
    TARQ_sim_market_value(state, units, s);
  }
  ASSERT_EQ(market->sim_sale->scenario_count(), 3);
  ASSERT_EQ(market->sim_buy->scenario_count(), 3);
  for (int s = 0; s < 3; ++s) {
    for (int j = 0; j < 2; ++j) {
      const double net = produced[s][j] - consumed[s][j];
      EXPECT_EQ(market->sim_sale->get_value(j, s), net > 0.0 ? -net : 0.0) << s << " " << j;
      EXPECT_EQ(market->sim_buy->get_value(j, s), net < 0.0 ? -net : 0.0) << s << " " << j;
    }
  }
}

// The water left is valued as the plan's program values it: the segments of
// the water-value curve filled most valuable first.
TEST_F(SimObjective, TheEndValueFollowsTheCurvesSegments) {
  simulate(1);
  lake->water_value_input = std::make_unique<XYN>();
  lake->water_value_input->add(
      std::make_unique<XY>(std::vector<double>{0.0, 2.0}, std::vector<double>{30.0, 10.0}, 101, 132));
  state.output_rows[0][kVolume] = 3.0;
  EXPECT_DOUBLE_EQ(TARQ_sim_end_value(state, 0), -(2.0 * 30.0 + 1.0 * 10.0));
}

// A reservoir of a cut group is valued by the group's binding cut at its
// simulated end volume, not at the plan's.
TEST_F(SimObjective, CutsBindAtTheSimulatedEndVolumes) {
  simulate(1);
  cut_group* group = TARQ_cut_group_create(&sys, "G");
  group->reservoirs.push_back(lake);
  lake->cuts = group;
  lake->water_value_input = std::make_unique<XYN>();
  lake->water_value_input->add(
      std::make_unique<XY>(std::vector<double>{10.0, 20.0}, std::vector<double>{2.0, 1.0}, 101, 132));
  group->rhs = std::make_unique<XYN>();
  group->rhs->add(std::make_unique<XY>(std::vector<double>{0.0, 1.0}, std::vector<double>{100.0, 200.0}, -1, 126));
  group->rhs->curve(0).set_reference_value(30.0);
  lake->storage = series({0.0, 50.0});  // the plan ends at 50 Mm3
  state.output_rows[0][kVolume] = 20.0;
  // The cuts' constants are 10 x 2 - 100 = -80 and 20 x 1 - 200 = -180; at
  // 20 Mm3 they give -120 and -200 (at the plan's 50, -180 and -230).
  EXPECT_DOUBLE_EQ(TARQ_sim_end_value(state, 0), -120.0);
}

TEST_F(SimObjective, APriceSeriesOfTheWrongLengthIsRefused) {
  simulate(2);
  market->sale_price = series({30.0, 30.0});
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_sim_market_value(state, units, 0); }),
            "Trying to average TXY series with 2 points, expected 3");
}

// Two scenarios, the second of probability 0 weighing 1: the average is the
// sum, and a second simulation of both replaces it.
TEST_F(SimObjective, TheAverageIsWeightedAndStartsAfreshWithScenarioZero) {
  simulate(1);
  TARQ_get_scenario(&sys, 2);
  sys.scenarios[1]->probability = series({0.0});
  produce({10.0});
  for (int run = 0; run < 2; ++run) {
    for (int s = 0; s < 2; ++s) TARQ_sim_objective_results(&state, units, s);
  }
  EXPECT_DOUBLE_EQ(figure(*sys.average_objective, "sim_market_sale_buy"), -600.0);
  EXPECT_DOUBLE_EQ(figure(*sys.average_objective, "sim_grand_total"), -600.0);
  EXPECT_EQ(printed(1086).back(), "Objective results from simulation in scenario 2\n");
  TARQ_print_sim_objective_summary(&sys);
  EXPECT_EQ(printed(1086).back(), "Expected objective restults from simulation averaged over all scenarios\n");
  EXPECT_EQ(printed(1034).back(), "Objective (including penalties) = -600.00\n");
}

TEST_F(SimObjective, SurplusAndDeficitArePenalised) {
  simulate(2);
  sys.settings->rsv_penalty_cost = 1000.0;
  state.output_rows[0][kSurplus] = 0.5;
  state.output_rows[1][kDeficit] = 0.25;
  EXPECT_DOUBLE_EQ(TARQ_sim_penalty_cost(state), 750.0);
}

}  // namespace sim_objective_test
