// Whether a plant may run at a time step and which schedules bind it.
// Plant states: 0 free, 1 unavailable, 3 scheduled (also every step before
// the horizon), 4 every generator scheduled (not every pump), 5 every pump
// scheduled (not every generator).
#pragma once

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

inline constexpr int kPlantFree = 0;
inline constexpr int kPlantUnavailable = 1;
inline constexpr int kPlantScheduled = 3;
inline constexpr int kPlantGeneratorsScheduled = 4;
inline constexpr int kPlantPumpsScheduled = 5;

// The plant's state at (t, s); the first rule that applies gives it. A plant
// behind a junction gate that lets no water through at the step is
// unavailable there, as under maintenance.
int TARQ_plant_state(const tarq_plant& plant, int t, int s, bool ignore_schedules);
// Kind 1 with the flagged "production_schedule", else kind 2 with the
// flagged "discharge_schedule", else kind 0 with 1e40.
void TARQ_plant_schedule(const tarq_plant& plant, int t, int s, int* kind, double* value);
// 1 when the plant is unavailable or every generator has a schedule at the
// plant's "gross_head", else 0.
int TARQ_plant_generators_scheduled(tarq_sys* sys, ObjectRecord* plant_record, int t, int s);
// 1 when every generator and every pump has a schedule, else 0.
int TARQ_plant_units_scheduled(tarq_sys* sys, tarq_plant& plant, int t, int s);
