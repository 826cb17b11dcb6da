#include "simulator/sim_objective.h"

void TARQ_sim_objective_results(SimulatorState* /*state*/, std::int32_t /*s*/) {}

void TARQ_print_sim_objective_summary(tarq_sys* /*system*/) {}
