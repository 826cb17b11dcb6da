// Junction gates in one scenario's solution: per step, the plant below a
// gate is routed as in the program of that step and recomputed at the
// levels found, and the flow of the gate's open tunnel is taken from the
// plant or junction it feeds.
#include <cstddef>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/junction/junction_gate_routing.h"
#include "objects/junction/junction_loss_results.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "results/waterways/junction_readback.h"

namespace {

constexpr int kClosed = -1;
constexpr int kBothOpen = -3;

bool selects_one(int position) { return position == 0 || position == 1; }

ObjectRecord* first_output(const ObjectRecord* record) {
  return record != nullptr && record->n_outputs > 0 ? record->outputs[0] : nullptr;
}

// The plant below the gate at step t, routed as in the program of the
// step. The temporary junction of a gate with both tunnels open gets its
// pressure there, and the first time its slack check (which covers every
// step it stands in).
void routed_plant_step(ResultPass& pass, ObjectRecord* gate, int t, int position, bool& slack_checked) {
  ObjectRecord* target = junction_gate_route_plant(pass.system, gate, t, pass.s, position);
  if (target != nullptr && target->kind == HKW_JUNCTION) {
    junction_pressure_results(pass.system, target, pass.x, t, pass.s);
    if (!slack_checked) pass.note(junction_check_slack(pass.system, target, pass.s, pass.x));
    slack_checked = true;
  }
  ObjectRecord* plant = first_output(target);
  if (plant != nullptr && plant->kind == HKW_PLANT) TARQ_plant_recompute_steps(&pass.system, plant, pass.x, t, pass.s);
  junction_gate_reset_routing(gate, t, pass.s);
}

}  // namespace

void TARQ_junction_gate_open_results(ResultPass& pass, ObjectRecord* gate) {
  for (int t = 0; t < pass.n; ++t) {
    if (junction_gate_position(gate, t, pass.s) != kBothOpen) continue;
    ObjectRecord* junction = junction_gate_route_plant(pass.system, gate, t, pass.s, kBothOpen);
    if (junction != nullptr) junction_flow_results(pass.system, junction, pass.x, pass.pi, t, pass.s);
    junction_gate_reset_routing(gate, t, pass.s);
  }
}

void TARQ_junction_gate_flow_result(int t, int s, int k, ObjectRecord* gate) {
  int input = -1;
  const ObjectRecord* target = junction_gate_downstream_target(gate, t, s, &input);
  if (target == nullptr || k < 0 || k > 1) return;
  double flow = 0.0;
  if (target->kind == HKW_PLANT) {
    flow = get_series_value(static_cast<const tarq_plant*>(target->object)->discharge, t, s);
  } else {
    const auto& flows = static_cast<const tarq_junction*>(target->object)->input_flows;
    if (input < 0 || static_cast<std::size_t>(input) >= flows.size()) return;
    flow = get_series_value(flows[static_cast<std::size_t>(input)], t, s);
  }
  auto& object = *static_cast<tarq_junction_gate*>(gate->object);
  TARQ_result_set(object.branch_flows[static_cast<std::size_t>(k)].get(), t, s, flow);
}

int TARQ_results_junction_gates(ResultPass& pass) {
  for (ObjectRecord* gate : junction_gate_records(&pass.system)) {
    if (gate->unlinked != 0) continue;
    const ObjectRecord* below = first_output(gate);
    const bool above_plant = below != nullptr && below->kind == HKW_PLANT;
    bool slack_checked = false;
    for (int t = 0; t < pass.n; ++t) {
      const int position = junction_gate_position(gate, t, pass.s);
      if (above_plant && position != kClosed) routed_plant_step(pass, gate, t, position, slack_checked);
      if (!selects_one(position)) continue;
      TARQ_junction_gate_flow_result(t, pass.s, position, gate);
      // With both tunnels open the gate's temporary junction wrote them.
      auto& object = *static_cast<tarq_junction_gate*>(gate->object);
      if (!object.tunnel_loss_series.empty()) junction_gate_tunnel_loss_results(pass.system, object, t, pass.s);
    }
  }
  return pass.status;
}
