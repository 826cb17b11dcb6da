// The generator: the same model for the same seed, and a sweep model whose
// axis, scenarios and objects are those its own document holds, as the
// examples' are read.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/sweeps/example_models.h"
#include "tests/sweeps/model_generator.h"

namespace {

TEST(ModelGenerator, SameSeedSameModelAndSeedsDiffer) {
  EXPECT_EQ(sweeps::generate_model(7).yaml, sweeps::generate_model(7).yaml);
  std::set<std::string> documents;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) documents.insert(sweeps::generate_model(seed).yaml);
  EXPECT_EQ(documents.size(), 20u);
}

TEST(ModelGenerator, DescribesTheDocumentItWrote) {
  const tarq_test::TempDir folder;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const sweeps::SweepModel made = sweeps::generate_model(seed);
    EXPECT_EQ(made.seed, seed);
    EXPECT_EQ(made.origin, "seed " + std::to_string(seed));
    const std::string path = folder.file("model.yaml");
    tarq_test::write_file(path, made.yaml);
    const sweeps::SweepModel read = sweeps::sweep_model_from_file(path);
    EXPECT_EQ(made.step_minutes, read.step_minutes);
    EXPECT_EQ(made.steps, read.steps);
    EXPECT_EQ(made.scenarios, read.scenarios);
    ASSERT_EQ(made.objects.size(), read.objects.size());
    for (std::size_t i = 0; i < made.objects.size(); ++i) {
      EXPECT_EQ(made.objects[i].kind, read.objects[i].kind);
      EXPECT_EQ(made.objects[i].name, read.objects[i].name);
    }
  }
}

// Every step length and scenario count turns up over the CI seeds, so
// that the short run covers each of them.
TEST(ModelGenerator, CiSeedsCoverEveryStepAndScenarioCount) {
  std::set<int> steps;
  std::set<std::size_t> scenarios;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {  // the CI range of Sweeps.Generated
    const sweeps::SweepModel model = sweeps::generate_model(seed);
    steps.insert(model.step_minutes);
    scenarios.insert(model.scenarios.size());
    EXPECT_GE(model.steps * model.step_minutes, 12 * 60);
    EXPECT_LE(model.steps * model.step_minutes, 48 * 60);
  }
  EXPECT_EQ(steps, (std::set<int>{15, 30, 60}));
  EXPECT_EQ(scenarios, (std::set<std::size_t>{1, 2, 3}));
}

// A second market, its trade limited both ways, turns up over the CI seeds,
// at a busbar where the model has them.
TEST(ModelGenerator, CiSeedsTradeInASecondMarket) {
  int with_busbars = 0;
  int without = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    const sweeps::SweepModel model = sweeps::generate_model(seed);
    if (model.yaml.find("    Intraday:") == std::string::npos) continue;
    EXPECT_NE(model.yaml.find("      max_sale:"), std::string::npos) << model.origin;
    EXPECT_NE(model.yaml.find("      max_buy:"), std::string::npos) << model.origin;
    if (model.yaml.find("  busbar:") == std::string::npos) {
      ++without;
    } else {
      EXPECT_NE(model.yaml.find("{from: Intraday, to: B"), std::string::npos) << model.origin;
      ++with_busbars;
    }
  }
  EXPECT_GT(with_busbars, 0);
  EXPECT_GT(without, 0);
}

}  // namespace
