// The simulator's plants. Each sub-step, before every other component, the
// unit flows of every plant are set (from discharge and upflow schedules,
// or by an iteration that meets production and consumption schedules at the
// heads of the previous sub-step), then production and consumption follow
// from those flows under the plant's head losses.
#pragma once

#include <cstdint>

#include "core/settings/simulator_state.h"

// Every plant's unit flows: modes 0 and 2 from production, 1 and 3 from
// discharge. t the horizon step, j the sub-step within it, b the sub-step.
void TARQ_sim_plant_units(SimulatorState& state, std::int32_t t, std::int32_t j, std::int32_t b);
// Units pass their schedules within their largest discharge and upflow, and
// within what keeps a turbine's head above 0 and a unit's power within its
// "p_max" at the heads their flows leave. The production step counts what
// a unit could not pass as its shortfall.
void TARQ_sim_plant_from_discharge(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t b);
// The flows that meet the production schedules at the heads they leave;
// where none does (the losses or the tunnels above take the head), the
// generators run at what gives the plant the most. Throws
// TarqCoreException naming the unit when its solver finds no flow.
void TARQ_sim_plant_from_production(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t j,
                                    std::int32_t b);
// Whether no water can pass the plant at sub-step b: the junction gates
// above it are closed, or the tunnels between it and every reservoir.
bool TARQ_sim_plant_closed(const SimPlant& plant, std::int32_t b);
// A closed plant's units pass nothing; the production step counts what a
// schedule asked for as the unit's shortfall.
void TARQ_sim_plant_stopped(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t b);
// Production, consumption, effective heads and losses of the unit flows
// set for the sub-step; what each unit gave against what its schedule
// asked (a shortfall past the tolerances, or a turbine asked to run without
// head). Throws TarqCoreException when a unit's solver fails.
void TARQ_sim_plant_production(SimulatorState& state, SimPlant& plant, std::int32_t t, std::int32_t b);

// The gross head: the level above less the level below, the outlet line
// taking the place of a lower level below it unless the outlet is a tunnel.
double TARQ_sim_plant_gross_head(const SimulatorState& state, const SimPlant& plant);
// Tailrace and intake bypass flows of the plant at horizon step t, sub-step b.
void TARQ_sim_plant_bypass_flows(const SimulatorState& state, const SimPlant& plant, std::int32_t t, std::int32_t b,
                                 double& tailrace, double& intake);
// Each unit's head loss for the flows in the plant's working arrays.
void TARQ_sim_plant_head_losses(const SimulatorState& state, SimPlant& plant, double tailrace_bypass,
                                double intake_bypass);

void TARQ_sim_link_plant(SimulatorState& state, SimPlant& plant);
void TARQ_sim_link_penstock(SimulatorState& state, SimPenstock& penstock);
void TARQ_sim_reset_plant(SimulatorState& state, SimPlant& plant);
void TARQ_sim_reset_penstock(SimulatorState& state, const SimPenstock& penstock);
// The units' "sim_" series and the plant's sums over its units.
void TARQ_sim_collect_plant(SimulatorState& state, const SimPlant& plant, std::int32_t s);
