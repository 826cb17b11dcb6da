// Checks of the limits, schedules, constraints, shape discharge and penalty
// costs of plants (with their generators and pumps) and gates. Every check
// prints its findings as numbered messages, counts those of kind 4 or 5 as
// errors and those of kind 2 or 3 as warnings, and returns the worst kind it
// printed. Three repair the model for the run and later tests: generator
// production constraints less than 0.01 apart are pushed apart, negative
// penalty costs become 0, and shape-discharge weights are zeroed where
// negative and rescaled to sum to one.
#pragma once

class TimeSeries;
class XY;
class tarq_generator;
class tarq_sys;
struct ObjectRecord;

// Minimum and maximum consumption and upflow of a pump plant, and a hint
// (not counted) when a pump's schedule may clash with a hard limit. Adds to
// the caller's counters without zeroing them.
int TARQ_check_plant_consumption_limits(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);

// The checks below set both counters on entry.

// One `penstock_loss` entry per penstock (1 .. units), every unit on one of
// them, every penstock used.
int TARQ_check_penstocks(tarq_sys* system, ObjectRecord* plant, int& errors, int& warnings);
// A plant scheduled below a scheduled intake reservoir, and schedules of
// the plant and of each unit active at the same steps (each overlapping step
// one error).
int TARQ_check_plant_schedule_conflicts(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
// Both series on at a step is an overlap; the first is printed (3519 or
// 3520). `overlapping` receives the number of such steps; returns the kind
// printed.
int TARQ_check_production_discharge_overlap(tarq_sys* system, const char* name, const TimeSeries* production,
                                            const TimeSeries* production_flag, const TimeSeries* discharge,
                                            const TimeSeries* discharge_flag, int s, int& overlapping);
int TARQ_check_consumption_upflow_overlap(tarq_sys* system, const char* name, const TimeSeries* consumption,
                                          const TimeSeries* consumption_flag, const TimeSeries* upflow,
                                          const TimeSeries* upflow_flag, int s, int& overlapping);
// A plant's minimum production or discharge constraint above its maximum.
int TARQ_check_plant_min_max_constraints(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
// A schedule above its maximum or below its minimum constraint; for a
// reservoir, gate or plant record (other kinds give 0).
int TARQ_check_constraints_against_schedule(tarq_sys* system, ObjectRecord* record, int s, int& errors,
                                            int& warnings);
// The same for a generator's own series; the model test does not call it.
int TARQ_check_generator_constraints_against_schedule(tarq_sys* system, tarq_generator* generator, int s,
                                                      int& errors, int& warnings);
// Plant or gate: the times and weights of its `shape_discharge`, repaired.
int TARQ_check_shape_discharge(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings);
int TARQ_check_shape_discharge_curve(tarq_sys* system, ObjectRecord* record, XY& shape, int& errors,
                                     int& warnings);
// The plant's constraints against the sums of its generators' ranges, and
// each generator's own production constraints, pushed apart when closer
// than 0.01. A plant without an intake object is not tested.
int TARQ_check_plant_unit_limits(tarq_sys* system, ObjectRecord* plant, int s, int& errors, int& warnings);
// Plant or gate: every negative point of its penalty-cost series becomes 0.
int TARQ_check_penalty_costs(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings);
// One series of the record; sets `warnings` (a negative cost is a warning).
int TARQ_check_negative_penalty_cost(tarq_sys* system, ObjectRecord* record, TimeSeries* cost, int s, int& warnings);
