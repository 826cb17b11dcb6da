/*
 * Turns a solved program into results by running a fixed table of phases once per scenario, then
 * accounting for the whole solve. The write-back function is registered as the run's solution
 * writer when the program loads. It prepares the output series, then calls the update for each
 * scenario in rising order. Each update builds a fresh pass, whose counters and status carry from
 * one phase to the next but not between scenarios.
 */
#include "results/update_results.h"

#include <array>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/run_hooks.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "run/model_preparation.h"
#include "run/solve_call.h"

int TARQ_results_print_tables(ResultPass& pass) {
  // With printing off the phase reports 0, the value for no message; otherwise the hook's return
  // value joins the pass status.
  if (pass.system.settings->print_result == 0) return 0;
  return TARQ_hook_print_result_tables(&pass.system, "result.tmp", false, pass.s);
}

namespace {

// The scenarios in whose pass a phase runs.
enum class PhaseScenarios { kEvery, kLast };

// One row of the phase table. Table order is run order, and it matters because some phases report
// counters that earlier ones filled in the same pass.
struct ResultPhase {
  const char* name;
  int (*run)(ResultPass& pass);
  PhaseScenarios scenarios;
};

// clang-format off
constexpr std::array kResultPhases = {
  ResultPhase{"solution store",             TARQ_results_store_solution,         PhaseScenarios::kEvery},
  ResultPhase{"universal penalties",        TARQ_results_universal_penalties,    PhaseScenarios::kLast},
  ResultPhase{"tunnel networks",            TARQ_results_tunnel_networks,        PhaseScenarios::kEvery},
  ResultPhase{"reservoir states",           TARQ_results_reservoir_states,       PhaseScenarios::kEvery},
  ResultPhase{"reservoir outlets",          TARQ_results_reservoir_outlets,      PhaseScenarios::kEvery},
  ResultPhase{"junctions",                  TARQ_results_junctions,              PhaseScenarios::kEvery},
  ResultPhase{"junction gates",             TARQ_results_junction_gates,         PhaseScenarios::kEvery},
  ResultPhase{"gates",                      TARQ_results_gates,                  PhaseScenarios::kEvery},
  ResultPhase{"rivers",                     TARQ_results_rivers,                 PhaseScenarios::kEvery},
  ResultPhase{"tunnel plants",              TARQ_results_tunnel_plants,          PhaseScenarios::kEvery},
  ResultPhase{"plant steps",                TARQ_results_plant_steps,            PhaseScenarios::kEvery},
  ResultPhase{"battery states",             battery_store_results,               PhaseScenarios::kEvery},
  ResultPhase{"start perturbation",         TARQ_results_start_perturbation,     PhaseScenarios::kEvery},
  ResultPhase{"reservoir reports",          TARQ_results_reservoir_reports,      PhaseScenarios::kEvery},
  ResultPhase{"multi-object penalties",     TARQ_results_multi_object_penalties, PhaseScenarios::kEvery},
  ResultPhase{"cut groups",                 TARQ_results_cut_groups,             PhaseScenarios::kEvery},
  ResultPhase{"power system",               TARQ_results_power_system,           PhaseScenarios::kEvery},
  ResultPhase{"plant and gate penalties",   TARQ_results_plant_gate_penalties,   PhaseScenarios::kEvery},
  ResultPhase{"groups",                     TARQ_results_groups,                 PhaseScenarios::kEvery},
  ResultPhase{"lp_model solution",          TARQ_results_lp_model_solution,      PhaseScenarios::kEvery},
  ResultPhase{"local water values",         TARQ_results_local_water_values,     PhaseScenarios::kEvery},
  ResultPhase{"bid groups",                 TARQ_results_bid_groups,             PhaseScenarios::kLast},
  ResultPhase{"generator reserves",         TARQ_results_generator_reserves,     PhaseScenarios::kEvery},
  ResultPhase{"ramping check",              TARQ_results_ramping_check,          PhaseScenarios::kEvery},
  ResultPhase{"result tables",              TARQ_results_print_tables,           PhaseScenarios::kEvery},
};
// clang-format on
static_assert(kResultPhases.size() == 25);

// The variable exists only for the side effect of its initialiser, which registers the writer
// before any run starts. If the linker leaves this object file out of a static library, no
// registration takes place.
[[maybe_unused]] const bool registered = [] {
  TARQ_set_solution_writer(TARQ_write_back_solution);
  return true;
}();

}  // namespace

int32_t TARQ_update_results(tarq_sys* system, const double* x, const double* pi, int32_t s) {
  ResultPass pass(*system, x, pi, s);
  for (const ResultPhase& phase : kResultPhases) {
    // With three scenarios, the two last-scenario phases are skipped for s = 0 and 1, giving 23 +
    // 23 + 25 = 71 phase runs. A caller that updates a single earlier scenario gets no results
    // from those two.
    if (phase.scenarios == PhaseScenarios::kLast && !pass.last_scenario()) continue;
    // A bad status does not stop the loop, so later phases still run and the worst kind is
    // returned at the end. An exception does leave it, and then the remaining scenarios and the
    // final accounting are skipped too.
    pass.note(phase.run(pass));
  }
  return pass.status;
}

void TARQ_write_back_solution(tarq_sys* system, const double* x, const double* pi) {
  // Objects made after the run's series were prepared (the default busbar
  // among them) get their output series before the first write.
  TARQ_create_output_series(system);
  // Rising order means the last-scenario phases run once all the other scenarios have had their
  // passes.
  for (int s = 0; s < system->n_scenarios; ++s) {
    TARQ_mess_print_mess(system, kMessageStartUpdatingResults);
    TARQ_mess_flush(system);
    TARQ_update_results(system, x, pi, s);
  }
  // Takes the whole solution rather than one scenario, so it stands outside the loop and runs once
  // per solve.
  TARQ_account_solution(system, x);
}
