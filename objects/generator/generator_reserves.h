// A generator's reserve capability records, its FCR limits (per type, then
// general, then the capability's extended limit; a needle combination's own
// first), its reserve schedules and participation, and its droop. Reserve
// types k: 0 FCR_N_UP, 1 FCR_N_DOWN, 2 FCR_D_UP, 3 FCR_D_DOWN, 4 FRR_UP,
// 5 FRR_DOWN, 6 RR_UP, 7 RR_DOWN.
#pragma once

#include <vector>

class TimeSeries;
class tarq_gen_reserve_capability;
class tarq_generator;
class tarq_needle_comb;
class tarq_needle_comb_reserve_capability;
class tarq_sys;

// The first capability record of type k, or null.
tarq_gen_reserve_capability* TARQ_generator_reserve_capability(const tarq_generator& generator, int k);
tarq_needle_comb_reserve_capability* TARQ_needle_comb_reserve_capability(const tarq_needle_comb& needle, int k);

// The series of the largest FCR up delivery (k 0 or 2) or the smallest FCR
// down delivery (k 1 or 3), or null; another k throws TarqCoreException
// "Unable to get p_fcr_max for reserve type number {k}" (p_fcr_min). For a
// generator with needle combinations, combination i's own series first.
const TimeSeries* TARQ_needle_comb_p_fcr_max(const tarq_needle_comb& needle, int k);
const TimeSeries* TARQ_needle_comb_p_fcr_min(const tarq_needle_comb& needle, int k);
const TimeSeries* TARQ_generator_p_fcr_max(const tarq_generator& generator, int k, int i);
const TimeSeries* TARQ_generator_p_fcr_min(const tarq_generator& generator, int k, int i);

// True with *value when a reserve schedule of type k holds at (t, s) (the
// value is meaningful only then); `value` may be null.
bool TARQ_generator_reserve_schedule(const tarq_generator& generator, int k, int t, int s, double* value);
// Whether the generator takes part in reserve type k at (t, s).
bool TARQ_generator_in_reserve(const tarq_generator& generator, int k, int t, int s);
// Whether it takes part in any of the eight reserve types at (t, s).
bool TARQ_generator_in_any_reserve(const tarq_generator& generator, int t, int s);

double TARQ_generator_droop_cost(const tarq_generator& generator, const tarq_sys* sys, int k, int t, int s);
// The fixed droop, or 1e40.
double TARQ_generator_fixed_droop(const tarq_generator& generator, int k, int t, int s);
// Defaults 1 and 12; a legal value of 0 makes the maximum 1e20.
double TARQ_generator_min_droop(const tarq_generator& generator, int k, int t, int s);
double TARQ_generator_max_droop(const tarq_generator& generator, int k, int t, int s);
double TARQ_generator_droop_result(const tarq_generator& generator, int k, int t, int s);
const std::vector<double>& TARQ_generator_discrete_droop_values(const tarq_generator& generator, int k);
