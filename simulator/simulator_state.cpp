/*
 * Releases the simulator's state at two depths. A clear drops the component records but keeps the
 * capacity of the two lists it empties, while a free also gives back the storage of the state's
 * vectors. The deleter runs the free and then deletes the state, so an owner holding the state
 * through it needs no separate call.
 */
#include "simulator/simulator_state.h"

#include "core/tarq_sys.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"

namespace {

template <typename T>
void free_storage(T& container) {
  // clear() would keep the capacity; the swap hands the old buffer to an empty temporary, which
  // frees it when the statement ends.
  T().swap(container);
}

}  // namespace

SimComponents::SimComponents() = default;
SimComponents::~SimComponents() = default;
SimComponents::SimComponents(SimComponents&&) noexcept = default;
SimComponents& SimComponents::operator=(SimComponents&&) noexcept = default;

SimulatorState::SimulatorState() = default;
SimulatorState::~SimulatorState() = default;

void TARQ_sim_clear_components(SimulatorState* state) {
  if (state == nullptr) return;
  // The lists and the index go in one step: no index entry outlives its record.
  static_cast<SimComponents&>(*state) = SimComponents();
  state->quantity_names.clear();
  state->output_rows.clear();
}

void TARQ_sim_free_state(SimulatorState* state) {
  if (state == nullptr) return;
  TARQ_sim_clear_components(state);
  free_storage(state->substeps_per_step);
  free_storage(state->substep_length);
  free_storage(state->step_seconds);
  free_storage(state->substep_horizon_step);
  free_storage(state->substep_output_step);
  free_storage(state->previous_values);
  free_storage(state->current_values);
  free_storage(state->output_rows);
  free_storage(state->quantity_names);
}

SimulatorState* TARQ_sim_new_state() { return new SimulatorState(); }

void SimulatorStateDeleter::operator()(SimulatorState* state) const {
  TARQ_sim_free_state(state);
  delete state;
}
