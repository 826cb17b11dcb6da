// The bad-values sweep: variants of a model, each with one attribute value
// made not a number, negative, huge or of the wrong type, loaded and run as
// a user would ("read yaml", "test case", a short optimisation). Each
// variant must end in a numbered message, a refusal with a message, or a
// run: never a crash, a sanitizer's report, a run that fails without a
// numbered error, or a wrong-typed value taken without a word.
#pragma once

#include "tests/sweeps/sweep_harness.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

// Variants drawn for each model: enough to reach every kind of fault over a
// few seeds, few enough for the CI budget under the address build.
inline constexpr int kBadValueVariantsPerModel = 3;

SweepFaults check_bad_values(const SweepModel &model);

}  // namespace sweeps
