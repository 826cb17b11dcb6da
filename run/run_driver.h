// The run driver: what "start sim" executes. It loads the solver plug-in,
// prepares the model once after the system was created, and runs
// iterations: each builds one program for all scenarios, and the solve step
// hands it to the plug-in, which moves the run on (incremental switch,
// finish). The lp_model's "sim_mode" chooses normal runs (0), build-only
// runs that leave the program for inspection (1), and solve-only runs of a
// program built earlier (2).
#pragma once

#include "lp/description_mode.h"

class tarq_sys;

// One "start sim" with `iteration_count` further iterations. True when the
// run ended normally: finished after a successful solve, or built without
// failure in build-only mode. A failed solve step restores "plant_code"
// from the saved run mode, restarts the count and finishes the run.
bool TARQ_optimize(tarq_sys* system, int extra_data, int interactive, int batch, int iteration_count);

// Builds the program of one iteration; returns the worst status. A build
// status above 3 ends the iteration; 1 and 2 go on.
int TARQ_iteration(tarq_sys* system, int iteration);

// One solve step: packs the store and calls the plug-in (again while it asks
// for a retry), timing each call (message 1046). `status` comes in as the
// build's and goes out combined; `iteration` goes out as the plug-in left
// the current iteration. True when the combined status is 0, 2 or 3.
bool TARQ_solve_timed(tarq_sys* system, int& iteration, int& status);

