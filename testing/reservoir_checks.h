// The reservoir sub-driver and the minimum and maximum constraint check that
// gates share with it. The sub-driver is not built yet: it returns 0 and
// counts nothing. Its tactical check removes a tactical cost or limit
// given without its partner, which the run then uses; until it is built, a
// reservoir holding such input makes the sub-driver throw TarqCoreException
// naming the check.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Sets both counters.
int TARQ_check_reservoir(tarq_sys* system, ObjectRecord* reservoir, int s, int& errors, int& warnings);
// Reservoir or gate: the minimum constraint above the maximum at a step
// (3262, a warning each); sets both counters.
int TARQ_check_min_max_constraints(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings);
