// The attribute catalogue: every attribute of every object type, registered
// into a handle in one fixed order. Attribute indices are positions in that
// order and are public, so the order of the blocks below and of the rows
// within each block is part of the interface.
//
// Second names: an attribute with a further lookup name carries it
// ("volume_schedule", "maintenance"). The others carry a marker word by their
// kind: "internal" for internal state and for the hidden inputs and outputs,
// "output" for outputs, and inputs none, except where a block says otherwise
// (tunnel inputs carry "input", discharge-group inputs their own name).
// Lookups by name accept the second name too, so a marker word finds the
// first attribute of the type that carries it.
#pragma once

struct TypeRegistries;

// Registers the whole catalogue (1,484 attributes of 39 object types) into the
// handle. The handle's object-type and data-type registries must be filled.
// Called once, by the handle's constructor.
void TARQ_lib_init_attribute_types(TypeRegistries* lib);

// One registration function per object type, each registering all
// attributes of its type, in the order TARQ_lib_init_attribute_types calls them.
void TARQ_register_reservoir_attributes(TypeRegistries* lib);
void TARQ_register_plant_attributes(TypeRegistries* lib);
void TARQ_register_generator_attributes(TypeRegistries* lib);
void TARQ_register_needle_combination_attributes(TypeRegistries* lib);
void TARQ_register_pump_attributes(TypeRegistries* lib);
void TARQ_register_gate_attributes(TypeRegistries* lib);
void TARQ_register_junction_gate_attributes(TypeRegistries* lib);
void TARQ_register_junction_attributes(TypeRegistries* lib);
void TARQ_register_creek_intake_attributes(TypeRegistries* lib);
void TARQ_register_market_attributes(TypeRegistries* lib);
void TARQ_register_reserve_group_attributes(TypeRegistries* lib);
void TARQ_register_discharge_group_attributes(TypeRegistries* lib);
void TARQ_register_production_group_attributes(TypeRegistries* lib);
void TARQ_register_volume_constraint_attributes(TypeRegistries* lib);
void TARQ_register_commit_group_attributes(TypeRegistries* lib);
void TARQ_register_scenario_attributes(TypeRegistries* lib);
void TARQ_register_objective_attributes(TypeRegistries* lib);
void TARQ_register_bid_group_attributes(TypeRegistries* lib);
void TARQ_register_cut_group_attributes(TypeRegistries* lib);
void TARQ_register_inflow_series_attributes(TypeRegistries* lib);
void TARQ_register_system_attributes(TypeRegistries* lib);
void TARQ_register_global_settings_attributes(TypeRegistries* lib);
void TARQ_register_unit_combination_attributes(TypeRegistries* lib);
void TARQ_register_tunnel_attributes(TypeRegistries* lib);
void TARQ_register_interlock_constraint_attributes(TypeRegistries* lib);
void TARQ_register_lp_model_attributes(TypeRegistries* lib);
void TARQ_register_river_attributes(TypeRegistries* lib);
void TARQ_register_thermal_attributes(TypeRegistries* lib);
void TARQ_register_busbar_attributes(TypeRegistries* lib);
void TARQ_register_ac_line_attributes(TypeRegistries* lib);
void TARQ_register_dc_line_attributes(TypeRegistries* lib);
void TARQ_register_battery_attributes(TypeRegistries* lib);
void TARQ_register_wind_attributes(TypeRegistries* lib);
void TARQ_register_solar_attributes(TypeRegistries* lib);
void TARQ_register_gen_reserve_capability_attributes(TypeRegistries* lib);
void TARQ_register_pump_reserve_capability_attributes(TypeRegistries* lib);
void TARQ_register_plant_reserve_capability_attributes(TypeRegistries* lib);
void TARQ_register_needle_comb_reserve_capability_attributes(TypeRegistries* lib);
void TARQ_register_contract_attributes(TypeRegistries* lib);
// Settings added later, after the last block.
void TARQ_register_later_global_settings_attributes(TypeRegistries* lib);
// The thermal unit's state before the horizon and its limits, added later.
void TARQ_register_later_thermal_attributes(TypeRegistries* lib);
// The water a simulation leaves in a plant's outlet delay, added later.
void TARQ_register_later_plant_attributes(TypeRegistries* lib);
// The objective's tunnel flow penalty and the tunnels' penalty series, added
// later.
void TARQ_register_later_objective_attributes(TypeRegistries* lib);
void TARQ_register_later_tunnel_attributes(TypeRegistries* lib);
