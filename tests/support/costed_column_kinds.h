// Every LP column kind a builder gives a cost, with the objective component
// that counts what the program pays through it: the accounting's figures add
// up to the program's optimum only when each such kind is counted once. Most
// are summed from their columns; a few are counted from the plan (the end
// value, start and stop costs, fees, a group's ramping by its restriction).
#pragma once

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/core.h>

#include "core/tarq_sys.h"
#include "lp/lp_kinds.h"
#include "lp/lp_matrix.h"

namespace tarq_test {

// Finds costs in a solved program that the objective's figures miss. A constant table ties column
// kinds to an objective component and a way of counting, a lookup searches it by kind, and a scan
// of the last program's matrix sums cost times value for the kinds the lookup does not find. The
// scan asks only whether a kind has a row, so a wrong component name or way of counting does not
// change its result. The solution passed in must follow the matrix's column order, because cost,
// kind and value are read at the same index.
enum class CountedBy {
  kColumns,  // the scenario's columns of the kind (average only for the coupling kinds)
  kPlan,     // a figure computed from the plan or from the object the columns belong to
};

// An aggregate filled by position: the table's rows give kind, component and, where needed, the
// way of counting, so reordering the members would break the rows.
struct CostedColumnKind {
  int kind;
  // A view of a string literal, so it stays valid for the whole run. It is not a key: kinds 9 and
  // 10 both name "rsv_ramping_penalty".
  std::string_view component;
  // Rows that leave this out are counted from their columns, as {2, "rsv_end_penalty"} is; kind 4
  // states kPlan because its figure comes from the plan.
  CountedBy counted_by = CountedBy::kColumns;
};

// clang-format off
inline constexpr CostedColumnKind kCostedColumnKinds[] = {
    {2, "rsv_end_penalty"},               {3, "rsv_penalty"},                     {4, "rsv_end_value", CountedBy::kPlan},
    {5, "rsv_end_value", CountedBy::kPlan}, {6, "rsv_end_value", CountedBy::kPlan}, {7, "rsv_tactical_penalty"},
    {8, "vow_in_transit"},                {9, "rsv_ramping_penalty"},             {10, "rsv_ramping_penalty"},
    {12, "rsv_spill_vol_end_value"},      {13, "rsv_flood_volume_penalty"},       {14, "rsv_hard_limit_penalty"},
    {15, "rsv_hard_limit_penalty"},       {17, "rsv_peak_volume_penalty"},        {21, "level_rolling_ramping_penalty"},
    {22, "level_rolling_ramping_penalty"}, {25, "level_period_ramping_penalty"},  {28, "level_period_ramping_penalty"},
    {29, "rsv_nonseq_ramping_penalty"},   {30, "rsv_amplitude_ramping_penalty"},  {31, "rsv_dynamic_level_limit_penalty"},
    {32, "gate_discharge_cost"},          {33, "gate_spill_cost"},                {34, "gate_spill_cost"},
    {35, "gate_slack_cost"},              {36, "gate_q_constr_penalty"},          {37, "gate_ramping_cost"},
    {38, "gate_ramping_cost"},            {39, "bypass_cost"},                    {40, "gate_ramping_penalty"},
    {42, "gate_peak_flow_penalty"},       {44, "junction_slack_cost"},            {47, "junction_slack_cost"},
    {50, "tunnel_flow_penalty"},          {53, "tunnel_gate_adjustment_cost"},    {54, "tunnel_gate_adjustment_cost"},
    {59, "tunnel_gate_iteration_deviation_cost"}, {60, "creek_spill_cost"},
    {62, "plant_p_constr_penalty"},       {63, "plant_q_constr_penalty"},         {64, "production_cost"},
    {65, "plant_schedule_penalty"},       {70, "plant_ramping_penalty"},          {71, "plant_ramping_penalty"},
    {72, "plant_rsv_q_limit_penalty"},    {75, "discharge_rolling_ramping_penalty"}, {78, "discharge_rolling_ramping_penalty"},
    {80, "discharge_period_ramping_penalty"}, {83, "discharge_period_ramping_penalty"}, {86, "plant_reserve_strategy_penalty"},
    {87, "plant_reserve_strategy_penalty"}, {88, "production_cost"},              {90, "plant_consumption_penalty"},
    {91, "plant_upflow_penalty"},         {92, "production_cost"},                {94, "sum_feeding_fee", CountedBy::kPlan},
    {96, "startup_costs", CountedBy::kPlan}, {97, "startup_costs", CountedBy::kPlan}, {98, "startup_costs", CountedBy::kPlan},
    {99, "production_cost"},              {101, "gen_schedule_penalty"},          {103, "startup_costs"},
    {106, "production_cost"},             {108, "sum_feeding_fee", CountedBy::kPlan}, {110, "startup_costs", CountedBy::kPlan},
    {111, "startup_costs", CountedBy::kPlan}, {112, "startup_costs", CountedBy::kPlan}, {113, "pump_schedule_penalty"},
    {115, "reserve_allocation_cost"},     {116, "reserve_violation_penalty"},     {117, "reserve_allocation_cost"},
    {118, "reserve_allocation_cost"},     {123, "incurred_droop_cost"},           {124, "incurred_droop_cost"},
    {125, "reserve_ramping_cost"},        {126, "reserve_violation_penalty"},     {127, "reserve_ramping_cost"},
    {128, "reserve_allocation_cost"},     {129, "reserve_violation_penalty"},     {130, "reserve_allocation_cost"},
    {133, "incurred_droop_cost"},         {134, "incurred_droop_cost"},           {135, "reserve_schedule_penalty"},
    {136, "reserve_schedule_penalty"},    {137, "reserve_violation_penalty"},     {138, "reserve_slack_cost"},
    {139, "reserve_violation_penalty"},   {140, "reserve_schedule_penalty"},      {141, "plant_reserve_discharge_penalty"},
    {142, "plant_sum_reserve_penalty"},   {143, "reserve_activation_penalty"},    {144, "reserve_tactical_activation_penalty"},
    {146, "reserve_allocation_cost"},     {149, "market_sale_buy"},               {150, "market_sale_buy"},
    {151, "reserve_sale_buy"},            {152, "reserve_sale_buy"},              {153, "contract_value"},
    {155, "contract_ramping_penalty"},    {156, "thermal_cost"},                  {158, "thermal_cost"},
    {159, "thermal_cost"},                {160, "thermal_cost"},                  {163, "group_time_period_penalty"},
    {164, "group_time_step_penalty"},     {165, "group_ramping_penalty", CountedBy::kPlan}, {170, "discharge_group_penalty"},
    {172, "discharge_group_penalty"},     {173, "discharge_group_penalty"},       {174, "discharge_group_ramping_penalty"},
    {175, "discharge_group_average_discharge_penalty"}, {176, "production_group_energy_penalty"},
    {178, "production_group_power_penalty"}, {179, "rsv_penalty"},               {180, "rsv_penalty"},
    {181, "common_decision_penalty"},     {183, "bidding_penalty"},               {184, "safe_mode_universal_penalty"},
    {193, "vow_in_transit"},              {199, "river_min_flow_penalty"},        {200, "river_max_flow_penalty"},
    {201, "river_ramping_penalty"},       {202, "river_ramping_penalty"},         {204, "river_peak_flow_penalty"},
    {205, "river_flow_penalty"},          {206, "river_flow_penalty"},            {208, "river_flow_penalty"},
    {210, "river_gate_ramping_penalty"},  {211, "river_gate_adjustment_penalty"}, {212, "river_flow_schedule_penalty"},
    {215, "load_penalty"},                {223, "production_cost"},               {224, "production_cost"},
    {227, "wind_curtailment_cost"},       {229, "solar_curtailment_cost"},
};
// clang-format on

inline const CostedColumnKind* costed_column_kind(int kind) {
  // A linear search in which the first match wins, so a second row for the same kind would never
  // be reached. The pointer returned is to the constant table itself: it stays valid and the
  // caller does not own it.
  for (const CostedColumnKind& row : kCostedColumnKinds) {
    if (row.kind == kind) return &row;
  }
  // Null means the kind has no row, as for 11, where the table goes from 10 to 12.
  return nullptr;
}

// The column kinds of the system's last program that carry a cost no
// objective component counts, each with the cost x value it pays ("50 Tunnel
// flow penalty: 1200"); empty when every cost is counted.
inline std::vector<std::string> uncounted_cost_kinds(const tarq_sys& system, const std::vector<double>& x) {
  // Keyed by kind, so columns of one kind add up to a single figure and the result comes out in
  // ascending kind order.
  std::map<int, double> paid;
  // The system must already hold a matrix, since the pointer is followed without a test.
  const LpMatrix& matrix = *system.lp_matrix;
  // Stops at the shorter of the matrix and the solution: columns beyond the end of x are left out,
  // and an empty x gives an empty result.
  for (int c = 0; c < matrix.columns && static_cast<std::size_t>(c) < x.size(); ++c) {
    const double cost = matrix.costs[static_cast<std::size_t>(c)];
    const int kind = matrix.column_kinds[static_cast<std::size_t>(c)];
    // The test is on the cost, not on the amount paid. Two columns of an unlisted kind with cost 5
    // and values 0 and 2 give 0 + 10 = 10, and if both values were 0 the kind would still be
    // entered, with 0. So a missing row shows up even when the plan pays nothing through it.
    if (cost != 0.0 && costed_column_kind(kind) == nullptr) paid[kind] += cost * x[static_cast<std::size_t>(c)];
  }
  std::vector<std::string> uncounted;
  for (const auto& [kind, value] : paid) {
    const LpKindDescriptor* descriptor = lp_kind(true, kind);
    // A kind without a descriptor is still reported, with "?" for its text. Nine significant
    // digits are kept: 1200 prints as 1200 and 1234567.891 as 1234567.89.
    uncounted.push_back(fmt::format("{:d} {:s}: {:.9g}", kind, descriptor != nullptr ? descriptor->description : "?", value));
  }
  // Empty tells only that each scanned column with a cost has a row in the table, not that the
  // component's figure equals what the program pays.
  return uncounted;
}

}  // namespace tarq_test
