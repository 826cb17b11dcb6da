// The simulator's reservoir: it integrates every flow the other components
// added to its flow-in and flow-out quantities during a sub-step into its
// volume, spills through its spill gate above the highest regulated volume,
// and keeps what it cannot hold as surplus and what it lacks as deficit. In
// the derived-inflow mode it follows its volume schedule instead and
// reports the inflow that schedule needs.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/object_record.h"
#include "core/settings/simulator_state.h"

class tarq_reservoir;

struct SimReservoir {
  tarq_reservoir* reservoir = nullptr;
  const ObjectRecord* record = nullptr;  // the reservoir's record: its gates below
  double start_volume = 0.0;              // Mm3
  double start_level = 0.0;               // m
  std::vector<double> inflow;             // per sub-step, m3/s
  // Sub-step boundary volumes (one more than the sub-steps); only in the
  // derived-inflow mode.
  std::vector<double> volume_schedule;
  std::int32_t flow_in = 0;
  std::int32_t flow_out = 0;
  std::int32_t height = 0;
  std::int32_t volume = 0;
  std::int32_t derived_inflow = 0;
  std::int32_t surplus = 0;
  std::int32_t deficit = 0;
  // Sub-steps in which the reservoir ran dry (a deficit) or held more than
  // its largest volume (a surplus), and the horizon step of the first.
  std::int32_t dry_count = 0;
  std::int32_t first_dry_step = 0;
  std::int32_t overflow_count = 0;
  std::int32_t first_overflow_step = 0;
  // Per output slot of the record: the spill gate's record there, if any
  // (resolved by the linking; the overflow spills through slot 1).
  std::array<const SimSpillGate*, kObjectRecordOutputSlots> spill_gates{};
};

// The volumes at the start and end of horizon step t of scenario s, each
// from "sim_volume_schedule", else the volume of "sim_level_schedule", else
// the optimised "storage", else 0; a point a series leaves without a value
// passes on to the next one.
std::pair<double, double> TARQ_sim_reservoir_volume_pair(const tarq_reservoir& reservoir, std::int32_t t,
                                                         std::int32_t s);

// Builds and files the reservoir's record and registers its seven
// quantities. Without "vol_head": message 3511, status 4, and nothing filed:
// the state finds no record for the reservoir.
int TARQ_sim_build_reservoir(SimulatorState* state, ObjectRecord* record, std::int32_t s);

// Finds the spill gates below the reservoir, for the time loop.
void TARQ_sim_link_reservoir(const SimulatorState& state, SimReservoir& reservoir);
// After the reservoirs are linked: fills reservoir_order, each reservoir after
// every reservoir whose spill gate leads into it (reservoirs on no such
// path keep the order of the table).
void TARQ_sim_order_reservoirs(SimulatorState& state);

void TARQ_sim_reset_reservoir(SimulatorState& state, SimReservoir& reservoir);
// One sub-step: b the sub-step, t its horizon step, s the scenario.
void TARQ_sim_reservoir_step(SimulatorState& state, SimReservoir& reservoir, std::int32_t b, std::int32_t t,
                             std::int32_t s);
void TARQ_sim_collect_reservoir(SimulatorState& state, const SimReservoir& reservoir, std::int32_t s);
