#include "run/construction_pass.h"

#include <algorithm>
#include <set>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_matrix.h"
#include "objects/market/markets.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/power_system/busbar.h"
#include "records/power_system/network_area_table.h"
#include "records/reserve/reserve_group.h"
#include "records/reservoir/reservoir.h"
#include "run/run_capabilities.h"

namespace {

constexpr int kStorageBalanceRow = 0;
constexpr int kEndBalanceRow = 1;
constexpr int kBusbarBalanceRow = 324;
constexpr int kBusbarPenaltyColumn = 215;
constexpr int kSaleColumn = 149;
constexpr int kBuyColumn = 150;
constexpr int kReserveSaleColumn = 151;
constexpr int kReserveBuyColumn = 152;
constexpr int kReserveBusbarRow = 233;
constexpr double kUnbounded = 1e20;

double hours_of_step(const tarq_sys* system, int t) {
  const TimeResolution& axis = *system->time_resolution;
  return step_hours(axis.time_unit, axis.step_lengths[static_cast<std::size_t>(t)]);
}

int step_count(const tarq_sys* system) { return system->time_resolution->step_count; }

// A new column with its cost and bounds and one coefficient in `row`.
void add_column(tarq_sys* system, int column, int row, double coefficient, double cost, double lower, double upper) {
  LpMatrix& matrix = *system->lp_matrix;
  matrix.set_column(column, cost, upper, lower);
  matrix.add_element(row, column, coefficient);
}

double area_load(const tarq_sys* system, int area, int t, int s) {
  const int slot = TARQ_find_area_slot(system->network_areas.get(), area);
  if (slot < 0) return 0.0;
  const NetworkAreaTable& table = *system->network_areas;
  const TimeSeries* load = table.loads[static_cast<std::size_t>(slot)].get();
  const TimeSeries* flags =
      static_cast<std::size_t>(slot) < table.load_flags.size() ? table.load_flags[static_cast<std::size_t>(slot)].get()
                                                               : nullptr;
  if (load == nullptr || !series_flag_on(nullptr, flags, t, s)) return 0.0;
  return get_series_value_raw(load, t, s);
}

void area_balance(tarq_sys* system, int area, int s) {
  const double penalty = system->settings->load_penalty_cost;
  for (int t = 0; t < step_count(system); ++t) {
    const int row = lp_index_get_row(system, kBusbarBalanceRow, t, s, area, kLpTupleEnd);
    system->lp_matrix->set_row_sense(row, 'E');
    system->lp_matrix->set_rhs(row, area_load(system, area, t, s));
    const double cost = hours_of_step(system, t) * penalty;
    add_column(system, lp_index_get_var(system, kBusbarPenaltyColumn, t, s, area, 1, kLpTupleEnd), row, -1.0, cost,
               0.0, kUnbounded);
    add_column(system, lp_index_get_var(system, kBusbarPenaltyColumn, t, s, area, 0, kLpTupleEnd), row, 1.0, cost, 0.0,
               kUnbounded);
  }
}

// The four trade values of a market at one step, each 0 when not given.
struct MarketTrade {
  double max_buy;
  double max_sale;
  double buy_price;
  double sale_price;
};

MarketTrade market_trade(const TARQ_MULTI_MARKET& market, int t, int s, bool unbounded_when_priced) {
  MarketTrade trade{get_series_value(market.max_buy, t, s), get_series_value(market.max_sale, t, s),
                    get_series_value(market.buy_price, t, s) + get_series_value(market.buy_delta, t, s),
                    get_series_value(market.sale_price, t, s) - get_series_value(market.sale_delta, t, s)};
  // An energy market with a price and no quantity limit trades without limit.
  if (unbounded_when_priced && market.max_buy == nullptr && market.buy_price != nullptr) trade.max_buy = kUnbounded;
  if (unbounded_when_priced && market.max_sale == nullptr && market.sale_price != nullptr) trade.max_sale = kUnbounded;
  return trade;
}

// The balance row of an energy market: its busbar's, else its production
// area's (which exists only in a model without busbars; a missing row stops
// the build when the market adds its term).
int market_busbar(const TARQ_MULTI_MARKET& market) {
  return market.busbar != nullptr ? market.busbar->index : market.prod_area - 1;
}

void energy_market(tarq_sys* system, const TARQ_MULTI_MARKET& market, int m, int t, int s) {
  const MarketTrade trade = market_trade(market, t, s, true);
  const double hours = hours_of_step(system, t);
  const int b = market_busbar(market);
  const int row = lp_index_find_row(system, kBusbarBalanceRow, t, s, b, kLpTupleEnd);
  if (trade.max_sale > 0.0) {
    add_column(system, lp_index_get_var(system, kSaleColumn, t, s, b, m, kLpTupleEnd), row, 1.0,
               trade.sale_price * hours, -trade.max_sale, 0.0);
  }
  if (trade.max_buy > 0.0) {
    add_column(system, lp_index_get_var(system, kBuyColumn, t, s, b, m, kLpTupleEnd), row, 1.0,
               trade.buy_price * hours, 0.0, trade.max_buy);
  }
}

// A reserve market trades in the reserve busbar row of its reserve group
// and type, when the reserve group LP made one; its sale and buy columns are
// always added there, missing maxima counting 0. A negative maximum (model
// testing warns of it) trades nothing that way, as for an energy market.
void reserve_market(tarq_sys* system, const TARQ_MULTI_MARKET& market, int m, int t, int s) {
  if (market.reserve_group == nullptr) return;
  const int g = market.reserve_group->group_id;
  const int k = market.reserve_type;
  const int row = lp_index_find_row(system, kReserveBusbarRow, t, s, k, g, kLpTupleEnd);
  if (row < 0) return;
  const MarketTrade trade = market_trade(market, t, s, false);
  const double hours = hours_of_step(system, t);
  add_column(system, lp_index_get_var(system, kReserveSaleColumn, t, s, k, g, m, kLpTupleEnd), row, 1.0,
             trade.sale_price * hours, -std::max(trade.max_sale, 0.0), 0.0);
  add_column(system, lp_index_get_var(system, kReserveBuyColumn, t, s, k, g, m, kLpTupleEnd), row, 1.0,
             trade.buy_price * hours, 0.0, std::max(trade.max_buy, 0.0));
}

const tarq_reservoir* reservoir_at(const tarq_sys* system, int r) {
  const ObjectRecord* record = system->object_tables.reservoirs.slots[static_cast<std::size_t>(r)];
  return record != nullptr ? static_cast<const tarq_reservoir*>(record->object) : nullptr;
}

// The inflow of step t as a volume; 0 when not given or flagged off.
double inflow_volume(const tarq_sys* system, const tarq_reservoir* reservoir, int t, int s) {
  if (reservoir == nullptr || reservoir->inflow == nullptr ||
      !series_flag_on(nullptr, reservoir->inflow_flag.get(), t, s)) {
    return 0.0;
  }
  const TimeResolution& axis = *system->time_resolution;
  return flow_to_volume(axis.time_unit, axis.step_lengths[static_cast<std::size_t>(t)],
                        reservoir->inflow->get_value(t, s));
}

int before_steps(tarq_sys* system, int s) {
  TARQ_reservoir_balance_rows(system, s);
  TARQ_reservoir_start_volume_rhs(system, s);
  int status = 0;
  if (system->busbars.empty()) {
    TARQ_area_balance_rows(system, s);
  } else {
    status = TARQ_worst_status(status, TARQ_run_builder(system, "The busbar LP", -1, s));
  }
  status = TARQ_worst_status(status, TARQ_run_builder(system, "The reserve group LP", -1, s));
  return TARQ_worst_status(status, TARQ_run_builder(system, "The contract LP", -1, s));
}

}  // namespace

void TARQ_reservoir_balance_rows(tarq_sys* system, int s) {
  if (system->time_resolution == nullptr) return;
  LpMatrix& matrix = *system->lp_matrix;
  for (int r = 0; r < system->object_tables.reservoirs.count; ++r) {
    const tarq_reservoir* reservoir = reservoir_at(system, r);
    for (int t = 0; t < step_count(system); ++t) {
      const int row = lp_index_get_row(system, kStorageBalanceRow, t, s, r, kLpTupleEnd);
      matrix.set_row_sense(row, 'E');
      matrix.set_rhs(row, inflow_volume(system, reservoir, t, s));
    }
    const int end = lp_index_get_row(system, kEndBalanceRow, s, r, kLpTupleEnd);
    matrix.set_row_sense(end, 'E');
    matrix.set_rhs(end, 0.0);
  }
}

void TARQ_reservoir_start_volume_rhs(tarq_sys* system, int s) {
  for (const auto& [r, record, reservoir] : entries_of<const tarq_reservoir>(system->object_tables.reservoirs)) {
    const int row = lp_index_find_row(system, kStorageBalanceRow, 0, s, r, kLpTupleEnd);
    if (row < 0) continue;
    system->lp_matrix->add_to_rhs(row, get_series_value(reservoir.storage, 0, s));
  }
}

void TARQ_area_balance_rows(tarq_sys* system, int s) {
  std::set<int> areas_met;
  for (const auto& market : system->markets) {
    if (market->market_kind != kEnergyMarket || !areas_met.insert(market->prod_area).second) continue;
    area_balance(system, market->prod_area - 1, s);
  }
}

void TARQ_market_build_lp(tarq_sys* system, int t, int s) {
  for (std::size_t m = 0; m < system->markets.size(); ++m) {
    const TARQ_MULTI_MARKET& market = *system->markets[m];
    if (market.market_kind == kEnergyMarket) energy_market(system, market, static_cast<int>(m), t, s);
    if (market.market_kind > kEnergyMarket) reserve_market(system, market, static_cast<int>(m), t, s);
  }
}

int TARQ_init_vectors(tarq_sys* system, int iteration, int s) {
  (void)iteration;
  if (system->time_resolution == nullptr)
    return TARQ_mess_set_mess(system, kMessageNoTimeInterval, "TARQ_init_vectors");
  int status = before_steps(system, s);
  for (int t = 0; t < step_count(system); ++t) {
    try {
      status = TARQ_worst_status(status, TARQ_run_stage(system, RunStage::kStep, t, s));
    } catch (...) {
      // A builder that throws (a bound below the other) leaves the step's
      // plants routed through the junction gates, each with the gates'
      // loss factor added to its main waterway: undone, so that the model
      // stays as it was read.
      TARQ_run_builder(system, "The junction gate routing undo", t, s);
      throw;
    }
    if (!system->markets.empty()) TARQ_market_build_lp(system, t, s);
  }
  return TARQ_worst_status(status, TARQ_run_stage(system, RunStage::kAfterSteps, -1, s));
}
