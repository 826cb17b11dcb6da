// Regular and bypass gates in the program at each step: discharge segments
// with rising costs, penalised minimum and maximum rows, the delay to the
// object below, gates whose flow is fixed by a schedule, a setting or the
// upstream level, gates whose volume follows the upstream volume, the weir
// limit and the merging of gate discharge over blocks of steps. Deltameter
// and spill gates and the peak-flow cost are objects/gate/gate_special_lp.h.
// The conventions of the columns are those of gate_lp_common.h.
#pragma once

class tarq_gate;
class tarq_sys;
struct ObjectRecord;

// The terms of the gate below the reservoir `above` at (t, s); nothing for a
// spill gate. A gate with ramping (the setting "gate_ramp_cost" positive, or
// a flagged `ramping_up` or `ramping_down` at the step) gets its ramping
// rows (gate_ramping_rows.h) after its discharge columns.
void TARQ_gate_build_lp(tarq_sys& system, const ObjectRecord* above, const ObjectRecord* gate, int t, int s);

// The penalty rows of the gate at (t, s) where they apply: "Gate maximum
// discharge" ('L') with its penalty column (t, s, g, 1) at -1, "Gate minimum
// discharge" ('G') with its column (t, s, g, 0) at +1; each column costs the
// gate's penalty cost series where given with its flag on, else the setting
// "plant_soft_q_penalty" (never below 0). The discharge columns and the
// right-hand sides come from the gate builders.
void TARQ_gate_q_penalty_rows(tarq_sys& system, const tarq_gate& gate, int t, int s);

// "GATE merge" (t, s, g) for t > 0 when the setting "merge_blocks" asks for
// it: the discharge of step t equals that of step t - 1. With
// "merge_blocks" 1 the steps merge while the previous discharges of the
// block stay within the gate's `block_merge_tolerance`; with 2 while the
// previous discharges of the two steps are equal.
void TARQ_gate_merge_row(tarq_sys& system, tarq_gate& gate, int t, int s);
