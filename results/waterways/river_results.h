// River results after a solve: the upstream and downstream flows, the gate
// height and position that pass the flow, the penalty costs of the river's
// rows, the flow its hydraulics give from the reservoir levels over each
// step, and the water still in transit at the end.
#pragma once

class tarq_sys;

// Every river in list order for scenario s, from the column values x:
// `flow` (also named `upstream_flow`) and `downstream_flow` from the river's
// flow columns; `gate_height`, `gate_position` and `solver_gate_height`;
// the min/max flow, ramping, gate ramping, gate adjustment, flow, flow
// schedule and peak flow penalties (cost x value of their columns, the peak
// cost booked at the step of the largest |flow|, the later step on ties);
// `physical_flow` by Simpson's rule over each step from the levels of the
// reservoirs above (and below, for delta-head curves and a submerged weir),
// or `flow` without a level flow description; `delayed_water_vol` = the
// delayed-water column plus `delayed_water_vol_from_historic_flow`.
void TARQ_river_results(tarq_sys* system, const double* x, int s);
