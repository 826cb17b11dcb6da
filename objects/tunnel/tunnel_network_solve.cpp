// The Newton solve of a tunnel network. The unknowns are the flows of the
// tunnels that take part (in network order) followed by one entry per node:
// the pressure head in metres above sea level, or at a reservoir's node the
// change of its level against its current level. The right-hand side holds
// the residuals (node rows: outflow - inflow + storage rate - net inflow;
// tunnel rows: head difference less loss) and the matrix their negated
// derivatives, which is symmetric but indefinite.
#include "objects/tunnel/tunnel_network_solve.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/size_index.h"
#include "core/tarq_sys.h"
#include "objects/tunnel/tunnel_solve_workspace.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"
#include "utility/tarq_utility.h"

namespace {

constexpr double kUpdateTolerance = 1e-4;
constexpr int kMaxIterations = 20;
constexpr double kClosedGateFactor = 1e15;
constexpr double kNoWeirFlowFactor = 1e20;
constexpr double kSqrtGravity = 3.132091952673165;  // sqrt(9.81)
constexpr double kWeirProbe = 0.01;                 // level step of the weir factor (m)
constexpr double kOverflowMargin = 1e-6;

// The reservoirs of the network sitting at a node (usually none or one).
template <typename Visit>
void for_each_reservoir_at(const TunnelNetwork& net, int node, Visit visit) {
  for (int r = 0; r < net.n_reservoirs; ++r) {
    if (net.reservoir_node[at(r)] == node) visit(r);
  }
}

// The network reservoir with the largest `max_vol` above 0 (the first of
// equals); -1 when none has a volume.
int largest_reservoir(const TunnelNetwork& net) {
  int best = -1;
  for (int r = 0; r < net.n_reservoirs; ++r) {
    const double volume = net.reservoirs[at(r)]->max_vol;
    if (volume > 0.0 && (best < 0 || volume > net.reservoirs[at(best)]->max_vol)) best = r;
  }
  return best;
}

// Equivalent loss factor of the entrance weir of tunnel j whose start
// reservoir stands at level L, strictly above the sill.
double weir_factor(const TunnelNetwork& net, int j, double L) {
  const tarq_tunnel& t = *net.tunnels[at(j)];
  const double sill = t.start_height;
  const double W = t.weir_width;
  bool end_reservoir = false;
  double factor = 0.0;
  for_each_reservoir_at(net, net.end_node[at(j)], [&](int r) {
    if (end_reservoir) return;
    end_reservoir = true;
    const double L2 = net.reservoir_level[at(r)];
    const double q0 = tunnel_weir_flow(W, L, L2, sill);
    const double q1 = tunnel_weir_flow(W, L + kWeirProbe, L2, sill);
    factor = std::abs(q0) > 0.0 && q1 != q0 ? kWeirProbe / (q1 - q0) / std::abs(q0) : kNoWeirFlowFactor;
  });
  if (end_reservoir) return factor;
  const double c = (0.6 * W) * (0.6 * W);
  const double depth3 = (L - sill) * (L - sill) * (L - sill);
  const int R = largest_reservoir(net);
  if (R >= 0 && L > net.reservoir_level[at(R)]) return (L - net.reservoir_level[at(R)]) / (depth3 * c);
  return (L - (sill + t.end_height) / 2.0) / (depth3 * c);
}

// The opening tunnel j stands at: a continuous gate's own, or every gate's
// own when the network follows the current openings; else that of the
// selected state.
double opening_in_use(const TunnelNetwork& net, int j) {
  const bool current = net.tunnels[at(j)]->continuous_gate != 0 || net.follow_current_openings;
  return current ? net.current_opening[at(j)] : net.state_opening(j);
}

// First pass over the tunnels: dry starts, free and fixed ends, weir
// factors and the tunnels left out of the system.
void classify(TunnelNetwork& net) {
  TunnelSolveWorkspace& w = *net.workspace;
  for (int j = 0; j < net.n_tunnels; ++j) {
    const tarq_tunnel& t = *net.tunnels[at(j)];
    const double s = t.start_height;
    const double e = t.end_height;
    const double W = t.weir_width;
    bool dry = false;
    bool free_end = false;
    net.excluded[at(j)] = net.start_fixed[at(j)] = net.end_fixed[at(j)] = 0;
    net.weir_factor[at(j)] = 0.0;
    for_each_reservoir_at(net, net.start_node[at(j)], [&](int r) {
      const double L = net.reservoir_level[at(r)];
      if (s > L) {
        dry = true;
        net.start_fixed[at(j)] = 1;
      } else if (e > L) {
        dry = true;
      } else if (W > 0.0 && s <= L && L <= s + t.diameter) {
        if (L == s) {
          dry = true;
        } else {
          net.weir_factor[at(j)] = weir_factor(net, j, L);
        }
      }
    });
    for_each_reservoir_at(net, net.end_node[at(j)], [&](int r) {
      const double L = net.reservoir_level[at(r)];
      if (s > L || e > L) free_end = true;
      if (e > L) net.end_fixed[at(j)] = 1;
    });
    const ObjectRecord* below = t.record->outputs[0];
    const bool outside_reservoir = below != nullptr && below->kind == HKW_RESERVOIR &&
                                   net.reservoir_position(static_cast<const tarq_reservoir*>(below->object)) < 0;
    if (outside_reservoir || net.end_kind[at(j)] == kTunnelEndOpen) {
      net.end_fixed[at(j)] = 1;
      free_end = true;
    }
    const double v = net.follow_current_openings ? net.current_opening[at(j)] : net.state_opening(j);
    if (net.start_kind[at(j)] == kTunnelEndOpen) {
      net.start_fixed[at(j)] = 1;
      net.excluded[at(j)] = v == 0.0 || free_end || W > 0.0;
    } else {
      net.excluded[at(j)] = v == 0.0 || (dry && (free_end || W > 0.0));
    }
    w.dry_start[at(j)] = dry;
    w.free_end[at(j)] = free_end;
  }
}

// Columns of the unknowns: the tunnels taking part, then the nodes.
void assign_columns(TunnelNetwork& net) {
  TunnelSolveWorkspace& w = *net.workspace;
  int column = 0;
  net.excluded_count = 0;
  for (int j = 0; j < net.n_tunnels; ++j) {
    if (net.excluded[at(j)]) {
      w.tunnel_column[at(j)] = -1;
      ++net.excluded_count;
    } else {
      w.tunnel_column[at(j)] = column++;
    }
  }
  for (int v = 0; v < net.n_nodes; ++v) w.node_column[at(v)] = column++;
}

double reservoir_conductance(const TunnelNetwork& net, int r) {
  const double area = net.overflow[at(r)] != 0.0 ? net.top_area[at(r)] : net.mean_area[at(r)];
  return area * 1e6 / net.step_seconds;
}

// Level of the network reservoirs at a node (their sum: none gives 0).
double level_at(const TunnelNetwork& net, int node, bool overflow_to_hrl) {
  double level = 0.0;
  for_each_reservoir_at(net, node, [&](int r) {
    level += overflow_to_hrl && net.overflow[at(r)] != 0.0 ? net.reservoir_hrl[at(r)] : net.reservoir_level[at(r)];
  });
  return level;
}

void initialise_unknowns(TunnelNetwork& net) {
  TunnelSolveWorkspace& w = *net.workspace;
  w.unknowns.setZero();
  for (int j = 0; j < net.n_tunnels; ++j) {
    if (w.tunnel_column[at(j)] >= 0) w.unknowns[w.tunnel_column[at(j)]] = net.start_flows[at(j)];
  }
  for (int v = 0; v < net.n_nodes; ++v) w.unknowns[w.node_column[at(v)]] = net.node_heads[at(v)] - level_at(net, v, false);
}

// The loss factor of tunnel j at its opening: friction (or the weir's
// equivalent) plus the gate's factor at its position, or the friction
// divided by the opening without a gate loss curve.
double loss_factor(const TunnelNetwork& net, int j) {
  const tarq_tunnel& t = *net.tunnels[at(j)];
  const double k0 = std::max(net.weir_factor[at(j)], t.loss_factor);
  const double o = opening_in_use(net, j);
  if (t.gate_loss_factor_curve != nullptr && t.gate_opening_curve != nullptr) {
    const double position = t.gate_opening_curve->x_at(false, o);
    if (position < 1e-6) return kClosedGateFactor;
    return k0 + t.gate_loss_factor_curve->y_at(true, position);
  }
  return k0 / std::max(o, 1e-10);
}

void assemble(TunnelNetwork& net) {
  TunnelSolveWorkspace& w = *net.workspace;
  Eigen::MatrixXd& A = w.matrix;
  Eigen::VectorXd& b = w.rhs;
  const Eigen::VectorXd& x = w.unknowns;
  A.setZero();
  b.setZero();
  for (int j = 0; j < net.n_tunnels; ++j) {
    const int c = w.tunnel_column[at(j)];
    if (c < 0) continue;
    const int ns = w.node_column[at(net.start_node[at(j)])];
    const int ne = w.node_column[at(net.end_node[at(j)])];
    const tarq_tunnel& t = *net.tunnels[at(j)];
    if (!net.start_fixed[at(j)]) {
      A(ns, c) = A(c, ns) = -1.0;
      b[ns] += x[c];
    }
    if (!net.end_fixed[at(j)]) {
      A(ne, c) = A(c, ne) = 1.0;
      b[ne] -= x[c];
    }
    const double k = loss_factor(net, j);
    const double start = net.start_fixed[at(j)] ? t.start_height : x[ns] + level_at(net, net.start_node[at(j)], false);
    const double end = net.end_fixed[at(j)] ? t.end_height : x[ne] + level_at(net, net.end_node[at(j)], true);
    A(c, c) = 2.0 * k * std::abs(x[c]);
    b[c] = start - end - k * x[c] * std::abs(x[c]);
  }
  for (int p = 0; p < net.n_plants; ++p) {
    b[w.node_column[at(net.plant_node[at(p)])]] -= net.plant_direction[at(p)] * net.plant_flows[at(p)];
  }
  for (int r = 0; r < net.n_reservoirs; ++r) {
    const int n = w.node_column[at(net.reservoir_node[at(r)])];
    const double g = reservoir_conductance(net, r);
    A(n, n) = -g;
    b[n] += g * x[n] - net.reservoir_net_inflow[at(r)];
  }
}

double solve_step(TunnelNetwork& net) {
  TunnelSolveWorkspace& w = *net.workspace;
  if (net.solver_choice == 1) {
    return armadillo_solve_fast_symmetric_and_update(w.matrix, w.rhs, w.active, w.unknowns);
  }
  return lu_eigen_solve_and_update(w.matrix, w.rhs, w.unknowns, w.active, w.int_work, w.double_work);
}

// One pass of Newton iterations from the start guesses; returns the
// iterations made.
int newton_pass(TunnelNetwork& net) {
  initialise_unknowns(net);
  int iterations = 0;
  while (iterations < kMaxIterations) {
    assemble(net);
    net.last_update = solve_step(net);
    ++iterations;
    if (net.last_update < kUpdateTolerance) break;
  }
  return iterations;
}

// Marks the reservoirs whose new level passes `hrl`; true when any does.
bool mark_overflow(TunnelNetwork& net) {
  const TunnelSolveWorkspace& w = *net.workspace;
  bool any = false;
  for (int r = 0; r < net.n_reservoirs; ++r) {
    const double rise = w.unknowns[w.node_column[at(net.reservoir_node[at(r)])]];
    const double level = rise + net.reservoir_level[at(r)];
    if (level > net.reservoir_hrl[at(r)] - kOverflowMargin) {
      net.overflow[at(r)] = reservoir_conductance(net, r) * (level - net.reservoir_hrl[at(r)]);
      any = true;
    }
  }
  return any;
}

void store_results(TunnelNetwork& net) {
  const TunnelSolveWorkspace& w = *net.workspace;
  for (int j = 0; j < net.n_tunnels; ++j) {
    const int c = w.tunnel_column[at(j)];
    net.result_flows[at(j)] = c < 0 ? 0.0 : w.unknowns[c];
  }
  for (int v = 0; v < net.n_nodes; ++v) net.result_pressures[at(v)] = w.unknowns[w.node_column[at(v)]];
  for (int r = 0; r < net.n_reservoirs; ++r) {
    const int node = net.reservoir_node[at(r)];
    net.result_levels[at(r)] = w.unknowns[w.node_column[at(node)]] + net.reservoir_level[at(r)];
    net.result_pressures[at(node)] += net.reservoir_level[at(r)];
  }
  std::fill(net.excluded.begin(), net.excluded.end(), 0);
  std::fill(net.start_fixed.begin(), net.start_fixed.end(), 0);
  std::fill(net.end_fixed.begin(), net.end_fixed.end(), 0);
  std::fill(net.weir_factor.begin(), net.weir_factor.end(), 0.0);
}

void count_solve(tarq_sys& system, int iterations) {
  ++system.tunnel_solve_count;
  system.tunnel_solve_mean += (iterations - system.tunnel_solve_mean) / system.tunnel_solve_count;
}

}  // namespace

double tunnel_weir_flow(double width, double upstream, double downstream, double sill) {
  const double h1 = std::max(0.0, upstream - sill);
  const double h2 = downstream - sill;
  const double K = width * kSqrtGravity;
  if (h2 < 0.0) return K * std::pow(h1, 1.5);
  if (h1 <= 0.0 && h2 <= 0.0) return 0.0;  // both levels at the sill
  if (h2 <= h1) return K * std::pow(h1, 1.5) * std::pow(1.0 - std::pow(h2 / h1, 1.5), 0.385);
  return -K * std::pow(h2, 1.5) * std::pow(1.0 - std::pow(h1 / h2, 1.5), 0.385);
}

void TARQ_solve_tunnel_network(tarq_sys& system, TunnelNetwork& network) {
  const auto started = std::chrono::steady_clock::now();
  classify(network);
  assign_columns(network);
  std::fill(network.overflow.begin(), network.overflow.end(), 0.0);
  const int passes = std::max(1, network.n_reservoirs);
  int iterations = 0;
  for (int pass = 0; pass < passes; ++pass) {
    iterations += newton_pass(network);
    if (network.n_reservoirs == 0 || !mark_overflow(network)) break;
  }
  store_results(network);
  count_solve(system, iterations);
  network.solve_time += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}
