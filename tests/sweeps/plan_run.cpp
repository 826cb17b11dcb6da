#include "tests/sweeps/plan_run.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "tests/sweeps/sweep_handle.h"

namespace sweeps {

namespace {

// The sweeps' iterations with the results written after the last two:
// "start sim 2" runs the same two incremental iterations as two
// "start sim 1".
bool run_iterations(SweepHandle& handle) {
  return handle.run("start sim 3") && handle.run("set code /incremental") && handle.run("start sim 1") &&
         handle.lib()->core->last_run_ok && handle.run("print yaml previous.yaml") && handle.run("start sim 1");
}

}  // namespace

PlannedModel plan_model(const SweepModel& model) {
  PlannedModel planned;
  SweepHandle handle;
  const auto failed = [&](const std::string& why) {
    planned.failure = why;
    planned.flagged = handle.flagged();
    planned.console = handle.console();
    return planned;
  };
  if (!handle.load(model)) return failed("the model did not load");
  if (!run_iterations(handle) || !handle.lib()->core->last_run_ok) return failed("the iterations failed");
  if (!handle.run("print yaml results.yaml")) return failed("\"print yaml results.yaml\" failed");
  planned.flagged = handle.flagged();
  planned.spill_capacity = handle.lib()->core->settings->overflow_maxcap;
  planned.console = handle.console();
  if (const char* keep = std::getenv("TARQ_PHYSICS_KEEP")) {
    std::filesystem::copy_file(handle.file("results.yaml"), std::string(keep) + "/" + model.origin + ".results.yaml",
                               std::filesystem::copy_options::overwrite_existing);
  }
  try {
    planned.document = ResultsDocument::from_file(handle.file("results.yaml"));
    planned.previous = ResultsDocument::from_file(handle.file("previous.yaml"));
  } catch (const std::exception& e) {
    planned.failure = std::string("the results document did not read: ") + e.what();
  }
  return planned;
}

}  // namespace sweeps
