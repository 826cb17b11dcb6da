// The generators of a plant that may run at a step, with the schedule each
// follows and whether it must run.
#pragma once

#include <span>

class tarq_plant;
class tarq_sys;
struct UnitCombination;

// Unit states: a unit that must run (committed or scheduled above 0) is
// fixed in every combination; the others are free.
inline constexpr int kAvailableUnitFree = 0;
inline constexpr int kAvailableUnitMustRun = 1;

// Fills the combination with the generators (1-based numbers, in order)
// that may run at (t, s) and gross head H; empty when the plant's
// "maintenance_flag" at the step is not exactly 0. Per generator (number -
// 1) the schedule kind and value (generator_schedule.h) and the state, all 0
// for a generator left out. A generator is left out when its
// "maintenance_flag" is exactly 1, when it is scheduled to exactly 0, or,
// unless it must run, when its flagged "committed_in" is exactly 0 or its
// minimal production at H exceeds its maximal one. Arrays shorter than the
// plant's generators, or a sixteenth unit that may run, throw
// TarqCoreException.
void TARQ_plant_available_units(tarq_sys* system, tarq_plant& plant, int t, int s, UnitCombination* combination,
                                std::span<int> schedule_kinds, double gross_head, std::span<double> schedule_values,
                                std::span<int> states);
