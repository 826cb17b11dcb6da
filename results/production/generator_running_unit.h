// Which unit of a generator runs at a recomputed operating point: on or off
// for an ordinary generator, and for a Pelton generator the needle
// combination whose limits and reserves suit the discharge best.
#pragma once

struct ObjectRecord;
class tarq_generator;
class tarq_sys;

// 0 or 1 for an ordinary generator; for a Pelton generator 0 (not running)
// or the 1-based number of its running needle combination, at discharge Q
// (m3/s) and unit head h (m), generator g of the plant at (t, s).
int TARQ_generator_running_unit(tarq_sys* system, const ObjectRecord* plant_record, tarq_generator& generator, int t,
                                int s, int g, double Q, double h, const double* x);

// The unit of a generator that moves discharge Q > 0 at head h although the
// turn-off rules count it stopped: 1 for an ordinary generator (or a Pelton
// generator without needle combinations); for a Pelton generator the
// 1-based needle combination whose range holds Q with the most production,
// else the one nearest to Q.
int TARQ_generator_unit_moving_water(tarq_sys* system, tarq_generator& generator, int t, int s, double Q, double h);

// The needle combination whose on-off column has the largest value above 0
// at (t, s) (the first of equal values), with that value; -1 (value 0) when
// none has.
int TARQ_generator_best_needle_on_off(tarq_sys* system, const tarq_generator& generator, int t, int s,
                                      const double* x, double* value);
