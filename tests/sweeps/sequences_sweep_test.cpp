// The sequences sweep over the examples and the generated models.
#include <gtest/gtest.h>

#include "tests/sweeps/sequences_check.h"
#include "tests/sweeps/sweep_harness.h"

TEST(Sweeps, Sequences) { sweeps::run_sweep("sequences", sweeps::check_sequences, {30, 31}); }
