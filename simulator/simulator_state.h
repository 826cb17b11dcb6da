// The simulator's handling of its state record (core/settings/simulator_state.h).
#pragma once

#include "core/settings/simulator_state.h"

// Frees the state's lists of per-object simulator records; the record itself
// is then freed by the caller.
void TARQ_sim_free_state(SimulatorState* state);
