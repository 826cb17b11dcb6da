// The plan's physics, as a user checks it from the results document after
// three full and two incremental iterations: every reservoir's water
// balance closes in every step, no unit runs beyond its limits (a Pelton
// unit those of its running needle combination) and no reservoir leaves
// its limits without a penalty that shows in the objective, nor pays one
// while its spill gates could carry more, the written power is the physics
// of the written discharge (a pump's upflow) and head, the objective's
// parts add up to its sums, every hard restriction holds
// (restriction_check.h), batteries hold reserve within the step's limits,
// every reserve group's obligations are met but for what it reports short,
// thermal units keep their ramping and minimum times, and a warning of PQ
// segments filled out of order names a plant whose power something holds
// down (segment_order_check.h).
#pragma once

#include <string>
#include <vector>

#include "tests/sweeps/results_document.h"
#include "tests/sweeps/sweep_harness.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

using PhysicsFaults = SweepFaults;

// Plans the model and checks the plan; each fault is one line naming the
// object, scenario, step and figures.
PhysicsFaults check_physics(const SweepModel& model);

// The checks on a results document already read, one family each, so that
// a focused test can give them a document of its own.
PhysicsFaults water_balance_faults(const ResultsDocument& document, int scenarios);
PhysicsFaults unit_limit_faults(const ResultsDocument& document, int scenarios);
PhysicsFaults reservoir_limit_faults(const ResultsDocument& document, int scenarios);
// `previous` holds the results of the iteration before the last, from
// which the last one estimated its heads; without it a generator's
// production must be the physics of its discharge and head, p_max or not.
PhysicsFaults power_physics_faults(const ResultsDocument& document, int scenarios,
                                   const ResultsDocument* previous = nullptr);
// A reservoir that pays a penalty in a step where it ends at or over its
// spill crest must spill all its spill gates may carry; `spill_capacity` is
// the capacity (m3/s) of a spill gate without its own limit.
PhysicsFaults spill_gate_faults(const ResultsDocument& document, int scenarios, double spill_capacity);
PhysicsFaults objective_sum_faults(const ResultsDocument& document);
// A battery holds no more up-reserve than it can discharge more or charge
// less at the step, nor more down-reserve than it can charge more or
// discharge less, by that step's charge and discharge limits.
PhysicsFaults battery_reserve_faults(const ResultsDocument& document, int scenarios);
// Each reserve group's obligation of a type, step by step: what its members
// deliver, with what its markets of that type buy less what they sell,
// meets it but for the shortfall (violation) and surplus (slack) written.
PhysicsFaults reserve_obligation_faults(const ResultsDocument& document, int scenarios);
// A thermal unit's production changes within its ramping limits (a start or
// a stop may jump by its least production), and where its least production
// shows when it runs, it runs and stands at least its minimum times.
PhysicsFaults thermal_faults(const ResultsDocument& document, int scenarios);

}  // namespace sweeps
