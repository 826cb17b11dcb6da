// The delay line of a plant outlet: the plant's discharge reaches what lies
// below after its pure delay in time (the plant's "time_delay" as the
// optimisation reads it), spread over the following sub-steps by the
// plant's discharge shape when it has one; laid out by time as a river's
// delay is, so that it lasts as long whatever the sub-steps.
#pragma once

#include <cstdint>
#include <vector>

#include "core/settings/simulator_state.h"

class XY;
class tarq_plant;

// The per-sub-step weights of a discharge shape (x in hours, or minutes for
// x unit 3): one shape point per horizon step the shape covers, chosen by
// the step's start offset, spread evenly over the step's sub-steps. Empty
// for a shape that covers no step or has no weight.
std::vector<double> TARQ_sim_shape_weights(const SimulatorState& state, const XY& shape);
// Builds and files the plant's delay line and registers its two quantities.
SimDelay& TARQ_sim_build_plant_delay(SimulatorState* state, const tarq_plant& plant);
// One sub-step b: what enters now leaves after the delay; what leaves is
// added to the target.
void TARQ_sim_delay_step(SimulatorState& state, SimDelay& delay, std::int32_t b);
// Mm3 still in the delay line: the water in transit after the last sub-step.
double TARQ_sim_delay_water_left(const SimDelay& delay);
