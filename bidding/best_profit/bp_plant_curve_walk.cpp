// The plant's best-profit curve, walked from the running point down to ever
// lower production and price and then up, changing combination where that
// pays and adding its start or stop cost to the commitment cost.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_neighbour_search.h"
#include "bidding/bp_tolerances.h"
#include "bidding/best_profit/bp_work_records.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/market/market.h"

namespace {

constexpr double kNoLowerPrice = -1e20;
constexpr double kNoUpperPrice = 1e20;

enum class Direction { Down, Up };

bool vertical_steps(const tarq_sys* system) {
  return system->settings == nullptr || system->settings->bp_no_vertical_step == 0;
}

BpPoint* list_point(BpPlantStep& step, int combination, int index) {
  if (combination < 0 || combination >= static_cast<int>(step.combinations.size())) return nullptr;
  std::vector<BpPoint>& list = step.combinations[static_cast<std::size_t>(combination)].best_profit_points;
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

// One step of the walk in either direction: the next point within the
// combination, a better one in the neighbouring combination, or in mode 0
// the neighbour's extreme point; a price step where the price changes
// while the production stays.
std::optional<BpPoint> walk_step(const tarq_sys* system, BpPlantStep& step, const BpPoint& p, int mode,
                                 Direction d) {
  const bool down = d == Direction::Down;
  const BpCombination& k = step.combinations.at(static_cast<std::size_t>(p.combination));
  const double switching = down ? k.stop_cost_down : k.start_cost_up;
  const BpPoint* neighbour = list_point(step, p.combination, down ? p.index - 1 : p.index + 1);
  bool price_changed = false;
  bool needle_changed = false;
  BpPoint* s1 = down ? bp_point_below(step, p, mode, price_changed, needle_changed)
                     : bp_point_above(step, p, mode, price_changed, needle_changed);
  BpPoint* chosen = nullptr;
  if (s1 != nullptr) {
    BpPoint* s2 = down ? bp_point_in_lower_combination(step, p, mode, s1->marginal_cost, p.marginal_cost)
                       : bp_point_in_higher_combination(step, p, mode, p.marginal_cost, s1->marginal_cost);
    chosen = (s2 != nullptr && mode != 2) ? s2 : s1;
  } else {
    chosen = down ? bp_point_in_lower_combination(step, p, mode, kNoLowerPrice, p.marginal_cost)
                  : bp_point_in_higher_combination(step, p, mode, p.marginal_cost, kNoUpperPrice);
    if (chosen == nullptr) {
      const bool at_end = down ? p.combination == 0 : p.combination + 1 >= static_cast<int>(step.combinations.size());
      if (mode != 0 || at_end) return std::nullopt;
      chosen = down ? bp_step_to_lower_combination(step, p, switching)
                    : bp_step_to_higher_combination(step, p, switching);
      if (chosen == nullptr) return std::nullopt;
      chosen->marginal_cost = down ? std::min(chosen->marginal_cost, p.marginal_cost)
                                   : std::max(chosen->marginal_cost, p.marginal_cost);
    }
  }
  // A price apart by no more than float noise is the same price: no step.
  const bool price_changes = std::fabs(chosen->marginal_cost - p.marginal_cost) > kBpPriceTolerance;
  const bool price_step = (chosen != neighbour && price_changes) ||
                          (chosen == s1 && price_changed && needle_changed);
  if (vertical_steps(system) && price_step) {
    BpPoint corner = p;
    corner.index = -1;
    corner.marginal_cost = chosen->marginal_cost;
    step.plant_points.push_back(corner);
  }
  BpPoint next = *chosen;
  next.commitment_cost = p.commitment_cost + (chosen->combination != p.combination ? switching : 0.0);
  step.plant_points.push_back(next);
  return next;
}

// The first market's sale price at (t, s), 0 without that series; none
// without a market.
std::optional<double> market_price(const tarq_sys* system, int t, int s) {
  if (system->markets.empty()) return std::nullopt;
  return get_series_value(system->markets.front()->sale_price, t, s);
}

}  // namespace

std::optional<BpPoint> bp_walk_down_step(tarq_sys* system, BpPlantStep& step, const BpPoint& current, int mode) {
  return walk_step(system, step, current, mode, Direction::Down);
}

std::optional<BpPoint> bp_walk_up_step(tarq_sys* system, BpPlantStep& step, const BpPoint& current, int mode) {
  return walk_step(system, step, current, mode, Direction::Up);
}

void bp_walk_plant_curve(tarq_sys* system, ObjectRecord* /*plant_record*/, int t, int s, BpPlantStep& step,
                         const BpPoint& running_point, int mode) {
  // The searches read and change the prices on the combination's own list,
  // so a market reference price goes on the listed running point too.
  BpPoint* listed = list_point(step, running_point.combination, running_point.index);
  const double own_price = running_point.marginal_cost;
  BpPoint start = running_point;
  if (system->settings != nullptr && system->settings->bp_ref_mc_from_market != 0) {
    if (const std::optional<double> price = market_price(system, t, s)) start.marginal_cost = *price;
  }
  if (listed != nullptr) listed->marginal_cost = start.marginal_cost;
  start.commitment_cost = 0.0;
  step.plant_points.push_back(start);
  for (std::optional<BpPoint> p = start; p;) p = bp_walk_down_step(system, step, *p, mode);
  std::reverse(step.plant_points.begin(), step.plant_points.end());
  for (std::optional<BpPoint> p = start; p;) p = bp_walk_up_step(system, step, *p, mode);
  if (listed != nullptr) listed->marginal_cost = own_price;
}
