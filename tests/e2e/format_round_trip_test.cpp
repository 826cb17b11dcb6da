// Each model format carries a whole model: a hand-written watercourse goes
// file -> model -> file -> model in the ASCII attribute form ("print
// ascii"), the ASCII section form ("save case") and YAML, and the second
// model is the first (values, connections, series), which is the
// hand-written one; optimised, every format gives the same objective. A
// model of every object kind with two scenarios goes through the three
// writers as users run them, and each copy runs to the same plan.
#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "formats/ascii/sections/ascii_restriction_sections.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "records/objective.h"
#include "tests/e2e/fresh_handles.h"
#include "tests/support/first_program.h"
#include "tests/support/same_numbers.h"
#include "tests/support/temp_dir.h"
#include "tests/support/yaml_model_data.h"

namespace {

struct Format {
  const char* name;
  const char* file;
  std::function<bool(TarqSystem*, const std::string&)> write;
  std::function<bool(TarqSystem*, const std::string&)> read;
};

using e2e::run;
using e2e::run_on_file;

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

class FormatRoundTrip : public e2e::FreshHandles {
 protected:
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

// ---- The whole model through the three model writers ----

// A writer as a user runs it, and the command that reads its file back.
struct Writer {
  const char* name;
  const char* file;
  const char* write;  // the command, the file name following it
  const char* read;
  bool keeps_restrictions;  // YAML has no form for multi-object restrictions
};

const Writer kWriters[] = {
    {"print yaml", "written.yaml", "print yaml /input_only", "read yaml", false},
    {"print ascii", "written.ascii", "print ascii /input_only", "read model", true},
    {"save case", "written.dat", "save case", "read model", true},
};

// Three iterations of the full description, then two of the incremental.
const char* const kRunCommands[] = {"start sim 3", "set code /incremental", "start sim 2"};

class WholeModelRoundTrip : public FormatRoundTrip {
 protected:
  TarqSystem* whole_model() {
    TarqSystem* lib = fresh();
    EXPECT_TRUE(read_ascii(lib, std::string(TARQ_FIXTURE_DIR) + "/e2e/whole_model.ascii"));
    return lib;
  }

  TarqSystem* written_and_read(const Writer& writer, TarqSystem* source) {
    EXPECT_TRUE(run(source, std::string(writer.write) + " " + writer.file));
    TarqSystem* copy = fresh();
    EXPECT_TRUE(run_on_file(copy, writer.read, writer.file));
    return copy;
  }

  static std::string input_data(TarqSystem* lib) { return tarq_test::input_model_data(lib); }

  // The multi-object restrictions as the section form writes them.
  static std::string restrictions(TarqSystem* lib) {
    const std::string file = "restrictions.txt";
    std::FILE* out = std::fopen(file.c_str(), "w");
    TARQ_write_multi_object_data(lib->core.get(), out, " ", 0);
    std::fclose(out);
    return tarq_test::read_file(file);
  }

  static void run_model(TarqSystem* lib) {
    for (const char* command : kRunCommands) EXPECT_TRUE(run(lib, command)) << command;
    EXPECT_TRUE(lib->core->last_run_ok);
  }

  // The plan: what every object does, step by step in each scenario.
  static YAML::Node plan(TarqSystem* lib) { return tarq_test::plan_of(lib, tarq_test::kWholePlan); }
};

// The power side, reserves, groups, every waterway and both scenarios go
// through every writer and back as the same data, and run to the same plan.
TEST_F(WholeModelRoundTrip, EachWriterKeepsTheWholeModelAndItsPlan) {
  TarqSystem* source = whole_model();
  const std::string original = input_data(source);
  for (const char* part : {"Coal", "max_ramping_up_mw", "min_uptime_minutes", "initial_production_mw", "ptdf",
                           "Shaft", "Brook", "Creek", "loss_factor_1", "Bat", "Wind", "Sun", "Deal", "Rg", "Station_G1_fcr",
                           "Bg", "Pg", "Dg", "Cg", "Vc", "S2", "Scenario #"}) {
    EXPECT_NE(original.find(part), std::string::npos) << part;
  }
  const std::string source_restrictions = restrictions(source);
  EXPECT_NE(source_restrictions.find("sum_production_time_step"), std::string::npos);
  std::vector<TarqSystem*> copies;
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    TarqSystem* copy = written_and_read(writer, source);
    EXPECT_EQ(input_data(copy), original);
    if (writer.keeps_restrictions) {
      EXPECT_EQ(restrictions(copy), source_restrictions);
    }
    copies.push_back(copy);
  }
  run_model(source);
  const double objective = source->core->average_objective->grand_total;
  const YAML::Node source_plan = plan(source);
  for (const char* part : {"thermal Coal production", "battery Bat power_charge", "river Brook flow",
                           "market Spot sale", "pump Station_P1 consumption"}) {
    EXPECT_TRUE(source_plan[part].IsMap()) << part;
  }
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(kWriters[i].name);
    run_model(copies[i]);
    EXPECT_NEAR(copies[i]->core->average_objective->grand_total, objective, 1e-6 * std::abs(objective));
    tarq_test::expect_same_numbers(plan(copies[i]), source_plan, "plan");
  }
}

// A case saved after a run in the incremental description reads back as
// the model and runs again as the model did.
TEST_F(WholeModelRoundTrip, ACaseSavedAfterAnIncrementalRunRunsAgain) {
  TarqSystem* source = whole_model();
  run_model(source);
  const double objective = source->core->average_objective->grand_total;
  const Writer& save_case = kWriters[2];
  TarqSystem* copy = written_and_read(save_case, source);
  EXPECT_EQ(copy->core->settings->plant_code, 0) << "the copy starts in the full description";
  run_model(copy);
  EXPECT_NEAR(copy->core->average_objective->grand_total, objective, 1e-6 * std::abs(objective));
  // Run in the incremental description at once, without results of the full
  // one, the plants take their heads from the start volumes.
  TarqSystem* incremental = fresh();
  EXPECT_TRUE(run_on_file(incremental, save_case.read, save_case.file));
  for (const char* command : {"set code /incremental", "start sim 2"}) EXPECT_TRUE(run(incremental, command));
  EXPECT_TRUE(incremental->core->last_run_ok);
}

}  // namespace
