// The rows of the penalty and reserve cost commands.
#include "commands/penalty_table.h"

#include "commands/option_codes.h"
#include "core/settings/global_settings.h"

namespace {

using S = tarq_global_settings;
namespace O = option_code;

// Null marks a case that names no setting. penalty_cost tests the chosen row for it before it
// collects costs, so the null is not written through. Such a case is reached only when no option
// of an earlier row is given: /gate /ramping picks the /gate rows, while /ramping alone lands here
// and is refused with a text naming /reservoir and /gate, the options whose rows pair with it.
constexpr PenaltyCost kRefuse = nullptr;

// clang-format off
// "penalty flag /all"
constexpr PenaltyFlag kFlagsOfAll[] = {
    &S::gate_ramp_penalty_flag,
    &S::load_penalty_flag,
    &S::rsv_penalty_flag,
    &S::volume_ramp_penalty_flag,
    &S::production_ramp_penalty_flag,
    &S::level_ramp_penalty_flag,
    &S::power_limit_penalty_flag,
    &S::plant_min_q_penalty_flag,
    &S::plant_min_p_penalty_flag,
    &S::plant_max_q_penalty_flag,
    &S::plant_max_p_penalty_flag,
    &S::gate_min_q_penalty_flag,
    &S::gate_max_q_penalty_flag,
    &S::plant_schedule_penalty_flag,
};

// {option, together with, flag}
constexpr PenaltyFlagRow kFlags[] = {
    {O::kReservoir,   O::kRamping,   &S::volume_ramp_penalty_flag},
    {O::kReservoir,   O::kRamping,   &S::level_ramp_penalty_flag},
    {O::kReservoir,   O::kEndpoint,  &S::rsv_penalty_flag},
    {O::kLoad,        O::kNone,      &S::load_penalty_flag},
    {O::kPowerlimit,  O::kNone,      &S::power_limit_penalty_flag},
    {O::kDischarge,   O::kNone,      &S::production_ramp_penalty_flag},
    {O::kPlant,       O::kMinPCon,   &S::plant_min_p_penalty_flag},
    {O::kPlant,       O::kMaxPCon,   &S::plant_max_p_penalty_flag},
    {O::kPlant,       O::kMinQCon,   &S::plant_min_q_penalty_flag},
    {O::kPlant,       O::kMaxQCon,   &S::plant_max_q_penalty_flag},
    {O::kPlant,       O::kSchedule,  &S::plant_schedule_penalty_flag},
    {O::kGate,        O::kMinQCon,   &S::gate_min_q_penalty_flag},
    {O::kGate,        O::kMaxQCon,   &S::gate_max_q_penalty_flag},
    {O::kGate,        O::kRamping,   &S::gate_ramp_penalty_flag},
};

// {case option, together with, cost}; cases in test order
constexpr PenaltyCostRow kCosts[] = {
    {O::kAll,                 O::kNone,      &S::power_limit_penalty_cost},
    {O::kAll,                 O::kNone,      &S::load_penalty_cost},
    {O::kAll,                 O::kNone,      &S::rsv_penalty_cost},
    {O::kAll,                 O::kNone,      &S::volume_ramp_penalty_cost},
    {O::kAll,                 O::kNone,      &S::level_ramp_penalty_cost},
    {O::kAll,                 O::kNone,      &S::gate_ramp_penalty_cost},
    {O::kAll,                 O::kNone,      &S::production_ramp_penalty_cost},
    {O::kAll,                 O::kNone,      &S::plant_discharge_ramp_penalty_cost},
    {O::kAll,                 O::kNone,      &S::overflow_cost},
    {O::kAll,                 O::kNone,      &S::reserve_penalty},
    {O::kAll,                 O::kNone,      &S::plant_soft_p_penalty},
    {O::kAll,                 O::kNone,      &S::plant_soft_q_penalty},
    {O::kReservoir,           O::kRamping,   &S::volume_ramp_penalty_cost},
    {O::kReservoir,           O::kRamping,   &S::level_ramp_penalty_cost},
    {O::kReservoir,           O::kEndpoint,  &S::rsv_penalty_cost},
    {O::kGate,                O::kRamping,   &S::gate_ramp_penalty_cost},
    {O::kLoad,                O::kNone,      &S::load_penalty_cost},
    {O::kPowerlimit,          O::kNone,      &S::power_limit_penalty_cost},
    {O::kDischarge,           O::kNone,      &S::plant_discharge_ramp_penalty_cost},
    {O::kDischarge,           O::kNone,      &S::production_ramp_penalty_cost},
    {O::kRamping,             O::kNone,      kRefuse},
    {O::kEndpoint,            O::kNone,      kRefuse},
    {O::kOverflow,            O::kNone,      &S::overflow_cost},
    {O::kOverflowTimeAdjust,  O::kNone,      &S::overflow_cost_time_factor},
    {O::kReserve,             O::kNone,      &S::reserve_penalty},
    {O::kSoftPPenalty,        O::kNone,      &S::plant_soft_p_penalty},
    {O::kSoftQPenalty,        O::kNone,      &S::plant_soft_q_penalty},
};

// Row order decides, not the order of the options in the command: the action stops at the first
// row whose option is given. With /rr and /fcr_d both given, only fcr_d_ramping_cost is written.
constexpr ReserveRampingCostRow kReserveRamping[] = {
    {O::kFcrN,  &S::fcr_n_ramping_cost},
    {O::kFcrD,  &S::fcr_d_ramping_cost},
    {O::kFrr,   &S::frr_ramping_cost},
    {O::kRr,    &S::rr_ramping_cost},
};

// Used when none of the four reserve types is given. The last two costs have no row in
// kReserveRamping, so this command reaches them only through this list. The value must suit the
// ranges of all six, or none is written.
constexpr PenaltyCost kReserveRampingOfAll[] = {
    &S::fcr_n_ramping_cost,
    &S::fcr_d_ramping_cost,
    &S::frr_ramping_cost,
    &S::rr_ramping_cost,
    &S::gen_reserve_ramping_cost,
    &S::pump_reserve_ramping_cost,
};

// The position of a type here is the index into the costs of each kActivation row, so reordering
// or inserting a type means rearranging those rows too. /frr has index 2 and so owns costs[4] (up)
// and costs[5] (down). When several types are given, the first in this order wins.
constexpr int32_t kReserveTypes[] = {O::kFcrN, O::kFcrD, O::kFrr, O::kRr};

// The row is found by command id, and its costs are read by position alone. Keep eight entries per
// row: std::array accepts fewer initializers and fills the rest with null member pointers, which
// the action does not test for. For 1152 with /rr /down the index is 3, the pair starts at 6, and
// only costs[7], rr_down_activation_time, is written.
constexpr ReserveActivationRow kActivation[] = {
    {1151, {&S::fcr_n_up_activation_penalty_cost, &S::fcr_n_down_activation_penalty_cost,      // set reserve_activation_penalty_cost
            &S::fcr_d_up_activation_penalty_cost, &S::fcr_d_down_activation_penalty_cost,
            &S::frr_up_activation_penalty_cost,   &S::frr_down_activation_penalty_cost,
            &S::rr_up_activation_penalty_cost,    &S::rr_down_activation_penalty_cost}},
    {1152, {&S::fcr_n_up_activation_time,         &S::fcr_n_down_activation_time,              // set reserve_activation_time
            &S::fcr_d_up_activation_time,         &S::fcr_d_down_activation_time,
            &S::frr_up_activation_time,           &S::frr_down_activation_time,
            &S::rr_up_activation_time,            &S::rr_down_activation_time}},
    {1153, {&S::fcr_n_up_activation_factor,       &S::fcr_n_down_activation_factor,            // set reserve_activation_factor
            &S::fcr_d_up_activation_factor,       &S::fcr_d_down_activation_factor,
            &S::frr_up_activation_factor,         &S::frr_down_activation_factor,
            &S::rr_up_activation_factor,          &S::rr_down_activation_factor}},
};
// clang-format on

}  // namespace

// The spans returned here and below view constant arrays of static lifetime, so callers may keep
// them.
std::span<const int32_t> reserve_type_options() { return kReserveTypes; }
// Holds the same flags as the rows of kFlags; a flag added there must be added to this list as
// well for /all to reach it.
std::span<const PenaltyFlag> penalty_flags_of_all() { return kFlagsOfAll; }
// Several rows can apply at once: /reservoir /ramping /endpoint sets the volume ramp, level ramp
// and reservoir flags.
std::span<const PenaltyFlagRow> penalty_flag_rows() { return kFlags; }
// The /all rows come first, so /all wins over every other case; they leave out
// overflow_cost_time_factor, which only its own option sets.
std::span<const PenaltyCostRow> penalty_cost_rows() { return kCosts; }
std::span<const ReserveRampingCostRow> reserve_ramping_cost_rows() { return kReserveRamping; }
std::span<const PenaltyCost> reserve_ramping_costs_of_all() { return kReserveRampingOfAll; }
// An id without a row here makes the command's action return 0 and change nothing.
std::span<const ReserveActivationRow> reserve_activation_rows() { return kActivation; }
