// Checks of the limits, schedules, constraints, shape discharge and penalty
// costs of plants and gates, and of gate connections and function order.
// Their findings are not built yet: each entry point returns 0 and counts
// nothing. Three of them repair input the run then uses (negative penalty
// costs, shape-discharge weights, generator production constraints lying
// less than 0.01 apart); until they are built, a model holding such input
// makes them throw TarqCoreException naming the check.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Adds to the caller's counters directly.
int TARQ_check_plant_consumption_limits(tarq_sys* system, ObjectRecord* plant, int& errors, int& warnings);
// The others set both counters.
int TARQ_check_penstocks(tarq_sys* system, ObjectRecord* plant, int& errors, int& warnings);
int TARQ_check_plant_schedule_conflicts(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
int TARQ_check_plant_min_max_constraints(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
int TARQ_check_constraints_against_schedule(tarq_sys* system, ObjectRecord* record, int s, int& errors,
                                            int& warnings);
// Plant or gate.
int TARQ_check_shape_discharge(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings);
int TARQ_check_plant_unit_limits(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
// Plant or gate.
int TARQ_check_penalty_costs(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings);
int TARQ_check_gate_connections(tarq_sys* system, ObjectRecord* gate, int& errors, int& warnings);
int TARQ_check_gate_function_order(tarq_sys* system, ObjectRecord* gate, int& errors, int& warnings);
