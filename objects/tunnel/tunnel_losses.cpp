// Head losses of a plant in the tunnel networks around it.
#include "objects/tunnel/tunnel_losses.h"

#include <cmath>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "objects/tunnel/tunnel_network_solve.h"
#include "objects/tunnel/tunnel_network_steps.h"
#include "records/plant/plant.h"
#include "records/tunnel/tunnel.h"
#include "records/tunnel/tunnel_network.h"

namespace {

const tarq_tunnel* first_tunnel(const ObjectRecord* const* slots, int count) {
  if (count <= 0 || slots[0] == nullptr || slots[0]->kind != HKW_TUNNEL) return nullptr;
  return static_cast<const tarq_tunnel*>(slots[0]->object);
}

const tarq_tunnel* tunnel_above(const tarq_plant& plant) {
  return plant.record == nullptr ? nullptr : first_tunnel(plant.record->inputs, plant.record->n_inputs);
}

const tarq_tunnel* tunnel_below(const tarq_plant& plant) {
  return plant.record == nullptr ? nullptr : first_tunnel(plant.record->outputs, plant.record->n_outputs);
}

TunnelNetwork& network_of(const tarq_plant& plant, const tarq_tunnel& tunnel) {
  // The networks are made when an optimisation or a simulation starts; a
  // head loss asked for before that has no network to solve.
  if (tunnel.network == nullptr) {
    throw TarqCoreException("Plant {:s}: the tunnel {:s} next to it belongs to no tunnel network; the networks are "
                            "made when an optimisation or a simulation starts",
                            plant.name, tunnel.name);
  }
  return *tunnel.network;
}

// One tunnel from one reservoir: its own friction gives the loss.
bool simple(const TunnelNetwork& net, const tarq_tunnel& tunnel) {
  return net.n_tunnels == 1 && net.n_reservoirs == 1 && net.n_plants <= 2 && tunnel.gate_loss_factor_curve == nullptr;
}

// The pressure at the plant's node without and with its flow q.
struct PressurePair {
  double without;
  double with;
};

PressurePair pressures(tarq_sys& system, TunnelNetwork& net, const tarq_plant& plant, double q) {
  const int k = net.plant_position(&plant);
  if (k < 0) throw TarqCoreException("Plant {:s} is not in tunnel network {:d}", plant.name, net.number);
  const auto p = static_cast<std::size_t>(k);
  const int node = net.plant_node[p];
  const double kept = net.plant_flows[p];
  net.plant_flows[p] = 0.0;
  TARQ_solve_tunnel_network(system, net);
  const double without = net.result_pressures[static_cast<std::size_t>(node)];
  net.plant_flows[p] = q;
  TARQ_solve_tunnel_network(system, net);
  const double with = net.result_pressures[static_cast<std::size_t>(node)];
  net.plant_flows[p] = kept;
  return {without, with};
}

constexpr double kFactorGuard = 1e-10;

// The loss over the tunnel next to the plant: its friction in a simple
// network, else the pressure change at the plant's node that the flow q
// causes, positive as a loss (above the plant: the drop; below: the rise).
double network_loss(tarq_sys& system, const tarq_plant& plant, const tarq_tunnel* tunnel, double q, double sign) {
  if (tunnel == nullptr) return 0.0;
  TunnelNetwork& net = network_of(plant, *tunnel);
  if (simple(net, *tunnel)) return tunnel->loss_factor * q * std::abs(q);
  const PressurePair p = pressures(system, net, plant, q);
  return sign * (p.without - p.with);
}

}  // namespace

double TARQ_plant_inlet_tunnel_loss(tarq_sys& system, const tarq_plant& plant, double q) {
  return network_loss(system, plant, tunnel_above(plant), q, +1.0);
}

double TARQ_plant_outlet_tunnel_loss(tarq_sys& system, const tarq_plant& plant, double q) {
  return network_loss(system, plant, tunnel_below(plant), q, -1.0);
}

namespace {

// The loss factor on one side: loss / (q^2 + 1e-10), with the network loaded
// from the latest results first unless the first program is being built.
double side_factor(tarq_sys& system, const tarq_plant& plant, const tarq_tunnel* tunnel, int t, int s, double q,
                   double sign) {
  if (tunnel == nullptr) return 0.0;
  TunnelNetwork& net = network_of(plant, *tunnel);
  if (system.test_model == 0) TARQ_tunnel_network_set_time_step(system, net, t, s);
  return network_loss(system, plant, tunnel, q, sign) / (q * q + kFactorGuard);
}

}  // namespace

void TARQ_plant_tunnel_loss_factors(tarq_sys& system, tarq_plant& plant, int t, int s, double q) {
  plant.inlet_tunnel_loss_factor = 0.0;
  plant.outlet_tunnel_loss_factor = 0.0;
  plant.inlet_tunnel_loss_factor = side_factor(system, plant, tunnel_above(plant), t, s, q, +1.0);
  plant.outlet_tunnel_loss_factor = side_factor(system, plant, tunnel_below(plant), t, s, q, -1.0);
}
