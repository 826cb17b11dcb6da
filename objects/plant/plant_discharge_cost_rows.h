// A plant's water priced by its "discharge_cost_curve" (x: discharge in m3/s
// at the end of each segment, y: cost per hour and m3/s): the plant's net
// discharge over the step (generation less pumping, Mm3) fills the curve's
// segments, cheaper ones first for a rising curve.
#pragma once

class tarq_sys;
struct ObjectRecord;

// The row "Plant discharge cost curve" (t, s, plant) and one column
// "Plant discharge cost curve discharge" (t, s, plant, i) per curve point;
// the last segment is unbounded. Nothing without a curve.
void plant_discharge_cost_rows(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p);
