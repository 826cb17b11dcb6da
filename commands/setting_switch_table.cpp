// The rows of the switch commands, grouped by the shape of the switch.
#include "commands/setting_switch_table.h"

#include "api/tarq_lib_system.h"
#include "commands/option_codes.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"

namespace {

using S = tarq_global_settings;
using Sys = tarq_sys;
using Lib = tarq_lib_system;
namespace O = option_code;


// clang-format off
constexpr OnOffSwitchRow kOnOff[] = {
    {1055, &S::universal_affinity_flag},                          // set universal_affinity
    {1076, &S::bypass_loss},                                      // set bypass_loss
    {1100, &S::power_head_optimization},                          // set power_head_optimization
    {1101, &S::fcr_n_equality_flag},                              // set fcr_n_equality_flag
    {1102, &S::use_xml_system_name},                              // set xml_system_name
    {1110, &S::get_duals_from_mip},                               // set duals_from_mip
    {1113, &S::add_universal_penalty_vars},                       // set safe_mode
    {1114, &S::ownership_scaling},                                // set ownership_scaling
    {1115, &S::stop_cost_from_start_cost},                        // set stop_cost_from_start_cost
    {1117, &S::fractional_start_perturbation},                    // (decoder definitions only)
    {1122, &S::simple_pq_recovery},                               // set simple_pq_recovery
    {1126, &S::pump_head_optimization},                           // set pump_head_optimization
    {1128, &S::dynamic_junction_loss},                            // set dyn_juncloss
    {1129, &S::save_pq_curves},                                   // save pq_curves
    {1131, &S::overflow_cut_description},                         // set overflow_cut_description
    {1132, &S::plant_unbalance_recommit},                         // set plant_unbalance_recommit
    {1134, &Sys::mip_progress_log},                               // set mip_progress_log
    {1138, &S::build_original_pq_curves_by_discharge_limits},     // set build_original_pq_curves_by_discharge_limits
    {1141, &S::rr_up_schedule_slack_flag},                        // set rr_up_schedule_slack_flag
    {1148, &S::recommit},                                         // set recommit
};

// TARQ_cmd_setting_switches looks here only after the on/off table has no row for the command, so
// an id listed in both would get the on/off action, which never writes -1. three_way tests /on
// before /off, so both together give 1. For 1044, /on stores 1 in universal_mip, /off stores 0,
// and /not_set stores -1 because neither of the two was given. The third value needs a target that
// can hold it: a bool member would turn -1 into true, the same as /on, while a numeric settings
// member keeps it.
constexpr ThreeWaySwitchRow kThreeWay[] = {
    {1044, &S::universal_mip},                                    // set universal_mip
    {1139, &S::universal_overflow_mip},                           // set universal_overflow_mip
    {1157, &S::universal_river_mip},                              // set universal_river_mip
};

// choose takes the first row whose option was given, then writes every row of the command with
// that same option and ignores other options. With /incr and /on both given to 1053, kIncr comes
// first, so dyn_pq_seg_flag becomes 1 and dyn_mip_pq_seg_flag stays as it was. A setting without a
// row for the chosen option keeps its earlier value: 1082 with /off clears tuning_code but leaves
// tuning_mode and tune_epsilon. The number is tried first and the text only when that write fails,
// so the 0 in a row with a string target is never stored.
constexpr SwitchChoiceRow kChoices[] = {
    // set ramping
    {1009, O::kOn,                 &S::ramp_code,                              1, ""},
    {1009, O::kOff,                &S::ramp_code,                             -1, ""},
    {1009, O::kRequest,            &S::ramp_code,                              0, ""},
    // set test
    {1013, O::kOff,                &S::run_test,                               0, ""},
    {1013, O::kNone,               &S::run_test,                               1, ""},
    // set optbasis
    {1018, O::kOff,                &S::use_heuristic_basis,                    0, ""},
    {1018, O::kNone,               &S::use_heuristic_basis,                    1, ""},
    // set contiffeassol
    {1039, O::kContinue,           &S::cont_if_feas,                           1, ""},
    {1039, O::kNone,               &S::cont_if_feas,                           0, ""},
    // set newgate
    {1050, O::kOn,                 &Sys::old_gate_format,                      0, ""},
    {1050, O::kOff,                &Sys::old_gate_format,                      1, ""},
    // set dyn_seg
    {1053, O::kIncr,               &S::dyn_pq_seg_flag,                        1, ""},
    {1053, O::kMip,                &S::dyn_mip_pq_seg_flag,                    1, ""},
    {1053, O::kOn,                 &S::dyn_pq_seg_flag,                        1, ""},
    {1053, O::kOn,                 &S::dyn_mip_pq_seg_flag,                    1, ""},
    // set parallel_mode
    {1064, O::kOpportunistic,      &S::parallelmode,                          -1, ""},
    {1064, O::kAuto,               &S::parallelmode,                           0, ""},
    {1064, O::kDeterministic,      &S::parallelmode,                           1, ""},
    // set merge; "stop" is not registered for it, only definition files give it
    {1072, O::kOn,                 &S::merge_blocks,                           1, ""},
    {1072, O::kOff,                &S::merge_blocks,                           0, ""},
    {1072, O::kStop,               &S::merge_blocks,                           2, ""},
    // set scale_mode
    {1075, O::kNoScale,            &S::scalemode,                             -1, ""},
    {1075, O::kDefault,            &S::scalemode,                              0, ""},
    {1075, O::kAggressive,         &S::scalemode,                              1, ""},
    // set delay_valuation
    {1079, O::kDefault,            &S::delay_valuation_mode,                   0, ""},
    {1079, O::kMiddle,             &S::delay_valuation_mode,                   1, ""},
    // set tuning
    {1082, O::kOn,                 &S::tuning_code,                            1, ""},
    {1082, O::kOff,                &S::tuning_code,                            0, ""},
    {1082, O::kWeak,               &S::tuning_code,                            1, ""},
    {1082, O::kWeak,               &S::tuning_mode,                           -1, ""},
    {1082, O::kWeak,               &S::tune_epsilon,                   kValueNotGiven, ""},
    {1082, O::kDefault,            &S::tuning_code,                            1, ""},
    {1082, O::kDefault,            &S::tuning_mode,                            0, ""},
    {1082, O::kDefault,            &S::tune_epsilon,                   kValueNotGiven, ""},
    {1082, O::kAggressive,         &S::tuning_code,                            1, ""},
    {1082, O::kAggressive,         &S::tuning_mode,                            1, ""},
    {1082, O::kAggressive,         &S::tune_epsilon,                   kValueNotGiven, ""},
    // set startup_cost_printout
    {1104, O::kOptimized,          &S::print_optimized_startup_costs,          1, ""},
    {1104, O::kDefault,            &S::print_optimized_startup_costs,          0, ""},
    // set linear_startup
    {1108, O::kOn,                 &S::linear_startup,                         1, ""},
    {1108, O::kOff,                &S::linear_startup,                         0, ""},
    {1108, O::kNotSet,             &S::linear_startup,                        -1, ""},
    // set bid_aggregation_level
    {1111, O::kSystem,             &S::bid_aggregation_level,                  0, ""},
    {1111, O::kPlant,              &S::bid_aggregation_level,                  1, ""},
    {1111, O::kNotSet,             &S::bid_aggregation_level,                 -1, ""},
    // set plant_uploading
    {1123, O::kLp,                 &S::build_pq_curve_eff_order,               1, ""},
    // set lp_info
    {1124, O::kMin,                &S::min_lp_info,                            1, ""},
    // set sim_schedule_correction
    {1125, O::kGen,                &S::sim_gen_schedule_correction,            1, ""},
    // set initial_reservoir
    {1133, O::kVolume,             &S::prefer_start_vol,                       1, ""},
    {1133, O::kHead,               &S::prefer_start_vol,                       0, ""},
    // set plant_max_prod_reserve_strategy
    {1158, O::kOff,                &S::plant_max_prod_reserve_strategy,        0, "OFF"},
    {1158, O::kAll,                &S::plant_max_prod_reserve_strategy,        0, "ALL"},
    {1158, O::kAvailable,          &S::plant_max_prod_reserve_strategy,        0, "AVAILABLE"},
    {1158, O::kSpinning,           &S::plant_max_prod_reserve_strategy,        0, "SPINNING"},
    // set plant_min_prod_reserve_strategy
    {1159, O::kOff,                &S::plant_min_prod_reserve_strategy,        0, "OFF"},
    {1159, O::kSpinning,           &S::plant_min_prod_reserve_strategy,        0, "SPINNING"},
    // set universal_strict_pq_uploading
    {1160, O::kOff,                &S::universal_strict_pq_uploading,          0, ""},
    {1160, O::kOn,                 &S::universal_strict_pq_uploading,          1, ""},
    {1160, O::kNotSet,             &S::universal_strict_pq_uploading,         -1, ""},
    // activate online_optimization
    {1161, O::kOff,                &Lib::online_optimization,                  0, ""},
    {1161, O::kOn,                 &Lib::online_optimization,                  1, ""},
    // set method; both barrier options name the same algorithm
    {1010, O::kPrimal,             &S::solver_algorithm,                       0, "PRIMAL"},
    {1010, O::kDual,               &S::solver_algorithm,                       0, "DUAL"},
    {1010, O::kBaropt,             &S::solver_algorithm,                       0, "BARRIER"},
    {1010, O::kHybbaropt,          &S::solver_algorithm,                       0, "BARRIER"},
    {1010, O::kNetprimal,          &S::solver_algorithm,                       0, "NETPRIMAL"},
    {1010, O::kNetdual,            &S::solver_algorithm,                       0, "NETDUAL"},
    {1010, O::kConcurrentLp,       &S::solver_algorithm,                       0, "CONCURRENT"},
    // commands without options
    {1037, O::kNone,               &S::print_loss,                             1, ""},  // save tunnelloss
    {1041, O::kNone,               &S::print_result,                           1, ""},  // print result
    {1118, O::kNone,               &S::prod_from_ref_prod,                     1, ""},  // set prod_from_ref_prod
};

// clang-format on

}  // namespace

// This table is asked first, so an id listed here never reaches the other two. The span may be
// passed as a temporary and a pointer to one of its rows used afterwards, as the dispatcher does,
// because the rows lie in a constant array that lasts as long as the program. on_off tests /on
// before /off, so a command given both writes 1. The targets may mix owners: 1134 with /off alone
// writes 0 to mip_progress_log in the system object, while 1132 beside it writes to the settings
// object.
std::span<const OnOffSwitchRow> on_off_switch_rows() { return kOnOff; }
// Whether a command belongs here or in the on/off table depends on what it must do when neither
// /on nor /off is given: on_off leaves the setting alone, three_way overwrites it. After 1157 with
// /on, universal_river_mip holds 1; a later 1157 with /not_set puts it back to -1, which an on/off
// row could not do. A row names a member and not an object, so the same table serves every system:
// the owner is looked up from call.system at the moment the value is written.
std::span<const ThreeWaySwitchRow> three_way_switch_rows() { return kThreeWay; }
// choice_rows_of cuts one command's rows out of this span, from the first row with the id up to
// the next row with another id. A row placed apart from its command's block is therefore never
// seen, while the blocks themselves may stand in any order, as 1010 after 1161 shows. For 1010 it
// gets seven rows; with /dual the number write fails on the string member and "DUAL" is stored. An
// id without rows gives an empty span and nothing is written. No range check follows, so a new
// row's number must already suit its setting.
std::span<const SwitchChoiceRow> switch_choice_rows() { return kChoices; }
