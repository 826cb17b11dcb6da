#include "simulator/simulator_state.h"

// Least form: the state holds no per-object records yet.
void TARQ_sim_free_state(SimulatorState* /*state*/) {}
