// A gate in a river that the plan may move: the flow through it at each
// time point between the level-dependent envelopes of the gate fully open
// and at its highest, the gate-top level that flow implies, and the costs of
// moving the gate from step to step.
#pragma once

class tarq_river;
class tarq_sys;

// The flow of step t through an optimizable gate: the instant flows q(t)
// and q(t + 1) ("River controlled instant flow" (t, s, r)) weighted by
// 1 - `implicit_factor` and `implicit_factor`, leaving the reservoir above
// through `river_row` and its storage row of step t. q(0) is bounded by the
// envelopes at the reservoir's start level; later points are made by
// river_instant_flow_lp. Needs the envelopes of the model preparation and
// the height-above-crest columns: a river over a submerged weir, or one
// without envelopes, is refused with TarqCoreException naming it.
void river_optimizable_gate_flow_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s);

// q(t) at time point t in [0, upper]: below every tangent of the maximum
// envelope ("River level dependent max flow" (t, s, r, k)) and above every
// tangent of the minimum envelope ("River level dependent min flow"), each
// taken at the height above the crest and switched off with the binary.
// Returns the column.
int river_instant_flow_lp(tarq_sys& system, const tarq_river& river, int t, int s, double upper);

// The gate-top level gh(t) of step t ("River approximate gate height"
// (t, s, r)) for a river with `gate_opening_curve`: fixed at the scheduled
// position's level, else linear in q(t) and q(t + 1) between the lowest
// gate top at the fully open gate's flow and the highest at the highest
// gate's flow. -1 when the step has neither a schedule value nor instant
// flows (no column is made then).
int river_approximate_gate_height_lp(tarq_sys& system, const tarq_river& river, int t, int s);

// Adjustment costs ("River gate adjustment") and ramping limits with
// penalties ("River gate ramping") on the change of gh from step to step,
// from `initial_gate_opening` into step 0 when it is given. A step with gh
// after one without throws TarqCoreException "Unable to build gate ramping
// constraints for river <name> in time step <t> since no variable was found
// for the previous time step".
void river_gate_ramping_lp(tarq_sys& system, const tarq_river& river, int s);
