// Minimum up and down times of generators and pumps: the windows of
// min_up_down_windows.h on a unit's own on-off columns ("Gen on-off" of every
// LP unit of a generator, one per needle combination; "Pump on-off"), with
// the unit's production or consumption history before the horizon.
#pragma once

class tarq_generator;
class tarq_pump;
class tarq_sys;

// "Gen change state" columns (t, s, p, g, 0 may start / 1 may stop), "Gen
// turn on off ok" rows and "min up downtime" rows (t, s, p, g, 0..3) of one
// generator over every step of scenario s. Steps where neither rule is
// active get nothing.
void TARQ_generator_min_up_down_time_rows(tarq_sys* system, tarq_generator* generator, int s);

// The same for a pump: "Pump change state", "Pump turn on off ok" and "min
// up downtime" (t, s, P, U, ...). A step whose on-off column is the one of
// the step before (inside a plant period), or that has none at t and
// t - 1, gets nothing.
void TARQ_pump_min_up_down_time_rows(tarq_sys* system, tarq_pump* pump, int s);
