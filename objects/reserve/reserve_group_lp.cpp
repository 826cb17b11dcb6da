/*
 * Turns what each reserve group owes into equality rows over the delivery columns of its
 * generators, pumps and batteries. A type traded in a market takes two passes:
 * TARQ_reserve_busbar_rows makes the row with its penalty pair, and
 * TARQ_reserve_group_obligation_rows later finds it by key and adds the deliveries. For the other
 * types TARQ_reserve_group_build_lp makes row, columns and entries in one go, so the deliveries
 * must exist by then. The passes share nothing but the program itself, and shortfall prices in
 * both come from TARQ_reserve_group_penalty_per_mwh.
 */
#include "objects/reserve/reserve_group_lp.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/generator/unit_reserve_participation.h"
#include "records/generator/generator.h"
#include "records/power_system/battery.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_group.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// Obligations at or below this are nothing to meet.
constexpr double kLeastObligation = 1e-6;

// The penalty series of each reserve family: types 2f and 2f + 1 share
// family f's.
constexpr std::array<std::unique_ptr<TimeSeries> tarq_reserve_group::*, 4> kPenaltySeries{
    &tarq_reserve_group::fcr_n_penalty_cost,
    &tarq_reserve_group::fcr_d_penalty_cost,
    &tarq_reserve_group::frr_penalty_cost,
    &tarq_reserve_group::rr_penalty_cost,
};

// Whether the unit's participation series for (type k, group G) leaves it
// out at (t, s).
bool left_out(const tarq_reserve_unit& unit, int k, int group_id, int t, int s) {
  // Participation is the default: a unit without a series for the type, without one for the group,
  // or without a value at the step stays in. Only a given share below the threshold takes it out.
  const auto of_type = unit.group_participation.find(k);
  if (of_type == unit.group_participation.end()) return false;
  const auto series = of_type->second.find(group_id);
  if (series == of_type->second.end()) return false;
  const std::optional<double> share = lp_given_value(series->second.get(), t, s);
  return share && *share < unit_reserves::kParticipationThreshold;
}

template <typename Member>
const std::vector<Member*>& members_of(const std::map<int, std::vector<Member*>>& lists, int k) {
  // The result is a reference, so the empty list must outlive the call. Using find also leaves the
  // map without a new key when a type has no members.
  static const std::vector<Member*> kNone;
  const auto found = lists.find(k);
  return found != lists.end() ? found->second : kNone;
}

// The existing delivery columns of the group's pump and battery members of
// type k at (t, s), appended in member order, pumps first.
void append_pump_and_battery_deliveries(LpBuilder& lp, const tarq_reserve_group& group, int t, int s, int k,
                                        std::vector<int>& columns) {
  for (const tarq_pump* unit : members_of(group.pump_members, k)) {
    if (left_out(*unit, k, group.group_id, t, s)) continue;
    const int column = lp.find(lp_col::kPumpReserveDelivery, t, s, unit->plant_number, unit->pump_number - 1, k);
    if (column >= 0) columns.push_back(column);
  }
  // Batteries are not tested for participation here; every member with a delivery column at the
  // step counts.
  for (const tarq_battery* unit : members_of(group.battery_members, k)) {
    const int column = lp.find(lp_col::kBatteryReserveDelivery, t, s, unit->index, k);
    if (column >= 0) columns.push_back(column);
  }
}

// The group's own row counts every needle combination a generator has a
// delivery column for, in the registry's order.
std::vector<int> member_deliveries(LpBuilder& lp, const tarq_reserve_group& group, int t, int s, int k) {
  std::vector<int> columns;
  for (const tarq_generator* unit : members_of(group.generator_members, k)) {
    if (left_out(*unit, k, group.group_id, t, s)) continue;
    // A generator without delivery columns at the step gives an empty query and adds nothing.
    for (const LpQueryView::Record found :
         lp.query(lp_col::kReserveGeneratorDelivery, t, s, unit->plant_number, unit->gen_number - 1, kLpAny, k)) {
      columns.push_back(found.number);
    }
  }
  append_pump_and_battery_deliveries(lp, group, t, s, k, columns);
  return columns;
}

// A market-linked row counts a generator's combinations 0 to
// max(1, combinations) - 1 by number.
std::vector<int> market_member_deliveries(LpBuilder& lp, const tarq_reserve_group& group, int t, int s, int k) {
  std::vector<int> columns;
  for (const tarq_generator* unit : members_of(group.generator_members, k)) {
    if (left_out(*unit, k, group.group_id, t, s)) continue;
    const int combinations = unit->num_needle_comb > 1 ? unit->num_needle_comb : 1;
    for (int j = 0; j < combinations; ++j) {
      const int column =
          lp.find(lp_col::kReserveGeneratorDelivery, t, s, unit->plant_number, unit->gen_number - 1, j, k);
      if (column >= 0) columns.push_back(column);
    }
  }
  append_pump_and_battery_deliveries(lp, group, t, s, k, columns);
  return columns;
}

// The distinct reserve types (0-7) of the group's markets, ascending.
std::set<int> market_types(const tarq_reserve_group& group) {
  // The set merges markets of the same type. Markets of types 4, 0 and 4 give 0 and 4, so the
  // busbar pass adds one row per step and type and not two with the same key.
  std::set<int> types;
  for (const TARQ_MULTI_MARKET* market : group.markets) {
    if (reserve_type_valid(market->reserve_type)) types.insert(market->reserve_type);
  }
  return types;
}

}  // namespace

double TARQ_reserve_group_penalty_per_mwh(const tarq_sys& system, const tarq_reserve_group& group, int k, int t,
                                          int s) {
  // The general setting also stands for a type outside 0 to 7, which must not reach the array
  // below.
  double cost = system.settings->reserve_group_penalty_cost;
  if (reserve_type_valid(k)) {
    // Integer division pairs the up and down types: 4 and 5 both give 2, the frr_penalty_cost
    // series.
    const TimeSeries* series = (group.*kPenaltySeries[static_cast<std::size_t>(k / 2)]).get();
    // A point not given is priced like one of 0.
    const std::optional<double> value = lp_given_value(series, t, s);
    if (value && *value != 0.0) cost = *value;
  }
  return cost;
}

double TARQ_reserve_group_series_value(tarq_sys& system, const tarq_reserve_group* group, int k, int t, int s) {
  if (group == nullptr) return 0.0;
  // Turns a price per MWh into one per MW held over the step: 40 per MWh over half an hour gives
  // 20.
  return TARQ_reserve_group_penalty_per_mwh(system, *group, k, t, s) * LpBuilder(system).step_hours(t);
}

void TARQ_reserve_busbar_rows(tarq_sys& system, int s) {
  LpBuilder lp(system);
  for (const auto& group : system.reserve_groups) {
    for (const int k : market_types(*group)) {
      const TimeSeries* obligation = group->obligation_series(k);
      for (int t = 0; t < lp.step_count(); ++t) {
        const std::optional<double> v = lp_given_value(obligation, t, s);
        // A given obligation of 0 still makes a row, unlike in the group's own rows, where it has
        // to exceed kLeastObligation.
        if (!v) continue;
        const int row = lp.add(lp_row::kReserveBusbar, t, s, k, group->group_id);
        lp.set_sense(row, 'E');
        lp.set_rhs(row, *v);
        const double cost = TARQ_reserve_group_series_value(system, group.get(), k, t, s);
        // Both directions carry the same cost, so delivering too much is priced like delivering
        // too little. The group's own row prices its surplus separately.
        lp.add_penalty_pair(lp_col::kReserveObligationPenalty, LpPenalty{row, cost, cost}, t, s, k, group->group_id);
      }
    }
  }
}

void TARQ_reserve_group_obligation_rows(tarq_sys& system, int s) {
  LpBuilder lp(system);
  for (const auto& group : system.reserve_groups) {
    for (const int k : market_types(*group)) {
      for (int t = 0; t < lp.step_count(); ++t) {
        const int row = lp.find(lp_row::kReserveBusbar, t, s, k, group->group_id);
        // The first pass made rows only where the obligation was given. Looking for the row
        // repeats that choice without reading the series again.
        if (row < 0) continue;
        for (const int column : market_member_deliveries(lp, *group, t, s, k)) lp.add_element(row, column, 1.0);
      }
    }
  }
}

void TARQ_reserve_group_build_lp(tarq_sys& system, int s) {
  LpBuilder lp(system);
  for (const auto& group : system.reserve_groups) {
    for (int k = 0; k < kReserveTypeCount; ++k) {
      // A market-traded type already has its obligation in the busbar row; a row here as well
      // would hold and price the same obligation twice.
      if (group->has_market_of_type(k)) continue;
      const TimeSeries* obligation = group->obligation_series(k);
      if (obligation == nullptr) continue;
      for (int t = 0; t < lp.step_count(); ++t) {
        const std::optional<double> v = lp_given_value(obligation, t, s);
        // The threshold is applied here and not in TARQ_reserve_group_sum_row, which makes a row
        // for any given value, 0 included.
        if (!v || *v <= kLeastObligation) continue;
        TARQ_reserve_group_sum_row(system, *group, t, s, k);
      }
    }
  }
}

void TARQ_reserve_group_sum_row(tarq_sys& system, const tarq_reserve_group& group, int t, int s, int k) {
  const std::optional<double> v = lp_given_value(group.obligation_series(k), t, s);
  // Returns before anything is added, so a step without an obligation leaves no empty row or loose
  // column behind.
  if (!v) return;
  LpBuilder lp(system);
  const std::vector<int> deliveries = member_deliveries(lp, group, t, s, k);
  const int g = group.group_id;
  const int row = lp.add(lp_row::kReserveGroupSum, t, s, g, k);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, *v);
  const int shortfall = lp.add(lp_col::kReservePenalty, t, s, g, k);
  // The price already includes the step's hours, unlike the slack cost below, which is multiplied
  // by them on the spot.
  lp.set_column(shortfall, TARQ_reserve_group_series_value(system, &group, k, t, s), kLpInfinity, 0.0);
  lp.add_element(row, shortfall, 1.0);
  // Where no member can deliver (none given, or all stopped at the step) the
  // row holds the shortfall alone: the whole obligation is short, priced and
  // reported, not taken as met.
  if (deliveries.empty()) return;
  // The surplus lets members deliver more than is owed without breaking the equality. With 30
  // owed, deliveries of 22 leave a shortfall of 8, and deliveries of 35 a surplus of 5. Without
  // deliveries there is nothing to exceed the obligation, so the column is left out.
  const int surplus = lp.add(lp_col::kReserveSlack, t, s, g, k);
  lp.set_column(surplus, lp.step_hours(t) * system.settings->reserve_group_slack_cost, kLpInfinity, 0.0);
  lp.add_element(row, surplus, -1.0);
  for (const int column : deliveries) lp.add_element(row, column, 1.0);
}

// This and the two wrappers below unpack the call for the builder of the same name and return 0
// whether or not rows were made.
int TARQ_reserve_busbar_rows(const LpBuildCall& call) {
  TARQ_reserve_busbar_rows(*call.system, call.scenario);
  return 0;
}

int TARQ_reserve_group_obligation_rows(const LpBuildCall& call) {
  TARQ_reserve_group_obligation_rows(*call.system, call.scenario);
  return 0;
}

int TARQ_reserve_group_build_lp(const LpBuildCall& call) {
  TARQ_reserve_group_build_lp(*call.system, call.scenario);
  return 0;
}
