// The simulator's state record, owned by the system object. Least form: the
// fields the system object sets at creation; completed with the simulator.
#pragma once

#include <cstdint>

struct SimulatorState {
  double sub_step_seconds = 20.0;         // internal sub-step length
  double time_step_seconds = 20.0;        // internal time step, a whole number of sub-steps
  std::int32_t output_resolution = 3600;  // output resolution in seconds
  double output_resolution_inverse = 1.0 / 3600.0;
  std::int32_t output_steps = 0;          // output steps in the horizon, set by the simulator
  std::int32_t table_points = 100;        // points of the simulator's lookup tables
};

// Frees the state's lists of per-object simulator records; the record itself
// is then freed by the caller.
void TARQ_sim_free_state(SimulatorState* state);
