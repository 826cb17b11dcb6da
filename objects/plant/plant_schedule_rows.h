// A plant's production or discharge schedule at a step: the sum over its
// generators must equal it, optionally with penalised deviations of at most
// 1000 (MW, or Mm3 for discharge) in both directions.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The "Plant production schedule" and "Plant discharge schedule" rows (t, s,
// plant index) of the schedules flagged on at (t, s), both when both are.
void plant_schedule_rows(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);

// The plant's pump schedules at (t, s), each when flagged on:
// "Plant consumption schedule" over every "Pump production" of the plant
// and "Plant upflow schedule" (Mm3 over the step) over every pump segment,
// with deviation columns (…, 1 or 0, 3) priced per hour for consumption
// and (…, 1 or 0, 4) priced per Mm3 for upflow under
// "plant_schedule_penalty_flag".
void TARQ_plant_pump_schedule_rows(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p);

// The plant's deviation costs above and below its schedules: its own
// "sched_penalty_cost_up"/"_down", the global ones where not given.
void TARQ_plant_schedule_penalty_costs(const tarq_sys* system, int plant_index, double* cost_up, double* cost_down);
