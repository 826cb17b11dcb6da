#include "tests/sweeps/bad_values_check.h"

#include <unistd.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "tests/support/temp_dir.h"
#include "tests/sweeps/bad_value_variants.h"
#include "tests/sweeps/child_run.h"

namespace sweeps {
// Named, not anonymous: the sweep program is compiled as one unit.
namespace bad_value_runs {

// A variant whose child runs this long has hung: the slowest generated model
// runs in a few seconds, under the address sanitizer too.
constexpr int kVariantSeconds = 120;

constexpr const char* kVariantFile = "variant.yaml";

// What one command did, as the child reports it on one line:
// name, result ("ok", "failed", "threw"), exception kind, where the
// command's output ends in standard output and in standard error, text.
struct Step {
  std::string name;
  std::string result;
  std::string kind;
  long out_end = 0;
  long err_end = 0;
  std::string text;
};

std::string one_line(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\t' || c == '\r') c = ' ';
  }
  return text;
}

long written_so_far(int fd) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  return static_cast<long>(::lseek(fd, 0, SEEK_CUR));
}

// Runs one command in the child and reports it as a line. Exceptions are
// told apart by kind: the library refuses bad input with TarqCoreException,
// or std::invalid_argument for a fault of a document.
template <typename Command>
std::string step_line(const std::string& name, const Command& command) {
  Step step{name, "ok", "", 0, 0, ""};
  try {
    if (!command()) step.result = "failed";
  } catch (const TarqCoreException& e) {
    step = {name, "threw", "TarqCoreException", 0, 0, e.what()};
  } catch (const std::invalid_argument& e) {
    step = {name, "threw", "std::invalid_argument", 0, 0, e.what()};
  } catch (const YAML::Exception& e) {
    step = {name, "threw", "YAML::Exception", 0, 0, e.what()};
  } catch (const std::exception& e) {
    step = {name, "threw", typeid(e).name(), 0, 0, e.what()};
  } catch (...) {
    step = {name, "threw", "an exception that is no std::exception", 0, 0, ""};
  }
  step.out_end = written_so_far(STDOUT_FILENO);
  step.err_end = written_so_far(STDERR_FILENO);
  return step.name + "\t" + step.result + "\t" + step.kind + "\t" + std::to_string(step.out_end) + "\t" +
         std::to_string(step.err_end) + "\t" + one_line(step.text) + "\n";
}

bool execute(TarqSystem* lib, const std::string& line) { return TarqExecuteCommand(lib, line.c_str()); }

// The model as a user takes it: read, tested, optimised once. A refused
// read leaves what was loaded before the fault; the user may go on with it,
// so the model is tested and run all the same. `type` and `attribute` name
// the attribute a variant changed (empty for the model as it came).
std::string run_model(const std::string& yaml, const std::string& type, const std::string& attribute) {
  tarq_test::write_file(kVariantFile, yaml);
  TarqSystem* lib = TarqInit(false, true);
  TarqAddDllPath(lib, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
  std::string report;
  report += step_line("read yaml", [&] {
    const char* values[] = {kVariantFile};
    return TarqExecuteCommand(lib, "read yaml", 0, nullptr, 1, values);
  });
  // A document's value of an attribute that is no input is passed over
  // without a word by the reader's design, whatever its type.
  report += step_line("input attribute", [&] {
    if (type.empty()) return true;
    const int index = TarqGetAttributeIndex(lib, type.c_str(), attribute.c_str());
    return TarqAttributeIsInput(lib, index);
  });
  report += step_line("test case", [&] { return execute(lib, "test case"); });
  report += step_line("start sim 1", [&] { return execute(lib, "start sim 1"); });
  report += step_line("last run", [&] { return lib->core->last_run_ok; });
  TarqFree(lib);
  return report;
}

std::vector<Step> steps_of(const std::string& report) {
  std::vector<Step> steps;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    Step step;
    std::string out_end;
    std::string err_end;
    std::getline(fields, step.name, '\t');
    std::getline(fields, step.result, '\t');
    std::getline(fields, step.kind, '\t');
    std::getline(fields, out_end, '\t');
    std::getline(fields, err_end, '\t');
    std::getline(fields, step.text);
    step.out_end = std::atol(out_end.c_str());
    step.err_end = std::atol(err_end.c_str());
    steps.push_back(step);
  }
  return steps;
}

const std::regex& numbered_line() {
  static const std::regex pattern(R"((DIAGNOSIS )?(WARNING|ERROR): [0-9]+)");
  return pattern;
}

const std::regex& numbered_error_line() {
  static const std::regex pattern(R"((DIAGNOSIS )?ERROR: [0-9]+)");
  return pattern;
}

bool has_line(const std::string& text, const std::regex& pattern) { return std::regex_search(text, pattern); }

// What the library printed up to the end of a step.
std::string printed_until(const ChildRun& run, const Step& step) {
  return run.out.substr(0, static_cast<std::size_t>(std::max(0L, step.out_end))) +
         run.err.substr(0, static_cast<std::size_t>(std::max(0L, step.err_end)));
}

std::string last_lines(const std::string& text, int count) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  std::string tail;
  for (std::size_t i = lines.size() > static_cast<std::size_t>(count) ? lines.size() - count : 0; i < lines.size();
       ++i) {
    tail += (tail.empty() ? "" : " | ") + lines[i];
  }
  return tail;
}

// Bad input is refused with TarqCoreException, or std::invalid_argument
// for a fault of a document. A value whose list holds a list cannot be
// named by the reader; yaml-cpp's conversion error, which names the line and
// column, then passes through as the reader's design has it.
bool is_refusal(const Step& step) {
  if (step.kind == "TarqCoreException" || step.kind == "std::invalid_argument") return true;
  return step.kind == "YAML::Exception" && step.text.find("line") != std::string::npos;
}

// The numbered messages printed: each prefix line ("DIAGNOSIS ERROR: 3535")
// with the lines of text after it, up to the next prefix.
struct Message {
  bool error;
  std::string text;  // the prefix line and its text
};

std::vector<Message> messages_in(const std::string& printed) {
  static const std::regex prefix(R"(^(DIAGNOSIS )?(WARNING|ERROR): [0-9]+)");
  static const std::regex error_prefix(R"(^(DIAGNOSIS )?ERROR: [0-9]+)");
  constexpr int kTextLines = 3;
  std::vector<Message> messages;
  std::istringstream in(printed);
  std::string line;
  int text_lines = 0;
  while (std::getline(in, line)) {
    if (std::regex_search(line, prefix)) {
      messages.push_back({std::regex_search(line, error_prefix), line});
      text_lines = kTextLines;
    } else if (text_lines > 0 && !messages.empty()) {
      messages.back().text += "\n" + line;
      --text_lines;
    }
  }
  return messages;
}

// The names a message may give the object by: its own, and for a unit of a
// plant ("Plant_G1", "Plant_P2", "Plant_G1_N2") the plant's, which the
// unit checks name it by.
std::vector<std::string> names_of(const BadValueVariant& variant) {
  std::vector<std::string> names = {variant.object};
  static const std::regex unit_suffix(R"(_[GP][0-9]+(_N[0-9]+)?$)");
  if (variant.type == "generator" || variant.type == "pump" || variant.type == "needle_combination") {
    const std::string plant = std::regex_replace(variant.object, unit_suffix, "");
    if (plant != variant.object && !plant.empty()) names.push_back(plant);
  }
  return names;
}

bool names_object(const Message& message, const BadValueVariant& variant) {
  for (const std::string& name : names_of(variant)) {
    if (message.text.find(name) != std::string::npos) return true;
  }
  return false;
}

// Whether a message the model as it came did not print names the object:
// an error when `errors_only`.
bool new_message_names_object(const std::vector<Message>& messages, const std::set<std::string>& baseline,
                              const BadValueVariant& variant, bool errors_only) {
  return std::any_of(messages.begin(), messages.end(), [&](const Message& message) {
    return (message.error || !errors_only) && baseline.count(message.text) == 0 && names_object(message, variant);
  });
}

// The text printed between the end of one step and the end of the next.
std::string printed_in(const ChildRun& run, const Step* before, const Step& step) {
  const auto slice = [](const std::string& text, long from, long to) {
    const auto begin = static_cast<std::size_t>(std::clamp(from, 0L, static_cast<long>(text.size())));
    const auto end = static_cast<std::size_t>(std::clamp(to, 0L, static_cast<long>(text.size())));
    return end > begin ? text.substr(begin, end - begin) : std::string();
  };
  return slice(run.out, before != nullptr ? before->out_end : 0, step.out_end) +
         slice(run.err, before != nullptr ? before->err_end : 0, step.err_end);
}

// The faults of one variant's run. `baseline` holds the numbered messages
// the model printed as it came, which say nothing of the bad value.
std::vector<std::string> faults_of_run(const BadValueVariant& variant, const ChildRun& run,
                                       const std::set<std::string>& baseline) {
  std::vector<std::string> faults;
  const std::string sanitizer = sanitizer_report_line(run.err);
  if (!sanitizer.empty()) faults.push_back("sanitizer report: " + sanitizer);
  if (!run.finished) {
    faults.push_back("the run " + run.how_ended + "; last words: " + last_lines(run.err, 3));
    return faults;
  }
  const std::vector<Step> steps = steps_of(run.text);
  for (const Step& step : steps) {
    if (step.result == "threw") {
      if (!is_refusal(step)) {
        faults.push_back("\"" + step.name + "\" threw " + step.kind + " (" + step.text +
                         ") which is no refusal of bad input");
      } else if (step.text.empty()) {
        faults.push_back("\"" + step.name + "\" threw " + step.kind + " without a text");
      }
    } else if (step.result == "failed" && step.name != "input attribute" &&
               !has_line(printed_until(run, step), numbered_error_line())) {
      faults.push_back("\"" + step.name + "\" failed without a numbered error on the console");
    }
  }
  if (steps.size() < 4) return faults;
  const Step& read = steps[0];
  const bool input = steps[1].result == "ok";
  if (is_wrong_type(variant.kind) && input && read.result == "ok" &&
      !has_line(printed_until(run, read), numbered_line())) {
    faults.push_back("silent drop: \"read yaml\" took the wrong-typed value without a message");
  }
  // What model testing and the run made of a value the document gave whole.
  if (read.result != "ok" || !input) return faults;
  for (std::size_t k = 2; k <= 3; ++k) {
    const Step& step = steps[k];
    if (step.result != "failed") continue;
    const std::vector<Message> messages = messages_in(printed_in(run, &steps[k - 1], step));
    if (!new_message_names_object(messages, baseline, variant, true)) {
      faults.push_back("\"" + step.name + "\" failed without a numbered error naming " + variant.type + " " +
                       variant.object + " (the bad value is told only by text of the program's inside, or not at all)");
    }
  }
  const Step& solve = steps[3];
  if (variant.outside_range && solve.result == "ok") {
    const std::vector<Message> messages = messages_in(printed_in(run, &steps[1], solve));
    if (!new_message_names_object(messages, baseline, variant, false)) {
      faults.push_back("the run went through with a value outside what " + variant.type + " " + variant.attribute +
                       " can be, and no numbered message named " + variant.object);
    }
  }
  return faults;
}

// The objective lines a run printed while it solved.
std::vector<std::string> objective_lines(const ChildRun& run) {
  std::vector<std::string> lines;
  const std::vector<Step> steps = steps_of(run.text);
  if (steps.size() < 4) return lines;
  std::istringstream printed(printed_in(run, &steps[2], steps[3]));
  std::string line;
  while (std::getline(printed, line)) {
    if (line.starts_with("Objective (including penalties)")) lines.push_back(line);
  }
  return lines;
}

// Whether the run that went through told, naming the object, that it set
// the value to zero.
bool said_set_to_zero(const BadValueVariant& variant, const ChildRun& run, const std::set<std::string>& baseline) {
  const std::vector<Step> steps = steps_of(run.text);
  if (steps.size() < 4 || steps[3].result != "ok") return false;
  static const std::regex zero(R"(set to (zero|0))", std::regex::icase);
  std::vector<Message> told;
  for (const Message& message : messages_in(printed_in(run, &steps[0], steps[3]))) {
    if (std::regex_search(message.text, zero)) told.push_back(message);
  }
  return new_message_names_object(told, baseline, variant, false);
}

// A value the library says it sets to zero must plan as a zero does: the
// run of the model with 0 in its place prints the same objectives.
std::vector<std::string> zero_twin_faults(const BadValueVariant& variant, const ChildRun& run,
                                          const std::set<std::string>& baseline, const std::filesystem::path& work) {
  if (variant.zero_yaml.empty() || !run.finished || !said_set_to_zero(variant, run, baseline)) return {};
  const std::filesystem::path folder = work / "zero";
  std::filesystem::create_directories(folder);
  const ChildRun twin = run_in_child(folder.string(), kVariantSeconds, [&] {
    return run_model(variant.zero_yaml, variant.type, variant.attribute);
  });
  const std::vector<std::string> told = objective_lines(run);
  const std::vector<std::string> zero = objective_lines(twin);
  if (told == zero) return {};
  return {"the run said it set the value to zero, but planned otherwise than a zero there: \"" +
          (told.empty() ? std::string("no objective") : told.back()) + "\" against \"" +
          (zero.empty() ? std::string("no objective") : zero.back()) + "\""};
}

// The numbered messages the model prints as it came: the variants' own are
// told from them. Empty when the model could not be run.
std::set<std::string> baseline_messages(const SweepModel& model, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const ChildRun run = run_in_child(folder.string(), kVariantSeconds, [&] { return run_model(model.yaml, "", ""); });
  std::set<std::string> texts;
  for (const Message& message : messages_in(run.out + run.err)) texts.insert(message.text);
  return texts;
}

// The rounds of variants of each model: one, or as many as
// TARQ_SWEEP_BAD_VARIANTS asks for in a developer's long run.
int variants_per_model() {
  const char* asked = std::getenv("TARQ_SWEEP_BAD_VARIANTS");
  const int count = asked != nullptr ? std::atoi(asked) : 0;
  return count > 0 ? count : kBadValueVariantsPerModel;
}

std::string origin_tag(const SweepModel& model) {
  if (model.seed != 0) return "seed_" + std::to_string(model.seed);
  return std::filesystem::path(model.origin).stem().string();
}

// Where a failing variant is written, as the sweep writes a failing model.
std::string write_failing_variant(const SweepModel& model, int k, const BadValueVariant& variant) {
  const char* out = std::getenv("TARQ_SWEEP_OUT");
  const std::filesystem::path folder = out != nullptr && *out != '\0' ? out : "sweep_failures";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file =
      folder / ("bad_values_" + origin_tag(model) + "_variant_" + std::to_string(k) + ".yaml");
  std::ofstream(file, std::ios::binary) << "# " << variant.where << ": " << bad_value_name(variant.kind) << " ("
                                        << variant.original << " -> " << variant.bad << ")\n"
                                        << variant.yaml;
  return std::filesystem::absolute(file).string();
}

}  // namespace bad_value_runs

SweepFaults check_bad_values(const SweepModel& model) {
  SweepFaults faults;
  const tarq_test::TempDir folder;
  const std::vector<BadValueVariant> variants =
      bad_value_variants(model.yaml, variant_seed(model), bad_value_runs::variants_per_model());
  const std::set<std::string> baseline = bad_value_runs::baseline_messages(model, folder.path() / "model");
  for (std::size_t k = 0; k < variants.size(); ++k) {
    const BadValueVariant& variant = variants[k];
    const std::filesystem::path work = folder.path() / ("variant_" + std::to_string(k));
    std::filesystem::create_directories(work);
    const ChildRun run = run_in_child(work.string(), bad_value_runs::kVariantSeconds, [&] {
      return bad_value_runs::run_model(variant.yaml, variant.type, variant.attribute);
    });
    std::vector<std::string> found = bad_value_runs::faults_of_run(variant, run, baseline);
    for (std::string& fault : bad_value_runs::zero_twin_faults(variant, run, baseline, work)) {
      found.push_back(std::move(fault));
    }
    if (found.empty()) continue;
    const std::string file = bad_value_runs::write_failing_variant(model, static_cast<int>(k), variant);
    for (const std::string& fault : found) {
      faults.push_back("variant " + std::to_string(k) + " (" + value_kind_name(variant.value_kind) + "), " +
                       variant.where + " " + bad_value_name(variant.kind) + " (" + variant.original + " -> " +
                       variant.bad + "): " + fault + " [variant written to " + file + "]");
    }
  }
  return faults;
}

}  // namespace sweeps
