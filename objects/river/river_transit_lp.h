// The transit of a river's water in the program: the flow that enters the
// top of a river in step t, u(t), leaves its bottom in the steps its delay
// carries it to, into their "River downstream flow" rows, and what arrives
// only after the horizon is summed in the river's delayed water w through
// the "River sum delayed water" row (Mm3). A constant delay shifts the
// release interval; a delay curve spreads it over trapezoid-shaped
// arrivals around the operating flow of the last solution.
#pragma once

class tarq_river;
class tarq_sys;

// -v_t d(t) in the storage row of the reservoir below, when there is one;
// then, without a delay (no delay curves, `time_delay_const` below 1e-5),
// -u(t) in the downstream row of the same step; else the delayed-water row
// and column and the terms of the constant delay (above 1e-6 h) or of the
// delay curves.
void river_transit_rows(tarq_sys& system, const tarq_river& river, int s);
// u(t) released over [a_t + D, a_t + D + h_t]: -overlap/h_i in the
// downstream row of each step i it overlaps, the rest in the delayed-water
// row at -0.0036 x hours.
void river_constant_delay_terms(tarq_sys& system, const tarq_river& river, int s);
// u(t) released over step t through the delay pieces of the operating flow
// (the river's last solved flow; the middle curve's reference flow in the
// first program when there are several curves), each piece's mean arriving
// flow per step in that step's downstream row and its volume past the last
// step in the delayed-water row.
void river_delay_curve_terms(tarq_sys& system, const tarq_river& river, int s);
