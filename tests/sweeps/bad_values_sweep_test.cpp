// The bad-values sweep over the examples and the generated models.
#include <gtest/gtest.h>

#include "tests/sweeps/bad_values_check.h"
#include "tests/sweeps/sweep_harness.h"

TEST(Sweeps, BadValues) {
  sweeps::run_sweep("bad_values", sweeps::check_bad_values, {9, 18}, sweeps::UnderSanitizer::kAll);
}
