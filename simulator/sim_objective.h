// Valuing a simulated run. Entry points of the simulation objective, which
// the driver and "start tarqsim" call; they value nothing yet.
#pragma once

#include <cstdint>

#include "core/settings/simulator_state.h"

class tarq_sys;

// Values the simulated run of scenario s and stores its objective.
void TARQ_sim_objective_results(SimulatorState* state, std::int32_t s);
// Prints the simulation totals averaged over all scenarios.
void TARQ_print_sim_objective_summary(tarq_sys* system);
