// Soft limits on how fast a reservoir's volume or level may change, with a
// penalty column per row that takes the excess at a cost. S(t) is the
// "Reservoir storage" column, the volume at the end of step t; before step
// 0 the start volume stands on the right-hand side.
//
// Sequential rows limit the change over one step (limits per hour of step
// t itself, times the setting "ramp_scale_factor"):
//   "Volume ramping" (t, s, r, 1): S(t) - S(t-1) - penalty <= U
//   "Volume ramping" (t, s, r, 0): S(t) - S(t-1) + penalty >= -D
// Level rows are the same with S scaled by the slope of the level curve
// around the previous solution's "storage" at (t, s), taken over
// 0.001 max_vol upwards (up) or downwards (down; upwards where that would
// go below empty).
//
// Windowed rows limit the change from the start of the curve's step T to
// the end of a step i inside a window of X minutes (point (X, Y) of the
// curve): non-sequential rows only at the window's last step, amplitude
// rows at each of its steps. Level limits become volumes around the
// "storage" at (T, s).
#pragma once

class XYT;
class tarq_reservoir;
class tarq_sys;

// Status 5 when the system or the reservoir is missing or "ramp_code" is
// -1, else 0; nothing built when "volume_ramp_penalty_flag"
// ("level_ramp_penalty_flag") is 0.
int TARQ_reservoir_volume_ramping_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s);
int TARQ_reservoir_level_ramping_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s);

// The windowed rows of one of the eight curve attributes over scenario s:
// `up` (else down), `nonsequential` (else amplitude), `level` (else
// volume) tell which. Kinds "rsv nonseq volume ramping" and "rsv amplitude
// volume ramping", tuple (point, step i, s, X, T, r, direction). A window
// that ends before its start step's end limits nothing and gets no row.
void TARQ_reservoir_nonseq_ramping_rows(tarq_sys* system, const tarq_reservoir* reservoir, int s, const XYT& limits,
                                        bool up, bool nonsequential, bool level);
