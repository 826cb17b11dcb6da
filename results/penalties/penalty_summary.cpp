/*
 * Prints where an objective's value comes from by walking three constant tables: value lines with
 * a message number per row, then major and minor penalty lines, each table sharing one message
 * number. A row holds a Figure, which reads one number from the objective, either a named
 * component or a member sum. TARQ_print_penalty_summary does the walk for one objective, so the
 * row order is the order in the log. TARQ_print_objective_summaries calls it per scenario and,
 * with several scenarios, once more for the average objective, merging the message kinds into a
 * worst status. Figures are read as stored; no sum is recomputed or checked here.
 */
#include "results/penalties/penalty_summary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "lp/run_hooks.h"
#include "records/objective.h"

namespace {

// The tests against this floor are strict: 0.00002 prints, while 0.00001 itself, zero and negative
// values do not.
constexpr double kPrintedPenalty = 1e-5;
// Ten times the ordinary floor, used for the two coupling lines of the average objective. A value
// of 0.00005 would print as a major or minor line but is left out as a coupling line.
constexpr double kPrintedCouplingPenalty = 1e-4;

// A figure of an objective: a component value by name, or one of its sums.
struct Figure {
  // Decides which source is read: when it is set, the sum pointer is ignored. Rows should come
  // from component() or member(), which fill one pointer and leave the other null.
  const char* component;                // a component value, or null
  // A pointer to member, so that a compile-time table can name a field before an objective exists;
  // of() binds it to the object it is given.
  double TARQ_OBJECTIVE::* sum;         // else a member

  // Needs one of the two pointers set, as applying a null member pointer is undefined behaviour.
  // The component name is turned into an index at every call and used as a subscript straight
  // away, so it has to be a name the index function knows.
  double of(const TARQ_OBJECTIVE& objective) const {
    return component != nullptr ? objective.component_values[TARQ_objective_component_index(component)]
                                : objective.*sum;
  }
};

// The name is stored as a bare string and looked up when the row is read. A misspelt component
// therefore still compiles, whereas a wrong field given to member() does not.
constexpr Figure component(const char* name) { return {name, nullptr}; }
constexpr Figure member(double TARQ_OBJECTIVE::* sum) { return {nullptr, sum}; }

// Separates the fixed part of the summary from the terms that would add nothing but a zero to the
// log.
enum class When { kAlways, kNotZero };

struct ValueLine {
  // The wording belongs to the message, since the print call passes the number and the value
  // alone. A new row therefore needs a message that takes one double.
  int message;
  Figure figure;
  When when;
};

struct PenaltyLine {
  // Passed as an argument to a message shared by the whole table, ahead of the value, so it
  // carries its own equals sign and spacing.
  const char* text;
  Figure figure;
};

// clang-format off
constexpr ValueLine kValueLines[] = {
    {kMessageObjectiveWithoutPenalties,   member(&TARQ_OBJECTIVE::total),                    When::kAlways},
    {kMessageObjectiveWithPenalties,      member(&TARQ_OBJECTIVE::grand_total),              When::kAlways},
    {kMessageSumBuySaleCost,              component("market_sale_buy"),                      When::kAlways},
    {kMessageSumReserveBuySaleCost,       component("reserve_sale_buy"),                     When::kNotZero},
    {kMessageSumContractCosts,            component("contract_value"),                       When::kAlways},
    {kMessageSumStartupCosts,             component("startup_costs"),                        When::kAlways},
    {kMessageEndReservoirValue,           component("rsv_end_value"),                        When::kAlways},
    {kMessageChangeInEndReservoirValue,   member(&TARQ_OBJECTIVE::rsv_end_value_relative),   When::kNotZero},
    {kMessageSumFeedingFee,               component("sum_feeding_fee"),                      When::kNotZero},
    {kMessageSumDischargeFee,             component("sum_discharge_fee"),                    When::kNotZero},
    {kMessageSumThermalCost,              component("thermal_cost"),                         When::kNotZero},
    {kMessageSumProductionCost,           component("production_cost"),                      When::kNotZero},
    {kMessageSumReserveAllocationCost,    component("reserve_allocation_cost"),              When::kNotZero},
    {kMessageSumReserveRampingCost,       component("reserve_ramping_cost"),                 When::kNotZero},
    {kMessageSumUnitDroopCost,            component("incurred_droop_cost"),                  When::kNotZero},
    {kMessageSumTunnelGateAdjustmentCost, component("tunnel_gate_adjustment_cost"),          When::kNotZero},
    {kMessageSumTunnelGateDeviationCost,  component("tunnel_gate_iteration_deviation_cost"), When::kNotZero},
    {kMessageSumPenalties,                member(&TARQ_OBJECTIVE::sum_penalties),            When::kAlways},
    {kMessageSumMinorPenalties,           member(&TARQ_OBJECTIVE::minor_penalties),          When::kAlways},
    {kMessageSumMajorPenalties,           member(&TARQ_OBJECTIVE::major_penalties),          When::kAlways},
    {kMessageSumWaterInTransition,        component("vow_in_transit"),                       When::kNotZero},
    {kMessageEndValueLostOverHrl,         component("rsv_spill_vol_end_value"),              When::kNotZero},
};

// Rows are tested one by one against the floor, without regard to the others. The loop over them
// uses no index, so a row can be added or moved here with no other change than the order in the
// log.
constexpr PenaltyLine kMajorLines[] = {
    {"Sum ramping penalty costs =   ",                      member(&TARQ_OBJECTIVE::sum_ramping_penalty)},
    {"Plant ramping penalty cost =  ",                      component("plant_ramping_penalty")},
    {"Reservoir ramping penalty cost =  ",                  component("rsv_ramping_penalty")},
    {"Reservoir end penalty cost=",                         component("rsv_end_penalty")},
    {"Reservoir penalty cost =   ",                         component("rsv_penalty")},
    {"Reservoir max/min constr penalty cost =   ",          component("rsv_hard_limit_penalty")},
    {"Reservoir over max volume cost =   ",                 component("rsv_over_limit_penalty")},
    {"Gate ramping penalty cost =   ",                      component("gate_ramping_penalty")},
    {"Contract ramping penalty cost =   ",                  component("contract_ramping_penalty")},
    {"Load penalty cost =        ",                         component("load_penalty")},
    {"Group time period penalty cost=",                     component("group_time_period_penalty")},
    {"Group time step penalty cost=",                       component("group_time_step_penalty")},
    {"Group ramping penalty cost =   ",                     component("group_ramping_penalty")},
    {"Discharge group ramping penalty cost =   ",           component("discharge_group_ramping_penalty")},
    {"Discharge group average discharge penalty cost =   ", component("discharge_group_average_discharge_penalty")},
    {"River ramping penalty cost =   ",                     component("river_ramping_penalty")},
    {"River gate ramping penalty cost =   ",                component("river_gate_ramping_penalty")},
    {"Reservoir level rolling ramping penalty =   ",        component("level_rolling_ramping_penalty")},
    {"Reservoir level period ramping penalty  =   ",        component("level_period_ramping_penalty")},
    {"Reservoir non-sequential ramping penalty  =   ",      component("rsv_nonseq_ramping_penalty")},
    {"Reservoir amplitude ramping penalty  =   ",           component("rsv_amplitude_ramping_penalty")},
    {"Plant discharge rolling ramping penalty =   ",        component("discharge_rolling_ramping_penalty")},
    {"Plant discharge period ramping penalty  =   ",        component("discharge_period_ramping_penalty")},
    {"Discharge group penalty cost =",                      component("discharge_group_penalty")},
    {"Production group energy penalty cost = ",             component("production_group_energy_penalty")},
    {"Production group power penalty cost = ",              component("production_group_power_penalty")},
    {"River min flow penalty = ",                           component("river_min_flow_penalty")},
    {"River max flow penalty = ",                           component("river_max_flow_penalty")},
    {"River flow schedule penalty cost =   ",               component("river_flow_schedule_penalty")},
    {"Reservoir dynamic level limit penalty  =   ",         component("rsv_dynamic_level_limit_penalty")},
    {"Tunnel flow penalty =   ",                            component("tunnel_flow_penalty")},
};

// Row positions matter here, unlike in kMajorLines: split_shown recognises the gate spill pair at
// indices 1 and 2 and the creek pair at 3 and 4. Inserting, removing or moving a row among the
// first five means adjusting kGateSpillLines and kCreekSpillLines, otherwise the wrong rows depend
// on the spill totals.
constexpr PenaltyLine kMinorLines[] = {
    {"Gate discharge cost =      ",                         component("gate_discharge_cost")},
    {"Gate spill (physical) =    ",                         component("physical_spill_cost")},
    {"Gate spill (non-physical) = ",                        component("nonphysical_spill_cost")},
    {"Creek overflow (physical) =    ",                     component("creek_physical_spill_cost")},
    {"Creek overflow (non-physical) = ",                    component("creek_nonphysical_spill_cost")},
    {"Bypass discharge cost =    ",                         component("bypass_cost")},
    {"Junction slack cost =      ",                         component("junction_slack_cost")},
    {"Gate slack cost =          ",                         component("gate_slack_cost")},
    {"Gate ramping cost =   ",                              component("gate_ramping_cost")},
    {"Reservoir tactical penalty cost =        ",           component("rsv_tactical_penalty")},
    {"Plant production constraint penalty cost = ",         component("plant_p_constr_penalty")},
    {"Plant head dependent discharge limit penalty = ",     component("plant_rsv_q_limit_penalty")},
    {"Plant discharge constraint penalty cost = ",          component("plant_q_constr_penalty")},
    {"Gate discharge constraint penalty cost=   ",          component("gate_q_constr_penalty")},
    {"Plant schedule penalty cost =             ",          component("plant_schedule_penalty")},
    {"Reserve violation penalty =             ",            component("reserve_violation_penalty")},
    {"Reserve slack penalty =             ",                component("reserve_slack_cost")},
    {"Reserve schedule penalty =          ",                component("reserve_schedule_penalty")},
    {"Generator schedule penalty =             ",           component("gen_schedule_penalty")},
    {"Pump schedule penalty =             ",                component("pump_schedule_penalty")},
    {"Reservoir peak volume penalty =           ",          component("rsv_peak_volume_penalty")},
    {"Gate peak flow penalty =           ",                 component("gate_peak_flow_penalty")},
    {"Reservoir flood volume penalty =           ",         component("rsv_flood_volume_penalty")},
    {"River peak flow penalty =           ",                component("river_peak_flow_penalty")},
    {"River flow penalty =           ",                     component("river_flow_penalty")},
    {"River gate adjustment penalty =  ",                   component("river_gate_adjustment_penalty")},
    {"Wind curtailment cost =    ",                         component("wind_curtailment_cost")},
    {"Solar curtailment cost =   ",                         component("solar_curtailment_cost")},
    {"Plant reserve discharge penalty =   ",                component("plant_reserve_discharge_penalty")},
    {"Plant sum reserve penalty =   ",                      component("plant_sum_reserve_penalty")},
    {"Reserve activation penalty =   ",                     component("reserve_activation_penalty")},
    {"Reserve tactical activation penalty =   ",            component("reserve_tactical_activation_penalty")},
    {"Plant reserve strategy penalty =   ",                 component("plant_reserve_strategy_penalty")},
    {"Plant consumption constraint penalty cost = ",        component("plant_consumption_penalty")},
    {"Plant upflow constraint penalty cost = ",             component("plant_upflow_penalty")},
};
// clang-format on

constexpr std::size_t kGateSpillLines = 1;   // the two gate-spill lines start here
constexpr std::size_t kCreekSpillLines = 3;  // the two creek lines start here

// A NaN differs from 0 and so prints.
bool printed(const ValueLine& line, double value) { return line.when == When::kAlways || !(value == 0.0); }

// The minor lines a split line belongs to are considered only when the
// split's total is above the floor.
bool split_shown(const TARQ_OBJECTIVE& objective, std::size_t line) {
  // Passing this test is not enough, as the caller also holds the row's own value against the
  // floor. With gate_spill_cost 0.5, physical spill 0.5 and non-physical spill 0, both rows pass
  // here but just the physical one prints.
  if (line == kGateSpillLines || line == kGateSpillLines + 1) {
    return component("gate_spill_cost").of(objective) > kPrintedPenalty;
  }
  // The creek pair depends on its own total, so gate spill can be shown while creek overflow is
  // not, and the reverse.
  if (line == kCreekSpillLines || line == kCreekSpillLines + 1) {
    return component("creek_spill_cost").of(objective) > kPrintedPenalty;
  }
  // Rows outside the two pairs have no total to consult and depend on their own value alone.
  return true;
}

}  // namespace

// Each print overwrites the kind, so the result tells nothing about earlier messages. The network
// load line prints unconditionally, which means the returned kind comes from a real message even
// when all the penalties are below the floor.
int TARQ_print_penalty_summary(tarq_sys* system, const TARQ_OBJECTIVE& objective) {
  int kind = 0;
  // With all figures at 0 this loop still prints its nine kAlways rows, which with the load value
  // below makes ten messages, the shortest summary there can be.
  for (const ValueLine& line : kValueLines) {
    // Read once, so that the value tested is the value printed and the name lookup is not
    // repeated.
    const double value = line.figure.of(objective);
    if (printed(line, value)) {
      kind = TARQ_mess_print_mess(system, line.message, value);
    }
  }
  for (const PenaltyLine& line : kMajorLines) {
    const double value = line.figure.of(objective);
    if (value > kPrintedPenalty) kind = TARQ_mess_print_mess(system, kMessageMajorPenaltyLine, line.text, value);
  }
  // Goes by index because split_shown identifies the spill rows by their position in the table.
  for (std::size_t i = 0; i < std::size(kMinorLines); ++i) {
    const double value = kMinorLines[i].figure.of(objective);
    if (split_shown(objective, i) && value > kPrintedPenalty) {
      kind = TARQ_mess_print_mess(system, kMessageMinorPenaltyLine, kMinorLines[i].text, value);
    }
  }
  // Kept out of kValueLines so that load and reserve obligation come after the penalties, at the
  // end of the summary.
  const double load_value = component("load_value").of(objective);
  kind = TARQ_mess_print_mess(system, kMessageNetworkLoadValue, load_value);
  const double obligation = component("reserve_oblig_value").of(objective);
  // An exact comparison without a floor: a small or negative obligation is printed too.
  if (obligation != 0.0) kind = TARQ_mess_print_mess(system, kMessageReserveObligationValue, obligation);
  return kind;
}

// Starts from 0 and merges in the kind of each summary and message through TARQ_worst_status, so a
// later, milder message does not replace a worse one.
int TARQ_print_objective_summaries(tarq_sys* system) {
  int status = 0;
  // The smaller of the two counts keeps the index inside the vector. With three scenarios and two
  // stored objectives, two summaries are printed; with an empty vector the loop is skipped.
  const int scenarios = std::min(system->n_scenarios, static_cast<int>(system->scenario_objectives.size()));
  for (int s = 0; s < scenarios; ++s) {
    // The stored pointer is dereferenced without a test, so the entries below the scenario count
    // have to be set before this runs.
    status = TARQ_worst_status(status, TARQ_print_penalty_summary(system, *system->scenario_objectives[static_cast<std::size_t>(s)]));
    // Called inside the loop so that the unbalance report follows the summary of the scenario it
    // belongs to.
    status = TARQ_worst_status(status, TARQ_hook_report_max_unbalance(system, s));
  }
  // Tests the scenario count of the system, not the clamped count above, so the average is printed
  // even if fewer objectives are stored. With one scenario it would repeat the summary just given.
  if (system->n_scenarios <= 1) return status;
  // Has to exist whenever there is more than one scenario; a run with one scenario returns before
  // reading it.
  const TARQ_OBJECTIVE& average = *system->average_objective;
  // Printed first, as the summary itself does not say which objective it describes; this line
  // marks what follows as the average.
  status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageAverageObjectiveResults));
  status = TARQ_worst_status(status, TARQ_print_penalty_summary(system, average));
  // These penalties are left out of kMajorLines so that the scenario summaries do not list them.
  // They use the same message as the major lines and read the average objective.
  const PenaltyLine coupling[] = {{"Common scenario decision penalty cost =", component("common_decision_penalty")},
                                  {"Bid penalty cost =", component("bidding_penalty")}};
  for (const PenaltyLine& line : coupling) {
    const double value = line.figure.of(average);
    if (value > kPrintedCouplingPenalty)
      status = TARQ_worst_status(status, TARQ_mess_print_mess(system, kMessageMajorPenaltyLine, line.text, value));
  }
  return status;
}
