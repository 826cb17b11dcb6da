// TunnelNetwork: one network of tunnels with the reservoirs and plants at
// their ends, whose flows and pressures are solved together. The system
// object owns the networks in a list in creation order; a network's number
// is its position there. Nodes are the points where tunnels, reservoirs and
// plants meet; a network's gate positions are enumerated as states.
#pragma once

#include <memory>
#include <string>
#include <vector>

class tarq_plant;
class tarq_reservoir;
class tarq_sys;
class tarq_tunnel;
struct TunnelSolveWorkspace;

// Kinds of a tunnel end.
inline constexpr int kTunnelEndReservoir = 4;  // a reservoir sits at that end
inline constexpr int kTunnelEndInner = 28;     // an inner node
inline constexpr int kTunnelEndOpen = 29;      // the record has no input (start) or no output (end)

struct TunnelNetwork {
  TunnelNetwork();
  ~TunnelNetwork();
  TunnelNetwork(const TunnelNetwork&) = delete;
  TunnelNetwork& operator=(const TunnelNetwork&) = delete;

  int number = 0;
  int n_tunnels = 0;
  int n_nodes = 0;
  int n_reservoirs = 0;
  int n_plants = 0;
  int state_count = 1;
  int selected_state = -1;  // -1 until one is chosen
  double step_seconds = 3600.0;
  double solve_time = 0.0;  // accumulated solve time (ms)
  std::vector<std::string> node_names;
  std::vector<std::vector<double>> state_openings;  // [state][tunnel]: opening factor
  std::vector<tarq_tunnel*> tunnels;                // members in network order; not owned
  std::vector<tarq_reservoir*> reservoirs;
  std::vector<tarq_plant*> plants;
  std::vector<int> start_node;  // per tunnel
  std::vector<int> start_kind;
  std::vector<int> end_node;
  std::vector<int> end_kind;
  std::vector<char> excluded;  // per tunnel: working marks of the solve
  std::vector<char> start_fixed;
  std::vector<char> end_fixed;
  std::vector<double> weir_factor;
  std::vector<int> plant_node;          // per plant
  std::vector<int> reservoir_node;      // per reservoir
  std::vector<double> plant_direction;  // -1 draws from the network (inlet here), +1 discharges into it
  std::vector<double> start_flows;      // per tunnel (m3/s): first guesses
  std::vector<double> node_heads;       // per node (m): first guesses
  std::vector<double> plant_flows;      // per plant (m3/s): discharge less pumped upflow
  std::vector<double> reservoir_volume;  // per reservoir: boundary data (Mm3, m, m, m, m3/s)
  std::vector<double> reservoir_level;
  std::vector<double> reservoir_lrl;
  std::vector<double> reservoir_hrl;
  std::vector<double> reservoir_net_inflow;
  std::vector<double> current_opening;  // per tunnel: opening factor in use
  // Every tunnel's opening is the one in current_opening, gated or not (a
  // simulation follows the gate schedules); else a gated tunnel that is
  // not continuous stands at the selected state's opening.
  bool follow_current_openings = false;
  std::vector<double> overflow;         // per reservoir: overflow marker of the solve
  std::vector<double> mean_area;        // per reservoir (Mm3/m)
  std::vector<double> top_area;         // per reservoir (Mm3/m)
  std::vector<double> result_flows;      // per tunnel
  std::vector<double> result_pressures;  // per node
  std::vector<double> result_levels;     // per reservoir
  int solver_choice = 0;  // 1: the symmetric solver, 0: the LU solver
  int system_size = 0;    // nodes + tunnels
  int excluded_count = 0;
  double last_update = 0.0;
  std::unique_ptr<TunnelSolveWorkspace> workspace;  // dense system, sized once
  std::vector<std::vector<int>> state_positions;    // [state][tunnel]: position of each gated tunnel

  // Position of the plant (reservoir) in the network's list; -1 when absent.
  int plant_position(const tarq_plant* plant) const;
  int reservoir_position(const tarq_reservoir* reservoir) const;
  // The opening of tunnel position j in the selected state (state 0 before
  // one is chosen).
  double state_opening(int j) const;
};

// Groups every tunnel into networks, replacing networks made before: clears
// the network marks of reservoirs, plants and tunnels, then builds a network
// from each tunnel not yet placed (table order), numbers its nodes, indexes
// its members and sizes its arrays and solve workspace. Throws
// TarqCoreException for a tunnel whose record has no input, for a network
// whose members do not add up (loops, or a plant with both ends in it) and
// for a network reservoir whose `max_vol` is not positive (its volume step
// and the program's quotients need a volume). Marks set before a throw stay.
void TARQ_create_tunnel_networks(tarq_sys& system);

// The network the tunnel belongs to; throws TarqCoreException "Tunnel {:s}
// belongs to no tunnel network" while the networks are not made.
TunnelNetwork& tunnel_network_of(const tarq_tunnel& tunnel);

// The network a reservoir was added to (its `added_to_network` and
// `network_no`); null for a reservoir outside every network.
TunnelNetwork* tunnel_network_of_reservoir(const tarq_sys& system, const tarq_reservoir& reservoir);
