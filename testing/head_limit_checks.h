// Checks of a plant's gross-head limits, its discharge-limit curves and its
// units' limits at the reference heads. Not built yet: each entry point
// returns 0 and counts nothing.
#pragma once

class tarq_sys;
struct ObjectRecord;

// Sets both counters to 0.
int TARQ_check_gross_head_limits(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
int TARQ_check_discharge_limit_curves(tarq_sys* system, ObjectRecord* plant);
int TARQ_check_unit_limits_at_heads(tarq_sys* system, ObjectRecord* plant);
