// Post-processing of a solved program: every object's results of one
// scenario written from the column values and row duals, what the LP only
// approximates recomputed, and the penalties the solution uses reported.
#pragma once

#include <cstdint>

class tarq_sys;

// Runs the phases of results/result_phases.h in order for scenario
// s; the phases marked so run only for the last scenario. Returns the worst
// message kind the phases printed (informative only).
int32_t TARQ_update_results(tarq_sys* system, const double* x, const double* pi, int32_t s);

// What the solver call does with a solution: the output series the passes
// write are made where missing, each scenario's pass runs after message 1017,
// then the solution is accounted. Registered with the solver call when the
// library loads.
void TARQ_write_back_solution(tarq_sys* system, const double* x, const double* pi);
