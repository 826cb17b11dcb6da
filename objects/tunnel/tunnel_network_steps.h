// A tunnel network's boundary data for one time step and scenario: loading
// them from the model input or from the latest results, the network state
// (one gate position per gated tunnel) and its choice, the search that keeps
// every plant connected to a reservoir, and the write-back of results.
//
// A state index encodes one position per gated tunnel (network order): the
// sum of position_i times the product of the point counts of the gated
// tunnels after i.
#pragma once

#include <utility>
#include <vector>

struct ObjectRecord;
struct TunnelNetwork;
class tarq_gate;
class tarq_plant;
class tarq_reservoir;
class tarq_sys;

// Loads the network from the model input at (t, s): start guesses, the state
// table, the state, reservoir start volumes and inflows and the plants'
// flows from their units' discharge or schedules. A plant whose tunnels are
// all closed in every allowed state gets a gate scheduled open, is set to
// maintenance at t, and message 1255 is printed (once per system object).
// Throws TarqCoreException when no state is allowed or no gate connects a
// plant.
void TARQ_build_tunnel_networks(tarq_sys& system, TunnelNetwork& network, int t, int s);

// Loads the network from the latest results at (t, s): tunnel flows, node
// pressures, gate openings and the state they give, reservoir storage and
// net inflows (the water of the objects around the network), plant flows.
void TARQ_tunnel_network_set_time_step(tarq_sys& system, TunnelNetwork& network, int t, int s);

// Loads the network at (t, s) as the program being built sees it: from the
// model input while the first program of a run is built (model testing
// runs in that iteration), else from the latest results. A builder that
// solves the network after the run's own step loop must load it so: the
// incremental description keeps the state the latest results left, which
// the model input's gate schedules may refuse at another step.
void tunnel_network_load_for_program(tarq_sys& system, TunnelNetwork& network, int t, int s);

// Loads the networks at the plant's inlet and at its outlet (in that order)
// from the latest results at (t, s); nothing for a plant on no network.
void TARQ_plant_tunnel_networks_set_time_step(tarq_sys& system, const tarq_plant& plant, int t, int s);

// After a solve of the program, for every step of the horizon in scenario
// s: loads the network from the solution `x` (tunnel flows, which also
// become the tunnels' `flow`; the selected state and gate openings, which
// become `gate_opening` where no schedule is given; storage and the water
// of the objects around the network), solves it and writes its results.
void tunnel_network_results_from_solution(tarq_sys& system, TunnelNetwork& network, const double* x, int s);
// A gate's `discharge` at (t, s) plus its discharge columns in the solution
// (every segment, bypass and spill), in m3/s.
double gate_discharge_from_solution(tarq_sys& system, const double* x, int s, int t, const tarq_gate& gate);
// The plant's generator discharge columns in the solution less its pumps'
// discharge segments, in m3/s.
double plant_discharge_from_solution(tarq_sys& system, const double* x, int s, int t, const tarq_plant& plant);

// Writes each tunnel's result flow into `physical_flow` and the pressures of
// its start and end nodes into `start_pressure` and `end_pressure` at (t, s).
void tunnel_network_write_results(tarq_sys& system, TunnelNetwork& network, int s, int t);

// Fills the state table: positions and openings of every state.
void tunnel_network_fill_states(TunnelNetwork& network);
// The position of every gated tunnel in `state`, last gated tunnel first
// varying fastest; into the network's state positions.
int tunnel_network_state_of_positions(const TunnelNetwork& network, const int* positions);

// Selects the highest allowed state; throws "No allowed tunnel states forund
// ..." when none is.
void tunnel_network_select_state(tarq_sys& system, TunnelNetwork& network, int t, int s);
// The allowed states at (t, s), ascending. Throws the same "No allowed
// tunnel states forund ..." when there is none: a program without a state
// to choose would have an empty exclusive-state row and no solution. This
// happens in the incremental description when the latest results left the
// network in a state that a gate schedule now refuses.
std::vector<int> tunnel_network_allowed_states(tarq_sys& system, const TunnelNetwork& network, int t, int s);
// Whether `state` is allowed at (t, s): the incremental description keeps
// the selected state, interlock constraints bound and separate their groups,
// and scheduled gate positions are kept.
bool tunnel_network_state_allowed(tarq_sys& system, int t, int s, const TunnelNetwork& network, int state);

// The gate whose opening connects the plant to a reservoir of the network in
// the selected state: (-1, false) when the plant is connected already (or is
// not on a tunnel of the network), (position, true) for the first closed
// tunnel that connects it. Throws TarqCoreException when none does.
std::pair<int, bool> tunnel_network_find_opening_gate(TunnelNetwork& network, const tarq_plant& plant, int t, int s);
// Whether the node of the network's plant at `plant_position` reaches a
// reservoir node along the tunnels open in `state` at (t, s): a continuous
// gate stands at its scheduled opening where it has one (closed at 0), else
// open.
bool tunnel_network_plant_reaches_reservoir(const TunnelNetwork& network, int plant_position, int state, int t, int s);

// The network reservoir at a node; throws "Unable to find any reservoir at
// network node ..." when there is none.
tarq_reservoir& tunnel_network_reservoir_at_node(const TunnelNetwork& network, int node);

// Whether a chain of tunnels of network `number` leaving the object reaches
// the target: each chain follows the first output while the object has one
// output and stops at a gated tunnel whose `gate_opening` at (t, s) is 0.
bool TARQ_tunnel_path_reaches(int t, int s, int number, const ObjectRecord* object, const ObjectRecord* target);
