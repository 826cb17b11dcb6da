// The run-control protocol: how the settings members that change while an
// optimisation runs (save_case_next_*, finished, max_iter, full_iter,
// plant_code, scalemode, scalecount, solve_again) are moved on, by the run
// driver on the library side and by the solver plug-in on its side. The
// plug-in's steps are inline so that it needs nothing of libtarq.
#pragma once

#include <functional>
#include <string>

#include "core/settings/global_settings.h"

class tarq_sys;

// ---- Library side (run driver, power-balance report) ----

// Writes the model to `save_case_next_name` through `write_model` when
// `save_case_next_flag` is 1. A write status of 5 is returned as is (the run
// stops, the request stays); any other status clears the flag and the name.
// Returns 0 when nothing was asked for.
int TARQ_run_save_case_next(tarq_sys* sys,
                            const std::function<int(tarq_sys* sys, const std::string& file_name)>& write_model);

// Start of a run in the ordinary run modes: not finished, and the run ends at
// the iterations already done plus `iteration_count` (1 when not given).
void TARQ_run_control_start(tarq_global_settings& settings, int iterations_done, int iteration_count = 1);

// Start of each iteration: the scaling mode of this iteration is the one requested.
inline void TARQ_run_control_iteration(tarq_global_settings& settings) { settings.scalecount = settings.scalemode; }

// A solve step ended with a combined status other than 0, 2 or 3: the run
// mode chosen for the system comes back, the iteration count restarts and
// the run is finished.
void TARQ_run_control_fail(tarq_sys* sys);

// ---- Plug-in side ----

// After a solution that is not infeasible: on reaching `full_iter` the run
// switches to the incremental description (plant_code 2), `max_iter` is
// lowered by the iterations done and the counting restarts at 0; on reaching
// `max_iter` the run is finished.
inline void run_control_after_solution(tarq_global_settings& settings, int& iteration, int& current_iteration) {
  if (iteration >= settings.full_iter) {
    settings.plant_code = 2;
    settings.max_iter -= iteration;
    iteration = 0;
    current_iteration = 0;
  }
  if (iteration >= settings.max_iter) settings.finished = 1;
}

// A failed solve asks once for a retry with stronger scaling: while
// `scalecount` is not above 0 it is raised by one, `solve_again` is set and
// the run is not finished. Returns whether a retry was asked for.
inline bool run_control_request_scaling_retry(tarq_global_settings& settings) {
  if (settings.scalecount > 0) return false;
  ++settings.scalecount;
  settings.solve_again = 1;
  settings.finished = 0;
  return true;
}

// The timed solve step has solved again.
inline void run_control_retry_done(tarq_global_settings& settings) { settings.solve_again = 0; }
