#include "run/run_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/kept_outputs.h"
#include "api/required_attributes.h"
#include "commands/command_file_runner.h"
#include "core/connections/object_tables.h"
#include "core/lp_catalogue.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/run_control.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_html_pages.h"
#include "lp/lp_index_registry.h"
#include "lp/lp_index_texts.h"
#include "lp/lp_matrix.h"
#include "lp/run_hooks.h"
#include "lp/solver/solver_binding.h"
#include "objects/commitment/unit_commitment.h"
#include "objects/generator/unit_preparation.h"
#include "objects/head/head_optimization.h"
#include "objects/junction/junction_estimates.h"
#include "objects/junction/junction_paths.h"
#include "objects/market/bid_groups.h"
#include "objects/plant/plant_preparation.h"
#include "objects/pq_curve/pq_curve_store.h"
#include "objects/needle/needle_comb_units.h"
#include "objects/river/river_delays.h"
#include "records/lp_model.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "run/construction_pass.h"
#include "run/input_overview.h"
#include "run/model_preparation.h"
#include "run/plant_periods.h"
#include "run/run_capabilities.h"
#include "run/solve_call.h"

namespace {

// A build above status 3 is not solved; a solve step succeeds with 0, 2 or 3.
bool build_failed(int status) { return status > kMessageKindWarning; }
bool solve_succeeded(int status) { return status == 0 || status == 2 || status == kMessageKindWarning; }

// The extra-data hook at points 1 and 2, once per system; false when a point
// failed.
bool run_extra_data_hook(tarq_sys* system, int interactive, int batch) {
  for (int point : {1, 2}) {
    const int status = TARQ_cmd_run_extra_data(system, interactive, batch, point);
    system->model_read_ok = solve_succeeded(status) ? 1 : 0;
    if (system->model_read_ok == 0) return false;
  }
  system->extra_data_done = 1;
  return true;
}

// The preparation at the first run of a system and again at the first run
// after an object was added, a relation made or an input set: the input
// checks (required attributes, the efficiency-curve check, which throws on a
// bad curve), schedules from the reference production when asked for and
// stop costs. (The ownership scaling is the run's own: see
// run_optimization.) The reserve
// capabilities come with their objects; the run refuses a model holding
// them until then.
void prepare_changed_model(tarq_sys* system) {
  if (system->lib_system != nullptr) TARQ_check_required_attributes(system->lib_system);
  if (system->settings->prod_from_ref_prod != 0) TARQ_hook_apply_prod_from_ref_prod(system);
  TARQ_hook_check_efficiency_curves(system);
  TARQ_copy_start_cost_to_stop_cost(system);
  system->model_changed = 0;
  system->input_untested = true;
}

// The preparation of a changed model; false after a numbered error when
// the input cannot be prepared (a generator without turbine curves, a curve
// of one point): the run does not start, and the command answers false
// rather than throw.
bool prepared(tarq_sys* system) {
  try {
    prepare_changed_model(system);
    return true;
  } catch (const TarqCoreException& e) {
    const std::string text = std::string(e.what()) + "; the run does not start";
    TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str());
    return false;
  }
}

void print_parameter_settings(tarq_sys* system, int iteration) {
  const tarq_global_settings& settings = *system->settings;
  TARQ_mess_print_mess(system, kMessageParameterSettings, iteration);
  TARQ_mess_print_mess(system, settings.plant_code == 0   ? kMessageFullDescriptionNoFitting
                               : settings.plant_code == 1 ? kMessageFullDescriptionFitting
                                                          : kMessageIncrementalDescription);
  switch (settings.ramp_code) {
    case -1:
      TARQ_mess_print_mess(system, kMessageRampingOff);
      break;
    case 0:
      TARQ_mess_print_mess(system, kMessageRampingOnRequest);
      break;
    case 1:
      TARQ_mess_print_mess(system, kMessageRampingOn);
      break;
    default: break;
  }
  TARQ_mess_print_mess(system,
                       TARQ_head_optimization_built(system) ? kMessageHeadOptimizationOn : kMessageHeadOptimizationOff);
  TARQ_mess_print_mess(system, kMessageIterationNumber, iteration);
}

// The construction pass of every scenario into one store, each scenario's
// columns recorded. A status above 3 ends the build; a pending warning is
// printed and the pass goes on.
int build_each_scenario(tarq_sys* system, int iteration) {
  const auto n = static_cast<std::size_t>(system->scenarios.size());
  if (system->scenario_first_column.empty()) system->scenario_first_column.assign(n, 0);
  if (system->scenario_end_column.empty()) system->scenario_end_column.assign(n, 0);
  int status = 0;
  for (std::size_t s = 0; s < n; ++s) {
    system->scenario_first_column[s] = system->lp_matrix->columns;
    TARQ_update_plant_time_resolutions(system, iteration, static_cast<int>(s));
    status = TARQ_worst_status(status, TARQ_init_vectors(system, iteration, static_cast<int>(s)));
    if (build_failed(status)) return status;
    if (status == 2 || status == kMessageKindWarning) TARQ_mess_flush(system);
    system->scenario_end_column[s] = system->lp_matrix->columns;
  }
  return status;
}

// The pass of every scenario. When a PQ-curve print setting is on, the units
// write their curves of every scenario into the iteration's PQ-curve file,
// opened before the first scenario and closed after the last; a file that
// cannot be opened or written fails the build (message 3460).
int build_scenarios(tarq_sys* system, int iteration) {
  // A build that throws leaves no file open for the next one.
  struct ClosedAfterBuild {
    tarq_sys* system;
    ~ClosedAfterBuild() { system->pq_curve_file.reset(); }
  } closed_after_build{system};
  if (TARQ_pq_curves_printed(system)) {
    const int opened = TARQ_open_pq_curve_file(system);
    if (build_failed(opened)) return opened;
  }
  const int status = build_each_scenario(system, iteration);
  return TARQ_worst_status(status, TARQ_close_pq_curve_file(system));
}

// Model testing before the build: the whole test of scenario 0, then what
// differs in every later scenario, the counts summed: a later scenario's own
// series (its inflow aligned with its common scenario, its prices, its
// power-side series) are checked and repaired as the first one's are.
// Warnings are reported and the build goes on (0); errors leave the pending
// message 1418 and end the iteration with its status, as does any status
// other than 0, 2 and 3.
int test_model(tarq_sys* system) {
  int errors = 0;
  int warnings = 0;
  int status = 0;
  for (int s = 0; s < std::max(static_cast<int>(system->scenarios.size()), 1); ++s) {
    int e = 0;
    int w = 0;
    const int tested = s == 0 ? TARQ_hook_test_model(system, s, e, w) : TARQ_hook_test_later_scenario(system, s, e, w);
    status = TARQ_worst_status(status, tested);
    errors += e;
    warnings += w;
    if (status > 4) break;
  }
  switch (status) {
    case 0: return 0;
    case 2:
      TARQ_mess_print_mess(system, kMessageModelTestingWarnings, warnings);
      return 0;
    case kMessageKindWarning:
      TARQ_mess_flush(system);
      return 0;
    case 4:
      return TARQ_worst_status(status, TARQ_mess_set_mess(system, kMessageModelTestingErrors, errors, warnings));
    default: return status;
  }
}

// Back in the full description after incremental iterations, the units'
// working commitment series are copied from the inputs again (the model
// preparation does that for missing copies), and the next switch to the
// incremental description prepares them anew from its latest solution.
void restore_full_commitment(tarq_sys* system) {
  if (system->settings->plant_code > 1 || !system->unit_series_prepared) return;
  for (tarq_plant& plant : plants_of(system)) TARQ_plant_drop_commitment_series(plant);
  system->unit_series_prepared = false;
}

// A solve-only run needs a program built before.
bool nothing_to_solve(const tarq_sys* system) {
  return system->lp_matrix == nullptr || system->lp_matrix->columns == 0;
}

// A run that failed says why with a numbered error: the message its failing
// step left pending, or else one naming the run's end.
void report_failed_run(tarq_sys* system, int errors_before) {
  TARQ_mess_flush(system);
  if (TARQ_mess_errors_printed(system) == errors_before) {
    TARQ_mess_print_mess(system, kMessageDiagnosisErrorText,
                         "The run failed: no solution was found and none is reported");
  }
}

void reset_tunnel_statistics(tarq_sys* system) {
  system->tunnel_solve_count = 0;
  system->tunnel_solve_mean = 0.0;
}

// The plug-in call, timed; message 1046 names the solver of kinds 4 to 6.
int timed_solver_call(tarq_sys* system, int iteration) {
  // A solve-only run before any build solves an empty store.
  if (system->lp_matrix == nullptr) system->lp_matrix = std::make_unique<LpMatrix>();
  lp_matrix_pack(*system->lp_matrix);
  const auto start = std::chrono::steady_clock::now();
  const int result = TARQ_call_solver(system, iteration);
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
  const std::string_view solver = TARQ_solver_display_name(system->solver_kind);
  if (!solver.empty()) {
    TARQ_mess_print_mess(system, kMessageTimeUsedIn, std::string(solver).c_str(),
                         static_cast<double>(elapsed.count()) * 1e-9);
  }
  return result;
}

}  // namespace

int TARQ_iteration(tarq_sys* system, int iteration) {
  lp_catalogue_clear(system);
  // Needle combinations added since the last build get unit numbers (and
  // columns) of their own.
  TARQ_build_needle_comb_unit_table(system);
  if (iteration == 1 && system->settings->plant_code <= 1) system->test_model = 1;
  system->current_iteration = iteration;
  restore_full_commitment(system);
  TARQ_prepare_model(system);
  if (system->scenarios.size() > 1) TARQ_prepare_bid_groups(system);
  // Model testing runs in the first iteration of a run in the full
  // description and in the first iteration after the input changed (an
  // attribute set, a model or document read or added), whatever the
  // description: a run never builds from input no test has seen.
  const bool first = system->test_model != 0;
  if (first || system->input_untested) {
    find_junction_reservoirs(*system);
    if (const int tested = test_model(system); tested != 0) return tested;
    system->input_untested = false;
    if (first) {
      for (int s = 0; s < static_cast<int>(system->scenarios.size()); ++s) junction_estimate_plant_flows(*system, s);
    }
    TARQ_convert_unit_curves(system);
    if (first) TARQ_print_input_overview(system);
  }
  // The incremental iterations hold the commitment found so far; the units
  // get their working commitment series once per stretch of incremental
  // iterations.
  if (system->settings->plant_code > 1 && !system->unit_series_prepared) {
    TARQ_prepare_unit_schedule_series(system);
    system->unit_series_prepared = true;
  }
  if (system->lp_matrix == nullptr) system->lp_matrix = std::make_unique<LpMatrix>();
  int status = TARQ_size_lp_matrix(*system->lp_matrix, *system);
  if (status == kMessageKindError) return status;
  print_parameter_settings(system, iteration);
  // The water in transit is known before the first build and kept.
  river_init_delayed_water(system);
  status = TARQ_worst_status(status, build_scenarios(system, iteration));
  if (build_failed(status)) return status;
  if (system->scenarios.size() > 1) {
    status = TARQ_worst_status(status, TARQ_run_stage(system, RunStage::kCoupling, -1, -1));
  }
  if (system->settings->add_universal_penalty_vars != 0) add_elastic_slacks(system);
  TARQ_run_control_iteration(*system->settings);
  lp_write_html_all(system);
  return status;
}

bool TARQ_solve_timed(tarq_sys* system, int& iteration, int& status) {
  if (system->iteration_failed) {
    system->iteration_failed = false;
  } else {
    for (;;) {
      const int result = timed_solver_call(system, iteration);
      if (result != 0) {
        if (result == 2 || result == kMessageKindWarning) {
          TARQ_mess_flush(system);
          iteration = system->current_iteration;
          system->test_model = 0;
        }
        status = TARQ_worst_status(status, result);
        break;
      }
      if (system->settings->solve_again == 0) {
        iteration = system->current_iteration;
        system->test_model = 0;
        break;
      }
      system->settings->solve_again = 0;
    }
  }
  lp_write_html_all(system);
  return solve_succeeded(status);
}

namespace {

// The run plans the axis' steps: they must fill the horizon (a model read
// later may have changed it). Fails the run with message 3539 otherwise.
bool steps_short_of_horizon(tarq_sys* system) {
  if (!system->time_resolution && system->settings) {
    system->set_time_resolution(system->settings->start_time, system->settings->end_time);
  }
  if (TARQ_refuse_axis_short_of_horizon(system, "the optimisation") == 0) return false;
  TARQ_run_control_fail(system);
  return true;
}

bool run_optimization(tarq_sys* system, int extra_data, int interactive, int batch, int iteration_count) {
  tarq_global_settings& settings = *system->settings;
  const LPSimMode mode = system->lp_model->sim_mode;
  if (mode != kLpSimSolveOnly) {
    if (TARQ_load_solver_interface(system) == kMessageKindError) return false;
    if (extra_data != 0 && system->extra_data_done == 0 && std::getenv("TARQ_EXTRA_DATA") != nullptr &&
        !run_extra_data_hook(system, interactive, batch)) {
      return false;
    }
  }
  if (system->model_changed != 0 && !prepared(system)) return false;
  if (mode != kLpSimSolveOnly && steps_short_of_horizon(system)) return false;
  if (TARQ_run_save_case_next(system, TARQ_hook_write_save_case) == kMessageKindError) return false;
  // Every iteration of the run plans a part-owned plant at its share; the
  // model has its given values back when the run ends, however it ends.
  const OwnershipScaledScope owned_share(system);
  int status = 0;
  bool build = mode != kLpSimSolveOnly;
  settings.finished = 0;
  if (build) {
    TARQ_run_control_start(settings, system->iterations_done, iteration_count);
  } else {
    reset_tunnel_statistics(system);
    if (nothing_to_solve(system)) {
      TARQ_mess_print_mess(system, kMessageDiagnosisErrorText,
                           "Nothing to solve: no program has been built (lp_model sim_mode 1 builds one)");
      TARQ_run_control_fail(system);
      return false;
    }
  }
  for (;;) {
    if (build) {
      ++system->iterations_done;
      status = TARQ_iteration(system, system->iterations_done);
      if (build_failed(status)) system->iteration_failed = true;
      reset_tunnel_statistics(system);
      if (mode == kLpSimBuildOnly) {
        if (system->iteration_failed) {
          TARQ_mess_flush(system);
          return false;
        }
        lp_describe_indices(*system->lp_model, *system);
        return true;
      }
    }
    build = true;
    const bool solved = TARQ_solve_timed(system, system->iterations_done, status);
    ++system->solve_count;
    lp_index_clear(system);
    if (status == kMessageKindWarning) TARQ_mess_flush(system);
    if (!solved) {
      // The solve step only combines a failing plug-in's status; the message
      // it left pending (1420 for a solver status without a text) is the
      // run's reason to fail and is printed here.
      TARQ_mess_flush(system);
      TARQ_run_control_fail(system);
      return false;
    }
    if (settings.finished != 0) return true;
    status = 0;
  }
}

}  // namespace

bool TARQ_optimize(tarq_sys* system, int extra_data, int interactive, int batch, int iteration_count) {
  const int errors_before = TARQ_mess_errors_printed(system);
  system->report_counters.p_to_q_failed_3203.clear();
  // Results written by an earlier run, or by a run that fails now, are not
  // results of the model as it now stands; nor are the best-profit curves
  // made from them.
  system->forget_optimisation_results();
  const int solves_before = system->solve_count;
  // The steps an earlier run took plants out at for want of head are found
  // again by this one from the model as given.
  for (tarq_plant& plant : plants_of(system)) plant.head_maintenance.reset();
  // A run that fails leaves the results as it found them (its preparation
  // fills result series, earlier iterations of it write theirs back).
  std::optional<KeptOutputs> kept;
  if (system->lib_system != nullptr) kept.emplace(*system->lib_system);
  bool ran = false;
  try {
    ran = run_optimization(system, extra_data, interactive, batch, iteration_count);
  } catch (...) {
    if (kept) kept->restore();
    throw;
  }
  if (!ran && kept) kept->restore();
  if (!ran) report_failed_run(system, errors_before);
  system->results_valid = ran && system->solve_count > solves_before;
  if (system->results_valid) system->results_iteration = system->iterations_done;
  return ran;
}
