// Work that the run reaches in layers above the engine: model testing, the
// preparation of the generators' schedules and efficiency curves, the
// production-unbalance report after a solve, the result tables of "print
// result", and the model file a kept
// "save case" request writes at the start of a run. Those layers register their
// functions here while the library loads; the run driver and the solve step
// call them through this table and never include the layers themselves.
#pragma once

#include <string>

class tarq_sys;

struct RunHooks {
  // Checks the model for scenario s and counts errors and warnings; returns
  // the worst message kind.
  int (*test_model)(tarq_sys* system, int s, int& errors, int& warnings) = nullptr;
  // Checks what differs in scenario s > 0 from scenario 0, which had the
  // whole test, and counts errors and warnings; returns the worst kind.
  int (*test_later_scenario)(tarq_sys* system, int s, int& errors, int& warnings) = nullptr;
  // Gives the generators their schedules from the reference production, all
  // scenarios at once.
  void (*apply_prod_from_ref_prod)(tarq_sys* system) = nullptr;
  // Checks every turbine and generator efficiency curve and prepares its
  // spline; throws TarqCoreException on the first bad curve.
  void (*check_efficiency_curves)(tarq_sys* system) = nullptr;
  // Prints the largest production unbalance of scenario s.
  int (*report_max_unbalance)(tarq_sys* system, int s) = nullptr;
  // Writes the whole model in the section form of the ASCII format to the
  // file; returns the worst message kind.
  int (*write_save_case)(tarq_sys* system, const std::string& file_name) = nullptr;
  // Writes the result tables of scenario s into the named file (the
  // per-unit form when `generator`); returns the worst message kind.
  int (*print_result_tables)(tarq_sys* system, const char* name, bool generator, int s) = nullptr;
};

// The registered hooks; a slot is filled by the layer that owns its work.
// Safe during static initialisation.
RunHooks& TARQ_run_hooks();

// Calls through the table; a hook that no layer registered throws
// TarqCoreException naming the work that is missing.
int TARQ_hook_test_model(tarq_sys* system, int s, int& errors, int& warnings);
int TARQ_hook_test_later_scenario(tarq_sys* system, int s, int& errors, int& warnings);
void TARQ_hook_apply_prod_from_ref_prod(tarq_sys* system);
void TARQ_hook_check_efficiency_curves(tarq_sys* system);
int TARQ_hook_report_max_unbalance(tarq_sys* system, int s);
int TARQ_hook_write_save_case(tarq_sys* system, const std::string& file_name);
int TARQ_hook_print_result_tables(tarq_sys* system, const char* name, bool generator, int s);
