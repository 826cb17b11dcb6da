// The split of a solved program's objective into named costs and penalties:
// scenario factors and the probability-weighted average, the coupling
// penalties, the objective objects made per scenario, and the figures taken
// from results (start costs, fees, load value, end value).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_records.h"
#include "records/generator/generator.h"
#include "records/groups/multi_object_restriction.h"
#include "records/market/market.h"
#include "records/needle/needle_combination.h"
#include "records/objective.h"
#include "records/plant/plant.h"
#include "records/power_system/busbar.h"
#include "records/reserve/reserve_group.h"
#include "records/reservoir/reservoir.h"
#include "results/accounting/objective_breakdown.h"
#include "results/accounting/objective_terms.h"
#include "lp/lp_dimension_types.h"
#include "lp/lp_kinds.h"
#include "tests/results/accounting/accounting_model.h"
#include "tests/support/costed_column_kinds.h"

namespace {

constexpr int kSaleColumn = 149;
constexpr int kReservoirPenalty = 3;
constexpr int kGateSpill = 33;
constexpr int kPlantPowerRamping = 71;
constexpr int kCommonDecision = 181;
constexpr int kBidGroupPenalty = 183;
constexpr int kUniversalPenalty = 184;
constexpr int kEndVolume = 4;
constexpr int kSegmentedEndVolume = 5;
constexpr int kReservoirVolumeRamping = 9;
constexpr int kAverageDischarge = 175;
constexpr int kGroupRamping = 165;
constexpr int kVolumeOverLimit = 12;
constexpr int kPowerRampingKind = 262;

class ObjectiveBreakdown : public tarq_test::AccountingModel {
 protected:
  // Sales of `mw` in every step of scenario s at a price of 30, the cost
  // weighted by the scenario's probability as the scenario coupling does.
  void sales(int s, double mw, double probability = 1.0) {
    for (int t = 0; t < 3; ++t) column(kSaleColumn, -30.0 * probability, mw, t, s, 0, 0);
  }


  double breakdown() { return TARQ_objective_breakdown(&sys, solution(), costs()); }

  // A column of the kind in the last of the three steps of scenario 0 (every
  // other index 0).
  void column_in_last_step(int kind, double cost, double value) {
    const int length = sys.lp_index->tuple_length(true, kind);
    const std::span<const std::int32_t> types = lp_kind_dimension_types(*lp_kind(true, kind), length);
    std::vector<int> tuple(static_cast<std::size_t>(length), 0);
    for (std::size_t i = 0; i < tuple.size(); ++i) {
      if (types[i] == kDimTimeStep) tuple[i] = 2;
    }
    column_at(kind, cost, value, tuple);
  }
};

// One scenario without probability: factor 1, the average is the scenario in
// every group, and only the average holds the coupling penalties, summed
// over all their columns. A second breakdown of the same program gives the
// same figures.
TEST_F(ObjectiveBreakdown, OneScenarioIsItsOwnAverageWithTheCouplingPenaltiesOnTop) {
  begin_scenario(0);
  sales(0, 10.0);
  column(kReservoirPenalty, 100.0, 0.5, 1, 0, 0, 1);
  column(kGateSpill, 2.0, 3.0, 0, 0, 0);
  column(kPlantPowerRamping, 7.0, 1.0, 2, 0, 0, 1);
  end_scenario(0);
  column(kCommonDecision, 5.0, 2.0, 0, 0, 1, 0, 1);
  column(kBidGroupPenalty, 3.0, 1.0, 0, 0, 0, 1);
  column(kUniversalPenalty, 1e10, 1e-9, 4, 1);
  column(kUniversalPenalty, 1e10, 2e-9, 5, 0);

  const double grand_total = breakdown();
  const TARQ_OBJECTIVE& scenario = scenario_objective(0);
  const TARQ_OBJECTIVE& average = *sys.average_objective;
  EXPECT_EQ(scenario.name, "scen_1");
  EXPECT_DOUBLE_EQ(figure(scenario, "market_sale_buy"), -900.0);
  EXPECT_DOUBLE_EQ(figure(scenario, "rsv_penalty"), 50.0);
  EXPECT_DOUBLE_EQ(figure(scenario, "gate_spill_cost"), 6.0);
  EXPECT_DOUBLE_EQ(figure(scenario, "plant_ramping_penalty"), 7.0);
  EXPECT_DOUBLE_EQ(scenario.sum_ramping_penalty, 7.0);
  EXPECT_DOUBLE_EQ(scenario.total, -900.0);
  EXPECT_DOUBLE_EQ(scenario.major_penalties, 57.0);
  EXPECT_DOUBLE_EQ(scenario.minor_penalties, 6.0);
  EXPECT_DOUBLE_EQ(scenario.grand_total, -837.0);

  const std::vector<std::string> coupling = {"common_decision_penalty", "bidding_penalty",
                                             "safe_mode_universal_penalty"};
  for (std::size_t k = 0; k < kAccountedCount; ++k) {
    const std::string name(kObjectiveComponentNames[k]);
    if (std::find(coupling.begin(), coupling.end(), name) != coupling.end()) continue;
    EXPECT_DOUBLE_EQ(average.component_values[k], scenario.component_values[k]) << name;
  }
  EXPECT_DOUBLE_EQ(average.physical_spill_volume, scenario.physical_spill_volume);
  EXPECT_DOUBLE_EQ(average.rsv_end_value_relative, scenario.rsv_end_value_relative);
  EXPECT_DOUBLE_EQ(figure(average, "common_decision_penalty"), 10.0);
  EXPECT_DOUBLE_EQ(figure(average, "bidding_penalty"), 3.0);
  EXPECT_DOUBLE_EQ(figure(average, "safe_mode_universal_penalty"), 30.0);
  for (const std::string& name : coupling) EXPECT_EQ(figure(scenario, name.c_str()), 0.0) << name;
  EXPECT_DOUBLE_EQ(average.grand_total, -837.0 + 43.0);
  EXPECT_DOUBLE_EQ(grand_total, average.grand_total);

  const auto first = scenario.component_values;
  const double first_average = average.grand_total;
  breakdown();
  EXPECT_EQ(scenario.component_values, first);
  EXPECT_DOUBLE_EQ(average.grand_total, first_average);
}

// The totals hold together on every objective, and the over-limit penalty
// reads 0 whatever an earlier run left in it.
TEST_F(ObjectiveBreakdown, TotalsAddUpAndTheOverLimitPenaltyIsZero) {
  scenarios({0.4, 0.6});
  for (int s = 0; s < 2; ++s) {
    begin_scenario(s);
    sales(s, 5.0 + s, s == 0 ? 0.4 : 0.6);
    column(kReservoirPenalty, 10.0, 1.0 + s, 0, s, 0, 0);
    column(kGateSpill, 1.0, 2.0, 1, s, 0);
    end_scenario(s);
  }
  breakdown();
  TARQ_OBJECTIVE& host = scenario_objective(1);
  host.component_values[TARQ_objective_component_index("rsv_over_limit_penalty")] = 99.0;
  breakdown();
  for (const TARQ_OBJECTIVE* objective : {&scenario_objective(0), &scenario_objective(1), sys.average_objective.get()}) {
    EXPECT_DOUBLE_EQ(objective->grand_total, objective->total + objective->major_penalties + objective->minor_penalties)
        << objective->name;
    EXPECT_EQ(figure(*objective, "rsv_over_limit_penalty"), 0.0) << objective->name;
  }
}

// Probabilities 0.25 and 0.75: the LP costs carry them, every scenario
// figure is its own cost sum divided by its probability, and the average is
// the plain cost sum over both scenarios.
TEST_F(ObjectiveBreakdown, WeightedScenariosAverageToThePlainCostSum) {
  scenarios({0.25, 0.75});
  begin_scenario(0);
  sales(0, 10.0, 0.25);
  end_scenario(0);
  begin_scenario(1);
  sales(1, 20.0, 0.75);
  end_scenario(1);

  breakdown();
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "market_sale_buy"), -900.0);
  EXPECT_DOUBLE_EQ(figure(scenario_objective(1), "market_sale_buy"), -1800.0);
  EXPECT_DOUBLE_EQ(figure(*sys.average_objective, "market_sale_buy"), -0.25 * 30 * 30 - 0.75 * 30 * 60);
}

// A probability at the last step of at most 1e-12 (or a missing series)
// counts as 1, both for the factor and for the weight in the average.
TEST_F(ObjectiveBreakdown, TinyOrMissingProbabilityCountsAsCertain) {
  struct Case {
    double probability;  // -1: no series
    double scenario_figure;
    double average_figure;
  };
  for (const Case& c : {Case{-1.0, -90.0, -90.0}, Case{0.0, -90.0, -90.0}, Case{1e-12, -90.0, -90.0},
                        Case{0.5, -180.0, -90.0}}) {
    fresh_program();
    sys.scenarios.front()->probability.reset();
    if (c.probability >= 0.0) sys.scenarios.front()->probability = flat_series(c.probability, 3);
    begin_scenario(0);
    sales(0, 1.0);
    end_scenario(0);
    breakdown();
    EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "market_sale_buy"), c.scenario_figure) << c.probability;
    EXPECT_DOUBLE_EQ(figure(*sys.average_objective, "market_sale_buy"), c.average_figure) << c.probability;
  }
}

// Objects the host added take the first positions; the breakdown appends
// the missing ones, numbered by their position, and leaves those beyond the
// scenario count alone.
TEST_F(ObjectiveBreakdown, MakesTheMissingScenarioObjectivesOnly) {
  scenarios({-1, -1, -1});
  for (const char* name : {"host_a", "host_b"}) sys.scenario_objectives.push_back(TARQ_make_objective(name));
  breakdown();
  ASSERT_EQ(sys.scenario_objectives.size(), 3u);
  EXPECT_EQ(scenario_objective(0).name, "host_a");
  EXPECT_EQ(scenario_objective(2).name, "scen_3");
  EXPECT_NE(handle.FindObject("objective", "scen_3"), nullptr);

  sys.n_scenarios = 1;
  scenario_objective(1).component_values[0] = 42.0;
  breakdown();
  EXPECT_EQ(sys.scenario_objectives.size(), 3u);
  EXPECT_EQ(scenario_objective(1).component_values[0], 42.0);
}

// Starts and stops from the discharge results, step 0 compared with the
// state before the horizon that the program's first-step rows read: a unit
// that runs only at step 0 from state 0 starts there, one that stood still
// there from state 1 stopped there. A production history with values before
// the start wins over "initial_state" for starts and stops alike: history
// running and state 0, standing still at step 0 is a stop (100); history
// off and state 1, standing still costs nothing, running from step 0 is a
// start (500) and stopping at step 2 a stop (100).
TEST_F(ObjectiveBreakdown, StartAndStopCostsFollowTheDischargeAndTheStateBeforeTheHorizon) {
  struct Case {
    int initial_state;
    std::vector<double> discharge;
    double costs;                              // start 500, stop 100
    std::optional<double> last_history = {};  // production at -1 minute
  };
  tarq_plant& p = plant("P");
  tarq_generator& g = generator(p, "G");
  g.startcost_const = 500.0;
  g.stopcost_const = 100.0;
  for (const Case& c : {Case{0, {5, 5, 0}, 600.0}, Case{1, {5, 5, 0}, 100.0}, Case{1, {0, 0, 0}, 100.0},
                        Case{0, {0, 0.001, 0.001}, 500.0}, Case{0, {0, 0.0009, 0}, 0.0}, Case{-1, {5, 5, 5}, 0.0},
                        Case{0, {5, 0, 0}, 600.0}, Case{1, {0, 5, 5}, 600.0}, Case{-1, {0, 5, 0}, 600.0},
                        Case{0, {0, 0, 0}, 100.0, 30.0}, Case{0, {5, 5, 5}, 0.0, 30.0}, Case{1, {0, 0, 0}, 0.0, 0.0},
                        Case{1, {5, 5, 0}, 600.0, 0.0}}) {
    g.initial_state = c.initial_state;
    g.historical_production.reset();
    if (c.last_history) {
      g.historical_production = rows_series({{0.0, 0.0, 0.0}});
      g.historical_production->set_history({-1}, {*c.last_history});
    }
    g.discharge = rows_series({c.discharge});
    breakdown();
    EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "startup_costs"), c.costs)
        << c.initial_state << " " << c.discharge[0] << " " << c.discharge[1] << " " << c.last_history.value_or(-1);
  }
  g.historical_production.reset();
  sys.settings->print_optimized_startup_costs = 1;
  sys.settings->universal_mip = 0;
  breakdown();
  EXPECT_EQ(figure(scenario_objective(0), "startup_costs"), 0.0);
}

// Fees count the step's hours whatever the time unit: 15-minute, hourly and
// daily steps.
TEST_F(ObjectiveBreakdown, FeesCountTheStepHoursInEveryTimeUnit) {
  struct Case {
    int unit;
    int length;
    double hours;
  };
  tarq_plant& p = plant("P");
  p.feeding_fee = flat_series(2.0, 2);
  p.production = flat_series(10.0, 2);
  p.consumption = flat_series(4.0, 2);
  for (const Case& c : {Case{3, 15, 0.25}, Case{4, 1, 1.0}, Case{5, 1, 24.0}}) {
    set_axis(2, c.unit, c.length);
    breakdown();
    EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "sum_feeding_fee"), 2.0 * 6.0 * c.hours * 2) << c.unit;
  }
  // Without a feeding fee in force the production and consumption fees apply.
  p.feeding_fee_flag = flat_series(0.0, 2);
  p.production_fee = flat_series(1.0, 2);
  p.consumption_fee = flat_series(3.0, 2);
  set_axis(2, 4, 1);
  breakdown();
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "sum_feeding_fee"), (10.0 + 12.0) * 2);
}

TEST_F(ObjectiveBreakdown, DischargeFeeChargesTheDischargedVolumeAtFlaggedSteps) {
  tarq_plant& p = plant("P");
  p.discharge_fee = flat_series(3.0, 3);
  p.discharge_fee_flag = rows_series({{1, 0, 1}});
  p.discharge = flat_series(10.0, 3);
  breakdown();
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "sum_discharge_fee"), 2 * 10.0 * 3600 * 1e-6 * 3.0);
}

// A busbar's load valued at its energy market's list price, negated.
TEST_F(ObjectiveBreakdown, LoadValueIsMinusTheLoadAtTheListPrice) {
  sys.busbars.push_back(std::make_unique<tarq_busbar>("B"));
  sys.markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("M"));
  TARQ_MULTI_MARKET& market = *sys.markets.back();
  market.market_kind = 0;
  market.load_price = flat_series(30.0, 3);
  sys.busbars.back()->markets.push_back(&market);
  sys.busbars.back()->load = flat_series(10.0, 3);
  breakdown();
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "load_value"), -900.0);
  EXPECT_DOUBLE_EQ(scenario_objective(0).total, -900.0);
}

// The end value from the segmented end-volume columns, else from the single
// end-volume column; the change adds the start volume at its water value.
TEST_F(ObjectiveBreakdown, EndValueFromSegmentsElseTheEndVolume) {
  for (const char* name : {"Segmented", "Single"}) {
    tarq_reservoir& reservoir = *static_cast<tarq_reservoir*>(TARQ_reservoir_create(sys, name)->object);
    reservoir.start_vol = 5.0;
    reservoir.water_value_input = std::make_unique<XYN>();
    reservoir.water_value_input->add(std::make_unique<XY>(std::vector<double>{0.0}, std::vector<double>{20.0}, 101, 132));
  }
  begin_scenario(0);
  column(kSegmentedEndVolume, -100.0, 1.0, 0, 0, 0);
  column(kSegmentedEndVolume, -50.0, 2.0, 0, 0, 1);
  column(kEndVolume, -999.0, 1.0, 0, 0);  // not read: the segments value the reservoir
  column(kEndVolume, -80.0, 3.0, 1, 0);
  end_scenario(0);
  breakdown();
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "rsv_end_value"), -200.0 - 240.0);
  EXPECT_DOUBLE_EQ(scenario_objective(0).rsv_end_value_relative, -440.0 + 2 * 5.0 * 20.0);
}

// The tables follow the objective's component order, and no LP kind feeds
// two terms.
TEST(ObjectiveTerms, FollowTheComponentOrderWithEachKindOnce) {
  const std::span<const ObjectiveTerm> terms = TARQ_objective_terms();
  ASSERT_EQ(terms.size(), kAccountedCount);
  std::vector<int> kinds;
  for (std::size_t k = 0; k < terms.size(); ++k) {
    EXPECT_EQ(terms[k].attribute, kObjectiveComponentNames[k]) << k;
    for (int i = 0; i < terms[k].kind_count; ++i) kinds.push_back(terms[k].kinds[static_cast<std::size_t>(i)]);
  }
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(std::adjacent_find(kinds.begin(), kinds.end()), kinds.end());
  EXPECT_EQ(TARQ_economic_terms().front().attribute, std::string_view("rsv_end_value"));
  EXPECT_EQ(TARQ_major_terms().front().attribute, std::string_view("rsv_end_penalty"));
  EXPECT_EQ(TARQ_minor_terms().back().attribute, std::string_view("plant_upflow_penalty"));
}

// Every column kind a builder gives a cost is counted by the component the
// table names: a lone column of the kind, costing 2 at the value 3 in the
// last step of scenario 0, puts 6 into that component and into the grand
// total (the coupling kinds into the average's). The kinds counted from the
// plan have tests of their own above.
TEST_F(ObjectiveBreakdown, EveryCostedColumnKindIsCountedByItsComponent) {
  const std::vector<std::string_view> coupling = {"common_decision_penalty", "bidding_penalty",
                                                  "safe_mode_universal_penalty"};
  for (const tarq_test::CostedColumnKind& row : tarq_test::kCostedColumnKinds) {
    SCOPED_TRACE(testing::Message() << row.kind << " " << row.component);
    ASSERT_LT(TARQ_objective_component_index(row.component), TARQ_OBJECTIVE::kComponentCount);
    if (row.counted_by != tarq_test::CountedBy::kColumns) continue;
    fresh_program();
    begin_scenario(0);
    column_in_last_step(row.kind, 2.0, 3.0);
    end_scenario(0);
    EXPECT_DOUBLE_EQ(breakdown(), 6.0);
    const bool on_average = std::find(coupling.begin(), coupling.end(), row.component) != coupling.end();
    EXPECT_DOUBLE_EQ(figure(on_average ? *sys.average_objective : scenario_objective(0),
                            std::string(row.component).c_str()),
                     6.0);
  }
}

// Ramping penalties are summed over the registry's columns of the
// scenario: both directions of the average discharge penalty, the group
// ramping penalty of each interval of a ramping restriction, and the volume
// over the limit at the last step only.
TEST_F(ObjectiveBreakdown, QuerySumsFixTheScenario) {
  scenarios({0.5, 0.5});
  for (int s = 0; s < 2; ++s) {
    begin_scenario(s);
    column(kReservoirVolumeRamping, 3.0, 1.0, 0, s, 0, 1);
    column(kAverageDischarge, 2.0, 1.0, 0, s, 0, 0, 0, 1);
    column(kAverageDischarge, 2.0, 2.0, 0, s, 0, 0, 0, 0);
    column(kGroupRamping, 1.0, 1.0, kPowerRampingKind, 0, s, 7);
    column(kGroupRamping, 1.0, 2.0, kPowerRampingKind, 1, s, 8);
    column(kGroupRamping, 100.0, 1.0, kPowerRampingKind, 0, s, 9);  // a row of another restriction
    column(kVolumeOverLimit, 4.0, 1.0, 1, s, 0);
    column(kVolumeOverLimit, 4.0, 5.0, 2, s, 0);
    end_scenario(s);
  }
  auto restriction = std::make_unique<MultiObjectRestriction>();
  restriction->kind = kPowerRampingKind;
  restriction->intervals = std::make_unique<TimeIntervalList>();
  restriction->intervals->starts = {"a", "b"};
  restriction->intervals->ends = {"c", "d"};
  restriction->rows = {{17, 7}, {18, 8}};
  sys.multi_object_restrictions.push_back(std::move(restriction));

  breakdown();
  for (int s = 0; s < 2; ++s) {
    const TARQ_OBJECTIVE& objective = scenario_objective(s);
    EXPECT_DOUBLE_EQ(figure(objective, "rsv_ramping_penalty"), 6.0) << s;
    EXPECT_DOUBLE_EQ(figure(objective, "discharge_group_average_discharge_penalty"), 12.0) << s;
    EXPECT_DOUBLE_EQ(figure(objective, "group_ramping_penalty"), 6.0) << s;
    EXPECT_DOUBLE_EQ(objective.sum_ramping_penalty, 24.0) << s;
    EXPECT_DOUBLE_EQ(figure(objective, "rsv_spill_vol_end_value"), 40.0) << s;
  }
}

// In the incremental description a plant left at 0 below a flagged minimum
// production, or short of a flagged schedule, is charged from the results.
TEST_F(ObjectiveBreakdown, IncrementalDescriptionChargesPlantsLeftAtZero) {
  sys.settings->plant_code = 2;
  sys.settings->plant_schedule_penalty_flag = 1;
  tarq_plant& p = plant("P");
  generator(p, "G");
  p.sched_penalty_cost_down = 7.0;
  p.production = flat_series(0.0, 3);
  p.production->set_value(1, 0, 5.0);
  p.discharge = flat_series(1.0, 3);
  p.min_p_constr = flat_series(30.0, 3);
  p.min_p_constr_flag = rows_series({{1, 1, 0}});
  p.min_p_penalty_cost = flat_series(10.0, 3);
  p.production_schedule = rows_series({{0, 0, 2}});
  p.p_constr_penalty = flat_series(0.0, 3);
  breakdown();
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "plant_p_constr_penalty"), 300.0);
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "plant_schedule_penalty"), 14.0);
  EXPECT_EQ(figure(scenario_objective(0), "plant_q_constr_penalty"), 0.0);

  sys.settings->plant_code = 0;  // the full description has columns for them
  breakdown();
  EXPECT_EQ(figure(scenario_objective(0), "plant_p_constr_penalty"), 0.0);
}

// A reserve group's obligation valued at its markets' list price, negated.
TEST_F(ObjectiveBreakdown, ReserveObligationValueAtTheTypesMarkets) {
  sys.reserve_groups.push_back(std::make_unique<tarq_reserve_group>("RG"));
  sys.markets.push_back(std::make_unique<TARQ_MULTI_MARKET>("FRR"));
  TARQ_MULTI_MARKET& market = *sys.markets.back();
  market.market_kind = 5;
  market.reserve_type = 4;
  market.load_price = flat_series(12.0, 3);
  sys.reserve_groups.back()->markets.push_back(&market);
  sys.reserve_groups.back()->frr_up_obligation = rows_series({{5, 1e40, 5}});
  sys.reserve_groups.back()->rr_up_obligation = flat_series(100.0, 3);  // no market of its type
  breakdown();
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "reserve_oblig_value"), -120.0);
}

// A Pelton generator's production costs the first cost of the needle
// combination it committed.
TEST_F(ObjectiveBreakdown, PeltonProductionCostsByItsCommittedNeedleCombination) {
  tarq_plant& p = plant("P");
  tarq_generator& g = generator(p, "G");
  g.type = kPeltonGeneratorType;
  for (double cost : {3.0, 5.0}) {
    sys.needle_combs.push_back(std::make_unique<tarq_needle_comb>("N" + std::to_string(cost)));
    sys.needle_combs.back()->production_cost =
        std::make_unique<XY>(std::vector<double>{0.0, 10.0}, std::vector<double>{cost, 99.0}, 104, 126);
    g.needle_combs.push_back(sys.needle_combs.back().get());
  }
  g.production = rows_series({{10, 20, 0}});
  g.committed_out = rows_series({{1, 2, 2}});
  breakdown();
  EXPECT_DOUBLE_EQ(figure(scenario_objective(0), "production_cost"), 10 * 3.0 + 20 * 5.0);
}

}  // namespace
