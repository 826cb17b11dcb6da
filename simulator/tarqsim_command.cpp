// "start tarqsim [resolution] [/inflow] [/gen_mw_schedule | /gen_m3s_schedule
// | /gen_mw_result | /gen_m3s_result]": simulates every scenario in turn.
// The command layer cannot include the simulator, so the action is
// registered with it while the library loads.
#include <cstdint>
#include <optional>

#include "api/required_attributes.h"
#include "commands/command_actions.h"
#include "commands/command_number_word.h"
#include "commands/command_record.h"
#include "core/messages/message_numbers.h"
#include "core/settings/global_settings.h"
#include "core/settings/simulator_state.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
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

// A tunnel gate schedule that its gates cannot follow is refused before the
// model is prepared, whose loading of the tunnel networks would find no
// state of the gates for it: nothing is simulated.
int refuse_gate_schedules(tarq_sys& system) {
  if (!system.time_resolution) return 0;
  SimulatorState& state = *system.simulator_state;
  state.owner = &system;
  state.horizon_steps = system.time_resolution->step_count;
  for (std::int32_t s = 0; s < static_cast<std::int32_t>(system.scenarios.size()); ++s) {
    state.scenario = s;
    if (const int refused = TARQ_sim_check_tunnel_gates(state, s)) return refused;
  }
  return 0;
}

int start_tarqsim(CommandCall& call) {
  tarq_sys* system = call.system;
  SimulatorState& state = *system->simulator_state;
  TARQ_set_gravity(system->settings->gravity);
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
  if (const int refused = refuse_gate_schedules(*system)) return refused;
  if (system->lib_system != nullptr) TARQ_check_required_attributes(system->lib_system);
  {
    const SimKeptTunnelInputs kept(*system);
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
  // Every scenario runs whatever the one before it gave; the command
  // answers with the worst of their statuses.
  const auto scenarios = static_cast<std::int32_t>(system->scenarios.size());
  int status = 0;
  for (std::int32_t s = 0; s < scenarios; ++s) status = TARQ_worst_status(status, TARQ_run_simulation(system, s));
  if (scenarios > 1) TARQ_print_sim_objective_summary(system);
  return status;
}

[[maybe_unused]] const bool registered = [] {
  TARQ_cmd_register_action(kStartTarqsim, start_tarqsim);
  return true;
}();

}  // namespace
