// The checks of one gate: its connections, its discharge-function order,
// and the sub-driver that runs them with the gate's limit, schedule,
// penalty-cost and shape-discharge checks.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Sets both counters to 0 first; returns the worst kind printed.
int TARQ_check_gate(tarq_sys* system, ObjectRecord* gate, int s, int& errors, int& warnings);

// Only the main slots connect, to objects of the right kinds that connect
// back, and the reservoir above does not lie below the one below. Sets both
// counters.
int TARQ_check_gate_connections(tarq_sys* system, ObjectRecord* gate, int& errors, int& warnings);
// The discharge functions' reference values do not decrease. Sets both
// counters.
int TARQ_check_gate_function_order(tarq_sys* system, ObjectRecord* gate, int& errors, int& warnings);
