// Attributes of the object type "objective": the objective of the optimisation with its values, costs and penalties.
#include "attributes/catalogue/attribute_catalogue.h"

#include <cstddef>
#include <iterator>
#include <string_view>

#include "attributes/catalogue/catalogue_rows.h"
#include "core/values/unit_codes.h"
#include "records/objective.h"

namespace {

using namespace catalogue;
using C = TARQ_OBJECTIVE;

// The value, cost and penalty attributes are elements of the objective's
// block of component values, found by name in the block's fixed order.
consteval std::size_t part(std::string_view name) {
  // The search runs entirely in the compiler, as consteval allows no call at run time. This lets a
  // row name its component in plain text, as in part("load_value"), while the program itself holds
  // only the resulting position. The result has to be a constant anyway, because it becomes the
  // template argument of component. For the same reason TARQ_objective_component_index must stay
  // usable in constant expressions.
  const std::size_t k = TARQ_objective_component_index(name);
  // Valid positions run from 0 to kComponentCount - 1, so a result equal to the count is already
  // outside the block. The throw never happens at run time: reaching it means the call is no
  // constant expression, and the build stops at the row with the wrong name. As k is unsigned, a
  // lookup result of -1 would turn into a very large number and be caught here as well. Without
  // the test, a misspelled name could become an address beyond the component values.
  if (k >= TARQ_OBJECTIVE::kComponentCount) throw "not a component of the objective";
  // From here on k is known to be below kComponentCount, and component relies on that because it
  // makes no range test of its own. Use part to obtain the index instead of writing a number into
  // a row, or this guarantee is lost.
  return k;
}

// Makes one small function for each component, so that a table row can hold its address through
// element. The position is part of the function's type and needs no lookup or stored state when
// the attribute is read. Totals such as grand_total, total and sum_penalties are separate members
// of the objective and use member instead; only values kept in the component block go through
// here. A new component thus needs its name in the block's list first and a row using part second.
template <std::size_t K>
double* component(TARQ_OBJECTIVE& objective) {
  // Points straight into the objective, so reads and writes act on the stored component and the
  // pointer must not outlive the objective. Because K comes from a name, the block can be
  // reordered without touching the rows. If "load_value" sits at position 5, its row uses
  // component<5>; move it to 6 and the next build gives component<6>. All sources that use the
  // block must then be rebuilt together, as the position is fixed at compile time.
  return &objective.component_values[K];
}

// clang-format off
constexpr AttributeRow kObjectiveAttributes[] = {
    {"string", "solver_status",                             "output", unit::NONE, unit::NONE, OUTPUT, FIRST_RELEASE, "Not set", false, member<&C::solver_status>(),                                              NO_FLAG, "Latest status text of the solver."},
    {"int",    "times_of_wrong_pq_uploading",               "output", unit::NONE, unit::NONE, OUTPUT, "14.0.0.9",    "",        false, member<&C::times_of_wrong_pq_uploading>(),                                NO_FLAG, "How often PQ segments of units were filled out of order, later segments first."},
    {"double", "grand_total",                               "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, member<&C::grand_total>(),                                                NO_FLAG, "Total plus sum_penalties."},
    {"double", "sim_grand_total",                           "output", unit::NOK,  unit::NOK,  OUTPUT, "13.2.0.a",    "",        false, element<&component<part("sim_grand_total")>>(),                           NO_FLAG, "Grand_total from simulation."},
    {"double", "total",                                     "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, member<&C::total>(),                                                      NO_FLAG, "Sum of the 18 value and cost parts."},
    {"double", "sum_penalties",                             "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, member<&C::sum_penalties>(),                                              NO_FLAG, "Minor_penalties plus major_penalties."},
    {"double", "minor_penalties",                           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, member<&C::minor_penalties>(),                                            NO_FLAG, "Sum of the minor penalty parts (the spill splits are not added again)."},
    {"double", "major_penalties",                           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, member<&C::major_penalties>(),                                            NO_FLAG, "Sum of the major penalty parts."},
    {"double", "sum_ramping_penalty",                       "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, member<&C::sum_ramping_penalty>(),                                        NO_FLAG, "Sum of the ramping penalty parts; already part of major_penalties."},
    {"double", "rsv_end_value",                             "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("rsv_end_value")>>(),                             NO_FLAG, "Value of the water left in the reservoirs at the end of the horizon; with a cut description it includes the delayed water on its way to reservoirs."},
    {"double", "sim_rsv_end_value",                         "output", unit::NOK,  unit::NOK,  OUTPUT, "13.2.0.a",    "",        false, element<&component<part("sim_rsv_end_value")>>(),                         NO_FLAG, "Rsv end value from simulation."},
    {"double", "rsv_end_value_relative",                    "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, member<&C::rsv_end_value_relative>(),                                     NO_FLAG, "Change of the value of the stored water from the start to the end of the horizon."},
    {"double", "vow_in_transit",                            "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("vow_in_transit")>>(),                            NO_FLAG, "Value of the delayed water on its way to reservoirs at the end of the horizon, unless a cut description values it in rsv_end_value."},
    {"double", "rsv_spill_vol_end_value",                   "output", unit::NOK,  unit::NOK,  OUTPUT, "14.0.2.0",    "",        false, element<&component<part("rsv_spill_vol_end_value")>>(),                   NO_FLAG, "End value lost to volume above the reservoir limit in floods, with constant water values only, valued at the water value of the reservoir below the spill gate."},
    {"double", "market_sale_buy",                           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("market_sale_buy")>>(),                           NO_FLAG, "Objective component: market sale buy."},
    {"double", "sim_market_sale_buy",                       "output", unit::NOK,  unit::NOK,  OUTPUT, "13.2.0.a",    "",        false, element<&component<part("sim_market_sale_buy")>>(),                       NO_FLAG, "Market sale buy from simulation."},
    {"double", "load_value",                                "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("load_value")>>(),                                NO_FLAG, "Load times load price, or times the sale price where no load price is given."},
    {"double", "reserve_sale_buy",                          "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("reserve_sale_buy")>>(),                          NO_FLAG, "Objective component: reserve sale buy."},
    {"double", "reserve_oblig_value",                       "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("reserve_oblig_value")>>(),                       NO_FLAG, "Reserve obligation times its price, or times the reserve sale price where none is given."},
    {"double", "contract_value",                            "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("contract_value")>>(),                            NO_FLAG, "Objective component: contract value."},
    {"double", "startup_costs",                             "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("startup_costs")>>(),                             NO_FLAG, "Every change of a unit's commitment status counts, with or without MIP."},
    {"double", "sim_startup_costs",                         "output", unit::NOK,  unit::NOK,  OUTPUT, "13.2.0.a",    "",        false, element<&component<part("sim_startup_costs")>>(),                         NO_FLAG, "Startup costs from simulation."},
    {"double", "sum_feeding_fee",                           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("sum_feeding_fee")>>(),                           NO_FLAG, "Objective component: sum feeding fee."},
    {"double", "sum_discharge_fee",                         "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("sum_discharge_fee")>>(),                         NO_FLAG, "Objective component: sum discharge fee."},
    {"double", "thermal_cost",                              "output", unit::NOK,  unit::NOK,  OUTPUT, "14.3.1.0",    "",        false, element<&component<part("thermal_cost")>>(),                              NO_FLAG, "Objective component: thermal cost."},
    {"double", "production_cost",                           "output", unit::NOK,  unit::NOK,  OUTPUT, "15.1.1.0",    "",        false, element<&component<part("production_cost")>>(),                           NO_FLAG, "Objective component: production cost."},
    {"double", "reserve_allocation_cost",                   "output", unit::NOK,  unit::NOK,  OUTPUT, "14.3.4.0",    "",        false, element<&component<part("reserve_allocation_cost")>>(),                   NO_FLAG, "Objective component: reserve allocation cost."},
    {"double", "incurred_droop_cost",                       "output", unit::NOK,  unit::NOK,  OUTPUT, "15.5.4.2",    "",        false, element<&component<part("incurred_droop_cost")>>(),                       NO_FLAG, "Objective component: incurred droop cost."},
    {"double", "tunnel_gate_adjustment_cost",               "output", unit::NOK,  unit::NOK,  OUTPUT, "16.8.0",      "",        false, element<&component<part("tunnel_gate_adjustment_cost")>>(),               NO_FLAG, "Objective component: tunnel gate adjustment cost."},
    {"double", "tunnel_gate_iteration_deviation_cost",      "output", unit::NOK,  unit::NOK,  OUTPUT, "16.8.0",      "",        false, element<&component<part("tunnel_gate_iteration_deviation_cost")>>(),      NO_FLAG, "Objective component: tunnel gate iteration deviation cost."},
    {"double", "reserve_ramping_cost",                      "output", unit::NOK,  unit::NOK,  OUTPUT, "17.2.0",      "",        false, element<&component<part("reserve_ramping_cost")>>(),                      NO_FLAG, "Objective component: reserve ramping cost."},
    {"double", "nonphysical_spill_volume",                  "output", unit::MM3,  unit::MM3,  OUTPUT, "14.0.0.9",    "",        false, member<&C::nonphysical_spill_volume>(),                                   NO_FLAG, "Spill while the reservoir is below its max_vol."},
    {"double", "physical_spill_volume",                     "output", unit::MM3,  unit::MM3,  OUTPUT, "14.0.0.9",    "",        false, member<&C::physical_spill_volume>(),                                      NO_FLAG, "Spill while the reservoir is above its max_vol."},
    {"double", "rsv_tactical_penalty",                      "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("rsv_tactical_penalty")>>(),                      NO_FLAG, "Objective component: rsv tactical penalty."},
    {"double", "plant_p_constr_penalty",                    "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("plant_p_constr_penalty")>>(),                    NO_FLAG, "Objective component: plant p constr penalty."},
    {"double", "plant_q_constr_penalty",                    "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("plant_q_constr_penalty")>>(),                    NO_FLAG, "Objective component: plant q constr penalty."},
    {"double", "plant_schedule_penalty",                    "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("plant_schedule_penalty")>>(),                    NO_FLAG, "Objective component: plant schedule penalty."},
    {"double", "plant_rsv_q_limit_penalty",                 "output", unit::NOK,  unit::NOK,  OUTPUT, "14.3.5.1",    "",        false, element<&component<part("plant_rsv_q_limit_penalty")>>(),                 NO_FLAG, "Objective component: plant rsv q limit penalty."},
    {"double", "gen_schedule_penalty",                      "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("gen_schedule_penalty")>>(),                      NO_FLAG, "Objective component: gen schedule penalty."},
    {"double", "pump_schedule_penalty",                     "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("pump_schedule_penalty")>>(),                     NO_FLAG, "Objective component: pump schedule penalty."},
    {"double", "gate_q_constr_penalty",                     "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("gate_q_constr_penalty")>>(),                     NO_FLAG, "Objective component: gate q constr penalty."},
    {"double", "gate_discharge_cost",                       "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("gate_discharge_cost")>>(),                       NO_FLAG, "Objective component: gate discharge cost."},
    {"double", "bypass_cost",                               "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("bypass_cost")>>(),                               NO_FLAG, "Objective component: bypass cost."},
    {"double", "gate_spill_cost",                           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("gate_spill_cost")>>(),                           NO_FLAG, "Objective component: gate spill cost."},
    {"double", "physical_spill_cost",                       "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("physical_spill_cost")>>(),                       NO_FLAG, "The part of gate_spill_cost from physical spill."},
    {"double", "nonphysical_spill_cost",                    "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("nonphysical_spill_cost")>>(),                    NO_FLAG, "The part of gate_spill_cost from non-physical spill."},
    {"double", "gate_slack_cost",                           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("gate_slack_cost")>>(),                           NO_FLAG, "Objective component: gate slack cost."},
    {"double", "gate_ramping_cost",                         "output", unit::NOK,  unit::NOK,  OUTPUT, "15.1.1.0",    "",        false, element<&component<part("gate_ramping_cost")>>(),                         NO_FLAG, "Objective component: gate ramping cost."},
    {"double", "creek_spill_cost",                          "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("creek_spill_cost")>>(),                          NO_FLAG, "Objective component: creek spill cost."},
    {"double", "creek_physical_spill_cost",                 "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("creek_physical_spill_cost")>>(),                 NO_FLAG, "The part of creek_spill_cost from physical spill."},
    {"double", "creek_nonphysical_spill_cost",              "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("creek_nonphysical_spill_cost")>>(),              NO_FLAG, "The part of creek_spill_cost from non-physical spill."},
    {"double", "junction_slack_cost",                       "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("junction_slack_cost")>>(),                       NO_FLAG, "Objective component: junction slack cost."},
    {"double", "reserve_violation_penalty",                 "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("reserve_violation_penalty")>>(),                 NO_FLAG, "Objective component: reserve violation penalty."},
    {"double", "reserve_slack_cost",                        "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("reserve_slack_cost")>>(),                        NO_FLAG, "Objective component: reserve slack cost."},
    {"double", "reserve_schedule_penalty",                  "output", unit::NOK,  unit::NOK,  OUTPUT, "13.5.5.d",    "",        false, element<&component<part("reserve_schedule_penalty")>>(),                  NO_FLAG, "Objective component: reserve schedule penalty."},
    {"double", "rsv_peak_volume_penalty",                   "output", unit::NOK,  unit::NOK,  OUTPUT, "14.0.1.1",    "",        false, element<&component<part("rsv_peak_volume_penalty")>>(),                   NO_FLAG, "Objective component: rsv peak volume penalty."},
    {"double", "gate_peak_flow_penalty",                    "output", unit::NOK,  unit::NOK,  OUTPUT, "14.0.1.1",    "",        false, element<&component<part("gate_peak_flow_penalty")>>(),                    NO_FLAG, "Objective component: gate peak flow penalty."},
    {"double", "rsv_flood_volume_penalty",                  "output", unit::NOK,  unit::NOK,  OUTPUT, "14.2.2.0",    "",        false, element<&component<part("rsv_flood_volume_penalty")>>(),                  NO_FLAG, "Objective component: rsv flood volume penalty."},
    {"double", "river_peak_flow_penalty",                   "output", unit::NOK,  unit::NOK,  OUTPUT, "14.3.3.0",    "",        false, element<&component<part("river_peak_flow_penalty")>>(),                   NO_FLAG, "Objective component: river peak flow penalty."},
    {"double", "river_flow_penalty",                        "output", unit::NOK,  unit::NOK,  OUTPUT, "14.3.3.0",    "",        false, element<&component<part("river_flow_penalty")>>(),                        NO_FLAG, "Objective component: river flow penalty."},
    {"double", "river_gate_adjustment_penalty",             "output", unit::NOK,  unit::NOK,  OUTPUT, "14.4.0.0",    "",        false, element<&component<part("river_gate_adjustment_penalty")>>(),             NO_FLAG, "Objective component: river gate adjustment penalty."},
    {"double", "plant_reserve_discharge_penalty",           "output", unit::NOK,  unit::NOK,  OUTPUT, "15.3.0.0",    "",        false, element<&component<part("plant_reserve_discharge_penalty")>>(),           NO_FLAG, "Objective component: plant reserve discharge penalty."},
    {"double", "solar_curtailment_cost",                    "output", unit::NOK,  unit::NOK,  OUTPUT, "15.3.0.0",    "",        false, element<&component<part("solar_curtailment_cost")>>(),                    NO_FLAG, "Objective component: solar curtailment cost."},
    {"double", "wind_curtailment_cost",                     "output", unit::NOK,  unit::NOK,  OUTPUT, "15.3.0.0",    "",        false, element<&component<part("wind_curtailment_cost")>>(),                     NO_FLAG, "Objective component: wind curtailment cost."},
    {"double", "plant_sum_reserve_penalty",                 "output", unit::NOK,  unit::NOK,  OUTPUT, "15.3.0.0",    "",        false, element<&component<part("plant_sum_reserve_penalty")>>(),                 NO_FLAG, "Objective component: plant sum reserve penalty."},
    {"double", "reserve_activation_penalty",                "output", unit::NOK,  unit::NOK,  OUTPUT, "15.3.0.0",    "",        false, element<&component<part("reserve_activation_penalty")>>(),                NO_FLAG, "Objective component: reserve activation penalty."},
    {"double", "reserve_tactical_activation_penalty",       "output", unit::NOK,  unit::NOK,  OUTPUT, "15.3.0.0",    "",        false, element<&component<part("reserve_tactical_activation_penalty")>>(),       NO_FLAG, "Objective component: reserve tactical activation penalty."},
    {"double", "plant_reserve_strategy_penalty",            "output", unit::NOK,  unit::NOK,  OUTPUT, "16.2.0",      "",        false, element<&component<part("plant_reserve_strategy_penalty")>>(),            NO_FLAG, "Objective component: plant reserve strategy penalty."},
    {"double", "plant_consumption_penalty",                 "output", unit::NOK,  unit::NOK,  OUTPUT, "17.8.0",      "",        false, element<&component<part("plant_consumption_penalty")>>(),                 NO_FLAG, "Objective component: plant consumption penalty."},
    {"double", "plant_upflow_penalty",                      "output", unit::NOK,  unit::NOK,  OUTPUT, "17.8.0",      "",        false, element<&component<part("plant_upflow_penalty")>>(),                      NO_FLAG, "Objective component: plant upflow penalty."},
    {"double", "rsv_penalty",                               "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("rsv_penalty")>>(),                               NO_FLAG, "Objective component: rsv penalty."},
    {"double", "rsv_hard_limit_penalty",                    "output", unit::NOK,  unit::NOK,  OUTPUT, "14.0.2.0",    "",        false, element<&component<part("rsv_hard_limit_penalty")>>(),                    NO_FLAG, "Objective component: rsv hard limit penalty."},
    {"double", "rsv_over_limit_penalty",                    "output", unit::NOK,  unit::NOK,  OUTPUT, "14.0.0.8",    "",        false, element<&component<part("rsv_over_limit_penalty")>>(),                    NO_FLAG, "Objective component: rsv over limit penalty."},
    {"double", "sim_rsv_penalty",                           "output", unit::NOK,  unit::NOK,  OUTPUT, "13.2.0.a",    "",        false, element<&component<part("sim_rsv_penalty")>>(),                           NO_FLAG, "Rsv penalty from simulation."},
    {"double", "rsv_end_penalty",                           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("rsv_end_penalty")>>(),                           NO_FLAG, "Objective component: rsv end penalty."},
    {"double", "load_penalty",                              "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("load_penalty")>>(),                              NO_FLAG, "Objective component: load penalty."},
    {"double", "group_time_period_penalty",                 "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("group_time_period_penalty")>>(),                 NO_FLAG, "Objective component: group time period penalty."},
    {"double", "group_time_step_penalty",                   "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("group_time_step_penalty")>>(),                   NO_FLAG, "Objective component: group time step penalty."},
    {"double", "plant_ramping_penalty",                     "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("plant_ramping_penalty")>>(),                     NO_FLAG, "Objective component: plant ramping penalty."},
    {"double", "rsv_ramping_penalty",                       "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("rsv_ramping_penalty")>>(),                       NO_FLAG, "Objective component: rsv ramping penalty."},
    {"double", "gate_ramping_penalty",                      "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("gate_ramping_penalty")>>(),                      NO_FLAG, "Objective component: gate ramping penalty."},
    {"double", "contract_ramping_penalty",                  "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("contract_ramping_penalty")>>(),                  NO_FLAG, "Objective component: contract ramping penalty."},
    {"double", "group_ramping_penalty",                     "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("group_ramping_penalty")>>(),                     NO_FLAG, "Objective component: group ramping penalty."},
    {"double", "discharge_group_penalty",                   "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("discharge_group_penalty")>>(),                   NO_FLAG, "Objective component: discharge group penalty."},
    {"double", "discharge_group_ramping_penalty",           "output", unit::NOK,  unit::NOK,  OUTPUT, "14.0.2.1",    "",        false, element<&component<part("discharge_group_ramping_penalty")>>(),           NO_FLAG, "Objective component: discharge group ramping penalty."},
    {"double", "discharge_group_average_discharge_penalty", "output", unit::NOK,  unit::NOK,  OUTPUT, "15.4.0.0",    "",        false, element<&component<part("discharge_group_average_discharge_penalty")>>(), NO_FLAG, "Objective component: discharge group average discharge penalty."},
    {"double", "production_group_energy_penalty",           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("production_group_energy_penalty")>>(),           NO_FLAG, "Objective component: production group energy penalty."},
    {"double", "production_group_power_penalty",            "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("production_group_power_penalty")>>(),            NO_FLAG, "Objective component: production group power penalty."},
    {"double", "river_min_flow_penalty",                    "output", unit::NOK,  unit::NOK,  OUTPUT, "14.3.1.0",    "",        false, element<&component<part("river_min_flow_penalty")>>(),                    NO_FLAG, "Objective component: river min flow penalty."},
    {"double", "river_max_flow_penalty",                    "output", unit::NOK,  unit::NOK,  OUTPUT, "14.3.1.0",    "",        false, element<&component<part("river_max_flow_penalty")>>(),                    NO_FLAG, "Objective component: river max flow penalty."},
    {"double", "river_ramping_penalty",                     "output", unit::NOK,  unit::NOK,  OUTPUT, "14.3.3.0",    "",        false, element<&component<part("river_ramping_penalty")>>(),                     NO_FLAG, "Objective component: river ramping penalty."},
    {"double", "river_gate_ramping_penalty",                "output", unit::NOK,  unit::NOK,  OUTPUT, "15.1.1.0",    "",        false, element<&component<part("river_gate_ramping_penalty")>>(),                NO_FLAG, "Objective component: river gate ramping penalty."},
    {"double", "river_flow_schedule_penalty",               "output", unit::NOK,  unit::NOK,  OUTPUT, "14.4.0.0",    "",        false, element<&component<part("river_flow_schedule_penalty")>>(),               NO_FLAG, "Objective component: river flow schedule penalty."},
    {"double", "level_rolling_ramping_penalty",             "output", unit::NOK,  unit::NOK,  OUTPUT, "15.2.0.0",    "",        false, element<&component<part("level_rolling_ramping_penalty")>>(),             NO_FLAG, "Objective component: level rolling ramping penalty."},
    {"double", "level_period_ramping_penalty",              "output", unit::NOK,  unit::NOK,  OUTPUT, "15.2.0.0",    "",        false, element<&component<part("level_period_ramping_penalty")>>(),              NO_FLAG, "Objective component: level period ramping penalty."},
    {"double", "discharge_rolling_ramping_penalty",         "output", unit::NOK,  unit::NOK,  OUTPUT, "15.2.0.0",    "",        false, element<&component<part("discharge_rolling_ramping_penalty")>>(),         NO_FLAG, "Objective component: discharge rolling ramping penalty."},
    {"double", "discharge_period_ramping_penalty",          "output", unit::NOK,  unit::NOK,  OUTPUT, "15.2.0.0",    "",        false, element<&component<part("discharge_period_ramping_penalty")>>(),          NO_FLAG, "Objective component: discharge period ramping penalty."},
    {"double", "rsv_nonseq_ramping_penalty",                "output", unit::NOK,  unit::NOK,  OUTPUT, "15.3.5.0",    "",        false, element<&component<part("rsv_nonseq_ramping_penalty")>>(),                NO_FLAG, "Objective component: rsv nonseq ramping penalty."},
    {"double", "rsv_amplitude_ramping_penalty",             "output", unit::NOK,  unit::NOK,  OUTPUT, "15.3.5.0",    "",        false, element<&component<part("rsv_amplitude_ramping_penalty")>>(),             NO_FLAG, "Objective component: rsv amplitude ramping penalty."},
    {"double", "rsv_dynamic_level_limit_penalty",           "output", unit::NOK,  unit::NOK,  OUTPUT, "17.1.0",      "",        false, element<&component<part("rsv_dynamic_level_limit_penalty")>>(),           NO_FLAG, "Objective component: rsv dynamic level limit penalty."},
    {"double", "common_decision_penalty",                   "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("common_decision_penalty")>>(),                   NO_FLAG, "Objective component: common decision penalty."},
    {"double", "bidding_penalty",                           "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("bidding_penalty")>>(),                           NO_FLAG, "Objective component: bidding penalty."},
    {"double", "safe_mode_universal_penalty",               "output", unit::NOK,  unit::NOK,  OUTPUT, FIRST_RELEASE, "",        false, element<&component<part("safe_mode_universal_penalty")>>(),               NO_FLAG, "Objective component: safe mode universal penalty."},
};
// clang-format on
static_assert(std::size(kObjectiveAttributes) == 103);
// Checks the 103 rows as a table; a wrong component name has already stopped the build in part by
// then. In the component rows the name stands twice, as the attribute name and as the argument of
// part, and part sees only its own argument. When a row is copied, both must be changed, or the
// new attribute could point to the component of the old one. The later table below has its own
// check and does not count towards the 103.
static_assert(rows_are_consistent(kObjectiveAttributes));

// Added after the catalogue's blocks were fixed: it follows the last block,
// so that no public attribute index moves.
// clang-format off
constexpr AttributeRow kLaterObjectiveAttributes[] = {
    {"double", "tunnel_flow_penalty", "output", unit::NOK, unit::NOK, OUTPUT, "17.10.1", "", false, element<&component<part("tunnel_flow_penalty")>>(), NO_FLAG, "Objective component: the penalties of tunnel flows below min_flow or above max_flow."},
};
// clang-format on
static_assert(rows_are_consistent(kLaterObjectiveAttributes));

}  // namespace

// Registers the main block; it adds nothing up itself, but the rows overlap and must not simply be
// summed. With total 1000, minor_penalties 20 and major_penalties 30, sum_penalties is 50 and
// grand_total 1050. A sum_ramping_penalty of 10 is already inside the 30 and changes nothing.
// Likewise a gate_spill_cost of 8 may consist of 5 physical and 3 non-physical spill cost, and it
// counts as 8, not 16. The sim_* rows hold the simulation's figures and stand beside the others
// instead of adding to them.
void TARQ_register_objective_attributes(TypeRegistries* lib) {
  // This table must keep its length and order, since other blocks are registered after it. If the
  // block began at index 500, its 103 rows would end at 602 and the next block would begin at 603;
  // one more row here would move that block, and all behind it, up by one. Callers that hold
  // attribute indices would then reach the wrong attribute. New objective attributes therefore go
  // into the later table.
  TARQ_register_attribute_block(lib, "objective", 0, kObjectiveAttributes);
}

// Has to be called after the other blocks are registered, because only at the end does its row
// take an index that no existing attribute holds. Called earlier, it would shift the blocks that
// follow. It is kept apart from TARQ_register_objective_attributes for this reason, and merging
// the two would undo the fixed numbering. The value itself is an ordinary component: part finds
// "tunnel_flow_penalty" in the same block of component values as the main table's parts.
void TARQ_register_later_objective_attributes(TypeRegistries* lib) {
  // The type name is again "objective", so the row belongs to the same object type as the main
  // table although it is registered separately. The attributes of this type therefore need not
  // have consecutive indices, and code that walks them should not assume one unbroken range. A
  // further attribute belongs behind the existing row here, not before it, so that
  // tunnel_flow_penalty keeps its index.
  TARQ_register_attribute_block(lib, "objective", 0, kLaterObjectiveAttributes);
}
