// Whether schedules fix a plant's production at a step: the tests that
// decide where the block and merge rows have nothing left to tie.
#pragma once

class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// The plant's own flagged production or discharge schedule holds at (t, s).
bool plant_has_schedule(const tarq_plant& plant, int t, int s);
// The plant is unavailable, or every generator has a schedule, at (t, s).
bool plant_generators_fixed(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
