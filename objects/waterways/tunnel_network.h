// TunnelNetwork: one network of tunnels with the reservoirs and plants at its
// ends, solved for its flows and pressures. The system object owns the
// networks. Least form; completed with the tunnel networks.
#pragma once

struct TunnelNetwork {};
