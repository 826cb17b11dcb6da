// The first check every model passes: it loads, model testing finds no
// error, three full and two incremental iterations run with no ERROR line,
// every object the model names is in the loaded model, and the iterations
// leave its input ("print yaml /input_only") as it was.
#pragma once

#include "tests/sweeps/sweep_harness.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

SweepFaults check_generated(const SweepModel& model);

}  // namespace sweeps
