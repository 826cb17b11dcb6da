// The harness: the seeds from the environment, and a failing generated
// model reported with its seed and written where TARQ_SWEEP_OUT says.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/sweeps/example_models.h"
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

// The failures a sweep reports, caught rather than counted against this test.
std::vector<std::string> failures_of(const std::function<void()>& run) {
  testing::TestPartResultArray results;
  {
    const testing::ScopedFakeTestPartResultReporter catcher(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    run();
  }
  std::vector<std::string> texts;
  for (int i = 0; i < results.size(); ++i) texts.push_back(results.GetTestPartResult(i).message());
  return texts;
}

bool mentions(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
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
  const std::vector<std::string> failures = failures_of([&] { sweeps::run_sweep("trial", check, {1, 1}); });
  EXPECT_EQ(failures.size(), sweeps::example_sweep_models().size() + 1);
  EXPECT_TRUE(mentions(failures, "trial, seed 5: reservoir R1 step 3: 1 != 2"));
  EXPECT_TRUE(mentions(failures, out.file("trial_seed_5.yaml")));
  EXPECT_TRUE(mentions(failures, "trial, one_plant.yaml: the check threw: no examples here"));
  EXPECT_EQ(tarq_test::read_file(out.file("trial_seed_5.yaml")), sweeps::generate_model(5).yaml);
  EXPECT_FALSE(std::filesystem::exists(out.file("trial_seed_4.yaml")));
  EXPECT_FALSE(std::filesystem::exists(out.file("trial_seed_6.yaml")));
}

// Without TARQ_SWEEP_SEEDS the CI range runs, and no model of a passing
// sweep is written.
TEST(SweepHarness, TheCiRangeRunsWhenNoSeedsAreGiven) {
  const tarq_test::TempDir out;
  const ScopedEnv seeds("TARQ_SWEEP_SEEDS", nullptr);
  const ScopedEnv folder("TARQ_SWEEP_OUT", out.path().string().c_str());
  std::vector<std::uint64_t> seen;
  sweeps::run_sweep(
      "trial",
      [&](const sweeps::SweepModel& model) {
        if (model.seed != 0) seen.push_back(model.seed);
        return sweeps::SweepFaults{};
      },
      {2, 4}, sweeps::UnderSanitizer::kAll);
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{2, 3, 4}));
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));
}

}  // namespace
