// The simulator's gates. Each kind writes its discharge for the sub-step and
// adds it to the flow-out quantity of the reservoir above and the flow-in
// quantity of the reservoir below ("ocean volume" where there is none): a
// schedule gate follows its discharge schedule, a percent gate its opening
// schedule through its discharge functions, a flow-function gate the level
// difference between its reservoirs; a spill gate is driven by the reservoir
// above, which asks its level table for the spill.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/settings/simulator_state.h"
#include "simulator/sim_tables.h"

struct ObjectRecord;
class XYN;
class tarq_reservoir;

enum class SimGateKind : std::uint8_t { kFunction, kSpill, kPercent, kSchedule };

// What every gate kind holds: its record, its discharge quantity and the
// links it adds that discharge to.
struct SimGate {
  explicit SimGate(SimGateKind gate_kind) : kind(gate_kind) {}
  SimGateKind kind;
  ObjectRecord* gate = nullptr;
  std::int32_t discharge = 0;
  std::int32_t flow_out_link = 0;
  std::int32_t flow_in_link = 0;
};

struct SimSpillGate : SimGate {
  SimSpillGate() : SimGate(SimGateKind::kSpill) {}
  SimTable1D level_table;  // discharge over the level above
  std::int32_t head_link = 0;
  bool has_reservoir = false;
};

struct SimScheduleGate : SimGate {
  SimScheduleGate() : SimGate(SimGateKind::kSchedule) {}
  std::vector<double> scheduled_discharge;  // per sub-step, m3/s
};

struct SimPercentGate : SimGate {
  SimPercentGate() : SimGate(SimGateKind::kPercent) {}
  std::vector<double> percent_schedule;  // per sub-step, opening in percent
  SimTable2D percent_table;              // discharge over (opening, level above)
  std::int32_t head_link = 0;
};

struct SimFunctionGate : SimGate {
  SimFunctionGate() : SimGate(SimGateKind::kFunction) {}
  SimTable2D function_table;  // discharge over (level above, level below - level above)
  std::int32_t head_link = 0;
  std::int32_t down_head_link = 0;
};

// A copy of the curve family with every reference raised by the reservoir's
// elevation adjustment (its value at the first step and scenario); null
// without a family.
std::unique_ptr<XYN> TARQ_sim_shift_curve_references(const XYN* curves, const tarq_reservoir& reservoir);

// The builders. Each files its record and registers "... discharge", or
// prints its message and returns 4 leaving nothing filed.
int TARQ_sim_build_function_gate(SimulatorState* state, ObjectRecord* record);
int TARQ_sim_build_spill_gate(SimulatorState* state, ObjectRecord* record);
int TARQ_sim_build_percent_gate(SimulatorState* state, ObjectRecord* record, std::int32_t s);
int TARQ_sim_build_schedule_gate(SimulatorState* state, ObjectRecord* record, std::int32_t s);
// The builder a gate gets, by the first rule that applies: discharge
// functions against the level difference, a spill gate, a schedule in
// percent, any other gate.
int TARQ_sim_build_gate(SimulatorState* state, ObjectRecord* record, std::int32_t s);

// Link rules: a reservoir above gives the flow-out link (and the head link
// where the kind reads one), a reservoir below the flow-in link (and the
// flow-function gate's lower head).
void TARQ_sim_link_gate(const SimulatorState& state, SimGate& gate);

// Spill of a spill gate at the level above: its discharge is written and
// added to both links. Called by the reservoir above.
void TARQ_sim_spill(SimulatorState& state, const SimSpillGate& gate, double spill);
// Spill of a creek intake's spill gate: its discharge is written and added
// to what lies below; the creek intake above has already kept it out of
// what it passes on.
void TARQ_sim_deliver_spill(SimulatorState& state, const SimSpillGate& gate, double spill);
void TARQ_sim_schedule_gate_step(SimulatorState& state, const SimScheduleGate& gate, std::int32_t b);
void TARQ_sim_percent_gate_step(SimulatorState& state, const SimPercentGate& gate, std::int32_t b);
void TARQ_sim_function_gate_step(SimulatorState& state, const SimFunctionGate& gate);
// "sim_discharge" of any gate kind.
void TARQ_sim_collect_gate(SimulatorState& state, const SimGate& gate, std::int32_t s);
