// Creek intakes in the program: the intake's flow into its junction is the
// junction's "Junction discharge" column of the intake's input, bounded by
// the inflow and the intake's capacity; what it does not take goes to the
// "Creek intake spill" column, and both together make the inflow in the
// "Creek discharge" row. Spill through a spill gate reaches the gate's
// reservoir after the gate's delay. The junction builders call these terms
// when they meet a creek intake among a junction's inputs.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The cost (NOK/Mm3) of spill from creek intake number c at (t, s): the
// intake's `overflow_cost` where given with its flag on, else 1.2 times the
// setting "overflow_cost"; plus "overflow_cost_time_factor" per hour from
// the start of the horizon to the start of step t.
double creek_intake_overflow_cost(const tarq_sys& system, int c, int t, int s);

// The terms of the creek intake `creek` feeding junction `junction` (index j)
// at (t, s): the junction's column (t, s, j, i, 0) of the intake's input
// number i (junction_input_number) in [0, min(capacity, inflow)] as volumes at cost 0, the spill column
// (t, s, c, 0) at the spill cost, the row "Creek discharge" (t, s, c, 0)
// spill + intake = inflow, and the spill in the balance row of the reservoir
// below the intake's spill gate at the step it arrives (the gate's
// `time_delay` counted in the setting "time_delay_unit"; spill arriving past
// the horizon leaves the model). Built once per (t, s): a second call finds
// the row and adds nothing. Throws TarqCoreException when the intake is not
// among the junction's inputs.
void creek_intake_junction_lp(tarq_sys& system, const ObjectRecord* creek, const ObjectRecord* junction, int j,
                              int t, int s);
