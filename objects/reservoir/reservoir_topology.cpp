// What lies around a reservoir.
#include "objects/reservoir/reservoir_topology.h"

#include <algorithm>
#include <span>

#include "core/object_record.h"
#include "records/gate/gate.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace {

// Answers questions about a reservoir's surroundings from its record's connection slots, its list
// of outgoing rivers and its ramping curve pointers. The gate queries share one filter,
// gates_of_type, which gets either the output or the input slots, and the overflow test builds on
// the spill gate query. Nothing is cached or changed, so each answer reflects the connections at
// the time of the call.
constexpr int kSpillGate = 1;
constexpr int kBypassGate = 2;

std::vector<tarq_gate*> gates_of_type(std::span<ObjectRecord* const> slots, int count, int special_type) {
  std::vector<tarq_gate*> gates;
  // Both bounds are needed: a reservoir without a record gives an empty span, while the count
  // stays at the full number of slots.
  for (int i = 0; i < count && i < static_cast<int>(slots.size()); ++i) {
    const ObjectRecord* record = slots[static_cast<std::size_t>(i)];
    // The kind must be tested before the cast below, because static_cast doesn't check what the
    // object really is.
    if (record == nullptr || record->kind != HKW_GATE) continue;
    auto* gate = static_cast<tarq_gate*>(record->object);
    if (gate != nullptr && gate->special_type == special_type) gates.push_back(gate);
  }
  return gates;
}

// The span is a view of the record's slots, not a copy, so it must not outlive the record.
std::span<ObjectRecord* const> outputs(const tarq_reservoir& reservoir) {
  if (reservoir.record == nullptr) return {};
  return reservoir.record->outputs;
}

std::span<ObjectRecord* const> inputs(const tarq_reservoir& reservoir) {
  if (reservoir.record == nullptr) return {};
  return reservoir.record->inputs;
}

}  // namespace

std::vector<tarq_gate*> reservoir_spill_gates(const tarq_reservoir& reservoir) {
  return gates_of_type(outputs(reservoir), kObjectRecordOutputSlots, kSpillGate);
}

std::vector<tarq_gate*> reservoir_bypass_gates(const tarq_reservoir& reservoir) {
  return gates_of_type(outputs(reservoir), kObjectRecordOutputSlots, kBypassGate);
}

std::vector<tarq_gate*> reservoir_incoming_bypass_gates(const tarq_reservoir& reservoir) {
  return gates_of_type(inputs(reservoir), kObjectRecordInputSlots, kBypassGate);
}

tarq_river* reservoir_main_outlet_river(const tarq_reservoir& reservoir) {
  const auto& rivers = reservoir.outgoing_rivers;
  // Flags of 0, 2 and 1 pick the second river: the first match wins, not the highest value.
  const auto main = std::find_if(rivers.begin(), rivers.end(), [](const tarq_river* r) { return r->main_river >= 1; });
  if (main != rivers.end()) return *main;
  return rivers.empty() ? nullptr : rivers.front();
}

bool reservoir_has_overflow_outlet(const tarq_reservoir& reservoir) {
  if (!reservoir_spill_gates(reservoir).empty()) return true;
  return std::any_of(reservoir.outgoing_rivers.begin(), reservoir.outgoing_rivers.end(), [](const tarq_river* r) {
    // Only the presence of a curve counts; its points aren't looked at.
    return r->up_head_flow_curve != nullptr || r->width_depth_curve != nullptr;
  });
}

// Tests whether the curves exist, not what they hold, so a curve without points still counts.
bool TARQ_reservoir_has_ramping(const tarq_reservoir& reservoir) {
  return reservoir.limit_level_rolling_ramping_up || reservoir.limit_level_rolling_ramping_down ||
         reservoir.limit_level_period_ramping_up || reservoir.limit_level_period_ramping_down;
}

bool TARQ_reservoir_has_average_ramping(const tarq_reservoir& reservoir) {
  return reservoir.average_level_rolling_ramping_up || reservoir.average_level_rolling_ramping_down ||
         reservoir.average_level_period_ramping_up || reservoir.average_level_period_ramping_down;
}
