/*
 * Changes the run settings at three points: a pending model save before it is forgotten, the
 * iteration limit at a start, and the reset after a failure.
 */
#include "core/settings/run_control.h"

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"

int TARQ_run_save_case_next(tarq_sys* sys,
                            const std::function<int(tarq_sys* sys, const std::string& file_name)>& write_model) {
  tarq_global_settings& settings = *sys->settings;
  if (settings.save_case_next_flag != 1) return 0;
  const int status = write_model(sys, settings.save_case_next_name);
  if (status == kMessageKindError) return status;
  // Cleared only after the write, because write_model receives the name by reference.
  settings.save_case_next_flag = 0;
  settings.save_case_next_name.clear();
  return status;
}

void TARQ_run_control_start(tarq_global_settings& settings, int iterations_done, int iteration_count) {
  settings.finished = 0;
  settings.max_iter = iterations_done + iteration_count;
}

void TARQ_run_control_fail(tarq_sys* sys) {
  // run_control_after_solution may have set plant_code to 2 during the run.
  sys->settings->plant_code = sys->saved_plant_code;
  sys->iterations_done = 0;
  sys->settings->finished = 1;
}
