// The reports family of the sweeps: a model optimised as its command file
// would (three full iterations, two incremental) and, where it has a
// watercourse, simulated; then every output command a user has is run, and
// what they write is held against the results document ("print yaml
// /output_only"), read for figures no report may print (NaN, inf, -0), and
// each writer is run once more onto a full disk, where it must fail with
// message 3460.
#pragma once

#include <string>
#include <vector>

#include "tests/sweeps/sweep_harness.h"
#include "tests/sweeps/sweep_model.h"

namespace sweeps {

// Empty when every report agrees; otherwise one line per fault, naming the
// file, object, step and figures.
SweepFaults check_reports(const SweepModel& model);

// The words of a written file that no report may hold: "nan" and "inf" in
// any case as whole words, and a zero with a minus sign as a whole number
// field ("-0", "-0.000"). Each comes back with its line number. The
// not-given mark is allowed only in the points of an output series that is
// not given by design where it has no result ("pelton_rr_up_needle_commit").
std::vector<std::string> forbidden_figures(const std::string& text);

}  // namespace sweeps
