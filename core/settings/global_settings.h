// tarq_global_settings: every setting of a run, the object "global_settings"
// of type "global_settings". The system object creates and owns exactly one.
//
// The solver plug-in is built from this same declaration and reads and writes
// members directly (iteration counts, run mode, finished flag, scaling retry,
// solver parameters, file names), so the member order is part of the
// interface: never move, insert or remove a member without rebuilding both
// deliverables. The defaults live in the settings table (global_settings_table.cpp),
// one row per member in declaration order; the constructor applies them.
//
// An integer flag of -1 lets the matching attribute of each object decide; a
// gap or thread setting of -1 leaves the solver's own default; 1e40 marks a
// value as not given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/core_object.h"

class TimeSeries;
class XY;
class tarq_sys;

inline constexpr int64_t kDefaultMaxTimeSteps = 10'000'000;

class tarq_global_settings : public CoreObject {
 public:
  // Named "global_settings", every member at its default.
  tarq_global_settings();
  ~tarq_global_settings() override;

  std::string_view type_name() const override { return "global_settings"; }
  bool connect(ObjectRelation& /*relation*/) override { return false; }

  // clang-format off
  int                         id{};
  int                         max_iter{};
  int                         full_iter{};
  int                         finished{};
  double                      accuracy{};
  int                         plant_code{};
  int                         ramp_code{};
  int                         tuning_code{};
  int                         tuning_mode{};
  int                         run_test{};
  int                         use_heuristic_basis{};
  int                         head_optimize{};
  int                         head_optimize_junction{};
  int                         load_penalty_flag{};
  int                         rsv_penalty_flag{};
  int                         volume_ramp_penalty_flag{};
  int                         production_ramp_penalty_flag{};
  int                         level_ramp_penalty_flag{};
  int                         power_limit_penalty_flag{};
  int                         plant_min_q_penalty_flag{};
  int                         plant_min_p_penalty_flag{};
  int                         plant_max_q_penalty_flag{};
  int                         plant_max_p_penalty_flag{};
  int                         gate_min_q_penalty_flag{};
  int                         gate_max_q_penalty_flag{};
  int                         print_loss{};
  int                         nodelog{};
  int                         cont_if_feas{};
  int                         print_result{};
  double                      load_penalty_cost{};
  double                      rsv_penalty_cost{};
  double                      volume_ramp_penalty_cost{};
  double                      level_ramp_penalty_cost{};
  double                      production_ramp_penalty_cost{};
  double                      plant_discharge_ramp_penalty_cost{};
  double                      plant_soft_p_penalty{};
  double                      plant_soft_q_penalty{};
  std::vector<double>         rsv_ind_penalty{};
  std::vector<double>         rsv_end_penalty_up{};
  std::vector<double>         rsv_end_penalty_down{};
  double                      power_limit_penalty_cost{};
  double                      plant_sched_penalty_cost_up{};
  double                      plant_sched_penalty_cost_down{};
  double                      gen_discharge_sched_penalty_cost_up{};
  double                      gen_discharge_sched_penalty_cost_down{};
  double                      pump_sched_penalty_cost_up{};
  double                      pump_sched_penalty_cost_down{};
  double                      rsv_period_limit_penalty_cost{};
  double                      plant_soft_consumption_penalty_cost{};
  double                      plant_soft_upflow_penalty_cost{};
  int                         plant_min_consumption_penalty_flag{};
  int                         plant_max_consumption_penalty_flag{};
  int                         plant_min_upflow_penalty_flag{};
  int                         plant_max_upflow_penalty_flag{};
  std::string                 solver_algorithm{};
  std::string                 solver_log_name{};
  std::string                 tarq_log_name{};
  std::string                 tarq_yaml_log_name{};
  std::string                 minimal_infeasible_problem_file{};
  int                         tarq_xmllog{};
  std::string                 model_file_name{};
  double                      timelimit{};
  double                      mipgap_rel{};
  double                      mipgap_abs{};
  double                      mip_progress{};
  double                      mip_progress_time{};
  double                      inteps{};
  double                      tune_epsilon{};
  std::string                 input_basis_name{};
  std::string                 output_basis_name{};
  std::unique_ptr<TimeSeries> time_resolution{};
  std::string                 start_time{};
  std::string                 end_time{};
  int                         bypass_segments{};
  int                         gate_segments{};
  int                         overflow_segments{};
  double                      bypass_cost{};
  double                      gate_cost{};
  double                      overflow_cost{};
  double                      overflow_cost_time_factor{};
  double                      bypass_maxcap{};
  double                      gate_maxcap{};
  double                      overflow_maxcap{};
  double                      reserve_penalty{};
  int                         n_seg_up{};
  int                         n_seg_down{};
  int                         n_mip_seg_up{};
  int                         n_mip_seg_down{};
  int                         dyn_pq_seg_flag{};
  int                         dyn_mip_pq_seg_flag{};
  int                         build_original_pq_curves_by_discharge_limits{};
  int                         pq_upper_convex_flag{};
  int                         pq_lower_convex_flag{};
  int                         save_pq_curves{};
  int                         print_original_pq_curves{};
  int                         print_convex_pq_curves{};
  int                         print_final_pq_curves{};
  std::string                 pq_curves_name{};
  int                         simple_pq_recovery{};
  int                         build_pq_curve_eff_order{};
  int                         save_case_next_flag{};
  std::string                 save_case_next_name{};
  double                      default_water_value{};
  std::string                 time_delay_unit{};
  std::string                 extra_file_name{};
  std::string                 model_name_suffix{};
  int                         gate_ramp_penalty_flag{};
  double                      gate_ramp_penalty_cost{};
  int                         universal_mip{};
  int                         universal_overflow_mip{};
  int                         universal_river_mip{};
  int                         linear_startup{};
  int                         universal_affinity_flag{};
  int                         plant_schedule_penalty_flag{};
  int                         gen_discharge_schedule_penalty_flag{};
  int                         pump_schedule_penalty_flag{};
  double                      gravity{};
  int                         dyn_flex_mip_steps{};
  int                         max_num_threads{};
  int                         parallelmode{};
  int                         scalemode{};
  int                         scalecount{};
  int                         solve_again{};
  double                      gate_ramp_cost{};
  int                         merge_blocks{};
  double                      headopt_feedback_factor{};
  double                      gen_reserve_min_free_cap_factor{};
  double                      reserve_group_penalty_cost{};
  double                      discharge_group_penalty_cost{};
  double                      reserve_group_slack_cost{};
  int                         bypass_loss{};
  double                      fcr_n_band{};
  double                      fcr_d_band{};
  int                         delay_valuation_mode{};
  double                      gen_turn_off_limit{};
  double                      pump_turn_off_limit{};
  double                      slack_coeff{};
  double                      reserve_schedule_penalty_cost{};
  double                      gen_reserve_commitment_cost{};
  double                      gen_reserve_switch_cost{};
  double                      gen_reserve_ramping_cost{};
  double                      pump_reserve_ramping_cost{};
  double                      fcr_n_ramping_cost{};
  double                      fcr_d_ramping_cost{};
  double                      frr_ramping_cost{};
  double                      rr_ramping_cost{};
  double                      reserve_contribution_cost{};
  double                      common_decision_penalty{};
  int                         power_head_optimization{};
  int                         fcr_n_equality_flag{};
  int                         print_optimized_startup_costs{};
  int                         get_duals_from_mip{};
  int                         bid_aggregation_level{};
  int                         add_universal_penalty_vars{};
  int                         fractional_start_perturbation{};
  int                         min_lp_info{};
  int                         use_xml_system_name{};
  int                         ownership_scaling{};
  int                         stop_cost_from_start_cost{};
  int                         bp_mode{};
  int                         bp_min_points{};
  int                         bp_print_discharge{};
  int                         bp_ref_mc_from_market{};
  int                         prod_from_ref_prod{};
  int                         print_sim_inflow{};
  int                         sim_gen_schedule_correction{};
  int                         pump_head_optimization{};
  int                         dynamic_junction_loss{};
  int                         overflow_cut_description{};
  int                         plant_unbalance_recommit{};
  int                         prefer_start_vol{};
  int                         create_cuts{};
  double                      droop_discretization_limit{};
  double                      droop_cost_exponent{};
  double                      droop_ref_value{};
  int                         rr_up_schedule_slack_flag{};
  int                         bp_bid_matrix_points{};
  double                      ramp_scale_factor{};
  double                      river_flow_penalty_cost{};
  double                      river_flow_schedule_penalty_cost{};
  int                         bp_no_vertical_step{};
  int                         recommit{};
  double                      rsv_hard_limit_penalty_cost{};
  double                      fcr_n_up_activation_factor{};
  double                      fcr_n_down_activation_factor{};
  double                      fcr_d_up_activation_factor{};
  double                      fcr_d_down_activation_factor{};
  double                      frr_up_activation_factor{};
  double                      frr_down_activation_factor{};
  double                      rr_up_activation_factor{};
  double                      rr_down_activation_factor{};
  double                      fcr_n_up_activation_time{};
  double                      fcr_n_down_activation_time{};
  double                      fcr_d_up_activation_time{};
  double                      fcr_d_down_activation_time{};
  double                      frr_up_activation_time{};
  double                      frr_down_activation_time{};
  double                      rr_up_activation_time{};
  double                      rr_down_activation_time{};
  double                      fcr_n_up_activation_penalty_cost{};
  double                      fcr_n_down_activation_penalty_cost{};
  double                      fcr_d_up_activation_penalty_cost{};
  double                      fcr_d_down_activation_penalty_cost{};
  double                      frr_up_activation_penalty_cost{};
  double                      frr_down_activation_penalty_cost{};
  double                      rr_up_activation_penalty_cost{};
  double                      rr_down_activation_penalty_cost{};
  double                      reserve_tactical_activation_cost_scaling{};
  double                      river_big_m_factor{};
  double                      droop_cost{};
  int                         rr_down_stop_mip{};
  int                         rr_up_stop_mip{};
  std::string                 plant_max_prod_reserve_strategy{};
  std::string                 plant_min_prod_reserve_strategy{};
  int                         disable_rsv_penalties{};
  int                         binary_reserve_limits{};
  int                         universal_strict_pq_uploading{};
  int                         use_armadillo_solver{};
  std::unique_ptr<XY>         cplex_int_params{};
  std::unique_ptr<XY>         cplex_double_params{};
  int                         check_lp{};
  // clang-format on

  // The most steps a time axis may have. Not one of the registered members
  // above: a host that plans a longer axis raises it before setting the
  // horizon. Without a bound a mistyped year (224 for 2024) gives centuries
  // of steps whose memory is taken before anything is reported.
  int64_t max_time_steps = kDefaultMaxTimeSteps;
  // The optimisation's id, written by the section form of the model writer
  // ("save case"); no reader stores it. Not a registered member either.
  int optimization_id = 0;
};

// How a member is reached as an attribute of "global_settings".
enum class SettingAccess : int { kNotRegistered = -1, kInternal = 0, kInput = 1, kOutput = 2 };

// One row of the settings table: a member, how it is registered and its
// default (numeric members take `number`, text members `text`; the others
// start empty).
struct GlobalSettingField {
  using S = tarq_global_settings;
  using Member = std::variant<int S::*, double S::*, std::string S::*, std::vector<double> S::*,
                              std::unique_ptr<TimeSeries> S::*, std::unique_ptr<XY> S::*>;
  std::string_view name;
  Member member;
  SettingAccess access;
  double number;
  std::string_view text;
};

// Every member of tarq_global_settings, in declaration order.
std::span<const GlobalSettingField> TARQ_global_setting_fields();

// The row of a member by its name; null when there is none.
const GlobalSettingField* TARQ_find_global_setting(std::string_view name);

// Per-reservoir penalty vectors. A vector is empty until a value is set; then
// it holds one value per reservoir (index in the reservoir table), 1e40 where
// none was given. Every reader and writer goes through these functions, which
// keep the vector in step with reservoirs added after the first value.
enum class ReservoirPenalty { kIndividual, kEndUp, kEndDown };

// The value of reservoir `index`; 1e40 when none was set (also for an index
// outside the vector, a negative one or a system without settings).
double TARQ_reservoir_penalty(const tarq_sys* sys, ReservoirPenalty which, int index);
// Grows the vector to the current reservoir count, filling with 1e40; an
// empty vector becomes a full one. Returns the vector's size.
int TARQ_fill_reservoir_penalties(tarq_sys* sys, ReservoirPenalty which);
// Fills as above, then stores the value of reservoir `index`. Returns false,
// changing nothing, for an index outside 0..reservoir count - 1.
bool TARQ_set_reservoir_penalty(tarq_sys* sys, ReservoirPenalty which, int index, double value);
// What the model writer writes: empty while no value was set, else exactly
// one value per current reservoir.
std::vector<double> TARQ_reservoir_penalty_values(const tarq_sys* sys, ReservoirPenalty which);
