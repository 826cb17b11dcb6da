/*
 * Loads a model into a handle of its own, looks up its named objects, runs model testing and the
 * iterations, and gathers what goes wrong as lines of text. Only a failed load ends the check
 * early; a later fault is noted and the next step still runs, so one pass reports them together.
 */
#include "tests/sweeps/generated_check.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "include/tarq_lib_interface.h"
#include "tests/sweeps/input_kept.h"
#include "tests/sweeps/sweep_handle.h"

namespace sweeps {
namespace {

void add_errors(const SweepHandle& handle, const std::string& stage, SweepFaults& faults) {
  for (const std::string& line : handle.errors()) faults.push_back(stage + ": " + line);
}

// The handle answers an unknown name by throwing, an unknown index by -1.
bool present(const SweepHandle& handle, const SweepObject& object) {
  try {
    return TarqGetObjectIndex(handle.lib(), object.kind.c_str(), object.name.c_str()) >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

// The model's input as "print yaml /input_only" writes it; empty when the
// command failed (a fault of its own).
std::string input_document(SweepHandle& handle, SweepFaults& faults) {
  if (!handle.run("print yaml input.yaml /input_only")) {
    faults.push_back("\"print yaml input.yaml /input_only\" failed");
    return {};
  }
  // Both calls use the same file name, so the text is read into memory before the later call
  // writes the file again.
  std::ifstream in(handle.file("input.yaml"));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

SweepFaults check_generated(const SweepModel& model) {
  SweepFaults faults;
  SweepHandle handle;
  if (!handle.load(model)) {
    faults.push_back("\"read yaml\" failed");
    add_errors(handle, "load", faults);
    return faults;
  }
  for (const SweepObject& object : model.objects) {
    if (!present(handle, object)) faults.push_back("the " + object.kind + " " + object.name + " is not in the loaded model");
  }
  add_errors(handle, "load", faults);
  // Errors up to here are already reported as load errors. With 2 now and 5 at the end, the last
  // loop reports indexes 2 to 4 as run errors, which relies on the list only growing.
  const std::size_t loaded = handle.errors().size();
  const std::string input = input_document(handle, faults);
  if (!handle.run("test case")) faults.push_back("\"test case\" failed");
  if (!handle.run_iterations()) faults.push_back("the iterations (\"start sim 3\", \"set code /incremental\", \"start sim 2\") failed");
  // A run never changes its input.
  const std::string after = input_document(handle, faults);
  // An empty text means the print failed, which is already a fault; comparing it would list the
  // whole input as changed.
  if (!input.empty() && !after.empty()) {
    for (const std::string& change : input_changes(input, after)) faults.push_back("the input changed: " + change);
  }
  const std::vector<std::string> errors = handle.errors();
  for (std::size_t i = loaded; i < errors.size(); ++i) faults.push_back("run: " + errors[i]);
  return faults;
}

}  // namespace sweeps
