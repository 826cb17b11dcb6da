// A tunnel's flow in the program as the network's solution of the step
// linearised: the flow of the state that is on plus corrections for the
// plants' flows, the reservoirs' volumes and the continuous gates'
// openings, each correction tied to its state's difference quotient by a
// pair of rows that the state column relaxes when the state is off. And the
// tunnel's start pressure, linearised the same way, kept above its minimum.
//
// The base point of every correction is the input the network was solved
// with for the step: the plants' flows as the network holds them (in the
// first program from the units' discharges or schedules, later from the
// plants' discharge less upflow), so that water a plant's schedule brings
// in is not counted twice.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/tarq_sys.h"
#include "core/size_index.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_discharge_capacity.h"
#include "objects/pump/pump_conversion.h"
#include "objects/tunnel/tunnel_lp_step.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

void add_terms(LpBuilder& lp, int row, const std::vector<LpTerm>& terms, double coefficient) {
  for (const LpTerm& term : terms) lp.add_element(row, term.column, coefficient * term.factor);
}

// The spread of one quotient over the allowed states.
double spread(const std::vector<double>& values) {
  if (values.empty()) return 0.0;
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return *high - *low;
}

// A correction column y of the tunnel, tied per allowed state n to
// d_n (x - x0): the G row y - d_n x - M s_n >= -M - d_n x0 and the L row
// y - d_n x + M s_n <= M - d_n x0, where x is a sum of program terms, x0
// its base point and M the relaxation that keeps an off state's rows from
// binding.
struct Correction {
  int column;
  std::vector<LpTerm> terms;
  double base;
  double relaxation;
  std::vector<double> quotients;  // per allowed state
};

// One row of a pair: its last index and its sense.
struct PairRow {
  int direction;
  char sense;
};

template <int N, typename... Prefix>
void correction_rows(const TunnelLpStep& step, const Correction& c, LpRowKind<N> kind, std::array<PairRow, 2> pair,
                     Prefix... prefix) {
  LpBuilder& lp = step.lp;
  for (std::size_t i = 0; i < step.allowed.size(); ++i) {
    const double d = c.quotients[i];
    for (const PairRow& made : pair) {
      const double m = made.sense == 'G' ? -c.relaxation : c.relaxation;
      const int row = lp.find_or_add(kind, prefix..., step.allowed[i], made.direction);
      lp.set_sense(row, made.sense);
      lp.set_rhs(row, m - d * c.base);
      lp.add_element(row, c.column, 1.0);
      add_terms(lp, row, c.terms, -d);
      lp.add_element(row, step.state_columns[i], m);
    }
  }
}

// The difference quotient `quotient(n)` in each allowed state n, with n
// selected while it is computed.
template <typename Quotient>
std::vector<double> per_state(const TunnelLpStep& step, Quotient quotient) {
  std::vector<double> values;
  const int selected = step.net.selected_state;
  for (const int n : step.allowed) {
    step.net.selected_state = n;
    values.push_back(quotient());
    step.net.selected_state = selected;
  }
  return values;
}

int correction_column(LpBuilder& lp, int column) {
  lp.set_bounds(column, -kLpInfinity, kLpInfinity);
  return column;
}

Correction plant_correction(const TunnelLpStep& step, const tarq_tunnel& tunnel, int p) {
  const tarq_plant& plant = *step.net.plants[at(p)];
  const int column = step.lp.find_or_add(lp_col::kTunnelPlantDqdq, step.t, step.s, tunnel.table_index, plant.plant_number);
  return {correction_column(step.lp, column), plant_flow_terms(step, plant), step.net.plant_flows[at(p)],
          tunnel_plant_relaxation(step, plant),
          per_state(step, [&] { return tunnel_flow_per_plant_flow(step.system, tunnel, plant); })};
}

Correction reservoir_correction(const TunnelLpStep& step, const tarq_tunnel& tunnel, int r) {
  const tarq_reservoir& reservoir = *step.net.reservoirs[at(r)];
  const int index = reservoir.reservoir_index;
  const int column = step.lp.find_or_add(lp_col::kTunnelRsvDqdv, step.t, step.s, tunnel.table_index, index);
  Correction c{correction_column(step.lp, column),
               {{step.lp.find(lp_col::kReservoirStorage, step.t, step.s, index), 1.0}},
               get_series_value(reservoir.storage, step.t + 1, step.s), 0.0,
               per_state(step, [&] {
                 return tunnel_flow_per_reservoir_volume(step.system, tunnel, reservoir, nullptr, nullptr);
               })};
  c.relaxation = reservoir.max_vol * spread(c.quotients);
  return c;
}

// The larger distance from the opening o0 to an end of the gate's curve:
// how far the opening column can move from the base point.
double opening_reach(const tarq_tunnel& gated, double o0) {
  const XY* curve = gated.gate_opening_curve.get();
  if (curve == nullptr || curve->empty()) return 0.0;
  return std::max(std::abs(o0 - curve->y().front()), std::abs(curve->y().back() - o0));
}

Correction gate_correction(const TunnelLpStep& step, const tarq_tunnel& tunnel, const tarq_tunnel& gated) {
  const double o0 = step.net.current_opening[at(gated.network_position)];
  const int column = step.lp.find_or_add(lp_col::kTunnelGateDqdg, step.t, step.s, tunnel.table_index, gated.table_index);
  Correction c{correction_column(step.lp, column),
               {{step.lp.find(lp_col::kTunnelOpening, step.t, step.s, gated.table_index), 1.0}}, o0, 0.0,
               per_state(step, [&] { return tunnel_flow_per_gate_opening(step.system, tunnel, gated); })};
  c.relaxation = spread(c.quotients) * opening_reach(gated, o0);
  return c;
}

// "Tunnel sum flow": the flow is the selected state's flow, plus each
// allowed state's change when it is on, plus the corrections.
void sum_flow_row(const TunnelLpStep& step, const tarq_tunnel& tunnel, double base_flow,
                  const std::vector<double>& state_changes, const std::vector<Correction>& corrections) {
  LpBuilder& lp = step.lp;
  const int row = lp.find_or_add(lp_row::kTunnelSumFlow, step.t, step.s, tunnel.table_index);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, base_flow);
  lp.add_element(row, lp.find(lp_col::kTunnelFlow, step.t, step.s, tunnel.table_index), 1.0);
  for (const Correction& c : corrections) lp.add_element(row, c.column, -1.0);
  for (std::size_t i = 0; i < step.allowed.size(); ++i) lp.add_element(row, step.state_columns[i], -state_changes[i]);
}

}  // namespace

double tunnel_plant_relaxation(const TunnelLpStep& step, const tarq_plant& plant) {
  double total = plant_generator_discharge_capacity(step.lp, plant, step.t, step.s);
  for (const tarq_pump* pump : plant.pumps) total += TARQ_pump_max_curve_upflow(*pump);
  return 2.0 * total;
}

std::vector<LpTerm> plant_flow_terms(const TunnelLpStep& step, const tarq_plant& plant) {
  std::vector<LpTerm> terms;
  const int p = plant.plant_number;
  for (const auto unit : step.lp.query(lp_col::kGeneratorSumDischarge, step.t, step.s, p, kLpAny)) {
    terms.push_back({unit.number, 1.0});
  }
  const double per_volume = step.lp.volume_to_flow(step.t, 1.0);
  for (const auto segment : step.lp.query(lp_col::kPumpDischargeSegment, step.t, step.s, p, kLpAny, kLpAny)) {
    terms.push_back({segment.number, -per_volume});
  }
  return terms;
}

void tunnel_linear_model_rows(const TunnelLpStep& step, const tarq_tunnel& tunnel, double base_flow,
                              const std::vector<double>& state_changes) {
  const TunnelNetwork& net = step.net;
  const int t = step.t;
  const int s = step.s;
  const int j = tunnel.table_index;
  std::vector<Correction> plants;
  for (int p = 0; p < net.n_plants; ++p) plants.push_back(plant_correction(step, tunnel, p));
  std::vector<Correction> reservoirs;
  for (int r = 0; r < net.n_reservoirs; ++r) reservoirs.push_back(reservoir_correction(step, tunnel, r));
  std::vector<Correction> gates;
  for (const int k : step.continuous) gates.push_back(gate_correction(step, tunnel, *net.tunnels[at(k)]));

  std::vector<Correction> all = plants;
  all.insert(all.end(), reservoirs.begin(), reservoirs.end());
  all.insert(all.end(), gates.begin(), gates.end());
  sum_flow_row(step, tunnel, base_flow, state_changes, all);

  for (int p = 0; p < net.n_plants; ++p) {
    correction_rows(step, plants[at(p)], lp_row::kTunnelPlantStateFlow, {{{kLpDown, 'G'}, {kLpUp, 'L'}}}, t, s, j,
                    net.plants[at(p)]->plant_number);
  }
  for (int r = 0; r < net.n_reservoirs; ++r) {
    correction_rows(step, reservoirs[at(r)], lp_row::kTunnelRsvStateFlow, {{{kLpUp, 'G'}, {kLpDown, 'L'}}}, t, s, j,
                    net.reservoirs[at(r)]->reservoir_index);
  }
  for (std::size_t k = 0; k < step.continuous.size(); ++k) {
    correction_rows(step, gates[k], lp_row::kTunnelGateStateFlow, {{{kLpUp, 'L'}, {kLpDown, 'G'}}}, t, s, j,
                    net.tunnels[at(step.continuous[k])]->table_index);
  }
}

void tunnel_start_pressure_row(const TunnelLpStep& step, const tarq_tunnel& tunnel) {
  const std::optional<double> minimum = lp_given_value(tunnel.min_start_pressure.get(), step.t, step.s);
  if (!minimum) return;
  LpBuilder& lp = step.lp;
  const TunnelNetwork& net = step.net;
  const int t = step.t;
  const int s = step.s;
  const int row = lp.find_or_add(lp_row::kTunnelMinStartPressure, t, s, tunnel.table_index);
  lp.set_sense(row, 'G');
  double rhs = *minimum - get_series_value(tunnel.start_pressure, t, s);
  // Each term: the pressure's quotient d on the program terms, d x0 to the
  // right-hand side.
  const auto term = [&](const std::vector<LpTerm>& terms, double d, double base) {
    add_terms(lp, row, terms, d);
    rhs += d * base;
  };
  for (int p = 0; p < net.n_plants; ++p) {
    const tarq_plant& plant = *net.plants[at(p)];
    term(plant_flow_terms(step, plant), tunnel_pressure_per_plant_flow(step.system, t, s, plant, tunnel),
         net.plant_flows[at(p)]);
  }
  for (const tarq_reservoir* reservoir : net.reservoirs) {
    const int index = reservoir->reservoir_index;
    term({{lp.find(lp_col::kReservoirStorage, t, s, index), 1.0}},
         tunnel_pressure_per_reservoir_volume(step.system, tunnel, *reservoir),
         get_series_value(reservoir->storage, t, s));
  }
  for (const int k : step.continuous) {
    const tarq_tunnel& gated = *net.tunnels[at(k)];
    term({{lp.find(lp_col::kTunnelOpening, t, s, gated.table_index), 1.0}},
         tunnel_pressure_per_gate_opening(step.system, t, s, tunnel, gated), net.current_opening[at(k)]);
  }
  lp.set_rhs(row, rhs);
}
