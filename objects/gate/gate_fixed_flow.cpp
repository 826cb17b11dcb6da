/*
 * Works out the discharge a gate is bound to at one step of a scenario when a schedule, an opening
 * or the water level decides it. The schedule flag picks the rule, and one rule yielding nothing
 * does not lead on to another. Percent schedules and gate settings are openings, turned into flow
 * by the gate's discharge functions at the upstream level; level-driven flow reads the same
 * functions from the levels and is then capped. The found mark of a result tells whether its flow
 * is fixed, so it has to be read together with the flow.
 */
#include "objects/gate/gate_fixed_flow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/curve_helpers.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "objects/gate/gate_lp_common.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"

namespace {

// Flag values that select a rule; other non-negative values, 0 included, leave the gate to its
// setting.
constexpr int kScheduleGiven = 1;
constexpr int kLevelFlow = 2;
constexpr int kLevelFlowLimit = 3;

std::vector<const XY*> curve_list(const tarq_gate& gate) {
  std::vector<const XY*> curves;
  const XYN* functions = gate.function_set != nullptr ? gate.function_set->discharge_functions.get() : nullptr;
  if (functions == nullptr) return curves;
  for (int i = 0; i < functions->size(); ++i) curves.push_back(&functions->curve(i));
  return curves;
}

// The discharge functions at opening `opening` and the upstream level.
GateFixedFlow flow_at_opening(const tarq_gate& gate, const tarq_reservoir& above, double level, double opening) {
  const std::vector<const XY*> curves = curve_list(gate);
  GateFixedFlow result;
  if (curves.empty()) return result;
  int found = 0;
  // The opening places the reading among the curves, while the level less the reservoir's
  // adjustment is the x along them.
  result.flow = TARQ_interpolate_curve_list_value(curves.data(), static_cast<int>(curves.size()), &found, opening,
                                                  level - reservoir_adjustment(above));
  result.found = found != 0;
  return result;
}

// The volume of a flow over the first step.
double first_step_volume(const tarq_sys& system, double flow) {
  const TimeResolution* axis = system.time_resolution.get();
  if (axis == nullptr || axis->step_lengths.empty()) return 0.0;
  return flow_to_volume(axis->time_unit, axis->step_lengths.front(), flow);
}

}  // namespace

// Returns -1 only for a missing series or a negative value in it; a step without a value gives 0,
// which keeps a schedule from applying there.
int gate_schedule_flag(const tarq_gate& gate, int t, int s) {
  const TimeSeries* flags = gate.function_set != nullptr ? gate.function_set->schedule_flag.get() : nullptr;
  if (flags == nullptr) return -1;
  // A step not given, or a flag no int holds, is no schedule there.
  return TARQ_series_whole_value(flags, t, s).value_or(0);
}

GateFixedFlow TARQ_gate_schedule_flow(const tarq_gate& gate, int t, int s, const tarq_reservoir& above, double level) {
  const TimeSeries* schedule = gate.function_set != nullptr ? gate.function_set->schedule.get() : nullptr;
  const std::optional<double> value = lp_given_value(schedule, t, s);
  if (!value) return {};
  // A schedule in m3/s is the flow itself, while one in percent is an opening that still needs the
  // curves; other units give no flow.
  if (schedule->y_unit == unit::M3S) return {*value, true, 0.0};
  if (schedule->y_unit == unit::PERCENT) return flow_at_opening(gate, above, level, *value);
  return {};
}

GateFixedFlow TARQ_gate_setting_flow(const tarq_gate& gate, int t, int s, const tarq_reservoir& above, double level) {
  const std::optional<double> setting = gate_value(gate.setting, gate.setting_flag, t, s);
  if (!setting) return {};
  return flow_at_opening(gate, above, level, *setting);
}

GateFixedFlow TARQ_gate_level_flow(const tarq_sys& system, const tarq_gate& gate, int t, int s,
                                   const tarq_reservoir& above, double up, double down) {
  const std::vector<const XY*> curves = curve_list(gate);
  GateFixedFlow result;
  if (curves.empty()) return result;
  const double x = up - reservoir_adjustment(above);
  if (curves.size() == 1) {
    const XY& curve = *curves.front();
    // Below the first x of a single curve no flow is found, rather than a found flow of 0.
    if (curve.empty() || x < curve.x().front()) return result;
    result.flow = curve.y_at(false, x);
  } else {
    int found = 0;
    // With several curves the level difference across the gate takes the place the opening has in
    // flow_at_opening.
    result.flow = TARQ_interpolate_curve_list_value(curves.data(), static_cast<int>(curves.size()), &found, up - down, x);
  }
  result.found = true;
  result.flow = std::min(result.flow, gate.max_discharge);
  if (const std::optional<double> limit = lp_given_value(gate.max_flow.get(), t, s)) {
    result.flow = std::min(result.flow, *limit);
  }
  const double volume = reservoir_volume_from_level(above, up, false);
  // The share of the reservoir's volume at this level that the flow drains in the first step: 0.5
  // out of 50 gives 0.01. An empty reservoir skips the division.
  if (volume > 0.0) result.proportional = first_step_volume(system, result.flow) / volume;
  return result;
}

GateFixedFlow TARQ_gate_fixed_flow(const tarq_sys& system, const tarq_gate& gate, int t, int s,
                                   const tarq_reservoir& above, double level) {
  if (gate.function_set == nullptr) return {};
  const int flag = gate_schedule_flag(gate, t, s);
  const bool has_schedule = gate.function_set->schedule != nullptr;
  // Without a flag series an existing schedule applies at every step; with one, the step needs
  // flag 1.
  if ((flag < 0 && has_schedule) || flag == kScheduleGiven) return TARQ_gate_schedule_flow(gate, t, s, above, level);
  if (flag == kLevelFlow || flag == kLevelFlowLimit) {
    GateFixedFlow flow = TARQ_gate_level_flow(system, gate, t, s, above, level, gate_level_below(gate, t, s));
    // The flow stays in the result but is not marked as fixed, which sets flag 3 apart from flag
    // 2.
    if (flag == kLevelFlowLimit) flow.found = false;
    return flow;
  }
  return TARQ_gate_setting_flow(gate, t, s, above, level);
}

GateFixedFlow TARQ_gate_record_fixed_flow(const tarq_sys& system, const ObjectRecord* record, int t, int s,
                                          double level) {
  const tarq_gate* gate = TARQ_gate_of(record);
  const tarq_reservoir* above = gate != nullptr ? gate_reservoir_above(*gate) : nullptr;
  if (above == nullptr) return {};
  return TARQ_gate_fixed_flow(system, *gate, t, s, *above, level);
}
