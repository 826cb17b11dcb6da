#include "tests/sweeps/forms_check.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/first_program.h"
#include "tests/support/temp_dir.h"
#include "tests/sweeps/program_order.h"
#include "tests/sweeps/sweep_handle.h"

namespace sweeps {
namespace {

// How far a copy's figures may lie from the model's, relative to the larger
// figure and at least 1.
struct Tolerances {
  double program;
  double objective;
  double plan;
};

// Every form writes each number so that it reads back as the same value.
constexpr Tolerances kExact = {1e-9, 1e-7, 1e-6};
// "print yaml" writes each number so that it reads back as the same double:
// its copy builds the very program of the model.
constexpr Tolerances kSameProgram = {0.0, 1e-7, 1e-6};

// A form of the model: the command that writes it from the loaded model (the
// file name follows) and the command that reads it back.
struct Form {
  const char* name;
  const char* file;
  const char* write;
  const char* read;
  Tolerances tolerances;
};

const Form kOriginal = {"model", "model.yaml", nullptr, "read yaml", kExact};
const Form kWrittenForms[] = {
    {"print yaml", "written.yaml", "print yaml /input_only", "read yaml", kSameProgram},
    {"print ascii", "written.ascii", "print ascii /input_only", "read model", kExact},
    {"save case", "written.dat", "save case", "read model", kExact},
};

// At most this many differences are listed for one comparison; the rest are
// counted, since one fault often moves every later row.
constexpr std::size_t kListed = 12;

bool same(double a, double b, double relative) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::abs(a - b) <= relative * std::max({1.0, std::abs(a), std::abs(b)});
}

std::string figure(double x) { return tarq_test::number_text(x); }

// A handle of its own for a form, with the form read into it.
struct FormHandle {
  explicit FormHandle(const Form& form, const std::string& folder) {
    read = handle.run_on_file(form.read, folder + "/" + form.file);
  }
  // The first warning or error of the read, for a read that failed.
  std::string first_flagged() const {
    const std::vector<std::string> flagged = handle.flagged();
    return flagged.empty() ? std::string("no message") : flagged.front();
  }

  SweepHandle handle;
  bool read = false;
};

// The first program of the form read; the build prints its overview on no
// console, since it runs outside the handle's kept console.
tarq_test::FirstProgram program_of(const FormHandle& form) {
  TarqSetSilentConsole(form.handle.lib(), true);
  return tarq_test::first_program(form.handle.lib());
}

// Collects lines of faults of one comparison, listing the first kListed.
class Faults {
 public:
  Faults(SweepFaults& all, std::string head) : all_(all), head_(std::move(head)) {}
  ~Faults() {
    if (count_ > kListed) {
      all_.push_back(head_ + ": and " + std::to_string(count_ - kListed) + " more differences");
    }
  }
  void add(const std::string& text) {
    if (++count_ <= kListed) all_.push_back(head_ + ": " + text);
  }
  bool any() const { return count_ > 0; }

 private:
  SweepFaults& all_;
  std::string head_;
  std::size_t count_ = 0;
};

// ---- The first program ----

void compare_columns(const tarq_test::FirstProgram& copy, const tarq_test::FirstProgram& original, double tolerance,
                     Faults& faults) {
  const std::size_t n = std::min(copy.columns.size(), original.columns.size());
  for (std::size_t c = 0; c < n; ++c) {
    const tarq_test::ProgramColumn& a = original.columns[c];
    const tarq_test::ProgramColumn& b = copy.columns[c];
    if (a.name != b.name) {
      faults.add("column " + std::to_string(c) + " is " + a.name + " in the model, " + b.name + " in the copy");
      return;
    }
    const auto number = [&](const char* what, double x, double y) {
      if (!same(x, y, tolerance)) {
        faults.add("column " + a.name + " " + what + " " + figure(x) + " in the model, " + figure(y) + " in the copy");
      }
    };
    number("cost", a.cost, b.cost);
    number("lower bound", a.lower, b.lower);
    number("upper bound", a.upper, b.upper);
    if (a.type != b.type) faults.add("column " + a.name + " type " + a.type + " in the model, " + b.type + " in the copy");
  }
}

void compare_rows(const tarq_test::FirstProgram& copy, const tarq_test::FirstProgram& original, double tolerance,
                  Faults& faults) {
  const std::size_t n = std::min(copy.rows.size(), original.rows.size());
  for (std::size_t r = 0; r < n; ++r) {
    const tarq_test::ProgramRow& a = original.rows[r];
    const tarq_test::ProgramRow& b = copy.rows[r];
    if (a.name != b.name) {
      faults.add("row " + std::to_string(r) + " is " + a.name + " in the model, " + b.name + " in the copy");
      return;
    }
    if (a.sense != b.sense) faults.add("row " + a.name + " sense " + a.sense + " in the model, " + b.sense + " in the copy");
    if (!same(a.rhs, b.rhs, tolerance)) {
      faults.add("row " + a.name + " right-hand side " + figure(a.rhs) + " in the model, " + figure(b.rhs) +
                 " in the copy");
    }
    std::set<int> columns;
    for (const auto& term : a.terms) columns.insert(term.first);
    for (const auto& term : b.terms) columns.insert(term.first);
    for (const int column : columns) {
      const auto x = a.terms.find(column);
      const auto y = b.terms.find(column);
      const double u = x == a.terms.end() ? 0.0 : x->second;
      const double v = y == b.terms.end() ? 0.0 : y->second;
      if (!same(u, v, tolerance)) {
        const std::string name = static_cast<std::size_t>(column) < original.columns.size()
                                     ? original.columns[static_cast<std::size_t>(column)].name
                                     : "column " + std::to_string(column);
        faults.add("row " + a.name + " coefficient of " + name + " " + figure(u) + " in the model, " + figure(v) +
                   " in the copy");
      }
    }
  }
}

// The two programs column by column and row by row, in the order built.
void compare_listings(const tarq_test::FirstProgram& copy, const tarq_test::FirstProgram& original, double tolerance,
                      Faults& faults) {
  if (copy.columns.size() != original.columns.size()) {
    faults.add("columns " + std::to_string(original.columns.size()) + " in the model, " +
               std::to_string(copy.columns.size()) + " in the copy");
  }
  if (copy.rows.size() != original.rows.size()) {
    faults.add("rows " + std::to_string(original.rows.size()) + " in the model, " + std::to_string(copy.rows.size()) +
               " in the copy");
  }
  compare_columns(copy, original, tolerance, faults);
  compare_rows(copy, original, tolerance, faults);
}

void compare_programs(const tarq_test::FirstProgram& copy, const tarq_test::FirstProgram& original, double tolerance,
                      Faults& faults) {
  if (!copy.built || !original.built) {
    faults.add(std::string("first program built: ") + (original.built ? "yes" : "no") + " for the model, " +
               (copy.built ? "yes" : "no") + " for the copy");
    return;
  }
  // The writers group a model's connections by the object they lead to, so a
  // copy may connect, and build, its gates or units in another order: the
  // same program numbered otherwise is no difference.
  SweepFaults listed;
  {
    Faults differences(listed, "");
    compare_listings(copy, original, tolerance, differences);
  }
  if (listed.empty() || same_program_in_another_order(copy, original)) return;
  compare_listings(copy, original, tolerance, faults);
}

// ---- The run ----

struct Run {
  bool ok = false;
  std::vector<double> objectives;
  std::map<std::string, std::vector<double>> plan;  // "type name attribute/time" -> the figures of each scenario
  std::vector<std::string> flagged;                 // warnings and errors of the read and the run
};

// The scalars of a results node under their key paths, as numbers (a text
// of several numbers holds one per scenario).
void flatten(const YAML::Node& node, const std::string& path, std::map<std::string, std::vector<double>>& out) {
  if (node.IsMap()) {
    for (const auto& entry : node) flatten(entry.second, path + "/" + entry.first.Scalar(), out);
  } else if (node.IsSequence()) {
    for (std::size_t i = 0; i < node.size(); ++i) flatten(node[i], path + "/" + std::to_string(i), out);
  } else if (node.IsScalar()) {
    std::istringstream words(node.Scalar());
    std::string word;
    std::vector<double>& figures = out[path];
    while (words >> word) figures.push_back(word == ".nan" ? std::nan("") : std::strtod(word.c_str(), nullptr));
  }
}

Run run_of(const Form& form, const std::string& folder) {
  FormHandle copy(form, folder);
  Run run;
  if (copy.read) {
    tarq_test::collect_objectives(copy.handle.lib(), run.objectives);
    run.ok = copy.handle.run_iterations() && copy.handle.lib()->core->last_run_ok;
    TarqRegisterPythonCallback(copy.handle.lib(), nullptr, "");
    const YAML::Node plan = tarq_test::plan_of(copy.handle.lib(), tarq_test::kWholePlan);
    for (const auto& entry : plan) flatten(entry.second, entry.first.Scalar(), run.plan);
  }
  run.flagged = copy.handle.flagged();
  return run;
}

void compare_objectives(const Run& copy, const Run& original, double tolerance, Faults& faults) {
  if (copy.objectives.size() != original.objectives.size()) {
    faults.add(std::to_string(original.objectives.size()) + " objectives printed by the model's run, " +
               std::to_string(copy.objectives.size()) + " by the copy's");
  }
  const std::size_t n = std::min(copy.objectives.size(), original.objectives.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!same(copy.objectives[i], original.objectives[i], tolerance)) {
      faults.add("objective " + std::to_string(i + 1) + " " + figure(original.objectives[i]) + " for the model, " +
                 figure(copy.objectives[i]) + " for the copy");
    }
  }
}

void compare_plans(const Run& copy, const Run& original, double tolerance, Faults& faults) {
  for (const auto& [key, figures] : original.plan) {
    const auto found = copy.plan.find(key);
    if (found == copy.plan.end()) {
      faults.add(key + " is in the model's plan only");
      continue;
    }
    if (found->second.size() != figures.size()) {
      faults.add(key + " has " + std::to_string(figures.size()) + " figures in the model's plan, " +
                 std::to_string(found->second.size()) + " in the copy's");
      continue;
    }
    for (std::size_t s = 0; s < figures.size(); ++s) {
      if (!same(figures[s], found->second[s], tolerance)) {
        faults.add(key + (figures.size() > 1 ? " scenario " + std::to_string(s + 1) : std::string()) + " " +
                   figure(figures[s]) + " in the model's plan, " + figure(found->second[s]) + " in the copy's");
      }
    }
  }
  for (const auto& entry : copy.plan) {
    if (original.plan.count(entry.first) == 0) faults.add(entry.first + " is in the copy's plan only");
  }
}

// The warnings and errors printed a different number of times by the two.
void compare_flagged(const Run& copy, const Run& original, Faults& faults) {
  std::map<std::string, std::pair<int, int>> counts;  // line -> (by the model, by the copy)
  for (const std::string& line : original.flagged) ++counts[line].first;
  for (const std::string& line : copy.flagged) ++counts[line].second;
  for (const auto& [line, count] : counts) {
    if (count.first != count.second) {
      faults.add("\"" + line + "\" printed " + std::to_string(count.first) + " times by the model, " +
                 std::to_string(count.second) + " by the copy");
    }
  }
}

void check_forms_in_folder(const SweepModel& model, const std::string& folder, SweepFaults& faults) {
  tarq_test::write_file(folder + "/" + kOriginal.file, model.yaml);
  tarq_test::FirstProgram program;
  {
    FormHandle source(kOriginal, folder);
    if (!source.read) {
      faults.push_back("the model does not read: " + source.first_flagged());
      return;
    }
    for (const Form& form : kWrittenForms) {
      const std::string path = folder + "/" + form.file;
      // Written in the handle's folder (a path would start with '/', an
      // option), then moved beside the model.
      const std::string line = std::string(form.write) + " " + form.file;
      if (!source.handle.run(line) || !std::filesystem::exists(source.handle.file(form.file))) {
        faults.push_back(std::string(form.name) + ": the command writes no file");
        continue;
      }
      std::filesystem::rename(source.handle.file(form.file), path);
    }
    program = program_of(source);
  }
  const Run original = run_of(kOriginal, folder);
  if (!original.ok) faults.push_back("model: the run of three full and two incremental iterations fails");
  for (const Form& form : kWrittenForms) {
    if (!std::filesystem::exists(folder + "/" + form.file)) continue;
    Faults found(faults, form.name);
    {
      FormHandle copy(form, folder);
      if (!copy.read) {
        found.add("the written file does not read back: " + copy.first_flagged());
        continue;
      }
      compare_programs(program_of(copy), program, form.tolerances.program, found);
    }
    const Run run = run_of(form, folder);
    if (original.ok && !run.ok) found.add("the run of three full and two incremental iterations fails");
    compare_objectives(run, original, form.tolerances.objective, found);
    compare_plans(run, original, form.tolerances.plan, found);
    compare_flagged(run, original, found);
  }
}

}  // namespace

SweepFaults check_forms(const SweepModel& model) {
  SweepFaults faults;
  const tarq_test::TempDir folder;
  const tarq_test::ScopedCwd cwd(folder.path());
  try {
    check_forms_in_folder(model, folder.path().string(), faults);
  } catch (const std::exception& error) {
    faults.push_back(std::string("exception: ") + error.what());
  }
  return faults;
}

}  // namespace sweeps
