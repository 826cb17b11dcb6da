// The length of one unit of each time-unit code (second, minute, hour, day,
// week: the codes of core/values/unit_codes.h).
//
// A time axis counts its step lengths in one of these units. Codes of other
// units (months, years: no fixed length) or of none never reach an axis:
// building one refuses them, so converting a length in such a unit is a
// fault of the caller and is refused too, never read as 0 hours or 1 second.
#pragma once

#include <cstdint>

#include "core/values/unit_codes.h"

// True for second, minute, hour, day and week: units of a fixed length that
// a time axis can count in.
bool is_fixed_time_unit(std::int32_t code);

// Seconds in one unit of the code; TarqCoreException for any code outside
// those five.
double seconds_per_time_unit(std::int32_t code);
