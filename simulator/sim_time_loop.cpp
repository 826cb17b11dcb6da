#include "simulator/sim_time_loop.h"

#include <string>

#include <fmt/format.h>

#include "core/messages/messages.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "records/plant/plant.h"
#include "simulator/sim_delay.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"

namespace {

constexpr int kDiagnosisWarning = 3336;

// One warning per plant whose production iteration did not settle, after
// the loop, with the start of the first step where it did not.
void report_nonconvergence(const SimulatorState& state) {
  for (const auto& plant : state.plants) {
    if (plant->nonconverged_count <= 0) continue;
    const std::string when = format_date(step_time_string(state.owner, plant->first_nonconverged_step).c_str(),
                                         "%D/%M %2.2h:%2.2m");
    const std::string text = fmt::format(
        "Generator production for plant {:s} did not converge {:d} times from time {:s}. Check if input schedule is "
        "feasible.",
        plant->plant->name, plant->nonconverged_count, when);
    TARQ_mess_print_mess(state.owner, kDiagnosisWarning, text.c_str());
  }
}

}  // namespace

void TARQ_simulate_time_loop(SimulatorState* state, std::int32_t s) {
  TARQ_sim_reset_values(state);
  SimulatorState& st = *state;
  double t = 0.0;
  std::int32_t b = 0;
  for (std::int32_t i = 0; i < st.horizon_steps; ++i) {
    const std::int32_t count = st.substeps_per_step[static_cast<std::size_t>(i)];
    for (std::int32_t j = 0; j < count; ++j) {
      TARQ_sim_swap_values(state);
      TARQ_sim_plant_units(st, i, j, b);
      for (const auto& plant : st.plants) TARQ_sim_plant_production(st, *plant, i, b);
      for (const auto& junction : st.junctions) TARQ_sim_junction_step(st, *junction, i, b, s);
      for (const auto& gate : st.function_gates) TARQ_sim_function_gate_step(st, *gate);
      for (const auto& gate : st.schedule_gates) TARQ_sim_schedule_gate_step(st, *gate, b);
      for (const auto& gate : st.percent_gates) TARQ_sim_percent_gate_step(st, *gate, b);
      for (const auto& creek : st.creek_intakes) TARQ_sim_creek_intake_step(st, *creek, b);
      for (const auto& delay : st.delays) TARQ_sim_delay_step(st, *delay);
      for (const auto& network : st.tunnel_networks) TARQ_sim_tunnel_network_step(st, *network, i, b, s);
      for (const auto& river : st.rivers) TARQ_sim_river_step(st, *river, b, t);
      for (const auto& reservoir : st.reservoirs) TARQ_sim_reservoir_step(st, *reservoir, b, i, s);
      TARQ_sim_accumulate_output(state, b, t);
      t += st.substep_length[static_cast<std::size_t>(b)];
      ++b;
    }
  }
  report_nonconvergence(st);
}
