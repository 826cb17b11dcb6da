// The process-wide gravity constant (m/s2), shared by every handle and
// guarded by no lock: a value set through one system object is seen by all.
#pragma once

inline constexpr double kDefaultGravity = 9.81;

// The constant; 9.81 until the first TARQ_set_gravity.
double TARQ_get_gravity();
// Stores `value` as the constant for the whole process and returns it.
double TARQ_set_gravity(double value);
