// The one-plant example is kept in both model formats: read from its ASCII
// form it holds the same objects and values as read from its YAML form, and
// its optimisation gives the same figures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/time/time_resolution.h"
#include "tests/e2e/example_run.h"

namespace {

using e2e::kSteps;

// A YAML document without its "commands" section: the session's own
// record, which names the command that read the model.
std::string model_part(std::string text) {
  const std::size_t commands = text.find("\ncommands:");
  if (commands != std::string::npos) text.erase(commands);
  return text;
}

class TwoFormats : public e2e::ExampleRun {
 protected:
  void TearDown() override {
    TarqFree(ascii_lib);
    ExampleRun::TearDown();
  }
  void load_ascii() {
    const std::string folder = std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string();
    TarqAddDllPath(ascii_lib, folder.c_str());
    // The path goes as the command's value word: a leading '/' would start
    // an option.
    const std::string path = std::string(TARQ_EXAMPLES_DIR) + "/one_plant.ascii";
    const char* values[] = {path.c_str()};
    ASSERT_TRUE(TarqExecuteCommand(ascii_lib, "read model", 0, nullptr, 1, values));
  }
  // The input attributes, each series without the values that repeat the
  // one before: the ASCII horizon line gives the time resolution one point
  // for the whole horizon, the YAML time section one point per step, both
  // of one hour.
  static std::string input_document(TarqSystem* handle) {
    return model_part(TarqYaml::EmitToString(handle, true, false, true, false, false));
  }
  static void run(TarqSystem* handle) {
    for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) {
      ASSERT_TRUE(TarqExecuteCommand(handle, line)) << line;
    }
    ASSERT_TRUE(handle->core->last_run_ok);
  }

  TarqSystem* ascii_lib = TarqInit(true, true);
};

TEST_F(TwoFormats, TheAsciiAndYamlFormsHoldTheSameModel) {
  load("one_plant.yaml");
  load_ascii();
  const std::string from_yaml = input_document(lib);
  EXPECT_NE(from_yaml.find("Plant_G2:"), std::string::npos);
  EXPECT_EQ(input_document(ascii_lib), from_yaml);
  // Both horizons are 48 steps of one hour.
  ASSERT_NE(ascii_lib->core->time_resolution, nullptr);
  EXPECT_EQ(ascii_lib->core->time_resolution->step_count, kSteps);
  EXPECT_EQ(sys().time_resolution->step_count, kSteps);
  EXPECT_EQ(ascii_lib->core->time_resolution->step_lengths, sys().time_resolution->step_lengths);
  EXPECT_EQ(ascii_lib->core->time_resolution->time_unit, sys().time_resolution->time_unit);
}

TEST_F(TwoFormats, TheAsciiAndYamlFormsGiveTheSameFigures) {
  load("one_plant.yaml");
  load_ascii();
  run(lib);
  run(ascii_lib);
  const auto& yaml_plant = object<tarq_plant>("plant", "Plant");
  const auto& ascii_plant = *static_cast<tarq_plant*>(ascii_lib->FindObject("plant", "Plant"));
  EXPECT_NEAR(ascii_lib->core->average_objective->grand_total, sys().average_objective->grand_total,
              1e-6 * std::abs(sys().average_objective->grand_total));
  for (int t = 0; t < kSteps; ++t) {
    EXPECT_NEAR(at(ascii_plant.production, t), at(yaml_plant.production, t), 1e-4) << t;
    EXPECT_NEAR(at(ascii_plant.discharge, t), at(yaml_plant.discharge, t), 1e-4) << t;
  }
}

}  // namespace
