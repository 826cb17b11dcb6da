/*
 * Sums network load and contract trade per step into vectors supplied by the caller, and reports
 * the largest production unbalance. The two totals add to what the vectors already hold, so a
 * caller that wants plain totals must pass in zeros; prices are overwritten instead. No vector is
 * resized: each loop ends at the shortest of the time axis, the series and the vector. The
 * unbalance report is also entered in the run hooks during static initialisation, which lets it be
 * called through them.
 */
#include "reports/system_totals.h"

#include <algorithm>
#include <cmath>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "lp/run_hooks.h"
#include "objects/market/markets.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/power_system/network_area_table.h"

namespace {

// Without a time axis this gives 0, which makes the loops bounded by it do nothing.
int steps_of(const tarq_sys* system) { return system->time_resolution ? system->time_resolution->step_count : 0; }

// Adds the series' values of scenario s into `values`, step by step.
void add_series(std::vector<double>& values, const TimeSeries& series, int s, int steps) {
  // With 24 steps, a series of 10 points and a vector of 24, only the first 10 elements change.
  const int n = std::min({steps, series.point_count(), static_cast<int>(values.size())});
  for (int t = 0; t < n; ++t) values[static_cast<std::size_t>(t)] += series.get_value(t, s);
}

// A model without a network area price sells and buys at its first energy
// market's prices: its sale price per step, 0 where none is given.
void copy_market_price(const tarq_sys* system, std::vector<double>& prices, int s, int steps) {
  const TARQ_MULTI_MARKET* market = TARQ_first_energy_market(system);
  // Without an energy market the caller's prices stay as they were, rather than being set to 0.
  if (market == nullptr) return;
  const int n = std::min(steps, static_cast<int>(prices.size()));
  for (int t = 0; t < n; ++t) prices[static_cast<std::size_t>(t)] = lp_value_or(market->sale_price.get(), t, s, 0.0);
}

// The variable exists only for its initialiser, which sets the hook as a side effect;
// `maybe_unused` silences the warning about a value that is not read.
[[maybe_unused]] const bool registered = [] {
  TARQ_run_hooks().report_max_unbalance = TARQ_report_max_unbalance;
  return true;
}();

}  // namespace

int TARQ_total_network_load(tarq_sys* system, std::vector<double>& values, std::vector<double>* prices, int s) {
  const NetworkAreaTable* areas = system->network_areas.get();
  const int steps = steps_of(system);
  if (steps == 0) return 0;
  // The walk ends at the first empty load slot. The null test on the table sits in the condition
  // so that a system without areas can still go on to the price part below.
  for (std::size_t slot = 0; areas != nullptr && slot < areas->loads.size() && areas->loads[slot] != nullptr; ++slot) {
    const TimeSeries& load = *areas->loads[slot];
    const TimeSeries* flags = slot < areas->load_flags.size() ? areas->load_flags[slot].get() : nullptr;
    const int n = std::min({steps, load.point_count(), static_cast<int>(values.size())});
    for (int t = 0; t < n; ++t) {
      // A load counts when it has no flag series or when the step lies past the end of its flags.
      // These tests come first so that the flag is read only at a step it holds: with 5 flag
      // points, step 5 and later count as on.
      const bool flag_on = flags == nullptr || t >= flags->point_count() || series_flag_on(nullptr, flags, t, s);
      if (flag_on) values[static_cast<std::size_t>(t)] += load.get_value(t, s);
    }
  }
  if (prices == nullptr) return 0;
  // Only slot 0 supplies an area price; when it is empty, a price in a later slot is not looked
  // for.
  if (areas == nullptr || areas->area_prices.empty() || areas->area_prices[0] == nullptr) {
    copy_market_price(system, *prices, s, steps);
    return 0;
  }
  const TimeSeries& price = *areas->area_prices[0];
  const int n = std::min({steps, price.point_count(), static_cast<int>(prices->size())});
  // Assigned, not added. Elements past the end of the price series keep the caller's values.
  for (int t = 0; t < n; ++t) (*prices)[static_cast<std::size_t>(t)] = price.get_value(t, s);
  return 0;
}

int TARQ_total_contract_trade(tarq_sys* system, std::vector<double>& values, int s) {
  for (const auto& contract : system->contracts) {
    if (contract->trade) add_series(values, *contract->trade, s, steps_of(system));
  }
  return 0;
}

int TARQ_report_max_unbalance(tarq_sys* system, int s) {
  // Starting from 0 means that 0 is reported when no plant has an unbalance series. Values of -5
  // and 3 give 5, since the sign is dropped.
  double largest = 0.0;
  for (const tarq_plant& plant : plants_of(system)) {
    const TimeSeries* unbalance = plant.prod_unbalance.get();
    if (unbalance == nullptr) continue;
    const int n = std::min(steps_of(system), unbalance->point_count());
    for (int t = 0; t < n; ++t) largest = std::max(largest, std::fabs(unbalance->get_value(t, s)));
  }
  TARQ_mess_print_mess(system, kMessageMaximumUnbalance, largest);
  TARQ_mess_flush(system);
  return 0;
}
