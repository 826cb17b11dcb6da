// The value that marks a number as "not given" throughout the library:
// attributes left unset, points of a series without a value, values of a
// flagged series whose flag is off, and NaN received through the interface,
// which is stored as this value.
#pragma once

inline constexpr double kValueNotGiven = 1e40;

// Whether a stored number holds a value (is not the "not given" mark).
constexpr bool is_given(double value) { return value != kValueNotGiven; }
