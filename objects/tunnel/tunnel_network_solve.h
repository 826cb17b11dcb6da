// The flows and pressures of a tunnel network for one time step: an
// undamped Newton iteration on the network's dense symmetric system, the
// weir law of tunnels with an entrance weir, and the difference quotients
// the program, the plants and the reserve code take from repeated solves.
#pragma once

class tarq_plant;
class tarq_reservoir;
class tarq_sys;
class tarq_tunnel;
struct TunnelNetwork;

// Solves the network with its loaded inputs (start guesses, reservoir data,
// plant flows, openings, selected state) into its result flows, node
// pressures and reservoir levels. Never fails: a pass that does not get its
// update below 1e-4 within 20 iterations keeps the latest iterate. Adds its
// wall-clock time to the network and counts the solve in the system's
// tunnel statistics. Allocates nothing beyond the workspace made with the
// network.
void TARQ_solve_tunnel_network(tarq_sys& system, TunnelNetwork& network);

// Flow (m3/s) over a weir of width W between an upstream and a downstream
// level above a sill; negative when the downstream head is the larger.
double tunnel_weir_flow(double width, double upstream, double downstream, double sill);

// Difference quotients: each solves with the current inputs, changes one
// input, solves again and restores the input (the results stay those of the
// second solve). The plant must belong to the tunnel's network and the
// reservoir have a positive `max_vol`.
double tunnel_flow_per_plant_flow(tarq_sys& system, const tarq_tunnel& tunnel, const tarq_plant& plant);
// Change of the tunnel's flow per Mm3 of the reservoir; the change of the
// pressure at the tunnel's start per Mm3 goes to the outputs given.
double tunnel_flow_per_reservoir_volume(tarq_sys& system, const tarq_tunnel& tunnel, const tarq_reservoir& reservoir,
                                        double* pressure_out1, double* pressure_out2);
double tunnel_pressure_per_reservoir_volume(tarq_sys& system, const tarq_tunnel& tunnel,
                                            const tarq_reservoir& reservoir);
// Change of the pressure at the plant's inlet node per Mm3 of the reservoir.
double plant_pressure_per_reservoir_volume(tarq_sys& system, const tarq_plant& plant, const tarq_reservoir& reservoir);
// Volume change of every network reservoir per m3/s more of the plant's
// flow at its place in the network (drawn at its inlet, released at its
// outlet), over the network's step: the water between the result levels of
// the two solves, also where a level falls below the lowest volume.
// Written at each reservoir's table index of `out` (room for the reservoir
// table).
void TARQ_tunnel_volume_sensitivity(tarq_sys& system, TunnelNetwork& network, const tarq_plant& plant, double* out);
// Change of the pressure at the tunnel's start per m3/s of the plant's flow,
// the step chosen from the plant's discharge and unit limits at (t, s).
double tunnel_pressure_per_plant_flow(tarq_sys& system, int t, int s, const tarq_plant& plant,
                                      const tarq_tunnel& tunnel);
// Change of the pressure at the tunnel's start (of its flow) per unit of the
// gated tunnel's opening, between the ends of its opening curve (around the
// current opening for a continuous gate).
double tunnel_pressure_per_gate_opening(tarq_sys& system, int t, int s, const tarq_tunnel& tunnel,
                                        const tarq_tunnel& gated);
double tunnel_flow_per_gate_opening(tarq_sys& system, const tarq_tunnel& tunnel, const tarq_tunnel& gated);
// Pressure at the plant's inlet node in `state` less that in the selected
// state; the selected state is kept.
double plant_pressure_per_state(tarq_sys& system, TunnelNetwork& network, const tarq_plant& plant, int state);

// Writes "A:\n" and the system matrix, "b:\n" and the right-hand side, "x:\n"
// and the unknowns of the last solve to a text file; false when the file
// cannot be opened.
bool tunnel_network_dump(const TunnelNetwork& network, const char* file_name);
