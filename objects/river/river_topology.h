// Where a river leads, its limits and gate state at a step, and the order in
// which rivers are visited from the top of a watercourse.
#pragma once

#include <vector>

class tarq_reservoir;
class tarq_river;
class tarq_sys;

// The reservoir the river ends in, else the one its downstream river ends
// in, and so on along the chain; null when the chain ends without one (or
// closes on itself).
tarq_reservoir* river_downstream_reservoir(const tarq_river& river);
// The maximum flow at (t, s): with a `max_flow` series its value, and
// whether its flag is on; else with `max_flow_const` given the constant and
// true; else 1e40 and false.
bool river_max_flow_at(const tarq_river& river, int t, int s, double& value);
// True when the river has a `gate_opening_curve` that no
// `gate_opening_schedule` value fixes at (t, s).
bool river_gate_is_optimizable(const tarq_river& river, int t, int s);
// Every river after all rivers flowing into it: the sources (rivers without
// upstream rivers) in list order, then the rivers down each source's chain
// as soon as all their upstream rivers are placed. Rivers on a closed loop
// are left out.
std::vector<tarq_river*> TARQ_rivers_upstream_first(const tarq_sys* system);
