// The forms sweep over the examples: each model and its copies written by
// the three model writers build one program and reach one plan.
#include <gtest/gtest.h>

#include "tests/sweeps/example_models.h"
#include "tests/sweeps/forms_check.h"

namespace {

TEST(Sweeps, Forms) {
  for (const sweeps::SweepModel& model : sweeps::example_sweep_models()) {
    for (const std::string& fault : sweeps::check_forms(model)) ADD_FAILURE() << "forms, " << model.origin << ": " << fault;
  }
}

}  // namespace
