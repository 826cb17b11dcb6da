// The simulator's handling of its state record (core/settings/simulator_state.h):
// its making, the release of its component records before every run, and
// its release with the system object.
#pragma once

#include "core/settings/simulator_state.h"

// Deletes every component record with all it owns and the index that finds
// them, and empties the quantity names and the output rows (whose capacity
// stays for the next run).
void TARQ_sim_clear_components(SimulatorState* state);
// The same, then frees the storage of every vector of the state;
// the state itself is then freed by the caller.
void TARQ_sim_free_state(SimulatorState* state);
