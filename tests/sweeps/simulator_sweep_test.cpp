// The simulator's sweep over the examples: each plan replayed closes every
// water balance, keeps every unit within its limits, names every schedule
// it did not follow, and is the same whatever the reservoirs' listing order.
#include <gtest/gtest.h>

#include <string>

#include "tests/sweeps/example_models.h"
#include "tests/sweeps/simulator_check.h"

namespace {

TEST(Sweeps, Simulator) {
  for (const sweeps::SweepModel& model : sweeps::example_sweep_models()) {
    for (const std::string& fault : sweeps::check_simulator(model)) ADD_FAILURE() << "simulator, " << model.origin << ": " << fault;
  }
}

}  // namespace
