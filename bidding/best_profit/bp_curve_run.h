// The best-profit curve run: for one scenario and a range of hours, every
// plant's candidate unit combinations, their operating points and the plant
// curve, step by step, stored on the model as curve-valued outputs.
#pragma once

struct BpPlantStep;
struct ObjectRecord;
struct TimeResolution;
class tarq_sys;

// Handles the steps from the one holding hour `start` to the one holding
// hour `end` + 1 (never past the last step) of every plant, in plant-table
// order, for scenario s. Refuses a model whose plants have no "gross_head"
// or whose generators have no "production" or "discharge" results with
// TarqCoreException before anything is stored. Exceptions of a step pass
// through; the step's record goes with them.
void bp_compute_all_plants(tarq_sys* system, int start, int end, int s, int min_points);
// Of the same steps, only every plant's "ref_prod" at scenario s: what a
// scenario whose curves are not kept contributes.
void bp_store_reference_productions(tarq_sys* system, int start, int end, int s);

// The step of the axis that holds the given hour offset: -1 for a negative
// offset, the step count for one at or past the end; a negative step count
// comes back unchanged. Hours are converted to the axis' time unit (days and
// weeks in fractions); a code of no fixed length compares the hours
// unconverted.
int bp_step_of_hour(const TimeResolution& resolution, int hours);

// The steps a run from hour `start` to hour `end` handles: from the step
// holding `start` to the one holding `end` + 1, never past the last step;
// empty (last < first) when the start lies at or past the end.
struct BpStepRange {
  int first = 0;
  int last = -1;
};
BpStepRange bp_steps_of_hours(const TimeResolution& resolution, int start, int end);

// Computes the points of every combination, then walks the plant curve from
// the running point; without a running combination or running point it
// reports message 3535 and leaves the plant curve empty.
void bp_report_running_point(tarq_sys* system, ObjectRecord* plant_record, BpPlantStep& step, int t, int s,
                             int bp_mode);
