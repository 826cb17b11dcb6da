// Declarations of the object builders that exist, for the builder table
// (run/lp_builder_table.cpp), each with the signature of
// LpBuilderFunction. Each hands the call on to its object type's builder
// (objects/<folder>/<type>_lp.cpp, over lp/lp_build.h) from a file of
// this folder, since the object folders may not include the run layer, or is
// defined next to its object over lp/lp_build_call.h and declared in the
// object's header.
#pragma once

#include <string>

#include "objects/commitment/commit_group_lp.h"
#include "objects/cut/end_valuation.h"
#include "objects/groups/production_group_lp.h"
#include "objects/groups/volume_constraint_lp.h"
#include "objects/market/contracts.h"
#include "objects/multi_object/multi_object_lp.h"
#include "objects/power_system/battery_lp.h"
#include "objects/power_system/busbar_lp.h"
#include "objects/power_system/lines_lp.h"
#include "objects/power_system/renewable_lp.h"
#include "objects/power_system/thermal_lp.h"
#include "objects/reserve/reserve_activation_lp.h"
#include "objects/reserve/reserve_capability_lp.h"
#include "objects/reserve/reserve_group_lp.h"
#include "objects/tunnel/interlock_lp.h"
#include "run/lp_builder_table.h"

// reservoir_lp_calls.cpp: the terms of a step of the reservoir whose index is
// call.object, or of every reservoir in table order when it is -1; and the
// peak volume costs of every reservoir after the steps.
int reservoir_build_lp_call(const LpBuildCall& call);
int reservoir_peak_volume_lp_call(const LpBuildCall& call);

// plant_lp_calls.cpp: the terms of a step of the plant whose index is
// call.object, or of every plant in table order when it is -1, each taking
// its water from call.upstream or else from the first record above it.
int plant_build_lp_call(const LpBuildCall& call);

// unit_rule_calls.cpp: head optimisation of every plant at a step, when the
// setting "power_head_optimization" is 1; the minimum up and down times of
// every plant and unit that has them, after the steps of a scenario in the
// full description; and the first plant holding such times (empty when
// none), for the run's capabilities.
int head_optimization_terms_call(const LpBuildCall& call);
int min_up_down_time_rows_call(const LpBuildCall& call);
std::string first_plant_with_minimum_times(const tarq_sys& system);

// unit_rule_calls.cpp: the water-level, gross-head and startup gross-head
// limit rows of every unit at a step, and the first plant with a unit
// holding such a limit (empty when none).
int unit_level_limit_rows_call(const LpBuildCall& call);
int gross_head_limit_rows_call(const LpBuildCall& call);
int startup_gross_head_rows_call(const LpBuildCall& call);
std::string first_plant_with_level_limits(const tarq_sys& system);
std::string first_plant_with_head_limits(const tarq_sys& system);
std::string first_plant_with_startup_head_limits(const tarq_sys& system);

// gate_lp_calls.cpp: the deltameter linearisation of every gate at a step;
// the spill gates (gate_overflow_lp_call) or every gate (gate_build_lp_call)
// below the reservoir whose index is call.object, or below every reservoir
// in table order when it is -1, in output-slot order; the peak-flow costs
// of every gate after the steps.
int gate_deltameter_lp_call(const LpBuildCall& call);
int gate_overflow_lp_call(const LpBuildCall& call);
int gate_build_lp_call(const LpBuildCall& call);
int gate_peak_flow_lp_call(const LpBuildCall& call);

// tunnel_network_calls.cpp: the tunnel networks made at the start of an
// iteration when the model has tunnels and none are made yet (each loaded
// for step 0 of scenario 0); per step every network loaded from the model
// input (prepare), from the latest results (set time step), solved, and its
// results written onto the tunnels; tunnel_network_step_call runs the first
// three of these with the write in the first program, else the second and
// third; tunnel_network_lp_call builds every network's terms of the step.
int tunnel_networks_create_call(const LpBuildCall& call);
int tunnel_network_prepare_call(const LpBuildCall& call);
int tunnel_network_solve_call(const LpBuildCall& call);
int tunnel_network_write_results_call(const LpBuildCall& call);
int tunnel_network_set_time_step_call(const LpBuildCall& call);
int tunnel_network_step_call(const LpBuildCall& call);
int tunnel_network_lp_call(const LpBuildCall& call);
// junction_lp_calls.cpp: at a step, before the reservoirs, the balance rows
// and split linearisation of every junction; after the reservoirs and
// gates, the terms of every junction's inputs.
int junction_build_lp_call(const LpBuildCall& call);
int junction_pressure_lp_call(const LpBuildCall& call);
// junction_gate_lp_calls.cpp: the routing of the plants below junction gates
// at the start of a step, and its undoing at the end of the step.
int junction_gates_route_plants_call(const LpBuildCall& call);
int junction_gates_reset_routing_call(const LpBuildCall& call);

// discharge_group_lp_calls.cpp: the terms of every discharge group with
// members in the scenario, after the steps.
int discharge_group_lp_call(const LpBuildCall& call);

// river_lp_calls.cpp: the terms of every river in scenario s, after the
// steps.
int rivers_build_lp_call(const LpBuildCall& call);
