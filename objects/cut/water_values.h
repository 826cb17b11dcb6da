// Water values of reservoirs (currency per Mm3): the value of the water a
// reservoir holds, the value of water in transit towards it at the end of
// the horizon, and the highest water value coefficient of the system.
#pragma once

class tarq_reservoir;
class tarq_sys;

// The water value for scenario s, by the first rule that applies:
//   no "water_value_input" and not converted: 0, found false;
//   converted from energy values: "calc_global_water_value";
//   a first curve of one point: its y;
//   in a cut group: the weighted coefficients of the binding cuts of the up
//     and down cut set at step 0 (preparing the groups first when they have
//     no weights);
//   else the mean of the first curve's step function from its first x up to
//     the start volume (the integral itself when the start volume is not
//     positive).
double TARQ_reservoir_water_value(tarq_sys* system, const tarq_reservoir* reservoir, int s, bool* found = nullptr);

// The value of water in transit to the reservoir at the end: in a cut group
// the weighted binding-cut coefficients (without preparing); else the first
// curve's y at point 0, or at point n / 2 when "delay_valuation_mode" is 1;
// without a curve "calc_global_water_value".
double TARQ_reservoir_delay_water_value(const tarq_sys* system, const tarq_reservoir* reservoir, int s);

// The largest y of every water-value curve of every reservoir, or its
// converted global value; 0 when there is none.
double TARQ_highest_water_value(const tarq_sys* system);

// The reservoir's volume at step t of scenario s for valuing cuts: its
// "storage" result, else its "sim_storage" result, else its start volume.
double TARQ_reservoir_result_volume(const tarq_reservoir& reservoir, int t, int s);
// The start volume of the reservoir in Mm3.
double TARQ_water_value_start_volume(const tarq_reservoir& reservoir);
