// Each model format carries a whole model: a hand-written watercourse goes
// file -> model -> file -> model in the ASCII attribute form ("print
// ascii"), the ASCII section form ("save case") and YAML, and the second
// model is the first (values, connections, series), which is the
// hand-written one; optimised, every format gives the same objective.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "records/objective.h"
#include "tests/support/temp_dir.h"
#include "tests/support/yaml_model_data.h"

namespace {

struct Format {
  const char* name;
  const char* file;
  std::function<bool(TarqSystem*, const std::string&)> write;
  std::function<bool(TarqSystem*, const std::string&)> read;
};

bool run(TarqSystem* lib, const std::string& line) { return TarqExecuteCommand(lib, line.c_str()); }

// The file name goes as the command's value word: a leading '/' would start
// an option.
bool run_on_file(TarqSystem* lib, const char* command, const std::string& file) {
  const char* values[] = {file.c_str()};
  return TarqExecuteCommand(lib, command, 0, nullptr, 1, values);
}

bool read_ascii(TarqSystem* lib, const std::string& file) { return run_on_file(lib, "read model", file); }

const Format kFormats[] = {
    {"ASCII attribute form", "model.ascii",
     [](TarqSystem* lib, const std::string& file) { return run(lib, "print ascii /input_only " + file); },
     read_ascii},
    {"ASCII sections", "model.dat",
     [](TarqSystem* lib, const std::string& file) { return run(lib, "save case " + file); }, read_ascii},
    {"YAML", "model.yaml",
     [](TarqSystem* lib, const std::string& file) {
       TarqYaml::EmitToFile(lib, file.c_str(), true, false, false, false);
       return std::filesystem::exists(file);
     },
     [](TarqSystem* lib, const std::string& file) {
       TarqYaml::LoadFromFile(lib, file.c_str(), true);
       return true;
     }},
};

class FormatRoundTrip : public testing::Test {
 protected:
  void TearDown() override {
    for (TarqSystem* lib : handles_) TarqFree(lib);
  }

  TarqSystem* fresh() {
    TarqSystem* lib = TarqInit(true, true);
    TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
    handles_.push_back(lib);
    return lib;
  }

  // The hand-written watercourse, with the file of further kinds when given.
  TarqSystem* hand_written(const char* more = nullptr) {
    TarqSystem* lib = fresh();
    EXPECT_TRUE(read_ascii(lib, fixture("watercourse.ascii")));
    if (more != nullptr) {
      EXPECT_TRUE(run_on_file(lib, "add model", fixture(more)));
    }
    return lib;
  }

  static std::string fixture(const char* name) { return std::string(TARQ_FIXTURE_DIR) + "/e2e/" + name; }

  // The input as data; series compared by their values at the points where
  // they change, which is what a series is whatever points a format keeps.
  static std::string model_data(TarqSystem* lib) {
    return tarq_test::yaml_model_data(TarqYaml::EmitToString(lib, true, false, true, false, false));
  }

  // The model written and read twice; the second model read.
  TarqSystem* through(const Format& format, TarqSystem* source) {
    const std::string first = std::string("first_") + format.file;
    const std::string second = std::string("second_") + format.file;
    EXPECT_TRUE(format.write(source, first));
    TarqSystem* once = fresh();
    EXPECT_TRUE(format.read(once, first));
    EXPECT_TRUE(format.write(once, second));
    TarqSystem* twice = fresh();
    EXPECT_TRUE(format.read(twice, second));
    EXPECT_EQ(model_data(twice), model_data(once));
    return twice;
  }

  tarq_test::TempDir folder_;
  tarq_test::ScopedCwd cwd_{folder_.path()};
  std::vector<TarqSystem*> handles_;
};

TEST_F(FormatRoundTrip, EveryKindOfObjectGoesThroughEachFormatUnchanged) {
  TarqSystem* source = hand_written("every_kind.ascii");
  const std::string original = model_data(source);
  for (const char* part : {"Shaft", "Brook", "Creek", "Dg", "Bg", "Rg", "Cg", "Pg", "Pumps_P1", "Jg", "Deal", "Bus",
                           "lin_rel_a", "discharge_ramping_up", "max_head_constr", "level_ramping_down"}) {
    EXPECT_NE(original.find(part), std::string::npos) << part;
  }
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.name);
    EXPECT_EQ(model_data(through(format, source)), original);
  }
}

// Three full iterations; the objective with its penalties (message 1034).
double optimised_objective(TarqSystem* lib) {
  EXPECT_TRUE(run(lib, "start sim 3"));
  EXPECT_TRUE(lib->core->last_run_ok);
  return lib->core->average_objective->grand_total;
}

TEST_F(FormatRoundTrip, EachFormatGivesTheSameObjective) {
  TarqSystem* source = hand_written();
  std::vector<TarqSystem*> copies;
  for (const Format& format : kFormats) copies.push_back(through(format, source));
  const double objective = optimised_objective(source);
  EXPECT_LT(objective, 0.0);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(kFormats[i].name);
    EXPECT_NEAR(optimised_objective(copies[i]), objective, 1e-6 * std::abs(objective));
  }
}

}  // namespace
