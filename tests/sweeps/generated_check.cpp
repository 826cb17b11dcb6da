#include "tests/sweeps/generated_check.h"

#include <exception>
#include <string>

#include "include/tarq_lib_interface.h"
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
  const std::size_t loaded = handle.errors().size();
  if (!handle.run("test case")) faults.push_back("\"test case\" failed");
  if (!handle.run_iterations()) faults.push_back("the iterations (\"start sim 3\", \"set code /incremental\", \"start sim 2\") failed");
  const std::vector<std::string> errors = handle.errors();
  for (std::size_t i = loaded; i < errors.size(); ++i) faults.push_back("run: " + errors[i]);
  return faults;
}

}  // namespace sweeps
