// The end value of the water left in the reservoirs: the cost of their end
// volume columns, or for reservoirs of a cut group the cut rows the group
// put on them, with the change against the value of the start volume.
#include <array>
#include <cstddef>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "lp/lp_index_registry.h"
#include "objects/cut/water_values.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/cut/cut_group.h"
#include "records/object_ranges.h"
#include "records/objective.h"
#include "records/reservoir/reservoir.h"
#include "results/accounting/objective_breakdown.h"
#include "results/accounting/objective_categories.h"

namespace {

constexpr int kEndVolumeKind = 4;
constexpr int kSegmentedEndVolumeKind = 5;
constexpr int kCutKind = 6;
constexpr int kCutUp = 1;
constexpr int kCutDown = 0;

// One of the two cut sets that bracket a scenario's price level.
struct CutSide {
  int direction;         // the cut column's up-down index
  int set;               // the cut set, -1 none
  double weight;
  double binding_value;  // the right-hand-side shift of the set's cut rows
};

std::array<CutSide, 2> cut_sides(const cut_group& group, int s) {
  const auto at = static_cast<std::size_t>(s);
  if (s < 0 || at >= group.weight_up.size() || at >= group.index_up.size() ||
      at >= group.binding_value_up.size()) {
    return {CutSide{kCutUp, -1, 0.0, 0.0}, CutSide{kCutDown, -1, 0.0, 0.0}};
  }
  return {CutSide{kCutUp, group.index_up[at], group.weight_up[at], group.binding_value_up[at]},
          CutSide{kCutDown, group.index_down[at], group.weight_down[at], group.binding_value_down[at]}};
}

// The reservoir's coefficient in the binding cut of a set at point `point`;
// 0 when the set has no binding cut or the reservoir no such coefficient.
double binding_coefficient(const cut_group& group, const tarq_reservoir& reservoir, int set, int point, int s) {
  const int cut = group.binding_cut(set, point, s).first;
  const XYN* curves = reservoir.water_value_input.get();
  if (cut < 0 || curves == nullptr || set >= curves->size()) return 0.0;
  const std::vector<double>& y = curves->curve(set).y();
  return static_cast<std::size_t>(cut) < y.size() ? y[static_cast<std::size_t>(cut)] : 0.0;
}

// The value of the end volume of a reservoir without a cut group: its
// segmented end-volume columns, else its single end-volume column.
double end_volume_value(tarq_sys* system, const tarq_reservoir& reservoir, const double* x, const double* cost,
                        int s, double w) {
  if (system->lp_index == nullptr) return 0.0;
  const int r = reservoir.reservoir_index;
  const LpQueryView segments(lp_index_query_vars(system, kSegmentedEndVolumeKind, r, s, kLpWildcard, kLpTupleEnd));
  if (!segments.empty()) {
    const std::array<int, 3> pattern{r, s, kLpWildcard};
    return w * TARQ_objective_query_total(system, x, cost, kSegmentedEndVolumeKind, pattern);
  }
  const int column = lp_index_find_var(system, kEndVolumeKind, r, s, kLpTupleEnd);
  return column >= 0 ? w * cost[column] * x[column] : 0.0;
}

// The value of a cut-group reservoir's end storage by the binding cuts of
// the group's two weighted cut sets.
double cut_end_value(const tarq_sys* system, const tarq_reservoir& reservoir, int s) {
  const int steps = system->time_resolution != nullptr ? system->time_resolution->step_count : 0;
  double weighted = 0.0;
  for (const CutSide& side : cut_sides(*reservoir.cuts, s)) {
    if (side.set >= 0) weighted += side.weight * binding_coefficient(*reservoir.cuts, reservoir, side.set, steps, s);
  }
  return -lp_value_or(reservoir.storage.get(), steps, s, 0.0) * weighted;
}

// The cut value of a group and the value of the start volumes by its cuts.
struct GroupCutValue {
  double value = 0.0;
  double start = 0.0;
};

GroupCutValue group_cut_value(const ScenarioAccount& account, const cut_group& group) {
  GroupCutValue result;
  if (account.system->lp_index == nullptr) return result;
  for (const CutSide& side : cut_sides(group, account.s)) {
    if (side.set >= 0) result.start += side.weight * group.binding_cut(side.set, 0, account.s).second;
    const int column = lp_index_find_var(account.system, kCutKind, group.index, side.direction, account.s, kLpTupleEnd);
    if (column >= 0) {
      result.value += (side.binding_value + account.x[column]) * account.cost[column] * account.w;
    }
  }
  return result;
}

}  // namespace

ReservoirEndValue TARQ_reservoir_end_value(tarq_sys* system, const tarq_reservoir& reservoir, const double* x,
                                           const double* cost, int s, double w) {
  ReservoirEndValue result;
  result.end_value = reservoir.cuts != nullptr ? cut_end_value(system, reservoir, s)
                                               : end_volume_value(system, reservoir, x, cost, s, w);
  const double water_value = TARQ_reservoir_water_value(system, &reservoir, s);
  result.change = result.end_value - reservoir_start_volume(reservoir) * -water_value;
  return result;
}

void TARQ_objective_end_values(const ScenarioAccount& account, TARQ_OBJECTIVE& objective) {
  double end_value = 0.0;
  double change = 0.0;
  for (const tarq_reservoir& reservoir : reservoirs_of(account.system)) {
    if (reservoir.cuts != nullptr) continue;  // valued through its group
    const ReservoirEndValue value =
        TARQ_reservoir_end_value(account.system, reservoir, account.x, account.cost, account.s, account.w);
    end_value += value.end_value;
    change += value.change;
  }
  GroupCutValue cuts;
  for (const auto& group : account.system->cut_groups) {
    const GroupCutValue value = group_cut_value(account, *group);
    cuts.value += value.value;
    cuts.start += value.start;
  }
  objective.component_values[TARQ_objective_component_index("rsv_end_value")] = end_value + cuts.value;
  objective.rsv_end_value_relative = change + cuts.value - cuts.start;
}
