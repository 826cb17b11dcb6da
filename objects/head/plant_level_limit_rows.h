// A plant's total discharge limited by the water level at its intake
// ("max_q_limit_rsv_up") or at its outlet ("max_q_limit_rsv_down"): maximum
// discharge in m3/s over a level in metres. Each limit is a soft row, never
// below what the generators' schedules discharge, with a penalty column in
// Mm3 at the plant's maximum-discharge penalty cost.
#pragma once

class tarq_sys;
struct ObjectRecord;

// "Plant maximum discharge limit rsv up" (t, s, plant) at the intake level
// (at least "outlet_line"), with "Plant Q reservoir limit penalty"
// (t, s, plant, 1). Nothing without the curve.
void plant_rsv_up_discharge_limit_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p);
// "Plant maximum discharge limit rsv down" at the outlet level, with the
// penalty column (t, s, plant, 0).
void plant_rsv_down_discharge_limit_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p);
