// The simulator's river. It takes its flow from a flow schedule, or from the
// levels of the reservoirs at its ends through a gate table, a delta-head
// table, a level table or its bed's hydraulics; adds what flows into it from
// rivers, tunnels and plants above and its local inflow; and lays that flow
// over the sub-steps at which it reaches the lower end, after a constant
// travel time or spread by the river's delay curves. What arrives only after
// the horizon is summed as delayed volume.
#pragma once

#include <cstdint>
#include <vector>

#include "core/settings/simulator_state.h"
#include "simulator/sim_tables.h"

class tarq_river;

// How the river's release from the reservoir above is found, chosen by the build.
enum class SimRiverFlow : std::uint8_t {
  kNone,            // no description: no release
  kSchedule,        // flow_schedule per sub-step
  kGateTable,       // gate_table(opening, level above)
  kGateWeir,        // the bed's hydraulics with the gate level of the opening
  kDeltaHeadUp,     // delta_head_table(level above, difference)
  kDeltaHeadDown,   // delta_head_table(level below, difference)
  kLevelTable,      // level_table(level above)
  kWeir,            // the bed's hydraulics with the upstream elevation as crest
};

struct SimRiver {
  tarq_river* river = nullptr;
  SimRiverFlow flow_kind = SimRiverFlow::kNone;
  SimTable2D gate_table;
  SimTable2D delta_head_table;
  SimTable1D level_table;
  std::vector<double> flow_schedule;  // per sub-step, m3/s
  std::vector<double> gate_opening;   // per sub-step
  std::vector<double> local_inflow;   // per sub-step, m3/s
  std::vector<double> delayed_flow;   // per sub-step: the flow arriving at the lower end
  double delayed_volume = 0.0;        // Mm3 arriving after the horizon
  std::int32_t up_head_link = 0;
  std::int32_t down_head_link = 0;
  std::int32_t sum_flow = 0;
  // The reservoirs' flow quantities the river draws from and delivers to:
  // -1 where there is no reservoir above, or where a river below takes
  // the flow on; "ocean volume" at an open lower end.
  std::int32_t up_flow_out_link = -1;
  std::int32_t down_flow_in_link = 0;
  // Start of every sub-step in seconds from the horizon's start, then the
  // horizon's end: where a delayed flow lands. Only for a delayed river.
  std::vector<double> substep_start;
  // Resolved by the linking for the time loop: the records of the rivers
  // above, and the quantities through which plants and tunnels above
  // deliver into the river.
  std::vector<const SimRiver*> upstream_rivers;
  std::vector<std::int32_t> plant_and_tunnel_inflows;
  // Sub-steps in which the river could not carry its flow schedule (what
  // flowed into it from above and its local inflow was more, or there was
  // no reservoir above to make up the rest), the horizon step of the first
  // and the largest gap (m3/s).
  std::int32_t schedule_miss_count = 0;
  std::int32_t first_schedule_miss_step = 0;
  double largest_schedule_miss = 0.0;
};

// Builds and files the river's record. Refuses (message 3512 or 3513,
// status 4, nothing filed) a description that needs a missing reservoir, and
// a gated river with "up_head_flow_curve" but no "gate_opening_curve"
// (message 3511); warns (3336, status 2) of an up-head family used without
// gate and of a river that follows its optimised "flow".
int TARQ_sim_build_river(SimulatorState* state, tarq_river& river, std::int32_t s);

// The links to the reservoirs at the river's ends, and what flows in from
// above.
void TARQ_sim_link_river(const SimulatorState& state, SimRiver& river);
// One sub-step: b the sub-step, x its start in seconds from the horizon's start.
void TARQ_sim_river_step(SimulatorState& state, SimRiver& river, std::int32_t b, double x);
void TARQ_sim_collect_river(SimulatorState& state, const SimRiver& river, std::int32_t s);
