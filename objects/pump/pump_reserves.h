// What a pump offers to the reserves at a time step: its droop limits and
// costs, its reserve schedules and whether it takes part in a reserve type.
// Reserve types k: 0 FCR_N_UP, 1 FCR_N_DOWN, 2 FCR_D_UP, 3 FCR_D_DOWN,
// 4 FRR_UP, 5 FRR_DOWN, 6 RR_UP, 7 RR_DOWN.
#pragma once

#include <vector>

class tarq_pump;
class tarq_pump_reserve_capability;
class tarq_sys;

// The pump's "droop_cost", else the global "droop_cost"; with separate
// droops the per-type series (FCR-N, FCR-D up, FCR-D down) where present.
double TARQ_pump_droop_cost(const tarq_sys* sys, const tarq_pump& pump, int k, int t, int s);
// The flagged "fixed_droop", else 1e40; with separate droops the per-type
// series' plain value where present.
double TARQ_pump_fixed_droop(const tarq_pump& pump, int k, int t, int s);
// The legal droop values: with separate droops the per-type list when not
// empty, else "discrete_droop_values".
const std::vector<double>& TARQ_pump_discrete_droop_values(const tarq_pump& pump, int k);
// The smallest and largest droop the pump may have (defaults 1 and 12; a
// discrete value 0 makes the maximum 1e20).
double TARQ_pump_min_droop(const tarq_pump& pump, int k, int t, int s);
double TARQ_pump_max_droop(const tarq_pump& pump, int k, int t, int s);
// The droop of the previous solve; 0 for k above 3 with separate droops.
double TARQ_pump_droop_result(const tarq_pump& pump, int k, int t, int s);

// The first capability of type k of the pump, or null.
tarq_pump_reserve_capability* TARQ_pump_reserve_capability(const tarq_pump& pump, int k);
// True with *value when a reserve schedule of type k holds at (t, s): the
// pump's own flagged schedule, else its first capability's "schedule"
// (unless 1e40). `value` may be null.
bool TARQ_pump_reserve_schedule(const tarq_pump& pump, int k, int t, int s, double* value);
// Whether the pump takes part in reserve type k at (t, s).
bool pump_in_reserve(const tarq_pump& pump, int k, int t, int s);
bool TARQ_pump_in_up_reserve(const tarq_pump& pump, int t, int s);
bool TARQ_pump_in_down_reserve(const tarq_pump& pump, int t, int s);
bool TARQ_pump_in_fcr(const tarq_pump& pump, int t, int s);
// "rr_up_stop_mip_flag" above 0 where given; else the global "rr_up_stop_mip".
bool TARQ_pump_rr_up_stop_mip(const tarq_sys* sys, const tarq_pump& pump, int t, int s);
