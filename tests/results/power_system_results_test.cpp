// What the post-processing writes into the power system and the groups:
// prices from balance duals per hour, market trades, load penalties and
// their report, lines, batteries, contracts, reserve, discharge and
// production groups and the water-value cut overview.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "lp/lp_index_registry.h"
#include "lp/run_hooks.h"
#include "records/cut/cut_group.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/market/bid_group.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/network_area_table.h"
#include "records/reserve/reserve_group.h"
#include "records/reservoir/reservoir.h"
#include "records/scenario.h"
#include "results/bid_group_results.h"
#include "results/power_system_parts.h"
#include "results/result_pass.h"
#include "tests/results/result_pass_fixture.h"
#include "tests/support/reservoir_model.h"
#include "tests/support/thrown_text.h"

namespace {

enum Kind : int {
  kCut = 6,
  kReservePenalty = 137,
  kReserveSlack = 138,
  kObligationPenalty = 139,
  kSale = 149,
  kBuy = 150,
  kReserveSale = 151,
  kReserveBuy = 152,
  kContractTrade = 154,
  kContractRamping = 155,
  kAverageDischargePenalty = 175,
  kProductionGroupPenalty = 176,
  kProductionGroupSum = 177,
  kBusbarPenalty = 215,
  kDcFlow = 216,
  kDcLoss = 217,
  kAcFlow = 219,
  kBatteryReserveDelivery = 146,
  kBatteryEnergy = 222,
  kBatteryCharge = 223,
  kBatteryDischarge = 224,
};
enum RowKind : int { kBusbarBalance = 324, kBatteryBalance = 331 };

class PowerSystemResults : public tarq_test::ResultPassModel {
 protected:
  void axis(int unit, int length) {
    sys()->time_resolution->time_unit = unit;
    sys()->time_resolution->step_lengths.assign(kSteps, length);
    sys()->time_resolution->total_length = kSteps * length;
  }
};

// A balance dual is a price per hour: f x dual / L with f = 60 for minutes.
TEST_F(PowerSystemResults, BusbarPricesArePerHourOfTheStep) {
  struct Case {
    int unit, length;
    double price;
  };
  const std::vector<Case> cases = {{3, 15, 40.0}, {3, 60, 10.0}, {4, 1, 10.0}, {4, 2, 5.0}};
  tarq_busbar& busbar = create<tarq_busbar>("busbar", "B");
  for (const Case& c : cases) {
    axis(c.unit, c.length);
    start_program();
    row(10.0, kBusbarBalance, 1, 0, 0);
    column(2.0, 0.0, kBusbarPenalty, 1, 0, 0, 0);
    column(3.0, 0.0, kBusbarPenalty, 1, 0, 0, 1);
    update();
    EXPECT_DOUBLE_EQ(busbar.energy_price->get_value(1, 0), c.price) << c.unit << " " << c.length;
    EXPECT_DOUBLE_EQ(busbar.power_excess->get_value(1, 0), 2.0);
    EXPECT_DOUBLE_EQ(busbar.power_deficit->get_value(1, 0), 3.0);
  }
}

// In a scenario of probability 0.5 the program's costs, and so the balance
// duals, are weighted by 0.5: a dual of 10 over an hour is a price of 20, as
// the battery's energy value in the same scenario is unweighted (dual 3 ->
// -6).
TEST_F(PowerSystemResults, PricesAreUnweightedByTheScenariosProbability) {
  tarq_busbar& busbar = create<tarq_busbar>("busbar", "B");
  tarq_battery& battery = create<tarq_battery>("battery", "Bat");
  probability({1.0, 1.0, 0.5});
  start_program();
  row(10.0, kBusbarBalance, 1, 0, 0);
  row(3.0, kBatteryBalance, 1, 0, 0);
  row(0.0, kBatteryBalance, 2, 0, 0);
  update();
  EXPECT_DOUBLE_EQ(busbar.energy_price->get_value(1, 0), 20.0);
  EXPECT_DOUBLE_EQ(battery.energy_value->get_value(1, 0), -6.0);
  // Energy worth nothing is 0, which the result files write as "0", not
  // "-0".
  EXPECT_FALSE(std::signbit(battery.energy_value->get_value(2, 0)));
}

TEST_F(PowerSystemResults, EnergyMarketsTradeAtTheirBusbarOrArea) {
  create<tarq_busbar>("busbar", "B");
  TARQ_MULTI_MARKET& at_busbar = create<TARQ_MULTI_MARKET>("market", "AtBusbar");
  TARQ_MULTI_MARKET& in_area = create<TARQ_MULTI_MARKET>("market", "InArea");
  relate("market", "AtBusbar", "busbar", "B");
  at_busbar.market_kind = 0;
  in_area.market_kind = 0;
  in_area.prod_area = 2;
  start_program();
  column(5.0, 0.0, kSale, 0, 0, 0, 0);
  column(7.0, 0.0, kBuy, 2, 0, 0, 0);
  column(4.0, 0.0, kSale, 1, 0, 1, 1);
  update();
  EXPECT_EQ(values(*at_busbar.sale), (std::vector<double>{5, 0, 0}));
  EXPECT_EQ(values(*at_busbar.buy), (std::vector<double>{0, 0, 7}));
  EXPECT_EQ(values(*in_area.sale), (std::vector<double>{0, 4, 0}));
}

// An area's load-penalty series is cleared and set from its penalty
// columns; the report lists the first area's series.
TEST_F(PowerSystemResults, AreaLoadPenaltiesAreSetAndReported) {
  sys()->settings->load_penalty_flag = 1;
  TARQ_MULTI_MARKET& market = create<TARQ_MULTI_MARKET>("market", "M");
  market.market_kind = 0;
  market.prod_area = 1;
  auto table = std::make_unique<NetworkAreaTable>();
  table->resize(2);
  table->loads[0] = tarq_test::series({10.0, 10.0, 10.0});
  table->area_numbers[0] = 1;
  table->load_penalties[0] = tarq_test::series({9.0, 9.0, 9.0}, 104);
  sys()->network_areas = std::move(table);
  start_program();
  column(3.0, 0.0, kBusbarPenalty, 1, 0, 0, 1);
  column(0.0, 0.0, kBusbarPenalty, 2, 0, 0, 1);
  row(10.0, kBusbarBalance, 1, 0, 0);
  update();
  EXPECT_EQ(values(*sys()->network_areas->load_penalties[0]), (std::vector<double>{0, 3, 0}));
  EXPECT_EQ(printed(1027), (std::vector<std::string>{"Load penalties are used 1 times. See run.log.\n"}));
  EXPECT_EQ(printed(3235), (std::vector<std::string>{"Load penalty is used at t = 1/3 01:00. Penalty value   3.00 MW\n"}));
  ASSERT_NE(sys()->network_areas->area_prices[0], nullptr);  // made on the first write
  EXPECT_EQ(values(*sys()->network_areas->area_prices[0]), (std::vector<double>{0, 10, 0}));
}

TEST_F(PowerSystemResults, LinesAndContracts) {
  tarq_dc_line& dc = create<tarq_dc_line>("dc_line", "DC");
  tarq_ac_line& ac = create<tarq_ac_line>("ac_line", "AC");
  tarq_contract& contract = create<tarq_contract>("contract", "C");
  probability({1.0, 1.0, 0.5});
  start_program();
  column(8.0, 0.0, kDcFlow, 0, 0, 0, 1);  // forward only
  column(0.5, 0.0, kDcLoss, 0, 0, 0, 1);
  column(8.0, 0.0, kAcFlow, 0, 0, 0, 1);
  column(3.0, 0.0, kAcFlow, 0, 0, 0, 0);
  column(6.0, 0.0, kContractTrade, 1, 0, 0);
  column(2.0, 25.0, kContractRamping, 1, 0, 0, 1);
  update();
  EXPECT_DOUBLE_EQ(dc.flow->get_value(0, 0), 8.0);
  EXPECT_DOUBLE_EQ(dc.forward_loss->get_value(0, 0), 0.5);
  EXPECT_DOUBLE_EQ(ac.flow->get_value(0, 0), 5.0);
  EXPECT_DOUBLE_EQ(contract.trade->get_value(1, 0), 6.0);
  EXPECT_DOUBLE_EQ(contract.ramping_up_penalty->get_value(1, 0), 25.0 * 2.0 * 2.0);
}

// The battery results of the power-system phase, then the whole pass with
// the reserve deliveries of its battery-state phase.
TEST_F(PowerSystemResults, BatteriesWarnOfChargingAndDischargingAtOnce) {
  tarq_battery& battery = create<tarq_battery>("battery", "Bat");
  battery.initial_energy = 4.0;
  probability({1.0, 1.0, 0.5});
  start_program();
  const std::vector<std::pair<double, double>> charge_discharge = {{0.0, 5.0}, {0.001, 0.001}, {2.0, 0.0}};
  for (int t = 0; t < kSteps; ++t) {
    column(10.0 + t, 0.0, kBatteryEnergy, t, 0, 0);
    column(charge_discharge[t].first, 0.0, kBatteryCharge, t, 0, 0);
    column(charge_discharge[t].second, 0.0, kBatteryDischarge, t, 0, 0);
    row(3.0, kBatteryBalance, t, 0, 0);
  }
  ResultPass pass(*sys(), x.data(), pi.data(), 0);
  TARQ_battery_results(pass);
  EXPECT_EQ(values(*battery.net_power_discharge), (std::vector<double>{5, 0, -2}));
  EXPECT_EQ(values(*battery.energy), (std::vector<double>{4, 10, 11, 12}));
  EXPECT_EQ(values(*battery.energy_value), (std::vector<double>{-6, -6, -6}));
  EXPECT_EQ(printed(3338), (std::vector<std::string>{"Simultaneous charging and discharging for battery Bat at timestep "
                                                     "1. Charging 0.001 MW and discharging 0.001 MW.\n"}));
  // Deliveries of an earlier solve are cleared: a type without a column at
  // a step delivers 0 there.
  for (auto* delivery : {&battery.fcr_n_up_delivery, &battery.fcr_n_down_delivery, &battery.fcr_d_up_delivery,
                         &battery.fcr_d_down_delivery, &battery.frr_up_delivery, &battery.frr_down_delivery,
                         &battery.rr_up_delivery, &battery.rr_down_delivery}) {
    for (int t = 0; t < kSteps; ++t) (*delivery)->set_value(t, 0, 9.0);
  }
  column(2.5, 0.0, kBatteryReserveDelivery, 0, 0, 0, 1);
  column(1.0, 0.0, kBatteryReserveDelivery, 1, 0, 0, 6);
  update();
  EXPECT_EQ(values(*battery.fcr_n_down_delivery), (std::vector<double>{2.5, 0, 0}));
  EXPECT_EQ(values(*battery.rr_up_delivery), (std::vector<double>{0, 1, 0}));
  for (auto* delivery : {&battery.fcr_n_up_delivery, &battery.fcr_d_up_delivery, &battery.fcr_d_down_delivery,
                         &battery.frr_up_delivery, &battery.frr_down_delivery, &battery.rr_down_delivery}) {
    EXPECT_EQ(values(**delivery), (std::vector<double>{0, 0, 0}));
  }
}

// A reserve market's obligation penalty is its group's violation until the
// group's own penalty column overwrites it.
TEST_F(PowerSystemResults, ReserveMarketsAndGroups) {
  tarq_reserve_group& group = create<tarq_reserve_group>("reserve_group", "G");
  TARQ_MULTI_MARKET& market = create<TARQ_MULTI_MARKET>("market", "FRR");
  market.market_kind = 5;
  market.reserve_type = 4;
  market.reserve_group = &group;
  start_program();
  const int g = group.group_id;
  column(1.5, 0.0, kReserveSale, 0, 0, 4, g, 0);
  column(0.5, 0.0, kReserveBuy, 0, 0, 4, g, 0);
  column(1.0, 0.0, kObligationPenalty, 0, 0, 4, g, 1);
  column(2.0, 0.0, kObligationPenalty, 0, 0, 4, g, 0);
  column(3.0, 0.0, kObligationPenalty, 1, 0, 4, g, 1);
  column(0.25, 0.0, kReservePenalty, 1, 0, g, 4);
  column(0.75, 0.0, kReserveSlack, 1, 0, g, 4);
  update();
  EXPECT_EQ(values(*market.sale), (std::vector<double>{1.5, 0, 0}));
  EXPECT_EQ(values(*market.buy), (std::vector<double>{0.5, 0, 0}));
  EXPECT_EQ(values(*market.reserve_obligation_penalty), (std::vector<double>{3, 3, 0}));
  EXPECT_EQ(values(*group.frr_up_violation), (std::vector<double>{3, 0.25, 0}));
  EXPECT_EQ(values(*group.frr_up_slack), (std::vector<double>{0, 0.75, 0}));
}

// The average-discharge penalties paid are those of the last solve: every
// solve starts them again, each scenario adds cost x w x value. The costs
// they are paid at are input and stay as given.
TEST_F(PowerSystemResults, DischargeGroupAveragePenaltiesBelongToTheLastSolve) {
  tarq_discharge_group& group = create<tarq_discharge_group>("discharge_group", "D");
  group.min_average_discharge_penalty_cost = 7.5;
  probability({1.0, 1.0, 0.5});
  start_program();
  column(2.0, 10.0, kAverageDischargePenalty, 0, 0, 0, 0, 0, 1);
  column(1.0, 10.0, kAverageDischargePenalty, 1, 0, 0, 0, 0, 1);
  column(4.0, 3.0, kAverageDischargePenalty, 0, 0, 1, 0, 0, 0);
  for (int solve = 0; solve < 2; ++solve) {
    update();
    EXPECT_DOUBLE_EQ(group.max_average_discharge_penalty, 2.0 * 30.0) << solve;
    EXPECT_DOUBLE_EQ(group.min_average_discharge_penalty, 2.0 * 12.0) << solve;
    EXPECT_EQ(group.max_average_discharge_penalty_cost, 1e40) << solve;
    EXPECT_EQ(group.min_average_discharge_penalty_cost, 7.5) << solve;
  }
}

TEST_F(PowerSystemResults, ProductionGroupPenaltiesAtTheLastStep) {
  tarq_production_group& group = create<tarq_production_group>("production_group", "P");
  start_program();
  column(2.0, 15.0, kProductionGroupPenalty, 0, 0, 1);
  column(9.0, 0.0, kProductionGroupSum, 1, 0, 0);
  update();
  EXPECT_EQ(values(*group.energy_penalty_up), (std::vector<double>{0, 0, 30}));
  EXPECT_EQ(values(*group.sum_production), (std::vector<double>{0, 9, 0}));
}

// The optimised cut value against the value of the binding cuts: a
// deviation above 1.0 is reported with its sign.
TEST_F(PowerSystemResults, CutOverviewReportsDeviationsAboveOne) {
  tarq_reservoir& reservoir = create<tarq_reservoir>("reservoir", "R");
  cut_group& group = create<cut_group>("cut_group", "Cuts");
  cut_group& empty = create<cut_group>("cut_group", "Empty");
  group.reservoirs.push_back(&reservoir);
  for (cut_group* g : {&group, &empty}) {
    g->index_up = {-1};
    g->index_down = {-1};
    g->weight_up = {0.0};
    g->weight_down = {0.0};
    g->binding_value_up = {0.0};
    g->binding_value_down = {0.0};
  }
  start_program();
  const int cut = column(1.0, 1.0, kCut, group.index, 1, 0);
  for (const double value : {1.0, -1.0001}) {
    x[static_cast<std::size_t>(cut)] = value;
    update();
  }
  EXPECT_EQ(printed(3000).size(), 2u);
  EXPECT_EQ(printed(3001), (std::vector<std::string>(2, "\nArea number 1\n")));
  EXPECT_EQ(printed(3002), (std::vector<std::string>{"   Alpha = 1.000000\n", "   Alpha = -1.000100\n"}));
  EXPECT_EQ(printed(3003), (std::vector<std::string>(2, "   Restriction no. 0 used\n")));
  EXPECT_EQ(printed(3336), (std::vector<std::string>{"The optimized and post-calculated cut values for cut group Cuts "
                                                     "in scenario 0 deviates by -1.000100.\n"}));
  EXPECT_EQ(printed(3004).size(), 2u);
  EXPECT_DOUBLE_EQ(group.end_value->get_value(kSteps - 1, 0), -1.0001);
  EXPECT_DOUBLE_EQ(group.binding_cut_up->get_value(kSteps - 1, 0), -1.0);
}

// With "print_result" set, every scenario's pass writes the full result
// tables into "result.tmp"; without it none.
std::vector<std::string> power_system_results_tables_written;
int power_system_results_record_tables(tarq_sys* /*system*/, const char* name, bool generator, int s) {
  power_system_results_tables_written.push_back(std::string(name) + (generator ? " units " : " full ") +
                                                std::to_string(s));
  return 0;
}

TEST_F(PowerSystemResults, PrintResultHandsEachScenarioToTheResultTables) {
  RunHooks& hooks = TARQ_run_hooks();
  const auto registered = hooks.print_result_tables;
  hooks.print_result_tables = power_system_results_record_tables;
  power_system_results_tables_written.clear();
  start_program();
  update();
  sys()->settings->print_result = 1;
  update();
  hooks.print_result_tables = registered;
  EXPECT_EQ(power_system_results_tables_written, (std::vector<std::string>{"result.tmp full 0"}));
}

// The bid-group results belong to the pass of the last of several
// scenarios: per step, the group's penalty columns summed over the price
// ranks at scenario row 0. An existing series is kept, a missing one made
// per scenario in MW, and with one scenario every step reads 0.
TEST_F(PowerSystemResults, BidGroupPenaltiesComeWithTheLastOfSeveralScenarios) {
  constexpr int kBidPenalty = 183;
  tarq_bid_group& group = create<tarq_bid_group>("bid_group", "BG");
  create<tarq_bid_group>("bid_group", "Other");
  start_program();
  column(4.0, 0.0, kBidPenalty, 1, 0, 0, 1);
  column(2.0, 0.0, kBidPenalty, 1, 0, 1, 1);
  TARQ_bid_group_penalty_results(sys(), x.data());
  EXPECT_EQ(values(*group.bid_penalty), (std::vector<double>{0, 0, 0}));

  TARQ_get_scenario(sys(), 2);
  group.bid_penalty.reset();
  update(0);
  EXPECT_EQ(group.bid_penalty, nullptr);
  update(1);
  ASSERT_NE(group.bid_penalty, nullptr);
  EXPECT_EQ(values(*group.bid_penalty), (std::vector<double>{0, 4, 0}));
  EXPECT_EQ(group.bid_penalty->y_unit, 104);
  EXPECT_EQ(group.bid_penalty->scenario_count(), 2);
  const TimeSeries* kept = group.bid_penalty.get();

  TARQ_get_scenario(sys(), 3);
  column(3.0, 0.0, kBidPenalty, 1, 1, 0, 1);
  TARQ_bid_group_penalty_results(sys(), x.data());
  EXPECT_EQ(group.bid_penalty.get(), kept);
  EXPECT_EQ(values(*group.bid_penalty), (std::vector<double>{0, 7, 0}));
}

// After the penalties every group's curves are reset and built anew: a
// group left with the reduced column count of an earlier matrix gets all
// its sorted prices back.
TEST_F(PowerSystemResults, BidGroupCurvesAreResetAfterTheLastScenario) {
  tarq_bid_group& group = create<tarq_bid_group>("bid_group", "BG");
  TARQ_get_scenario(sys(), 2);
  group.sorted_prices = {10, 20, 30};
  group.price_dimension = 2;
  group.time_dimension = 3;
  group.reduction_cost = 5.0;
  start_program();
  update(1);
  EXPECT_EQ(group.price_dimension, 3);
  EXPECT_EQ(group.reduction_cost, 0.0);
  EXPECT_EQ(group.point_rows.size(), 3u);
}

}  // namespace
