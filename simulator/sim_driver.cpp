#include "simulator/sim_driver.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/time/time_units.h"
#include "core/values/unit_codes.h"
#include "simulator/sim_build.h"
#include "simulator/sim_input_checks.h"
#include "simulator/sim_objective.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_results.h"
#include "simulator/sim_time_loop.h"
#include "simulator/sim_tunnel_network.h"
#include "simulator/simulator_state.h"
#include "testing/model_test.h"

namespace {

// An internal step that is not positive, or sub-steps beyond a 32-bit
// count, would lay out no horizon or exhaust memory: refused with a
// numbered error before any vector is sized. The command that sets the
// step refuses such values too; the run answers for any that reach it.
int refuse_internal_step(tarq_sys* system, const SimulatorState& state) {
  if (state.internal_step > 0.0 && std::isfinite(state.internal_step)) return 0;
  const std::string text = fmt::format(
      "The internal time step of the simulator must be a positive number of seconds, not {:g}; give another with "
      "\"set simtimestep\"",
      state.internal_step);
  return TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str());
}

int refuse_substep_count(tarq_sys* system, const SimulatorState& state) {
  const std::string text = fmt::format(
      "The simulator cannot lay out more than {:d} sub-steps: the horizon is too long for sub-steps of {:g} sec; "
      "give a longer one with \"set simtimestep\"",
      std::numeric_limits<std::int32_t>::max(), state.internal_step);
  return TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str());
}

// Sub-step counts and lengths in seconds of every horizon step, by the
// layout that cuts sub-steps at every output step's end; a numbered error
// when they would number more than a 32-bit count.
int count_substeps(tarq_sys* system, SimulatorState& state, const TimeResolution& axis) {
  const double unit = seconds_per_time_unit(axis.time_unit);
  state.substeps_per_step.assign(static_cast<std::size_t>(state.horizon_steps), 0);
  state.step_seconds.assign(static_cast<std::size_t>(state.horizon_steps), 0);
  std::vector<double> lengths;
  double total = 0.0;
  double start = 0.0;
  for (std::int32_t i = 0; i < state.horizon_steps; ++i) {
    const double seconds = unit * axis.step_lengths[static_cast<std::size_t>(i)];
    // A step's sub-steps number at most its seconds over the shortest
    // sub-step, a second at least: counted before any is laid out.
    const double bound = seconds / std::min({state.short_step, state.internal_step, 1.0}) + 2.0;
    if (!(seconds <= std::numeric_limits<std::int32_t>::max()) ||
        !(total + bound <= std::numeric_limits<std::int32_t>::max())) {
      return refuse_substep_count(system, state);
    }
    TARQ_sim_step_layout(state, start, seconds, lengths);
    total += static_cast<double>(lengths.size());
    state.substeps_per_step[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(lengths.size());
    state.step_seconds[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(seconds);
    start += seconds;
  }
  return 0;
}

int abort_run(tarq_sys* system, const char* why) { return TARQ_mess_print_mess(system, kMessageInformationText, why); }

}  // namespace

double TARQ_sim_horizon_seconds(const tarq_sys& system) {
  const tarq_global_settings& settings = *system.settings;
  return TIME_timediff(settings.start_time.c_str(), settings.end_time.c_str(), unit::SECOND);
}

int TARQ_sim_refuse_output_step(tarq_sys& system, std::int32_t resolution) {
  const double horizon = std::trunc(TARQ_sim_horizon_seconds(system));
  // A resolution of 0 or below divides nothing: refused like any other.
  if (resolution > 0 && std::fmod(horizon, resolution) == 0.0) return 0;
  const std::string text = fmt::format(
      "The output time steps of the simulator are {:d} sec, but this is not a whole number of time steps in the "
      "TARQ horizon ({:.0f} sec)",
      resolution, horizon);
  return TARQ_mess_print_mess(&system, kMessageDiagnosisErrorText, text.c_str());
}

int TARQ_run_simulation(tarq_sys* system, std::int32_t s) {
  SimulatorState* state = system->simulator_state.get();
  if (!system->time_resolution) {
    return TARQ_mess_print_mess(system, kMessageRequiredForSimulation, "time_int", "system", "time definition");
  }
  TARQ_sim_clear_components(state);
  if (const int refused = refuse_internal_step(system, *state)) return refused;
  // Every call's status counts: the run answers with the worst of them.
  int status = 0;
  // Sub-steps are cut at every output step's end (the layout), so no
  // internal step asks for a longer output step: the output step stays as
  // given. A horizon that is no whole number of output steps is refused.
  const double horizon = std::trunc(TARQ_sim_horizon_seconds(*system));
  if (!(horizon > 0.0 && horizon <= std::numeric_limits<std::int32_t>::max())) {
    const std::string text = fmt::format(
        "The simulator cannot simulate a horizon of {:.0f} sec: it must be longer than 0 and at most {:d} sec",
        horizon, std::numeric_limits<std::int32_t>::max());
    return TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageDiagnosisErrorText, text.c_str()));
  }
  state->horizon_seconds = static_cast<std::int32_t>(horizon);
  if (const int refused = TARQ_sim_refuse_output_step(*system, state->output_resolution)) return refused;
  const tarq_global_settings& settings = *system->settings;
  state->output_count = state->horizon_seconds / state->output_resolution;
  state->owner = system;
  state->scenario = s;
  state->print_inflow = settings.print_sim_inflow;
  state->horizon_steps = system->time_resolution->step_count;
  if (const int refused = count_substeps(system, *state, *system->time_resolution)) return refused;
  state->output_rate = 1.0 / state->output_resolution;
  // A gate schedule the gates cannot follow is refused before the first
  // network solve, which would find no state of the gates for it.
  if (const int refused = TARQ_sim_check_tunnel_gates(*state, s)) return TARQ_worst_status(status, refused);
  TARQ_sim_first_network_solve(*system, *state, s);

  int errors = 0;
  int warnings = 0;
  const int tested = TARQ_test_model_for_simulation(system, s, errors, warnings);
  if (errors > 0) {
    status = TARQ_worst_status(status, abort_run(system, "Simulation is aborted due to errors in model testing"));
    return TARQ_worst_status(status, kMessageKindDiagnosisError);
  }
  // The test's warnings count; a test that stops without errors found no
  // reservoir to check, which the simulation itself does not need.
  if (tested < kMessageKindDiagnosisError) status = TARQ_worst_status(status, tested);

  status = TARQ_worst_status(status, TARQ_sim_check_inputs(*state, s));
  if (status >= kMessageKindDiagnosisError) return status;
  TARQ_sim_prepare_vectors(state);
  state->quantity_count = 0;
  status = TARQ_worst_status(status, TARQ_sim_build_components(state, s));
  if (status >= kMessageKindDiagnosisError) {
    return TARQ_worst_status(
        status, abort_run(system, "Simulation is aborted due to errors when creating simulator objects"));
  }
  TARQ_sim_link_components(state);
  TARQ_sim_allocate_values(state);
  TARQ_sim_reset_values(state);

  const std::clock_t before = std::clock();
  status = TARQ_worst_status(status, TARQ_simulate_time_loop(state, s));
  const std::clock_t after = std::clock();
  const auto milliseconds = static_cast<int>((after - before) * 1000 / CLOCKS_PER_SEC);
  status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageSimulationTimeUsed, milliseconds));

  TARQ_sim_collect_results(state, s);
  TARQ_sim_objective_results(state, s);
  return status;
}
