// The junction quantities read back from a solution: the flows of its
// tunnels, its pressure height, and the check that a split slack is used
// only when a reservoir runs empty.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The flow (m3/s) of every input of the junction at step t (every step for
// t = -1) of scenario s into its input flow series, from the column values
// x: the junction's discharge columns of a reservoir, junction or creek
// intake input, the gate's discharge columns of a gate input. Below a creek
// intake with a spill gate, the gate's discharge becomes the creek's spill,
// and the creek's non-physical overflow flag is 1 where it spills while the
// row duals pi give the split row no value. Then the tunnels' loss series
// when the junction has them.
void junction_flow_results(tarq_sys& system, const ObjectRecord* junction, const double* x, const double* pi, int t,
                           int s);
// The pressure height of the junction at step t (every step for -1): for an
// inactive junction the mean of the pressures through its reservoir inputs,
// or, while its slack is used, the pressure through the reservoir with the
// lower lowest level; for an active one the pressure through its governing
// path. Clears the junction's built markers of those steps.
void junction_pressure_results(tarq_sys& system, const ObjectRecord* junction, const double* x, int t, int s);
// Message 1217 (kind 3) at every step where the slack of a junction between
// two reservoirs is used while the reservoir with the higher lowest level is
// not empty. Returns the kind of the last message printed, 0 when none.
int junction_check_slack(tarq_sys& system, const ObjectRecord* junction, int s, const double* x);
