// Cut groups and cut inflow series of a system: creation by name, the
// preparation of every iteration (weekly inflows, price weights, adjusted
// right-hand sides, each made once when missing) and the end value of the
// last solution.
#pragma once

#include <string_view>

class cut_group;
class cut_inflow_series;
class tarq_sys;
struct LpBuildCall;

// The object of that name, or a new one registered with the system's handle
// (when it has one) and appended to its list.
cut_group* TARQ_cut_group_create(tarq_sys* system, std::string_view name);
cut_inflow_series* TARQ_cut_inflow_series_create(tarq_sys* system, std::string_view name);

// The preparation: weekly inflows of the inflow series, the price weights of
// every group (when no group has them yet) and the adjusted right-hand sides
// of every group that has none.
void TARQ_cut_groups_prepare(tarq_sys* system);
// Whether the groups have their price weights.
bool TARQ_cut_groups_weighted(const tarq_sys* system);
// The binding values at the end volumes and the expected end value of every
// group.
void TARQ_cut_groups_end_value(tarq_sys* system);

// The step of every iteration: the preparation, then the end value of the
// last solution.
int TARQ_cut_groups_iteration(const LpBuildCall& call);

// The hour-weighted mean of the first energy market's "sale_price" over the
// last steps up to a week (168 hours) or the whole horizon when shorter; 0
// without an energy market.
double TARQ_last_week_average_price(const tarq_sys* system, int s);
