// The checks of the series that drive a simulation, made before anything is
// built: a schedule below 0 would move water uphill through a turbine or in
// from the sea, and a NaN would be read as 0; either makes the scenario's
// run void, so it is refused with a numbered message instead.
#pragma once

#include <cstdint>

#include "core/settings/simulator_state.h"

// Every inflow, schedule and drive series the run of scenario s reads:
// none may hold NaN, and none but inflows may fall below 0. Returns 0, or
// the kind of the first refusal printed (message 3535).
int TARQ_sim_check_inputs(const SimulatorState& state, std::int32_t s);
