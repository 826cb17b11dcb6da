// A plant's discharge held against its own recent past: rolling rows at
// every step t (the sum of its "Generator sum discharge" columns at t
// against the average or the extremes of the window that ends where step t
// begins, at step 0 a window wholly in the history) and period rows once
// per scenario (each period's average or extremes against the previous
// period's). Limits are in m3/s, unscaled. Penalties cost
// "discharge_rolling_ramping_penalty_cost" at (t, s) and the period average
// of "discharge_period_ramping_penalty_cost"; else the setting
// "plant_discharge_ramp_penalty_cost".
//
// Period 0 is held against the plant's discharge history over the period
// before it (average, lowest for limit up, highest for limit down) when
// that period lies wholly before the start and the plant has a history;
// else its row has no previous value.
#pragma once

class tarq_plant;
class tarq_sys;

void TARQ_plant_average_rolling_discharge_rows(tarq_sys* system, const tarq_plant* plant, int t, int s);
void TARQ_plant_limit_rolling_discharge_rows(tarq_sys* system, const tarq_plant* plant, int t, int s);

void TARQ_plant_average_period_discharge_rows(tarq_sys* system, const tarq_plant* plant, int s);
void TARQ_plant_limit_period_discharge_rows(tarq_sys* system, const tarq_plant* plant, int s);

// The row of period i, ending m minutes after the start, for point j of the
// grid (L, offset); direction 1 up, 0 down.
void TARQ_plant_average_period_ramp_row(tarq_sys* system, const tarq_plant* plant, int j, double m, int i, int s,
                                        int L, int offset, int direction);
void TARQ_plant_limit_period_ramp_up_row(tarq_sys* system, const tarq_plant* plant, int j, double m, int i, int s,
                                         int L, int offset);
void TARQ_plant_limit_period_ramp_down_row(tarq_sys* system, const tarq_plant* plant, int j, double m, int i, int s,
                                           int L, int offset);
