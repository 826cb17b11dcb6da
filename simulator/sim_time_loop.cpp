#include "simulator/sim_time_loop.h"

#include "simulator/sim_gates.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"

void TARQ_simulate_time_loop(SimulatorState* state, std::int32_t s) {
  TARQ_sim_reset_values(state);
  SimulatorState& st = *state;
  double t = 0.0;
  std::int32_t b = 0;
  for (std::int32_t i = 0; i < st.horizon_steps; ++i) {
    const std::int32_t count = st.substeps_per_step[static_cast<std::size_t>(i)];
    for (std::int32_t j = 0; j < count; ++j) {
      TARQ_sim_swap_values(state);
      for (const auto& gate : st.function_gates) TARQ_sim_function_gate_step(st, *gate);
      for (const auto& gate : st.schedule_gates) TARQ_sim_schedule_gate_step(st, *gate, b);
      for (const auto& gate : st.percent_gates) TARQ_sim_percent_gate_step(st, *gate, b);
      for (const auto& river : st.rivers) TARQ_sim_river_step(st, *river, b, t);
      for (const auto& reservoir : st.reservoirs) TARQ_sim_reservoir_step(st, *reservoir, b, i, s);
      TARQ_sim_accumulate_output(state, b, t);
      t += st.substep_length[static_cast<std::size_t>(b)];
      ++b;
    }
  }
}
