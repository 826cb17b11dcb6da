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
  if (!handle.run_iterations() || !handle.lib()->core->last_run_ok) return failed("the iterations failed");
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
  } catch (const std::exception& e) {
    planned.failure = std::string("the results document did not read: ") + e.what();
  }
  return planned;
}

}  // namespace sweeps
