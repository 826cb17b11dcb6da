// The forms sweep: a whole model and its copies written by "print yaml",
// "print ascii" and "save case", each read into a handle of its own, must
// build the same first program and run (three full, two incremental
// iterations) to the same objectives and plan, with the same numbered
// messages.
#pragma once

#include "tests/sweeps/sweep_harness.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

// Every difference between the model and a copy, one line each naming the
// writer, the object or row, and the two figures; empty when they agree.
SweepFaults check_forms(const SweepModel& model);

}  // namespace sweeps
