// The checks of one reservoir and the sub-driver that runs them: the
// regulated levels, the level-volume relation and overflow description, the
// overflow cost, the end value, the tactical limits, the volume
// constraints, the inflow, the volume cost curves, the level ramping inputs,
// the start state and the dynamic level limit. Every check prints its
// findings as numbered messages and returns the worst kind printed unless
// it says otherwise. Two repair the model for the run and later tests: a
// tactical cost or volume limit given without its partner is removed, and
// inflow values of a scenario that differ from its common scenario's are
// overwritten with those.
#pragma once

class tarq_reservoir;
class tarq_sys;
struct ObjectRecord;

// Sets both totals. Scenarios above 0 run only the level test and the
// first eight checks; the volume cost curves, ramping inputs, start state
// and dynamic level limit are tested with scenario 0.
int TARQ_check_reservoir(tarq_sys* system, ObjectRecord* reservoir, int s, int& errors, int& warnings);

// Every check below sets its counters to 0 first.

// `vol_head` given, in allowed units, both columns increasing, starting at
// or below `lrl`, reaching `max_vol` at `hrl`, above the top of
// `flow_descr`, and volume convex over level.
int TARQ_check_reservoir_vol_head(tarq_sys* system, ObjectRecord* reservoir, int& errors, int& warnings);
// `flow_descr` (when given): allowed units, starting at `hrl`, at most 6
// points, both columns increasing, flow convex over level and over volume.
int TARQ_check_reservoir_flow_descr(tarq_sys* system, ObjectRecord* reservoir, int& errors, int& warnings);
// The first step at which the spill cost is negative (a warning).
int TARQ_check_overflow_cost(tarq_sys* system, ObjectRecord* reservoir, int s, int& errors, int& warnings);
// The end value of a reservoir outside any cut group: the first
// `water_value_input` curve, else a positive `energy_value_input`.
int TARQ_check_water_value_input(tarq_sys* system, ObjectRecord* reservoir, int& errors, int& warnings);
// A tactical cost given without either limit of its side, or a limit
// without the cost: reported, and the cost and the volume limit of that
// side removed (the level limit stays).
int TARQ_check_tactical_limits(tarq_sys* system, ObjectRecord* reservoir, int& errors, int& warnings);
// Reservoir or gate: the minimum constraint above the maximum at a step
// (3262, a warning each).
int TARQ_check_min_max_constraints(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings);
// Aligns the inflow of scenario s with its common scenario (a warning per
// value changed), then warns once of the first negative inflow. Returns 2
// when any warning was counted, else 0.
int TARQ_check_negative_inflow(tarq_sys* system, tarq_reservoir& reservoir, int s, int& errors, int& warnings);
// The inflows of scenario s of every reservoir, creek intake and river, for
// an optimisation (the simulator judges its own inputs): the creek intakes'
// and rivers' inflows are aligned with the common scenario as the
// reservoirs' are by their own checks (a warning per value changed), since
// scenarios that share their decisions cannot take different inflows; then
// a point written without a value, which would be planned as no inflow, is
// an error naming the object and the step.
int TARQ_check_inflows(tarq_sys* system, int s, int& errors, int& warnings);
// The flood and peak volume cost curves: starting at volume 0 with a cost
// not below 0, volumes increasing, costs not decreasing. Every finding
// counts as an error; returns 4 when anything was found, else 0.
int TARQ_check_volume_cost_curves(tarq_sys* system, ObjectRecord* reservoir, int& errors, int& warnings);
// The level ramping curves against the depth of `historical_level`, and the
// period curves against their start offsets. Returns the kind of the last
// message printed, 0 when none.
int TARQ_check_level_ramping_curves(tarq_sys* system, ObjectRecord* reservoir, int& errors, int& warnings);
// The start state the run will use: an empty reservoir (information only),
// or the start volume or start level against the reservoir's range.
// Counts warnings only; returns the kind of the message printed.
int TARQ_check_initial_state(tarq_sys* system, const tarq_reservoir& reservoir, int& warnings);
int TARQ_check_start_level(tarq_sys* system, const tarq_reservoir& reservoir, int& warnings);
int TARQ_check_start_volume(tarq_sys* system, const tarq_reservoir& reservoir, int& warnings);
// The curves of `dynamic_level_limit` against their start offsets and the
// level history; called only when the limit is given.
int TARQ_check_dynamic_level_limit(tarq_sys* system, const tarq_reservoir& reservoir, int& errors, int& warnings);
