// Phases and pieces of the post-processing still to come; each does nothing
// until its own file replaces it.
#include "engine/results/result_pass.h"
#include "engine/results/result_phases.h"

// Objective breakdown, cost series, system cut and penalty summaries.
void TARQ_account_solution(tarq_sys* /*system*/, const double* /*x*/) {}
