// The ranges of the numeric run settings.
#include "core/settings/setting_ranges.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/core.h>

namespace {

// Stands for a missing upper bound and, negated in any(), for a missing lower one.
// TARQ_setting_value_refusal has no special case for it and compares values with it as with an
// ordinary bound.
constexpr double kNone = kNoSettingBound;

// These reasons are appended after a colon by TARQ_setting_range_why, which is why they start in
// lower case and have no full stop. They are views of string literals, so table rows can refer to
// them for the whole run.
constexpr std::string_view kPenalty = "a negative cost would pay the program to break the limit it guards";
constexpr std::string_view kReserveCost = "a negative cost would pay the program for what it should avoid";
constexpr std::string_view kFactor = "it is a share of a whole";
constexpr std::string_view kActivationTime = "a reserve cannot be activated for less than no time";
constexpr std::string_view kSolverTolerance = "the solver takes no negative tolerance or gap";

// The last argument is only stored in the row; TARQ_setting_value_refusal doesn't look at it and
// refuses the value either way. Rows for costs pass kCostSetToZero, the others keep kError.
constexpr SettingRange at_least_zero(std::string_view name, std::string_view why,
                                     SettingOutside outside = SettingOutside::kError) {
  // The values are positional: name, low bound and whether it is allowed, high bound and whether
  // it is allowed, outcome, reason. Exchanging the two flags would compile and silently move the
  // limits. Here 0 itself is accepted.
  return {name, 0.0, true, kNone, false, outside, why};
}
// With -5 for "overflow_cost" the refusal reads "is below 0", and the row carries kCostSetToZero
// for whoever handles it.
constexpr SettingRange penalty(std::string_view name) {
  return at_least_zero(name, kPenalty, SettingOutside::kCostSetToZero);
}
// Differs from at_least_zero in excluding the bound: 0 for "gravity" is refused with "is not above
// 0".
constexpr SettingRange above_zero(std::string_view name, std::string_view why) {
  return {name, 0.0, false, kNone, false, SettingOutside::kError, why};
}
// Both ends are accepted. "simtimestep" takes 0.001 but refuses 0.0005 with "is below 0.001"; it
// passes kNone as its high end to have no real upper limit.
constexpr SettingRange between(std::string_view name, double low, double high, std::string_view why) {
  return {name, low, true, high, true, SettingOutside::kError, why};
}
// 0 and 1 are both valid shares; 1.2 is refused with "is above 1".
constexpr SettingRange fraction(std::string_view name) { return between(name, 0.0, 1.0, kFactor); }
// A setting that takes any number: listed so that every setting command
// finds its setting here.
constexpr SettingRange any(std::string_view name) {
  // Even these rows refuse NaN, which is tested before the bounds. The reason is empty because
  // there is no limit to explain.
  return {name, -kNone, false, kNone, false, SettingOutside::kError, ""};
}

// clang-format off
constexpr SettingRange kRanges[] = {
    // Penalty costs: the price of breaking a soft limit.
    penalty("load_penalty_cost"),
    penalty("power_limit_penalty_cost"),
    penalty("rsv_penalty_cost"),
    penalty("rsv_hard_limit_penalty_cost"),
    penalty("rsv_period_limit_penalty_cost"),
    penalty("rsv_ind_penalty"),
    penalty("rsv_end_penalty_up"),
    penalty("rsv_end_penalty_down"),
    penalty("volume_ramp_penalty_cost"),
    penalty("level_ramp_penalty_cost"),
    penalty("production_ramp_penalty_cost"),
    penalty("plant_discharge_ramp_penalty_cost"),
    penalty("plant_soft_p_penalty"),
    penalty("plant_soft_q_penalty"),
    penalty("plant_sched_penalty_cost_up"),
    penalty("plant_sched_penalty_cost_down"),
    penalty("gen_discharge_sched_penalty_cost_up"),
    penalty("gen_discharge_sched_penalty_cost_down"),
    penalty("pump_sched_penalty_cost_up"),
    penalty("pump_sched_penalty_cost_down"),
    penalty("plant_soft_consumption_penalty_cost"),
    penalty("plant_soft_upflow_penalty_cost"),
    penalty("gate_ramp_penalty_cost"),
    penalty("discharge_group_penalty_cost"),
    penalty("river_flow_penalty_cost"),
    penalty("river_flow_schedule_penalty_cost"),
    penalty("overflow_cost"),
    any("overflow_cost_time_factor"),
    penalty("reserve_penalty"),
    penalty("reserve_group_penalty_cost"),
    penalty("reserve_group_slack_cost"),
    penalty("reserve_schedule_penalty_cost"),
    penalty("fcr_n_up_activation_penalty_cost"),
    penalty("fcr_n_down_activation_penalty_cost"),
    penalty("fcr_d_up_activation_penalty_cost"),
    penalty("fcr_d_down_activation_penalty_cost"),
    penalty("frr_up_activation_penalty_cost"),
    penalty("frr_down_activation_penalty_cost"),
    penalty("rr_up_activation_penalty_cost"),
    penalty("rr_down_activation_penalty_cost"),
    // Reserve costs: the price of a change or a commitment the program should
    // make only when it pays.
    at_least_zero("fcr_n_ramping_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("fcr_d_ramping_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("frr_ramping_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("rr_ramping_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("gen_reserve_ramping_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("pump_reserve_ramping_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("gen_reserve_commitment_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("gen_reserve_switch_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("reserve_contribution_cost", kReserveCost, SettingOutside::kCostSetToZero),
    at_least_zero("reserve_tactical_activation_cost_scaling", "it scales a cost, which cannot turn into a gain"),
    // Reserve activation.
    fraction("fcr_n_up_activation_factor"),
    fraction("fcr_n_down_activation_factor"),
    fraction("fcr_d_up_activation_factor"),
    fraction("fcr_d_down_activation_factor"),
    fraction("frr_up_activation_factor"),
    fraction("frr_down_activation_factor"),
    fraction("rr_up_activation_factor"),
    fraction("rr_down_activation_factor"),
    at_least_zero("fcr_n_up_activation_time", kActivationTime),
    at_least_zero("fcr_n_down_activation_time", kActivationTime),
    at_least_zero("fcr_d_up_activation_time", kActivationTime),
    at_least_zero("fcr_d_down_activation_time", kActivationTime),
    at_least_zero("frr_up_activation_time", kActivationTime),
    at_least_zero("frr_down_activation_time", kActivationTime),
    at_least_zero("rr_up_activation_time", kActivationTime),
    at_least_zero("rr_down_activation_time", kActivationTime),
    above_zero("fcr_n_band", "a frequency band of no width leaves a unit no room for frequency reserves"),
    above_zero("fcr_d_band", "a frequency band of no width leaves a unit no room for frequency reserves"),
    fraction("gen_reserve_min_free_cap_factor"),
    any("droop_discretization_limit"),
    any("droop_cost_exponent"),
    any("droop_ref_value"),
    // Physics and limits.
    above_zero("gravity", "no head would give power"),
    at_least_zero("ramp_scale_factor", "it would turn every ramping limit below 0, which no plan can keep"),
    fraction("gen_turn_off_limit"),
    fraction("pump_turn_off_limit"),
    at_least_zero("gate_maxcap", "a gate cannot carry less than no water"),
    at_least_zero("overflow_maxcap", "a gate cannot carry less than no water"),
    at_least_zero("bypass_maxcap", "a gate cannot carry less than no water"),
    at_least_zero("n_seg_up", "a curve cannot have fewer than no segments"),
    at_least_zero("n_seg_down", "a curve cannot have fewer than no segments"),
    at_least_zero("n_mip_seg_up", "a curve cannot have fewer than no segments"),
    at_least_zero("n_mip_seg_down", "a curve cannot have fewer than no segments"),
    at_least_zero("com_dec_period", "it counts time steps"),
    any("default_water_value"),
    any("old_market_price_factor"),
    any("headopt_feedback_factor"),
    any("dyn_flex_mip_steps"),
    at_least_zero("bp_min_points", "it counts points of a curve"),
    above_zero("bp_bid_matrix_points", "a bid matrix has a column at least"),
    at_least_zero("gate_segments", "a gate's discharge has a whole number of segments"),
    at_least_zero("bypass_segments", "a gate's discharge has a whole number of segments"),
    at_least_zero("overflow_segments", "a gate's discharge has a whole number of segments"),
    // The solver.
    at_least_zero("timelimit", "the solver cannot stop before it starts"),
    at_least_zero("mipgap_rel", kSolverTolerance),
    at_least_zero("mipgap_abs", kSolverTolerance),
    at_least_zero("mip_progress", kSolverTolerance),
    at_least_zero("mip_progress_time", "the solver cannot stop before it starts"),
    between("inteps", 0.0, 0.5, "an integrality tolerance of half a unit or more takes any value as whole"),
    at_least_zero("tune_epsilon", kSolverTolerance),
    at_least_zero("max_num_threads", "it counts threads"),
    any("nodelog"),
    // The simulator's sub-step: the model's times count milliseconds.
    between("simtimestep", 0.001, kNone, "a sub-step shorter than a millisecond cannot be laid out on the model's times"),
};
// clang-format on

std::string bound_text(double bound) { return fmt::format("{:g}", bound); }

}  // namespace

// A view of the static table in its written order; nothing is copied and it stays valid for the
// whole run.
std::span<const SettingRange> TARQ_setting_ranges() { return kRanges; }

// Null means that no row has this name, so callers must test the result before passing the row on
// to the functions below, which take a reference. The comparison is exact and case-sensitive.
const SettingRange* TARQ_setting_range(std::string_view name) {
  // A scan from the top: were a name listed twice, only its first row would ever be used.
  const auto found =
      std::find_if(std::begin(kRanges), std::end(kRanges), [name](const SettingRange& range) { return range.name == name; });
  // The end position is no row and must not be read, so it becomes null. Otherwise the pointer
  // leads into the static table and is not to be freed.
  return found == std::end(kRanges) ? nullptr : found;
}

// An empty result means the value is accepted. Otherwise the text is only the predicate of a
// sentence, to which the caller adds the setting's name and, if wanted, the text of
// TARQ_setting_range_why.
std::optional<std::string> TARQ_setting_value_refusal(const SettingRange& range, double value) {
  std::string reason;
  // This must come first: every ordered or equality comparison with NaN is false, so it would slip
  // past both bound tests and be accepted.
  if (std::isnan(value)) {
    reason = "is not a number";
  } else if (value < range.low || (value == range.low && !range.low_included)) {
    // The wording follows the flag so that it stays true at the bound itself: a refused 0 is "not
    // above 0", whereas "below 0" would be wrong.
    reason = (range.low_included ? "is below " : "is not above ") + bound_text(range.low);
  } else if (value > range.high || (value == range.high && !range.high_included)) {
    // Mirrors the low side. For rows whose high end is kNone and excluded, a value equal to kNone
    // is refused here too.
    reason = (range.high_included ? "is above " : "is not below ") + bound_text(range.high);
  } else {
    return std::nullopt;
  }
  return reason;
}

// Made to be appended directly to a refusal: for "gravity" set to 0 the two give "is not above 0:
// no head would give power".
std::string TARQ_setting_range_why(const SettingRange& range) {
  // Without the test, rows made by any() would end their NaN message in a bare colon.
  return range.why.empty() ? std::string() : ": " + std::string(range.why);
}
