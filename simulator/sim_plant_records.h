// The simulator's records of plants, their units and penstocks, and the
// delay lines of plant outlets. The junction, creek-intake and tunnel-network
// records are in sim_junction.h and sim_tunnel_network.h; this header
// gathers them all for the code that clears and resets every list.
#pragma once

#include <cstdint>
#include <vector>

#include "simulator/sim_junction.h"
#include "simulator/sim_tables.h"
#include "simulator/sim_tunnel_network.h"

struct ObjectRecord;
class tarq_generator;
class tarq_plant;
class tarq_pump;
struct SimGate;
struct SimPenstock;
struct SimDelay;
struct SimRiver;

// One needle combination of a Pelton unit: its turbine efficiency over
// (effective head, discharge), the first and last discharge of its curves
// over the head, and its "p_min".
struct SimNeedle {
  SimTable2D efficiency_table;
  SimTable1D lowest_discharge_table;
  SimTable1D largest_discharge_table;
  double least_production = 0.0;
};

// Where a unit starts to run at a head: the first discharge (upflow) of its
// curves, below which its efficiency is not given, and the least production
// (consumption) it runs at, the larger of what that discharge gives and its
// "p_min". A discharge drive answers to the first, a production drive to
// the second.
struct SimLeastPoint {
  double discharge = 0.0;
  double production = 0.0;
};

struct SimGenerator {
  tarq_generator* generator = nullptr;
  SimTable2D efficiency_table;             // turbine efficiency (fraction) over (effective head, discharge)
  SimTable1D lowest_discharge_table;       // the first discharge of the turbine curves over the effective head
  double least_production = 0.0;           // "p_min"
  // A Pelton unit's needle combinations; at a discharge the one that gives
  // the most power runs. Empty for other units, whose turbine is the table
  // above.
  std::vector<SimNeedle> needles;
  SimTable1D production_efficiency_table;  // generator efficiency (fraction) over production (MW)
  std::vector<double> scheduled_production;  // per sub-step, MW (modes 0 and 2)
  std::vector<double> scheduled_discharge;   // per sub-step, m3/s (modes 1 and 3)
  std::int32_t production = 0;
  std::int32_t discharge = 0;
  std::int32_t flow_in_link = 0;   // where the discharge goes
  std::int32_t flow_out_link = 0;  // where it comes from
  double outlet_line = 0.0;
  std::int32_t turbine_efficiency = 0;
  std::int32_t eff_head = 0;
  std::int32_t head_loss = 0;
  // Not in the efficiency tables: the penstock the unit sits on (0 none,
  // else 1 ...), its largest production for the production solver.
  std::int32_t penstock = 0;
  double production_limit = 0.0;
  // Sub-steps in which the unit gave less than its schedule asked (its
  // curves, "p_max", the head or its tunnels allowing no more), the horizon
  // step of the first and the largest gap (MW or m3/s by the schedule).
  std::int32_t shortfall_count = 0;
  std::int32_t first_shortfall_step = 0;
  double largest_shortfall = 0.0;
  // Sub-steps in which it was asked to run with no head above its
  // effective head of 0 or less, so that it passed no water.
  std::int32_t no_head_count = 0;
  std::int32_t first_no_head_step = 0;
  // What it is asked for in the current sub-step (MW or m3/s by the drive),
  // after the limit rules below its least point; the sub-steps in which
  // those rules changed an ask (it stood, or ran at its least point), the
  // horizon step of the first and the largest change.
  double ask = 0.0;
  std::int32_t below_least_count = 0;
  std::int32_t first_below_least_step = 0;
  double largest_below_least = 0.0;

  // The turbine efficiency (fraction) at an effective head and discharge:
  // a Pelton unit's best needle combination's there.
  double efficiency(double head, double discharge_in) const;
  // The last discharge the turbine reaches; the turbine power (MW) of a
  // discharge at an effective head.
  double largest_discharge() const;
  double turbine_power(double discharge_in, double head) const;
  // Where it starts to run at an effective head (a Pelton unit: the least
  // of its needle combinations').
  SimLeastPoint least_point(double head) const;

  // Newton solvers on the unit's tables; each gives (success, value). The
  // guarded forms succeed with 0 when the first or second argument is 0 or
  // below.
  bool discharge_for_power(double turbine_power, double head, double start, double& discharge_out) const;
  bool production_for_discharge(double discharge_in, double head, double& production_out) const;
};

struct SimPump {
  tarq_pump* pump = nullptr;
  SimTable2D efficiency_table;        // pump efficiency (fraction) over (effective head, upflow)
  SimTable1D motor_efficiency_table;  // motor efficiency (fraction) over consumption (MW)
  SimTable1D max_upflow_table;        // largest upflow over head
  std::vector<double> scheduled_consumption;  // per sub-step, MW
  std::vector<double> scheduled_upflow;       // per sub-step, m3/s
  std::vector<double> committed;              // per sub-step, 1 running; empty unless driven by commitment
  std::int32_t consumption = 0;
  std::int32_t upflow = 0;
  std::int32_t eff_head = 0;
  std::int32_t head_loss = 0;
  std::int32_t down_head_link = 0;
  std::int32_t flow_in_link = 0;
  std::int32_t flow_out_link = 0;
  std::int32_t pump_efficiency = 0;
  std::int32_t penstock = 0;
  double consumption_limit = 0.0;
  SimTable1D lowest_upflow_table;  // the first upflow of the pump curves over the head
  double least_consumption = 0.0;  // "p_min"
  std::int32_t shortfall_count = 0;
  std::int32_t first_shortfall_step = 0;
  double largest_shortfall = 0.0;
  // As a generator's: the ask of the sub-step and the asks changed below
  // the least point.
  double ask = 0.0;
  std::int32_t below_least_count = 0;
  std::int32_t first_below_least_step = 0;
  double largest_below_least = 0.0;

  // The largest upflow at a head: the pump curves' last upflow there, within
  // the efficiency table; the hydraulic power (MW) an upflow needs.
  double largest_upflow(double head) const;
  double hydraulic_power(double upflow_in, double head) const;
  // Where it starts to run at a head.
  SimLeastPoint least_point(double head) const;

  bool upflow_for_power(double hydraulic_power, double head, double start, double& upflow_out) const;
  bool consumption_for_upflow(double upflow_in, double head, double& consumption_out) const;
};

struct SimPenstock {
  const ObjectRecord* plant = nullptr;
  std::int32_t number = -1;  // -1 the main tunnel, else the penstock index
  double loss_factor = 0.0;
  std::int32_t up_flow_link = 0;
  std::int32_t flow_out = 0;
  std::int32_t pressure_at_end = 0;
  std::int32_t up_pressure_link = 0;
};

struct SimDelay {
  // The pure delay in seconds of water let out in each horizon step, as the
  // optimisation reads the plant's "time_delay" for that step.
  std::vector<double> delay_seconds;
  std::int32_t shape_count = 0;  // shape weights
  std::vector<double> weights;   // sum to 1; weight j arrives as late as sub-step j starts
  // Start of every sub-step, then the horizon's end; the flow arriving at
  // the outlet per sub-step; the water arriving after the horizon (Mm3).
  std::vector<double> substep_start;
  std::vector<double> arriving;
  double beyond = 0.0;
  std::int32_t target_link = 0;  // where the delayed flow goes
  std::int32_t delay_in = 0;
  std::int32_t delay_out = 0;
};

// The records of a bypass list's gates and rivers, in the list's order:
// null for one without a record, which passes nothing.
struct SimPlantBypass {
  std::vector<const SimGate*> gates;
  std::vector<const SimRiver*> rivers;
};

struct SimPlant {
  tarq_plant* plant = nullptr;
  std::int32_t up_head_link = 0;
  std::int32_t down_head_link = 0;
  double min_head = 0.0;
  double max_head = 0.0;
  double main_loss_factor = 0.0;
  std::vector<double> penstock_loss_factors;
  double outlet_line = 0.0;
  std::int32_t junction_loss = 0;
  std::int32_t nonconverged_count = 0;
  std::int32_t first_nonconverged_step = 0;
  // The plant's units with a filed record, in the plant's order; a unit the
  // build refused runs at zero. The outlet delay, when there is one, and
  // whether the outlet is a tunnel (whose head no outlet line raises).
  std::vector<SimGenerator*> generators;
  std::vector<SimPump*> pumps;
  SimDelay* delay = nullptr;
  bool outlet_is_tunnel = false;
  // Per sub-step: no water can pass the plant, its tunnels being closed
  // (empty when they never are).
  std::vector<char> cut_off;
  // Resolved by the linking for the time loop: the record of the junction
  // (or junction gate) at the inlet, null for any other inlet; the records
  // of the bypass lists.
  const SimJunction* inlet_junction = nullptr;
  // The tunnel network at the inlet, the plant's position in it and its
  // node, through which a flow's own pressure drop is found; null for
  // another inlet.
  SimTunnelNetwork* inlet_network = nullptr;
  std::size_t network_plant = 0;
  std::size_t inlet_node = 0;
  SimPlantBypass tailrace_bypass;
  SimPlantBypass intake_bypass;
  // Working arrays of the evaluations, sized by the build.
  std::vector<double> generator_loss;
  std::vector<double> pump_loss;
  std::vector<double> generator_head;
  std::vector<double> pump_head;
  std::vector<double> turbine_power;
  std::vector<double> hydraulic_power;
  std::vector<double> generator_flow;
  std::vector<double> pump_flow;
  std::vector<double> penstock_flow;
  std::vector<double> best_generator_flow;  // the most settled pass's flows
  std::vector<double> best_pump_flow;
  std::vector<char> generator_short;  // the unit's flow does not give its turbine power in this sub-step
  bool without_head = false;          // the gross head before any flow is 0 or less in this sub-step
};
