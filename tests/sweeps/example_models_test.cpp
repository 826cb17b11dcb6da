// The examples read as sweep models: their time axes, scenarios and objects
// as the checks of the sweeps will find them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/sweeps/example_models.h"

namespace {

// Kind and name must match in the same object; the name under another kind does not count.
bool holds_object(const sweeps::SweepModel& model, const std::string& kind, const std::string& name) {
  return std::any_of(model.objects.begin(), model.objects.end(),
                     [&](const sweeps::SweepObject& o) { return o.kind == kind && o.name == name; });
}

TEST(ExampleSweepModels, AxisScenariosAndObjectsComeFromTheDocument) {
  struct Case {
    const char* file;
    int step_minutes;
    int steps;
    std::size_t scenarios;
    const char* kind;
    const char* name;
  };
  // The row for S3 looks a scenario up among the objects, which holds only while scenarios are
  // listed there too. A count of one scenario also fits a document that names none, through the
  // default S1.
  const Case cases[] = {
      {"one_plant.yaml", 60, 48, 1, "generator", "Plant_G2"},
      {"scenarios.yaml", 60, 48, 3, "scenario", "S3"},
      {"small_watercourse.yaml", 60, 24, 1, "gate", "Upper_spill"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const sweeps::SweepModel model = sweeps::sweep_model_from_file(std::string(TARQ_EXAMPLES_DIR) + "/" + c.file);
    EXPECT_EQ(model.origin, c.file);
    EXPECT_EQ(model.step_minutes, c.step_minutes);
    EXPECT_EQ(model.steps, c.steps);
    EXPECT_EQ(model.scenarios.size(), c.scenarios);
    EXPECT_TRUE(holds_object(model, c.kind, c.name));
  }
  // A lower limit, so that adding an example does not break the test.
  EXPECT_GE(sweeps::example_sweep_models().size(), 8u);
}

}  // namespace
