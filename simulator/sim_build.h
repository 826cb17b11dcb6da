// The simulator's model build: every hydraulic object of the model becomes a
// component record, in a fixed order that also fixes the quantity indices.
#pragma once

#include <cstdint>

#include "core/settings/simulator_state.h"

// Registers "ocean volume" and "ocean height", then builds the reservoirs
// (in table order), the gates (in table order) and the rivers (every river
// after those flowing into it, the model's delayed water initialised
// first), the tunnel networks, and the plants with their units, junctions
// and creek intakes (sim_plant_build.h). Stops at the first builder that returns 4 or 5 and returns that
// status; else the last builder's status (0, or 2 after a warning).
int TARQ_sim_build_components(SimulatorState* state, std::int32_t s);
