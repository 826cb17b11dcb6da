// The gravity constant (m/s2) of the computations running on this thread.
// Each handle has its own value (its setting "gravity"): every command takes
// it into force on its thread for as long as it runs (GravityScope), so that
// two handles running on two threads, or one handle's command started from a
// callback of another's, never compute with each other's value.
#pragma once

inline constexpr double kDefaultGravity = 9.81;

// The constant in force on this thread; 9.81 until a command or
// TARQ_set_gravity gives another.
double TARQ_get_gravity();
// Puts `value` in force on this thread and returns it.
double TARQ_set_gravity(double value);

// Puts a value in force on this thread for the scope's life; the value in
// force before comes back when it ends.
class GravityScope {
 public:
  explicit GravityScope(double value);
  ~GravityScope();
  GravityScope(const GravityScope&) = delete;
  GravityScope& operator=(const GravityScope&) = delete;

 private:
  double saved_;
};
