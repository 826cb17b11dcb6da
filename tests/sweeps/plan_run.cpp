#include "tests/sweeps/plan_run.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "include/tarq_yaml.h"
#include "tests/support/temp_dir.h"

namespace sweeps {
namespace {

// A handle of its own, freed however the run ends.
class Handle {
 public:
  Handle() : lib_(TarqInit(true, true)) {
    TarqAddDllPath(lib_, std::filesystem::path(TARQ_CPLEX_PLUGIN).parent_path().string().c_str());
  }
  ~Handle() { TarqFree(lib_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  TarqSystem* get() const { return lib_; }

 private:
  TarqSystem* lib_;
};

}  // namespace

PlannedModel plan_model(const SweepModel& model) {
  PlannedModel planned;
  const tarq_test::TempDir folder;
  const tarq_test::ScopedCwd cwd(folder.path());
  const Handle handle;
  TarqSystem* lib = handle.get();
  TarqRegisterPythonCallback(
      lib, [&](const std::string& text, const std::string&, const std::string&) { planned.messages.push_back(text); },
      "");
  try {
    TarqYaml::LoadFromString(lib, model.yaml, false);
  } catch (const std::exception& e) {
    planned.failure = std::string("the model did not load: ") + e.what();
    return planned;
  }
  for (const char* line : {"start sim 3", "set code /incremental", "start sim 2"}) {
    if (!TarqExecuteCommand(lib, line) || !lib->core->last_run_ok) {
      planned.failure = std::string("\"") + line + "\" failed";
      return planned;
    }
  }
  if (!TarqExecuteCommand(lib, "print yaml results.yaml")) {
    planned.failure = "\"print yaml results.yaml\" failed";
    return planned;
  }
  if (const char* keep = std::getenv("TARQ_PHYSICS_KEEP")) {
    std::filesystem::copy_file(folder.file("results.yaml"), std::string(keep) + "/" + model.origin + ".results.yaml",
                               std::filesystem::copy_options::overwrite_existing);
  }
  try {
    planned.document = ResultsDocument::from_file(folder.file("results.yaml"));
  } catch (const std::exception& e) {
    planned.failure = std::string("the results document did not read: ") + e.what();
  }
  return planned;
}

std::vector<std::string> flagged_messages(const std::vector<std::string>& messages) {
  std::vector<std::string> flagged;
  for (const std::string& text : messages) {
    if (text.find("WARNING: ") == std::string::npos && text.find("ERROR: ") == std::string::npos) continue;
    std::istringstream lines(text);
    std::string head;
    std::string first;
    std::getline(lines, head);
    std::getline(lines, first);
    flagged.push_back(head + " " + first);
  }
  return flagged;
}

}  // namespace sweeps
