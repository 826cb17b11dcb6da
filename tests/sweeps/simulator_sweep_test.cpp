// The simulator's sweep: each plan replayed closes every water balance,
// keeps every unit within its limits, names every schedule it did not
// follow, and is the same whatever the reservoirs' listing order.
#include <gtest/gtest.h>

#include "tests/sweeps/simulator_check.h"
#include "tests/sweeps/sweep_harness.h"

namespace {

TEST(Sweeps, Simulator) { sweeps::run_sweep("simulator", sweeps::check_simulator, {1, 70}); }

}  // namespace
