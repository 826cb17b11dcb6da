// The plan's physics over every example model and the generated models of
// the sweep's seeds: each fault the check finds fails the test with the
// model it came from.
#include <gtest/gtest.h>

#include "tests/sweeps/physics_check.h"
#include "tests/sweeps/sweep_harness.h"

namespace {

TEST(Sweeps, Physics) { sweeps::run_sweep("physics", sweeps::check_physics, {27, 66}); }

}  // namespace
