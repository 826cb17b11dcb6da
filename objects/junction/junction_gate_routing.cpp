/*
 * Rewires the links between a plant and what lies above its gates for one step, and puts them
 * back. Routing climbs from a gate through the scheduled tunnels to a target, adding up losses,
 * then descends to a plant and joins the two; a gate with both tunnels open supplies a temporary
 * junction as target. The gate where routing starts keeps the undo data in its route_steps and
 * junctions_made, so the reset needs that same gate, step and scenario. The downstream and water
 * queries only read links and schedules.
 */
#include "objects/junction/junction_gate_routing.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"

namespace {

// The position of a schedule value of -2, since junction_gate_position subtracts one.
constexpr int kBothOpen = -3;
constexpr std::size_t kTemporaryNameLength = 100;

bool is_junction_gate(const ObjectRecord* record) {
  return record != nullptr && record->kind == HKW_JUNCTION_GATE && record->object != nullptr;
}

tarq_junction_gate& gate_of(const ObjectRecord* record) { return *static_cast<tarq_junction_gate*>(record->object); }

ObjectRecord* first_output(const ObjectRecord* record) { return record->n_outputs > 0 ? record->outputs[0] : nullptr; }

// A position that selects one tunnel.
bool selects_one(int position) { return position == 0 || position == 1; }

// A tunnel without an entry in the list adds no loss.
double loss_factor(const ObjectRecord* gate, int branch) {
  const std::vector<double>& factors = gate_of(gate).loss_factors;
  return static_cast<std::size_t>(branch) < factors.size() ? factors[static_cast<std::size_t>(branch)] : 0.0;
}

std::unique_ptr<TimeSeries> copy_of(const std::unique_ptr<TimeSeries>& series) {
  return series != nullptr ? std::make_unique<TimeSeries>(*series) : nullptr;
}

// The record of the gate's temporary junction, made on first use.
ObjectRecord* temporary_record(tarq_junction_gate& gate) {
  // The record outlives each junction object it carries: dissolve_junction empties it but does not
  // free it, so a route step that still names it as target stays valid, and the next use finds it
  // again with its name set.
  if (gate.temporary_junction_record == nullptr) {
    ObjectRecord* record = TARQ_alloc_object();
    record->kind = HKW_JUNCTION;
    TARQ_set_record_name(record, (gate.name + " as junction").substr(0, kTemporaryNameLength));
    gate.temporary_junction_record = record;
  }
  return gate.temporary_junction_record;
}

// The junction that stands in for the gate, with what it takes from it. The
// gate's branch flows become the junction's input flows while it stands in,
// so that the flows a solution gives the junction are the gate's tunnel
// flows; its flow estimates are copies of them.
std::unique_ptr<tarq_junction> junction_for(tarq_junction_gate& gate, ObjectRecord* record) {
  auto junction = std::make_unique<tarq_junction>(gate.name + " as junction");
  junction->record = record;
  junction->num_inputs = gate.branch_count;
  junction->junc_slack = gate.add_slack;
  junction->altitude = gate.height_1;
  const std::size_t factors = std::min(gate.loss_factors.size(), junction->loss_factors.size());
  std::copy_n(gate.loss_factors.begin(), factors, junction->loss_factors.begin());
  // The branch count is raised to at least 0 before the cast, as a negative one would turn into a
  // huge unsigned number.
  const std::size_t branches = std::min(static_cast<std::size_t>(std::max(gate.branch_count, 0)), gate.branch_flows.size());
  for (std::size_t i = 0; i < branches; ++i) {
    // The copy has to come before the move in the next line, which leaves the gate's pointer null.
    junction->input_flow_estimates[i] = copy_of(gate.branch_flows[i]);
    junction->input_flows[i] = std::move(gate.branch_flows[i]);
  }
  junction->pressure_height = std::move(gate.pressure_height);
  junction->tunnel_loss_series = std::move(gate.tunnel_loss_series);
  return junction;
}

void clear_links(ObjectRecord* record) {
  std::fill(std::begin(record->inputs), std::end(record->inputs), nullptr);
  std::fill(std::begin(record->outputs), std::end(record->outputs), nullptr);
  record->n_inputs = 0;
  record->n_outputs = 0;
}

// Takes out the gate's temporary junction: its branches get the gate back
// as first output and the gate its shared series.
void dissolve_junction(ObjectRecord* gate_record) {
  // With no junction standing in, this does nothing, so the same gate may be dissolved twice
  // during a reset.
  tarq_junction_gate& gate = gate_of(gate_record);
  ObjectRecord* record = gate.temporary_junction;
  if (record == nullptr) return;
  auto* junction = static_cast<tarq_junction*>(record->object);
  // The series must be moved back before the junction is deleted, or they would be lost with it.
  gate.pressure_height = std::move(junction->pressure_height);
  gate.tunnel_loss_series = std::move(junction->tunnel_loss_series);
  for (std::size_t i = 0; i < gate.branch_flows.size() && i < junction->input_flows.size(); ++i) {
    // A null flow in the junction does not overwrite what the gate holds.
    if (junction->input_flows[i] != nullptr) gate.branch_flows[i] = std::move(junction->input_flows[i]);
  }
  for (ObjectRecord* branch : gate_record->inputs) {
    if (branch != nullptr && branch->outputs[0] == record) branch->outputs[0] = gate_record;
  }
  delete junction;
  record->object = nullptr;
  clear_links(record);
  gate.temporary_junction = nullptr;
}

// Upwards from the gate: the object the positions select, with the loss
// factors of the selected tunnels added to `loss`; null when nothing is
// selected.
ObjectRecord* selected_upstream(tarq_sys& system, ObjectRecord* gate, int t, int s, int position, double& loss) {
  // The caller gives the position of the first gate; gates further up are read from their own
  // schedules. For example, position 1 with factors 0.1 and 0.2 adds 0.2, and a gate above at
  // position 0 with first factor 0.03 makes it 0.23.
  ObjectRecord* current = gate;
  while (true) {
    if (position == kBothOpen) {
      const bool had_junction = gate_of(current).temporary_junction != nullptr;
      ObjectRecord* junction = junction_gate_make_junction(system, current);
      // Only the gate whose routing brought the junction in lists it; one that was already there
      // is left to whoever made it.
      if (!had_junction) gate_of(gate).junctions_made.push_back(current);
      return junction;
    }
    if (!selects_one(position)) return nullptr;
    loss += loss_factor(current, position);
    ObjectRecord* above = current->inputs[position];
    if (!is_junction_gate(above)) return above;
    current = above;
    position = junction_gate_position(above, t, s);
  }
}

// Downwards from the gate: the gates below that pass it on add their loss
// factors; the plant under the last one is linked to the target.
void link_plant_below(ObjectRecord* gate, ObjectRecord* target, int t, int s, double loss) {
  ObjectRecord* current = gate;
  while (ObjectRecord* below = first_output(current)) {
    if (below->kind == HKW_PLANT) {
      // A plant already routed from another gate of the chain no longer has this gate as first
      // input, so its loss is not added twice.
      if (below->inputs[0] != current) return;
      // The old links are recorded before the two assignments below overwrite them.
      gate_of(gate).route_steps.push_back({below, current, target, target->outputs[0]});
      below->inputs[0] = target;
      target->outputs[0] = below;
      static_cast<tarq_plant*>(below->object)->main_loss.push_back(loss);
      return;
    }
    if (!is_junction_gate(below)) return;
    const int position = junction_gate_position(below, t, s);
    // The gate below must select the very tunnel the water comes from; otherwise the plant keeps
    // its links.
    if (!selects_one(position) || below->inputs[position] != current) return;
    loss += loss_factor(below, position);
    current = below;
  }
}

}  // namespace

ObjectRecord* junction_gate_make_junction(tarq_sys& system, ObjectRecord* gate_record) {
  tarq_junction_gate& gate = gate_of(gate_record);
  // A second build would find the gate's series already moved out and replace the junction with an
  // empty one.
  if (gate.temporary_junction != nullptr) return gate.temporary_junction;
  ObjectRecord* record = temporary_record(gate);
  record->object = junction_for(gate, record).release();
  // With 4 junctions, the gate of index 2 gets junction index 6.
  record->index = TARQ_get_n_junctions(&system) + gate_record->index;
  record->n_inputs = gate_record->n_inputs;
  record->n_outputs = gate_record->n_outputs;
  for (int i = 0; i < kObjectRecordInputSlots; ++i) {
    ObjectRecord* branch = gate_record->inputs[i];
    // A branch that leads elsewhere first is skipped and its slot is not filled, so the others
    // keep their input numbers. The gate's own inputs stay as they are, and dissolve_junction
    // finds the branches through them.
    if (branch == nullptr || branch->outputs[0] != gate_record) continue;
    record->inputs[i] = branch;
    branch->outputs[0] = record;
  }
  gate.temporary_junction = record;
  return record;
}

ObjectRecord* junction_gate_route_plant(tarq_sys& system, ObjectRecord* gate, int t, int s, int position) {
  if (!is_junction_gate(gate)) return nullptr;
  double loss = 0.0;
  ObjectRecord* target = selected_upstream(system, gate, t, s, position, loss);
  // Without a target the plant stays linked to its gate. A target is returned even when no plant
  // could be linked to it.
  if (target != nullptr) link_plant_below(gate, target, t, s, loss);
  return target;
}

int junction_gates_route_plants(tarq_sys& system, int t, int s) {
  for (ObjectRecord* gate : junction_gate_records(&system)) {
    if (gate->unlinked != 0) continue;
    junction_gate_route_plant(system, gate, t, s, junction_gate_position(gate, t, s));
  }
  return 0;
}

void junction_gate_reset_routing(ObjectRecord* gate_record, int t, int s) {
  if (!is_junction_gate(gate_record)) return;
  tarq_junction_gate& gate = gate_of(gate_record);
  // Undone from the newest step back, so that each link ends at its oldest recorded value.
  for (auto step = gate.route_steps.rbegin(); step != gate.route_steps.rend(); ++step) {
    step->plant->inputs[0] = step->plant_input_before;
    step->target->outputs[0] = step->target_output_before;
    std::vector<double>& main_loss = static_cast<tarq_plant*>(step->plant->object)->main_loss;
    // The routing appended its loss at the end of the list, so removing the last entry is right
    // only while resets run opposite to the routing.
    if (!main_loss.empty()) main_loss.pop_back();
  }
  gate.route_steps.clear();
  for (ObjectRecord* made : gate.junctions_made) dissolve_junction(made);
  gate.junctions_made.clear();
  // Catches a junction made by a direct call to junction_gate_make_junction, which is in no
  // junctions_made list.
  if (junction_gate_position(gate_record, t, s) == kBothOpen) dissolve_junction(gate_record);
}

int junction_gates_reset_routing(tarq_sys& system, int t, int s) {
  for (ObjectRecord* gate : junction_gate_records(&system).reversed()) {
    if (gate->unlinked != 0) continue;
    junction_gate_reset_routing(gate, t, s);
  }
  return 0;
}

// The starting gate's own position is not consulted; only the gates below it can block the way.
ObjectRecord* junction_gate_downstream_target(const ObjectRecord* gate, int t, int s, int* input) {
  *input = -1;
  const ObjectRecord* current = gate;
  while (is_junction_gate(current)) {
    ObjectRecord* below = first_output(current);
    if (below == nullptr) return nullptr;
    const int slot = TARQ_connection_index(below, current);
    if (below->kind == HKW_PLANT) {
      *input = 0;
      return below;
    }
    if (below->kind == HKW_JUNCTION) {
      *input = slot;
      return slot >= 0 ? below : nullptr;
    }
    if (!is_junction_gate(below)) return nullptr;
    const int position = junction_gate_position(below, t, s);
    // With both tunnels open the side of arrival does not matter; otherwise the selected tunnel
    // must be the one the water comes through.
    if (position != kBothOpen && position != slot) return nullptr;
    current = below;
  }
  return nullptr;
}

bool junction_gate_lets_water_through(const ObjectRecord* gate, int t, int s) {
  // The recursion ends at the first object that is no junction gate, which counts as water, or at
  // an empty link, which does not.
  if (!is_junction_gate(gate)) return gate != nullptr;
  const int position = junction_gate_position(gate, t, s);
  if (position == kBothOpen) {
    // One branch with water is enough when both tunnels are open.
    return junction_gate_lets_water_through(gate->inputs[0], t, s) ||
           junction_gate_lets_water_through(gate->inputs[1], t, s);
  }
  return selects_one(position) && junction_gate_lets_water_through(gate->inputs[position], t, s);
}
