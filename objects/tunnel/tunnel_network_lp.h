// Tunnels in the program. A network's hydraulics are not linear, so the
// program sees them through a linearisation around the network's solution
// of the step: per allowed gate state the tunnel flows are known, and per
// tunnel the change of its flow with each plant's flow, each reservoir's
// volume and each continuous gate's opening. One column per allowed state
// picks the state, and pairs of rows tie each tunnel's flow to the linear
// model of the state that is on. Around it: the tunnel columns, the tunnel
// flows in the reservoir balances (with their time delays), gate movement
// and its costs, flow limits and a minimum start pressure.
#pragma once

#include "lp/lp_build_call.h"

class tarq_sys;
class tarq_tunnel;
struct TunnelNetwork;

// Builds the terms of one network at step t of scenario s. The network must
// be loaded and solved for the step, and the reservoir and plant terms of
// the step built. Its solves leave the network's selected state and inputs
// as they were. A column or row that must exist and does not (a reservoir's
// balance row of the step, a tunnel's opening of the step before) makes the
// matrix store throw TarqCoreException.
void TARQ_tunnel_network_lp(tarq_sys& system, TunnelNetwork& network, int t, int s);

// The row that measures how far the tunnel's opening at (t, s) moves from
// the one of the latest solution (`gate_opening` mapped through its curve),
// with its two deviation columns costing `gate_iteration_deviation_cost`.
void tunnel_gate_deviation_rows(tarq_sys& system, const tarq_tunnel& tunnel, int t, int s);
