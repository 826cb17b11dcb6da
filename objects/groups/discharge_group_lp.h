// Discharge groups in the program of a scenario. Per step: the group's
// actual discharge A_t (Mm3 released in the step by its members), its
// deviation D_t accumulated against the weighted target, kept inside an
// upper and a lower band; minimum and maximum discharge; ramping of the
// discharge between steps. After the steps: minimum and maximum average
// discharge over periods. Every limit has a penalty column, so a group never
// makes the program infeasible.
#pragma once

#include "objects/plant/plant_history.h"

class tarq_discharge_group;
class tarq_sys;

// The terms of every group that has a member, in scenario s.
void TARQ_discharge_group_build_lp(tarq_sys& system, int s);

// Row 269: A_t = the generator discharge less the pump upflow of the member
// plants, the downstream flow of the rivers and the flow of the tunnels, and
// the gate volumes (each gate's point, its fixed flow or else its
// `discharge`, plus its discharge columns).
void TARQ_discharge_group_actual_discharge_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s);
// Row 270: D_t = D_(t-1) (or `initial_deviation_mm3`) + A_t - the target
// volume of `weighted_discharge_m3s`.
void TARQ_discharge_group_deviation_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s);
// Rows 271 and 272: D_t within the upper band plus a penalty, and above
// minus the lower band less a penalty, each with its slack.
void TARQ_discharge_group_upper_band_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s);
void TARQ_discharge_group_lower_band_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s);
// Rows 273 and 274, where the limit is given with its flag on.
void TARQ_discharge_group_min_max_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s);
// Rows 275: the change of the group's flow from the previous step (from the
// group's history at t = 0, when it has one) within the ramping limits.
void TARQ_discharge_group_ramping_lp(tarq_sys& system, const tarq_discharge_group& group, int t, int s);
// Rows 276: per period of the average-discharge curves.
void TARQ_discharge_group_average_lp(tarq_sys& system, const tarq_discharge_group& group, int s);

// The group's discharge (m3/s) averaged over [from, to] minutes before the
// start (both at most 0): its own `historical_discharge`, else the sum over
// its member plants and rivers that have a history. Gates and tunnels give
// none.
HistoryValue TARQ_discharge_group_historical_discharge(const tarq_discharge_group& group, double from, double to);
