// A reservoir's terms of the program at each time step: its storage column
// in the water-balance rows, the families of rows its inputs ask for, its
// linearised level and average level, and the storage penalty columns
// that the end valuation adds.
//
// Storage column (t, s, r) is the volume at the end of step t. The balance
// row of step t reads storage(t) - storage(t-1) + water leaving - water
// arriving = inflow volume (plus the start volume at t = 0); the run's
// construction pass makes the balance and end-balance rows before the steps.
#pragma once

class tarq_reservoir;
class tarq_sys;
struct ObjectRecord;

// The per-step builder for the reservoir of `record` at (t, s). Rolling
// level ramping rows come at every time point from 1 on (at the last step
// also for the horizon's end), period level ramping rows at the last step.
// The deltameter gates around it must have been linearised at the step
// (TARQ_gate_deltameter_lp) before it is built: a reservoir built first
// throws TarqCoreException saying so.
void reservoir_build_lp(tarq_sys& system, const ObjectRecord* record, int t, int s);

// Whether the reservoir needs its level column at every step: a rolling or
// period level ramping input, a dynamic level limit, an outgoing river with
// a `level_dependent_max_flow` curve, or a plant around it with head
// limits or a startup head limit.
bool reservoir_needs_level_column(const tarq_reservoir& reservoir);
// Whether a plant in the reservoir's input or output slots has a unit with
// a gross-head limit (or, the second, a startup gross-head limit). A tunnel
// in the slots throws TarqCoreException: its network's plants come with the
// tunnel networks.
bool reservoir_has_head_limited_plant(const tarq_reservoir& reservoir);
bool reservoir_has_startup_head_limited_plant(const tarq_reservoir& reservoir);

// Level column (t, s, r): the tangent of the level-volume relation at the
// current storage path, "Reservoir level" row level - k storage = h_ref -
// k v_ref, with the slope k taken over min(0.01 max_vol, 0.01) Mm3.
void reservoir_level_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);
// Average level column (t, s, r): the mean of the levels at the two ends of
// step t (the start level before step 0).
void reservoir_average_level_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);

// The storage penalty columns of one reservoir in scenario s, all costing
// `cost`: per step a pair that adds water to the step's balance and takes it
// back in the next (the end balance after the last step), and a pair in the
// end balance.
void TARQ_reservoir_penalty_lp(tarq_sys& system, const tarq_reservoir& reservoir, int s, double cost);
