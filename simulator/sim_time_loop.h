// The simulator's time loop: sub-step by sub-step over the horizon, every
// component once per sub-step in a fixed order.
#pragma once

#include <cstdint>

#include "core/settings/simulator_state.h"

// From the reset state to the end of the horizon for scenario s. Each
// sub-step swaps the value vectors, evaluates the plants (unit flows, then
// production), the junctions, the gates (flow-function, schedule,
// percent), the creek intakes, the outlet delays, the tunnel networks, the
// rivers (in flow order) and, last, the reservoirs, which integrate what
// the others added to their flows, and accumulates the values into the
// output rows. After the loop every plant whose production iteration did
// not settle, every unit that could not follow its schedule and every
// reservoir that ran dry or overflowed is reported on the console (3338,
// kind 3); returns the worst kind printed. The loop itself allocates
// nothing.
int TARQ_simulate_time_loop(SimulatorState* state, std::int32_t s);
