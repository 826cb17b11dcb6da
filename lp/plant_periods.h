// A plant's own time resolution: periods of several model steps that share
// one commitment decision of the plant's units. Its k-th running sum of
// lengths S_k (k = 1 .. n) is the offset from the model start at which the
// k-th recorded period starts; the steps before the first recorded start
// form the first period and those from the last start on the last period.
#pragma once

class tarq_sys;
class tarq_plant;
struct TimeResolution;

// Whether model step t is the first (flag 1) or the last (flag 0) step of a
// period of the resolution. Without a resolution: false. Step 0 is always a
// first step and never a last one; the last period of the horizon has no
// last step.
bool TARQ_plant_period_boundary(const tarq_sys* system, const TimeResolution* resolution, int t, int flag);

// The model step at which the period holding `offset` (model time units)
// starts; -1 without a resolution or for a negative offset. An offset at or
// beyond the total length maps to the last recorded start.
int TARQ_plant_period_start_step(const tarq_sys* system, const TimeResolution* resolution, int offset);

// The column of `kind` for (start step of t's period, scenario, plant index,
// unit) of the plant; t itself when the plant has no own resolution; -1 when
// there is no such column or t's period has no start.
int lp_index_find_plant_var(const tarq_sys* system, int kind, const tarq_plant* plant, int unit, int t,
                            int scenario);
