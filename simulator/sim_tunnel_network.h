// The simulator's tunnel networks: every sub-step the network is loaded with
// the levels and volumes of its reservoirs, the flows of its plants and its
// previous flows and pressures, and solved; its tunnel flows are added to
// the reservoirs at their ends. The build also solves it for the extreme
// inputs to bound the pressure at every node, which bounds the heads of the
// plants on it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/settings/simulator_state.h"

class TimeSeries;
struct TunnelNetwork;
class tarq_plant;
class tarq_sys;

struct SimTunnelNetwork {
  TunnelNetwork* network = nullptr;
  std::vector<std::int32_t> tunnel_flow;    // per tunnel: "<tunnel> flow"
  std::vector<std::int32_t> node_pressure;  // per node: "<node> pressure"
  std::int32_t plant_count = 0;
  std::vector<std::vector<std::int32_t>> plant_generator_links;  // per plant: its generators' discharges
  std::vector<std::vector<std::int32_t>> plant_pump_links;       // per plant: its pumps' upflows
  std::vector<std::int32_t> reservoir_flow_in_links;
  std::vector<std::int32_t> reservoir_flow_out_links;
  std::vector<std::int32_t> reservoir_height_links;
  std::vector<std::int32_t> reservoir_volume_links;
  std::vector<double> min_node_pressure;
  std::vector<double> max_node_pressure;
  // Per tunnel: its gate opening per sub-step (1 without a schedule).
  std::vector<std::vector<double>> opening;
  // Resolved by the linking for the time loop: the record of each of the
  // network's reservoirs, and per tunnel the records of the reservoirs at
  // its start and its end (null where an end is no reservoir).
  std::vector<const SimReservoir*> reservoirs;
  std::vector<const SimReservoir*> start_reservoirs;
  std::vector<const SimReservoir*> end_reservoirs;
};

// Loading a tunnel network for an optimisation opens the gate of a plant
// behind closed tunnels in its gate schedule and stops the plant; a
// simulation follows the schedules as given and stops such a plant itself.
// This keeps every tunnel's gate schedule and every plant's maintenance
// flag as they are while it lives, and puts them back when it ends.
class SimKeptTunnelInputs {
 public:
  explicit SimKeptTunnelInputs(tarq_sys& system);
  ~SimKeptTunnelInputs();
  SimKeptTunnelInputs(const SimKeptTunnelInputs&) = delete;
  SimKeptTunnelInputs& operator=(const SimKeptTunnelInputs&) = delete;

 private:
  std::vector<std::pair<std::unique_ptr<TimeSeries>*, std::unique_ptr<TimeSeries>>> kept_;
};

// Before the first run's model test: groups the tunnels into networks,
// loads each for step 0 and solves it with the plants' first discharges
// (optimised, from a flagged production or discharge schedule). Nothing when
// the system holds networks already or has no tunnel.
void TARQ_sim_first_network_solve(tarq_sys& system, const SimulatorState& state, std::int32_t s);
// The lowest and highest node pressures of the network, by two solves with
// the extreme reservoir levels and plant flows.
void TARQ_sim_network_bounds(tarq_sys& system, SimTunnelNetwork& record);
int TARQ_sim_build_tunnel_network(SimulatorState* state, TunnelNetwork& network, std::int32_t s);
// Per sub-step, whether the plant's node in the network reaches no
// reservoir through open tunnels, so that no water can pass the plant;
// empty when it always reaches one.
std::vector<char> TARQ_sim_plant_cut_off(const SimTunnelNetwork& record, const tarq_plant& plant);

void TARQ_sim_link_tunnel_network(SimulatorState& state, SimTunnelNetwork& record);
void TARQ_sim_reset_tunnel_network(SimulatorState& state, const SimTunnelNetwork& record);
void TARQ_sim_tunnel_network_step(SimulatorState& state, const SimTunnelNetwork& record, std::int32_t t,
                                  std::int32_t b, std::int32_t s);
// The pressure (m) the network's node `node` would have at the end of
// sub-step b were plant `plant` (its position in the network) to take
// `flow` (m3/s, upflow negative), the other plants their previous flows;
// writes no quantity. The plant iteration asks it for the head its flow
// leaves itself.
double TARQ_sim_network_trial_pressure(SimulatorState& state, const SimTunnelNetwork& record, std::int32_t t,
                                       std::int32_t b, std::int32_t s, std::size_t plant, double flow,
                                       std::size_t node);
void TARQ_sim_collect_tunnel_network(SimulatorState& state, const SimTunnelNetwork& record, std::int32_t s);
