// The objects below each reservoir, then the reservoir's own penalties and
// limit reports, then its peak and flood volume results. A plant is
// recomputed here when the reservoir's level is all it needs; one whose
// first output is a junction waits for the junction's pressures.
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "results/penalties/reservoir_penalties.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

namespace {

constexpr int kOrdinaryGate = 0;
constexpr int kSpillGate = 1;
constexpr int kBypassGate = 2;

double flow_of(const ResultPass& pass, int t, double volume) {
  return volume_to_flow(pass.time_unit(), pass.step_length(t), volume);
}

// Ordinary gates sum their discharge segments; bypass gates their bypass
// segments, or the discharge segments when they have none. The flow is added,
// so a gate below two reservoirs receives both.
void segment_discharge(ResultPass& pass, tarq_gate& gate, int g, int t, bool bypass) {
  LpQueryView columns = pass.lp.query(lp_col::kBypassDischarge, t, pass.s, g, kLpAny);
  if (!bypass || columns.empty()) columns = pass.lp.query(lp_col::kGateDischarge, t, pass.s, g, kLpAny);
  if (columns.empty()) return;
  TARQ_result_add(gate.discharge.get(), t, pass.s, flow_of(pass, t, pass.sum(columns)));
}

// A spill gate's discharge, and its spill cost: the cost of the spill
// column over the whole discharge of the step plus that of its segments.
void spill_discharge(ResultPass& pass, tarq_gate& gate, int g, int t) {
  const int column = pass.lp.find(lp_col::kGateSpillDischarge, t, pass.s, g);
  if (column < 0) return;
  TARQ_result_add(gate.discharge.get(), t, pass.s, flow_of(pass, t, pass.x[column]));
  if (gate.discharge == nullptr) return;
  double cost = pass.lp.get_cost(column) *
                flow_to_volume(pass.time_unit(), pass.step_length(t), gate.discharge->get_value(t, pass.s));
  for (const LpQueryView::Record segment : pass.lp.query(lp_col::kGateSpillDischargeSegment, t, pass.s, g, kLpAny)) {
    cost += pass.lp.get_cost(segment.number) * pass.x[segment.number];
  }
  TARQ_result_set(gate.spill_penalty.get(), t, pass.s, cost);
}

void gate_results(ResultPass& pass, const ObjectRecord* record) {
  auto& gate = TARQ_record_object<tarq_gate>(record);
  const int g = TARQ_gate_index(record);
  for (int t = 0; t < pass.n; ++t) {
    switch (gate.special_type) {
      case kOrdinaryGate: segment_discharge(pass, gate, g, t, false); break;
      case kBypassGate: segment_discharge(pass, gate, g, t, true); break;
      case kSpillGate: spill_discharge(pass, gate, g, t); break;
      default: break;
    }
  }
}

bool feeds_junction(const ObjectRecord* plant) {
  return plant->n_outputs > 0 && plant->outputs[0] != nullptr && plant->outputs[0]->kind == HKW_JUNCTION;
}

void outlet_results(ResultPass& pass, ObjectRecord* outlet) {
  switch (outlet->kind) {
    case HKW_PLANT:
      if (!feeds_junction(outlet)) TARQ_plant_recompute_steps(&pass.system, outlet, pass.x, -1, pass.s);
      break;
    case HKW_JUNCTION_GATE:
      TARQ_junction_gate_open_results(pass, outlet);
      break;
    case HKW_GATE:
      gate_results(pass, outlet);
      break;
    default:
      break;
  }
}

}  // namespace

int TARQ_results_reservoir_outlets(ResultPass& pass) {
  for (const auto& [slot, record, reservoir] : entries_of<tarq_reservoir>(pass.system.object_tables.reservoirs)) {
    for (ObjectRecord* outlet : record->outputs) {
      if (outlet != nullptr) outlet_results(pass, outlet);
    }
    TARQ_reservoir_penalty_results(pass, reservoir);
    TARQ_reservoir_peak_volume_penalty(&pass.system, reservoir, pass.s, pass.x);
    if (reservoir.flood_volume_cost_curve != nullptr) {
      TARQ_reservoir_flood_volume_penalty(&pass.system, reservoir, pass.s, pass.x);
    }
  }
  return pass.status;
}
