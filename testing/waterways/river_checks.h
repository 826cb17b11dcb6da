// Checks of the rivers: the shape of their curves, their per-step series,
// their settings and whether their curves fit what they are connected to.
// Two inputs are repaired: "time_delay_curve" weights that do not sum to 1
// are rescaled (weights summing to 0 stay as they are), and
// "implicit_factor" is clamped into [0, 1].
#pragma once

class tarq_sys;

// Every river in list order. Sets both counters; every 3535 message counts
// an error, every 3336 or 3231 message a warning, except the two
// implicit-factor notes, which count nothing. Returns 4 with errors, else 2
// with warnings, else 0.
int TARQ_check_rivers(tarq_sys* system, int& errors, int& warnings);
