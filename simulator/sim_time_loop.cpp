#include "simulator/sim_time_loop.h"

#include <string>

#include <fmt/format.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/river/river.h"
#include "simulator/sim_delay.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant.h"
#include "simulator/sim_plant_build.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"

namespace {

// One console warning (kind 3) about an object: what went wrong in how many
// sub-steps, from the start of the first horizon step it did (in which
// scenario, when the model has several).
int warn(const SimulatorState& state, const std::string& what, std::int32_t count, std::int32_t first_step,
         const std::string& consequence) {
  const std::string text = fmt::format("{:s} {:d} times from time {:s}{:s}. {:s}", what, count,
                                       TARQ_sim_step_time_text(state, first_step),
                                       TARQ_sim_scenario_text(state), consequence);
  return TARQ_mess_print_mess(state.owner, kMessageWarningText, text.c_str());
}

// A unit asked for less than where it starts to run.
std::string below_least_text(const char* kind, const std::string& name, const char* drive) {
  return fmt::format("{:s} {:s} was asked by its {:s} for less than the least it runs at", kind, name, drive);
}
std::string below_least_consequence(double largest, const char* unit) {
  return fmt::format(
      "Below the turn-off share of that least point it stood, above it it ran there: up to {:.3f} {:s} off the "
      "ask.",
      largest, unit);
}

// After the loop: every plant whose production iteration did not settle,
// every unit that gave less than its schedule asked or was asked to run
// without head, every reservoir that ran dry or overflowed; one line each.
// Returns the worst kind printed.
int report_after_loop(const SimulatorState& state) {
  int status = 0;
  // The text is made only for what is reported: a clean run allocates nothing.
  const auto report = [&](std::int32_t count, std::int32_t first, const auto& what, const auto& consequence) {
    if (count > 0) status = TARQ_worst_status(status, warn(state, what(), count, first, consequence()));
  };
  for (const auto& plant : state.plants) {
    report(plant->nonconverged_count, plant->first_nonconverged_step,
           [&] { return fmt::format("Generator production for plant {:s} did not converge", plant->plant->name); },
           [] { return std::string("Check if input schedule is feasible."); });
  }
  const bool by_production = state.simulation_mode == 0 || state.simulation_mode == 2;
  const char* flow_unit = by_production ? "MW" : "m3/s";
  for (const auto& unit : state.generators) {
    report(unit->shortfall_count, unit->first_shortfall_step,
           [&] {
             return fmt::format("Generator {:s} could not follow its {:s}", unit->generator->name,
                                TARQ_sim_generator_drive_name(state));
           },
           [&] {
             return fmt::format(
                 "It gave up to {:.3f} {:s} less, all its turbine curves, p_max, head, losses and tunnels allowed.",
                 unit->largest_shortfall, flow_unit);
           });
    report(unit->below_least_count, unit->first_below_least_step,
           [&] { return below_least_text("Generator", unit->generator->name, TARQ_sim_generator_drive_name(state)); },
           [&] { return below_least_consequence(unit->largest_below_least, flow_unit); });
    report(unit->no_head_count, unit->first_no_head_step,
           [&] { return fmt::format("Generator {:s} had no head to run on", unit->generator->name); },
           [] { return std::string("Its gross head was 0 m or less there, and it passed no water."); });
  }
  for (const auto& unit : state.pumps) {
    report(unit->shortfall_count, unit->first_shortfall_step,
           [&] {
             return fmt::format("Pump {:s} could not follow its {:s}", unit->pump->name, TARQ_sim_pump_drive_name(state));
           },
           [&] {
             if (!unit->committed.empty()) return std::string("It stood where it was committed to run.");
             return fmt::format("It gave up to {:.3f} {:s} less, all its pump curves, p_max, head and tunnels allowed.",
                                unit->largest_shortfall, flow_unit);
           });
  }
  for (const auto& unit : state.pumps) {
    report(unit->below_least_count, unit->first_below_least_step,
           [&] { return below_least_text("Pump", unit->pump->name, TARQ_sim_pump_drive_name(state)); },
           [&] { return below_least_consequence(unit->largest_below_least, flow_unit); });
  }
  for (const auto& river : state.rivers) {
    report(river->schedule_miss_count, river->first_schedule_miss_step,
           [&] { return fmt::format("River {:s} could not carry its flow_schedule", river->river->name); },
           [&] {
             return fmt::format(
                 "It carried what flowed into it, up to {:.3f} m3/s off the schedule: the water from above and its "
                 "inflow were more, or no reservoir above made up the rest.",
                 river->largest_schedule_miss);
           });
  }
  for (const auto& reservoir : state.reservoirs) {
    const char* name = reservoir->record->name;
    report(reservoir->dry_count, reservoir->first_dry_step,
           [&] { return fmt::format("Reservoir {:s} ran dry", name); },
           [] { return std::string("The water it lacked is in sim_water_deficit."); });
    report(reservoir->overflow_count, reservoir->first_overflow_step,
           [&] { return fmt::format("Reservoir {:s} held more than its largest volume", name); },
           [] { return std::string("The water above it is in sim_water_surplus."); });
  }
  return status;
}

}  // namespace

int TARQ_simulate_time_loop(SimulatorState* state, std::int32_t s) {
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
      for (const auto& delay : st.delays) TARQ_sim_delay_step(st, *delay, b);
      for (const auto& network : st.tunnel_networks) TARQ_sim_tunnel_network_step(st, *network, i, b, s);
      for (const auto& river : st.rivers) TARQ_sim_river_step(st, *river, b, t);
      for (SimReservoir* reservoir : st.reservoir_order) TARQ_sim_reservoir_step(st, *reservoir, b, i, s);
      TARQ_sim_accumulate_output(state, b, t);
      t += st.substep_length[static_cast<std::size_t>(b)];
      ++b;
    }
  }
  return report_after_loop(st);
}
