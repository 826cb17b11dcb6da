// Rows keeping bids rising with the price; see bid_group_lp.h.
#include "objects/market/bid_group_lp.h"

#include <cstddef>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_build_call.h"
#include "objects/market/bid_group_coupling.h"
#include "objects/market/bid_groups.h"
#include "objects/market/markets.h"
#include "records/market/bid_group.h"

namespace {

// Paid per unit by which the cheaper scenario's net production exceeds the dearer one's. The
// column lets the program give way at a high price instead of having no solution.
constexpr double kPenaltyCost = 1e8;
constexpr double kPenaltyUpper = 1e20;
constexpr int kUp = 1;  // the penalty column's direction

int scenario_count(const tarq_sys& system) { return static_cast<int>(system.scenarios.size()); }

// The end is exclusive, so equal start and end count as no period.
bool has_bid_period(const tarq_bid_group& group) {
  return group.bid_start_interval != -1 && group.bid_start_interval < group.bid_end_interval;
}

// Adds `sign` times the columns of a kind of plant p in scenario s at t
// (every generator or pump) to the row.
template <typename Kind>
void add_plant_columns(LpBuilder& lp, int row, Kind kind, int t, int s, int p, double sign) {
  for (const LpQueryView::Record column : lp.query(kind, t, s, p, kLpAny)) {
    // A negative number stands for no column and would not be a valid place in the row.
    if (column.number >= 0) lp.add_element(row, column.number, sign);
  }
}

void add_row(LpBuilder& lp, const tarq_bid_group& group, int t, int k) {
  if (static_cast<std::size_t>(t) >= group.scenario_prices.size()) {
    throw TarqCoreException("The bid group '{:s}' has no scenario prices for time step {:d}", group.name, t);
  }
  // Only the step is checked above. Ranks k and k + 1 rely on the table holding one entry per
  // scenario, as bid_sort_scenario_prices fills it.
  const std::vector<ScenarioPrice>& table = group.scenario_prices[static_cast<std::size_t>(t)];
  const ScenarioPrice& cheaper = table[static_cast<std::size_t>(k)];
  const ScenarioPrice& dearer = table[static_cast<std::size_t>(k) + 1];
  const int row = lp.add(lp_row::kIncreasingGroupProductionVolumes, t, k, group.index);
  lp.set_rhs(row, 0.0);
  // Scenarios that share a price column also share one point of the bid curve, so their volumes
  // are tied by an equation.
  lp.set_sense(row, bid_prices_tie(group, cheaper.price, dearer.price) ? 'E' : 'L');
  // The column must already exist, which is why bid_group_build_lp adds the penalty columns before
  // the rows.
  lp.add_element(row, lp.find(lp_col::kIncreasingBidGroupPenalty, t, k, group.index, kUp), -1.0);
  // If the cheaper scenario produces 40 and pumps 10 while the dearer produces 25, the sum is 40 -
  // 10 - 25 = 5, and the penalty column must be at least 5, at a cost of 5e8.
  for (const ObjectRecord* plant : group.member_records) {
    const int p = TARQ_plant_index(plant);
    add_plant_columns(lp, row, lp_col::kGeneratorProduction, t, cheaper.scenario, p, 1.0);
    add_plant_columns(lp, row, lp_col::kGeneratorProduction, t, dearer.scenario, p, -1.0);
    add_plant_columns(lp, row, lp_col::kPumpProduction, t, cheaper.scenario, p, -1.0);
    add_plant_columns(lp, row, lp_col::kPumpProduction, t, dearer.scenario, p, 1.0);
  }
}

}  // namespace

void bid_group_add_penalty_columns(tarq_sys* system) {
  const int scenarios = scenario_count(*system);
  if (scenarios < 2) return;
  LpBuilder lp(*system);
  for (const auto& group : system->bid_groups) {
    // Without a bid period there is no step to bid at.
    if (group->bid_start_interval < 0) continue;
    for (int t = group->bid_start_interval; t < group->bid_end_interval; ++t) {
      // Ranks are taken in neighbouring pairs: three scenarios give k = 0 and k = 1.
      for (int k = 0; k + 1 < scenarios; ++k) {
        const int column = lp.add(lp_col::kIncreasingBidGroupPenalty, t, k, group->index, kUp);
        lp.set_bounds(column, 0.0, kPenaltyUpper);
        lp.set_cost(column, kPenaltyCost);
      }
    }
  }
}

void bid_group_build_lp(tarq_sys* system) {
  bid_group_add_penalty_columns(system);
  const int scenarios = scenario_count(*system);
  if (scenarios < 2) return;
  LpBuilder lp(*system);
  for (const auto& group : system->bid_groups) {
    if (group->member_records.empty() || !has_bid_period(*group)) continue;
    for (int t = group->bid_start_interval; t < group->bid_end_interval; ++t) {
      for (int k = 0; k + 1 < scenarios; ++k) add_row(lp, *group, t, k);
    }
  }
}

int TARQ_bid_groups_call(const LpBuildCall& call) {
  tarq_sys* system = call.system;
  // Looking at the first group is enough, since bid_group_setup_period gives all groups the same
  // period.
  if (system->bid_groups.empty() || system->bid_groups.front()->bid_start_interval == -1) return 0;
  if (system->test_model == 0) {
    const TARQ_MULTI_MARKET* market = TARQ_first_bidding_energy_market(system);
    // Both orders are needed before the rows: add_row takes its scenario pairs from the sorted
    // table and its ties from the price columns.
    bid_collect_sorted_prices(system, market);
    bid_sort_scenario_prices(system, market);
  }
  bid_group_build_lp(system);
  for (const auto& group : system->bid_groups) {
    if (!group->member_records.empty()) bid_group_report_shared_steps(system, *group);
  }
  return 0;
}
