// A plant's limits on the sums over its units of discharge and production
// (generators) and of consumption and upflow (pumps), each a minimum and a
// maximum row (t, s, plant index). A limit is hard, moved first to what the
// units can reach (messages 3341 and 3342), or soft with a penalty column
// in the objective, by the global mode setting of the row (0 hard, 1 soft,
// other values: the plant's penalty flag decides).
#pragma once

class tarq_sys;
struct ObjectRecord;

void plant_min_discharge_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
void plant_max_discharge_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
void plant_min_production_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
// A plant of one generator gets no such row: its maximum production limits
// the generator itself.
void plant_max_production_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
void plant_min_consumption_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
// Only when a pump of the plant is in the program at the step, or one may
// deliver RR_DOWN while off and the row counts reserves.
void plant_max_consumption_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
void plant_min_upflow_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
void plant_max_upflow_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s);
