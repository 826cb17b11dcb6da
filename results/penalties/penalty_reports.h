// The penalty reports of plants and gates after a solve: the constraint
// penalties of plant production, discharge, consumption and upflow and of
// gate discharge, the plant schedule penalties, and the counts of ramping
// penalties that the multi-object restriction report found. Each family
// rewrites its penalty series of scenario s at every step, then prints one
// summary message with the number of uses and the message log's name and one
// warning per object and step with the value.
#pragma once

class tarq_sys;

// The four plant families (when the system has plants), then the gate
// discharge family (when it has gates). Returns the worst message kind.
int TARQ_constraint_penalty_reports(tarq_sys* system, const double* x, int s);

// The plants' "schedule_down_penalty" and "schedule_up_penalty" (sums of the
// schedule penalty columns of every schedule type above 0.0005) and their
// report. Returns the worst message kind.
int TARQ_plant_schedule_penalty_report(tarq_sys* system, const double* x, int s);

// Messages 1025 (reservoirs), 1050 (gates) and 1026 (plants) for the counts
// above 0, in that order. Returns the worst message kind.
int TARQ_ramping_penalty_counts_report(tarq_sys* system, int plants, int reservoirs, int gates);
