// The rows of the value commands.
#include "commands/setting_value_table.h"

#include "commands/option_codes.h"
#include "core/settings/global_settings.h"
#include "core/settings/simulator_state.h"
#include "core/tarq_sys.h"

namespace {

using S = tarq_global_settings;
using Sys = tarq_sys;
using Sim = SimulatorState;
using V = ValueConversion;
namespace O = option_code;

constexpr double kNo = kNoValue;

// clang-format off
// {id, conversion, target, start value, value without a word[, word
// required]}: a row with no value for a missing word refuses the command
// without one. The values each target takes are its setting's range.
constexpr NumericValueRow kNumeric[] = {
    {1027, V::kDouble,          &S::timelimit,                                 kNo,   900},      // set timelimit
    {1038, V::kInteger,         &S::nodelog,                                   kNo,   100},      // set nodelog
    {1046, V::kDouble,          &S::inteps,                                    kNo,   0.00001},  // set inteps
    {1083, V::kDouble,          &S::tune_epsilon,                              kNo,   0.00001},  // (decoder definitions only)
    {1063, V::kInteger,         &S::max_num_threads,                           kNo,   kNo},      // set max_num_threads
    {1084, V::kDouble,          &S::gen_turn_off_limit,                        kNo,   kNo},      // set gen_turn_off_limit
    {1040, V::kSingle,          &S::default_water_value,                       kNo,   kNo},      // set water_value
    {1058, V::kDouble,          &S::gravity,                                   kNo,   kNo},      // set gravity
    {1061, V::kIntegerWithBase, &S::dyn_flex_mip_steps,                        -1,    -1},       // set dyn_flex_mip
    {1073, V::kDouble,          &S::headopt_feedback_factor,                   kNo,   kNo},      // set headopt_feedback
    {1074, V::kDouble,          &S::gen_reserve_min_free_cap_factor,           kNo,   kNo},      // set reserve_min_capacity
    {1077, V::kDouble,          &S::fcr_n_band,                                kNo,   kNo},      // set fcr_n_band
    {1078, V::kDouble,          &S::fcr_d_band,                                kNo,   kNo},      // set fcr_d_band
    {1090, V::kDouble,          &Sim::internal_step,                           kNo,   kNo, true},   // set simtimestep
    {1092, V::kDouble,          &Sys::old_market_price_factor,                 kNo,   kNo},      // (decoder definitions only)
    {1093, V::kDouble,          &S::reserve_schedule_penalty_cost,             kNo,   kNo},      // set reserve_schedule_penalty_cost
    {1094, V::kDouble,          &S::gen_reserve_commitment_cost,               kNo,   kNo},      // (decoder definitions only)
    {1095, V::kDouble,          &S::gen_reserve_switch_cost,                   kNo,   kNo},      // (decoder definitions only)
    {1103, V::kDouble,          &S::reserve_group_slack_cost,                  kNo,   kNo},      // set reserve_slack_cost
    {1105, V::kDouble,          &S::reserve_group_penalty_cost,                kNo,   kNo},      // set reserve_penalty_cost
    {1119, V::kDouble,          &S::bp_min_points,                             kNo,   kNo},      // (decoder definitions only)
    {1120, V::kDouble,          &S::reserve_contribution_cost,                 kNo,   kNo},      // (decoder definitions only)
    {1136, V::kDouble,          &S::pump_turn_off_limit,                       kNo,   kNo},      // set pump_turn_off_limit
    {1142, V::kDouble,          &S::droop_cost_exponent,                       -1.0,  kNo},      // set droop_cost_exponent
    {1143, V::kDouble,          &S::droop_ref_value,                           -1.0,  kNo},      // set droop_ref_value
    {1147, V::kDouble,          &S::ramp_scale_factor,                         1.0,   kNo},      // set ramp_scale_factor
    {1149, V::kDouble,          &S::rsv_hard_limit_penalty_cost,               0.0,   kNo},      // set rsv_hard_limit_penalty_cost
    {1154, V::kDouble,          &S::reserve_tactical_activation_cost_scaling,  kNo,   kNo},      // set reserve_tactical_activation_cost_scaling
};

// {id, target, emptied without a word (else refused)}
// The time units a delay may be given in, by their unit names.
constexpr std::string_view kTimeDelayUnits[] = {"MINUTE", "HOUR", "TIME_STEP_LENGTH"};

constexpr TextValueRow kText[] = {
    {1019, &S::input_basis_name,    true},   // read optbasis
    {1020, &S::output_basis_name,   true},   // save optbasis
    {1042, &S::time_delay_unit,     false, kTimeDelayUnits},  // set time_delay_unit
    {1043, &S::extra_file_name,     false},  // set extra_file
};

// {id, conversion, /up target, /down target}
constexpr UpDownValueRow kUpDown[] = {
    {1035, V::kInteger, &S::n_seg_up,     &S::n_seg_down},      // set nseg
    {1054, V::kInteger, &S::n_mip_seg_up, &S::n_mip_seg_down},  // set mip_nseg
};

// {option, gate type}: 0 regular, 1 spill, 2 bypass gates
constexpr GateCapacityOptionRow kGateCapacity[] = {
    {O::kGate,   0},
    {O::kBypass, 2},
    {O::kSpill,  1},
};
// clang-format on

}  // namespace

std::span<const NumericValueRow> numeric_value_rows() { return kNumeric; }
std::span<const TextValueRow> text_value_rows() { return kText; }
std::span<const UpDownValueRow> up_down_value_rows() { return kUpDown; }
std::span<const GateCapacityOptionRow> gate_capacity_option_rows() { return kGateCapacity; }
