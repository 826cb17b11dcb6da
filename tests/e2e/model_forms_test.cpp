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
#include <map>
#include <sstream>
#include <string>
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

class ModelForms : public testing::Test {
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

  static bool run(TarqSystem* lib, const std::string& line) { return TarqExecuteCommand(lib, line.c_str()); }
  // The file name goes as the command's value word.
  static bool run_on_file(TarqSystem* lib, const char* command, const std::string& file) {
    const char* values[] = {file.c_str()};
    return TarqExecuteCommand(lib, command, 0, nullptr, 1, values);
  }

  TarqSystem* read(const char* command, const std::string& file) {
    TarqSystem* lib = fresh();
    EXPECT_TRUE(run_on_file(lib, command, file)) << command << " " << file;
    return lib;
  }

  TarqSystem* written_and_read(const Writer& writer, TarqSystem* source) {
    EXPECT_TRUE(run(source, std::string(writer.write) + " " + writer.file)) << writer.write;
    return read(writer.read, writer.file);
  }

  tarq_test::TempDir folder_;
  tarq_test::ScopedCwd cwd_{folder_.path()};
  std::vector<TarqSystem*> handles_;
};

// ---- The program of the first iteration, row by row ----

// One line per column (name, cost, bounds, type) and per row (name, sense,
// right-hand side, its coefficients by column), numbers in 12 digits.
std::vector<std::string> first_program(TarqSystem* lib) {
  tarq_sys& sys = *lib->core;
  sys.lp_model->sim_mode = kLpSimBuildOnly;
  EXPECT_TRUE(TarqExecuteCommand(lib, "start sim 1"));
  sys.lp_model->sim_mode = kLpSimNormal;
  const LpMatrix& lp = *sys.lp_matrix;
  std::vector<std::string> lines;
  const auto number = [](double x) {
    std::ostringstream text;
    text.precision(12);
    text << x;
    return text.str();
  };
  for (int c = 0; c < lp.columns; ++c) {
    const auto k = static_cast<std::size_t>(c);
    lines.push_back("column " + std::to_string(c) + " " + sys.lp_catalogue.name(true, c) + " cost " +
                    number(lp.costs[k]) + " [" + number(lp.lower_bounds[k]) + ", " + number(lp.upper_bounds[k]) +
                    "] " + lp.column_types[k]);
  }
  for (int r = 0; r < lp.rows; ++r) {
    const auto k = static_cast<std::size_t>(r);
    std::map<int, double> terms;
    for (int e = lp.first_row_elements[k]; e != -1; e = lp.next_in_row[static_cast<std::size_t>(e)]) {
      terms[lp.element_columns[static_cast<std::size_t>(e)]] += lp.element_values[static_cast<std::size_t>(e)];
    }
    std::string line = "row " + std::to_string(r) + " " + sys.lp_catalogue.name(false, r) + " " + lp.senses[k] + " " +
                       number(lp.right_hand_sides[k]) + ":";
    for (const auto& [column, value] : terms) line += " " + std::to_string(column) + "*" + number(value);
    lines.push_back(line);
  }
  return lines;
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

// Three full iterations, then two incremental ones; the objectives each
// iteration prints in turn (each scenario's, then the expected one).
std::vector<double> objectives_of_run(TarqSystem* lib) {
  std::vector<double> objectives;
  TarqRegisterPythonCallback(
      lib,
      [&](const std::string& text, const std::string&, const std::string&) {
        const std::string head = "Objective (including penalties) = ";
        if (text.rfind(head, 0) == 0) objectives.push_back(std::strtod(text.c_str() + head.size(), nullptr));
      },
      "");
  for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) {
    EXPECT_TRUE(TarqExecuteCommand(lib, line)) << line;
  }
  EXPECT_TRUE(lib->core->last_run_ok);
  return objectives;
}

// What every unit, reservoir, gate and the market do, step by step in each
// scenario, as the output-only document gives it.
YAML::Node plan(TarqSystem* lib) {
  struct Part {
    const char* type;
    const char* attribute;
  };
  static constexpr Part kPlan[] = {
      {"reservoir", "storage"}, {"generator", "production"},
      {"gate", "discharge"},     {"plant", "production"},     {"market", "sale"},
  };
  const YAML::Node results = YAML::Load(TarqYaml::EmitToString(lib, false, true, false, false, false))["model"];
  YAML::Node plan(YAML::NodeType::Map);
  for (const Part& part : kPlan) {
    for (const auto& object : results[part.type]) {
      if (object.second[part.attribute]) {
        plan[std::string(part.type) + " " + object.first.Scalar() + " " + part.attribute] = object.second[part.attribute];
      }
    }
  }
  return plan;
}

// Two plan documents number by number (texts of numbers when a series
// differs per scenario).
void expect_same_numbers(const YAML::Node& a, const YAML::Node& b, const std::string& path) {
  ASSERT_EQ(a.Type(), b.Type()) << path;
  if (a.IsMap()) {
    ASSERT_EQ(a.size(), b.size()) << path;
    for (const auto& entry : a) {
      const std::string key = entry.first.Scalar();
      ASSERT_TRUE(b[key]) << path << "/" << key;
      expect_same_numbers(entry.second, b[key], path + "/" + key);
    }
  } else if (a.IsScalar()) {
    std::istringstream left(a.Scalar());
    std::istringstream right(b.Scalar());
    double u = 0.0;
    double v = 0.0;
    while (left >> u) {
      ASSERT_TRUE(right >> v) << path;
      EXPECT_NEAR(u, v, 1e-6 * std::max(1.0, std::abs(u))) << path;
    }
  }
}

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
    expect_same_numbers(plan(copy), original_plan, "plan");
  }
}

}  // namespace
