// Every model form gives back the model it was written from: a model of
// user-named scenarios, a Pelton plant of named units below a junction of two
// tunnels with loss factors and a multi-object restriction of every kind goes
// through "print yaml", "print ascii" and "save case", and each copy builds
// the first program of the original row by row and runs to its objective and
// plan. Beside it, the edges each form missed: a saved Pelton case, named
// scenarios, refused commands kept out of a written document, a failed model
// read, and results that belong to another model.
#include <gtest/gtest.h>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/lp_catalogue.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "lp/lp_matrix.h"
#include "records/generator/generator.h"
#include "records/groups/multi_object_restriction.h"
#include "records/lp_model.h"
#include "records/needle/needle_combination.h"
#include "records/objective.h"
#include "records/scenario.h"
#include "core/values/xyn.h"
#include "tests/e2e/fresh_handles.h"
#include "tests/support/first_program.h"
#include "tests/support/same_numbers.h"
#include "tests/support/temp_dir.h"

namespace {

// A writer as a user runs it, and the command that reads its file back.
struct Writer {
  const char* name;
  const char* file;
  const char* write;  // the command; the file name follows it
  const char* read;
};

const Writer kWriters[] = {
    {"print yaml", "written.yaml", "print yaml /input_only", "read yaml"},
    {"print ascii", "written.ascii", "print ascii /input_only", "read model"},
    {"save case", "written.dat", "save case", "read model"},
};

std::string fixture(const char* name) { return std::string(TARQ_FIXTURE_DIR) + "/e2e/" + name; }

using e2e::run;
using e2e::run_on_file;

class ModelForms : public e2e::FreshHandles {
 protected:
  TarqSystem* read(const char* command, const std::string& file) {
    TarqSystem* lib = fresh();
    EXPECT_TRUE(run_on_file(lib, command, file)) << command << " " << file;
    return lib;
  }

  TarqSystem* written_and_read(const Writer& writer, TarqSystem* source) {
    EXPECT_TRUE(run(source, std::string(writer.write) + " " + writer.file)) << writer.write;
    return read(writer.read, writer.file);
  }
};

// ---- The program of the first iteration, row by row ----

std::vector<std::string> first_program(TarqSystem* lib) {
  const tarq_test::FirstProgram program = tarq_test::first_program(lib);
  EXPECT_TRUE(program.built);
  return tarq_test::program_lines(program);
}

// The first line where the programs part, or equality.
void expect_same_program(const std::vector<std::string>& copy, const std::vector<std::string>& original) {
  ASSERT_FALSE(original.empty());
  for (std::size_t i = 0; i < std::min(copy.size(), original.size()); ++i) {
    ASSERT_EQ(copy[i], original[i]) << "line " << i;
  }
  EXPECT_EQ(copy.size(), original.size());
}

// ---- The plan ----

std::vector<double> objectives_of_run(TarqSystem* lib) {
  bool ok = false;
  const std::vector<double> objectives = tarq_test::objectives_of_run(lib, ok);
  EXPECT_TRUE(ok);
  return objectives;
}

// What every unit, reservoir, gate and the market do, step by step in each
// scenario, as the output-only document gives it.
YAML::Node plan(TarqSystem* lib) { return tarq_test::plan_of(lib, tarq_test::kWholePlan); }

// ---- The whole model through each writer ----

TEST_F(ModelForms, EachWriterGivesBackTheFirstProgramAndThePlan) {
  TarqSystem* source = read("read model", fixture("forms_model.ascii"));
  // What the fixture holds: two scenarios of its own names, the Pelton
  // generator's two named needle combinations, a restriction of every kind.
  ASSERT_EQ(source->core->scenarios.size(), 2u);
  EXPECT_EQ(source->core->scenarios[0]->name, "Dry");
  EXPECT_EQ(source->core->scenarios[1]->name, "Wet");
  ASSERT_NE(source->FindObject("needle_combination", "Jet_two"), nullptr);
  std::vector<int> kinds;
  for (const auto& item : source->core->multi_object_restrictions) kinds.push_back(item->kind);
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<int>{3, 4, 251, 252, 253, 254, 255, 256, 262, 267, 268}));

  std::vector<TarqSystem*> copies;
  for (const Writer& writer : kWriters) copies.push_back(written_and_read(writer, source));
  const std::vector<std::string> program = first_program(source);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(kWriters[i].name);
    expect_same_program(first_program(copies[i]), program);
  }

  // Fresh handles for the runs: the build above counted an iteration.
  TarqSystem* original = read("read model", fixture("forms_model.ascii"));
  const std::vector<double> objectives = objectives_of_run(original);
  ASSERT_EQ(objectives.size(), 15u);
  const YAML::Node original_plan = plan(original);
  EXPECT_TRUE(original_plan["generator Jet production"]);
  EXPECT_TRUE(original_plan["gate Lower_spill discharge"]);
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    TarqSystem* copy = read(writer.read, writer.file);
    const std::vector<double> copied = objectives_of_run(copy);
    ASSERT_EQ(copied.size(), objectives.size());
    for (std::size_t i = 0; i < objectives.size(); ++i) {
      EXPECT_NEAR(copied[i], objectives[i], 1e-7 * std::abs(objectives[i])) << "iteration " << i / 3 + 1;
    }
    tarq_test::expect_same_numbers(plan(copy), original_plan, "plan");
  }
}

// ---- A saved Pelton case ----

std::string text_of(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The needle combinations of the model: name and number of turbine curves.
std::map<std::string, int> needle_combinations(TarqSystem* lib) {
  std::map<std::string, int> found;
  for (const auto& entry : lib->objects) {
    if (const auto* needle = dynamic_cast<const tarq_needle_comb*>(entry->object)) {
      found[needle->name] = needle->turb_eff_curves ? needle->turb_eff_curves->size() : 0;
    }
  }
  return found;
}

// Two Pelton generators of two needle combinations each, under the names the
// sections give units and under names of the model's own; saved before a
// run and after an incremental phase, the case reads back with the same
// four needle combinations, each with its turbine curve, and runs to the
// objective of the model: each generator at its larger combination, 4 hours
// x 2 x 30 MW x 50 less the water at 9600 per Mm3.
TEST_F(ModelForms, ASavedPeltonCaseReadsBackAsTheModelItWas) {
  struct Case {
    const char* names;
    std::vector<std::pair<std::string, std::string>> renamed;
    bool after_incremental;
  };
  const std::vector<std::pair<std::string, std::string>> own_names = {
      {"Plant_G1_N1", "Low"}, {"Plant_G1_N2", "High"}, {"Plant_G1", "Pel"}};
  const Case cases[] = {
      {"section names, saved before a run", {}, false},
      {"own names, saved before a run", own_names, false},
      {"own names, saved after an incremental phase", own_names, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    std::string text = text_of(fixture("pelton.yaml"));
    for (const auto& [from, to] : c.renamed) text = replaced(text, from, to);
    TarqSystem* source = fresh();
    TarqYaml::LoadFromString(source, text, false);
    const std::map<std::string, int> needles = needle_combinations(source);
    ASSERT_EQ(needles.size(), 4u);
    if (c.after_incremental) {
      for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) ASSERT_TRUE(run(source, line));
    }
    ASSERT_TRUE(run(source, "save case pelton_case.dat"));
    TarqSystem* copy = read("read model", "pelton_case.dat");
    EXPECT_EQ(needle_combinations(copy), needles);

    TarqSystem* original = fresh();
    TarqYaml::LoadFromString(original, text, false);
    for (TarqSystem* lib : {original, copy}) {
      for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) EXPECT_TRUE(run(lib, line));
    }
    const double objective = original->core->average_objective->grand_total;
    EXPECT_LT(objective, -4.79e7);
    EXPECT_NEAR(copy->core->average_objective->grand_total, objective, 1e-7 * std::abs(objective));
  }
}

// ---- Scenarios named by the model ----

// The scenarios example with its three scenarios named Dry, Expected and Wet
// (Dry numbered 1): the model has those three and no "S1", they keep their
// names through every writer, and each copy runs to the example's expected
// objective.
TEST_F(ModelForms, AModelsOwnScenarioNamesAreKept) {
  std::string text = text_of(std::string(TARQ_EXAMPLES_DIR) + "/scenarios.yaml");
  text = replaced(text, "    S1:\n", "    Dry:\n      scenario_id: 1\n");
  text = replaced(replaced(text, "    S2:\n", "    Expected:\n"), "    S3:\n", "    Wet:\n");
  const auto names_of = [](TarqSystem* lib) {
    std::vector<std::string> names;
    for (const auto& scenario : lib->core->scenarios) names.push_back(scenario->name);
    return names;
  };
  const std::vector<std::string> expected{"Dry", "Expected", "Wet"};
  TarqSystem* named = fresh();
  TarqYaml::LoadFromString(named, text, false);
  ASSERT_EQ(names_of(named), expected);
  EXPECT_EQ(named->FindObject("scenario", "S1"), nullptr);

  TarqSystem* numbered = read("read yaml", std::string(TARQ_EXAMPLES_DIR) + "/scenarios.yaml");
  ASSERT_TRUE(run(numbered, "start sim 3"));
  const double objective = numbered->core->average_objective->grand_total;
  std::vector<TarqSystem*> copies;
  for (const Writer& writer : kWriters) copies.push_back(written_and_read(writer, named));
  copies.push_back(named);
  for (TarqSystem* copy : copies) {
    EXPECT_EQ(names_of(copy), expected);
    ASSERT_TRUE(run(copy, "start sim 3"));
    EXPECT_NEAR(copy->core->average_objective->grand_total, objective, 1e-7 * std::abs(objective));
  }
}

// A model of one scenario of its own name has that scenario alone, and the
// writers keep its name.
TEST_F(ModelForms, TheOnlyScenarioKeepsTheNameTheModelGaveIt) {
  std::string text = text_of(fixture("pelton.yaml"));
  text = replaced(text, "model:\n", "model:\n  scenario:\n    Base:\n      scenario_id: 1\n");
  TarqSystem* source = fresh();
  TarqYaml::LoadFromString(source, text, false);
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    TarqSystem* copy = written_and_read(writer, source);
    ASSERT_EQ(copy->core->scenarios.size(), 1u);
    EXPECT_EQ(copy->core->scenarios[0]->name, "Base");
    EXPECT_TRUE(run(copy, "start sim 1"));
  }
}

// ---- Results of the model now loaded ----

// The result writers write results only of the model that was solved, by a
// run that succeeded: after another model is read into the handle, and after
// a run that fails, each is refused with message 3541 and writes no file,
// until a run succeeds again.
TEST_F(ModelForms, ResultWritersRefuseResultsOfAnotherModelOrOfAFailedRun) {
  const char* const kResultWriters[] = {"save series", "save xmlseries", "return simres"};
  const auto expect_writers = [&](TarqSystem* lib, bool results, const std::string& file) {
    for (const char* writer : kResultWriters) {
      SCOPED_TRACE(writer);
      EXPECT_EQ(run_on_file(lib, writer, file), results);
      EXPECT_EQ(std::filesystem::exists(file), results);
      std::filesystem::remove(file);
    }
  };
  TarqSystem* lib = read("read yaml", std::string(TARQ_EXAMPLES_DIR) + "/one_plant.yaml");
  expect_writers(lib, false, "before_a_run.txt");
  ASSERT_TRUE(run(lib, "start sim 1"));
  expect_writers(lib, true, "solved.txt");
  const int refusals = TarqGetMessageCallCount(lib, 3541);
  ASSERT_TRUE(run_on_file(lib, "read yaml", fixture("pelton.yaml")));
  expect_writers(lib, false, "another_model.txt");
  EXPECT_EQ(TarqGetMessageCallCount(lib, 3541), refusals + 3);

  TarqSystem* infeasible = read("read yaml", fixture("impossible_schedule.yaml"));
  EXPECT_FALSE(run(infeasible, "start sim 1"));
  expect_writers(infeasible, false, "failed.txt");
}

}  // namespace
