// Water that leaves the model through the spill gates of reservoirs and the
// overflow gates of creek intakes after a solve: spill while the reservoir
// is full is physical, spill while it is not is non-physical and reported.
#pragma once

class tarq_sys;

// The report of the spill through the spill gates of every reservoir: the
// first non-physical spill of a reservoir (message 3296), its count and
// total cost after each of its spill gates (3297), and the total overflow
// of the model from 0.001 Mm3 on (as information through 1086 while the
// non-physical part is below 0.001 Mm3, else as a warning through 3336).
// Only a flow above 0.001 m3/s counts as spill, but every flow adds to the
// total. Returns the worst message kind.
int TARQ_overflow_report(tarq_sys* system, int s);

// The cost ("spill_penalty") and volume of the spills of scenario s, split
// into physical and non-physical; all four start at 0.
void TARQ_reservoir_overflow_totals(tarq_sys* system, int s, double* physical_cost, double* physical_volume,
                                    double* nonphysical_cost, double* nonphysical_volume);

// Adds the overflow of every creek intake through its overflow gate (its
// second downstream connection): the volume over each step times its
// flagged "overflow_cost" (1 where that is not given), to `nonphysical`
// where "non_physical_overflow_flag" is not 0, else to `physical`.
void TARQ_creek_intake_overflow_cost(tarq_sys* system, int s, double* physical, double* nonphysical);

// The report of non-physical spill at creek intakes: at every step where an
// intake's "non_physical_overflow_flag" is set, the inflow its tunnel could
// have taken more (the share of the flow below its junction that the split
// between the junction's tunnels gives the intake's tunnel, up to the
// inflow, less what the tunnel took) with its cost at the intake's spill
// cost (message 3332); then per intake that spilled, the count and the unit
// cost of its last such step (3333). An intake whose junction's tunnel 1
// does not lead up to a reservoir is left out at that step. Returns the
// worst message kind.
int TARQ_creek_intake_spill_report(tarq_sys* system, int s);
