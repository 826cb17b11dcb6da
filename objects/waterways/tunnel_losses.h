// Head losses of a plant in the tunnel network above or below it.
#pragma once

class tarq_plant;
class tarq_sys;

// The loss in the tunnel network above the plant at discharge q (m): 0
// when the first input of the plant's record is no tunnel. A plant on a
// tunnel throws TarqCoreException: the networks are solved by the tunnel
// network object, which is not built yet.
double TARQ_plant_inlet_tunnel_loss(tarq_sys& system, const tarq_plant& plant, double q);
// The pressure rise in the tunnel network below the plant (m): 0 when the
// plant's record has no output or its first output is no tunnel; a tunnel
// throws as above.
double TARQ_plant_outlet_tunnel_loss(tarq_sys& system, const tarq_plant& plant, double q);
// The plant's inlet and outlet tunnel loss factors at (t, s) and q: both
// 0 without tunnels around the plant; a tunnel throws as above.
void TARQ_plant_tunnel_loss_factors(tarq_sys& system, const tarq_plant& plant, int t, int s, double q);
