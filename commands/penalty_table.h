// The penalty commands ("penalty flag", "penalty cost") and the reserve cost
// commands ("set reserve_ramping_cost" and the three reserve-activation
// commands): which settings each combination of options sets.
#pragma once

#include <array>
#include <cstdint>
#include <span>

class tarq_global_settings;

using PenaltyFlag = int tarq_global_settings::*;
using PenaltyCost = double tarq_global_settings::*;

// "penalty flag": a flag set when both options are given (`with` kNone: when
// `option` is given). Rows apply in table order, each on its own.
struct PenaltyFlagRow {
  int32_t option;
  int32_t with;
  PenaltyFlag flag;
};

// "penalty cost": the first case option given (in table order) selects its
// rows; a row whose `with` is not kNone applies only with that option too. A
// null cost refuses the command with pending message 1406.
struct PenaltyCostRow {
  int32_t option;
  int32_t with;
  PenaltyCost cost;
};

// "set reserve_ramping_cost": the cost of the first reserve type given.
struct ReserveRampingCostRow {
  int32_t option;
  PenaltyCost cost;
};

// A reserve-activation command and its eight settings, one per reserve type
// (/fcr_n, /fcr_d, /frr, /rr) and direction: fcr_n up, fcr_n down, fcr_d up,
// fcr_d down, frr up, frr down, rr up, rr down.
struct ReserveActivationRow {
  int32_t id;
  std::array<PenaltyCost, 8> costs;
};

// The reserve types of the activation commands in test order; type i owns
// entries 2i (up) and 2i + 1 (down) of a row's costs.
std::span<const int32_t> reserve_type_options();

std::span<const PenaltyFlag> penalty_flags_of_all();
std::span<const PenaltyFlagRow> penalty_flag_rows();
std::span<const PenaltyCostRow> penalty_cost_rows();
std::span<const ReserveRampingCostRow> reserve_ramping_cost_rows();
// The costs "set reserve_ramping_cost" sets without a reserve type.
std::span<const PenaltyCost> reserve_ramping_costs_of_all();
std::span<const ReserveActivationRow> reserve_activation_rows();
