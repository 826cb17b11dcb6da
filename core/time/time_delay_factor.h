// The number of the time axis' units in one unit of the time-delay setting
// "time_delay_unit" at step k: the step's own length for
// "TIME_STEP_LENGTH", 60 for "HOUR" on an axis in minutes, 1/60 for
// "MINUTE" on an axis in hours, 1 otherwise. Reads the time axis and the
// settings, changes nothing. Least form; completed with the waterways'
// time delays.
#pragma once

#include <cstdint>

class tarq_sys;

double TARQ_time_delay_factor(const tarq_sys* system, int32_t k);
