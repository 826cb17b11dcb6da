// The bad-values sweep: variants of a model, one for each kind of value
// (efficiency, loss, cost, volume, level, flow, time, count) with an
// attribute of that kind given a value outside its physical range, not a
// number, huge or of the wrong type, loaded and run as a user would ("read
// yaml", "test case", a short optimisation). Each variant must end in a
// refusal with a message, a failed run whose numbered error names the
// object, or a run; never a crash, a sanitizer's report, a run that fails
// without a numbered error or with errors that name no object (text of the
// program's inside), a wrong-typed value taken without a word, or a run
// that goes through with a value outside the attribute's range without a
// numbered message naming the object. A run that says it set the value to
// zero must plan as the model with 0 in its place does (the same
// objectives). Messages the model prints as it came do not count.
#pragma once

#include "tests/sweeps/sweep_harness.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

// Rounds of variants (one per kind each) drawn for each model; a
// developer's long run may ask for more with TARQ_SWEEP_BAD_VARIANTS.
inline constexpr int kBadValueVariantsPerModel = 1;

SweepFaults check_bad_values(const SweepModel &model);

}  // namespace sweeps
