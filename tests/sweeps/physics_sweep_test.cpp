// The plan's physics over every example model (and, through the sweep's
// seeds, over generated ones): each fault the check finds fails the test
// with the model it came from.
#include <gtest/gtest.h>

#include "tests/sweeps/example_models.h"
#include "tests/sweeps/physics_check.h"

namespace {

TEST(Sweeps, Physics) {
  for (const sweeps::SweepModel& model : sweeps::example_sweep_models()) {
    for (const std::string& fault : sweeps::check_physics(model)) {
      ADD_FAILURE() << "physics, " << model.origin << ": " << fault;
    }
  }
}

}  // namespace
