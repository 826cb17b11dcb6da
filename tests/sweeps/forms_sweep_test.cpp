// The forms sweep: each example and generated model and its copies written
// by the three model writers build one first program and reach one plan.
#include <gtest/gtest.h>

#include "tests/sweeps/forms_check.h"
#include "tests/sweeps/sweep_harness.h"

namespace {

TEST(Sweeps, Forms) { sweeps::run_sweep("forms", sweeps::check_forms, {7, 18}); }

}  // namespace
