// A generator's start and stop costs and its commitment state at a step.
// States: 0 free, 1 off (unavailable or forced off), 2 committed (must run),
// 3 scheduled (production or discharge given; also every step before the
// horizon).
#pragma once

class tarq_generator;

// "startcost" at (t, s) when the series exists, else "startcost_const"; the
// same for the stop cost.
double TARQ_generator_start_cost(const tarq_generator& generator, int t, int s);
double TARQ_generator_stop_cost(const tarq_generator& generator, int t, int s);

// The state from the flagged limits and schedules, the reserve schedules
// (RR_UP excepted) and the working commitment series, with the value of the
// series that decided (1e40 when none did).
int TARQ_generator_schedule_state(const tarq_generator& generator, int t, int s, double* value);

// 3 for t < 0; 1 in maintenance; 0 when schedules are ignored; else the
// schedule state.
int TARQ_generator_state(const tarq_generator& generator, int t, int s, bool ignore_schedules);
