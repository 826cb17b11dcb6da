/*
 * Drives one check over the example models and then over a range of generated seeds, turning each
 * returned fault into a non-fatal test failure so that later models still run. Exceptions from the
 * check or the generator become failures as well. Only a generated model is written to disk, and
 * only when it has faults; its path then goes into the failure text.
 */
#include "tests/sweeps/sweep_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/sweeps/example_models.h"
#include "tests/sweeps/model_generator.h"

namespace sweeps {
namespace {

#ifdef TARQ_SWEEPS_UNDER_SANITIZER
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif

std::uint64_t seed_of(const std::string& text, const std::string& whole) {
  // The digits-only test comes first because std::stoull alone would accept leading blanks, a sign
  // or trailing text. An empty half, as in "5-" or "-5", is rejected here too.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    throw std::invalid_argument("TARQ_SWEEP_SEEDS is \"" + whole + "\": give \"A-B\" or \"N\"");
  }
  return std::stoull(text);
}

// A check's faults, an exception it threw counted as one.
SweepFaults faults_of(const SweepCheck& check, const SweepModel& model) {
  try {
    return check(model);
  } catch (const std::exception& e) {
    return {std::string("the check threw: ") + e.what()};
  }
}

// The folder the program was started in: the test main moves every test
// into a temporary folder that is removed at the end, and the models of a
// failed sweep must outlive the run.
const std::filesystem::path kStartFolder = std::filesystem::current_path();

std::filesystem::path failure_folder() {
  const char* out = std::getenv("TARQ_SWEEP_OUT");
  // Joining with an absolute path yields that path unchanged, so kStartFolder matters only for a
  // relative TARQ_SWEEP_OUT.
  if (out != nullptr && *out != '\0') return std::filesystem::absolute(kStartFolder / out);
  return kStartFolder / "sweep_failures";
}

std::string write_failed_model(const std::string& family, const SweepModel& model) {
  const std::filesystem::path folder = failure_folder();
  // With an error code, a folder that cannot be created does not throw here, and the faults are
  // still reported.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path path = folder / (family + "_seed_" + std::to_string(model.seed) + ".yaml");
  std::ofstream(path, std::ios::binary) << model.yaml;
  return path.string();
}

void report(const std::string& family, const SweepModel& model, const SweepFaults& faults, const std::string& written) {
  for (const std::string& fault : faults) {
    ADD_FAILURE() << family << ", " << model.origin << ": " << fault
                  << (written.empty() ? "" : "\n  (model written to " + written + ")");
  }
}

}  // namespace

SeedRange sweep_seeds(SeedRange ci_seeds) {
  const char* given = std::getenv("TARQ_SWEEP_SEEDS");
  if (given == nullptr || *given == '\0') return ci_seeds;
  const std::string text = given;
  // Splits at the first dash: "5-12" gives 5 and 12, while "1-2-3" leaves "2-3" as the second
  // half, which seed_of() rejects.
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    const std::uint64_t seed = seed_of(text, text);
    return {seed, seed};
  }
  const SeedRange range{seed_of(text.substr(0, dash), text), seed_of(text.substr(dash + 1), text)};
  if (range.last < range.first) throw std::invalid_argument("TARQ_SWEEP_SEEDS is \"" + text + "\": the range is empty");
  return range;
}

void run_sweep(const std::string& family, const SweepCheck& check, SeedRange ci_seeds,
               UnderSanitizer under_sanitizer) {
  // Holds only in a sanitizer build, for a sweep that did not ask for kAll, with no seeds in the
  // environment. The example models are then left out as well, and a CI range such as {1, 70}
  // shrinks to seed 1.
  const bool first_seed_alone = kSanitizerBuild && under_sanitizer == UnderSanitizer::kFirstSeed &&
                                std::getenv("TARQ_SWEEP_SEEDS") == nullptr;
  if (first_seed_alone) {
    ci_seeds.last = ci_seeds.first;
  } else {
    for (const SweepModel& model : example_sweep_models()) report(family, model, faults_of(check, model), "");
  }
  const SeedRange seeds = sweep_seeds(ci_seeds);
  for (std::uint64_t seed = seeds.first; seed <= seeds.last; ++seed) {
    SweepModel model;
    // A seed whose generation throws has no model to check or write, so it is reported by number
    // and the loop moves on.
    try {
      model = generate_model(seed);
    } catch (const std::exception& e) {
      ADD_FAILURE() << family << ", seed " << seed << ": the generator threw: " << e.what();
      continue;
    }
    const SweepFaults faults = faults_of(check, model);
    if (!faults.empty()) report(family, model, faults, write_failed_model(family, model));
    if (seed == seeds.last) break;  // a range up to the largest seed ends here
  }
}

}  // namespace sweeps
