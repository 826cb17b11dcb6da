// The ranges of input values. The penalty costs of plants, gates, volume
// constraints, production groups and discharge groups that their own checks
// set to 0 are not listed here.
#include "testing/values/input_value_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/settings/global_settings.h"
#include "core/values/not_given.h"

namespace {

using P = ValuePart;
using R = ValueRange;

// These texts end an error message after the range, as in "it must be 0 or more: a unit cannot
// produce or consume less than nothing.", so they start in lower case and carry no full stop;
// check_rule adds it.
constexpr std::string_view kEfficiency = "an efficiency lies above 0 % and at most 100 %";
// Shared by single loss factors and by the y values of loss curves. A loss of exactly 0 passes,
// since the rules that use this text take 0 or more.
constexpr std::string_view kLoss = "a negative loss would give the water head as it flows";
// Used for the charge and discharge powers of batteries too. The limits of a pump are sizes under
// these rules: a p_max of -40 meant as consumption is reported, 40 passes.
constexpr std::string_view kPower = "a unit cannot produce or consume less than nothing";
constexpr std::string_view kEnergy = "a store cannot hold less than nothing";
// Stands both for the x axis of ramping curves and for the offsets of periods. Its last words
// refer to the upper end of kDuration, so a window can be refused for being too long as well as
// for being 0.
constexpr std::string_view kWindow = "a window or period is a number of minutes above 0 that the program can count";
constexpr std::string_view kSegments = "a curve has a whole number of segments";

// Builds a rule whose breach is only told: check_rule reports the first number outside, leaves the
// value as it stands and goes no further in that attribute. The helpers are constexpr so that the
// table below can be a compile-time constant.
constexpr InputValueRule error(std::string_view type, std::string_view attribute, ValuePart part, ValueRange range,
                               std::string_view why) {
  // The order must follow the members of InputValueRule, since this is an aggregate-style list
  // without names; type and attribute are both string views, and swapping them would compile but
  // match nothing.
  return {type, attribute, part, range, ValueOutside::kError, why};
}
// For curves with the efficiency on the y axis. The x values get no range here, though they still
// go through the test of what the program can carry. A y of 0 is an error, a y of 100 passes.
constexpr InputValueRule efficiency(std::string_view type, std::string_view attribute) {
  return error(type, attribute, P::kCurveY, R::kPercent, kEfficiency);
}
// For curves whose x axis is a length in minutes. It judges x alone: an attribute whose y has a
// limit as well needs a second entry, as max_average_discharge of discharge_group has.
constexpr InputValueRule window(std::string_view type, std::string_view attribute) {
  return error(type, attribute, P::kCurveX, R::kDuration, kWindow);
}
// Builds a rule that repairs instead of refusing. For a series holding 10, -5 and -2, check_rule
// sets the second and third points to 0, each with its own warning, and goes on to the end, where
// an error rule would stop at the first.
constexpr InputValueRule cost(std::string_view type, std::string_view attribute) {
  // The reason is left empty because the warning for a repaired cost names the object, the
  // attribute and the number, and does not use it. The repair needs a number with a slot, which
  // single doubles and the run's series points have.
  return {type, attribute, P::kNumbers, R::kAtLeastZero, ValueOutside::kCostSetToZero, ""};
}

// clang-format off
constexpr InputValueRule kRules[] = {
    // Efficiencies, in percent.
    efficiency("generator",          "turb_eff_curves"),
    efficiency("generator",          "gen_eff_curve"),
    efficiency("needle_combination", "turb_eff_curves"),
    efficiency("pump",               "turb_eff_curves"),
    efficiency("pump",               "gen_eff_curve"),
    error("thermal", "efficiency_percent", P::kNumbers, R::kPercent, kEfficiency),
    error("gate",    "schedule_percent",   P::kNumbers, R::kPercentOrZero, "a gate opens from 0 % to 100 %"),
    error("plant",   "ownership",          P::kNumbers, R::kPercentOrZero, "a share lies from 0 % to 100 %"),
    // Head losses.
    error("plant",         "main_loss",              P::kNumbers, R::kAtLeastZero, kLoss),
    error("plant",         "penstock_loss",          P::kNumbers, R::kAtLeastZero, kLoss),
    error("plant",         "intake_loss",            P::kCurveY,  R::kAtLeastZero, kLoss),
    error("plant",         "tailrace_loss",          P::kCurveY,  R::kAtLeastZero, kLoss),
    error("tunnel",        "loss_factor",            P::kNumbers, R::kAtLeastZero, kLoss),
    error("tunnel",        "gate_loss_factor_curve", P::kCurveY,  R::kAtLeastZero, kLoss),
    error("junction",      "loss_factor_1",          P::kNumbers, R::kAtLeastZero, kLoss),
    error("junction",      "loss_factor_2",          P::kNumbers, R::kAtLeastZero, kLoss),
    error("junction_gate", "loss_factor_1",          P::kNumbers, R::kAtLeastZero, kLoss),
    error("junction_gate", "loss_factor_2",          P::kNumbers, R::kAtLeastZero, kLoss),
    // Units' powers.
    error("generator",          "p_min", P::kNumbers, R::kAtLeastZero, kPower),
    error("generator",          "p_max", P::kNumbers, R::kAtLeastZero, kPower),
    error("generator",          "p_nom", P::kNumbers, R::kAtLeastZero, kPower),
    error("needle_combination", "p_min", P::kNumbers, R::kAtLeastZero, kPower),
    error("needle_combination", "p_max", P::kNumbers, R::kAtLeastZero, kPower),
    error("needle_combination", "p_nom", P::kNumbers, R::kAtLeastZero, kPower),
    error("pump",               "p_min", P::kNumbers, R::kAtLeastZero, kPower),
    error("pump",               "p_max", P::kNumbers, R::kAtLeastZero, kPower),
    error("pump",               "p_nom", P::kNumbers, R::kAtLeastZero, kPower),
    // Batteries and energy targets.
    error("battery",          "initial_energy",      P::kNumbers, R::kAtLeastZero, kEnergy),
    error("battery",          "max_energy",          P::kNumbers, R::kAtLeastZero, kEnergy),
    error("battery",          "max_charge_power",    P::kNumbers, R::kAtLeastZero, kPower),
    error("battery",          "max_discharge_power", P::kNumbers, R::kAtLeastZero, kPower),
    error("production_group", "energy_target",       P::kNumbers, R::kAtLeastZero,
          "a plant group cannot be held to produce less than nothing"),
    // Windows and periods in minutes, and their offsets.
    window("discharge_group", "max_average_discharge"),
    window("discharge_group", "min_average_discharge"),
    error("discharge_group", "max_average_discharge", P::kCurveY, R::kAtLeastZero,
          "an average discharge cannot lie below 0"),
    error("discharge_group", "min_average_discharge", P::kCurveY, R::kAtLeastZero,
          "an average discharge cannot lie below 0"),
    window("reservoir", "average_level_rolling_ramping_up"),
    window("reservoir", "average_level_rolling_ramping_down"),
    window("reservoir", "limit_level_rolling_ramping_up"),
    window("reservoir", "limit_level_rolling_ramping_down"),
    window("reservoir", "average_level_period_ramping_up"),
    window("reservoir", "average_level_period_ramping_down"),
    window("reservoir", "limit_level_period_ramping_up"),
    window("reservoir", "limit_level_period_ramping_down"),
    window("reservoir", "dynamic_level_limit"),
    window("plant",     "average_discharge_rolling_ramping_up"),
    window("plant",     "average_discharge_rolling_ramping_down"),
    window("plant",     "average_discharge_period_ramping_up"),
    window("plant",     "average_discharge_period_ramping_down"),
    window("plant",     "limit_discharge_rolling_ramping_up"),
    window("plant",     "limit_discharge_rolling_ramping_down"),
    window("plant",     "limit_discharge_period_ramping_up"),
    window("plant",     "limit_discharge_period_ramping_down"),
    window("reservoir", "volume_nonseq_ramping_limit_up"),
    window("reservoir", "volume_nonseq_ramping_limit_down"),
    window("reservoir", "volume_amplitude_ramping_limit_up"),
    window("reservoir", "volume_amplitude_ramping_limit_down"),
    window("reservoir", "level_nonseq_ramping_limit_up"),
    window("reservoir", "level_nonseq_ramping_limit_down"),
    window("reservoir", "level_amplitude_ramping_limit_up"),
    window("reservoir", "level_amplitude_ramping_limit_down"),
    error("reservoir", "average_level_period_ramping_up_offset",   P::kNumbers, R::kDuration, kWindow),
    error("reservoir", "average_level_period_ramping_down_offset", P::kNumbers, R::kDuration, kWindow),
    error("reservoir", "limit_level_period_ramping_up_offset",     P::kNumbers, R::kDuration, kWindow),
    error("reservoir", "limit_level_period_ramping_down_offset",   P::kNumbers, R::kDuration, kWindow),
    error("reservoir", "dynamic_level_limit_offset",               P::kNumbers, R::kDuration, kWindow),
    error("plant",     "average_discharge_period_ramping_up_offset",   P::kNumbers, R::kDuration, kWindow),
    error("plant",     "average_discharge_period_ramping_down_offset", P::kNumbers, R::kDuration, kWindow),
    error("plant",     "limit_discharge_period_ramping_up_offset",     P::kNumbers, R::kDuration, kWindow),
    error("plant",     "limit_discharge_period_ramping_down_offset",   P::kNumbers, R::kDuration, kWindow),
    error("plant",     "block_generation_mwh", P::kNumbers, R::kAtLeastZero, "a block lasts no less than no time"),
    error("plant",     "block_generation_m3s", P::kNumbers, R::kAtLeastZero, "a block lasts no less than no time"),
    // Whole numbers given as series.
    error("plant", "n_seg_up",       P::kNumbers, R::kWholeCount, kSegments),
    error("plant", "n_seg_down",     P::kNumbers, R::kWholeCount, kSegments),
    error("plant", "n_mip_seg_up",   P::kNumbers, R::kWholeCount, kSegments),
    error("plant", "n_mip_seg_down", P::kNumbers, R::kWholeCount, kSegments),
    error("plant",                "prod_area", P::kNumbers, R::kWholeCount, "a production area has a whole number"),
    error("generator",            "prod_area", P::kNumbers, R::kWholeCount, "a production area has a whole number"),
    error("generator",            "priority",  P::kNumbers, R::kWholeCount, "a priority is a whole rank"),
    error("interlock_constraint", "min_open",  P::kNumbers, R::kWholeCount, "it counts tunnels"),
    error("interlock_constraint", "max_open",  P::kNumbers, R::kWholeCount, "it counts tunnels"),
    // Penalty costs: the price of breaking a soft limit.
    cost("contract",         "ramping_up_penalty_cost"),
    cost("contract",         "ramping_down_penalty_cost"),
    cost("discharge_group",  "min_average_discharge_penalty_cost"),
    cost("discharge_group",  "max_average_discharge_penalty_cost"),
    cost("gate",             "ramp_penalty_cost"),
    cost("plant",            "sched_penalty_cost_up"),
    cost("plant",            "sched_penalty_cost_down"),
    cost("plant",            "discharge_rolling_ramping_penalty_cost"),
    cost("plant",            "discharge_period_ramping_penalty_cost"),
    cost("plant",            "fcr_n_up_activation_penalty_cost"),
    cost("plant",            "fcr_n_down_activation_penalty_cost"),
    cost("plant",            "fcr_d_up_activation_penalty_cost"),
    cost("plant",            "fcr_d_down_activation_penalty_cost"),
    cost("plant",            "frr_up_activation_penalty_cost"),
    cost("plant",            "frr_down_activation_penalty_cost"),
    cost("plant",            "rr_up_activation_penalty_cost"),
    cost("plant",            "rr_down_activation_penalty_cost"),
    cost("plant",            "max_q_reserve_constr_penalty_cost"),
    cost("plant",            "min_q_reserve_constr_penalty_cost"),
    cost("plant",            "sum_reserve_up_max_penalty_cost"),
    cost("plant",            "sum_reserve_down_max_penalty_cost"),
    cost("plant",            "max_prod_reserve_penalty_cost"),
    cost("plant",            "min_prod_reserve_penalty_cost"),
    cost("plant",            "min_consumption_penalty_cost"),
    cost("plant",            "max_consumption_penalty_cost"),
    cost("plant",            "min_upflow_penalty_cost"),
    cost("plant",            "max_upflow_penalty_cost"),
    cost("production_group", "energy_penalty_cost_up"),
    cost("production_group", "energy_penalty_cost_down"),
    cost("reserve_group",    "fcr_n_penalty_cost"),
    cost("reserve_group",    "fcr_d_penalty_cost"),
    cost("reserve_group",    "frr_penalty_cost"),
    cost("reserve_group",    "rr_penalty_cost"),
    cost("reservoir",        "tactical_cost_min"),
    cost("reservoir",        "tactical_cost_max"),
    cost("reservoir",        "level_rolling_ramping_penalty_cost"),
    cost("reservoir",        "level_period_ramping_penalty_cost"),
    cost("reservoir",        "dynamic_level_limit_penalty_cost"),
    cost("river",            "min_flow_penalty_cost"),
    cost("river",            "max_flow_penalty_cost"),
    cost("river",            "ramping_up_penalty_cost"),
    cost("river",            "ramping_down_penalty_cost"),
    cost("river",            "flow_schedule_penalty_cost"),
    cost("river",            "gate_ramping_penalty_cost"),
    cost("tunnel",           "min_flow_penalty_cost"),
    cost("tunnel",           "max_flow_penalty_cost"),
    cost("generator",        "reserve_ramping_cost_up"),
    cost("generator",        "reserve_ramping_cost_down"),
    cost("pump",             "reserve_ramping_cost_up"),
    cost("pump",             "reserve_ramping_cost_down"),
    // Start and stop costs: a unit paid to start would start and stop
    // for the pay.
    cost("generator",        "startcost"),
    cost("generator",        "startcost_const"),
    cost("generator",        "stopcost"),
    cost("generator",        "stopcost_const"),
    cost("pump",             "startcost"),
    cost("pump",             "startcost_const"),
    cost("pump",             "stopcost"),
    cost("pump",             "stopcost_const"),
    cost("thermal",          "startcost"),
    cost("thermal",          "stopcost"),
};

// Doubles (besides global settings, whose defaults say it) whose 1e40
// stands for "none", or that a check of their own judges.
struct LeftOut {
  // Compared as a whole and case-sensitively with the type name the library gives the object; the
  // values of a multi-object restriction come with an empty type and so match no entry.
  std::string_view type;
  // The name as the attribute's descriptor spells it. It is only unique together with the type:
  // startcost exists for generator, pump and thermal.
  std::string_view attribute;
};
// Consulted only for single doubles the host has set, since one left at its default passes before
// the list is reached. An entry for a series would have no effect here. Leaving an attribute out
// means that "not given" in it is reported as an error.
constexpr LeftOut kMayBeLeftOut[] = {
    {"contract",        "initial_trade"},
    {"discharge_group", "min_average_discharge_penalty_cost"},
    {"discharge_group", "max_average_discharge_penalty_cost"},
    {"gate",            "lin_rel_a"},
    {"gate",            "lin_rel_b"},
    {"plant",           "sched_penalty_cost_up"},
    {"plant",           "sched_penalty_cost_down"},
    {"reservoir",       "start_vol"},  // the start-state check tells what is assumed
    {"reservoir",       "start_head"},
    {"river",           "max_flow_const"},
    {"thermal",         "max_ramping_up_mw"},
    {"thermal",         "max_ramping_down_mw"},
    {"thermal",         "initial_production_mw"},  // the power-system check tells it
};
// An entry here works the other way round from the list above: it makes "not given" an error
// instead of allowing it. It covers the history points of the series along with the steps of the
// run. Schedule markers still pass, because they are accepted before this list is asked. Such an
// error also ends the judging of the attribute, so its range and cost rules are not applied in
// that call.
constexpr LeftOut kEveryPointNeeded[] = {
    {"discharge_group", "weighted_discharge_m3s"},
    {"generator", "startcost"},
    {"generator", "stopcost"},
    {"pump",      "startcost"},
    {"pump",      "stopcost"},
    {"generator", "droop_cost"},
    {"generator", "fcr_n_droop_cost"},
    {"pump",      "droop_cost"},
    {"pump",      "fcr_n_droop_cost"},
    {"market",    "buy_delta"},
    {"market",    "sale_delta"},
    {"plant",     "block_generation_mwh"},
    {"plant",     "block_generation_m3s"},
    {"plant",     "intake_line"},
    {"plant",     "fcr_n_up_activation_penalty_cost"},
    {"plant",     "fcr_n_down_activation_penalty_cost"},
    {"plant",     "fcr_d_up_activation_penalty_cost"},
    {"plant",     "fcr_d_down_activation_penalty_cost"},
    {"plant",     "frr_up_activation_penalty_cost"},
    {"plant",     "frr_down_activation_penalty_cost"},
    {"plant",     "rr_up_activation_penalty_cost"},
    {"plant",     "rr_down_activation_penalty_cost"},
    {"reservoir", "elevation_adjustment"},
    {"scenario",  "probability"},
};
// Series whose points before the run are averaged or read as the state the
// run starts from: a history point not given has no meaning there.
constexpr LeftOut kHistoryNeeded[] = {
    {"discharge_group", "historical_discharge"},
    {"generator",       "historical_production"},
    {"generator",       "historical_discharge"},
    {"plant",           "historical_discharge"},
    {"plant",           "historical_production"},
    {"plant",           "historical_consumption"},
    {"pump",            "historical_consumption"},
    {"reservoir",       "historical_level"},
    {"river",           "past_upstream_flow"},
};
// clang-format on

bool listed(std::span<const LeftOut> list, std::string_view type, std::string_view attribute) {
  // Both fields must match in the same entry. For thermal and startcost the list of series that
  // need every point gives false, although generator and pump have entries with that attribute
  // name. An empty list gives false.
  return std::any_of(list.begin(), list.end(),
                     [&](const LeftOut& entry) { return entry.type == type && entry.attribute == attribute; });
}

// Works on the double itself, without a cast to an integer type, so a large value cannot overflow:
// 3.0 is whole, 2.5 is cut to 2.0 and is not.
bool is_whole(double value) { return std::trunc(value) == value; }

}  // namespace

// The span views an array with static storage, so callers may keep it for the whole run. The
// caller walks all of it and applies each entry that matches, so one attribute can have several
// rules, and each of them can report an error of its own.
std::span<const InputValueRule> TARQ_input_value_rules() { return kRules; }

// Judges the bare number only. Values such as "not given" and the schedule markers must be sorted
// out by the caller first, as check_rule does by skipping numbers from kValueNotGiven up; passed
// in here they would be compared like ordinary numbers. The ends in each case must agree with the
// wording in TARQ_value_range_text.
bool TARQ_value_in_range(ValueRange range, double value) {
  switch (range) {
    // 0 itself is in range, so a cost that was set to 0 passes and draws no second warning when
    // the input is checked again.
    case R::kAtLeastZero: return value >= 0.0;
    case R::kAboveZero: return value > 0.0;
    // Differs from kPercentOrZero only at 0, which is refused here: an efficiency of 0 is an
    // error, while a gate opening or an ownership share of 0 is a proper value.
    case R::kPercent: return value > 0.0 && value <= 100.0;
    case R::kPercentOrZero: return value >= 0.0 && value <= 100.0;
    // The lower end is open and the upper end closed: 0 minutes is refused, and exactly
    // kLongestDurationMinutes passes.
    case R::kDuration: return value > 0.0 && value <= kLongestDurationMinutes;
    // Whole counts can arrive as doubles in a series, so the fraction has to be tested: 4 passes,
    // 2.5 and -1 do not. 0 counts as whole.
    case R::kWholeCount: return value >= 0.0 && value <= kLargestCount && is_whole(value);
  }
  // Reached only by a value that is none of the enumerators. The switch has no default, so that
  // compilers can warn when a new range gets no case; until then its numbers would count as
  // outside.
  return false;
}

// Gives the words that follow "it" in the error. An ownership of 120 reads "is 120", then "it must
// lie from 0 to 100: a share lies from 0 % to 100 %."
std::string_view TARQ_value_range_text(ValueRange range) {
  switch (range) {
    case R::kAtLeastZero: return "must be 0 or more";
    case R::kAboveZero: return "must lie above 0";
    case R::kPercent: return "must lie above 0 and at most 100";
    case R::kPercentOrZero: return "must lie from 0 to 100";
    // The limit is written out here and not taken from kLongestDurationMinutes, so a change of
    // that constant has to be made in this text too. The same holds for kLargestCount in the next
    // case.
    case R::kDuration: return "must lie above 0 and at most 1e8 minutes";
    case R::kWholeCount: return "must be a whole number from 0 to 1e6";
  }
  return "";
}

// Asked by the carry test when a double the host has set holds "not given": true lets it pass as
// "none", false makes it an error.
bool TARQ_value_may_be_left_out(std::string_view type, std::string_view attribute) {
  // Settings are decided here alone and never reach the list, so a setting added to kMayBeLeftOut
  // would change nothing.
  if (type == "global_settings") {
    const GlobalSettingField* field = TARQ_find_global_setting(attribute);
    // A setting may be "not given" just when that is its own default. A name that is not found
    // gives a null pointer, which is tested first, and the answer is then false.
    return field != nullptr && field->number == kValueNotGiven;
  }
  // For the other types only an exact entry allows it, so a new attribute is strict until it is
  // listed.
  return listed(kMayBeLeftOut, type, attribute);
}

// Asked for series alone, and only for numbers too large to carry that are no schedule marker. In
// a series not listed, a step not given passes.
bool TARQ_series_needs_every_point(std::string_view type, std::string_view attribute) {
  return listed(kEveryPointNeeded, type, attribute);
}

// Asked only for points before the run, which are judged with the first scenario. For
// historical_production of a plant, a history point not given is an error, while the same gap at a
// step of the run passes.
bool TARQ_series_needs_its_history(std::string_view type, std::string_view attribute) {
  return listed(kHistoryNeeded, type, attribute);
}
