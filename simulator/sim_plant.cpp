#include "simulator/sim_plant.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/size_index.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/values/gravity.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xyn.h"
#include "objects/commitment/unit_turn_off.h"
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
constexpr double kFlagOn = 0.5;
constexpr double kMegawattsPerKilowatt = 0.001;
// Relative, at least 1 unit: the tolerance the optimiser's results carry
// (the solver's feasibility tolerance of 1e-6, summed over the segments of
// a unit), so that a replayed plan at a limit to rounding is at the limit.
constexpr double kResultTolerance = 1e-5;
// Relative: a plan gives its productions at the optimiser's heads, from
// which the simulated heads differ by a little. A planned discharge whose
// production passes "p_max" by no more than this share stands as planned
// (a flow beyond it is cut to the one that gives "p_max"), and a unit that
// gives less than it is asked by no more than this share follows its plan.
constexpr double kPlanHeadTolerance = 1e-3;
// A unit gives less than it is asked when the gap passes this much (MW or
// m3/s) too: its solvers settle to 0.001.
constexpr double kShortfallAbsolute = 0.005;
// Passes of the searches for the flow that a limit or the head allows.
constexpr int kBisectionPasses = 40;
constexpr int kGridPoints = 24;
constexpr int kGoldenPasses = 24;
constexpr int kRescueRounds = 3;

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

// Whether `value` passes `limit` by more than the results' tolerance, or by
// more than `share` of it.
bool beyond(double value, double limit, double share = 0.0) {
  return value > limit + std::max(kResultTolerance * std::max(1.0, std::abs(limit)), share * std::abs(limit));
}

// The turbine power (MW) at which a generator gives its "p_max", and the
// hydraulic power at which a pump takes its "p_max".
double turbine_limit(const SimGenerator& unit) {
  const double eta = unit.production_efficiency_table.value(unit.production_limit);
  return eta > 0.0 ? unit.production_limit / eta : std::numeric_limits<double>::infinity();
}
double hydraulic_limit(const SimPump& unit) {
  return unit.motor_efficiency_table.value(unit.consumption_limit) * unit.consumption_limit;
}

double value_at(const std::vector<double>& schedule, std::int32_t b) { return schedule.empty() ? 0.0 : schedule[at(b)]; }

// What a unit was asked for against what it gave: a gap past the tolerance,
// or any ask beyond the unit's "p_max", counts as a shortfall, the largest
// gap kept.
template <typename Unit>
void note_shortfall(Unit& unit, double asked, double given, std::int32_t t, bool past_limit = false) {
  const double gap = asked - given;
  if (!past_limit && !(gap > kShortfallAbsolute && gap > kPlanHeadTolerance * asked)) return;
  if (unit.shortfall_count == 0) unit.first_shortfall_step = t;
  ++unit.shortfall_count;
  unit.largest_shortfall = std::max(unit.largest_shortfall, gap);
}

void note_no_head(SimGenerator& unit, std::int32_t t) {
  if (unit.no_head_count == 0) unit.first_no_head_step = t;
  ++unit.no_head_count;
}

// The limit rules of a unit asked for less than its least point (where its
// curves start by discharge, where they start or its "p_min" by
// production), as the optimisation counts a unit as off:
// below the turn-off share of the least point it stands, from there on it
// runs at its least point. An ask short of it by no more than the plan-head
// share stands (the plan's heads differ from the simulated ones by a
// little). A change past the shortfall threshold is counted for the
// warning after the loop. Returns what the unit is to give.
template <typename Unit>
double within_least(Unit& unit, double asked, double least, double turn_off_share, std::int32_t t) {
  if (!(asked > 0.0) || !(least > 0.0) || asked >= least * (1.0 - kPlanHeadTolerance)) return asked;
  const double given = asked < turn_off_share * least ? 0.0 : least;
  const double change = std::abs(given - asked);
  if (change > kShortfallAbsolute && change > kPlanHeadTolerance * asked) {
    if (unit.below_least_count == 0) unit.first_below_least_step = t;
    ++unit.below_least_count;
    unit.largest_below_least = std::max(unit.largest_below_least, change);
  }
  return given;
}

double turn_off_share(const SimulatorState& state, const SimGenerator& unit, std::int32_t t) {
  return TARQ_generator_turn_off_factor(state.owner, *unit.generator, t, state.scenario);
}
double turn_off_share(const SimulatorState& state, const SimPump& /*unit*/, std::int32_t /*t*/) {
  return state.owner->settings->pump_turn_off_limit;
}

// The ask of a unit in sub-step b under the limit rules: by production
// (consumption) or by discharge (upflow), at the gross head.
template <typename Unit>
double ask_of(const SimulatorState& state, Unit& unit, double asked, double head, bool by_power, std::int32_t t) {
  if (!(asked > 0.0) || !(head > 0.0)) return unit.ask = asked;
  const SimLeastPoint least = unit.least_point(head);
  return unit.ask = within_least(unit, asked, by_power ? least.production : least.discharge,
                                 turn_off_share(state, unit, t), t);
}

double total_flow(const SimPlant& plant) {
  double total = 0.0;
  for (double q : plant.generator_flow) total += q;
  for (double q : plant.pump_flow) total -= q;
  return total;
}

// The level below the plant: the outlet line where it lies above the level
// below, unless the outlet is a tunnel.
double lower_level(const SimulatorState& state, const SimPlant& plant) {
  const double down = sim_previous(state, plant.down_head_link);
  return plant.outlet_line > down && !plant.outlet_is_tunnel ? plant.outlet_line : down;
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
// turbine's range: where even its largest discharge gives less, that one.
double generator_flow(const SimGenerator& unit, double power, double head, double start, std::int32_t t) {
  if (power <= 0.0 || head <= 0.0) return 0.0;
  const double largest = unit.largest_discharge();
  if (unit.turbine_power(largest, head) < power) return largest;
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
// curve at that head: where its largest upflow takes less, that one.
double pump_flow(const SimPump& unit, double power, double head, double start, std::int32_t t, std::int32_t b) {
  if (!unit.committed.empty()) {
    return unit.committed[at(b)] != 0.0 ? unit.max_upflow_table.value(head) : 0.0;
  }
  if (power <= 0.0 || head <= 0.0) return 0.0;
  const double largest = unit.largest_upflow(head);
  if (unit.hydraulic_power(largest, head) < power) return largest;
  double q = 0.0;
  if (!unit.upflow_for_power(power, head, start, q)) {
    throw TarqCoreException(
        "Unable to calculate the upflow for pump {:s} for turbine consumption {:f} MW and net head of {:f} m in "
        "input time step {:d}",
        utf8_name(unit.pump->name), power, head, t);
  }
  return q;
}

// The largest flow in [0, asked] that `fits` takes with the given share of
// tolerance (a flow that fits lets every smaller one fit): `asked` itself
// when it fits with `kept_share`, else the largest that fits strictly, by
// bisection.
template <typename Fits>
double largest_fitting(double asked, double kept_share, const Fits& fits) {
  if (!(asked > 0.0)) return 0.0;
  if (fits(asked, kept_share)) return asked;
  double low = 0.0;
  double high = asked;
  for (int pass = 0; pass < kBisectionPasses; ++pass) {
    const double middle = 0.5 * (low + high);
    (fits(middle, 0.0) ? low : high) = middle;
  }
  return low;
}

// The gross head a plant has while it passes `flow` in sub-step b: the
// previous head, or, behind a tunnel network, the pressure that flow
// leaves at its node.
struct GrossHead {
  SimulatorState& state;
  const SimPlant& plant;
  std::int32_t t;
  std::int32_t b;
  double previous;
  // The gross head before any unit lets water through.
  double before_flow() const { return (*this)(0.0); }
  double operator()(double flow) const {
    if (plant.inlet_network == nullptr) return previous;
    return TARQ_sim_network_trial_pressure(state, *plant.inlet_network, t, b, state.scenario, plant.network_plant,
                                           flow, plant.inlet_node) -
           lower_level(state, plant);
  }
};

// The turbine powers of generator k and of all the plant's generators
// together when k passes discharge q and the other units their working
// flows, each at the head the flows leave it.
struct TurbinePowers {
  double own = 0.0;
  double total = 0.0;
};

TurbinePowers powers_at(SimPlant& plant, std::size_t k, double q, const GrossHead& gross, const SimulatorState& state,
                        double tailrace, double intake) {
  plant.generator_flow[k] = q;
  const double g = gross(total_flow(plant));
  TARQ_sim_plant_head_losses(state, plant, tailrace, intake);
  TurbinePowers powers;
  for (std::size_t j = 0; j < plant.generators.size(); ++j) {
    const double head = g - plant.generator_loss[j];
    const double flow = plant.generator_flow[j];
    const double power = head > 0.0 && flow > 0.0 ? plant.generators[j]->turbine_power(flow, head) : 0.0;
    powers.total += power;
    if (j == k) powers.own = power;
  }
  return powers;
}

// The best generator k can do towards turbine power `target`, the other
// units at their working flows: the least discharge that gives it, or,
// where no discharge does (the losses or the pressure the flows leave take
// the head), the discharge at which the plant's generators give the most
// together. A grid over the turbine's range, then a golden-section search
// around the best point, then a bisection up to the target.
double best_reach(SimPlant& plant, std::size_t k, double target, const GrossHead& gross, const SimulatorState& state,
                  double tailrace, double intake) {
  const double top = plant.generators[k]->largest_discharge();
  const auto powers = [&](double q) { return powers_at(plant, k, q, gross, state, tailrace, intake); };
  double best_q = 0.0;
  double best_total = powers(0.0).total;
  for (std::int32_t i = 1; i <= kGridPoints; ++i) {
    const double q = top * i / kGridPoints;
    const double total = powers(q).total;
    if (total > best_total) {
      best_total = total;
      best_q = q;
    }
  }
  const double spacing = top / kGridPoints;
  double low = std::max(best_q - spacing, 0.0);
  double high = std::min(best_q + spacing, top);
  constexpr double kGolden = 0.6180339887498949;
  double a = high - kGolden * (high - low);
  double c = low + kGolden * (high - low);
  double at_a = powers(a).total;
  double at_c = powers(c).total;
  for (int pass = 0; pass < kGoldenPasses; ++pass) {
    if (at_a < at_c) {
      low = a;
      a = c;
      at_a = at_c;
      c = low + kGolden * (high - low);
      at_c = powers(c).total;
    } else {
      high = c;
      c = a;
      at_c = at_a;
      a = high - kGolden * (high - low);
      at_a = powers(a).total;
    }
  }
  const double refined = 0.5 * (low + high);
  const double peak = powers(refined).total >= best_total ? refined : best_q;
  if (powers(peak).own < target) return peak;
  low = 0.0;
  high = peak;
  for (int pass = 0; pass < kBisectionPasses; ++pass) {
    const double middle = 0.5 * (low + high);
    (powers(middle).own < target ? low : high) = middle;
  }
  return high;
}

// Turbine and hydraulic powers the schedules ask for, and the flows the
// iteration starts from.
void start_flows(const SimulatorState& state, SimPlant& plant, double gross, std::int32_t t, std::int32_t j,
                 std::int32_t b) {
  const double g = TARQ_get_gravity();
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    SimGenerator& unit = *plant.generators[k];
    const double p =
        std::min(ask_of(state, unit, value_at(unit.scheduled_production, b), gross, true, t), unit.production_limit);
    const double eta = unit.production_efficiency_table.value(p);
    plant.turbine_power[k] = eta > 0.0 ? p / eta : 0.0;
    plant.generator_flow[k] = j > 0 ? sim_previous(state, unit.discharge)
                                    : plant.turbine_power[k] / (kMegawattsPerKilowatt * g * gross * kStartEfficiency);
    if (!std::isfinite(plant.generator_flow[k]) || plant.generator_flow[k] < 0.0) plant.generator_flow[k] = 0.0;
    plant.generator_head[k] = gross;
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    SimPump& unit = *plant.pumps[k];
    const double asked = value_at(unit.scheduled_consumption, b);
    const double c = std::min(unit.committed.empty() ? ask_of(state, unit, asked, gross, true, t) : (unit.ask = asked),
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

// Iterates heads and flows to a fixed point at the gross head. From the
// middle of the passes on, each new flow is the mean of the old and the new
// one, which settles an iteration that swings between two states. One that
// still does not settle keeps the flows of its most settled pass. Returns
// whether it settled.
bool iterate_flows(const SimulatorState& state, SimPlant& plant, double gross, double tailrace, double intake,
                   std::int32_t t, std::int32_t b) {
  bool settled = false;
  double best_change = std::numeric_limits<double>::infinity();
  for (int pass = 0; pass < kIterations && !settled; ++pass) {
    const double head_change = update_heads(state, plant, gross, tailrace, intake);
    const double keep = pass < kIterations / 2 ? 0.0 : kDampedShare;
    double flow_change = 0.0;
    for (std::size_t k = 0; k < plant.generators.size(); ++k) {
      double q = generator_flow(*plant.generators[k], plant.turbine_power[k], plant.generator_head[k],
                                plant.generator_flow[k], t);
      q = keep * plant.generator_flow[k] + (1.0 - keep) * q;
      flow_change = std::max(flow_change, std::abs(q - plant.generator_flow[k]));
      plant.generator_flow[k] = q;
    }
    for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
      double q = pump_flow(*plant.pumps[k], plant.hydraulic_power[k], plant.pump_head[k], plant.pump_flow[k], t, b);
      q = keep * plant.pump_flow[k] + (1.0 - keep) * q;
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
  }
  return settled;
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
  return sim_previous(state, plant.up_head_link) - lower_level(state, plant);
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
  const double gross = TARQ_sim_plant_gross_head(state, plant);
  double tailrace = 0.0;
  double intake = 0.0;
  TARQ_sim_plant_bypass_flows(state, plant, t, b, tailrace, intake);
  const GrossHead head_of{state, plant, t, b, gross};
  plant.without_head = !(head_of.before_flow() > 0.0);
  // A unit passes no more than its curves reach (the turbine's largest
  // discharge, the pump's largest upflow at the gross head); no turbine
  // passes water against a gross head of 0 or less.
  for (SimGenerator* unit : plant.generators) {
    ask_of(state, *unit, value_at(unit->scheduled_discharge, b), gross, false, t);
  }
  for (SimPump* unit : plant.pumps) ask_of(state, *unit, value_at(unit->scheduled_upflow, b), gross, false, t);
  const auto asked_discharge = [&](const SimGenerator& unit) {
    return plant.without_head ? 0.0 : std::min(unit.ask, unit.largest_discharge());
  };
  const auto asked_upflow = [&](const SimPump& unit) { return std::min(unit.ask, unit.largest_upflow(gross)); };
  for (std::size_t k = 0; k < plant.generators.size(); ++k) plant.generator_flow[k] = asked_discharge(*plant.generators[k]);
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) plant.pump_flow[k] = asked_upflow(*plant.pumps[k]);
  // Nor more than keeps a turbine's head above 0 and its production within
  // "p_max", or a pump's consumption within its "p_max", at the heads the
  // flows themselves leave (behind a tunnel network, the pressure they
  // leave at its node): each unit in turn (twice, as a unit's flow changes
  // its neighbours' losses) takes the largest of its flow that fits.
  const auto unit_head = [&](double loss) { return head_of(total_flow(plant)) - loss; };
  // A turbine needs head above 0; a pump at a head of 0 or less takes
  // nothing from its motor.
  const auto fit = [&](double& flow, const double& loss, double asked, double limit, const auto& power, bool needs_head) {
    flow = largest_fitting(asked, kPlanHeadTolerance, [&](double q, double share) {
      flow = q;
      TARQ_sim_plant_head_losses(state, plant, tailrace, intake);
      const double head = unit_head(loss);
      return head > 0.0 ? !beyond(power(q, head), limit, share) : !needs_head;
    });
  };
  for (int round = 0; round < 2; ++round) {
    for (std::size_t k = 0; k < plant.generators.size(); ++k) {
      const SimGenerator& unit = *plant.generators[k];
      fit(plant.generator_flow[k], plant.generator_loss[k], asked_discharge(unit), turbine_limit(unit),
          [&](double q, double head) { return unit.turbine_power(q, head); }, true);
    }
    for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
      const SimPump& unit = *plant.pumps[k];
      fit(plant.pump_flow[k], plant.pump_loss[k], asked_upflow(unit), hydraulic_limit(unit),
          [&](double q, double head) { return unit.hydraulic_power(q, head); }, false);
    }
  }
  for (std::size_t k = 0; k < plant.generators.size(); ++k) deliver_generator(state, *plant.generators[k], plant.generator_flow[k]);
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) deliver_pump(state, *plant.pumps[k], plant.pump_flow[k]);
}

void TARQ_sim_plant_from_production(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t j,
                                    std::int32_t b) {
  const double gross = TARQ_sim_plant_gross_head(state, plant);
  double tailrace = 0.0;
  double intake = 0.0;
  TARQ_sim_plant_bypass_flows(state, plant, t, b, tailrace, intake);
  start_flows(state, plant, gross, t, j, b);
  bool settled = iterate_flows(state, plant, gross, tailrace, intake, t, b);
  // A generator whose flow does not give its turbine power at the head that
  // flow leaves it (its losses take the head, or the tunnels above cannot
  // pass it) runs at the best it can do instead: the least discharge that
  // gives the power, or the one that gives the most.
  const GrossHead head_of{state, plant, t, b, gross};
  plant.without_head = !(head_of.before_flow() > 0.0);
  std::vector<char>& short_of = plant.generator_short;
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    const double target = plant.turbine_power[k];
    // No turbine passes water against a gross head of 0 or less.
    if (plant.without_head) plant.generator_flow[k] = 0.0;
    short_of[k] = 0;
    if (!(target > 0.0) || plant.without_head) continue;
    const double given = powers_at(plant, k, plant.generator_flow[k], head_of, state, tailrace, intake).own;
    short_of[k] = !settled || given < target - kFlowTolerance * std::max(1.0, target);
  }
  // Each generator in turn; a few rounds where several are short, as one's
  // flow changes the head the others have.
  const auto shorts = std::ranges::count(short_of, 1);
  if (shorts > 0) {
    for (int round = 0; round < (shorts > 1 ? kRescueRounds : 1); ++round) {
      for (std::size_t k = 0; k < plant.generators.size(); ++k) {
        if (short_of[k] != 0) {
          plant.generator_flow[k] = best_reach(plant, k, plant.turbine_power[k], head_of, state, tailrace, intake);
        }
      }
    }
  }
  update_heads(state, plant, head_of(total_flow(plant)), tailrace, intake);
  // The generators have their best flows now: only pumps are left unsettled.
  if (!settled && !plant.pumps.empty()) record_nonconvergence(plant, t);
  for (std::size_t k = 0; k < plant.generators.size(); ++k) {
    const SimGenerator& unit = *plant.generators[k];
    sim_set(state, unit.turbine_efficiency, unit.efficiency(plant.generator_head[k], plant.generator_flow[k]));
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

void TARQ_sim_plant_stopped(SimulatorState& state, SimPlant& plant, std::int32_t /*t*/, std::int32_t b) {
  plant.without_head = false;
  for (SimGenerator* unit : plant.generators) {
    unit->ask = value_at(unit->scheduled_production.empty() ? unit->scheduled_discharge : unit->scheduled_production, b);
    deliver_generator(state, *unit, 0.0);
  }
  for (SimPump* unit : plant.pumps) {
    unit->ask = value_at(unit->scheduled_consumption.empty() ? unit->scheduled_upflow : unit->scheduled_consumption, b);
    deliver_pump(state, *unit, 0.0);
  }
}

namespace {

// What generator k was asked for and gave in sub-step b: production by a
// production drive, discharge by a discharge drive. A turbine asked to run
// against a gross head of 0 or less is counted apart: it passed no water.
void compare_generator(SimGenerator& unit, bool without_head, double production, double discharge, std::int32_t t) {
  const bool by_production = !unit.scheduled_production.empty();
  const double asked = unit.ask;
  if (!(asked > 0.0)) return;
  if (without_head) {
    note_no_head(unit, t);
    return;
  }
  // A plan at "p_max" to the results' tolerance asks for "p_max".
  const bool past_limit = by_production && beyond(asked, unit.production_limit);
  const double wanted = by_production && !past_limit ? std::min(asked, unit.production_limit) : asked;
  note_shortfall(unit, wanted, by_production ? production : discharge, t, past_limit);
}

void compare_pump(SimPump& unit, double consumption, double upflow, std::int32_t t, std::int32_t b) {
  if (!unit.committed.empty()) {
    if (unit.committed[at(b)] != 0.0 && !(upflow > 0.0)) note_shortfall(unit, 1.0, 0.0, t);
    return;
  }
  const bool by_consumption = !unit.scheduled_consumption.empty();
  const double asked = unit.ask;
  if (!(asked > 0.0)) return;
  const bool past_limit = by_consumption && beyond(asked, unit.consumption_limit);
  const double wanted = by_consumption && !past_limit ? std::min(asked, unit.consumption_limit) : asked;
  note_shortfall(unit, wanted, by_consumption ? consumption : upflow, t, past_limit);
}

}  // namespace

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
    SimGenerator& unit = *plant.generators[k];
    const double head = gross - plant.generator_loss[k];
    double p = 0.0;
    if (!unit.production_for_discharge(plant.generator_flow[k], head, p)) {
      throw TarqCoreException("Unable to calculate production for generator {:s} with discharge {:f} and effective head {:f}",
                              utf8_name(unit.generator->name), plant.generator_flow[k], head);
    }
    // No unit gives more than its "p_max", whatever drives it: driven by
    // production the solver settles within its tolerance of it; driven by
    // discharge, a planned flow whose power passes it by no more than the
    // plan-head share stands (the heads differ from the plan's by a little),
    // and gives "p_max".
    p = std::min(p, unit.production_limit);
    sim_set(state, unit.production, p);
    sim_set(state, unit.eff_head, head);
    sim_set(state, unit.head_loss, plant.generator_loss[k]);
    compare_generator(unit, plant.without_head, p, plant.generator_flow[k], t);
  }
  for (std::size_t k = 0; k < plant.pumps.size(); ++k) {
    SimPump& unit = *plant.pumps[k];
    const double head = gross - plant.pump_loss[k];
    double c = 0.0;
    if (!unit.consumption_for_upflow(plant.pump_flow[k], head, c)) {
      throw TarqCoreException("Unable to calculate consumption for pump {:s} with upflow {:f} and effective head {:f}",
                              utf8_name(unit.pump->name), plant.pump_flow[k], head);
    }
    c = std::min(c, unit.consumption_limit);
    sim_set(state, unit.consumption, c);
    sim_set(state, unit.eff_head, head);
    sim_set(state, unit.head_loss, plant.pump_loss[k]);
    compare_pump(unit, c, plant.pump_flow[k], t, b);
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
    SimTunnelNetwork* network = state.tunnel_network_records.find(p.inlet_network.network);
    const int position = network != nullptr ? network->network->plant_position(&p) : -1;
    if (position >= 0 && p.inlet_network.node >= 0) {
      plant.inlet_network = network;
      plant.network_plant = at(position);
      plant.inlet_node = at(p.inlet_network.node);
    }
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
  for (SimGenerator* unit : plant.generators) {
    unit->shortfall_count = 0;
    unit->largest_shortfall = 0.0;
    unit->no_head_count = 0;
    unit->below_least_count = 0;
    unit->largest_below_least = 0.0;
  }
  for (SimPump* unit : plant.pumps) {
    unit->shortfall_count = 0;
    unit->largest_shortfall = 0.0;
    unit->below_least_count = 0;
    unit->largest_below_least = 0.0;
  }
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
  // Water still in the outlet delay is on its way to what lies below.
  p.sim_delayed_water_vol = plant.delay != nullptr ? TARQ_sim_delay_water_left(*plant.delay) : 0.0;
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
