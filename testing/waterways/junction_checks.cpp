// The connections of junctions, junction gates and creek intakes: which kinds
// of object may stand in which input and output slots, and how many. A
// junction's outputs are reordered so that its plants come first, as the
// junction's program terms expect.
#include <algorithm>
#include <memory>
#include <string>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "records/junction/junction.h"
#include "records/junction/junction_gate.h"
#include "testing/check_findings.h"
#include "testing/check_sequence.h"
#include "testing/system/system_checks.h"

namespace {

const char* word(const ObjectRecord* record) { return TARQ_check_kind_word(record->kind); }

// The check of one record: its findings and its kind word.
struct RecordCheck {
  CheckFindings& findings;
  const ObjectRecord& record;

  void invalid_type(const ObjectRecord* other) {
    findings.report(kMessageConnectedToInvalidType, word(&record), record.name, other->name,
                    static_cast<int>(other->kind));
  }
  void invalid_in_position(int slot, const ObjectRecord* other, const char* expected) {
    findings.report(kMessageInvalidObjectInPosition, word(&record), record.name, slot, word(other), other->name,
                    expected);
  }
  void directly_connected(const ObjectRecord* other, const char* expected) {
    findings.report(kMessageConnectedDirectly, word(&record), record.name, word(other), other->name, expected);
  }
  void no_output() {
    if (!record.unlinked) findings.report(kMessageNoOutput, word(&record), record.name);
  }
};

// The number of slots filled before the first empty one.
template <std::size_t N>
int leading_count(ObjectRecord* const (&slots)[N]) {
  return static_cast<int>(std::find(std::begin(slots), std::end(slots), nullptr) - std::begin(slots));
}

struct Counts {
  int plants = 0;
  int reservoirs = 0;
};

Counts check_junction_inputs(RecordCheck& check) {
  Counts above;
  const ObjectRecord& junction = check.record;
  const int n = leading_count(junction.inputs);
  for (int slot = 0; slot < n; ++slot) {
    const ObjectRecord* input = junction.inputs[slot];
    switch (input->kind) {
      case HKW_RESERVOIR: ++above.reservoirs; break;
      case HKW_PLANT: ++above.plants; break;
      case HKW_GATE:
      case HKW_JUNCTION:
      case HKW_JUNCTION_GATE: break;
      case HKW_CREEK_INTAKE:
        if (slot != 1) check.invalid_type(input);
        break;
      default: check.invalid_type(input);
    }
  }
  return above;
}

// Walks the outputs, moving each plant forward behind the plants before it,
// so that the plants stand first and both groups keep their order. A slot
// printed is where the object stood when found: only slots already walked
// move.
Counts check_junction_outputs(RecordCheck& check, ObjectRecord* junction) {
  Counts below;
  const int n = leading_count(junction->outputs);
  for (int slot = 0; slot < n; ++slot) {
    ObjectRecord* output = junction->outputs[slot];
    switch (output->kind) {
      case HKW_RESERVOIR: ++below.reservoirs; break;
      case HKW_PLANT:
        std::rotate(junction->outputs + below.plants, junction->outputs + slot, junction->outputs + slot + 1);
        ++below.plants;
        break;
      case HKW_JUNCTION:
      case HKW_JUNCTION_GATE: break;
      case HKW_GATE: check.invalid_in_position(slot, output, "Plant or Reservoir"); break;
      default: check.invalid_type(output);
    }
  }
  return below;
}

void check_junction_gate_inputs(RecordCheck& check) {
  const ObjectRecord& gate = check.record;
  int valid = 0;
  for (int slot = 0; slot < kObjectRecordInputSlots; ++slot) {
    const ObjectRecord* input = gate.inputs[slot];
    if (input == nullptr) continue;
    switch (input->kind) {
      case HKW_RESERVOIR:
      case HKW_JUNCTION:
      case HKW_JUNCTION_GATE: ++valid; break;
      case HKW_GATE:
      case HKW_PLANT: check.invalid_in_position(slot, input, "Gate"); break;
      default: check.invalid_type(input);
    }
  }
  if (valid < 2 && !gate.unlinked) check.findings.report(kMessageTooFewInputs, word(&gate), gate.name, valid);
  if (valid > 2) check.findings.report(kMessageTooManyInputs, word(&gate), gate.name, valid);
}

void check_junction_gate_outputs(RecordCheck& check) {
  const ObjectRecord& gate = check.record;
  const ObjectRecord* first = gate.outputs[0];
  if (first == nullptr) {
    check.no_output();
  } else if (first->kind == HKW_RESERVOIR || first->kind == HKW_GATE || first->kind == HKW_JUNCTION) {
    check.directly_connected(first, "Plant");
  } else if (first->kind != HKW_PLANT && first->kind != HKW_JUNCTION_GATE) {
    check.invalid_type(first);
  }
  for (int slot = 1; slot < kObjectRecordOutputSlots; ++slot) {
    const ObjectRecord* output = gate.outputs[slot];
    if (output == nullptr) continue;
    check.findings.report(kMessageOutputBeyondFirstPosition, word(&gate), gate.name, word(output), output->name, slot);
  }
}

// A junction linked to no other junction and no creek intake splits the
// flow between its tunnels by their loss factors, but the plant below it
// takes its head from the reservoirs' levels: the tunnels' losses take no
// part in the plant's head, so the plant makes more of its water than the
// junction's pressure gives. Said once per junction with a loss factor.
void warn_losses_left_out_of_head(CheckFindings& findings, const ObjectRecord& record) {
  const tarq_junction* junction = TARQ_junction_of(&record);
  const ObjectRecord* plant = record.outputs[0];
  if (junction == nullptr || junction->active != 0 || plant == nullptr || plant->kind != HKW_PLANT) return;
  if (std::none_of(junction->loss_factors.begin(), junction->loss_factors.end(), [](double f) { return f != 0.0; })) {
    return;
  }
  findings.report_text(
      kMessageDiagnosisWarningText,
      fmt::format("Junction {:s} is linked to no other junction and no creek intake: its loss factors split the "
                  "flow between its tunnels but take no part in the head of plant {:s}.",
                  record.name, plant->name));
}

}  // namespace

int TARQ_check_junction(tarq_sys* system, ObjectRecord* junction, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  RecordCheck check{findings, *junction};
  const Counts above = check_junction_inputs(check);
  if (above.plants > 1) findings.report(kMessageJunctionPlantsAbove, junction->name, above.plants);
  if (above.reservoirs > 2) findings.report(kMessageJunctionReservoirsAbove, junction->name, above.reservoirs);
  if (junction->outputs[0] == nullptr) return findings.status();
  const Counts below = check_junction_outputs(check, junction);
  if (below.plants > 1 || below.reservoirs > 0) {
    findings.report(kMessageJunctionPlantsBelow, junction->name, below.plants, below.reservoirs);
    if (above.reservoirs > 0 && below.reservoirs > 0 && !junction->unlinked) {
      findings.report(kMessageJunctionReservoirsAboveAndBelow, junction->name, above.reservoirs, below.reservoirs);
    }
  }
  warn_losses_left_out_of_head(findings, *junction);
  return findings.status();
}

int TARQ_check_junction_gate_connections(tarq_sys* system, ObjectRecord* junction_gate, int& errors,
                                         int& warnings) {
  CheckFindings findings(system, errors, warnings);
  RecordCheck check{findings, *junction_gate};
  check_junction_gate_inputs(check);
  check_junction_gate_outputs(check);
  return findings.status();
}

int TARQ_check_junction_gate(tarq_sys* system, ObjectRecord* junction_gate, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const auto& gate = *static_cast<const tarq_junction_gate*>(junction_gate->object);
  if (junction_gate->n_inputs != gate.branch_count && !junction_gate->unlinked) {
    findings.report(kMessageTunnelsUnlikeInputs, junction_gate->name, gate.branch_count, junction_gate->n_inputs);
  }
  int e = 0;
  int w = 0;
  const int connections = TARQ_check_junction_gate_connections(system, junction_gate, e, w);
  findings.fold(connections);
  errors += e;
  warnings += w;
  if (TARQ_check_status_goes_on(connections) && gate.schedule == nullptr) {
    findings.report(kMessageJunctionGateWithoutSchedule, junction_gate->name);
  }
  return findings.status();
}

int TARQ_check_creek_intake(tarq_sys* system, ObjectRecord* creek_intake, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  RecordCheck check{findings, *creek_intake};
  for (const ObjectRecord* input : creek_intake->inputs) {
    if (input != nullptr) check.invalid_type(input);
  }
  const ObjectRecord* first = creek_intake->outputs[0];
  if (first == nullptr) {
    check.no_output();
  } else if (first->kind == HKW_RESERVOIR || first->kind == HKW_GATE || first->kind == HKW_PLANT ||
             first->kind == HKW_CREEK_INTAKE) {
    check.directly_connected(first, "Plant");
  } else if (first->kind != HKW_JUNCTION) {
    check.invalid_type(first);
  }
  const ObjectRecord* second = creek_intake->outputs[1];
  if (second != nullptr && second->kind != HKW_GATE) check.invalid_type(second);
  return findings.status();
}

