/*
 * Checks one gate in a fixed sequence that mixes the connection and function-order checks defined
 * here with shared limit, schedule, cost and shape checks. The connection check treats slot 0 on
 * each side as the gate's main neighbour and reports what sits in the other slots. It then derives
 * one level for each main neighbour and compares the two. Helpers that take a record expect it to
 * be non-null, so the null tests are made before they are called.
 */
#include "testing/waterways/gate_checks.h"

#include <algorithm>
#include <initializer_list>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/values/xyn.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/gate/gate.h"
#include "records/junction/junction.h"
#include "records/reservoir/reservoir.h"
#include "testing/check_findings.h"
#include "testing/check_sequence.h"
#include "testing/production/plant_limit_checks.h"
#include "testing/waterways/reservoir_checks.h"

namespace {

// The level above a gate that has nothing above it to compare with.
constexpr double kNoLevel = 1e20;

// The record is read without a test, so it must not be null.
bool kind_in(const ObjectRecord* record, std::initializer_list<HKW_HYDCO> kinds) {
  return std::find(kinds.begin(), kinds.end(), record->kind) != kinds.end();
}

// The slot count is deduced from the array, so one helper serves both inputs and outputs. Records
// are compared by address, not by name.
template <std::size_t N>
bool holds(ObjectRecord* const (&slots)[N], const ObjectRecord* record) {
  return std::find(std::begin(slots), std::end(slots), record) != std::end(slots);
}

// The main neighbour on one side: of an accepted kind, not a gate or plant,
// and connected back to the gate.
void check_main_neighbour(CheckFindings& findings, const ObjectRecord* gate, const ObjectRecord* other,
                          std::initializer_list<HKW_HYDCO> accepted, bool upstream) {
  // A missing neighbour is no finding here, and the level comparison later skips it too.
  if (other == nullptr) return;
  const char* word = TARQ_check_kind_word(gate->kind);
  if (kind_in(other, {HKW_GATE, HKW_PLANT})) {
    findings.report(kMessageConnectedDirectly, word, gate->name, TARQ_check_kind_word(other->kind), other->name,
                    "Reservoir");
  } else if (!kind_in(other, accepted)) {
    findings.report(kMessageConnectedToInvalidType, word, gate->name, other->name, static_cast<int>(other->kind));
  }
  // The direction flips: the object upstream must have the gate among its outputs, the one
  // downstream among its inputs, in whichever slot. This is tested even after a finding about the
  // kind, so one neighbour can cause two messages.
  const bool linked_back = upstream ? holds(other->outputs, gate) : holds(other->inputs, gate);
  if (!linked_back)
    findings.report(kMessageNoConnectionBack, word, gate->name, other->name, TARQ_check_kind_word(other->kind));
}

// The cast is unchecked, so the record must be of kind HKW_RESERVOIR. A reservoir record without
// an object counts as level 0.
double hrl_of(const ObjectRecord* record) {
  return record->object != nullptr ? reservoir_hrl(*static_cast<const tarq_reservoir*>(record->object)) : 0.0;
}

// A junction is judged by its altitude. Other kinds give 0, which exceeds the level above only
// when that is negative.
double level_below(const ObjectRecord* below) {
  if (below->kind == HKW_RESERVOIR) return hrl_of(below);
  if (below->kind == HKW_JUNCTION && below->object != nullptr) {
    return static_cast<const tarq_junction*>(below->object)->altitude;
  }
  return 0.0;
}

// A junction or junction gate above stands for the lowest of the reservoirs
// that feed it.
double level_above(const ObjectRecord* above) {
  if (above->kind == HKW_RESERVOIR) return hrl_of(above);
  // Starting from the huge level makes the minimum work and leaves it in place when no reservoir
  // feeds the junction directly, so no ordinary level below can exceed it. Reservoirs at 100 and
  // 95 give 95; a junction below at altitude 97 is then reported.
  double level = kNoLevel;
  if (kind_in(above, {HKW_JUNCTION, HKW_JUNCTION_GATE})) {
    for (const ObjectRecord* input : above->inputs) {
      if (input != nullptr && input->kind == HKW_RESERVOIR) level = std::min(level, hrl_of(input));
    }
  }
  return level;
}

}  // namespace

int TARQ_check_gate_connections(tarq_sys* system, ObjectRecord* gate, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const char* word = TARQ_check_kind_word(gate->kind);
  // Starts at 1 because slot 0 is the main connection, judged below. A creek intake may occupy a
  // further input slot; the outputs have no such exception.
  for (int i = 1; i < kObjectRecordInputSlots; ++i) {
    const ObjectRecord* other = gate->inputs[i];
    if (other == nullptr || other->kind == HKW_CREEK_INTAKE) continue;
    findings.report(kMessageInputBeyondFirstPosition, word, gate->name, TARQ_check_kind_word(other->kind), other->name,
                    i);
  }
  for (int i = 1; i < kObjectRecordOutputSlots; ++i) {
    const ObjectRecord* other = gate->outputs[i];
    if (other == nullptr) continue;
    findings.report(kMessageOutputBeyondFirstPosition, word, gate->name, TARQ_check_kind_word(other->kind), other->name,
                    i);
  }
  const ObjectRecord* above = gate->inputs[0];
  const ObjectRecord* below = gate->outputs[0];
  check_main_neighbour(findings, gate, above, {HKW_RESERVOIR, HKW_JUNCTION, HKW_JUNCTION_GATE, HKW_CREEK_INTAKE},
                       true);
  check_main_neighbour(findings, gate, below, {HKW_RESERVOIR, HKW_JUNCTION}, false);
  // Both levels are needed for the comparison, and equal levels pass.
  if (above != nullptr && below != nullptr) {
    const double upstream = level_above(above);
    const double downstream = level_below(below);
    if (downstream > upstream)
      findings.report(kMessageHrlBelowDownstream, above->name, below->name, upstream, downstream);
  }
  return findings.status();
}

int TARQ_check_gate_function_order(tarq_sys* system, ObjectRecord* gate, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const XYN* functions = static_cast<const tarq_gate*>(gate->object)->function_set->discharge_functions.get();
  if (functions == nullptr) return 0;
  // Starting at 0 makes a negative first reference count as a decrease.
  double previous = 0.0;
  for (int i = 0; i < functions->size(); ++i) {
    const double reference = functions->curve(i).reference_value();
    if (reference < previous) findings.report(kMessageReferencesNotIncreasing, "Gate", gate->name);
    // Moves on even after a finding, so each reference is compared with its direct predecessor:
    // 10, 10, 8, 9 gives one message, for the 8.
    previous = reference;
  }
  return findings.status();
}

int TARQ_check_gate(tarq_sys* system, ObjectRecord* gate, int s, int& errors, int& warnings) {
  errors = warnings = 0;
  CheckSequence checks(errors, warnings);
  // Each check writes to the e and w it is handed, not to the totals: the checks set their
  // counters themselves, and would otherwise wipe out what earlier ones had counted.
  checks.then([&](int& e, int& w) { return TARQ_check_gate_connections(system, gate, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_min_max_constraints(system, gate, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_constraints_against_schedule(system, gate, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_gate_function_order(system, gate, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_penalty_costs(system, gate, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_shape_discharge(system, gate, e, w); });
  return checks.status();
}
