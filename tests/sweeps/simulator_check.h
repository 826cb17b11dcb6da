// The simulator's sweep: a model optimised (three full iterations, two
// incremental ones) and its plan replayed by the simulator from the
// optimised discharges. Every reservoir's water balance closes in every
// step from the simulated flows (water still in a delayed plant's outlet or
// a river counted over the horizon), every unit stays within its limits,
// every schedule the simulator did not follow is named by a numbered
// warning on the console, and the same schedules replayed on the model with
// its reservoirs listed in reverse give the same simulated series.
#pragma once

#include "tests/sweeps/sweep_harness.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

SweepFaults check_simulator(const SweepModel& model);

}  // namespace sweeps
