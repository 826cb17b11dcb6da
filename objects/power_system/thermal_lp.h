// The LP terms of thermal units. Every unit produces the sum of its
// fuel-cost segments into the power balance of its busbar, and its ramping
// limits, when given, bound the change of its production from step to step
// (from its initial production at the first step). A unit with anything that
// only a committed unit can hold (a start or stop cost, a minimum up or down
// time, a min production above 0) is committed: an on/off binary with start
// and stop decisions, production within [min, max] while on and 0 while off,
// and the minimum up and down times. So none of its limits is dropped.
//
// Fuel-cost segments: n equal segments over [min, max] for a committed unit
// (over [0, max] for one without commitment, which may stop), each priced at
// the secant slope of the fuel cost over its own range, so the cost is exact
// at every segment end. A ramping limit not given makes no ramping row.
//
// Commitment formulation: the sum row counts min for a running unit
// (segments + min x ON - P = 0), the fuel of that min carried by the on/off
// column, and the segments cover max - min above it; "Thermal max prod" P - max x ON <= 0 stops the
// production of an off unit and "Thermal min prod" P - min x ON >= 0 states
// the floor of a running one. The ramping rows bound the change of
// production less min x the change of state (ON(t) - ON(t-1)), so that only
// a real start or stop lets the production jump by min.
//
// Minimum times: a timer column per step holds the minutes since the last
// start (stop). It grows by at most the previous step's length
// ("... timing": T(t) - T(t-1) <= minutes of step t-1; at step 0
// T(0) <= minutes since the start (stop) before the horizon + 1), falls to 0
// at a start (stop) ("... register": T(t) + M x SU(t) <= M) and a stop
// (start) needs the timer at the minimum ("... min uptime" / "... min
// downtime", fourth index 0: minimum x SD(t) - T(t) <= 0). The rows of a
// side exist only when its minimum is above 0.
#pragma once

#include "lp/lp_build_call.h"

class tarq_sys;
class tarq_thermal_unit;

// Whether a unit is committed: it has a "startcost" or "stopcost" series, a
// minimum up or down time above 0, or a "min_prod" above 0 at some step of
// some scenario (one answer for the whole run, so that every scenario has
// the same columns).
bool thermal_unit_committed(const tarq_sys& system, const tarq_thermal_unit& unit);
// The terms of one unit at step t of scenario s. Steps are built in order:
// a committed unit at t > 0 needs its columns of t - 1 (TarqCoreException
// otherwise), and every unit the power balance of its busbar (of busbar 0
// when it has none) at t. An n_segments outside 0 to kMaxLinearSegments is
// refused (TarqCoreException; model testing refuses it before any build).
void thermal_unit_build_lp(tarq_sys* system, tarq_thermal_unit& unit, int t, int s);
// Every thermal unit in list order at step t of scenario s.
void TARQ_thermal_build_lp(tarq_sys* system, int t, int s);
// The per-step builder of the construction pass.
int thermal_build_lp_call(const LpBuildCall& call);
