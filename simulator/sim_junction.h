// The simulator's junctions and creek intakes. A junction (or a junction
// gate treated as one) splits the flow its plant draws between its two
// inputs so that the pressure at the junction is the same through both; the
// split is read from a table of q1 over (Q, h0 - h1) sampled once by the
// build. A creek intake at an input delivers at most its inflow; what it
// cannot pass on spills.
#pragma once

#include <cstdint>
#include <vector>

#include "core/settings/simulator_state.h"
#include "simulator/sim_tables.h"

struct ObjectRecord;
struct SimSpillGate;
class tarq_creek_intake;

struct SimJunction {
  const ObjectRecord* junction = nullptr;
  SimTable2D split_table;  // q1 over (Q, h0 - h1)
  std::int32_t head_0_link = 0;
  std::int32_t head_1_link = 0;
  std::int32_t flow_out = 0;  // Q, written by the plant or junction below
  std::int32_t flow_out_0_link = 0;
  std::int32_t flow_out_1_link = 0;
  std::int32_t flow_1 = 0;
  std::int32_t flow_2 = 0;
  double loss_factor_1 = 0.0;
  double loss_factor_2 = 0.0;
  std::int32_t pressure_height = 0;
  std::vector<double> gate_schedule;   // a junction gate's schedule per sub-step; empty for a junction
  std::vector<double> creek_inflow_0;  // per sub-step, when input 0 is a creek intake
  std::vector<double> creek_inflow_1;
  std::int32_t creek_inflow_0_link = 0;
  std::int32_t creek_inflow_1_link = 0;
  std::int32_t plant_at_0 = 0;
  std::int32_t plant_at_1 = 0;
  double min_pressure = 0.0;
  double max_pressure = 0.0;
  double min_flow_1 = 0.0;
  double min_flow_2 = 0.0;
  double max_flow_1 = 0.0;
  double max_flow_2 = 0.0;
  double reserved_1 = 0.0;
  double reserved_2 = 0.0;
  // Not in the split: the creek intake at an input (for its inflow
  // percentage and net head), the derived-inflow quantity of the reservoir
  // at the other input, and the flow a plant at an input delivers, a
  // quantity of its own so that no other sea-bound flow counts as the
  // plant's.
  const tarq_creek_intake* creek_intake = nullptr;
  std::int32_t other_derived_inflow_link = 0;
  std::int32_t plant_flow = 0;
  // The records of the junctions at the inputs, null at any other input;
  // resolved by the linking for the time loop.
  const SimJunction* input_junctions[2] = {nullptr, nullptr};
};

struct SimCreekIntake {
  const ObjectRecord* creek_intake = nullptr;
  std::vector<double> creek_inflow;  // per sub-step
  double net_head = 0.0;
  std::vector<double> pressure_schedule;  // per sub-step + 1; left empty by the build
  std::int32_t pressure = 0;
  std::int32_t flow_out = 0;
  std::int32_t spill_link = 0;
  std::int32_t creek_inflow_quantity = 0;
  std::int32_t reservoir_height_link = 0;
  // The spill gate that takes the spill to what lies below it; without one
  // the spill is added to "ocean volume" with every other sea-bound flow.
  const SimSpillGate* spill_gate = nullptr;
};

// The flows the junction (or junction gate) below an object's record takes
// through the object's input: its min_flow_1 / max_flow_1 through input 0,
// else min_flow_2 / max_flow_2; 0 when the first output is no junction
// with a record. The largest flow of a record draining into a plant is the
// sum of the plant's generators' largest discharges.
double TARQ_sim_branch_min_flow(const SimulatorState& state, const ObjectRecord* record);
double TARQ_sim_branch_max_flow(const SimulatorState& state, const ObjectRecord* record);
// The lowest and highest upper-end level reachable through input n of the
// junction (reservoir lrl/hrl with adjustment, creek-intake net heads).
void TARQ_sim_upstream_level_range(const SimulatorState& state, const ObjectRecord* junction, int input,
                                   double& lowest, double& highest);
// The split table of a junction and its pressure and flow bounds.
void TARQ_sim_build_split_table(const SimulatorState& state, SimJunction& junction);

// Builds the junctions and creek intakes above a plant whose first input is
// a junction or junction gate: breadth first, every creek intake at an
// input before its junction, every junction after the one below it.
void TARQ_sim_build_junction_tree(SimulatorState* state, const ObjectRecord* plant, std::int32_t s);
SimJunction& TARQ_sim_build_junction(SimulatorState* state, const ObjectRecord* record, std::int32_t s);
int TARQ_sim_build_creek_intake(SimulatorState* state, const ObjectRecord* record, std::int32_t s);

// The junction record of a junction or junction gate, the creek-intake
// record of a creek intake; null otherwise or while they have none.
SimJunction* TARQ_sim_junction_of(const SimulatorState& state, const ObjectRecord* record);
SimCreekIntake* TARQ_sim_creek_intake_of(const SimulatorState& state, const ObjectRecord* record);

// A junction gate's position at sub-step b: -2 both tunnels open, 1 only
// the first (input 0), 2 only the second, 0 closed; a junction is always
// -2. The open position also closes a branch whose gate higher up is
// closed, so the flow takes the branch left open.
double TARQ_sim_junction_position(const SimJunction& junction, std::int32_t b);
double TARQ_sim_open_position(const SimJunction& junction, std::int32_t b);
// Whether no water can come through a junction's (or junction gate's)
// record at sub-step b: every branch is closed. Never for null, which
// stands for any object that is no junction.
bool TARQ_sim_branch_closed(const SimJunction* junction, std::int32_t b);

void TARQ_sim_link_junction(SimulatorState& state, SimJunction& junction);
void TARQ_sim_reset_junction(SimulatorState& state, const SimJunction& junction);
void TARQ_sim_reset_creek_intake(SimulatorState& state, const SimCreekIntake& creek);
// One sub-step: t the horizon step, b the sub-step, s the scenario.
void TARQ_sim_junction_step(SimulatorState& state, const SimJunction& junction, std::int32_t t, std::int32_t b,
                            std::int32_t s);
void TARQ_sim_creek_intake_step(SimulatorState& state, const SimCreekIntake& creek, std::int32_t b);
void TARQ_sim_collect_junction(SimulatorState& state, const SimJunction& junction, std::int32_t s);
void TARQ_sim_collect_creek_intake(SimulatorState& state, const SimCreekIntake& creek, std::int32_t s);
