// Finding and making the constraints laid over tunnels by name: interlock
// constraints and flow constraints, each kept in its own list of the system
// object in creation order.
#pragma once

#include <string_view>

class tarq_flow_constraint;
class tarq_interlock_constraint;
class tarq_sys;
struct TunnelNetwork;

// The constraint of exactly that name in its list, or null.
tarq_interlock_constraint* TARQ_find_interlock_constraint(const tarq_sys& system, std::string_view name);
tarq_flow_constraint* TARQ_find_flow_constraint(const tarq_sys& system, std::string_view name);

// The constraint of that name when there is one; else a new one with index =
// the list's length and nothing else set, filed with the system's handle (when
// it has one) and appended to the list. Filing throws TarqCoreException when
// the handle already holds an object of that type and name; then nothing is
// appended.
tarq_interlock_constraint* TARQ_interlock_constraint_create(tarq_sys& system, std::string_view name);
tarq_flow_constraint* TARQ_flow_constraint_create(tarq_sys& system, std::string_view name);

// The network an interlock constraint acts in: that of the first tunnel of its
// first group, when that group is not empty and every tunnel of both groups
// lies in it; else null, and the constraint plays no part in the states of
// any network nor in the program.
const TunnelNetwork* TARQ_interlock_network(const tarq_interlock_constraint& constraint);
