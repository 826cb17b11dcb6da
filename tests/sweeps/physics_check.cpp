#include "tests/sweeps/physics_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/sweeps/plan_run.h"
#include "tests/sweeps/restriction_check.h"
#include "tests/sweeps/segment_order_check.h"
#include "tests/sweeps/unit_physics.h"

namespace sweeps {
namespace {

constexpr double kMm3PerM3sHour = 0.0036;  // Mm3 that 1 m3/s moves in an hour
constexpr double kVolumeTolerance = 1e-6;  // Mm3
constexpr double kPowerTolerance = 1e-5;   // MW
constexpr double kFlowTolerance = 1e-4;    // m3/s
constexpr double kHeadTolerance = 1e-4;    // m
// A binary the solver takes as whole within this much: a unit's limits
// held by its on-off column (p_min x on) may be missed by that share.
constexpr double kIntegrality = 1e-5;
constexpr double kSpillTolerance = 1e-3;   // m3/s, the spill the library's own reports ignore
constexpr double kSmallestSpillLimit = 0.1;          // m3/s; a hard limit below it shuts a spill gate
constexpr double kTopOverLastOverflowLevel = 1.5;   // the top of an overflowing reservoir over its last level's volume

using Series = std::vector<double>;

std::string scenario_text(int scenario, int scenarios) {
  return scenarios > 1 ? fmt::format(" scenario {:d}", scenario + 1) : std::string();
}

double at(const Series& series, int t) { return series[static_cast<std::size_t>(t)]; }

bool given(double value) { return !std::isnan(value) && value < 1e39; }

// A whole number of steps of a delay in hours: water released in step t
// arrives in step t + k, k the number of whole steps in the delay.
int delay_steps(double delay_hours, double step_hours) {
  if (!(delay_hours > 0.0) || step_hours > delay_hours) return 0;
  return static_cast<int>(std::floor(delay_hours / step_hours + 1e-9));
}

Series delayed(const Series& flow, int k) {
  Series arriving(flow.size(), 0.0);
  for (std::size_t t = static_cast<std::size_t>(k); t < flow.size(); ++t) arriving[t] = flow[t - k];
  return arriving;
}

void add(Series& sum, const Series& flow, double sign) {
  for (std::size_t t = 0; t < sum.size(); ++t) sum[t] += sign * flow[t];
}

// ---------------------------------------------------------------------------
// Water balance
// ---------------------------------------------------------------------------

// The net flow (m3/s) into a reservoir in each step from what the document
// says of the objects around it; none when an object around it is of a kind
// whose flows the document does not give in a form the balance can use.
class ReservoirFlows {
 public:
  ReservoirFlows(const ResultsDocument& document, int scenario) : doc_(document), s_(scenario) {}

  // What the reservoir lets into a junction gate is not in the document
  // (only what leaves the gate is): such reservoirs are balanced together
  // with that outflow (junction_gate_outflow), each here without it.
  std::optional<Series> net_inflow(const std::string& reservoir) const {
    Series net = doc_.series_or_zero("reservoir", reservoir, "inflow", s_);
    for (const DocumentConnection& c : doc_.connections()) {
      if (c.from == reservoir && c.to_kind == "junction_gate") continue;
      if (c.from == reservoir && !leaving(c, net)) return std::nullopt;
      if (c.to == reservoir && !arriving(c.from, c.from_kind, net)) return std::nullopt;
    }
    return net;
  }

  // The flow out of a junction gate: what the plants below it take less
  // what their pumps send up; none when something else lies below it.
  std::optional<Series> junction_gate_outflow(const std::string& gate) const {
    Series out(static_cast<std::size_t>(doc_.steps()), 0.0);
    for (const DocumentConnection& c : doc_.connections()) {
      if (c.from != gate) continue;
      if (c.to_kind != "plant") return std::nullopt;
      add(out, flow("plant", c.to, "discharge"), +1.0);
      add(out, flow("plant", c.to, "upflow"), -1.0);
    }
    return out;
  }

 private:
  Series flow(const std::string& kind, const std::string& name, const char* attribute) const {
    return doc_.series_or_zero(kind, name, attribute, s_);
  }
  int delay_of(const std::string& kind, const std::string& name) const {
    return delay_steps(doc_.number(kind, name, "time_delay").value_or(0.0), doc_.step_hours());
  }

  // Which input of a junction the connection is: the document's order, or
  // else its place among the connections into the junction.
  int input_of(const DocumentConnection& into) const {
    if (into.order >= 0) return into.order;
    int position = 0;
    for (const DocumentConnection& c : doc_.connections()) {
      if (&c == &into) break;
      if (c.to == into.to) ++position;
    }
    return position;
  }

  bool leaving(const DocumentConnection& c, Series& net) const {
    const std::string& to = c.to;
    const std::string& kind = c.to_kind;
    if (kind == "tunnel") {
      add(net, flow(kind, to, "flow"), -1.0);
      return true;
    }
    if (kind == "junction") {
      const int input = input_of(c);
      if (input > 1) return false;
      add(net, flow(kind, to, input == 0 ? "tunnel_flow_1" : "tunnel_flow_2"), -1.0);
      return true;
    }
    if (kind == "plant") {
      add(net, flow(kind, to, "discharge"), -1.0);
      add(net, flow(kind, to, "upflow"), +1.0);
      return true;
    }
    if (kind == "gate") {
      add(net, flow(kind, to, "discharge"), -1.0);
      return true;
    }
    if (kind == "river") return river_leaving(to, net);
    return false;
  }

  bool arriving(const std::string& from, const std::string& kind, Series& net) const {
    if ((kind == "plant" || kind == "gate") && doc_.has(kind, from, "shape_discharge")) return false;
    if (kind == "plant") {
      add(net, delayed(flow(kind, from, "discharge"), delay_of(kind, from)), +1.0);
      add(net, flow(kind, from, "upflow"), -1.0);
      return true;
    }
    if (kind == "gate") {
      add(net, delayed(flow(kind, from, "discharge"), delay_of(kind, from)), +1.0);
      return true;
    }
    if (kind == "river") {
      add(net, flow(kind, from, "downstream_flow"), +1.0);
      return true;
    }
    if (kind == "tunnel") {
      add(net, delayed(flow(kind, from, "flow"), delay_of(kind, from)), +1.0);
      return true;
    }
    return false;
  }

  // What a river takes from the reservoir above it: its upstream flow less
  // what enters its top from elsewhere (its own inflow, the plants and the
  // rivers above it).
  bool river_leaving(const std::string& river, Series& net) const {
    Series taken = flow("river", river, "upstream_flow");
    add(taken, flow("river", river, "inflow"), -1.0);
    for (const DocumentConnection& c : doc_.connections()) {
      if (c.to != river) continue;
      const std::string& kind = c.from_kind;
      if (kind == "plant") {
        add(taken, flow(kind, c.from, "discharge"), -1.0);
      } else if (kind == "river") {
        add(taken, flow(kind, c.from, "downstream_flow"), -1.0);
      } else if (kind != "reservoir") {
        return false;
      }
    }
    add(net, taken, -1.0);
    return true;
  }

  const ResultsDocument& doc_;
  int s_;
};

// ---------------------------------------------------------------------------
// Limits
// ---------------------------------------------------------------------------

double reservoir_lowest_volume(const ResultsDocument& doc, const std::string& reservoir) {
  const std::optional<Curve> vol_head = curve_of(doc.object("reservoir", reservoir)["vol_head"]);
  const std::optional<double> lrl = doc.number("reservoir", reservoir, "lrl");
  if (!vol_head || !lrl) return 0.0;
  return vol_head->x_at(*lrl);
}

bool reservoir_can_overflow(const ResultsDocument& doc, const std::string& reservoir) {
  if (doc.has("reservoir", reservoir, "flow_descr")) return true;
  return std::any_of(doc.connections().begin(), doc.connections().end(), [&](const DocumentConnection& c) {
    return c.from == reservoir && c.type == "connection_spill";
  });
}

// What a spill gate may carry at (t, s), m3/s: its hard max_flow where
// given (below 0.1 m3/s it is shut), else its max_discharge, else the
// setting for spill gates.
double spill_gate_capacity(const ResultsDocument& doc, const std::string& gate, int t, int s, double spill_capacity) {
  if (const std::optional<Series> max_flow = doc.series("gate", gate, "max_flow", s, doc.steps())) {
    const double limit = at(*max_flow, t);
    if (given(limit)) return limit < kSmallestSpillLimit ? 0.0 : limit;
  }
  const std::optional<double> max_discharge = doc.number("gate", gate, "max_discharge");
  return max_discharge && *max_discharge > 0.0 ? *max_discharge : spill_capacity;
}

// The document's objective of the whole run.
double objective_part(const ResultsDocument& doc, const char* part) {
  return doc.number("objective", "average_objective", part).value_or(0.0);
}

// A unit's value in each step it runs must lie within its limits, by the
// step's tolerance.
void unit_range_faults(PhysicsFaults& faults, const std::string& kind, const std::string& name, const char* what,
                       const Series& value, const std::optional<double> lowest, const std::optional<double> highest,
                       const Series& running, const Series& tolerance, const std::string& scenario) {
  for (int t = 0; t < static_cast<int>(value.size()); ++t) {
    if (at(running, t) <= kFlowTolerance) continue;
    const double off = at(tolerance, t);
    if (highest && at(value, t) > *highest + off + kIntegrality * std::fabs(*highest)) {
      faults.push_back(fmt::format("{:s} {:s}{:s} step {:d}: {:s} {:.9g} above its limit {:.9g}", kind, name, scenario,
                                   t, what, at(value, t), *highest));
    }
    if (lowest && at(value, t) < *lowest - off - kIntegrality * std::fabs(*lowest)) {
      faults.push_back(fmt::format("{:s} {:s}{:s} step {:d}: running with {:s} {:.9g} below its limit {:.9g}", kind,
                                   name, scenario, t, what, at(value, t), *lowest));
    }
  }
}

// A series limit (max_q_constr, ...) of a unit, step by step: the unit's
// value at a step where the limit is given must keep it.
void series_limit_faults(PhysicsFaults& faults, const ResultsDocument& doc, const std::string& kind,
                         const std::string& name, const char* limit, bool upper, const Series& value,
                         const Series& running, double tolerance, int s, const std::string& scenario) {
  const std::optional<Series> bound = doc.series(kind, name, limit, s, doc.steps());
  if (!bound) return;
  for (int t = 0; t < doc.steps(); ++t) {
    const double b = at(*bound, t);
    if (!given(b) || at(running, t) <= tolerance) continue;
    const double v = at(value, t);
    if (upper ? v > b + tolerance : v < b - tolerance) {
      faults.push_back(fmt::format("{:s} {:s}{:s} step {:d}: {:.9g} beyond its {:s} {:.9g}", kind, name, scenario, t, v,
                                   limit, b));
    }
  }
}

// ---------------------------------------------------------------------------
// Objective
// ---------------------------------------------------------------------------

constexpr const char* kTotalParts[] = {
    "rsv_end_value",      "vow_in_transit",  "rsv_spill_vol_end_value", "market_sale_buy",
    "load_value",         "reserve_sale_buy", "reserve_oblig_value",    "contract_value",
    "startup_costs",      "sum_feeding_fee", "sum_discharge_fee",       "thermal_cost",
    "production_cost",    "reserve_allocation_cost", "incurred_droop_cost", "tunnel_gate_adjustment_cost",
    "tunnel_gate_iteration_deviation_cost", "reserve_ramping_cost"};

constexpr const char* kMajorParts[] = {"rsv_penalty",
                                       "rsv_hard_limit_penalty",
                                       "rsv_over_limit_penalty",
                                       "rsv_end_penalty",
                                       "load_penalty",
                                       "group_time_period_penalty",
                                       "group_time_step_penalty",
                                       "plant_ramping_penalty",
                                       "rsv_ramping_penalty",
                                       "gate_ramping_penalty",
                                       "contract_ramping_penalty",
                                       "group_ramping_penalty",
                                       "discharge_group_penalty",
                                       "discharge_group_ramping_penalty",
                                       "discharge_group_average_discharge_penalty",
                                       "production_group_energy_penalty",
                                       "production_group_power_penalty",
                                       "river_min_flow_penalty",
                                       "river_max_flow_penalty",
                                       "river_ramping_penalty",
                                       "river_gate_ramping_penalty",
                                       "river_flow_schedule_penalty",
                                       "level_rolling_ramping_penalty",
                                       "level_period_ramping_penalty",
                                       "discharge_rolling_ramping_penalty",
                                       "discharge_period_ramping_penalty",
                                       "rsv_nonseq_ramping_penalty",
                                       "rsv_amplitude_ramping_penalty",
                                       "rsv_dynamic_level_limit_penalty",
                                       "tunnel_flow_penalty",
                                       "common_decision_penalty",
                                       "bidding_penalty",
                                       "safe_mode_universal_penalty"};

constexpr const char* kMinorParts[] = {"rsv_tactical_penalty",
                                       "plant_p_constr_penalty",
                                       "plant_q_constr_penalty",
                                       "plant_schedule_penalty",
                                       "plant_rsv_q_limit_penalty",
                                       "gen_schedule_penalty",
                                       "pump_schedule_penalty",
                                       "gate_q_constr_penalty",
                                       "gate_discharge_cost",
                                       "bypass_cost",
                                       "gate_spill_cost",
                                       "gate_slack_cost",
                                       "gate_ramping_cost",
                                       "creek_spill_cost",
                                       "junction_slack_cost",
                                       "reserve_violation_penalty",
                                       "reserve_slack_cost",
                                       "reserve_schedule_penalty",
                                       "rsv_peak_volume_penalty",
                                       "gate_peak_flow_penalty",
                                       "rsv_flood_volume_penalty",
                                       "river_peak_flow_penalty",
                                       "river_flow_penalty",
                                       "river_gate_adjustment_penalty",
                                       "plant_reserve_discharge_penalty",
                                       "solar_curtailment_cost",
                                       "wind_curtailment_cost",
                                       "plant_sum_reserve_penalty",
                                       "reserve_activation_penalty",
                                       "reserve_tactical_activation_penalty",
                                       "plant_reserve_strategy_penalty",
                                       "plant_consumption_penalty",
                                       "plant_upflow_penalty"};

struct Sum {
  double value = 0.0;
  double size = 0.0;  // sum of the parts' magnitudes, for the tolerance
};

template <std::size_t N>
Sum sum_of(const ResultsDocument& doc, const std::string& objective, const char* const (&parts)[N]) {
  Sum sum;
  for (const char* part : parts) {
    const double value = doc.number("objective", objective, part).value_or(0.0);
    sum.value += value;
    sum.size += std::fabs(value);
  }
  return sum;
}

void expect_sum(PhysicsFaults& faults, const ResultsDocument& doc, const std::string& objective, const char* name,
                const Sum& sum) {
  const double written = doc.number("objective", objective, name).value_or(0.0);
  if (std::fabs(written - sum.value) > 1e-6 + 1e-9 * std::max(sum.size, std::fabs(written))) {
    faults.push_back(fmt::format("objective {:s}: {:s} {:.12g} but its parts add up to {:.12g}", objective, name,
                                 written, sum.value));
  }
}

}  // namespace

namespace {

// The water of one reservoir, or of the reservoirs behind one junction gate
// together, in one scenario: storage per time point, net inflow and
// penalty per step.
struct Storage {
  std::string name;
  Series storage;
  Series net;
  Series penalty;
};

void add_to(Storage& sum, const Storage& part) {
  sum.name += (sum.name.empty() ? "" : "+") + part.name;
  if (sum.storage.empty()) {
    sum.storage.assign(part.storage.size(), 0.0);
    sum.net.assign(part.net.size(), 0.0);
    sum.penalty.assign(part.penalty.size(), 0.0);
  }
  add(sum.storage, part.storage, 1.0);
  add(sum.net, part.net, 1.0);
  for (std::size_t t = 0; t < sum.penalty.size(); ++t) sum.penalty[t] += std::fabs(part.penalty[t]);
}

void balance_faults(PhysicsFaults& faults, const ResultsDocument& doc, const Storage& water, const std::string& scenario) {
  for (int t = 0; t < doc.steps(); ++t) {
    const double change = at(water.storage, t + 1) - at(water.storage, t);
    const double expected = at(water.net, t) * doc.step_hours() * kMm3PerM3sHour;
    const double gap = change - expected;
    if (std::fabs(gap) <= kVolumeTolerance + 1e-9 * std::fabs(at(water.storage, t + 1))) continue;
    // Penalty columns move water between neighbouring steps at a price.
    if (at(water.penalty, t) != 0.0 || (t > 0 && at(water.penalty, t - 1) != 0.0)) continue;
    faults.push_back(fmt::format(
        "reservoir {:s}{:s} step {:d}: storage changes by {:.9g} Mm3 but its flows give {:.9g} Mm3 "
        "(net inflow {:.9g} m3/s), {:.3g} Mm3 unaccounted",
        water.name, scenario, t, change, expected, at(water.net, t), gap));
  }
}

// The junction gate the reservoir feeds, or "".
std::string junction_gate_fed(const ResultsDocument& doc, const std::string& reservoir) {
  for (const DocumentConnection& c : doc.connections()) {
    if (c.from == reservoir && c.to_kind == "junction_gate") return c.to;
  }
  return {};
}

}  // namespace

PhysicsFaults water_balance_faults(const ResultsDocument& doc, int scenarios) {
  PhysicsFaults faults;
  const int n = doc.steps();
  for (int s = 0; s < scenarios; ++s) {
    const std::string scenario = scenario_text(s, scenarios);
    const ReservoirFlows flows(doc, s);
    std::map<std::string, std::optional<Storage>> behind_gate;  // by junction gate; none once a member is unreadable
    for (const std::string& reservoir : doc.names("reservoir")) {
      const std::optional<Series> storage = doc.series("reservoir", reservoir, "storage", s, n + 1);
      if (!storage) {
        faults.push_back(fmt::format("reservoir {:s}{:s}: no storage in the results", reservoir, scenario));
        continue;
      }
      const std::optional<Series> net = flows.net_inflow(reservoir);
      const std::string gate = junction_gate_fed(doc, reservoir);
      if (!net) {
        if (!gate.empty()) behind_gate[gate].reset();
        continue;  // an object around it whose flows the balance cannot read
      }
      const Storage water{reservoir, *storage, *net, doc.series_or_zero("reservoir", reservoir, "penalty", s)};
      if (gate.empty()) {
        balance_faults(faults, doc, water, scenario);
        continue;
      }
      auto [entry, first] = behind_gate.try_emplace(gate, Storage{});
      if (entry->second) add_to(*entry->second, water);
    }
    for (auto& [gate, water] : behind_gate) {
      const std::optional<Series> out = flows.junction_gate_outflow(gate);
      if (!water || !out) continue;
      add(water->net, *out, -1.0);
      balance_faults(faults, doc, *water, scenario);
    }
  }
  return faults;
}

// A Pelton unit runs one needle combination at a time, the one its
// "committed_out" numbers: its planned production within that one's p_min
// and p_max, its written production within them by the unbalance, its
// discharge within that one's turbine range at the head.
void pelton_limit_faults(PhysicsFaults& faults, const ResultsDocument& doc, const std::string& g, int s,
                         const std::string& scenario) {
  const std::vector<UnitTurbine> turbines = turbines_of(doc, g);
  const Series p = doc.series_or_zero("generator", g, "production", s);
  const Series planned = doc.series_or_zero("generator", g, "solver_production", s);
  const Series q = doc.series_or_zero("generator", g, "discharge", s);
  const Series h = doc.series_or_zero("generator", g, "eff_head", s);
  const Series running = doc.series_or_zero("generator", g, "committed_out", s);
  for (int t = 0; t < doc.steps(); ++t) {
    if (at(q, t) <= kFlowTolerance) continue;
    const UnitTurbine* needle = running_turbine(turbines, true, at(running, t));
    if (needle == nullptr) {
      faults.push_back(fmt::format("generator {:s}{:s} step {:d}: discharge {:.9g} with no needle combination running "
                                   "(committed_out {:.9g})",
                                   g, scenario, t, at(q, t), at(running, t)));
      continue;
    }
    const double unbalance = kPowerTolerance + std::fabs(at(p, t) - at(planned, t));
    const auto within = [&](const char* what, double value, double off) {
      if (needle->p_max && value > *needle->p_max + off + kIntegrality * *needle->p_max) {
        faults.push_back(fmt::format("generator {:s}{:s} step {:d}: {:s} {:.9g} above {:s}'s p_max {:.9g}", g,
                                     scenario, t, what, value, needle->name, *needle->p_max));
      }
      if (needle->p_min && value < *needle->p_min - off - kIntegrality * *needle->p_min) {
        faults.push_back(fmt::format("generator {:s}{:s} step {:d}: running with {:s} {:.9g} below {:s}'s p_min {:.9g}",
                                     g, scenario, t, what, value, needle->name, *needle->p_min));
      }
    };
    within("planned production", at(planned, t), kPowerTolerance);
    within("production", at(p, t), unbalance);
    const auto [lowest, highest] = needle->curves.discharge_range(at(h, t));
    if (at(q, t) > highest + kFlowTolerance || at(q, t) < lowest - kFlowTolerance) {
      faults.push_back(fmt::format("generator {:s}{:s} step {:d}: discharge {:.9g} outside {:s}'s range {:.9g} to "
                                   "{:.9g} at head {:.9g}",
                                   g, scenario, t, at(q, t), needle->name, lowest, highest, at(h, t)));
    }
  }
}

PhysicsFaults unit_limit_faults(const ResultsDocument& doc, int scenarios) {
  PhysicsFaults faults;
  for (int s = 0; s < scenarios; ++s) {
    const std::string scenario = scenario_text(s, scenarios);
    for (const std::string& g : doc.names("generator")) {
      if (doc.number("generator", g, "type").value_or(0) == 8) {
        pelton_limit_faults(faults, doc, g, s, scenario);
        continue;
      }
      const Series p = doc.series_or_zero("generator", g, "production", s);
      const Series planned = doc.series_or_zero("generator", g, "solver_production", s);
      const Series q = doc.series_or_zero("generator", g, "discharge", s);
      const Series h = doc.series_or_zero("generator", g, "eff_head", s);
      std::optional<double> p_min = doc.number("generator", g, "p_min");
      if (!p_min || !given(*p_min)) p_min = std::nullopt;
      std::optional<double> p_max = doc.number("generator", g, "p_max");
      if (!p_max || !given(*p_max)) p_max = std::nullopt;
      // The program holds the planned production within the limits; the
      // production of the planned discharge at the head the plan gives may
      // leave them by what the library reports as the unit's unbalance
      // (the plan was made at the heads of the iteration before).
      const Series exact(p.size(), kPowerTolerance);
      Series unbalance(p.size(), 0.0);
      for (std::size_t t = 0; t < p.size(); ++t) unbalance[t] = kPowerTolerance + std::fabs(p[t] - planned[t]);
      unit_range_faults(faults, "generator", g, "planned production", planned, p_min, p_max, q, exact, scenario);
      unit_range_faults(faults, "generator", g, "production", p, p_min, p_max, q, unbalance, scenario);
      series_limit_faults(faults, doc, "generator", g, "max_q_constr", true, q, q, kFlowTolerance, s, scenario);
      series_limit_faults(faults, doc, "generator", g, "min_q_constr", false, q, q, kFlowTolerance, s, scenario);
      const std::optional<TurbineCurves> turbine = turbine_of(doc, g);
      if (!turbine) continue;
      for (int t = 0; t < doc.steps(); ++t) {
        if (at(q, t) <= kFlowTolerance) continue;
        const auto [lowest, highest] = turbine->discharge_range(at(h, t));
        if (at(q, t) > highest + kFlowTolerance || at(q, t) < lowest - kFlowTolerance) {
          faults.push_back(fmt::format(
              "generator {:s}{:s} step {:d}: discharge {:.9g} outside its turbine's range {:.9g} to {:.9g} at head "
              "{:.9g}",
              g, scenario, t, at(q, t), lowest, highest, at(h, t)));
        }
      }
    }
    for (const std::string& pump : doc.names("pump")) {
      const Series c = doc.series_or_zero("pump", pump, "consumption", s);
      const Series planned = doc.series_or_zero("pump", pump, "solver_consumption", s);
      std::optional<double> p_min = doc.number("pump", pump, "p_min");
      if (!p_min || !given(*p_min)) p_min = std::nullopt;
      std::optional<double> p_max = doc.number("pump", pump, "p_max");
      if (!p_max || !given(*p_max)) p_max = std::nullopt;
      const Series exact(c.size(), kPowerTolerance);
      Series unbalance(c.size(), 0.0);
      for (std::size_t t = 0; t < c.size(); ++t) unbalance[t] = kPowerTolerance + std::fabs(c[t] - planned[t]);
      unit_range_faults(faults, "pump", pump, "planned consumption", planned, p_min, p_max, planned, exact, scenario);
      unit_range_faults(faults, "pump", pump, "consumption", c, p_min, p_max, c, unbalance, scenario);
    }
  }
  return faults;
}

PhysicsFaults reservoir_limit_faults(const ResultsDocument& doc, int scenarios) {
  PhysicsFaults faults;
  const int n = doc.steps();
  const double penalties = objective_part(doc, "rsv_penalty") + objective_part(doc, "rsv_hard_limit_penalty") +
                           objective_part(doc, "rsv_over_limit_penalty") + objective_part(doc, "rsv_end_penalty");
  for (const std::string& reservoir : doc.names("reservoir")) {
    const std::optional<double> max_vol = doc.number("reservoir", reservoir, "max_vol");
    const double lowest = reservoir_lowest_volume(doc, reservoir);
    const bool overflow = reservoir_can_overflow(doc, reservoir);
    for (int s = 0; s < scenarios; ++s) {
      const std::optional<Series> storage = doc.series("reservoir", reservoir, "storage", s, n + 1);
      if (!storage) continue;
      const Series penalty = doc.series_or_zero("reservoir", reservoir, "penalty", s);
      for (int t = 1; t <= n; ++t) {
        const double v = at(*storage, t);
        const bool above = max_vol && !overflow && v > *max_vol + kVolumeTolerance;
        const bool below = v < lowest - kVolumeTolerance;
        if (!above && !below) continue;
        if (penalties > 0.0 && at(penalty, t - 1) != 0.0) continue;  // a soft limit, paid for
        faults.push_back(fmt::format(
            "reservoir {:s}{:s} end of step {:d}: storage {:.9g} Mm3 outside {:.9g} to {:.9g} without a penalty "
            "(step penalty {:.6g}, reservoir penalties in the objective {:.6g})",
            reservoir, scenario_text(s, scenarios), t - 1, v, lowest, max_vol.value_or(0.0), at(penalty, t - 1),
            penalties));
      }
    }
  }
  return faults;
}

PhysicsFaults spill_gate_faults(const ResultsDocument& doc, int scenarios, double spill_capacity) {
  PhysicsFaults faults;
  const int n = doc.steps();
  for (const std::string& reservoir : doc.names("reservoir")) {
    std::vector<std::string> gates;
    for (const DocumentConnection& c : doc.connections()) {
      if (c.from == reservoir && c.type == "connection_spill") gates.push_back(c.to);
    }
    const std::optional<Curve> flows = curve_of(doc.object("reservoir", reservoir)["flow_descr"]);
    const std::optional<Curve> vol_head = curve_of(doc.object("reservoir", reservoir)["vol_head"]);
    // Without an overflow description of two points a spill gate carries
    // nothing by design: the reservoir may only rise to the top of its curve.
    if (gates.empty() || !flows || flows->x.size() < 2 || !vol_head) continue;
    // Each spill gate carries the volume over the crest times the slope of
    // the description's first two points, up to the volume over the crest at
    // the top (1.5 times the volume at its last level) or the smallest
    // capacity among the reservoir's spill gates. A penalty at or over the
    // crest is a plan's only choice when that volume can rise no further.
    const double crest = vol_head->x_at(flows->x[0]);
    const double top = kTopOverLastOverflowLevel * vol_head->x_at(flows->x.back());
    const double per_mm3 = (flows->y[1] - flows->y[0]) / (vol_head->x_at(flows->x[1]) - crest);
    for (int s = 0; s < scenarios; ++s) {
      const std::optional<Series> storage = doc.series("reservoir", reservoir, "storage", s, n + 1);
      if (!storage) continue;
      const Series penalty = doc.series_or_zero("reservoir", reservoir, "penalty", s);
      for (int t = 0; t < n; ++t) {
        if (at(penalty, t) == 0.0 || at(*storage, t + 1) < crest - kVolumeTolerance) continue;
        double most = per_mm3 * std::max(0.0, top - crest);
        for (const std::string& gate : gates) most = std::min(most, spill_gate_capacity(doc, gate, t, s, spill_capacity));
        for (const std::string& gate : gates) {
          const double q = at(doc.series_or_zero("gate", gate, "discharge", s), t);
          if (q >= most - kSpillTolerance) continue;
          faults.push_back(fmt::format(
              "reservoir {:s}{:s} step {:d}: penalty {:.6g} Mm3 paid at storage {:.9g} Mm3 (crest {:.9g}) while "
              "spill gate {:s} carries {:.9g} m3/s of the {:.9g} it could",
              reservoir, scenario_text(s, scenarios), t, at(penalty, t), at(*storage, t + 1), crest, gate, q, most));
        }
      }
    }
  }
  return faults;
}

// What the iteration before the last gave a generator at each step: the
// last iteration estimated the generator's head from it.
struct EarlierUnit {
  Series head;
  Series discharge;
  Series head_loss;
};

std::optional<EarlierUnit> earlier_unit(const ResultsDocument* previous, const std::string& g, int s) {
  if (previous == nullptr) return std::nullopt;
  return EarlierUnit{previous->series_or_zero("generator", g, "eff_head", s),
                     previous->series_or_zero("generator", g, "discharge", s),
                     previous->series_or_zero("generator", g, "head_loss", s)};
}

// The lowest head the last iteration can have built the generator's curve
// at, at step t, with the unit's discharge q: the gross head from the
// earlier iteration's levels, less the losses of the earlier iteration's
// flows with the unit's own flow now q. The losses go with the square of
// the flows that carry the unit's water, each at least the unit's earlier
// discharge, so a rise of the unit's discharge from q0 to q grows them by
// at most the factor (q / q0)^2. None when the unit stood in the earlier
// iteration: nothing bounds the losses then.
std::optional<double> lowest_estimated_head(const EarlierUnit& earlier, int t, double q) {
  const double q0 = at(earlier.discharge, t);
  if (!(q0 > 0.0)) return std::nullopt;
  const double growth = std::max(q, q0) / q0;
  return at(earlier.head, t) - at(earlier.head_loss, t) * (growth * growth - 1.0);
}

// The library writes at most the generator's p_max: the last iteration
// built its curve at a head estimated from the iteration before, and the
// curve ends where it makes p_max at that head; where the solution's head
// is higher, the planned discharge gives more. Such a capped production
// is p_max exactly, and its discharge gives p_max at a head no lower than
// the estimate can have been.
bool capped_at_estimated_head(const TurbineCurves& turbine, const Curve* generator_curve, double gravity,
                              const std::optional<EarlierUnit>& earlier, int t, double p, double q, double h,
                              double p_max) {
  if (p != p_max || !earlier) return false;
  const std::optional<double> lowest = lowest_estimated_head(*earlier, t, q);
  const std::optional<double> planned = head_for_production(turbine, generator_curve, gravity, q, p_max, h);
  return lowest && planned && *planned >= std::min(h, *lowest) - kHeadTolerance;
}

PhysicsFaults power_physics_faults(const ResultsDocument& doc, int scenarios, const ResultsDocument* previous) {
  PhysicsFaults faults;
  const double gravity = doc.number("global_settings", "global_settings", "gravity").value_or(9.81);
  const bool affinity = doc.number("global_settings", "global_settings", "universal_affinity_flag").value_or(-1) == 1;
  for (int s = 0; s < scenarios; ++s) {
    const std::string scenario = scenario_text(s, scenarios);
    for (const std::string& g : doc.names("generator")) {
      const std::vector<UnitTurbine> turbines = turbines_of(doc, g);
      if (turbines.empty() || affinity || doc.number("generator", g, "affinity_eq_flag").value_or(0) == 1) continue;
      const bool pelton = doc.number("generator", g, "type").value_or(0) == 8;
      const std::optional<Curve> generator_curve = curve_of(doc.object("generator", g)["gen_eff_curve"]);
      const Curve* curve = generator_curve ? &*generator_curve : nullptr;
      const Series p = doc.series_or_zero("generator", g, "production", s);
      const Series q = doc.series_or_zero("generator", g, "discharge", s);
      const Series h = doc.series_or_zero("generator", g, "eff_head", s);
      const Series running = doc.series_or_zero("generator", g, "committed_out", s);
      const std::optional<EarlierUnit> earlier = earlier_unit(previous, g, s);
      for (int t = 0; t < doc.steps(); ++t) {
        // A Pelton unit's production is its running needle combination's
        // (the limits check names one that runs none).
        const UnitTurbine* unit = running_turbine(turbines, pelton, at(running, t));
        if (unit == nullptr) continue;
        const TurbineCurves& turbine = unit->curves;
        const std::optional<double> p_max = unit->p_max;
        const double physics = production_from_discharge(turbine, curve, gravity, at(q, t), at(h, t));
        if (std::fabs(at(p, t) - physics) <= 1e-4 + 1e-6 * std::fabs(physics)) continue;
        if (p_max && physics > *p_max &&
            capped_at_estimated_head(turbine, curve, gravity, earlier, t, at(p, t), at(q, t), at(h, t), *p_max)) {
          continue;
        }
        faults.push_back(fmt::format(
            "generator {:s}{:s} step {:d}: production {:.9g} MW but discharge {:.9g} m3/s at head {:.9g} m gives "
            "{:.9g} MW",
            g, scenario, t, at(p, t), at(q, t), at(h, t), physics));
      }
    }
    // A pump's written consumption is what its written upflow takes at its
    // written head by its curves and its motor's efficiency.
    for (const std::string& u : doc.names("pump")) {
      const std::optional<TurbineCurves> curves = pump_curves_of(doc, u);
      if (!curves) continue;
      const std::optional<Curve> motor_curve = curve_of(doc.object("pump", u)["gen_eff_curve"]);
      const Curve* motor = motor_curve ? &*motor_curve : nullptr;
      const Series c = doc.series_or_zero("pump", u, "consumption", s);
      const Series q = doc.series_or_zero("pump", u, "upflow", s);
      const Series h = doc.series_or_zero("pump", u, "eff_head", s);
      for (int t = 0; t < doc.steps(); ++t) {
        if (at(q, t) <= kFlowTolerance) continue;
        const double physics = consumption_from_upflow(*curves, motor, gravity, at(q, t), at(h, t));
        if (std::fabs(at(c, t) - physics) <= 1e-4 + 1e-6 * std::fabs(physics)) continue;
        faults.push_back(fmt::format(
            "pump {:s}{:s} step {:d}: consumption {:.9g} MW but upflow {:.9g} m3/s at head {:.9g} m takes {:.9g} MW",
            u, scenario, t, at(c, t), at(q, t), at(h, t), physics));
      }
    }
    // A plant's figures are its units' figures; what the program planned
    // differs from them by the reported unbalance.
    for (const std::string& plant : doc.names("plant")) {
      Series units_p(static_cast<std::size_t>(doc.steps()), 0.0);
      Series units_q = units_p;
      for (const std::string& g : doc.connected(plant, "generator")) {
        add(units_p, doc.series_or_zero("generator", g, "production", s), 1.0);
        add(units_q, doc.series_or_zero("generator", g, "discharge", s), 1.0);
      }
      const Series p = doc.series_or_zero("plant", plant, "production", s);
      const Series q = doc.series_or_zero("plant", plant, "discharge", s);
      const Series planned = doc.series_or_zero("plant", plant, "solver_production", s);
      const Series unbalance = doc.series_or_zero("plant", plant, "prod_unbalance", s);
      for (int t = 0; t < doc.steps(); ++t) {
        if (std::fabs(at(p, t) - at(units_p, t)) > 1e-6 * std::max(1.0, std::fabs(at(p, t)))) {
          faults.push_back(fmt::format("plant {:s}{:s} step {:d}: production {:.9g} but its generators give {:.9g}",
                                       plant, scenario, t, at(p, t), at(units_p, t)));
        }
        if (std::fabs(at(q, t) - at(units_q, t)) > 1e-6 * std::max(1.0, std::fabs(at(q, t)))) {
          faults.push_back(fmt::format("plant {:s}{:s} step {:d}: discharge {:.9g} but its generators give {:.9g}",
                                       plant, scenario, t, at(q, t), at(units_q, t)));
        }
        if (std::fabs(at(p, t) - at(planned, t) - at(unbalance, t)) > 1e-6 * std::max(1.0, std::fabs(at(p, t)))) {
          faults.push_back(fmt::format(
              "plant {:s}{:s} step {:d}: production {:.9g} and planned production {:.9g} differ by other than the "
              "reported unbalance {:.9g}",
              plant, scenario, t, at(p, t), at(planned, t), at(unbalance, t)));
        }
      }
    }
  }
  return faults;
}

PhysicsFaults battery_reserve_faults(const ResultsDocument& doc, int scenarios) {
  static const char* const kUp[] = {"fcr_n_up_delivery", "fcr_d_up_delivery", "frr_up_delivery", "rr_up_delivery"};
  static const char* const kDown[] = {"fcr_n_down_delivery", "fcr_d_down_delivery", "frr_down_delivery",
                                      "rr_down_delivery"};
  PhysicsFaults faults;
  for (const std::string& b : doc.names("battery")) {
    for (int s = 0; s < scenarios; ++s) {
      // A step's limit is its constraint where given, else the battery's own.
      const auto limit = [&](const char* fixed, const char* by_step) {
        Series limits(static_cast<std::size_t>(doc.steps()), doc.number("battery", b, fixed).value_or(0.0));
        if (const std::optional<Series> given_limits = doc.series("battery", b, by_step, s, doc.steps())) {
          for (std::size_t t = 0; t < limits.size(); ++t) {
            if (given((*given_limits)[t])) limits[t] = (*given_limits)[t];
          }
        }
        return limits;
      };
      const Series charge_limit = limit("max_charge_power", "max_charge_power_constraint");
      const Series discharge_limit = limit("max_discharge_power", "max_discharge_power_constraint");
      const Series charge = doc.series_or_zero("battery", b, "power_charge", s);
      const Series discharge = doc.series_or_zero("battery", b, "power_discharge", s);
      const auto held = [&](const char* const (&types)[4]) {
        Series sum(static_cast<std::size_t>(doc.steps()), 0.0);
        for (const char* type : types) add(sum, doc.series_or_zero("battery", b, type, s), 1.0);
        return sum;
      };
      const Series up = held(kUp);
      const Series down = held(kDown);
      for (int t = 0; t < doc.steps(); ++t) {
        // Up-reserve is what it can discharge more or charge less; down what
        // it can charge more or discharge less.
        const double up_room = at(discharge_limit, t) - at(discharge, t) + at(charge, t);
        const double down_room = at(charge_limit, t) - at(charge, t) + at(discharge, t);
        for (const auto& [what, reserve, room] :
             {std::tuple{"up", at(up, t), up_room}, std::tuple{"down", at(down, t), down_room}}) {
          if (reserve <= room + kPowerTolerance) continue;
          faults.push_back(fmt::format("battery {:s}{:s} step {:d}: holds {:.9g} MW of {:s}-reserve with room for {:.9g}",
                                       b, scenario_text(s, scenarios), t, reserve, what, room));
        }
      }
    }
  }
  return faults;
}

PhysicsFaults thermal_faults(const ResultsDocument& doc, int scenarios) {
  PhysicsFaults faults;
  const double minutes_per_step = doc.step_hours() * 60.0;
  for (const std::string& unit : doc.names("thermal")) {
    const double initial = doc.number("thermal", unit, "initial_production_mw").value_or(0.0);
    const std::optional<double> up = doc.number("thermal", unit, "max_ramping_up_mw");
    const std::optional<double> down = doc.number("thermal", unit, "max_ramping_down_mw");
    const double min_up = doc.number("thermal", unit, "min_uptime_minutes").value_or(0.0);
    const double min_down = doc.number("thermal", unit, "min_downtime_minutes").value_or(0.0);
    for (int s = 0; s < scenarios; ++s) {
      const std::string scenario = scenario_text(s, scenarios);
      const Series p = doc.series_or_zero("thermal", unit, "production", s);
      const Series least = doc.series_or_zero("thermal", unit, "min_prod", s);
      // Whether it runs shows where its least production is above 0.
      const bool visible = std::all_of(least.begin(), least.end(), [](double v) { return v > kPowerTolerance; });
      const auto on = [&](int t) {
        if (t < 0) return initial > 0.0 ? 1.0 : 0.0;
        return visible && at(p, t) > kPowerTolerance ? 1.0 : 0.0;
      };
      for (int t = 0; t < doc.steps(); ++t) {
        // A start or a stop may jump by the least production.
        const double change = at(p, t) - (t > 0 ? at(p, t - 1) : initial) - at(least, t) * (on(t) - on(t - 1));
        const double off = kPowerTolerance * std::max(1.0, std::fabs(change));
        if ((up && given(*up) && change > *up + off) || (down && given(*down) && change < -*down - off)) {
          faults.push_back(fmt::format("thermal {:s}{:s} step {:d}: production changes by {:.9g} MW beyond its "
                                       "ramping limits",
                                       unit, scenario, t, change));
        }
      }
      if (!visible) continue;
      // A stop after less than the minimum up time, a start after less than
      // the minimum down time; a state from before the horizon counts its
      // minutes then (and one more, as the program's timer does).
      const double before_start = doc.number("thermal", unit, "minutes_since_startup").value_or(0.0) + 1.0;
      const double before_stop = doc.number("thermal", unit, "minutes_since_stop").value_or(0.0) + 1.0;
      double since = on(-1) > 0.5 ? before_start : before_stop;
      for (int t = 0; t < doc.steps(); ++t) {
        if (on(t) != on(t - 1)) {
          const bool stops = on(t) < 0.5;
          const double least_time = stops ? min_up : min_down;
          if (since + 1e-9 < least_time) {
            faults.push_back(fmt::format("thermal {:s}{:s} step {:d}: {:s} after {:.9g} minutes, its minimum {:s} "
                                         "time being {:.9g}",
                                         unit, scenario, t, stops ? "stops" : "starts", since, stops ? "up" : "down",
                                         least_time));
          }
          since = 0.0;
        }
        since += minutes_per_step;
      }
    }
  }
  return faults;
}

PhysicsFaults objective_sum_faults(const ResultsDocument& doc) {
  PhysicsFaults faults;
  for (const std::string& objective : doc.names("objective")) {
    const Sum total = sum_of(doc, objective, kTotalParts);
    const Sum major = sum_of(doc, objective, kMajorParts);
    const Sum minor = sum_of(doc, objective, kMinorParts);
    expect_sum(faults, doc, objective, "total", total);
    expect_sum(faults, doc, objective, "major_penalties", major);
    expect_sum(faults, doc, objective, "minor_penalties", minor);
    const Sum penalties{major.value + minor.value, major.size + minor.size};
    expect_sum(faults, doc, objective, "sum_penalties", penalties);
    expect_sum(faults, doc, objective, "grand_total",
               {total.value + penalties.value, total.size + penalties.size});
  }
  return faults;
}

namespace {

// The reserve types, in the library's order, by the prefix of their
// attributes ("fcr_n_up" for "fcr_n_up_obligation" ...).
constexpr const char* kReserveTypes[] = {"fcr_n_up", "fcr_n_down", "fcr_d_up", "fcr_d_down",
                                         "frr_up",   "frr_down",   "rr_up",    "rr_down"};

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The group's members that hold reserve for it alone; none when one of
// them serves another group too (its deliveries are not split by group in
// the document).
std::optional<std::vector<std::pair<std::string, std::string>>> sole_members(const ResultsDocument& doc,
                                                                              const std::string& group) {
  std::vector<std::pair<std::string, std::string>> members;
  for (const char* kind : {"generator", "pump", "battery"}) {
    for (const std::string& member : doc.connected(group, kind)) {
      if (doc.connected(member, "reserve_group").size() > 1) return std::nullopt;
      members.emplace_back(kind, member);
    }
  }
  return members;
}

}  // namespace

PhysicsFaults reserve_obligation_faults(const ResultsDocument& doc, int scenarios) {
  PhysicsFaults faults;
  const int n = doc.steps();
  for (const std::string& group : doc.names("reserve_group")) {
    const auto members = sole_members(doc, group);
    if (!members) continue;
    for (const char* type : kReserveTypes) {
      std::vector<std::string> markets;
      for (const std::string& market : doc.connected(group, "market")) {
        const YAML::Node kind = doc.object("market", market)["market_type"];
        if (kind && kind.IsScalar() && upper(kind.Scalar()) == upper(type)) markets.push_back(market);
      }
      for (int s = 0; s < scenarios; ++s) {
        const std::optional<Series> obligation = doc.series("reserve_group", group, std::string(type) + "_obligation", s, n);
        if (!obligation) continue;
        Series delivered(static_cast<std::size_t>(n), 0.0);
        for (const auto& [kind, member] : *members) {
          add(delivered, doc.series_or_zero(kind, member, std::string(type) + "_delivery", s), 1.0);
        }
        for (const std::string& market : markets) {
          add(delivered, doc.series_or_zero("market", market, "buy", s), 1.0);
          add(delivered, doc.series_or_zero("market", market, "sale", s), 1.0);  // a sale is negative
        }
        const Series violation = doc.series_or_zero("reserve_group", group, std::string(type) + "_violation", s);
        const Series slack = doc.series_or_zero("reserve_group", group, std::string(type) + "_slack", s);
        for (int t = 0; t < n; ++t) {
          const double wanted = at(*obligation, t);
          if (!given(wanted) || wanted <= 1e-6) continue;
          // A step at which no member can hold the type has no row: nothing
          // delivered, nothing short, nothing over.
          if (at(delivered, t) == 0.0 && at(violation, t) == 0.0 && at(slack, t) == 0.0) continue;
          // Through a market the violation is the sum of the deviations
          // either way; by the group's own row it is the shortfall, the
          // slack the surplus.
          const double off = markets.empty() ? std::fabs(at(delivered, t) + at(violation, t) - at(slack, t) - wanted)
                                             : std::max(std::fabs(at(delivered, t) - wanted) - at(violation, t), 0.0);
          if (off <= kPowerTolerance * (1.0 + static_cast<double>(members->size() + markets.size()))) continue;
          faults.push_back(fmt::format(
              "reserve_group {:s}{:s} step {:d}: {:s} obligation {:.9g} MW, its members{:s} give {:.9g}, violation "
              "{:.9g}, slack {:.9g}",
              group, scenario_text(s, scenarios), t, type, wanted, markets.empty() ? "" : " and markets",
              at(delivered, t), at(violation, t), at(slack, t)));
        }
      }
    }
  }
  return faults;
}

PhysicsFaults check_physics(const SweepModel& model) {
  const PlannedModel planned = plan_model(model);
  if (!planned.document) {
    PhysicsFaults faults{"the plan failed: " + planned.failure};
    for (const std::string& line : planned.flagged) faults.push_back("  " + line);
    return faults;
  }
  const ResultsDocument& doc = *planned.document;
  // A plan whose turbines took water on later segments of their curves
  // while earlier ones stood part empty gave the plant less power than its
  // water makes: sound only where the plant's power is held down.
  PhysicsFaults faults = segment_order_faults(doc, planned.console);
  // What the program pays must be counted by the objective, or its parts
  // do not add up to the program's optimum.
  for (const std::string& kind : planned.uncounted_costs) {
    faults.push_back("the program pays through column kind " + kind + ", which no objective component counts");
  }
  const int scenarios = std::max<int>(1, static_cast<int>(model.scenarios.size()));
  for (const PhysicsFaults& part :
       {water_balance_faults(doc, scenarios), unit_limit_faults(doc, scenarios), reservoir_limit_faults(doc, scenarios),
        spill_gate_faults(doc, scenarios, planned.spill_capacity),
        power_physics_faults(doc, scenarios, planned.previous ? &*planned.previous : nullptr),
        objective_sum_faults(doc), hard_restriction_faults(doc, scenarios), battery_reserve_faults(doc, scenarios),
        reserve_obligation_faults(doc, scenarios), thermal_faults(doc, scenarios)}) {
    faults.insert(faults.end(), part.begin(), part.end());
  }
  return faults;
}

}  // namespace sweeps
