/*
 * Holds the table that ties each named objective term to the way its value is found and to the LP
 * column kinds behind it. The LP and query sums walk it and write the figure of entry k to
 * component_values[k], so the order of entries is also the layout of the results. Entries stand in
 * three consecutive blocks, economic terms, major penalties and minor penalties, and the accessors
 * at the end hand out the whole table or one block. A new entry has to go inside its block, with
 * the block bounds and the total count adjusted to match.
 */
#include "results/accounting/objective_terms.h"

namespace {

// Summed in the pass over the scenario's own columns. That pass maps a kind to a single term, so a
// kind may stand in only one entry of this source; listed in two, it would count for the later one
// only. Some of these terms also receive computed amounts, such as "plant_p_constr_penalty" in the
// incremental description. Those are added to the slot and would be lost if the LP sums ran
// afterwards.
constexpr ObjectiveSource kLp = ObjectiveSource::kLpSum;
// Summed by registry queries with the scenario fixed in the index tuple, so the columns need not
// lie in the range recorded for the scenario. The kinds of an entry are queried one by one and
// added: "plant_ramping_penalty" is the sum for kind 71 plus the sum for kind 70.
constexpr ObjectiveSource kQuery = ObjectiveSource::kQuerySum;
// Written by name from a calculation of its own; the loops over LP and query sums pass these
// entries by, even where they list a kind. Kinds 12 and 165 are such cases: the first is wanted at
// the last step only, the second per ramping restriction, and TARQ_objective_query_sums fills both
// after its loop.
constexpr ObjectiveSource kComputed = ObjectiveSource::kComputed;
// Has no column kind and no calculation behind it. The entry keeps the term's name and slot in the
// results.
constexpr ObjectiveSource kZero = ObjectiveSource::kZero;
// Marks the penalties of kinds 181, 183 and 184. Neither the column pass nor the scenario queries
// write these slots, so their values have to come from a separate step.
constexpr ObjectiveSource kCoupling = ObjectiveSource::kCoupling;
// Short name for the last field, so that the marked entries stand out in the table. Every
// query-sum term carries it, and so does the computed "group_ramping_penalty".
// "reserve_ramping_cost" and "gate_ramping_cost" do not, although their names mention ramping: the
// one is an economic term, the other a minor penalty.
constexpr bool R = true;

// clang-format off
constexpr ObjectiveTerm kTerms[kAccountedCount] = {
    // Economic terms: their sum is "total".
    {"rsv_end_value",                        kComputed, 0, {},                 false},
    {"vow_in_transit",                       kLp,       2, {8, 193},           false},
    {"market_sale_buy",                      kLp,       2, {149, 150},         false},
    {"load_value",                           kComputed, 0, {},                 false},
    {"reserve_sale_buy",                     kLp,       2, {151, 152},         false},
    {"reserve_oblig_value",                  kComputed, 0, {},                 false},
    {"contract_value",                       kLp,       1, {153},              false},
    // The start and stop costs of the plan (computed), plus the start
    // perturbation costs of the fractional description.
    {"startup_costs",                        kLp,       1, {103},              false},
    {"thermal_cost",                         kLp,       4, {156, 158, 159, 160}, false},
    // Battery charge and discharge costs, the units' and plants' discharge
    // cost curves, the penstocks' and pumps' discharge segments; the
    // generators' discharge segments and the Pelton production costs are
    // added to them.
    {"production_cost",                      kLp,       6, {223, 224, 99, 64, 88, 106}, false},
    {"rsv_spill_vol_end_value",              kComputed, 1, {12},               false},
    {"sum_feeding_fee",                      kComputed, 0, {},                 false},
    {"sum_discharge_fee",                    kComputed, 0, {},                 false},
    // Deliveries and the contribution binaries of generators, pumps and plants.
    {"reserve_allocation_cost",              kLp,       6, {118, 130, 146, 117, 128, 115}, false},
    {"incurred_droop_cost",                  kLp,       4, {123, 124, 133, 134}, false},
    {"tunnel_gate_adjustment_cost",          kLp,       2, {53, 54},           false},
    {"tunnel_gate_iteration_deviation_cost", kLp,       1, {59},               false},
    {"reserve_ramping_cost",                 kLp,       2, {125, 127},         false},
    // Major penalties: their sum is "major_penalties".
    {"rsv_end_penalty",                      kLp,       1, {2},                false},
    // A volume constraint's shortfall and excess (179, 180) are reservoir
    // penalties, priced at "rsv_penalty_cost" unless the constraint has its own.
    {"rsv_penalty",                          kLp,       3, {3, 179, 180},      false},
    {"rsv_hard_limit_penalty",               kLp,       2, {14, 15},           false},
    {"rsv_over_limit_penalty",               kZero,     0, {},                 false},
    {"load_penalty",                         kLp,       1, {215},              false},
    {"group_time_period_penalty",            kLp,       1, {163},              false},
    {"group_time_step_penalty",              kLp,       1, {164},              false},
    {"plant_ramping_penalty",                kQuery,    2, {71, 70},           R},
    {"rsv_ramping_penalty",                  kQuery,    2, {9, 10},            R},
    {"gate_ramping_penalty",                 kQuery,    1, {40},               R},
    {"contract_ramping_penalty",             kQuery,    1, {155},              R},
    {"group_ramping_penalty",                kComputed, 1, {165},              R},
    {"discharge_group_penalty",              kLp,       3, {170, 172, 173},    false},
    {"discharge_group_ramping_penalty",      kQuery,    1, {174},              R},
    {"discharge_group_average_discharge_penalty", kQuery, 1, {175},            R},
    {"production_group_energy_penalty",      kLp,       1, {176},              false},
    {"production_group_power_penalty",       kLp,       1, {178},              false},
    {"common_decision_penalty",              kCoupling, 1, {181},              false},
    {"bidding_penalty",                      kCoupling, 1, {183},              false},
    {"safe_mode_universal_penalty",          kCoupling, 1, {184},              false},
    {"river_min_flow_penalty",               kLp,       1, {199},              false},
    {"river_max_flow_penalty",               kLp,       1, {200},              false},
    {"river_ramping_penalty",                kQuery,    2, {201, 202},         R},
    {"river_flow_schedule_penalty",          kLp,       1, {212},              false},
    {"level_rolling_ramping_penalty",        kQuery,    2, {21, 22},           R},
    {"level_period_ramping_penalty",         kQuery,    2, {25, 28},           R},
    {"discharge_rolling_ramping_penalty",    kQuery,    2, {75, 78},           R},
    {"discharge_period_ramping_penalty",     kQuery,    2, {80, 83},           R},
    {"rsv_nonseq_ramping_penalty",           kQuery,    1, {29},               R},
    {"rsv_amplitude_ramping_penalty",        kQuery,    1, {30},               R},
    {"river_gate_ramping_penalty",           kQuery,    1, {210},              R},
    {"rsv_dynamic_level_limit_penalty",      kLp,       1, {31},               false},
    // A tunnel's flow below its minimum or above its maximum.
    {"tunnel_flow_penalty",                  kLp,       1, {50},               false},
    // Minor penalties: their sum less the four spill splits is "minor_penalties".
    {"gate_ramping_cost",                    kLp,       2, {37, 38},           false},
    {"gate_discharge_cost",                  kLp,       1, {32},               false},
    {"bypass_cost",                          kLp,       1, {39},               false},
    {"gate_spill_cost",                      kLp,       2, {33, 34},           false},
    {"physical_spill_cost",                  kComputed, 0, {},                 false},
    {"nonphysical_spill_cost",               kComputed, 0, {},                 false},
    // What the program pays for the intakes' spill, as "gate_spill_cost" is
    // for the gates': the split into physical and non-physical spill follows
    // the spill gates and is not added again.
    {"creek_spill_cost",                     kLp,       1, {60},               false},
    {"creek_physical_spill_cost",            kComputed, 0, {},                 false},
    {"creek_nonphysical_spill_cost",         kComputed, 0, {},                 false},
    {"gate_slack_cost",                      kLp,       1, {35},               false},
    {"junction_slack_cost",                  kLp,       2, {44, 47},           false},
    {"rsv_tactical_penalty",                 kLp,       1, {7},                false},
    {"plant_p_constr_penalty",               kLp,       1, {62},               false},
    {"plant_q_constr_penalty",               kLp,       1, {63},               false},
    {"gate_q_constr_penalty",                kLp,       1, {36},               false},
    {"plant_schedule_penalty",               kLp,       1, {65},               false},
    {"plant_rsv_q_limit_penalty",            kLp,       1, {72},               false},
    {"gen_schedule_penalty",                 kLp,       1, {101},              false},
    {"pump_schedule_penalty",                kLp,       1, {113},              false},
    // Group shortfalls, and the min limit penalties of generators, pumps and plants.
    {"reserve_violation_penalty",            kLp,       5, {137, 139, 126, 129, 116}, false},
    {"reserve_slack_cost",                   kLp,       1, {138},              false},
    {"reserve_schedule_penalty",             kLp,       3, {135, 136, 140},    false},
    {"rsv_peak_volume_penalty",              kLp,       1, {17},               false},
    {"gate_peak_flow_penalty",               kLp,       1, {42},               false},
    {"rsv_flood_volume_penalty",             kLp,       1, {13},               false},
    {"river_peak_flow_penalty",              kLp,       1, {204},              false},
    // The flow costs, and the small price of a crest's height above it.
    {"river_flow_penalty",                   kLp,       3, {205, 206, 208},    false},
    {"river_gate_adjustment_penalty",        kLp,       1, {211},              false},
    {"wind_curtailment_cost",                kLp,       1, {227},              false},
    {"solar_curtailment_cost",               kLp,       1, {229},              false},
    {"plant_reserve_discharge_penalty",      kLp,       1, {141},              false},
    {"plant_sum_reserve_penalty",            kLp,       1, {142},              false},
    {"reserve_activation_penalty",           kLp,       1, {143},              false},
    {"reserve_tactical_activation_penalty",  kLp,       1, {144},              false},
    {"plant_reserve_strategy_penalty",       kLp,       2, {86, 87},           false},
    {"plant_consumption_penalty",            kLp,       1, {90},               false},
    {"plant_upflow_penalty",                 kLp,       1, {91},               false},
};
// clang-format on

}  // namespace

// The view points at constant storage that lives as long as the program, so callers may keep it.
// Index k in this view, unlike in the three block views below, is directly the slot in
// component_values.
std::span<const ObjectiveTerm> TARQ_objective_terms() { return kTerms; }
// Indices in a block view start at 0 again, so the block's first position has to be added to reach
// the slot in component_values.
std::span<const ObjectiveTerm> TARQ_economic_terms() { return TARQ_objective_terms().subspan(kEconomicFirst, kEconomicCount); }
// Eighteen economic entries stand ahead of "rsv_end_penalty", which puts it at slot 18 of the
// table; "rsv_penalty", at index 1 of this block, therefore has slot 19.
std::span<const ObjectiveTerm> TARQ_major_terms() { return TARQ_objective_terms().subspan(kMajorFirst, kMajorCount); }
// A plain sum over this block counts spill twice, because the physical and non-physical splits
// restate what "gate_spill_cost" and "creek_spill_cost" already hold. If a gate spill cost of 100
// splits into 70 and 30, adding all three gives 200, so the four splits have to be left out of the
// total.
std::span<const ObjectiveTerm> TARQ_minor_terms() { return TARQ_objective_terms().subspan(kMinorFirst, kMinorCount); }
