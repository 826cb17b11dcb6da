// The gate builders as the run's builder table calls them.
#include "core/connections/linked_slots.h"
#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "objects/gate/gate_lp.h"
#include "objects/gate/gate_special_lp.h"
#include "records/gate/gate.h"
#include "run/lp_object_builders.h"

namespace {

// Gates whose special_type equals this value go to the overflow builder; gate_build_lp_call sends
// every other value to the ordinary gate builder.
constexpr int kSpillGate = 1;

// For the reservoir whose index is call.object (every reservoir in table
// order for -1), each gate among its outputs in slot order.
template <typename GateAction>
void for_gates_below_reservoirs(const LpBuildCall& call, GateAction action) {
  // Actions run for each reservoir and gate pair, so a gate found among the outputs of two
  // reservoirs is handled once for each of them.
  const ObjectRecordTable& table = call.system->object_tables.reservoirs;
  // Only the upper end needs a test, because a negative index means the whole table. With 5
  // reservoirs, 4 is the last index accepted and 5 throws before anything is built.
  if (call.object >= table.count) throw TarqCoreException("There is no reservoir number {:d} to build", call.object);
  const int first = call.object < 0 ? 0 : call.object;
  // The range is half open: object 3 gives 3 to 4, one pass, while -1 gives 0 to table.count.
  const int end = call.object < 0 ? table.count : call.object + 1;
  for (int r = first; r < end; ++r) {
    const ObjectRecord* reservoir = table.slots[static_cast<std::size_t>(r)];
    // A table slot can be empty, and its outputs cannot be read then.
    if (reservoir == nullptr) continue;
    for (const ObjectRecord* gate : TARQ_linked_outputs(*reservoir)) {
      // Outputs may be objects other than gates. This test also lets the actions below dereference
      // TARQ_gate_of without a test of their own.
      if (TARQ_gate_of(gate) != nullptr) action(reservoir, gate);
    }
  }
}

}  // namespace

// Called once for the step and scenario; call.object is not used here.
int gate_deltameter_lp_call(const LpBuildCall& call) {
  TARQ_gate_deltameter_lp(*call.system, call.step, call.scenario);
  return 0;
}

// Builds the spill gates alone and passes over the others, whereas gate_build_lp_call covers both
// sorts.
int gate_overflow_lp_call(const LpBuildCall& call) {
  for_gates_below_reservoirs(call, [&](const ObjectRecord* reservoir, const ObjectRecord* gate) {
    if (TARQ_gate_of(gate)->special_type == kSpillGate) {
      TARQ_gate_overflow_lp(*call.system, reservoir, gate, call.step, call.scenario);
    }
  });
  return 0;
}

// Each gate gets exactly one of the two builders per visit, so its spill gates take the same path
// as in gate_overflow_lp_call.
int gate_build_lp_call(const LpBuildCall& call) {
  for_gates_below_reservoirs(call, [&](const ObjectRecord* reservoir, const ObjectRecord* gate) {
    if (TARQ_gate_of(gate)->special_type == kSpillGate) {
      TARQ_gate_overflow_lp(*call.system, reservoir, gate, call.step, call.scenario);
    } else {
      TARQ_gate_build_lp(*call.system, reservoir, gate, call.step, call.scenario);
    }
  });
  return 0;
}

// Passes on the scenario only, as the table places this builder after the steps, where no single
// step applies.
int gate_peak_flow_lp_call(const LpBuildCall& call) {
  TARQ_gate_peak_flow_lp(*call.system, call.scenario);
  return 0;
}
