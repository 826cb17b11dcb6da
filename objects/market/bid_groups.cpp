// Bid groups, their preparation and bid curves; see bid_groups.h.
#include "objects/market/bid_groups.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/connections/object_tables.h"
#include "core/connections/relations.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "objects/market/bid_removal_costs.h"
#include "objects/market/markets.h"
#include "objects/naming/named_objects.h"
#include "records/market/bid_group.h"
#include "records/market/bid_price_tolerance.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"

namespace {

// Volumes of one price differing by more than this are reported.
constexpr double kVolumeTolerance = 0.001;

// Without a time resolution there are no steps, and the loops over them do nothing.
int step_count(const tarq_sys& system) {
  return system.time_resolution != nullptr ? system.time_resolution->step_count : 0;
}
int scenario_count(const tarq_sys& system) { return static_cast<int>(system.scenarios.size()); }

double bid_flag(const TARQ_MULTI_MARKET* market, int t) {
  return market != nullptr ? lp_value_or(market->bid_flag.get(), t, 0, 0.0) : 0.0;
}
double sale_price(const TARQ_MULTI_MARKET* market, int t, int s) { return TARQ_bid_sale_price(market, t, s); }

// The cast relies on the members being plant records, which connect and add_default_groups see to.
double group_bid_volume(const tarq_bid_group& group, int t, int s) {
  double volume = 0.0;
  for (const ObjectRecord* record : group.member_records) {
    volume += TARQ_plant_bid_volume(*static_cast<const tarq_plant*>(record->object), t, s);
  }
  return volume;
}

// Empty rows and curves for the group's period.
void empty_curves(tarq_bid_group& group) {
  group.bid_curves = std::make_unique<XYT>(group.time_dimension);
  group.point_rows.assign(static_cast<std::size_t>(std::max(group.time_dimension, 0)), {});
  // Resizing keeps earlier counts; place_results sets each to zero before it counts.
  group.active_points_each_hour.resize(static_cast<std::size_t>(std::max(group.time_dimension, 0)), 0);
  group.reduction_cost = 0.0;
  group.curves_built = false;
}

// Level 0 puts all plants in one group, level 1 gives a group per plant under the plant's name,
// and other levels add none.
void add_default_groups(tarq_sys& system) {
  switch (system.settings->bid_aggregation_level) {
    case 0: {
      tarq_bid_group* group = TARQ_bid_group_create(&system, "system");
      for (ObjectRecord* plant : plant_records(&system)) group->member_records.push_back(plant);
      return;
    }
    case 1:
      for (ObjectRecord* plant : plant_records(&system)) {
        TARQ_bid_group_create(&system, plant->name)->member_records.push_back(plant);
      }
      return;
    default:
      return;
  }
}

// Places every scenario's volume at its price column of one bid step;
// false (after message 3330) when a price is no column.
bool place_results(tarq_sys& system, tarq_bid_group& group, const TARQ_MULTI_MARKET* market, int j) {
  const int t = group.bid_start_interval + j;
  std::vector<BidPoint>& row = group.point_rows[static_cast<std::size_t>(j)];
  // The curves are found by the step of the run, the rows by the offset j from the start of the
  // bid period.
  XY& curve = *group.bid_curves->find_time_index(t);
  int& active = group.active_points_each_hour[static_cast<std::size_t>(j)];
  active = 0;
  for (int s = 0; s < scenario_count(system); ++s) {
    const double p = sale_price(market, t, s);
    const int k = bid_price_column(group.sorted_prices, p);
    if (k < 0) {
      TARQ_mess_print_mess(&system, kMessageBidPriceNotFound, p, s, t);
      return false;
    }
    const double v = group_bid_volume(group, t, s);
    BidPoint& point = row[static_cast<std::size_t>(k)];
    // The first scenario at a price keeps the column. If scenarios 0 and 2 bid 12 and 12.5 at one
    // price, 12 stays and the difference of 0.5 is reported.
    if (point.active != 0) {
      if (std::fabs(v - point.volume) > kVolumeTolerance) {
        TARQ_mess_print_mess(&system, kMessageEqualPriceBidsDiffer, p, t, std::fabs(v - point.volume));
      }
      continue;
    }
    point.active = 1;
    // Counts price columns with a result, not scenarios, as those at one price share a column.
    ++active;
    point.volume = v;
    // The volume stands both in the row and in the curve, so each later change of a point's volume
    // has to be made in both.
    curve.y_values()[static_cast<std::size_t>(k)] = v;
  }
  return true;
}

// Slopes between the points holding results; flat before the first and
// after the last of them.
void set_slopes(std::vector<BidPoint>& row, XY& curve) {
  const int n = static_cast<int>(row.size());
  std::vector<int> active;
  for (int k = 0; k < n; ++k) {
    if (row[static_cast<std::size_t>(k)].active != 0) active.push_back(k);
  }
  if (active.empty()) return;
  const auto point = [&](int k) -> BidPoint& { return row[static_cast<std::size_t>(k)]; };
  const int a = active.front();
  const int z = active.back();
  // The first point takes the volume of the first result with slope 0, and fill_between then
  // carries that level up to the result.
  if (a > 0) {
    point(0).slope = 0.0;
    point(0).volume = point(a).volume;
    curve.y_values()[0] = point(0).volume;
  }
  for (std::size_t i = 0; i + 1 < active.size(); ++i) {
    BidPoint& here = point(active[i]);
    const BidPoint& next = point(active[i + 1]);
    // Columns lie further apart than the price tolerance, so the divisor is not zero. Results of
    // 10 at price 20 and 40 at price 50 give slope 1, and fill_between puts 10 + (30 - 20) * 1 =
    // 20 at price 30.
    here.slope = (next.volume - here.volume) / (next.price - here.price);
  }
  // The last result gets slope 0, so the points after it stay at its volume up to the last one,
  // which is set here because fill_between leaves out both ends.
  if (z < n - 1) {
    point(n - 1).volume = point(z).volume;
    curve.y_values()[static_cast<std::size_t>(n - 1)] = point(n - 1).volume;
    point(z).slope = 0.0;
  }
  point(n - 1).slope = 0.0;
}

// The points between results lie on the straight line from the result
// before them.
void fill_between(std::vector<BidPoint>& row, XY& curve) {
  const int n = static_cast<int>(row.size());
  if (n == 0) return;
  // Needs set_slopes to have run, as the first point must already hold its volume and slope. The
  // copy moves on only at results, so points between them are measured from the result itself.
  BidPoint carried = row.front();
  for (int k = 1; k < n - 1; ++k) {
    BidPoint& point = row[static_cast<std::size_t>(k)];
    if (point.active != 0) {
      carried = point;
      continue;
    }
    point.slope = carried.slope;
    point.volume = carried.volume + (point.price - carried.price) * carried.slope;
    curve.y_values()[static_cast<std::size_t>(k)] = point.volume;
  }
}

}  // namespace

// Production and consumption are each taken less their unbalance: 100 less 5 produced and 20 less
// 2 consumed give 95 - 18 = 77. A missing series counts as zero.
double TARQ_plant_bid_volume(const tarq_plant& plant, int t, int s) {
  return lp_value_or(plant.production.get(), t, s, 0.0) - lp_value_or(plant.prod_unbalance.get(), t, s, 0.0) -
         lp_value_or(plant.consumption.get(), t, s, 0.0) + lp_value_or(plant.cons_unbalance.get(), t, s, 0.0);
}

double TARQ_bid_sale_price(const TARQ_MULTI_MARKET* market, int t, int s) {
  return market != nullptr ? lp_value_or(market->sale_price.get(), t, s, 0.0) : 0.0;
}

// The type name is checked before the cast, which would be wrong for another object. The link is
// kept on both sides, and a plant connected to a second group points to the latter.
bool tarq_bid_group::connect(ObjectRelation& relation) {
  if (relation.to == nullptr || relation.to_type != "plant") return false;
  auto* plant = static_cast<tarq_plant*>(relation.to);
  member_records.push_back(plant->record);
  plant->bid_group = this;
  return true;
}

tarq_bid_group* TARQ_bid_group_create(tarq_sys* system, std::string_view name) {
  return TARQ_find_or_create_named(*system, system->bid_groups, name);
}

tarq_bid_group* TARQ_find_bid_group(const tarq_sys* system, std::string_view name) {
  return TARQ_find_named(system->bid_groups, name);
}

void TARQ_prepare_bid_groups(tarq_sys* system) {
  const TARQ_MULTI_MARKET* market = TARQ_first_bidding_energy_market(system);
  if (market == nullptr) return;
  // Default groups are added only when there are none, and before the period is set up, because
  // that writes to the groups in the list.
  if (system->bid_groups.empty()) add_default_groups(*system);
  if (system->bid_groups.empty()) return;
  bid_group_setup_period(system, market);
}

// Only the first run of flagged steps becomes the period: flags 0, 1, 1, 0, 1 give start 1, end 3
// and two steps.
void bid_group_setup_period(tarq_sys* system, const TARQ_MULTI_MARKET* market) {
  const int steps = step_count(*system);
  int start = -1;
  int end = steps;
  for (int t = 0; t < steps; ++t) {
    const double flag = bid_flag(market, t);
    if (start < 0) {
      if (flag > 0.0) start = t;
    } else if (flag < 1.0) {
      end = t;
      break;
    }
  }
  // Comes before the loop over the groups, which takes the price dimension from the collected
  // columns.
  bid_collect_sorted_prices(system, market);
  bid_sort_scenario_prices(system, market);
  for (const auto& group : system->bid_groups) {
    group->bid_start_interval = start;
    group->bid_end_interval = end;
    group->time_dimension = end - start;
    group->price_dimension = static_cast<int>(group->sorted_prices.size());
    empty_curves(*group);
  }
}

void bid_collect_sorted_prices(tarq_sys* system, const TARQ_MULTI_MARKET* market) {
  std::set<double> prices;
  for (int t = 0; t < step_count(*system); ++t) {
    // Flagged steps after the first run count too, so a column may hold a price that no step of
    // the bid period has.
    if (bid_flag(market, t) < 1.0) continue;
    for (int s = 0; s < scenario_count(*system); ++s) prices.insert(sale_price(market, t, s));
  }
  // Prices within the tolerance of the lowest of them are one column, at
  // that lowest price: every scenario at any of them finds it.
  std::vector<double> columns;
  for (const double price : prices) {
    // The distance is measured from the last column, not the last price. With a tolerance d,
    // prices 10, 10 + 0.8d and 10 + 1.6d give the columns 10 and 10 + 1.6d.
    if (columns.empty() || price - columns.back() > kBidPriceTolerance) columns.push_back(price);
  }
  for (const auto& group : system->bid_groups) group->sorted_prices = columns;
}

// The lowest matching column wins. A price of 10 + 0.8d lies within d of both columns 10 and 10 +
// 1.6d and goes to 10, the one it was merged into.
int bid_price_column(const std::vector<double>& sorted_prices, double price) {
  for (std::size_t k = 0; k < sorted_prices.size(); ++k) {
    if (std::fabs(sorted_prices[k] - price) <= kBidPriceTolerance) return static_cast<int>(k);
  }
  return -1;
}

bool bid_prices_tie(const tarq_bid_group& group, double a, double b) {
  const int column = bid_price_column(group.sorted_prices, a);
  if (column >= 0) return column == bid_price_column(group.sorted_prices, b);
  return std::fabs(a - b) <= kBidPriceTolerance;
}

// The tables cover all steps of the run, not just the bid period, so they are indexed by the step
// itself. The stable sort leaves scenarios of equal price in number order, which keeps the ranks
// the same from one call to the next.
void bid_sort_scenario_prices(tarq_sys* system, const TARQ_MULTI_MARKET* market) {
  std::vector<std::vector<ScenarioPrice>> tables(static_cast<std::size_t>(step_count(*system)));
  for (int t = 0; t < step_count(*system); ++t) {
    std::vector<ScenarioPrice>& table = tables[static_cast<std::size_t>(t)];
    for (int s = 0; s < scenario_count(*system); ++s) table.push_back({sale_price(market, t, s), s});
    std::stable_sort(table.begin(), table.end(),
                     [](const ScenarioPrice& a, const ScenarioPrice& b) { return a.price < b.price; });
  }
  for (const auto& group : system->bid_groups) group->scenario_prices = tables;
}

// Keeps the period, the members and the prices; only the curves, their rows and the reduction cost
// start afresh.
void bid_group_reset_curves(tarq_sys* /*system*/, tarq_bid_group& group) {
  group.price_dimension = static_cast<int>(group.sorted_prices.size());
  empty_curves(group);
}

void bid_group_build_bid_curves(tarq_sys* system, tarq_bid_group& group) {
  const TARQ_MULTI_MARKET* market = TARQ_first_bidding_energy_market(system);
  if (market == nullptr || group.bid_start_interval == -1) return;
  group.curves_built = true;
  // Prices may have been collected again since the dimension was set, so the smaller of the two
  // keeps the range below within the columns.
  const int n = std::min(group.price_dimension, static_cast<int>(group.sorted_prices.size()));
  const int start = group.bid_start_interval;
  const std::vector<double> prices(group.sorted_prices.begin(), group.sorted_prices.begin() + n);
  for (int j = 0; j < group.time_dimension; ++j) {
    std::vector<BidPoint> row(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) row[static_cast<std::size_t>(k)].price = prices[static_cast<std::size_t>(k)];
    // A new row clears the active marks of an earlier build, which would otherwise make
    // place_results pass over its volumes.
    group.point_rows[static_cast<std::size_t>(j)] = std::move(row);
    group.bid_curves->add_at_step(system, std::make_unique<XY>(prices, std::vector<double>(prices.size(), 0.0),
                                                                unit::NOK_MWH, unit::MWH),
                                  start + j);
  }
  for (int j = 0; j < group.time_dimension; ++j) {
    // The slopes and removal costs need the results of all steps, so a price without a column ends
    // the build before either is worked out.
    if (!place_results(*system, group, market, j)) return;
  }
  for (int j = 0; j < group.time_dimension; ++j) {
    std::vector<BidPoint>& row = group.point_rows[static_cast<std::size_t>(j)];
    XY& curve = *group.bid_curves->find_time_index(start + j);
    set_slopes(row, curve);
    fill_between(row, curve);
  }
  // Works along one price column across all the steps, so it waits until the volumes between
  // results are filled in at each of them.
  for (int k = 0; k < n; ++k) bid_removal_costs_of_column(group.point_rows, k);
}

// The caller owns the copy, which is not entered in the system's list. It shares the plant records
// with the group, and the plants go on pointing to the original.
std::unique_ptr<tarq_bid_group> copy_bid_group(const tarq_bid_group& group) {
  auto copy = std::make_unique<tarq_bid_group>(fmt::format("copy_{:s}", group.name));
  copy->index = group.index;
  copy->member_records = group.member_records;
  copy->bid_start_interval = group.bid_start_interval;
  copy->bid_end_interval = group.bid_end_interval;
  copy->time_dimension = group.time_dimension;
  copy->price_dimension = group.price_dimension;
  copy->reduction_cost = group.reduction_cost;
  copy->curves_built = group.curves_built;
  copy->active_points_each_hour = group.active_points_each_hour;
  copy->sorted_prices = group.sorted_prices;
  // The curves and the penalty are held by unique pointers, so the copy needs objects of its own;
  // where the group has none, the copy has none either.
  if (group.bid_curves != nullptr) copy->bid_curves = std::make_unique<XYT>(*group.bid_curves);
  copy->point_rows = group.point_rows;
  copy->scenario_prices = group.scenario_prices;
  if (group.bid_penalty != nullptr) copy->bid_penalty = std::make_unique<TimeSeries>(*group.bid_penalty);
  return copy;
}
