// What the parts of the tunnel program share while one network's terms of
// one step are built (tunnel_network_lp.cpp drives them).
#pragma once

#include <vector>

class LpBuilder;
class tarq_plant;
class tarq_sys;
class tarq_tunnel;
struct TunnelNetwork;

struct TunnelLpStep {
  tarq_sys& system;
  LpBuilder& lp;
  TunnelNetwork& net;
  int t;
  int s;
  std::vector<int> allowed;        // the allowed states, ascending
  std::vector<int> state_columns;  // their "Network state on off" columns
  std::vector<int> continuous;     // network positions of the continuous-gate tunnels
};

// A plant's discharge as program terms: its units' discharge columns
// (m3/s) at factor 1 and its pumps' discharge segments (Mm3) at minus the
// factor that makes them m3/s. The columns that exist at (t, s).
struct LpTerm {
  int column;
  double factor;
};
std::vector<LpTerm> plant_flow_terms(const TunnelLpStep& step, const tarq_plant& plant);
// What the plant can move through its units: twice the largest turbine
// discharge of its generators (an ordinary generator only when the program
// has its discharge column) and the largest upflow of its pumps. Bounds the
// plant's terms in rows that a state column relaxes.
double tunnel_plant_relaxation(const TunnelLpStep& step, const tarq_plant& plant);

// The tunnel's opening columns, gate opening row and adjustment rows
// (tunnel_gate_lp.cpp).
void tunnel_opening_column(const TunnelLpStep& step, const tarq_tunnel& tunnel);
void tunnel_gate_rows(const TunnelLpStep& step, const tarq_tunnel& tunnel);

// The tunnel's linear flow model: its sum-flow row and state rows, and its
// minimum start pressure row (tunnel_linear_model_lp.cpp). `base_flow` is
// the tunnel's flow in the selected state and `state_changes` its change in
// each allowed state.
void tunnel_linear_model_rows(const TunnelLpStep& step, const tarq_tunnel& tunnel, double base_flow,
                              const std::vector<double>& state_changes);
void tunnel_start_pressure_row(const TunnelLpStep& step, const tarq_tunnel& tunnel);
