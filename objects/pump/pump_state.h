// A pump's schedules, commitment and operating state at a time step, and
// its start and stop costs. States: 0 free, 1 off or unavailable, 2
// committed to run, 3 scheduled (also before the horizon).
#pragma once

class tarq_pump;
struct ObjectRecord;

// Pump schedule kinds.
inline constexpr int kScheduleConsumption = 3;
inline constexpr int kScheduleUpflow = 4;

inline constexpr int kUnitFree = 0;
inline constexpr int kUnitOff = 1;
inline constexpr int kUnitCommitted = 2;
inline constexpr int kUnitScheduled = 3;

// True when the pump has curves and its first curve has exactly one point.
bool TARQ_pump_has_single_point_curve(const tarq_pump& pump);
// Kind 3 with the flagged "consumption_schedule", else kind 4 with the
// flagged "upflow_schedule", else kind 0 and value 0. Either output may be null.
void TARQ_pump_schedule(const tarq_pump& pump, int t, int s, int* kind, double* value);
// The commitment state from limits, schedules, reserve schedules (RR_DOWN
// excepted) and the working commitment copies.
int TARQ_pump_commitment_state(const tarq_pump& pump, int t, int s);
// 3 for t < 0; 1 in maintenance; 0 when schedules are ignored; else the
// commitment state.
int TARQ_pump_state(const tarq_pump& pump, int t, int s, bool ignore_schedules);
double TARQ_pump_start_cost(const tarq_pump& pump, int t, int s);
double TARQ_pump_stop_cost(const tarq_pump& pump, int t, int s);
// True when every pump of the plant has a consumption or upflow schedule
// whose flag counts, or is off (state 1); false at the first that fails.
bool TARQ_plant_pumps_fixed(const ObjectRecord* plant_record, int t, int s);
