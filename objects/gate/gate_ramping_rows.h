// How fast a gate's discharge may change from one step to the next. The
// change of flow (m3/s) is split into two columns, "Gate ramping up" and
// "Gate ramping down" (t, s, g), each costing the setting "gate_ramp_cost":
//   "GATE ramping amount" (t, s, g):
//     -up + down + c(t) sum Q(t) - c(t-1) sum Q(t-1) = d(t-1) - d(t)
// over the gate's "Gate discharge" and "Bypass discharge" columns Q (volumes
// from the previous discharge d, c turning Mm3 over the step into m3/s).
// The gate's "ramping_up" and "ramping_down" limits, per hour of step t-1
// times "ramp_scale_factor", bound the change:
//   "Gate discharge ramping" (t, s, g, 1): up - down - penalty(0) <= U
//   "Gate discharge ramping" (t, s, g, 0): up - down + penalty(1) >= -D
// with "Gate ramping penalty" columns at the gate's "ramp_penalty_cost" or
// the setting "gate_ramp_penalty_cost", hard rows when the setting
// "gate_ramp_penalty_flag" is 0.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Nothing at t = 0. The amount row is built even when "ramp_code" is -1,
// the limit rows not.
void TARQ_gate_ramping_rows(tarq_sys& system, const ObjectRecord* gate_record, int t, int s);
