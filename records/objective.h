// TARQ_OBJECTIVE: the cost and penalty results of a run, the object
// "average_objective" of the system object and one object per scenario.
// The sums are plain members; the values, costs and penalties they are made
// of live in one block of component values whose element order is public
// (each element is an attribute of the objective). The accounting that fills
// them comes with the optimisation.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/core_object.h"
#include "core/values/time_series.h"

class TARQ_OBJECTIVE : public CoreObject {
 public:
  explicit TARQ_OBJECTIVE(std::string object_name) : CoreObject(std::move(object_name)) {}

  std::string_view type_name() const override { return "objective"; }
  bool connect(ObjectRelation& /*relation*/) override { return false; }

  std::string solver_status = "Not set";
  int times_of_wrong_pq_uploading = 0;
  double physical_spill_volume = 0.0;
  double nonphysical_spill_volume = 0.0;
  double grand_total = 0.0;
  double total = 0.0;
  double sum_penalties = 0.0;
  double minor_penalties = 0.0;
  double major_penalties = 0.0;
  double sum_ramping_penalty = 0.0;
  double rsv_end_value_relative = 0.0;

  // Value, cost and penalty parts and simulated results, element 0
  // "rsv_end_value" to element 92 "sim_rsv_penalty", in the catalogue's order.
  static constexpr std::size_t kComponentCount = 93;
  std::array<double, kComponentCount> component_values{};

  // Not an attribute: per time step (one row per scenario) the costs and
  // penalties the objects' cost series hold; made by the first accounting.
  std::unique_ptr<TimeSeries> step_penalty_series;
};

// Names of the component values, element 0 first (the order is public: the
// objective's attributes reach the elements by position).
inline constexpr std::array<std::string_view, TARQ_OBJECTIVE::kComponentCount> kObjectiveComponentNames = {
    // 0-17: values and costs
    "rsv_end_value", "vow_in_transit", "market_sale_buy", "load_value", "reserve_sale_buy", "reserve_oblig_value",
    "contract_value", "startup_costs", "thermal_cost", "production_cost", "rsv_spill_vol_end_value",
    "sum_feeding_fee", "sum_discharge_fee", "reserve_allocation_cost", "incurred_droop_cost",
    "tunnel_gate_adjustment_cost", "tunnel_gate_iteration_deviation_cost", "reserve_ramping_cost",
    // 18-50: major penalties
    "rsv_end_penalty", "rsv_penalty", "rsv_hard_limit_penalty", "rsv_over_limit_penalty", "load_penalty",
    "group_time_period_penalty", "group_time_step_penalty", "plant_ramping_penalty", "rsv_ramping_penalty",
    "gate_ramping_penalty", "contract_ramping_penalty", "group_ramping_penalty", "discharge_group_penalty",
    "discharge_group_ramping_penalty", "discharge_group_average_discharge_penalty", "production_group_energy_penalty",
    "production_group_power_penalty", "common_decision_penalty", "bidding_penalty", "safe_mode_universal_penalty",
    "river_min_flow_penalty", "river_max_flow_penalty", "river_ramping_penalty", "river_flow_schedule_penalty",
    "level_rolling_ramping_penalty", "level_period_ramping_penalty", "discharge_rolling_ramping_penalty",
    "discharge_period_ramping_penalty", "rsv_nonseq_ramping_penalty", "rsv_amplitude_ramping_penalty",
    "river_gate_ramping_penalty", "rsv_dynamic_level_limit_penalty", "tunnel_flow_penalty",
    // 51-87: minor penalties and the spill splits
    "gate_ramping_cost", "gate_discharge_cost", "bypass_cost", "gate_spill_cost", "physical_spill_cost",
    "nonphysical_spill_cost", "creek_spill_cost", "creek_physical_spill_cost", "creek_nonphysical_spill_cost",
    "gate_slack_cost", "junction_slack_cost", "rsv_tactical_penalty", "plant_p_constr_penalty",
    "plant_q_constr_penalty", "gate_q_constr_penalty", "plant_schedule_penalty", "plant_rsv_q_limit_penalty",
    "gen_schedule_penalty", "pump_schedule_penalty", "reserve_violation_penalty", "reserve_slack_cost",
    "reserve_schedule_penalty", "rsv_peak_volume_penalty", "gate_peak_flow_penalty", "rsv_flood_volume_penalty",
    "river_peak_flow_penalty", "river_flow_penalty", "river_gate_adjustment_penalty", "wind_curtailment_cost",
    "solar_curtailment_cost", "plant_reserve_discharge_penalty", "plant_sum_reserve_penalty",
    "reserve_activation_penalty", "reserve_tactical_activation_penalty", "plant_reserve_strategy_penalty",
    "plant_consumption_penalty", "plant_upflow_penalty",
    // 88-92: simulated results
    "sim_grand_total", "sim_rsv_end_value", "sim_market_sale_buy", "sim_startup_costs", "sim_rsv_penalty",
};

// Position of a component value by name; kComponentCount for an unknown name.
constexpr std::size_t TARQ_objective_component_index(std::string_view name) {
  for (std::size_t k = 0; k < kObjectiveComponentNames.size(); ++k) {
    if (kObjectiveComponentNames[k] == name) return k;
  }
  return TARQ_OBJECTIVE::kComponentCount;
}

// A new objective object with the defaults above; nothing is registered.
std::unique_ptr<TARQ_OBJECTIVE> TARQ_make_objective(const char* object_name);
