// Head losses of a plant in the tunnel network above or below it.
#pragma once

class tarq_plant;
class tarq_sys;

// The loss in the tunnel network above the plant at discharge q (m): 0
// when the first input of the plant's record is no tunnel. In a simple
// network (one tunnel without a gate loss curve, one reservoir, at most two
// plants) the tunnel's loss_factor x q x |q|; otherwise the pressure at the
// plant's inlet node without the plant's flow less that with q, from two
// solves of the network (the plant's flow is restored). A plant on a tunnel
// that is in no network (the networks are not made yet) throws
// TarqCoreException.
double TARQ_plant_inlet_tunnel_loss(tarq_sys& system, const tarq_plant& plant, double q);
// The pressure rise in the tunnel network below the plant (m), likewise at
// the plant's outlet node: 0 when the plant's record has no output or its
// first output is no tunnel.
double TARQ_plant_outlet_tunnel_loss(tarq_sys& system, const tarq_plant& plant, double q);
// Sets the plant's inlet and outlet tunnel loss factors at (t, s) and q:
// loss / (q^2 + 1e-10) for each side on a network (the network first loaded
// from the latest results unless the first program is being built), 0
// otherwise.
void TARQ_plant_tunnel_loss_factors(tarq_sys& system, tarq_plant& plant, int t, int s, double q);
