#include "simulator/simulator_state.h"

#include <utility>

#include "core/tarq_sys.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_river.h"

namespace {

void release_gates(std::vector<SimGate*> gates) {
  for (SimGate* gate : gates) {
    tarq_gate* object = TARQ_gate_of(gate->gate);
    if (object != nullptr && object->sim_record == gate) object->sim_record = nullptr;
  }
}

template <typename T>
void release_gate_list(SimRecordList<T>& list) {
  std::vector<SimGate*> gates;
  for (auto& gate : list) gates.push_back(gate.get());
  release_gates(std::move(gates));
  list.clear();
}

// Deletes the records of a list, clearing the pointer each model object
// keeps to its own record.
template <typename T, typename Pointer>
void release_list(SimRecordList<T>& list, Pointer pointer_of) {
  for (auto& record : list) {
    if (auto* slot = pointer_of(*record); slot != nullptr && *slot == record.get()) *slot = nullptr;
  }
  list.clear();
}

template <typename T>
void free_storage(T& container) {
  T().swap(container);
}

}  // namespace

SimulatorState::SimulatorState() = default;
SimulatorState::~SimulatorState() = default;

void TARQ_sim_clear_components(SimulatorState* state) {
  if (state == nullptr) return;
  release_gate_list(state->schedule_gates);
  release_gate_list(state->percent_gates);
  release_gate_list(state->function_gates);
  release_gate_list(state->spill_gates);
  for (auto& river : state->rivers) {
    if (river->river != nullptr && river->river->sim_record == river.get()) river->river->sim_record = nullptr;
  }
  state->rivers.clear();
  for (auto& reservoir : state->reservoirs) {
    if (reservoir->reservoir != nullptr && reservoir->reservoir->sim_record == reservoir.get()) {
      reservoir->reservoir->sim_record = nullptr;
    }
  }
  state->reservoirs.clear();
  state->reservoir_order.clear();
  release_list(state->generators, [](SimGenerator& unit) { return &unit.generator->sim_record; });
  release_list(state->pumps, [](SimPump& unit) { return &unit.pump->sim_record; });
  state->penstocks.clear();
  release_list(state->junctions, [](SimJunction& junction) -> SimJunction** {
    if (junction.junction->kind == HKW_JUNCTION) return &static_cast<tarq_junction*>(junction.junction->object)->sim_record;
    return &static_cast<tarq_junction_gate*>(junction.junction->object)->sim_record;
  });
  release_list(state->creek_intakes, [](SimCreekIntake& creek) {
    return &static_cast<tarq_creek_intake*>(creek.creek_intake->object)->sim_record;
  });
  state->delays.clear();
  // A network may have been made anew since the run (an optimisation groups
  // the tunnels again): only the system's present networks are visited.
  if (state->owner != nullptr) {
    for (auto& network : state->owner->tunnel_networks) {
      for (const auto& record : state->tunnel_networks) {
        if (network->sim_record == record.get()) network->sim_record = nullptr;
      }
    }
  }
  state->tunnel_networks.clear();
  release_list(state->plants, [](SimPlant& plant) { return &plant.plant->sim_record; });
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
  free_storage(state->schedule_gates);
  free_storage(state->percent_gates);
  free_storage(state->function_gates);
  free_storage(state->spill_gates);
  free_storage(state->rivers);
  free_storage(state->generators);
  free_storage(state->pumps);
  free_storage(state->penstocks);
  free_storage(state->junctions);
  free_storage(state->creek_intakes);
  free_storage(state->delays);
  free_storage(state->tunnel_networks);
  free_storage(state->reservoirs);
  free_storage(state->reservoir_order);
  free_storage(state->plants);
  free_storage(state->quantity_names);
}

SimulatorState* TARQ_sim_new_state() { return new SimulatorState(); }

void SimulatorStateDeleter::operator()(SimulatorState* state) const {
  TARQ_sim_free_state(state);
  delete state;
}
