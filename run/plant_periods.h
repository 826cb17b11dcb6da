// The run's changes to the plants' own time resolutions: the dynamic
// flexible MIP merges the model steps between changes of the units' inputs
// into long commitment periods. The lookups over a resolution (period
// boundaries, period starts, a plant's column of a period) are in
// lp/plant_periods.h, below the object builders.
#pragma once

#include <memory>

#include "lp/plant_periods.h"

class tarq_generator;
class tarq_pump;
struct ObjectRecord;

// From the second iteration of a full-description run with
// "dyn_flex_mip_steps" not -1 and "universal_mip" not 0, every plant's
// resolution is rebuilt from scenario s's last solution before its build.
void TARQ_update_plant_time_resolutions(tarq_sys* system, int iteration, int scenario);

// The plant's resolution for window K: every start of `existing` stays, and
// a step starts a period when a generator's input changed within K steps
// before it or a generator's or pump's input changes within K steps after
// it. Built in `existing` when given. None without settings, model axis or
// the plant's "mip_flag" series.
std::unique_ptr<TimeResolution> TARQ_plant_time_resolution(tarq_sys* system, const ObjectRecord* plant_record,
                                                           std::unique_ptr<TimeResolution> existing, int window,
                                                           int scenario);

// Whether something that matters for the unit's commitment differs between
// steps t - 1 and t (never at t below 1): head, running or not, schedules,
// maintenance, commitment inputs, reserves.
bool TARQ_generator_input_changed(tarq_sys* system, const tarq_plant& plant, tarq_generator& generator, int t,
                                  int scenario, double head);
bool TARQ_pump_input_changed(const tarq_plant& plant, const tarq_pump& pump, int t, int scenario);
// The reserve part: a given reserve schedule whose flag state differs, then a
// delivery whose values differ, over the eight reserve types.
bool TARQ_generator_reserve_changed(const tarq_generator& generator, int t, int scenario);
bool TARQ_pump_reserve_changed(const tarq_pump& pump, int t, int scenario);
