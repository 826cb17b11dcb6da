// The simulator's tunnel networks: every sub-step the network is loaded with
// the levels and volumes of its reservoirs, the flows of its plants and its
// previous flows and pressures, and solved; its tunnel flows are added to
// the reservoirs at their ends. The build also solves it for the extreme
// inputs to bound the pressure at every node, which bounds the heads of the
// plants on it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/settings/simulator_state.h"

struct TunnelNetwork;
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

void TARQ_sim_link_tunnel_network(SimulatorState& state, SimTunnelNetwork& record);
void TARQ_sim_reset_tunnel_network(SimulatorState& state, const SimTunnelNetwork& record);
void TARQ_sim_tunnel_network_step(SimulatorState& state, const SimTunnelNetwork& record, std::int32_t t,
                                  std::int32_t b, std::int32_t s);
void TARQ_sim_collect_tunnel_network(SimulatorState& state, const SimTunnelNetwork& record, std::int32_t s);
