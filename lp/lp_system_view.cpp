// The LP model view over a system object.
#include "lp/lp_system_view.h"

#include <algorithm>
#include <array>
#include <set>

#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_routines.h"
#include "core/time/time_steps.h"
#include "core/values/sy.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "core/values/xyt.h"
#include "records/commitment/commit_group.h"
#include "records/cut/cut_group.h"
#include "records/generator/generator.h"
#include "records/groups/discharge_group.h"
#include "records/market/bid_group.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/reserve/reserve_group.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

// Picks the record table of a hydraulic list. Null means that the list is not kept in a table,
// which is how object_count and object_name know to go on to visit_list.
const ObjectRecordTable* table_of(const tarq_sys& system, LpObjectList list) {
  const ObjectTables& tables = system.object_tables;
  switch (list) {
    case LpObjectList::kReservoir: return &tables.reservoirs;
    case LpObjectList::kPlant: return &tables.plants;
    case LpObjectList::kJunction: return &tables.junctions;
    case LpObjectList::kJunctionGate: return &tables.junction_gates;
    case LpObjectList::kTunnel: return &tables.tunnels;
    case LpObjectList::kGate: return &tables.gates;
    case LpObjectList::kCreekIntake: return &tables.creek_intakes;
    default: return nullptr;
  }
}

// The objects of a newer list as CoreObjects: count and the i-th.
template <typename Visit>
auto visit_list(const tarq_sys& system, LpObjectList list, Visit visit) {
  // The visitor is called with a differently typed list in each case, so it must be generic. The
  // return type is deduced, so each branch has to yield the same type; a new list whose elements
  // break this will not compile.
  switch (list) {
    case LpObjectList::kInterlock: return visit(system.interlock_constraints);
    case LpObjectList::kMarket: return visit(system.markets);
    case LpObjectList::kBusbar: return visit(system.busbars);
    case LpObjectList::kContract: return visit(system.contracts);
    case LpObjectList::kReserveGroup: return visit(system.reserve_groups);
    case LpObjectList::kCommitGroup: return visit(system.commit_groups);
    case LpObjectList::kDischargeGroup: return visit(system.discharge_groups);
    case LpObjectList::kThermalUnit: return visit(system.thermal_units);
    case LpObjectList::kBidGroup: return visit(system.bid_groups);
    case LpObjectList::kRiver: return visit(system.rivers);
    case LpObjectList::kDcLine: return visit(system.dc_lines);
    case LpObjectList::kAcLine: return visit(system.ac_lines);
    case LpObjectList::kBattery: return visit(system.batteries);
    case LpObjectList::kWind: return visit(system.wind_units);
    case LpObjectList::kSolar: return visit(system.solar_units);
    default: {
      // This branch must also return what the visitor returns, so it visits an empty list, for
      // which a count is 0. Any list that table_of handles has to be tested there first.
      static const OwnedList<tarq_busbar> kNone;  // the hydraulic tables are not lists
      return visit(kNone);
    }
  }
}

// The largest value of `count` over the plants of the plant table.
template <typename Count>
int largest_over_plants(const tarq_sys& system, Count count) {
  // A system without plants gives 0. The cast brings the unsigned container sizes to the type that
  // std::max needs on both sides.
  int largest = 0;
  for (const tarq_plant& plant : plants_of(&system)) largest = std::max(largest, static_cast<int>(count(plant)));
  return largest;
}

// Calls visit with the object of every record of a table.
template <typename Object, typename Visit>
void for_each_object(const ObjectRecordTable& table, Visit visit) {
  for (const Object& object : objects_of<const Object>(table)) visit(object);
}

// The ramping window curves and the period start offsets of a reservoir's
// levels and a plant's discharge.
using WindowCurves = std::array<const XYT*, 8>;
using PeriodOffsets = std::array<const SY*, 4>;
// The pointers are borrowed from the reservoir and are null for attributes that are not set, which
// add_window_sizes skips. Their order has no effect, because the values end up in a sorted set.
WindowCurves window_curves(const tarq_reservoir& r) {
  return {r.average_level_rolling_ramping_up.get(), r.average_level_rolling_ramping_down.get(),
          r.limit_level_rolling_ramping_up.get(),   r.limit_level_rolling_ramping_down.get(),
          r.average_level_period_ramping_up.get(),  r.average_level_period_ramping_down.get(),
          r.limit_level_period_ramping_up.get(),    r.limit_level_period_ramping_down.get()};
}
// The plant overload must fill the same eight places as the reservoir one, so that both kinds of
// object go through one collecting function.
WindowCurves window_curves(const tarq_plant& p) {
  return {p.average_discharge_rolling_ramping_up.get(), p.average_discharge_rolling_ramping_down.get(),
          p.limit_discharge_rolling_ramping_up.get(),   p.limit_discharge_rolling_ramping_down.get(),
          p.average_discharge_period_ramping_up.get(),  p.average_discharge_period_ramping_down.get(),
          p.limit_discharge_period_ramping_up.get(),    p.limit_discharge_period_ramping_down.get()};
}
// Only the period ramping attributes have offsets, hence four entries here against eight window
// curves.
PeriodOffsets period_offsets(const tarq_reservoir& r) {
  return {r.average_level_period_ramping_up_offset.get(), r.average_level_period_ramping_down_offset.get(),
          r.limit_level_period_ramping_up_offset.get(), r.limit_level_period_ramping_down_offset.get()};
}
PeriodOffsets period_offsets(const tarq_plant& p) {
  return {p.average_discharge_period_ramping_up_offset.get(), p.average_discharge_period_ramping_down_offset.get(),
          p.limit_discharge_period_ramping_up_offset.get(), p.limit_discharge_period_ramping_down_offset.get()};
}

// Window sizes in whole minutes: the x values of every curve.
void add_window_sizes(const WindowCurves& curves, std::set<int>& sizes) {
  for (const XYT* windows : curves) {
    if (windows == nullptr) continue;
    for (int i = 0; i < windows->size(); ++i) {
      // The cast drops fractions of a minute, so window sizes 60.0 and 60.5 become the single
      // entry 60.
      for (double x : windows->curve_at(i).x()) sizes.insert(static_cast<int>(x));
    }
  }
}

// Offsets in whole minutes from the model start to every key time.
void add_start_offsets(const char* model_start, const PeriodOffsets& offsets, std::set<int>& minutes) {
  for (const SY* keyed : offsets) {
    if (keyed == nullptr) continue;
    for (const std::string& key : keyed->keys()) {
      // Whole minutes are kept here as well, and equal offsets from different attributes or
      // objects merge in the set.
      minutes.insert(static_cast<int>(TIME_timediff(model_start, key.c_str(), unit::MINUTE)));
    }
  }
}

}  // namespace

int SystemModelView::max_generators_per_plant() const {
  return largest_over_plants(system_, [](const tarq_plant& p) { return p.generators.size(); });
}

int SystemModelView::max_pumps_per_plant() const {
  return largest_over_plants(system_, [](const tarq_plant& p) { return p.pumps.size(); });
}

int SystemModelView::max_units_per_plant() const {
  // The sum is taken within each plant, not from the two separate maxima. Plants with 3 generators
  // and 0 pumps, and with 1 generator and 4 pumps, give 5 and not 3 + 4 = 7.
  return largest_over_plants(system_, [](const tarq_plant& p) { return p.generators.size() + p.pumps.size(); });
}

int SystemModelView::max_penstocks_per_plant() const {
  return largest_over_plants(system_, [](const tarq_plant& p) { return p.penstock_loss.size(); });
}

int SystemModelView::max_needle_combinations() const {
  // The lower limit is 1, so a system whose generators have no needle combinations still reports
  // one.
  int largest = 1;
  for (const auto& generator : system_.generators) largest = std::max(largest, generator->num_needle_comb);
  return largest;
}

int SystemModelView::cut_count() const {
  int cuts = 0;
  for (const auto& group : system_.cut_groups) {
    // Groups without a right-hand side curve add nothing. Two groups with 10 and 5 points and a
    // third without a curve give 15.
    if (group->rhs != nullptr && group->rhs->size() > 0) cuts += group->rhs->curve(0).point_count();
  }
  return cuts;
}

std::vector<int> SystemModelView::window_sizes() const {
  // The set provides the ascending order and the absence of duplicates that the interface
  // promises: sizes 60, 30 and 60 come out as 30 and 60.
  std::set<int> sizes;
  const ObjectTables& tables = system_.object_tables;
  for_each_object<tarq_reservoir>(tables.reservoirs,
                                  [&](const tarq_reservoir& r) { add_window_sizes(window_curves(r), sizes); });
  for_each_object<tarq_plant>(tables.plants, [&](const tarq_plant& p) { add_window_sizes(window_curves(p), sizes); });
  return {sizes.begin(), sizes.end()};
}

std::vector<int> SystemModelView::start_time_offsets() const {
  // Offsets are measured from the model start, so without a time axis there is nothing to measure
  // from and the list is empty.
  if (system_.time_resolution == nullptr) return {};
  // This points into the string held by the time resolution, which must stay unchanged until both
  // loops have finished.
  const char* start = system_.time_resolution->start_time.c_str();
  std::set<int> minutes;
  const ObjectTables& tables = system_.object_tables;
  for_each_object<tarq_reservoir>(
      tables.reservoirs, [&](const tarq_reservoir& r) { add_start_offsets(start, period_offsets(r), minutes); });
  for_each_object<tarq_plant>(tables.plants,
                              [&](const tarq_plant& p) { add_start_offsets(start, period_offsets(p), minutes); });
  return {minutes.begin(), minutes.end()};
}

int SystemModelView::tunnel_network_count() const { return static_cast<int>(system_.tunnel_networks.size()); }

namespace {

// The shared range check for the lookups by network number below. They turn its null into an empty
// result.
const TunnelNetwork* network_at(const tarq_sys& system, int network) {
  if (network < 0 || network >= static_cast<int>(system.tunnel_networks.size())) return nullptr;
  return system.tunnel_networks[static_cast<std::size_t>(network)].get();
}

}  // namespace

int SystemModelView::tunnel_network_of_tunnel(int tunnel) const {
  const ObjectRecordTable& table = system_.object_tables.tunnels;
  if (tunnel < 0 || tunnel >= table.count) return -1;
  const ObjectRecord* record = table.slots[static_cast<std::size_t>(tunnel)];
  // A slot may be empty and a record may have no object, so both are tested before the cast.
  if (record == nullptr || record->object == nullptr) return -1;
  // The cast relies on every object in the tunnels table being a tarq_tunnel; the record itself
  // has no typed pointer to check.
  const auto& object = *static_cast<const tarq_tunnel*>(record->object);
  // The network number counts only once the tunnel has been placed; until then the tunnel belongs
  // to no network.
  return object.placed != 0 ? object.network_no : -1;
}

std::string SystemModelView::tunnel_network_node_name(int network, int node) const {
  const TunnelNetwork* net = network_at(system_, network);
  // An unknown network and a node outside its name list both give an empty text.
  if (net == nullptr || node < 0 || node >= static_cast<int>(net->node_names.size())) return {};
  return net->node_names[static_cast<std::size_t>(node)];
}

std::string SystemModelView::tunnel_network_first_tunnel(int network) const {
  const TunnelNetwork* net = network_at(system_, network);
  // The result follows the order of the network's own tunnel list. A network without tunnels gives
  // an empty text.
  return net == nullptr || net->tunnels.empty() ? std::string() : net->tunnels.front()->name;
}

std::vector<std::string> SystemModelView::tunnel_network_open_gates(int network, int state) const {
  const TunnelNetwork* net = network_at(system_, network);
  std::vector<std::string> names;
  if (net == nullptr || state < 0 || state >= static_cast<int>(net->state_openings.size())) return names;
  // Position j refers to the same tunnel in the tunnel list and in the openings of a state, so
  // each state needs an opening for every tunnel. With openings 0, 0.5 and 1 for three tunnels of
  // which only the second is ungated, just the third is named.
  for (std::size_t j = 0; j < net->tunnels.size(); ++j) {
    if (tunnel_is_gated(*net->tunnels[j]) && net->state_openings[static_cast<std::size_t>(state)][j] > 0.0) {
      names.push_back(net->tunnels[j]->name);
    }
  }
  return names;
}

int SystemModelView::object_count(LpObjectList list) const {
  // The tables are tried first, since visit_list would report 0 for the hydraulic lists.
  if (const ObjectRecordTable* table = table_of(system_, list)) return table->count;
  return visit_list(system_, list, [](const auto& objects) { return static_cast<int>(objects.size()); });
}

std::string SystemModelView::object_name(LpObjectList list, int index) const {
  if (const ObjectRecordTable* table = table_of(system_, list)) {
    // The index is used without a range check here and relies on the caller keeping it between 0
    // and the object count.
    const ObjectRecord* record = table->slots[static_cast<std::size_t>(index)];
    // A slot without a record gives an empty name. The lists below have no such test, so their
    // entries must not be null.
    return record != nullptr ? std::string(record->name) : std::string();
  }
  return visit_list(system_, list,
                    [index](const auto& objects) { return objects[static_cast<std::size_t>(index)]->name; });
}

int SystemModelView::time_steps() const {
  // Without a time axis there are 0 steps, so a loop over the steps does nothing.
  return system_.time_resolution != nullptr ? system_.time_resolution->step_count : 0;
}

int SystemModelView::scenarios() const { return system_.n_scenarios; }

std::string SystemModelView::step_start_text(int t) const {
  if (system_.time_resolution == nullptr) return {};
  // The step number becomes an offset from the model start, the offset becomes a date text, and
  // that text is then formatted. The null test above has to come first because there are no steps
  // without a time axis.
  const std::string start = TARQ_offset_time_text(&system_, step_offset(&system_, t));
  return format_date(start.c_str(), "%D/%M %2.2h:%2.2m");
}
