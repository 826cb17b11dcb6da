// The checks of the series that drive a simulation, made before anything is
// built: a schedule below 0 would move water uphill through a turbine or in
// from the sea, and a NaN would be read as 0; either makes the scenario's
// run void, so it is refused with a numbered message instead.
#pragma once

#include <cstdint>

#include "core/settings/simulator_state.h"

// Every inflow, schedule and drive series the run of scenario s reads:
// none may hold NaN, and none but inflows may fall below 0. One with points
// not given (stopping in mid-horizon, say) is simulated as 0 there, and
// warning 3338 names the object and the first such step. Returns the kind of the first
// refusal printed (message 3535), else the worst warning's, else 0.
int TARQ_sim_check_inputs(const SimulatorState& state, std::int32_t s);
// A tunnel gate that is not continuous stands only at the openings of its
// gate_opening_curve (open or closed for the usual curve from 0 to 1;
// open without a curve), in every step alike: a scheduled position that
// gives another opening is refused (message 3535 naming the tunnel, the
// value, the step and, of several, the scenario). Returns 0, or the
// refusal's kind. Needs the state's owner, horizon steps and scenario.
int TARQ_sim_check_tunnel_gates(const SimulatorState& state, std::int32_t s);
