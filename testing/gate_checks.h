// The sub-driver of one gate's checks: connections, limits, constraints
// against the schedule, function order, penalty costs and shape discharge.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Sets both counters to 0 first; returns the worst kind printed.
int TARQ_check_gate(tarq_sys* system, ObjectRecord* gate, int s, int& errors, int& warnings);
