/*
 * Fills a handle with the attribute catalogue by calling one registration function per block, in
 * the order of a constant table. Each function appends its rows to the same handle, so the
 * position in the table decides which public indices a block gets. Five object types have a
 * second, "later" block at the end of the table, which leaves the indices of the blocks before it
 * unchanged.
 */
#include "attributes/catalogue/attribute_catalogue.h"

namespace {

using BlockRegistration = void (*)(TypeRegistries*);

// The blocks in catalogue order; a block's first attribute index is the sum
// of the sizes of the blocks before it.
// clang-format off
constexpr BlockRegistration kBlocks[] = {
    &TARQ_register_reservoir_attributes,
    &TARQ_register_plant_attributes,
    &TARQ_register_generator_attributes,
    &TARQ_register_needle_combination_attributes,
    &TARQ_register_pump_attributes,
    &TARQ_register_gate_attributes,
    &TARQ_register_junction_gate_attributes,
    &TARQ_register_junction_attributes,
    &TARQ_register_creek_intake_attributes,
    &TARQ_register_market_attributes,
    &TARQ_register_reserve_group_attributes,
    &TARQ_register_discharge_group_attributes,
    &TARQ_register_production_group_attributes,
    &TARQ_register_volume_constraint_attributes,
    &TARQ_register_commit_group_attributes,
    &TARQ_register_scenario_attributes,
    &TARQ_register_objective_attributes,
    &TARQ_register_bid_group_attributes,
    &TARQ_register_cut_group_attributes,
    &TARQ_register_inflow_series_attributes,
    &TARQ_register_system_attributes,
    &TARQ_register_global_settings_attributes,
    &TARQ_register_unit_combination_attributes,
    &TARQ_register_tunnel_attributes,
    &TARQ_register_interlock_constraint_attributes,
    &TARQ_register_lp_model_attributes,
    &TARQ_register_river_attributes,
    &TARQ_register_thermal_attributes,
    &TARQ_register_busbar_attributes,
    &TARQ_register_ac_line_attributes,
    &TARQ_register_dc_line_attributes,
    &TARQ_register_battery_attributes,
    &TARQ_register_wind_attributes,
    &TARQ_register_solar_attributes,
    &TARQ_register_gen_reserve_capability_attributes,
    &TARQ_register_pump_reserve_capability_attributes,
    &TARQ_register_plant_reserve_capability_attributes,
    &TARQ_register_needle_comb_reserve_capability_attributes,
    &TARQ_register_contract_attributes,
    &TARQ_register_later_global_settings_attributes,
    &TARQ_register_later_thermal_attributes,
    &TARQ_register_later_plant_attributes,
    &TARQ_register_later_objective_attributes,
    &TARQ_register_later_tunnel_attributes,
};
// clang-format on

}  // namespace

// Indices follow from the calls alone: the busbar block has 5 rows and the AC line block 8, so if
// busbars start at index n, AC lines start at n + 5 and DC lines at n + 13. New blocks therefore
// belong at the end of the table.
void TARQ_lib_init_attribute_types(TypeRegistries* lib) {
  // Nothing is caught here: an exception from one block ends the loop, the blocks after it are not
  // registered, and what was registered before it stays in the handle.
  for (const BlockRegistration register_block : kBlocks) register_block(lib);
}
