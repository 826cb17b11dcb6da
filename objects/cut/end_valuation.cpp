// The end-of-horizon valuation; see end_valuation.h.
#include "objects/cut/end_valuation.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "core/connections/linked_slots.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "lp/lp_build_call.h"
#include "objects/cut/cut_groups.h"
#include "objects/cut/energy_conversion.h"
#include "objects/cut/water_values.h"
#include "objects/reservoir/reservoir_lp.h"
#include "objects/river/river_topology.h"
#include "records/cut/cut_group.h"
#include "records/gate/gate.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace {

// Puts the value of water left after the last step into the linear program, as negative costs.
// Reservoirs get an end volume column, valued by their own curve or, when they belong to a cut
// group, by the group's cut rows. Water still in transit and overflow in the last step get costs
// of their own. A separate later step adds the single end water value. The same curve rules are
// repeated outside the program to value a given volume.
constexpr int kCutUp = 1;
constexpr int kCutDown = 0;

int reservoir_index(const tarq_reservoir& reservoir) {
  return reservoir.record != nullptr ? reservoir.record->index : -1;
}

bool full_mode(const tarq_sys* system) { return system->settings->plant_code < 2; }

// ---- End volume and its value ----

// Segment k of a water-value curve of two or more points holds up to
// x[k + 1] - x[k] Mm3 of the end volume (the last one without end), each
// Mm3 worth y[k].
struct EndValueSegment {
  double width;
  double value;
};

// Points (0, 30), (50, 20) and (100, 10) give widths 50, 50 and no limit at values 30, 20 and 10.
// Only differences of x count, so the first segment starts at volume 0 whatever x[0] is.
std::vector<EndValueSegment> end_value_segments(const XY& curve) {
  const int n = curve.point_count();
  std::vector<EndValueSegment> segments;
  for (int k = 0; k < n; ++k) {
    segments.push_back({k < n - 1 ? curve.x()[k + 1] - curve.x()[k] : kLpInfinity, curve.y()[k]});
  }
  return segments;
}

// What the program's segments give a volume: it fills the most valuable
// first (ties in curve order). A volume below 0, which the segments cannot
// hold, is valued on at the first segment filled.
double segments_value(std::vector<EndValueSegment> segments, double volume) {
  std::stable_sort(segments.begin(), segments.end(),
                   [](const EndValueSegment& a, const EndValueSegment& b) { return a.value > b.value; });
  if (volume <= 0.0) return segments.empty() ? 0.0 : volume * segments.front().value;
  double value = 0.0;
  // With those three segments, 120 Mm3 are worth 50 x 30 + 50 x 20 + 20 x 10 = 2700.
  for (const EndValueSegment& segment : segments) {
    const double filled = std::min(volume, segment.width);
    value += filled * segment.value;
    volume -= filled;
    if (volume <= 0.0) break;
  }
  return value;
}

// The row sets the end volume (+1) against its segments (-1), so the value sits on the segments
// and the end volume column itself keeps cost 0.
void segmented_end_value(LpBuilder& lp, const XY& curve, int end_volume, int r, int s) {
  const int sum_row = lp.find_or_add(lp_row::kSumEndVolumeSegment, r, s);
  lp.add_element(sum_row, end_volume, 1.0);
  const std::vector<EndValueSegment> segments = end_value_segments(curve);
  for (int k = 0; k < static_cast<int>(segments.size()); ++k) {
    const int segment = lp.find_or_add(lp_col::kSegmentedEndVolume, r, s, k);
    lp.set_column(segment, -segments[static_cast<std::size_t>(k)].value, segments[static_cast<std::size_t>(k)].width,
                  0.0);
    lp.add_element(sum_row, segment, -1.0);
  }
}

// The single end water value a reservoir may add to its curve's, per Mm3.
double end_water_value_per_mm3(const tarq_reservoir& reservoir) {
  if (!is_given(reservoir.end_water_value)) return 0.0;
  const double value = reservoir.end_water_value;
  // A value per MWh is multiplied by the reservoir's MWh per Mm3: 30 at a factor of 500 gives
  // 15000 per Mm3.
  return reservoir.end_water_value_unit == unit::NOK_MWH ? value * reservoir.energy_conversion_factor : value;
}

// Only the first curve is used. Without curves the global water value applies, one point means a
// flat value, and two or more points need segments.
void reservoir_end_value(LpBuilder& lp, const tarq_reservoir& reservoir, int end_volume, int r, int s) {
  const XYN* curves = reservoir.water_value_input.get();
  if (curves == nullptr || curves->empty()) {
    lp.set_cost(end_volume, -reservoir.calc_global_water_value);
    return;
  }
  const XY& curve = curves->curve(0);
  if (curve.point_count() == 1) {
    lp.set_cost(end_volume, -curve.y()[0]);
  } else if (curve.point_count() >= 2) {
    segmented_end_value(lp, curve, end_volume, r, s);
  }
}

void end_volume(tarq_sys* system, LpBuilder& lp, const tarq_reservoir& reservoir, int s, double penalty) {
  const int r = reservoir_index(reservoir);
  const int storage = lp.find(lp_col::kReservoirStorage, lp.step_count() - 1, s, r);
  const int end_balance = lp.find(lp_row::kReservoirEndBalance, s, r);
  // A reservoir that lacks its last storage column or its end balance row gets no end volume, and
  // later steps must allow for the missing column.
  if (storage < 0 || end_balance < 0) return;
  const int column = lp.find_or_add(lp_col::kEndVolume, r, s);
  // The end volume takes over the bounds of the last storage. Setting the cost to 0 also clears
  // what an earlier build left there.
  lp.set_column(column, 0.0, lp.get_ub(storage), lp.get_lb(storage));
  lp.add_element(end_balance, column, 1.0);
  if (system->settings->disable_rsv_penalties == 0) TARQ_reservoir_penalty_lp(*system, reservoir, s, penalty);
  // Reservoirs in a cut group are valued by the cut rows; a curve value here would count their
  // water twice.
  if (reservoir.cuts == nullptr) reservoir_end_value(lp, reservoir, column, r, s);
}

// ---- Cut rows ----

void cut_rows(LpBuilder& lp, const cut_group& group, int s, int direction) {
  const auto at = static_cast<std::size_t>(s);
  const int set = direction == kCutUp ? group.index_up[at] : group.index_down[at];
  // There is no set on this side when the price lies outside the levels or matches one of them.
  if (set < 0 || at >= group.adjusted_rhs.size() || set >= group.adjusted_rhs[at].size()) return;
  const int cut_column = lp.find_or_add(lp_col::kCut, group.index, direction, s);
  lp.set_column(cut_column, direction == kCutUp ? group.weight_up[at] : group.weight_down[at], kLpInfinity,
                -kLpInfinity);
  const double binding = direction == kCutUp ? group.binding_value_up[at] : group.binding_value_down[at];
  const std::vector<double>& rhs = group.adjusted_rhs[at].curve(set).y();
  for (int i = 0; i < static_cast<int>(rhs.size()); ++i) {
    const int row = lp.find_or_add(lp_row::kCut, group.index, i, direction, s);
    lp.set_sense(row, 'G');
    // Subtracting the last binding value makes the column measure the change since that solution.
    // With -300, coefficient 2 and last volume 150 the right-hand side is -300 + 600 = 300: the
    // column may fall to 0 at volume 150 and to -20 at 160.
    lp.set_rhs(row, rhs[static_cast<std::size_t>(i)] - binding);
    lp.add_element(row, cut_column, 1.0);
    for (const tarq_reservoir* reservoir : group.reservoirs) {
      const int end_volume_column = lp.find(lp_col::kEndVolume, reservoir_index(*reservoir), s);
      if (end_volume_column < 0) continue;
      // The point exists for every reservoir of the group, because making the adjusted right-hand
      // side throws when one lacks it.
      lp.add_element(row, end_volume_column, reservoir->water_value_input->curve(set).y()[static_cast<std::size_t>(i)]);
    }
  }
}

void cut_groups_rows(tarq_sys* system, LpBuilder& lp, int s) {
  if (system->cut_groups.empty()) return;
  // When the groups are first prepared here, the binding values are still 0 and the cut columns
  // carry the full value instead of a change.
  if (!TARQ_cut_groups_weighted(system)) TARQ_cut_groups_prepare(system);
  for (const auto& group : system->cut_groups) {
    if (group->reservoirs.empty() || s >= static_cast<int>(group->weight_up.size())) continue;
    cut_rows(lp, *group, s, kCutUp);
    cut_rows(lp, *group, s, kCutDown);
  }
}

// ---- Water in transit and overflow ----

void delayed_water(tarq_sys* system, LpBuilder& lp, int s) {
  for (const auto& river : system->rivers) {
    const int row = lp.find(lp_row::kRiverSumDelayedWater, s, river->index);
    const int column = lp.find(lp_col::kRiverDelayedWater, s, river->index);
    if (row < 0 || column < 0) continue;
    const tarq_reservoir* below = river_downstream_reservoir(*river);
    // The cost is negative, so water on its way to a reservoir is credited although it arrives
    // after the horizon. A river that ends in no reservoir keeps its cost unchanged.
    if (below != nullptr) lp.set_cost(column, -TARQ_river_delayed_water_value(system, *river, *below, s));
  }
  // The delay rows looked for here have the index one past the last step, for water that reaches
  // the reservoir after the horizon.
  const int after_last = lp.step_count();
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
    const int r = reservoir_index(reservoir);
    const int row = lp.find(lp_row::kReservoirTimeDelay, after_last, s, r);
    if (row < 0) continue;
    const int column = lp.find_or_add(lp_col::kReservoirSumTimeDelay, after_last, s, r);
    lp.set_column(column, -TARQ_reservoir_delay_water_value(system, &reservoir, s), kLpInfinity, 0.0);
    lp.add_element(row, column, 1.0);
  }
}

// Without spill gates a reservoir overflows into the rivers whose flow
// follows its level (an up-head curve or a bed section): the largest water
// value of the reservoirs they end in, 0 without any.
double overflow_river_value_below(tarq_sys* system, const tarq_reservoir& reservoir) {
  double largest = 0.0;
  for (const tarq_river* river : reservoir.outgoing_rivers) {
    const bool follows_level = (river->up_head_flow_curve != nullptr && !river->up_head_flow_curve->empty()) ||
                               river->width_depth_curve != nullptr;
    tarq_reservoir* below = follows_level ? river_downstream_reservoir(*river) : nullptr;
    if (below != nullptr) largest = std::max(largest, TARQ_reservoir_water_value(system, below, 0));
  }
  return largest;
}

// The largest water value below the reservoir's spill gates (a gate that
// leads to no reservoir counts 0).
double spill_value_below(tarq_sys* system, const tarq_reservoir& reservoir) {
  if (reservoir.record == nullptr) return overflow_river_value_below(system, reservoir);
  double largest = 0.0;
  bool has_spill_gate = false;
  for (const ObjectRecord* gate : TARQ_linked_outputs(*reservoir.record)) {
    // Only gates of special type 1 count as spill gates.
    if (gate->kind != HKW_GATE || static_cast<const tarq_gate*>(gate->object)->special_type != 1) continue;
    has_spill_gate = true;
    const ObjectRecord* below = gate->outputs[0];
    if (below != nullptr && below->kind == HKW_RESERVOIR) {
      largest = std::max(largest, TARQ_reservoir_water_value(system, static_cast<tarq_reservoir*>(below->object), 0));
    }
  }
  // The rivers are asked only when there is no spill gate at all; a gate that leads to no
  // reservoir still keeps the result at 0.
  if (!has_spill_gate) return overflow_river_value_below(system, reservoir);
  return largest;
}

// Whether one of the curves has more than one point.
bool has_curve_of_points(const XYN* curves) {
  for (int k = 0; curves != nullptr && k < curves->size(); ++k) {
    if (curves->curve(k).point_count() > 1) return true;
  }
  return false;
}

void overflow_values(tarq_sys* system, LpBuilder& lp, int s) {
  const int last = lp.step_count() - 1;
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
    // Reservoirs with cuts or with a curve of several points keep their overflow cost as it is, as
    // they have no single water value to compare.
    if (reservoir.cuts != nullptr) continue;
    if (has_curve_of_points(reservoir.water_value_input.get())) continue;
    const int column = lp.find(lp_col::kVolumeOverLimit, last, s, reservoir_index(reservoir));
    if (column < 0) continue;
    const double own = TARQ_reservoir_water_value(system, &reservoir, s);
    // Overflow costs what the water loses on its way down: 50 here and 30 below give 20. If the
    // water is worth more below, the cost is 0, so that overflow is never rewarded.
    lp.set_cost(column, std::max(0.0, own - spill_value_below(system, reservoir)));
  }
}

}  // namespace

double TARQ_end_valuation_penalty(tarq_sys* system, int s) {
  const double highest = TARQ_highest_water_value(system);
  const double cost = system->settings->rsv_penalty_cost;
  // At a cost of 500, a highest value of 50 leaves the cost at 500, while 60 raises the penalty to
  // 600.
  if (10.0 * highest <= cost) return cost;
  // These conditions limit the warning to one iteration and the first scenario; the penalty
  // returned is the same with or without it.
  if (system->iterations_done == 1 && full_mode(system) && s == 0 && system->settings->disable_rsv_penalties == 0) {
    const std::string text = fmt::format(
        "The reservoir penalty cost ({:.2f} currency/Mm3) is lower than 10 times the highest water value coefficient "
        "in the system ({:.2f} currency/Mm3). The penalty cost is set to 10 times the value of this coefficient for "
        "safety.",
        cost, highest);
    TARQ_mess_print_mess(system, kMessageDiagnosisWarningText, text.c_str());
  }
  return 10.0 * highest;
}

void TARQ_end_valuation_build(tarq_sys* system, int s) {
  LpBuilder lp(*system);
  const double penalty = TARQ_end_valuation_penalty(system, s);
  // The end volumes must come first, because the cut rows look up their columns and leave out a
  // reservoir that has none.
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) end_volume(system, lp, reservoir, s, penalty);
  cut_groups_rows(system, lp, s);
  delayed_water(system, lp, s);
  overflow_values(system, lp, s);
}

// Must run after the build, which sets the end volume costs anew and would wipe out this addition.
// Since the value is added, a second run without a build in between would count it twice.
void TARQ_reservoir_end_value_cost(tarq_sys* system, int s) {
  LpBuilder lp(*system);
  for (const tarq_reservoir& reservoir : reservoirs_of(system)) {
    if (!is_given(reservoir.end_water_value)) continue;
    const int column = lp.find(lp_col::kEndVolume, reservoir_index(reservoir), s);
    if (column < 0) continue;
    lp.add_to_cost(column, -end_water_value_per_mm3(reservoir));
  }
}

// Follows the program's own valuation: the single end water value is added on top of the curve,
// the flat value or the global one. For a reservoir in a cut group only that single value is
// returned, as the cuts value the group as a whole.
double TARQ_reservoir_end_volume_value(const tarq_reservoir& reservoir, double volume) {
  double value = end_water_value_per_mm3(reservoir) * volume;
  if (reservoir.cuts != nullptr) return value;
  const XYN* curves = reservoir.water_value_input.get();
  if (curves == nullptr || curves->empty()) return value + reservoir.calc_global_water_value * volume;
  const XY& curve = curves->curve(0);
  if (curve.point_count() == 1) return value + curve.y()[0] * volume;
  if (curve.point_count() >= 2) value += segments_value(end_value_segments(curve), volume);
  return value;
}

double TARQ_river_delayed_water_value(const tarq_sys* system, const tarq_river& river, const tarq_reservoir& below,
                                      int s) {
  // A positive value given for the river replaces everything else. Otherwise the value of the
  // reservoir below is raised by the river's energy value: 1000 plus 2 x 500 gives 2000 per Mm3.
  if (river.delayed_water_value > 0.0) return river.delayed_water_value;
  double value = TARQ_reservoir_delay_water_value(system, &below, s);
  if (river.delayed_water_energy_value > 0.0) value += river.delayed_water_energy_value * below.energy_conversion_factor;
  return value;
}

int TARQ_convert_energy_values_lp(const LpBuildCall& call) {
  TARQ_convert_energy_values(call.system);
  return 0;
}

int TARQ_end_valuation_lp(const LpBuildCall& call) {
  TARQ_end_valuation_build(call.system, call.scenario);
  return 0;
}

int TARQ_reservoir_end_value_cost_lp(const LpBuildCall& call) {
  TARQ_reservoir_end_value_cost(call.system, call.scenario);
  return 0;
}
