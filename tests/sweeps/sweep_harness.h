// Running a check of the sweeps over the example models and the generated
// ones: the seeds come from the environment (TARQ_SWEEP_SEEDS, "A-B" for a
// range or "N" for one seed) or, when it is unset, from the range the test
// gives for CI. Each fault is a test failure naming the family, the model
// (its seed or file) and the fault; a generated model that fails is
// written to $TARQ_SWEEP_OUT (default: sweep_failures/; a relative folder is
// taken from the folder the test program was started in, which for CTest is
// build/tests/sweeps) as <family>_seed_<N>.yaml, so that it can be run by
// hand. The failure's text gives the file's path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/sweeps/sweep_model.h"

namespace sweeps {

using SweepFaults = std::vector<std::string>;
using SweepCheck = std::function<SweepFaults(const SweepModel&)>;

struct SeedRange {
  std::uint64_t first, last;
};

// What a sweep runs in a sanitizer build when TARQ_SWEEP_SEEDS is unset: the
// sanitizers slow every run several times over and the sweeps are about the
// plans' figures, except the bad-values sweep, which is about what the
// sanitizers catch. The others then run the first CI seed alone.
enum class UnderSanitizer { kFirstSeed, kAll };

void run_sweep(const std::string& family, const SweepCheck& check, SeedRange ci_seeds,
               UnderSanitizer under_sanitizer = UnderSanitizer::kFirstSeed);

// The seeds to run: those of TARQ_SWEEP_SEEDS when it is set, else `ci_seeds`.
// A malformed value throws std::invalid_argument.
SeedRange sweep_seeds(SeedRange ci_seeds);

}  // namespace sweeps
