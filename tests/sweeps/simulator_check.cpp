#include "tests/sweeps/simulator_check.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "include/tarq_command_file.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "records/gate/gate.h"
#include "records/generator/generator.h"
#include "records/junction/junction.h"
#include "records/needle/needle_combination.h"
#include "records/object_ranges.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"
#include "tests/sweeps/sweep_handle.h"

namespace sweeps {
namespace replay {

constexpr double kBalanceTolerance = 1e-9;  // Mm3, per reservoir and step
constexpr double kLimitTolerance = 1e-6;    // MW past p_max, the optimiser's tolerance too
constexpr double kNotGiven = 1e39;          // series points at or above it are not given

// What a unit or gate may fall short of its schedule in an output step
// without a warning: the simulator's own threshold per sub-step (5 l/s, or a
// thousandth of the ask), and a little for the step's average.
double allowed_gap(double asked) { return std::max(0.005, 1e-3 * std::abs(asked)) + 1e-9; }

// The numbered warnings and errors the handle printed from line `from` on,
// each its numbered line and the text on the line after it.
std::vector<std::string> flagged_since(const SweepHandle& handle, std::size_t from) {
  std::vector<std::string> messages;
  const std::vector<std::string>& console = handle.console();
  const auto flagged = [&](std::size_t i) {
    return console[i].find("WARNING") != std::string::npos || console[i].find("ERROR") != std::string::npos;
  };
  for (std::size_t i = from; i < console.size(); ++i) {
    if (!flagged(i)) continue;
    messages.push_back(console[i]);
    if (i + 1 < console.size() && !flagged(i + 1)) messages.back() += " " + console[i + 1];
  }
  return messages;
}

tarq_sys& sys_of(const SweepHandle& handle) { return *handle.lib()->core; }

// What the handle printed last of its errors (with the line after, which
// says why), for a fault's text.
std::string last_line(const SweepHandle& handle) {
  const std::vector<std::string>& console = handle.console();
  for (std::size_t i = console.size(); i-- > 0;) {
    if (console[i].find("ERROR") == std::string::npos) continue;
    return console[i] + (i + 1 < console.size() ? " " + console[i + 1] : std::string());
  }
  return console.empty() ? std::string("(nothing printed)") : console.back();
}

double value(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  if (!series) return 0.0;
  const double v = get_series_value(series, t, s);
  return v >= kNotGiven ? 0.0 : v;
}

// m3/s through a plant from its inlet to its outlet: its units' discharge
// less its pumps' upflow, simulated or planned.
double plant_flow(const tarq_plant& plant, int t, int s, bool simulated) {
  double flow = 0.0;
  for (const tarq_generator* g : plant.generators) flow += value(simulated ? g->sim_discharge : g->discharge, t, s);
  for (const tarq_pump* u : plant.pumps) flow -= value(simulated ? u->sim_upflow : u->upflow, t, s);
  return flow;
}

bool has_delay(const tarq_plant& plant) {
  return plant.time_delay > 0 || (plant.shape_discharge && !plant.shape_discharge->empty());
}

const tarq_reservoir* reservoir_at(const ObjectRecord* record) {
  return is_kind(record, HKW_RESERVOIR) ? static_cast<const tarq_reservoir*>(record->object) : nullptr;
}

// Reservoirs whose flows between them the simulated series do not tell
// apart (the branches of a junction gate, a tunnel with a delay, a creek intake)
// are balanced together: a union of reservoir slots.
class Groups {
 public:
  explicit Groups(int count) : parent_(static_cast<std::size_t>(count)) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  int find(int r) {
    while (parent(r) != r) r = parent(r) = parent(parent(r));
    return r;
  }
  void join(int a, int b) { parent(find(a)) = find(b); }

 private:
  int& parent(int r) { return parent_[static_cast<std::size_t>(r)]; }
  std::vector<int> parent_;
};

// Every reservoir reached from a record through junction gates, tunnels and
// creek intakes (not through plants, gates or reservoirs).
void reservoirs_behind(const ObjectRecord* record, std::set<const ObjectRecord*>& seen, std::vector<int>& found) {
  if (record == nullptr || !seen.insert(record).second) return;
  if (record->kind == HKW_RESERVOIR) {
    found.push_back(record->index);
    return;
  }
  if (record->kind != HKW_JUNCTION_GATE && record->kind != HKW_TUNNEL && record->kind != HKW_CREEK_INTAKE) return;
  for (int i = 0; i < record->n_inputs; ++i) reservoirs_behind(record->inputs[i], seen, found);
  for (int i = 0; i < record->n_outputs; ++i) reservoirs_behind(record->outputs[i], seen, found);
}

// The water balance of the simulated run of scenario s, from the objects'
// simulated series alone.
class Balance {
 public:
  Balance(const tarq_sys& sys, int steps, int s, double step_seconds)
      : sys_(sys), steps_(steps), s_(s), mm3_per_m3s_(step_seconds * 1e-6),
        groups_(sys.object_tables.reservoirs.count) {
    join_coupled_reservoirs();
  }

  void check(SweepFaults& faults) {
    const int count = sys_.object_tables.reservoirs.count;
    std::vector<std::vector<double>> net(static_cast<std::size_t>(steps_), std::vector<double>(count, 0.0));
    for (int t = 0; t < steps_; ++t) add_flows(t, net[static_cast<std::size_t>(t)]);
    // Per group: the storage change against the flows, step by step.
    std::map<int, std::vector<const tarq_reservoir*>> members;
    for (const ObjectRecord* record : reservoir_records(&sys_)) {
      members[groups_.find(record->index)].push_back(reservoir_at(record));
    }
    for (const auto& [root, reservoirs] : members) {
      const std::string name = group_name(reservoirs);
      if (uncounted_.count(root) != 0) continue;
      double horizon_gap = 0.0;
      for (int t = 0; t < steps_; ++t) {
        double change = 0.0;
        double flows = 0.0;
        for (const tarq_reservoir* r : reservoirs) {
          change += value(r->sim_storage, t + 1, s_) - value(r->sim_storage, t, s_);
          flows += (value(r->inflow, t, s_) + net[static_cast<std::size_t>(t)][r->record->index]) * mm3_per_m3s_ -
                   value(r->sim_water_surplus, t, s_) + value(r->sim_water_deficit, t, s_);
        }
        const double gap = change - flows;
        if (delayed_into_.count(root) != 0) {
          // Water leaving a delayed outlet arrives later: it may only add.
          horizon_gap += gap;
          if (gap < -kBalanceTolerance) {
            faults.push_back(fmt::format("scenario {}: reservoir {} step {}: storage changes by {:.12g} Mm3, its flows "
                                         "and the delayed arrivals give {:.12g} (arrivals cannot be negative)",
                                         s_, name, t, change, flows));
          }
        } else if (std::abs(gap) > kBalanceTolerance) {
          faults.push_back(fmt::format("scenario {}: reservoir {} step {}: storage changes by {:.12g} Mm3, its simulated "
                                       "flows, inflow, surplus and deficit give {:.12g} (off by {:.3g})",
                                       s_, name, t, change, flows, gap));
        }
      }
      if (delayed_into_.count(root) != 0 && last_scenario_) {
        const double expected = delayed_into_[root];
        if (std::abs(horizon_gap - expected) > kBalanceTolerance * steps_) {
          faults.push_back(fmt::format("scenario {}: reservoir {}: over the horizon {:.12g} Mm3 arrived from delayed "
                                       "outlets, which let out {:.12g} Mm3 less the water left in them",
                                       s_, name, horizon_gap, expected));
        }
      }
    }
  }

  // The plants' delay lines hold the water of the scenario simulated last.
  void set_last_scenario(bool last) { last_scenario_ = last; }

 private:
  // A tunnel without a delay says what it carries between its ends: those
  // are counted as flows, not coupled.
  static const tarq_tunnel* counted_tunnel(const ObjectRecord* record) {
    const auto* tunnel = static_cast<const tarq_tunnel*>(record->object);
    return tunnel != nullptr && tunnel->time_delay <= 0 && tunnel->sim_flow ? tunnel : nullptr;
  }
  void join_coupled_reservoirs() {
    for (const ObjectRecord* record : records_of(sys_.object_tables.junction_gates)) join_behind(record);
    for (const ObjectRecord* record : records_of(sys_.object_tables.tunnels)) {
      if (counted_tunnel(record) == nullptr) join_behind(record);
    }
    for (const ObjectRecord* record : records_of(sys_.object_tables.creek_intakes)) join_behind(record);
  }
  void join_behind(const ObjectRecord* record) {
    std::set<const ObjectRecord*> seen;
    std::vector<int> found;
    reservoirs_behind(record, seen, found);
    for (std::size_t i = 1; i < found.size(); ++i) groups_.join(found[0], found[i]);
    if (record->kind != HKW_JUNCTION_GATE) {
      // What a tunnel network or creek intake lets into or out of the
      // waterway is not among the series this balance reads.
      for (int r : found) coupled_.insert(r);
    }
  }

  void add(std::vector<double>& net, const ObjectRecord* record, double flow) {
    if (const tarq_reservoir* r = reservoir_at(record)) net[static_cast<std::size_t>(r->record->index)] += flow;
  }

  // m3/s into each reservoir in step t by the simulated series.
  void add_flows(int t, std::vector<double>& net) {
    for (const ObjectRecord* record : gate_records(&sys_)) {
      const double q = value(TARQ_gate_of(record)->sim_discharge, t, s_);
      add(net, record->inputs[0], -q);
      add(net, record->outputs[0], q);
    }
    for (const ObjectRecord* record : plant_records(&sys_)) {
      const auto& plant = *static_cast<const tarq_plant*>(record->object);
      const double q = plant_flow(plant, t, s_, true);
      add_plant_inlet(net, record, q);
      if (has_delay(plant)) {
        if (const tarq_reservoir* below = reservoir_at(record->outputs[0])) {
          const int root = groups_.find(below->record->index);
          if (t == 0) delayed_into_[root] -= plant.sim_delayed_water_vol;
          delayed_into_[root] += q * mm3_per_m3s_;
        }
      } else {
        add(net, record->outputs[0], q);
      }
    }
    for (const ObjectRecord* record : records_of(sys_.object_tables.tunnels)) {
      const tarq_tunnel* tunnel = counted_tunnel(record);
      if (tunnel == nullptr) continue;
      const double q = value(tunnel->sim_flow, t, s_);
      add(net, record->inputs[0], -q);
      add(net, record->outputs[0], q);
    }
    for (const ObjectRecord* record : junction_records(&sys_)) {
      const auto& junction = *static_cast<const tarq_junction*>(record->object);
      add(net, junction_input(*record, 0), -value(junction.sim_tunnel_flow_1, t, s_));
      add(net, junction_input(*record, 1), -value(junction.sim_tunnel_flow_2, t, s_));
    }
    for (const auto& river : sys_.rivers) {
      if (river->upstream_reservoir != nullptr) {
        net[static_cast<std::size_t>(river->upstream_reservoir->record->index)] -= river_release(*river, t);
      }
      if (river->downstream_reservoir != nullptr) {
        net[static_cast<std::size_t>(river->downstream_reservoir->record->index)] +=
            value(river->sim_downstream_flow, t, s_);
      }
    }
    if (t == 0) {
      for (int r : coupled_) uncounted_.insert(groups_.find(r));
    }
  }

  // A plant below a junction gate draws from the gate's branches together,
  // whose reservoirs are one group: the flow leaves the group.
  void add_plant_inlet(std::vector<double>& net, const ObjectRecord* plant, double q) {
    const ObjectRecord* inlet = plant->inputs[0];
    if (is_kind(inlet, HKW_JUNCTION_GATE)) {
      std::set<const ObjectRecord*> seen;
      std::vector<int> found;
      reservoirs_behind(inlet, seen, found);
      if (!found.empty()) net[static_cast<std::size_t>(found.front())] -= q;
      return;
    }
    add(net, inlet, -q);
  }

  // What a river takes from the reservoir above: its simulated flow less its
  // own inflow and what plants and rivers above bring it.
  double river_release(const tarq_river& river, int t) const {
    double release = value(river.sim_flow, t, s_) - value(river.inflow, t, s_);
    for (const tarq_plant* plant : river.upstream_plants) release -= plant_flow(*plant, t, s_, true);
    for (const tarq_river* above : river.upstream_rivers) release -= value(above->sim_downstream_flow, t, s_);
    return release;
  }

  static std::string group_name(const std::vector<const tarq_reservoir*>& reservoirs) {
    std::string name;
    for (const tarq_reservoir* r : reservoirs) name += (name.empty() ? "" : "+") + r->name;
    return name;
  }

  const tarq_sys& sys_;
  int steps_;
  int s_;
  double mm3_per_m3s_;
  Groups groups_;
  std::set<int> coupled_;
  std::set<int> uncounted_;
  std::map<int, double> delayed_into_;  // group root: Mm3 let out by delayed outlets less what they still hold
  bool last_scenario_ = false;
};

// What a river carries in over the horizon it lets out, or holds at the end.
void check_rivers(const tarq_sys& sys, int steps, int s, double mm3_per_m3s, SweepFaults& faults) {
  for (const auto& river : sys.rivers) {
    if (river->past_upstream_flow || river->initial_downstream_flow) continue;  // water from before the horizon
    double in = 0.0;
    double out = 0.0;
    for (int t = 0; t < steps; ++t) {
      in += value(river->sim_flow, t, s) * mm3_per_m3s;
      out += value(river->sim_downstream_flow, t, s) * mm3_per_m3s;
    }
    if (std::abs(in - out - river->sim_delayed_water_vol) > kBalanceTolerance * steps) {
      faults.push_back(fmt::format("scenario {}: river {}: {:.12g} Mm3 in over the horizon, {:.12g} out and {:.12g} "
                                   "still in it",
                                   s, river->name, in, out, river->sim_delayed_water_vol));
    }
  }
}

bool named_in_warning(const std::vector<std::string>& flagged, const std::string& name) {
  const std::string quoted = " " + name + " ";
  return std::any_of(flagged.begin(), flagged.end(), [&](const std::string& line) {
    return line.find("WARNING") != std::string::npos && (line + " ").find(quoted) != std::string::npos;
  });
}

// The first step where the simulated flow parts from the asked one by more
// than the simulator may keep quiet about (-1 where it follows); `over` is
// set when it ran past the ask.
int first_departure(const std::unique_ptr<TimeSeries>& asked, const std::unique_ptr<TimeSeries>& given, int steps,
                    int s, bool& over) {
  over = false;
  for (int t = 0; t < steps; ++t) {
    const double a = value(asked, t, s);
    const double g = value(given, t, s);
    if (g - a > allowed_gap(a)) {
      over = true;
      return t;
    }
    if (a - g > allowed_gap(a)) return t;
  }
  return -1;
}

// A generator's p_max, or the largest of its needle combinations'.
double p_max_of(const tarq_generator& g) {
  double limit = g.p_max;
  for (const tarq_needle_comb* comb : g.needle_combs) limit = std::max(limit, comb->p_max);
  return limit;
}

void check_units(const tarq_sys& sys, int steps, int s, const std::vector<std::string>& flagged,
                 SweepFaults& faults) {
  for (const tarq_plant& plant : plants_of(&sys)) {
    for (const tarq_generator* g : plant.generators) {
      for (int t = 0; t < steps; ++t) {
        const double p = value(g->sim_production, t, s);
        const double q = value(g->sim_discharge, t, s);
        if (p > p_max_of(*g) + kLimitTolerance || p < -kLimitTolerance || q < -1e-9) {
          faults.push_back(fmt::format("scenario {}: generator {} step {}: simulated {:.9g} MW from {:.9g} m3/s, "
                                       "p_max {:.9g}",
                                       s, g->name, t, p, q, p_max_of(*g)));
          break;
        }
      }
      bool over = false;
      const int t = first_departure(g->discharge, g->sim_discharge, steps, s, over);
      if (t < 0) continue;
      const std::string what = fmt::format("scenario {}: generator {} step {}: planned {:.9g} m3/s, simulated {:.9g}",
                                           s, g->name, t, value(g->discharge, t, s), value(g->sim_discharge, t, s));
      if (over) {
        faults.push_back(what + " (more than its schedule)");
      } else if (!named_in_warning(flagged, g->name) && !named_in_warning(flagged, plant.name)) {
        faults.push_back(what + ", and no numbered warning names it");
      }
    }
    for (const tarq_pump* u : plant.pumps) {
      for (int t = 0; t < steps; ++t) {
        const double c = value(u->sim_consumption, t, s);
        const double q = value(u->sim_upflow, t, s);
        if (c > u->p_max + kLimitTolerance || c < -kLimitTolerance || q < -1e-9) {
          faults.push_back(fmt::format("scenario {}: pump {} step {}: simulated {:.9g} MW for {:.9g} m3/s, p_max {:.9g}",
                                       s, u->name, t, c, q, u->p_max));
          break;
        }
      }
      bool over = false;
      const int t = first_departure(u->upflow, u->sim_upflow, steps, s, over);
      if (t < 0) continue;
      const std::string what = fmt::format("scenario {}: pump {} step {}: planned {:.9g} m3/s up, simulated {:.9g}", s,
                                           u->name, t, value(u->upflow, t, s), value(u->sim_upflow, t, s));
      if (over) {
        faults.push_back(what + " (more than its schedule)");
      } else if (!named_in_warning(flagged, u->name) && !named_in_warning(flagged, plant.name)) {
        faults.push_back(what + ", and no numbered warning names it");
      }
    }
  }
}

// Gates that pass a schedule (not a spill gate, not one with discharge
// functions against the levels, not one opened in percent) pass the plan's
// discharge, or the reservoir above runs dry and says so.
void check_gates(const tarq_sys& sys, int steps, int s, const std::vector<std::string>& flagged,
                 SweepFaults& faults) {
  for (const ObjectRecord* record : gate_records(&sys)) {
    const tarq_gate& gate = *TARQ_gate_of(record);
    if (gate.special_type == 1 || TARQ_gate_is_deltameter(record)) continue;
    const TimeSeries* schedule = gate.function_set->schedule.get();
    if (schedule != nullptr) continue;  // a given schedule, not the plan, drives it
    bool over = false;
    const int t = first_departure(gate.discharge, gate.sim_discharge, steps, s, over);
    if (t < 0) continue;
    const tarq_reservoir* above = reservoir_at(record->inputs[0]);
    if (!over && (named_in_warning(flagged, gate.name) || (above != nullptr && named_in_warning(flagged, above->name)))) {
      continue;
    }
    faults.push_back(fmt::format("scenario {}: gate {} step {}: planned {:.9g} m3/s, simulated {:.9g}{}", s, gate.name,
                                 t, value(gate.discharge, t, s), value(gate.sim_discharge, t, s),
                                 over ? "" : ", and no numbered warning names it"));
  }
}

// Every simulated series of every object, by name, of scenario s.
std::map<std::string, std::vector<double>> simulated_series(const tarq_sys& sys, int steps, int s) {
  std::map<std::string, std::vector<double>> all;
  const auto keep = [&](const std::string& key, const std::unique_ptr<TimeSeries>& series, int points) {
    std::vector<double>& values = all[key];
    for (int t = 0; t < points; ++t) values.push_back(value(series, t, s));
  };
  for (const tarq_reservoir& r : reservoirs_of(&sys)) {
    keep("reservoir " + r.name + " sim_storage", r.sim_storage, steps + 1);
    keep("reservoir " + r.name + " sim_head", r.sim_head, steps + 1);
    keep("reservoir " + r.name + " sim_water_surplus", r.sim_water_surplus, steps);
    keep("reservoir " + r.name + " sim_water_deficit", r.sim_water_deficit, steps);
  }
  for (const tarq_gate& g : gates_of(&sys)) keep("gate " + g.name + " sim_discharge", g.sim_discharge, steps);
  for (const tarq_plant& plant : plants_of(&sys)) {
    for (const tarq_generator* g : plant.generators) {
      keep("generator " + g->name + " sim_discharge", g->sim_discharge, steps);
      keep("generator " + g->name + " sim_production", g->sim_production, steps);
    }
    for (const tarq_pump* u : plant.pumps) {
      keep("pump " + u->name + " sim_upflow", u->sim_upflow, steps);
      keep("pump " + u->name + " sim_consumption", u->sim_consumption, steps);
    }
  }
  for (const auto& river : sys.rivers) {
    keep("river " + river->name + " sim_flow", river->sim_flow, steps);
    keep("river " + river->name + " sim_downstream_flow", river->sim_downstream_flow, steps);
  }
  for (const tarq_junction& j : junctions_of(&sys)) {
    keep("junction " + j.name + " sim_tunnel_flow_1", j.sim_tunnel_flow_1, steps);
    keep("junction " + j.name + " sim_tunnel_flow_2", j.sim_tunnel_flow_2, steps);
  }
  for (const tarq_tunnel& tunnel : tunnels_of(&sys)) keep("tunnel " + tunnel.name + " sim_flow", tunnel.sim_flow, steps);
  return all;
}

struct Setting {
  int steps = 0;
  int scenarios = 1;
  int step_seconds = 3600;
};

// The same run written at the hour where the steps are shorter: the volumes
// at each hour's end and the units' flows averaged over the hour are those
// of the steps (only the output steps differ, not the sub-steps).
void check_hourly_output(SweepHandle& planned, const Setting& setting, SweepFaults& faults) {
  constexpr int kHour = 3600;
  if (setting.step_seconds >= kHour || kHour % setting.step_seconds != 0 ||
      (setting.steps * setting.step_seconds) % kHour != 0) {
    return;
  }
  const int per_hour = kHour / setting.step_seconds;
  const int hours = setting.steps / per_hour;
  // A unit on a tunnel network works at the head the network's solve gives,
  // which stops within 1e-4 m and starts from the solve before it: the two
  // runs' heads may differ by twice that, so its power written by the hour
  // agrees to that share of its head (1e-5 at 20 m; seeds 994 and 1351 differ
  // by 4e-6 at the first hour), not to the last digits.
  constexpr double kNetworkHeadShare = 1e-5;
  std::set<std::string> on_network;
  for (const tarq_plant& plant : plants_of(&sys_of(planned))) {
    if (plant.inlet_network.network == nullptr && plant.outlet_network.network == nullptr) continue;
    for (const tarq_generator* g : plant.generators) on_network.insert("generator " + g->name + " sim_production");
    for (const tarq_pump* u : plant.pumps) on_network.insert("pump " + u->name + " sim_consumption");
  }
  std::vector<std::map<std::string, std::vector<double>>> by_step;
  for (int s = 0; s < setting.scenarios; ++s) by_step.push_back(simulated_series(sys_of(planned), setting.steps, s));
  if (!planned.run(fmt::format("start tarqsim {} /gen_m3s_result", kHour))) {
    faults.push_back("the simulation written by the hour failed: " + last_line(planned));
    return;
  }
  for (int s = 0; s < setting.scenarios; ++s) {
    const auto by_hour = simulated_series(sys_of(planned), hours, s);
    for (const auto& [key, hourly] : by_hour) {
      const std::vector<double>& fine = by_step[static_cast<std::size_t>(s)].at(key);
      const bool at_ends = key.ends_with("sim_storage") || key.ends_with("sim_head");
      const bool summed = key.ends_with("surplus") || key.ends_with("deficit");
      for (int h = 0; h < hours; ++h) {
        double expected = 0.0;
        if (at_ends) {
          expected = fine[static_cast<std::size_t>((h + 1) * per_hour)];
        } else {
          for (int k = 0; k < per_hour; ++k) expected += fine[static_cast<std::size_t>(h * per_hour + k)];
          if (!summed) expected /= per_hour;
        }
        const double got = hourly[static_cast<std::size_t>(at_ends ? h + 1 : h)];
        const double tolerance = on_network.count(key) != 0 ? kNetworkHeadShare : 1e-9;
        if (std::abs(got - expected) > tolerance * std::max(1.0, std::abs(expected))) {
          faults.push_back(fmt::format("written by the hour: scenario {}: {} hour {}: {:.12g}, the steps give {:.12g}", s,
                                       key, h, got, expected));
          break;
        }
      }
    }
  }
}

// The document with the entries of its reservoir table in reverse order.
std::string with_reservoirs_reversed(const std::string& yaml) {
  YAML::Node document = YAML::Load(yaml);
  YAML::Node reservoirs = document["model"]["reservoir"];
  if (!reservoirs || !reservoirs.IsMap() || reservoirs.size() < 2) return {};
  std::vector<std::pair<YAML::Node, YAML::Node>> entries;
  for (const auto& entry : reservoirs) entries.emplace_back(entry.first, entry.second);
  YAML::Node reversed(YAML::NodeType::Map);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) reversed[it->first] = it->second;
  document["model"]["reservoir"] = reversed;
  YAML::Emitter out;
  out << document;
  return out.c_str();
}


std::string simulate_command(const Setting& setting, const char* option) {
  return fmt::format("start tarqsim {} {}", setting.step_seconds, option);
}

// The schedules of the plan replayed on the model as given and with its
// reservoirs listed in reverse, each on a fresh handle (so that neither has
// optimised results the other lacks, which a river without flow functions
// would follow): the same simulated series.
void check_listing_order(const SweepModel& model, SweepHandle& planned, const Setting& setting, SweepFaults& faults) {
  SweepModel reversed_model = model;
  reversed_model.yaml = with_reservoirs_reversed(model.yaml);
  if (reversed_model.yaml.empty()) return;
  if (!planned.run("save optres_for_tarqsim replayed_plan /m3s")) {
    faults.push_back("the plan's schedule file is not written: " + last_line(planned));
    return;
  }
  // A model of several scenarios gets a file per scenario: both handles
  // replay the first one's schedules in every scenario.
  const std::string plan = planned.file(setting.scenarios > 1 ? "replayed_plan_0001.ascii" : "replayed_plan.ascii");
  const auto replay_on = [&](SweepHandle& handle, const SweepModel& form, const char* what) {
    if (handle.load(form) && handle.run_on_file("read model", plan) &&
        handle.run(simulate_command(setting, "/gen_m3s_schedule"))) {
      return true;
    }
    faults.push_back(std::string("the plan's schedule file does not replay on the model ") + what + ": " +
                     last_line(handle));
    return false;
  };
  SweepHandle as_listed;
  SweepHandle reversed;
  if (!replay_on(as_listed, model, "as listed") || !replay_on(reversed, reversed_model, "with its reservoirs in reverse")) {
    return;
  }
  for (int s = 0; s < setting.scenarios; ++s) {
    const auto as_given = simulated_series(sys_of(as_listed), setting.steps, s);
    const auto in_reverse = simulated_series(sys_of(reversed), setting.steps, s);
    for (const auto& [key, values] : as_given) {
      const auto found = in_reverse.find(key);
      if (found == in_reverse.end()) {
        faults.push_back(fmt::format("reservoirs in reverse: scenario {}: {} is missing", s, key));
        continue;
      }
      for (std::size_t t = 0; t < values.size(); ++t) {
        const double a = values[t];
        const double b = found->second[t];
        if (std::abs(a - b) > 1e-9 * std::max(1.0, std::abs(a))) {
          faults.push_back(fmt::format("reservoirs in reverse: scenario {}: {} point {}: {:.12g} as listed, {:.12g} in "
                                       "reverse",
                                       s, key, t, a, b));
          break;
        }
      }
    }
  }
}

}  // namespace replay

SweepFaults check_simulator(const SweepModel& model) {
  SweepFaults faults;
  SweepHandle planned;
  if (!planned.load(model)) return {"the model is refused: " + replay::last_line(planned)};
  // A model the optimiser cannot solve has no plan to replay; the generated
  // models' sweep reports the failed run itself.
  if (!planned.run_iterations()) return {};
  const tarq_sys& sys = replay::sys_of(planned);
  const replay::Setting setting{model.steps, std::max(1, sys.n_scenarios), model.step_minutes * 60};
  const std::size_t before = planned.console().size();
  if (!planned.run(replay::simulate_command(setting, "/gen_m3s_result"))) {
    return {"the simulation failed: " + replay::last_line(planned)};
  }
  const std::vector<std::string> flagged = replay::flagged_since(planned, before);
  const double mm3_per_m3s = setting.step_seconds * 1e-6;
  for (int s = 0; s < setting.scenarios; ++s) {
    replay::Balance balance(sys, setting.steps, s, setting.step_seconds);
    balance.set_last_scenario(s + 1 == setting.scenarios);
    balance.check(faults);
    if (s + 1 == setting.scenarios) replay::check_rivers(sys, setting.steps, s, mm3_per_m3s, faults);
    replay::check_units(sys, setting.steps, s, flagged, faults);
    replay::check_gates(sys, setting.steps, s, flagged, faults);
  }
  replay::check_hourly_output(planned, setting, faults);
  replay::check_listing_order(model, planned, setting, faults);
  return faults;
}

}  // namespace sweeps
