/*
 * Builds the linear program terms of gates whose flow is not an ordinary discharge decision. For
 * deltameter gates, a pass over all gates at each step stores a linearisation per gate and opens a
 * flow row, and the discharge step later reads both, so the pass has to come first. Spill is tied
 * by an equality to the volume a reservoir holds over its limit and priced either at one cost or
 * by segments. Peak flow spans the whole horizon and reads the discharge columns, so it comes
 * after the steps. Discharge and spill columns hold the change from the last known flow, which is
 * why that flow keeps appearing in bounds and right sides.
 */
#include "objects/gate/gate_special_lp.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/curve_helpers.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/gate/gate_capacity.h"
#include "objects/gate/gate_lp.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "records/gate/deltameter_linearisation.h"
#include "records/gate/gate.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr int kMaximum = 2;
constexpr int kSpillGate = 1;
constexpr int kBypassGate = 2;
constexpr double kCapacityNotGiven = 100000.0;  // the default `max_discharge`
constexpr double kSmallestSpillLimit = 0.1;     // m3/s; a hard limit below it closes the spill
constexpr double kSlackLevelGap = 0.01;         // m between the lowest levels that asks for a slack

int gate_index(const tarq_gate& gate) { return gate.record->index; }

bool has_level_curve(const tarq_reservoir* reservoir) {
  // Two points are the least that give the curve a slope, which curve_slope needs.
  return reservoir != nullptr && reservoir->vol_head != nullptr && reservoir->vol_head->point_count() >= 2;
}

// A deltameter gate reads the level-volume curves of both reservoirs.
void check_deltameter_gates(const tarq_sys& system) {
  for (const ObjectRecord* record : gate_records(&system)) {
    if (!TARQ_gate_is_deltameter(record)) continue;
    const tarq_gate& gate = *TARQ_gate_of(record);
    if (!has_level_curve(gate_reservoir_above(gate)) || !has_level_curve(gate_reservoir_below(gate))) {
      throw TarqCoreException(
          "Gate {:s} has discharge functions against the level difference and needs reservoirs with a vol_head "
          "curve above and below it",
          gate.name);
    }
  }
}

// d(level)/d(volume) of the reservoir's level-volume curve at volume v.
double curve_slope(const tarq_reservoir& reservoir, double v) {
  const XY& curve = *reservoir.vol_head;
  const int n = curve.point_count();
  // The fractional index tells which segment v lies in, and the slope is then read at that same
  // place on the curve.
  const double f = TARQ_fractional_index(n, curve.x().data(), v);
  return TARQ_slope_at_fractional_index(curve.x().data(), curve.y().data(), n, f);
}

std::vector<const XY*> curve_list(const tarq_gate& gate) {
  std::vector<const XY*> curves;
  const XYN& functions = *gate.function_set->discharge_functions;
  // The list borrows pointers into the gate's function set, so it is valid only as long as that
  // set stays unchanged.
  for (int i = 0; i < functions.size(); ++i) curves.push_back(&functions.curve(i));
  return curves;
}

// The spill gate's capacity at (t, s) as a volume; none when a hard limit
// below 0.1 m3/s closes it.
std::optional<double> spill_limit(LpBuilder& lp, tarq_sys& system, const tarq_gate& gate, int t, int s) {
  // The gate's own capacity is the bound where no max_flow applies at this step.
  double capacity = TARQ_gate_max_capacity(system, gate);
  if (const std::optional<double> max_flow = gate_value(gate.max_flow, gate.max_flow_flag, t, s)) {
    // Without an active penalty max_flow is a hard bound and replaces the capacity, even when it
    // is the larger of the two.
    if (!gate_penalty_active(system, gate, kMaximum, t, s)) {
      capacity = *max_flow;
      if (capacity < kSmallestSpillLimit) return std::nullopt;
    } else {
      // With the penalty active max_flow does not bound the column; the penalty rows handle it
      // instead. The capacity is widened tenfold when max_discharge was left at its default. Note
      // that this function adds rows besides returning a number, so it should be called once per
      // step.
      if (gate.max_discharge == kCapacityNotGiven) capacity *= 10.0;
      TARQ_gate_q_penalty_rows(system, gate, t, s);
    }
  }
  return lp.flow_to_volume(t, capacity);
}

// The gate's discharge columns at (t, s) that its flow is the point plus.
std::vector<int> discharge_columns(const LpBuilder& lp, const tarq_gate& gate, int t, int s) {
  std::vector<int> columns;
  const int g = gate_index(gate);
  if (gate.special_type == kSpillGate) {
    const int spill = lp.find(lp_col::kGateSpillDischarge, t, s, g);
    // The spill column is missing when the overflow step returned early, for example for a closed
    // gate; the list is then empty.
    if (spill >= 0) columns.push_back(spill);
    return columns;
  }
  const auto kind = gate.special_type == kBypassGate ? lp_col::kBypassDischarge : lp_col::kGateDischarge;
  for (const auto entry : lp.query(kind, t, s, g, kLpAny)) columns.push_back(entry.number);
  return columns;
}

void peak_flow(LpBuilder& lp, const tarq_gate& gate, int s) {
  const XY& curve = *gate.peak_flow_cost_curve;
  const int g = gate_index(gate);
  const int n = curve.point_count();
  // One peak column serves the whole scenario. Each step's row keeps it at or above that step's
  // flow, and the segment prices pull it down onto the highest one.
  const int peak = lp.find_or_add(lp_col::kGatePeakFlow, s, g);
  lp.set_column(peak, 0.0, kLpInfinity, 0.0);
  const int sum = lp.add(lp_row::kGatePeakFlowSum, s, g);
  lp.set_sense(sum, 'E');
  lp.set_rhs(sum, 0.0);
  lp.add_element(sum, peak, 1.0);
  for (int k = 0; k < n; ++k) {
    const int segment = lp.find_or_add(lp_col::kGatePeakFlowSegment, s, g, k);
    // With curve points at 0, 50 and 80 the widths are 50, 30 and unbounded, so a peak of 60 costs
    // 50 times the first price plus 10 times the second. The prices should rise along the curve,
    // or the solver would fill a later, cheaper segment first.
    const double width = k < n - 1 ? curve.x()[k + 1] - curve.x()[k] : kLpInfinity;
    lp.set_column(segment, curve.y()[k], width, 0.0);
    lp.add_element(sum, segment, -1.0);
  }
  for (int t = 0; t < lp.step_count(); ++t) {
    const std::vector<int> columns = discharge_columns(lp, gate, t, s);
    // A step without discharge columns puts no demand on the peak.
    if (columns.empty()) continue;
    const int row = lp.add(lp_row::kGatePeakFlowLb, t, s, g);
    lp.set_sense(row, 'G');
    lp.set_rhs(row, gate_discharge(gate, t, s));
    lp.add_element(row, peak, 1.0);
    // The row reads peak - c * sum Q >= d: with a previous discharge d of 40 and a change worth 5,
    // the peak must be at least 45.
    for (const int column : columns) lp.add_element(row, column, -lp.volume_to_flow(t, 1.0));
  }
}

}  // namespace

DeltameterLinearisation* TARQ_alloc_deltameter_records(tarq_sys& system, int n) {
  // A negative n counts as 0. Pointers to earlier records are no longer valid after this.
  system.deltameter_records.assign(static_cast<std::size_t>(std::max(n, 0)), DeltameterLinearisation{});
  return system.deltameter_records.data();
}

DeltameterLinearisation* TARQ_deltameter_record(tarq_sys& system, int gate_index) {
  if (gate_index < 0 || gate_index >= static_cast<int>(system.deltameter_records.size())) return nullptr;
  return &system.deltameter_records[static_cast<std::size_t>(gate_index)];
}

void TARQ_gate_deltameter_linearise(const tarq_gate& gate, int t, int s, DeltameterLinearisation& record) {
  // Both reservoirs and their level curves are used without a test here; check_deltameter_gates
  // has vouched for them at step 0.
  const tarq_reservoir& above = *gate_reservoir_above(gate);
  const tarq_reservoir& below = *gate_reservoir_below(gate);
  const double v1 = gate_storage(above, t, s);
  const double v2 = gate_storage(below, t, s);
  const double h1 = reservoir_level_from_volume(above, v1);
  const double h2 = reservoir_level_from_volume(below, v2);
  const std::vector<const XY*> curves = curve_list(gate);
  double d_reference = 0.0;
  double slope = 0.0;
  int found = 0;
  // The curves are read at the level difference below minus above, which is negative when the
  // water stands higher upstream. The reference is the upper level less the reservoir's
  // adjustment.
  const double flow = TARQ_interpolate_curve_list(curves.data(), static_cast<int>(curves.size()), &d_reference, &slope,
                                                  &found, h1 - reservoir_adjustment(above), h2 - h1, true);
  // Away from equal levels the secant through zero flow keeps the
  // linearisation on the right side of the curve.
  if (h1 != h2) slope = flow / (h2 - h1);
  record.is_deltameter = 1;
  record.upstream_volume = v1;
  record.downstream_volume = v2;
  record.flow = flow;
  // The chain rule turns flow per metre into flow per volume. With levels 102 above and 100 below
  // and a flow of 30, the slope is 30 / -2 = -15; a level curve rising 0.1 per unit of volume
  // above gives 1.5. More water above raises the flow, and more water below lowers it.
  record.upstream_coefficient = -slope * curve_slope(above, v1);
  record.downstream_coefficient = slope * curve_slope(below, v2);
}

void TARQ_gate_deltameter_lp(tarq_sys& system, int t, int s) {
  const ObjectRecordTable& gates = system.object_tables.gates;
  // The reservoirs are checked at step 0 only, so the steps have to start there.
  if (t == 0) {
    check_deltameter_gates(system);
    TARQ_alloc_deltameter_records(system, gates.count);
  } else if (static_cast<int>(system.deltameter_records.size()) < gates.count) {
    // Gates may have been added since step 0. Growing the list can move the records, so a pointer
    // to one should not be kept from step to step.
    system.deltameter_records.resize(static_cast<std::size_t>(gates.count), DeltameterLinearisation{});
  }
  LpBuilder lp(system);
  for (int g = 0; g < gates.count; ++g) {
    const ObjectRecord* record = gates.slots[static_cast<std::size_t>(g)];
    DeltameterLinearisation& linearisation = *TARQ_deltameter_record(system, g);
    if (!TARQ_gate_is_deltameter(record)) {
      // There is one record per gate, not per step, so the mark is cleared here; otherwise a gate
      // that is no longer a deltameter would still pass as linearised.
      linearisation.is_deltameter = 0;
      continue;
    }
    TARQ_gate_deltameter_linearise(*TARQ_gate_of(record), t, s, linearisation);
    const int row = lp.add(lp_row::kGateFlow, t, s, g);
    lp.set_sense(row, 'E');
    // The right side is minus each coefficient times the storage it was taken at. With
    // coefficients 1.5 above and -1 below, storages 40 and 20 and a conversion factor of 1, it is
    // 20 - 60 = -40.
    lp.set_rhs(row, lp.flow_to_volume(t, -linearisation.downstream_coefficient) * linearisation.downstream_volume +
                        lp.flow_to_volume(t, -linearisation.upstream_coefficient) * linearisation.upstream_volume);
  }
}

void TARQ_gate_deltameter_discharge_lp(tarq_sys& system, tarq_gate& gate, const GateArrivals& arrivals, int t, int s) {
  LpBuilder lp(system);
  const int g = gate_index(gate);
  const DeltameterLinearisation* linearisation = TARQ_deltameter_record(system, g);
  // Only the flow from the pass at this same step is usable, because the next pass overwrites the
  // record.
  if (linearisation == nullptr || linearisation->is_deltameter == 0) {
    throw TarqCoreException("Gate {:s} has not been linearised at step {:d}", gate.name, t);
  }
  gate_store_discharge(system, gate, t, s, linearisation->flow);
  const double point = lp.flow_to_volume(t, linearisation->flow);
  const int row = lp.find(lp_row::kGateFlow, t, s, g);
  const int column = lp.add(lp_col::kGateDischarge, t, s, g, 0);
  // The column is free in both directions, as the change from the linearised flow may be negative.
  lp.set_column(column, 0.0, kLpInfinity, -kLpInfinity);
  lp.set_ref_value(column, point);
  lp.add_element(row, column, 1.0);
  gate_column_terms(lp, arrivals, column);
  // The column carries only the change, so the linearised volume itself enters the arrival rows as
  // a constant.
  gate_point_terms(lp, arrivals, point);
  const double upper_lrl = reservoir_lrl(*gate_reservoir_above(gate));
  const double lower_lrl = reservoir_lrl(*gate_reservoir_below(gate));
  if (gate.add_slack == 0 || std::abs(upper_lrl - lower_lrl) < kSlackLevelGap) return;
  const int slack = lp.add(lp_col::kGateSlack, t, s, g);
  // The slack gets cheaper along the horizon: of 24 steps, step 0 pays the full coefficient and
  // step 12 pays 0.75 of it.
  const double share = 1.0 - 0.5 * t / lp.step_count();
  lp.set_column(slack, share * system.settings->slack_coeff, kLpInfinity, 0.0);
  // The sign follows which reservoir has the higher lowest level, so the slack, never negative,
  // works in one direction only.
  lp.add_element(row, slack, upper_lrl >= lower_lrl ? 1.0 : -1.0);
}

double gate_spill_cost(const tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  const tarq_global_settings& settings = *system.settings;
  const double cost =
      lp_value_or(reservoir.overflow_cost.get(), t, s, settings.overflow_cost, reservoir.overflow_cost_flag.get());
  return spill_cost_at_step(system, t, cost);
}

void TARQ_gate_overflow_lp(tarq_sys& system, const ObjectRecord* reservoir_record, const ObjectRecord* gate_record,
                           int t, int s) {
  const tarq_reservoir& reservoir = reservoir_of_record(reservoir_record);
  tarq_gate& gate = gate_of_record(gate_record);
  if (reservoir.flow_descr == nullptr || reservoir.flow_descr->point_count() < 2) return;
  LpBuilder lp(system);
  const double point = lp.flow_to_volume(t, gate_discharge(gate, t, s));
  const std::optional<double> limit = spill_limit(lp, system, gate, t, s);
  if (!limit) return;
  const XY& flows = *reservoir.flow_descr;
  const double va = reservoir_volume_from_level(reservoir, flows.x()[0], true);
  const double vb = reservoir_volume_from_level(reservoir, flows.x()[1], true);
  const double fa = lp.flow_to_volume(t, flows.y()[0]);
  const double fb = lp.flow_to_volume(t, flows.y()[1]);
  const int g = gate_index(gate);
  const int spill = lp.add(lp_col::kGateSpillDischarge, t, s, g);
  // The bounds keep the total spill between 0 and the limit: with a point of 3 and a limit of 10
  // the column runs from -3 to 7.
  lp.set_column(spill, 0.0, *limit - point, -point);
  lp.set_ref_value(spill, point);
  if (gate.spill_cost_curve == nullptr || gate.spill_cost_curve->empty()) {
    lp.set_cost(spill, gate_spill_cost(system, reservoir, t, s) + gate_fee(gate, t, s));
  } else {
    // The segments carry the whole price here, fee included, so the spill column itself gets no
    // cost.
    TARQ_gate_spill_segments(system, gate, spill, point, t, s, *limit);
  }
  const int relation = lp.add(lp_row::kGateSpillVolumeOverLimitRelation, t, s, g);
  lp.set_sense(relation, 'E');
  lp.set_rhs(relation, point);
  lp.add_element(relation, spill, -1.0);
  // The row says point + spill = slope * volume over the limit. If the flow volume rises by 2
  // while the storage rises by 4, the slope is 0.5; 6 over the limit then means a total of 3, and
  // with a point of 1 the column is 2. The over-limit column is looked up, not made, so the
  // reservoir must have added it before.
  lp.add_element(relation, lp.find(lp_col::kVolumeOverLimit, t, s, reservoir.reservoir_index), (fb - fa) / (vb - va));
  const int max_row = lp.find(lp_row::kGateMaximumDischarge, t, s, g);
  if (max_row >= 0) {
    // The point is taken off the limit because the spill column holds only the change.
    lp.set_rhs(max_row, lp.flow_to_volume(t, lp_value_or(gate.max_flow.get(), t, s, 0.0)) - point);
    lp.add_element(max_row, spill, 1.0);
  }
  const GateArrivals arrivals = gate_arrivals(system, gate, reservoir, t, s, GateLateWater::kDropped, false);
  gate_column_terms(lp, arrivals, spill);
  gate_point_terms(lp, arrivals, point);
}

void TARQ_gate_spill_segments(tarq_sys& system, const tarq_gate& gate, int spill, double point, int t, int s,
                              double limit) {
  LpBuilder lp(system);
  const int g = gate_index(gate);
  const XY& curve = *gate.spill_cost_curve;
  const int n = curve.point_count();
  const double unit = lp.flow_to_volume(t, 1.0);
  const double fee = gate_fee(gate, t, s);
  const int row = lp.add(lp_row::kGateSumSpill, t, s, g);
  lp.set_sense(row, 'E');
  // The segments add up to the total spill, point included, not just to the change in the column.
  lp.set_rhs(row, -point);
  lp.add_element(row, spill, 1.0);
  const auto segment = [&](int k, double width, double cost) {
    const int column = lp.add(lp_col::kGateSpillDischargeSegment, t, s, g, k);
    // The curve prices flow, so its cost is divided by the volume of one unit of flow in this
    // step, while the fee is already per volume.
    lp.set_column(column, cost / unit + fee, width, 0.0);
    lp.add_element(row, column, -1.0);
  };
  double reached = 0.0;
  int k = 0;
  for (; k + 1 < n && reached < limit; ++k) {
    // The curve's flows become volumes, cut at the limit. With flows 0, 10 and 20, a unit of 0.5
    // and a limit of 7, the segments are 5 and 2 wide.
    const double upper = std::min(limit, unit * curve.x()[k + 1]);
    segment(k, upper - reached, curve.y()[k]);
    reached = upper;
  }
  // Beyond the last point its price goes on: in the same example a limit of 12 gives 5, 5 and a
  // last segment of 2. A curve with a single point prices the whole limit here.
  if (limit > reached) segment(n - 1, limit - reached, curve.y()[std::min(k, n - 1)]);
}

void TARQ_gate_peak_flow_lp(tarq_sys& system, int s) {
  LpBuilder lp(system);
  for (const tarq_gate& gate : gates_of(&system)) {
    if (gate.peak_flow_cost_curve != nullptr && !gate.peak_flow_cost_curve->empty()) {
      peak_flow(lp, gate, s);
    }
  }
}
