#include "simulator/simulator_state.h"

#include "core/tarq_sys.h"

// Least form: the state holds no per-object records yet.
void TARQ_sim_free_state(SimulatorState* /*state*/) {}

SimulatorState* TARQ_sim_new_state() { return new SimulatorState(); }

void SimulatorStateDeleter::operator()(SimulatorState* state) const {
  TARQ_sim_free_state(state);
  delete state;
}
