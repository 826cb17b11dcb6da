// The optional row families on a river's upstream flow u(t), each built
// only when its input is given (the river driver decides, river_lp.h):
// minimum and maximum flow with penalised breaches, ramping between steps,
// a priced peak flow over the horizon, a cost on the absolute flow of each
// step, a flow schedule with penalised deviations, and the merging of
// steps into blocks of equal flow. Penalties without a series of the river
// take the settings `river_flow_penalty_cost`, `gate_ramp_penalty_cost` and
// `river_flow_schedule_penalty_cost`.
#pragma once

class tarq_river;
class tarq_sys;

// "River min flow" u(t) + penalty >= `min_flow` where its flag is on;
// "River max flow" u(t) - penalty <= `max_flow` where its flag is on, else
// `max_flow_const` when given. Penalties cost their series (or the setting)
// per hour of the step.
void river_min_max_flow_rows(tarq_sys& system, const tarq_river& river, int s);
// u(t) - u(t-1) within h_(t-1) x `ramp_scale_factor` x `ramping_up` (and
// above the negative of `ramping_down`), each with a penalty column. Step 0
// only with a `past_upstream_flow`, against its mean over the last h_0
// hours before the start.
void river_ramping_rows(tarq_sys& system, const tarq_river& river, int s);
// The peak P >= |u(t)| of the horizon, priced by the segments of
// `peak_flow_cost_curve`.
void river_peak_flow_lp(tarq_sys& system, const tarq_river& river, int s);
// The absolute flow A(t) >= |u(t)| of each step, priced by the segments of
// `flow_cost_curve` (scaled by `cost_curve_scaling`), else by `flow_cost`,
// else by `flow_cost_const`, per hour of the step.
void river_flow_cost_lp(tarq_sys& system, const tarq_river& river, int s);
// u(t) = u(t-1) for the steps whose last solved flow lies within the step's
// `flow_block_merge_tolerance` of the first step of the current block; a
// step beyond it starts a new block, a tolerance of 1e40 leaves the step
// out without starting one.
void river_flow_merge_rows(tarq_sys& system, const tarq_river& river, int s);
// u(t) + shortfall - excess = `flow_schedule` where given, both deviations
// penalised per hour of the step.
void river_flow_schedule_rows(tarq_sys& system, const tarq_river& river, int s);
