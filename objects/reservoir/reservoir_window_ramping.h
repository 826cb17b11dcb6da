// A reservoir's level held against its own recent past: rolling rows at
// each time point t (the level at the start of step t, "Reservoir level"
// (t-1), against the average or the extremes of the window that ends
// there) and period rows once per scenario (each period's average or
// extremes against the previous period's). Limits are in metres, unscaled.
// Penalties cost "level_rolling_ramping_penalty_cost" at (t, s), read at
// the last step for the time point at the horizon's end, and the period
// average of "level_period_ramping_penalty_cost"; else the setting
// "level_ramp_penalty_cost".
//
// Period 0 is held against the history before the start: the mean level
// (average rows), the lowest (limit up) or highest (limit down) level over
// the period before it. Without a level history the level before the start
// is the start level.
#pragma once

class tarq_reservoir;
class tarq_sys;

// Nothing at time point 0.
void TARQ_reservoir_average_rolling_level_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s);
void TARQ_reservoir_limit_rolling_level_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s);

void TARQ_reservoir_average_period_level_rows(tarq_sys* system, const tarq_reservoir* reservoir, int s);
void TARQ_reservoir_limit_period_level_rows(tarq_sys* system, const tarq_reservoir* reservoir, int s);

// The row of period i, ending m minutes after the start, for point j of the
// grid (L, offset); direction 1 up, 0 down.
void TARQ_reservoir_average_period_ramp_row(tarq_sys* system, const tarq_reservoir* reservoir, int j, double m, int i,
                                            int s, int L, int offset, int direction);
void TARQ_reservoir_limit_period_ramp_up_row(tarq_sys* system, const tarq_reservoir* reservoir, int j, double m, int i,
                                             int s, int L, int offset);
void TARQ_reservoir_limit_period_ramp_down_row(tarq_sys* system, const tarq_reservoir* reservoir, int j, double m,
                                               int i, int s, int L, int offset);
