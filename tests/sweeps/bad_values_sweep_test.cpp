// The bad-values sweep over the examples and the generated models.
#include <gtest/gtest.h>

#include "tests/sweeps/bad_values_check.h"
#include "tests/sweeps/example_models.h"

TEST(Sweeps, BadValues) {
  for (const sweeps::SweepModel& model : sweeps::example_sweep_models()) {
    for (const std::string& fault : sweeps::check_bad_values(model)) {
      ADD_FAILURE() << "bad_values, " << model.origin << ": " << fault;
    }
  }
}
