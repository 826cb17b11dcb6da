/*
 * Looks up and creates interlock and flow constraints through shared by-name helpers, one system
 * list per type, and decides whether an interlock constraint's tunnels all belong to a single
 * network.
 */
#include "objects/tunnel/tunnel_constraints.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/tarq_sys.h"
#include "objects/naming/named_objects.h"
#include "records/tunnel/flow_constraint.h"
#include "records/tunnel/interlock_constraint.h"
#include "records/tunnel/tunnel.h"

tarq_interlock_constraint* TARQ_find_interlock_constraint(const tarq_sys& system, std::string_view name) {
  return TARQ_find_named(system.interlock_constraints, name);
}

tarq_flow_constraint* TARQ_find_flow_constraint(const tarq_sys& system, std::string_view name) {
  return TARQ_find_named(system.flow_constraints, name);
}

tarq_interlock_constraint* TARQ_interlock_constraint_create(tarq_sys& system, std::string_view name) {
  return TARQ_find_or_create_named(system, system.interlock_constraints, name);
}

tarq_flow_constraint* TARQ_flow_constraint_create(tarq_sys& system, std::string_view name) {
  return TARQ_find_or_create_named(system, system.flow_constraints, name);
}

const TunnelNetwork* TARQ_interlock_network(const tarq_interlock_constraint& constraint) {
  if (constraint.first_group.empty()) return nullptr;
  const TunnelNetwork* network = constraint.first_group.front()->network;
  const auto in_network = [&](const tarq_tunnel* tunnel) { return tunnel->network == network; };
  // An empty second group passes all_of, so a network can come back with nothing in that group;
  // callers that need its first tunnel must test for it. When the first tunnel has no network the
  // result is null even if all the others match it.
  const bool within = std::all_of(constraint.first_group.begin(), constraint.first_group.end(), in_network) &&
                      std::all_of(constraint.second_group.begin(), constraint.second_group.end(), in_network);
  return within ? network : nullptr;
}
