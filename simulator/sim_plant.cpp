#include "simulator/sim_plant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/object_record.h"
#include "core/size_index.h"
#include "core/tarq_core_exception.h"
#include "core/text_encoding.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xyn.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel_network.h"
#include "simulator/sim_delay.h"
#include "simulator/sim_gates.h"
#include "simulator/sim_junction.h"
#include "simulator/sim_plant_records.h"
#include "simulator/sim_quantities.h"
#include "simulator/sim_reservoir.h"
#include "simulator/sim_results.h"
#include "simulator/sim_river.h"

namespace {

constexpr int kIterations = 100;
constexpr double kHeadTolerance = 0.001;
constexpr double kFlowTolerance = 1e-5;
constexpr double kStartEfficiency = 0.9;
constexpr double kDampedShare = 0.5;  // of the old flow in the damped passes
constexpr double kReachTolerance = 1e-9;  // relative: a table's end holds the curve's to rounding
constexpr double kFlagOn = 0.5;
constexpr double kMegawattsPerKilowatt = 0.001;

std::string utf8_name(const std::string& name) { return ISO8859_1toUTF8(name); }

// The pressure quantity of the plant's node in a tunnel network.
std::int32_t network_node_pressure(const SimulatorState& state, const PlantTunnelLink& link, std::int32_t fallback) {
  const SimTunnelNetwork* network = state.tunnel_network_records.find(link.network);
  if (network == nullptr || link.node < 0) return fallback;
  const auto& pressures = network->node_pressure;
  return at(link.node) < pressures.size() ? pressures[at(link.node)] : fallback;
}

const SimReservoir* reservoir_record(const SimulatorState& state, const ObjectRecord* record) {
  if (record == nullptr || record->kind != HKW_RESERVOIR) return nullptr;
  return state.reservoir_records.find(static_cast<const tarq_reservoir*>(record->object));
}

// The records of the gates and rivers of a bypass list, in its order; null
// for one without a record.
SimPlantBypass bypass_records(const SimulatorState& state, const std::vector<tarq_gate*>& gates,
                              const std::vector<tarq_river*>& rivers) {
  SimPlantBypass bypass;
  for (const tarq_gate* gate : gates) bypass.gates.push_back(state.gate_records.find(gate));
  for (const tarq_river* river : rivers) bypass.rivers.push_back(state.river_records.find(river));
  return bypass;
}

// The previous discharge of a gate in a bypass list, whichever kind it is.
double gate_flow(const SimulatorState& state, const SimGate* gate) {
  return gate != nullptr ? sim_previous(state, gate->discharge) : 0.0;
}

double river_flow(const SimRiver* river, std::int32_t b) {
  if (river == nullptr || river->delayed_flow.empty()) return 0.0;
  return river->delayed_flow[at(std::max(b - 1, 0))];
}

double bypass_sum(const SimulatorState& state, const SimPlantBypass& bypass, std::int32_t b) {
  double sum = 0.0;
  for (const SimGate* gate : bypass.gates) sum += gate_flow(state, gate);
  for (const SimRiver* river : bypass.rivers) sum += river_flow(river, b);
  return sum;
}

bool flag_set(const std::unique_ptr<TimeSeries>& flag, std::int32_t t) {
  return flag && get_series_value(flag, t, 0) > kFlagOn;
}

void record_nonconvergence(SimPlant& plant, std::int32_t t) {
  if (plant.nonconverged_count == 0) plant.first_nonconverged_step = t;
  ++plant.nonconverged_count;
}

// The effective heads for the working flows; the largest change of a head.
double update_heads(const SimulatorState& state, SimPlant& plant, double gross, double tailrace, double intake) {
  TARQ_sim_plant_head_losses(state, plant, tailrace, intake);
  double change = 0.0;
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    const double head = gross - plant.generator_loss[k];
    change = std::max(change, std::abs(head - plant.generator_head[k]));
    plant.generator_head[k] = head;
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    const double head = gross - plant.pump_loss[k];
    change = std::max(change, std::abs(head - plant.pump_head[k]));
    plant.pump_head[k] = head;
  }
  return change;
}

// The discharge that gives the turbine power at the head, within the
// turbine's range: where even its largest discharge gives less, that
// discharge, and `short_of` is set.
double generator_flow(const SimGenerator& unit, double power, double head, double start, std::int32_t t,
                      bool& short_of) {
  if (power <= 0.0 || head <= 0.0) return 0.0;
  const double largest = unit.largest_discharge();
  if (unit.turbine_power(largest, head) < power) {
    short_of = true;
    return largest;
  }
  double q = 0.0;
  if (!unit.discharge_for_power(power, head, start, q)) {
    throw TarqCoreException(
        "Unable to calculate the discharge for generator {:s} for turbine power {:f} MW and net head of {:f} m in "
        "input time step {:d}",
        utf8_name(unit.generator->name), power, head, t);
  }
  return q;
}

// The upflow that takes the hydraulic power at the head, within the pump's
// curve at that head: where its largest upflow takes less, that upflow, and
// `short_of` is set.
double pump_flow(const SimPump& unit, double power, double head, double start, std::int32_t t, std::int32_t b,
                 bool& short_of) {
  if (!unit.committed.empty()) {
    return unit.committed[at(b)] != 0.0 ? unit.max_upflow_table.value(head) : 0.0;
  }
  if (power <= 0.0 || head <= 0.0) return 0.0;
  const double largest = unit.largest_upflow(head);
  if (unit.hydraulic_power(largest, head) < power) {
    short_of = true;
    return largest;
  }
  double q = 0.0;
  if (!unit.upflow_for_power(power, head, start, q)) {
    throw TarqCoreException(
        "Unable to calculate the upflow for pump {:s} for turbine consumption {:f} MW and net head of {:f} m in "
        "input time step {:d}",
        utf8_name(unit.pump->name), power, head, t);
  }
  return q;
}

template <typename Unit>
void record_shortfall(Unit& unit, std::int32_t t) {
  if (unit.shortfall_count == 0) unit.first_shortfall_step = t;
  ++unit.shortfall_count;
}

// A scheduled flow within the unit's largest one, which a table's end
// holds to rounding: a flow beyond it by more is cut to it and counted as
// a shortfall.
template <typename Unit>
double within_reach(Unit& unit, double scheduled, double largest, std::int32_t t) {
  if (scheduled <= largest + kReachTolerance * std::max(1.0, largest)) return scheduled;
  record_shortfall(unit, t);
  return largest;
}

// Turbine and hydraulic powers the schedules ask for, and the flows the
// iteration starts from.
void start_flows(const SimulatorState& state, SimPlant& plant, double gross, std::int32_t j, std::int32_t b) {
  const double g = TARQ_get_gravity();
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    const SimGenerator& unit = *plant.generators[k];
    const double p = std::min(unit.scheduled_production.empty() ? 0.0 : unit.scheduled_production[at(b)],
                              unit.production_limit);
    const double eta = unit.production_efficiency_table.value(p);
    plant.turbine_power[k] = eta > 0.0 ? p / eta : 0.0;
    plant.generator_flow[k] = j > 0 ? sim_previous(state, unit.discharge)
                                    : plant.turbine_power[k] / (kMegawattsPerKilowatt * g * gross * kStartEfficiency);
    if (!std::isfinite(plant.generator_flow[k]) || plant.generator_flow[k] < 0.0) plant.generator_flow[k] = 0.0;
    plant.generator_head[k] = gross;
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    const SimPump& unit = *plant.pumps[k];
    const double c = std::min(unit.scheduled_consumption.empty() ? 0.0 : unit.scheduled_consumption[at(b)],
                              unit.consumption_limit);
    const double eta = unit.motor_efficiency_table.value(c);
    plant.hydraulic_power[k] = eta > 0.0 ? eta * c : 0.0;
    double q = 0.0;
    if (j > 0) {
      q = sim_previous(state, unit.upflow);
    } else if (!unit.committed.empty()) {
      q = unit.committed[at(b)] != 0.0 ? unit.max_upflow_table.value(gross) : 0.0;
    } else {
      q = 0.8 * plant.hydraulic_power[k] / (g * kMegawattsPerKilowatt * gross);
    }
    plant.pump_flow[k] = std::isfinite(q) && q > 0.0 ? q : 0.0;
    plant.pump_head[k] = gross;
  }
}

void deliver_generator(SimulatorState& state, const SimGenerator& unit, double q) {
  sim_set(state, unit.discharge, q);
  sim_add(state, unit.flow_out_link, q);
  sim_add(state, unit.flow_in_link, q);
}

void deliver_pump(SimulatorState& state, const SimPump& unit, double q) {
  sim_set(state, unit.upflow, q);
  sim_add(state, unit.flow_out_link, -q);
  sim_add(state, unit.flow_in_link, -q);
}

}  // namespace

double TARQ_sim_plant_gross_head(const SimulatorState& state, const SimPlant& plant) {
  const double up = sim_previous(state, plant.up_head_link);
  double down = sim_previous(state, plant.down_head_link);
  if (plant.outlet_line > down && !plant.outlet_is_tunnel) down = plant.outlet_line;
  return up - down;
}

void TARQ_sim_plant_bypass_flows(const SimulatorState& state, const SimPlant& plant, std::int32_t t, std::int32_t b,
                                 double& tailrace, double& intake) {
  const tarq_plant& p = *plant.plant;
  tailrace = 0.0;
  intake = 0.0;
  if (flag_set(p.tailrace_loss_from_bypass_flag, t)) {
    tailrace = bypass_sum(state, plant.tailrace_bypass, b);
    // The river below already carries the plant's own water.
    if (p.river_tailrace != 0) {
      for (const SimGenerator* unit : plant.generators) tailrace -= sim_previous(state, unit->discharge);
    }
  }
  if (flag_set(p.intake_loss_from_bypass_flag, t)) {
    intake = bypass_sum(state, plant.intake_bypass, b);
  }
}

void TARQ_sim_plant_head_losses(const SimulatorState& state, SimPlant& plant, double tailrace_bypass,
                                double intake_bypass) {
  const tarq_plant& p = *plant.plant;
  std::ranges::fill(plant.penstock_flow, 0.0);
  double total = 0.0;
  const auto add_to_penstock = [&](std::int32_t penstock, double flow) {
    if (penstock >= 1 && at(penstock) <= plant.penstock_flow.size()) plant.penstock_flow[at(penstock - 1)] += flow;
    total += flow;
  };
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    add_to_penstock(plant.generators[k]->penstock, plant.generator_flow[k]);
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) add_to_penstock(plant.pumps[k]->penstock, -plant.pump_flow[k]);
  const double up = sim_previous(state, plant.up_head_link);
  const double down = sim_previous(state, plant.down_head_link);
  double common = plant.main_loss_factor * total * std::abs(total);
  if (p.intake_loss && !p.intake_loss->empty()) common += p.intake_loss->y_at(false, false, total + intake_bypass, up);
  if (p.tailrace_loss && !p.tailrace_loss->empty()) {
    common += p.tailrace_loss->y_at(false, false, total + tailrace_bypass, down);
  }
  const auto unit_loss = [&](std::int32_t penstock) {
    if (penstock < 1 || at(penstock) > plant.penstock_flow.size()) return common;
    const double f = plant.penstock_flow[at(penstock - 1)];
    return common + plant.penstock_loss_factors[at(penstock - 1)] * f * std::abs(f);
  };
  for (std::size_t k = 0; k < plant.generators.size(); ++k) plant.generator_loss[k] = unit_loss(plant.generators[k]->penstock);
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) plant.pump_loss[k] = unit_loss(plant.pumps[k]->penstock);
}

void TARQ_sim_plant_from_discharge(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t b) {
  // A unit passes no more than its curves reach: the turbine's largest
  // discharge, the pump's largest upflow at the gross head.
  for (SimGenerator* unit : plant.generators) {
    const double scheduled = unit->scheduled_discharge.empty() ? 0.0 : unit->scheduled_discharge[at(b)];
    deliver_generator(state, *unit, within_reach(*unit, scheduled, unit->largest_discharge(), t));
  }
  const double gross = TARQ_sim_plant_gross_head(state, plant);
  for (SimPump* unit : plant.pumps) {
    const double scheduled = unit->scheduled_upflow.empty() ? 0.0 : unit->scheduled_upflow[at(b)];
    deliver_pump(state, *unit, within_reach(*unit, scheduled, unit->largest_upflow(gross), t));
  }
}

void TARQ_sim_plant_from_production(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t j,
                                    std::int32_t b) {
  const double gross = TARQ_sim_plant_gross_head(state, plant);
  double tailrace = 0.0;
  double intake = 0.0;
  TARQ_sim_plant_bypass_flows(state, plant, t, b, tailrace, intake);
  start_flows(state, plant, gross, j, b);
  // Heads and flows are iterated to a fixed point. From the middle of the
  // passes on, each new flow is the mean of the old and the new one, which
  // settles an iteration that swings between two states (a loss that takes
  // the whole head at the largest discharge). An iteration that still does
  // not settle keeps the flows of its most settled pass, not whichever
  // state its last pass swung to.
  bool settled = false;
  double best_change = std::numeric_limits<double>::infinity();
  for (int pass = 0; pass < kIterations && !settled; ++pass) {
    const double head_change = update_heads(state, plant, gross, tailrace, intake);
    const double keep = pass < kIterations / 2 ? 0.0 : kDampedShare;
    double flow_change = 0.0;
    for (std::size_t k = 0; k < plant.generators.size(); ++k) {
      bool short_of = false;
      double q = generator_flow(*plant.generators[k], plant.turbine_power[k], plant.generator_head[k],
                                plant.generator_flow[k], t, short_of);
      q = keep * plant.generator_flow[k] + (1.0 - keep) * q;
      plant.generator_short[k] = short_of;
      flow_change = std::max(flow_change, std::abs(q - plant.generator_flow[k]));
      plant.generator_flow[k] = q;
    }
    for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
      bool short_of = false;
      double q = pump_flow(*plant.pumps[k], plant.hydraulic_power[k], plant.pump_head[k], plant.pump_flow[k], t, b,
                           short_of);
      q = keep * plant.pump_flow[k] + (1.0 - keep) * q;
      plant.pump_short[k] = short_of;
      flow_change = std::max(flow_change, std::abs(q - plant.pump_flow[k]));
      plant.pump_flow[k] = q;
    }
    settled = head_change < kHeadTolerance && flow_change < kFlowTolerance;
    // How far the pass is from settling, in units of the tolerances.
    const double unsettled = std::max(head_change / kHeadTolerance, flow_change / kFlowTolerance);
    if (unsettled < best_change) {
      best_change = unsettled;
      plant.best_generator_flow = plant.generator_flow;
      plant.best_pump_flow = plant.pump_flow;
    }
  }
  if (!settled) {
    plant.generator_flow = plant.best_generator_flow;
    plant.pump_flow = plant.best_pump_flow;
    update_heads(state, plant, gross, tailrace, intake);
  }
  if (!settled) record_nonconvergence(plant, t);
  // A schedule beyond a unit's limit, or beyond what its largest flow gives
  // at the head found, is followed as far as the unit reaches.
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    SimGenerator& unit = *plant.generators[k];
    const double p = unit.scheduled_production.empty() ? 0.0 : unit.scheduled_production[at(b)];
    if (plant.generator_short[k] || p > unit.production_limit) record_shortfall(unit, t);
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    SimPump& unit = *plant.pumps[k];
    const double c = unit.scheduled_consumption.empty() ? 0.0 : unit.scheduled_consumption[at(b)];
    if (plant.pump_short[k] || c > unit.consumption_limit) record_shortfall(unit, t);
  }
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    const SimGenerator& unit = *plant.generators[k];
    sim_set(state, unit.turbine_efficiency, unit.efficiency_table.value(plant.generator_head[k], plant.generator_flow[k]));
    deliver_generator(state, unit, plant.generator_flow[k]);
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    const SimPump& unit = *plant.pumps[k];
    sim_set(state, unit.pump_efficiency, unit.efficiency_table.value(plant.pump_head[k], plant.pump_flow[k]));
    deliver_pump(state, unit, plant.pump_flow[k]);
  }
}

void TARQ_sim_plant_units(SimulatorState& state, std::int32_t t, std::int32_t j, std::int32_t b) {
  const bool from_discharge = state.simulation_mode == 1 || state.simulation_mode == 3;
  for (const auto& plant : state.plants) {
    if (TARQ_sim_plant_closed(*plant, b)) {
      TARQ_sim_plant_stopped(state, *plant, t, b);
    } else if (from_discharge) {
      TARQ_sim_plant_from_discharge(state, *plant, t, b);
    } else {
      TARQ_sim_plant_from_production(state, *plant, t, j, b);
    }
  }
}

bool TARQ_sim_plant_closed(const SimPlant& plant, std::int32_t b) {
  if (!plant.cut_off.empty() && plant.cut_off[at(b)] != 0) return true;
  return TARQ_sim_branch_closed(plant.inlet_junction, b);
}

void TARQ_sim_plant_stopped(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t b) {
  const auto asked = [b](const std::vector<double>& schedule) { return !schedule.empty() && schedule[at(b)] > 0.0; };
  for (SimGenerator* unit : plant.generators) {
    if (asked(unit->scheduled_production) || asked(unit->scheduled_discharge)) record_shortfall(*unit, t);
    deliver_generator(state, *unit, 0.0);
  }
  for (SimPump* unit : plant.pumps) {
    if (asked(unit->scheduled_consumption) || asked(unit->scheduled_upflow) || asked(unit->committed)) {
      record_shortfall(*unit, t);
    }
    deliver_pump(state, *unit, 0.0);
  }
}

void TARQ_sim_plant_production(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t b) {
  const double gross = TARQ_sim_plant_gross_head(state, plant);
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    plant.generator_flow[k] = sim_current(state, plant.generators[k]->discharge);
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) plant.pump_flow[k] = sim_current(state, plant.pumps[k]->upflow);
  double tailrace = 0.0;
  double intake = 0.0;
  TARQ_sim_plant_bypass_flows(state, plant, t, b, tailrace, intake);
  TARQ_sim_plant_head_losses(state, plant, tailrace, intake);
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    const SimGenerator& unit = *plant.generators[k];
    const double head = gross - plant.generator_loss[k];
    double p = 0.0;
    if (!unit.production_for_discharge(plant.generator_flow[k], head, p)) {
      throw TarqCoreException("Unable to calculate production for generator {:s} with discharge {:f} and effective head {:f}",
                              utf8_name(unit.generator->name), plant.generator_flow[k], head);
    }
    sim_set(state, unit.production, p);
    sim_set(state, unit.eff_head, head);
    sim_set(state, unit.head_loss, plant.generator_loss[k]);
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    const SimPump& unit = *plant.pumps[k];
    const double head = gross - plant.pump_loss[k];
    double c = 0.0;
    if (!unit.consumption_for_upflow(plant.pump_flow[k], head, c)) {
      throw TarqCoreException("Unable to calculate consumption for pump {:s} with upflow {:f} and effective head {:f}",
                              utf8_name(unit.pump->name), plant.pump_flow[k], head);
    }
    sim_set(state, unit.consumption, c);
    sim_set(state, unit.eff_head, head);
    sim_set(state, unit.head_loss, plant.pump_loss[k]);
  }
}

void TARQ_sim_link_plant(SimulatorState& state, SimPlant& plant) {
  const tarq_plant& p = *plant.plant;
  const ObjectRecord* above = p.record->inputs[0];
  const ObjectRecord* below = p.record->outputs[0];
  std::int32_t flow_out = state.ocean_volume_index;
  plant.inlet_junction = TARQ_sim_junction_of(state, above);
  if (const SimReservoir* r = reservoir_record(state, above)) {
    plant.up_head_link = r->height;
    flow_out = r->flow_out;
  } else if (const SimJunction* j = plant.inlet_junction) {
    plant.up_head_link = j->pressure_height;
    flow_out = j->flow_out;
  } else if (above != nullptr && above->kind == HKW_TUNNEL) {
    plant.up_head_link = network_node_pressure(state, p.inlet_network, plant.up_head_link);
  }
  std::int32_t flow_in = state.ocean_volume_index;
  if (const SimReservoir* r = reservoir_record(state, below)) {
    plant.down_head_link = r->height;
    flow_in = r->flow_in;
  } else if (const SimJunction* j = TARQ_sim_junction_of(state, below)) {
    plant.down_head_link = j->pressure_height;
    flow_in = below->inputs[0] == p.record ? j->flow_out_0_link : j->flow_out_1_link;
  } else if (below != nullptr && below->kind == HKW_TUNNEL) {
    plant.down_head_link = network_node_pressure(state, p.outlet_network, plant.down_head_link);
  }
  plant.tailrace_bypass = bypass_records(state, p.tailrace_bypass_gates, p.tailrace_bypass_rivers);
  plant.intake_bypass = bypass_records(state, p.intake_bypass_gates, p.intake_bypass_rivers);
  // The outlet delay holds back what the generators let out; a pump draws
  // from below at once.
  for (SimGenerator* unit : plant.generators) {
    unit->flow_out_link = flow_out;
    unit->flow_in_link = plant.delay != nullptr ? plant.delay->delay_in : flow_in;
  }
  for (SimPump* unit : plant.pumps) {
    unit->flow_out_link = flow_out;
    unit->flow_in_link = flow_in;
    unit->down_head_link = plant.down_head_link;
  }
}

void TARQ_sim_link_penstock(SimulatorState& state, SimPenstock& penstock) {
  if (penstock.number >= 0) {
    for (const auto& main : state.penstocks) {
      if (main->plant == penstock.plant && main->number == -1) {
        penstock.up_pressure_link = main->pressure_at_end;
        penstock.up_flow_link = main->flow_out;
      }
    }
    return;
  }
  const ObjectRecord* above = penstock.plant->inputs[0];
  if (const SimReservoir* r = reservoir_record(state, above)) {
    penstock.up_pressure_link = r->height;
    penstock.up_flow_link = r->flow_out;
  } else if (const SimJunction* j = TARQ_sim_junction_of(state, above)) {
    penstock.up_pressure_link = j->pressure_height;
    penstock.up_flow_link = j->flow_out;
  }
}

void TARQ_sim_reset_plant(SimulatorState& state, SimPlant& plant) {
  plant.nonconverged_count = 0;
  plant.first_nonconverged_step = 0;
  for (SimGenerator* unit : plant.generators) unit->shortfall_count = 0;
  for (SimPump* unit : plant.pumps) unit->shortfall_count = 0;
  for (const SimGenerator* unit : plant.generators) sim_set(state, unit->turbine_efficiency, kStartEfficiency);
}

void TARQ_sim_reset_penstock(SimulatorState& state, const SimPenstock& penstock) {
  sim_set(state, penstock.flow_out, 0.0);
  sim_set(state, penstock.pressure_at_end, sim_current(state, penstock.up_pressure_link));
}

void TARQ_sim_collect_plant(SimulatorState& state, const SimPlant& plant, std::int32_t s) {
  tarq_plant& p = *plant.plant;
  for (tarq_generator* generator : p.generators) {
    const SimGenerator* unit = state.generator_records.find(generator);
    if (unit == nullptr) {
      // A unit the build refused ran at zero.
      TARQ_sim_prepare_series(state, generator->sim_discharge, s, unit::M3S);
      TARQ_sim_prepare_series(state, generator->sim_production, s, unit::MW);
      TARQ_sim_prepare_series(state, generator->sim_eff_head, s, unit::METER);
      TARQ_sim_prepare_series(state, generator->sim_head_loss, s, unit::METER);
      continue;
    }
    TARQ_sim_write_series(state, unit->discharge, generator->sim_discharge, s, unit::M3S, false, 0.0);
    TARQ_sim_write_series(state, unit->production, generator->sim_production, s, unit::MW, false, 0.0);
    TARQ_sim_write_series(state, unit->eff_head, generator->sim_eff_head, s, unit::METER, false, 0.0);
    TARQ_sim_write_series(state, unit->head_loss, generator->sim_head_loss, s, unit::METER, false, 0.0);
  }
  for (tarq_pump* pump : p.pumps) {
    const SimPump* unit = state.pump_records.find(pump);
    if (unit == nullptr) {
      TARQ_sim_prepare_series(state, pump->sim_upflow, s, unit::M3S);
      TARQ_sim_prepare_series(state, pump->sim_consumption, s, unit::MW);
      TARQ_sim_prepare_series(state, pump->sim_eff_head, s, unit::METER);
      TARQ_sim_prepare_series(state, pump->sim_head_loss, s, unit::METER);
      continue;
    }
    TARQ_sim_write_series(state, unit->upflow, pump->sim_upflow, s, unit::M3S, false, 0.0);
    TARQ_sim_write_series(state, unit->consumption, pump->sim_consumption, s, unit::MW, false, 0.0);
    TARQ_sim_write_series(state, unit->eff_head, pump->sim_eff_head, s, unit::METER, false, 0.0);
    TARQ_sim_write_series(state, unit->head_loss, pump->sim_head_loss, s, unit::METER, false, 0.0);
  }
  TARQ_sim_prepare_series(state, p.sim_production, s, unit::MW);
  TARQ_sim_prepare_series(state, p.sim_discharge, s, unit::M3S);
  TARQ_sim_prepare_series(state, p.sim_consumption, s, unit::MW);
  TARQ_sim_prepare_series(state, p.sim_upflow, s, unit::M3S);
  for (std::int32_t o = 0; o < state.output_count; ++o) {
    const std::vector<double>& row = state.output_rows[at(o)];
    double production = 0.0;
    double discharge = 0.0;
    double consumption = 0.0;
    double upflow = 0.0;
    for (const SimGenerator* unit : plant.generators) {
      production += row[at(unit->production)];
      discharge += row[at(unit->discharge)];
    }
    for (const SimPump* unit : plant.pumps) {
      consumption += row[at(unit->consumption)];
      upflow += row[at(unit->upflow)];
    }
    p.sim_production->set_value(o, s, production);
    p.sim_discharge->set_value(o, s, discharge);
    p.sim_consumption->set_value(o, s, consumption);
    p.sim_upflow->set_value(o, s, upflow);
  }
}
