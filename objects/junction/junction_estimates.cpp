#include "objects/junction/junction_estimates.h"

#include <set>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/gate/gate_lp_common.h"
#include "objects/generator/unit_limits.h"
#include "objects/head/plant_head.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/creek_intake.h"
#include "records/junction/junction.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr double kGravity = 9.81;  // fixed here, not the gravity setting
constexpr int kRegularGate = 0;

// What an input brings without the plant: its natural inflow (m3/s), and
// the storage one metre of level holds in it (Mm3 per m).
struct InputShare {
  double inflow = 0.0;
  double storage_per_metre = 0.0;
};

double value(const std::unique_ptr<TimeSeries>& series, int t, int s) { return lp_value_or(series.get(), t, s, 0.0); }

double scheduled_gate_inflow(const ObjectRecord& reservoir, int t, int s) {
  double flow = 0.0;
  for (int i = 0; i < kObjectRecordInputSlots; ++i) {
    const tarq_gate* gate = TARQ_gate_of(reservoir.inputs[i]);
    if (gate == nullptr || gate->special_type != kRegularGate || gate->function_set == nullptr) continue;
    flow += value(gate->function_set->schedule, t, s);
  }
  return flow;
}

// Junctions above junctions form a tree; a deeper chain than the junctions
// of the model can only be a loop in the links.
void check_depth(const tarq_sys& system, const ObjectRecord& junction, int depth) {
  if (depth > system.object_tables.junctions.count) {
    throw TarqCoreException("Junction {:s} lies in a loop of junction links", junction.name);
  }
}

InputShare input_share(const tarq_sys& system, const ObjectRecord* input, int t, int s, int depth);

InputShare junction_share(const tarq_sys& system, const ObjectRecord& junction, int t, int s, int depth) {
  check_depth(system, junction, depth);
  InputShare sum;
  for (const ObjectRecord* input : junction.inputs) {
    const InputShare part = input_share(system, input, t, s, depth + 1);
    sum.inflow += part.inflow;
    sum.storage_per_metre += part.storage_per_metre;
  }
  return sum;
}

InputShare input_share(const tarq_sys& system, const ObjectRecord* input, int t, int s, int depth) {
  if (input == nullptr || input->object == nullptr) return {};
  switch (input->kind) {
    case HKW_RESERVOIR: {
      const auto& reservoir = static_cast<const tarq_reservoir&>(*input->object);
      const double slope = reservoir_level_slope(reservoir, gate_storage(reservoir, t, s));
      return {value(reservoir.inflow, t, s) + scheduled_gate_inflow(*input, t, s), slope > 0.0 ? 1.0 / slope : 0.0};
    }
    case HKW_PLANT: {
      double flow = 0.0;
      for (const tarq_generator* generator : static_cast<const tarq_plant&>(*input->object).generators) {
        flow += value(generator->discharge, t, s);
      }
      return {flow, 0.0};
    }
    case HKW_CREEK_INTAKE: return {value(static_cast<const tarq_creek_intake&>(*input->object).inflow, t, s), 0.0};
    case HKW_JUNCTION: return junction_share(system, *input, t, s, depth);
    default: return {};
  }
}

// Shares the flow q over the junction's inputs and stores the estimates of
// its numbered inputs; a junction input shares its own estimate over its
// inputs in turn.
void distribute(const tarq_sys& system, const ObjectRecord& record, double q, int t, int s, int depth) {
  check_depth(system, record, depth);
  auto& junction = static_cast<tarq_junction&>(*record.object);
  std::vector<InputShare> shares;
  double rest = q;
  double storage = 0.0;
  for (const ObjectRecord* input : record.inputs) {
    shares.push_back(input_share(system, input, t, s, depth + 1));
    rest -= shares.back().inflow;
    storage += shares.back().storage_per_metre;
  }
  for (const JunctionInput& input : junction_inputs(record)) {
    const InputShare& share = shares[static_cast<std::size_t>(input.slot)];
    const double estimate = storage > 0.0 ? share.inflow + share.storage_per_metre / storage * rest : share.inflow;
    TimeSeries* series = junction.input_flow_estimates[static_cast<std::size_t>(input.number)].get();
    if (series != nullptr && t < series->point_count()) series->set_value(t, s, estimate);
    if (input.record->kind == HKW_JUNCTION && input.record->object != nullptr) {
      distribute(system, *input.record, estimate, t, s, depth + 1);
    }
  }
}

// The plant at the end of the junction's chain of first outputs; null when
// the chain ends elsewhere.
ObjectRecord* plant_below(ObjectRecord* record) {
  std::set<const ObjectRecord*> seen;
  while (record != nullptr && seen.insert(record).second) {
    if (record->kind == HKW_PLANT) return record;
    if (record->kind != HKW_JUNCTION) return nullptr;
    record = record->n_outputs > 0 ? record->outputs[0] : nullptr;
  }
  return nullptr;
}

// The plant's first junction-like input when it is a junction; null when it
// is a junction gate or creek intake, or when there is none.
const ObjectRecord* junction_above(const ObjectRecord& plant) {
  for (const ObjectRecord* input : plant.inputs) {
    if (input == nullptr) continue;
    if (input->kind == HKW_JUNCTION) return input;
    if (input->kind == HKW_JUNCTION_GATE || input->kind == HKW_CREEK_INTAKE) return nullptr;
  }
  return nullptr;
}

// The plant's discharge at full production of every generator (a Pelton
// generator's own p_max is zero when its needle combinations rate it).
double full_discharge(tarq_sys& system, ObjectRecord* plant_record, int t, int s) {
  const double head = TARQ_plant_gross_head(&system, plant_record, t, s);
  if (head <= 0.0) return 0.0;  // no head, no discharge that the estimate could share
  double q = 0.0;
  for (const tarq_generator* generator : static_cast<const tarq_plant&>(*plant_record->object).generators) {
    q += 1000.0 * TARQ_generator_largest_p_max(*generator) / (kGravity * head);
  }
  return q;
}

}  // namespace

void junction_estimate_plant_flows(tarq_sys& system, int s) {
  const int steps = system.time_resolution != nullptr ? system.time_resolution->step_count : 0;
  std::set<const ObjectRecord*> plants_done;
  for (ObjectRecord* record : junction_records(&system)) {
    const tarq_junction* junction = TARQ_junction_of(record);
    if (junction == nullptr || junction->active == 0) continue;
    ObjectRecord* plant = plant_below(record);
    if (plant == nullptr || !plants_done.insert(plant).second) continue;
    const ObjectRecord* above = junction_above(*plant);
    if (above == nullptr) continue;
    for (int t = 0; t < steps; ++t) distribute(system, *above, full_discharge(system, plant, t, s), t, s, 0);
  }
}
