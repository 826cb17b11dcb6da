// Window quantities of a reservoir's level path as program columns: the
// average, minimum and maximum level over a rolling window or over each
// period of a period grid, and the dynamic level limit that bounds the
// spread of each period.
//
// The level path is piecewise linear in time: the start level at time 0,
// level column (t, s, r) at the end of step t, and `historical_level`
// before the start (the start level throughout without a history). Windows and periods are in minutes. Time point t is the
// end of step t-1. The grid (m, o) of period length m and offset o starts
// at time 0 when o <= 0; when o > 0 period 0 ends at o and began m minutes
// earlier. The builders need the level columns of every step, and the
// average-level columns for the averages.
#pragma once

class tarq_reservoir;
class tarq_sys;

// Average level over the w minutes before time point t, as the exact
// integral of the level path over the window (the part before the start as
// the history mean) divided by the window length.
void reservoir_average_rolling_level_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s, int w);
// Lowest and highest level over the w minutes before time point t.
void reservoir_rolling_level_range_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s, int w);
// Average level over each period of the grid (m, o).
void reservoir_average_period_level_lp(tarq_sys& system, const tarq_reservoir& reservoir, int s, int m, int o);
// Lowest and highest level over each period of the grid (m, o), unless the
// grid's columns exist already.
void reservoir_period_level_range_lp(tarq_sys& system, const tarq_reservoir& reservoir, int s, int m, int o);
// Per point of the `dynamic_level_limit` curve in force at step 0 (period
// length in minutes, limit in m), with its offset from
// `dynamic_level_limit_offset`: maximum - minimum - penalty <= the limit
// averaged over each period. A period length given twice for one offset
// throws TarqCoreException naming the reservoir before anything is built.
void reservoir_dynamic_level_limit_lp(tarq_sys& system, const tarq_reservoir& reservoir, int s);
