// Time-unit codes, as the unit keyword table numbers them, and the length of
// one unit of each.
//
// A time axis counts its step lengths in one of these units. Codes of other
// units (months, years: no fixed length) or of none never reach an axis:
// building one refuses them, so converting a length in such a unit is a
// fault of the caller and is refused too, never read as 0 hours or 1 second.
#pragma once

#include <cstdint>

enum TimeUnitCode : std::int32_t {
  kTimeUnitSecond = 2,
  kTimeUnitMinute = 3,
  kTimeUnitHour = 4,
  kTimeUnitDay = 5,
  kTimeUnitWeek = 6,
};

// True for the codes above: units of a fixed length that a time axis can
// count in.
bool is_fixed_time_unit(std::int32_t code);

// Seconds in one unit of the code; TarqCoreException for any code outside
// the table above.
double seconds_per_time_unit(std::int32_t code);
