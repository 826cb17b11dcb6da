// The program of a model's first iteration, column by column and row by row,
// and the objectives and plan of a run of three full and two incremental
// iterations: what two copies of one model (read from different forms) must
// share. The helpers report through their results, not through test
// assertions, so that the sweeps can turn each difference into a fault.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/lp_catalogue.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "lp/lp_matrix.h"
#include "records/lp_model.h"

namespace tarq_test {

struct ProgramColumn {
  std::string name;
  double cost = 0.0;
  double lower = 0.0;
  double upper = 0.0;
  char type = 'C';
};

struct ProgramRow {
  std::string name;
  char sense = 'E';
  double rhs = 0.0;
  std::map<int, double> terms;  // coefficient by column, a column entered twice summed
};

struct FirstProgram {
  bool built = false;  // the build command succeeded
  std::vector<ProgramColumn> columns;
  std::vector<ProgramRow> rows;
};

// Builds the program of the first iteration without solving it. The build
// counts as an iteration of the handle: run the model on another handle.
inline FirstProgram first_program(TarqSystem* lib) {
  tarq_sys& sys = *lib->core;
  FirstProgram program;
  sys.lp_model->sim_mode = kLpSimBuildOnly;
  program.built = TarqExecuteCommand(lib, "start sim 1");
  sys.lp_model->sim_mode = kLpSimNormal;
  if (!program.built || !sys.lp_matrix) return program;
  const LpMatrix& lp = *sys.lp_matrix;
  for (int c = 0; c < lp.columns; ++c) {
    const auto k = static_cast<std::size_t>(c);
    program.columns.push_back(
        {sys.lp_catalogue.name(true, c), lp.costs[k], lp.lower_bounds[k], lp.upper_bounds[k], lp.column_types[k]});
  }
  for (int r = 0; r < lp.rows; ++r) {
    const auto k = static_cast<std::size_t>(r);
    ProgramRow row{sys.lp_catalogue.name(false, r), lp.senses[k], lp.right_hand_sides[k], {}};
    for (int e = lp.first_row_elements[k]; e != -1; e = lp.next_in_row[static_cast<std::size_t>(e)]) {
      row.terms[lp.element_columns[static_cast<std::size_t>(e)]] += lp.element_values[static_cast<std::size_t>(e)];
    }
    program.rows.push_back(std::move(row));
  }
  return program;
}

inline std::string number_text(double x) {
  std::ostringstream text;
  text.precision(12);
  text << x;
  return text.str();
}

// One line per column (name, cost, bounds, type) and per row (name, sense,
// right-hand side, its coefficients by column), numbers in 12 digits.
inline std::vector<std::string> program_lines(const FirstProgram& program) {
  std::vector<std::string> lines;
  for (std::size_t c = 0; c < program.columns.size(); ++c) {
    const ProgramColumn& column = program.columns[c];
    lines.push_back("column " + std::to_string(c) + " " + column.name + " cost " + number_text(column.cost) + " [" +
                    number_text(column.lower) + ", " + number_text(column.upper) + "] " + column.type);
  }
  for (std::size_t r = 0; r < program.rows.size(); ++r) {
    const ProgramRow& row = program.rows[r];
    std::string line =
        "row " + std::to_string(r) + " " + row.name + " " + row.sense + " " + number_text(row.rhs) + ":";
    for (const auto& [column, value] : row.terms) line += " " + std::to_string(column) + "*" + number_text(value);
    lines.push_back(line);
  }
  return lines;
}

// Keeps the objective each iteration prints (each scenario's, then the
// expected one) in `objectives`, which must outlive the handle's runs.
inline void collect_objectives(TarqSystem* lib, std::vector<double>& objectives) {
  TarqRegisterPythonCallback(
      lib,
      [&objectives](const std::string& text, const std::string&, const std::string&) {
        const std::string head = "Objective (including penalties) = ";
        if (text.rfind(head, 0) == 0) objectives.push_back(std::strtod(text.c_str() + head.size(), nullptr));
      },
      "");
}

// Runs three full iterations, then two incremental ones, and gives the
// objectives the iterations print in turn. `ok` tells whether every command
// and the run succeeded.
inline std::vector<double> objectives_of_run(TarqSystem* lib, bool& ok) {
  std::vector<double> objectives;
  collect_objectives(lib, objectives);
  ok = true;
  for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) {
    ok = TarqExecuteCommand(lib, line) && ok;
  }
  ok = ok && lib->core->last_run_ok;
  TarqRegisterPythonCallback(lib, nullptr, "");
  return objectives;
}

// An attribute of the results that belongs to the plan.
struct PlanPart {
  const char* type;
  const char* attribute;
};

// What every waterway, unit and the power side do.
inline constexpr PlanPart kWholePlan[] = {
    {"reservoir", "storage"},     {"plant", "production"},          {"plant", "consumption"},
    {"plant", "discharge"},       {"generator", "production"},      {"generator", "discharge"},
    {"pump", "consumption"},      {"pump", "upflow"},               {"gate", "discharge"},
    {"tunnel", "flow"},           {"river", "flow"},                {"ac_line", "flow"},
    {"dc_line", "flow"},          {"market", "sale"},               {"market", "buy"},
    {"contract", "trade"},        {"battery", "power_charge"},      {"battery", "power_discharge"},
    {"wind", "power_delivered"},  {"solar", "power_delivered"},     {"thermal", "production"},
};

// The plan, step by step in each scenario, as the output-only document gives
// it: "type name attribute" -> the attribute's results.
template <std::size_t N>
YAML::Node plan_of(TarqSystem* lib, const PlanPart (&parts)[N]) {
  const YAML::Node results = YAML::Load(TarqYaml::EmitToString(lib, false, true, false, false, false))["model"];
  YAML::Node plan(YAML::NodeType::Map);
  for (const PlanPart& part : parts) {
    for (const auto& object : results[part.type]) {
      if (object.second[part.attribute]) {
        plan[std::string(part.type) + " " + object.first.Scalar() + " " + part.attribute] =
            object.second[part.attribute];
      }
    }
  }
  return plan;
}

}  // namespace tarq_test
