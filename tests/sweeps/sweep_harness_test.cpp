// The harness: the seeds from the environment, and a failing generated
// model reported with its seed and written where TARQ_SWEEP_OUT says.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/sweeps/model_generator.h"
#include "tests/sweeps/sweep_harness.h"

namespace {

// Sets an environment variable for the lifetime of the object, then puts
// back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SweepHarness, SeedsFromTheEnvironmentOrTheCiRange) {
  struct Case {
    const char* given;
    std::uint64_t first, last;
  };
  const Case cases[] = {{nullptr, 3, 9}, {"", 3, 9}, {"5-12", 5, 12}, {"17", 17, 17}, {"0-0", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given ? c.given : "(unset)");
    const ScopedEnv env("TARQ_SWEEP_SEEDS", c.given);
    const sweeps::SeedRange seeds = sweeps::sweep_seeds({3, 9});
    EXPECT_EQ(seeds.first, c.first);
    EXPECT_EQ(seeds.last, c.last);
  }
  for (const char* bad : {"x", "5-", "-5", "9-3", "1-2-3", " 4"}) {
    SCOPED_TRACE(bad);
    const ScopedEnv env("TARQ_SWEEP_SEEDS", bad);
    EXPECT_THROW(sweeps::sweep_seeds({1, 1}), std::invalid_argument);
  }
}

TEST(SweepHarness, AFailingSeedIsNamedAndItsModelWritten) {
  const tarq_test::TempDir out;
  const ScopedEnv seeds("TARQ_SWEEP_SEEDS", "4-6");
  const ScopedEnv folder("TARQ_SWEEP_OUT", out.path().string().c_str());
  // Fails seed 5 alone, and throws on the examples: a throw is a fault too.
  const sweeps::SweepCheck check = [](const sweeps::SweepModel& model) -> sweeps::SweepFaults {
    if (model.seed == 0) throw std::runtime_error("no examples here");
    if (model.seed == 5) return {"reservoir R1 step 3: 1 != 2"};
    return {};
  };
  EXPECT_NONFATAL_FAILURE(sweeps::run_sweep("trial", check, {1, 1}), "trial, seed 5: reservoir R1 step 3: 1 != 2");
  EXPECT_NONFATAL_FAILURE(sweeps::run_sweep("trial", check, {1, 1}), "the check threw: no examples here");
  EXPECT_EQ(tarq_test::read_file(out.file("trial_seed_5.yaml")), sweeps::generate_model(5).yaml);
  EXPECT_FALSE(std::filesystem::exists(out.file("trial_seed_4.yaml")));
  EXPECT_FALSE(std::filesystem::exists(out.file("trial_seed_6.yaml")));
}

}  // namespace
