// tarq_cplex_interface: the solver plug-in that libtarq loads at run time.
// It hands the system's column-form program to the solver, writes solution,
// duals and status back into the shared records and steers the iterations.
// These four functions are its only exports (C linkage).
#pragma once

#include "plugins/cplex/layer/cpx_layer.h"

class tarq_sys;

#define TARQ_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {

// Solves the program in the system's LpProblemData. `status_text` is a zeroed
// buffer of 1024 characters that receives the text of the final status.
// Returns a message kind 0..5 (after a failure to open the solver, the
// solver's error code itself, always above 5).
TARQ_PLUGIN_EXPORT int TARQ_call_cplex(tarq_sys* system, int iteration, char* status_text, bool is_mip);

// Closes the solver environment held in the SolverHolder; 0, or the result
// of message 1422 when closing fails.
TARQ_PLUGIN_EXPORT int TARQ_close_cplex(tarq_sys* system);

// Runs the conflict refiner on the current problem and, when it finds a
// conflict, writes the conflict file and fills the conflict lists.
TARQ_PLUGIN_EXPORT void TARQ_find_infeasible_rows_vars(tarq_sys* system);

// Text of a solver status or error code: a constant text, or the solver's
// error text written into `buffer` (CPXMESSAGEBUFSIZE bytes), or "".
TARQ_PLUGIN_EXPORT const char* cplex_error_text(CPXCENVptr environment, char* buffer, int code);

}  // extern "C"

// The MIP progress callback (global progress context only); prints message
// 3056. Not exported.
int TARQ_cplex_progress_callback(CPXCALLBACKCONTEXTptr context, CPXLONG context_id, void* system);
