// Every example and generated model loads with every object it names, passes
// model testing and runs three full and two incremental iterations without an
// error.
#include <gtest/gtest.h>

#include "tests/sweeps/generated_check.h"
#include "tests/sweeps/sweep_harness.h"

namespace {

TEST(Sweeps, Generated) { sweeps::run_sweep("generated", sweeps::check_generated, {1, 30}); }

}  // namespace
