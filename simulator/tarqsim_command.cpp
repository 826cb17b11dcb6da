// "start tarqsim [resolution] [/inflow] [/gen_mw_schedule | /gen_m3s_schedule
// | /gen_mw_result | /gen_m3s_result]": simulates every scenario in turn.
// The command layer cannot include the simulator, so the action is
// registered with it while the library loads.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "api/kept_outputs.h"
#include "api/required_attributes.h"
#include "commands/command_actions.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "core/messages/message_numbers.h"
#include "core/settings/global_settings.h"
#include "core/settings/simulator_state.h"
#include "core/messages/messages.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "records/object_ranges.h"
#include "records/tunnel/tunnel.h"
#include "objects/junction/junction_paths.h"
#include "run/model_preparation.h"
#include "core/time/time_resolution.h"
#include "simulator/sim_driver.h"
#include "simulator/sim_input_checks.h"
#include "simulator/sim_objective.h"
#include "simulator/sim_tunnel_network.h"

namespace {

constexpr int32_t kStartTarqsim = 1085;
constexpr int32_t kOptionInflow = 267;

// The options that choose the series driving the units, in the order they
// are tested, with the simulation mode each selects.
struct ModeOption {
  int32_t option;
  int32_t mode;
};
// clang-format off
constexpr ModeOption kModeOptions[] = {
    {283, 0},  // gen_mw_schedule
    {284, 1},  // gen_m3s_schedule
    {291, 2},  // gen_mw_result
    {292, 3},  // gen_m3s_result
};
// clang-format on

// The scenarios whose tunnel gate schedules their gates cannot follow, each
// refused with its message before the model is prepared: those scenarios are
// not simulated, the others are. One element per scenario, 1 for a refused
// one.
std::vector<char> refuse_gate_schedules(tarq_sys& system) {
  const auto scenarios = static_cast<std::int32_t>(system.scenarios.size());
  std::vector<char> refused(static_cast<std::size_t>(std::max(scenarios, 0)), 0);
  if (!system.time_resolution) return refused;
  SimulatorState& state = *system.simulator_state;
  state.owner = &system;
  state.horizon_steps = system.time_resolution->step_count;
  for (std::int32_t s = 0; s < scenarios; ++s) {
    state.scenario = s;
    refused[static_cast<std::size_t>(s)] = TARQ_sim_check_tunnel_gates(state, s) != 0 ? 1 : 0;
  }
  return refused;
}

// The preparation loads the tunnel networks, which find no state of the
// gates for a refused schedule: while it runs (and the schedules are kept
// aside, SimKeptTunnelInputs), the refused scenarios' positions are not
// given. A schedule shared by every scenario is refused for all of them.
void unset_refused_gate_schedules(tarq_sys& system, const std::vector<char>& refused) {
  for (tarq_tunnel& tunnel : tunnels_of(&system)) {
    TimeSeries* schedule = tunnel.gate_opening_schedule.get();
    if (schedule == nullptr) continue;
    for (std::size_t s = 0; s < refused.size(); ++s) {
      if (refused[s] == 0) continue;
      for (std::int32_t i = 0; i < schedule->point_count(); ++i) {
        schedule->set_value(i, static_cast<std::int32_t>(s), kValueNotGiven);
      }
    }
  }
}

// Simulates scenario `s`. Input the simulator cannot lay out (an internal
// step so short that the sub-steps outnumber what it can count) fails that
// scenario with a numbered error, as a refused one does: the caller gets an
// answer, not an exception.
int simulate_scenario(tarq_sys* system, std::int32_t s) {
  try {
    return TARQ_run_simulation(system, s);
  } catch (const TarqCoreException& error) {
    return TARQ_mess_print_mess(system, kMessageErrorText, error.what());
  }
}

int start_tarqsim(CommandCall& call) {
  tarq_sys* system = call.system;
  SimulatorState& state = *system->simulator_state;
  // Whatever this simulation gives, it is the last: what an earlier one
  // wrote is no result of it, and its writers refuse until it runs.
  system->forget_simulation_results();
  if (const char* word = TARQ_cmd_next_word(call.record)) {
    // An output step must be a whole number of seconds above 0 that divides
    // the horizon: anything else is refused, nothing is simulated and the
    // output step in force stays. (A second word is refused before the
    // command runs, as every word a command does not read is.)
    const std::optional<double> resolution = TARQ_cmd_number_word(
        call, word,
        {.conversion = ValueConversion::kInteger, .floor = ValueFloor::kAboveZero,
         .outcome = "the simulation does not start", .fails_command = true});
    if (!resolution) return kMessageKindDiagnosisError;  // the command ran nothing
    const auto step = static_cast<std::int32_t>(*resolution);
    if (system->time_resolution) {
      if (const int refused = TARQ_sim_refuse_output_step(*system, step)) return refused;
    }
    state.output_resolution = step;
  }
  if (system->time_resolution) {
    if (const int refused = TARQ_refuse_axis_short_of_horizon(system, "the simulation")) return refused;
  }
  const std::vector<char> refused = refuse_gate_schedules(*system);
  // A simulation that runs no scenario leaves the results as it found them
  // (the preparation fills the optimiser's result series).
  std::optional<KeptOutputs> outputs;
  if (system->lib_system != nullptr) outputs.emplace(*system->lib_system);
  if (system->lib_system != nullptr) TARQ_check_required_attributes(system->lib_system);
  {
    const SimKeptTunnelInputs kept(*system);
    unset_refused_gate_schedules(*system, refused);
    TARQ_prepare_model(system);
  }
  find_junction_reservoirs(*system);
  if (call.option_given(kOptionInflow)) system->settings->print_sim_inflow = 1;
  for (const ModeOption& choice : kModeOptions) {
    if (call.option_given(choice.option)) {
      state.simulation_mode = choice.mode;
      break;
    }
  }
  // Every scenario runs whatever the one before it gave, a refused one
  // excepted; the command answers with the worst of their statuses.
  const auto scenarios = static_cast<std::int32_t>(system->scenarios.size());
  system->sim_scenarios_simulated.assign(static_cast<std::size_t>(std::max(scenarios, 0)), 0);
  int status = 0;
  for (std::int32_t s = 0; s < scenarios; ++s) {
    if (refused[static_cast<std::size_t>(s)] != 0) {
      status = TARQ_worst_status(status, kMessageKindDiagnosisError);
      continue;
    }
    const int ran = simulate_scenario(system, s);
    // A scenario that failed wrote no results of its own, whatever it left.
    if (ran >= kMessageKindDiagnosisError) system->sim_scenarios_simulated[static_cast<std::size_t>(s)] = 0;
    status = TARQ_worst_status(status, ran);
  }
  const std::vector<char>& simulated = system->sim_scenarios_simulated;
  system->sim_results_present = std::any_of(simulated.begin(), simulated.end(), [](char ran) { return ran != 0; }) ? 1 : 0;
  if (system->sim_results_present == 0 && outputs) outputs->restore();
  if (scenarios > 1) TARQ_print_sim_objective_summary(system);
  return status;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kStartTarqsim, start_tarqsim);
  return true;
}();

}  // namespace
