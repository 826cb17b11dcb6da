#include "tests/sweeps/plan_run.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "api/tarq_lib_system.h"
#include "core/settings/global_settings.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "tests/support/costed_column_kinds.h"
#include "tests/sweeps/sweep_handle.h"

namespace sweeps {

namespace {

// The kinds of the system's last program whose costs no objective
// component counts, once each.
void note_uncounted_costs(SweepHandle& handle, std::vector<std::string>& uncounted) {
  const tarq_sys& system = *handle.lib()->core;
  if (system.lp_matrix == nullptr || system.lp_problem == nullptr) return;
  for (const std::string& kind : tarq_test::uncounted_cost_kinds(system, system.lp_problem->solution)) {
    if (std::find(uncounted.begin(), uncounted.end(), kind) == uncounted.end()) uncounted.push_back(kind);
  }
}

// The sweeps' iterations with the results written after the last two:
// "start sim 2" runs the same two incremental iterations as two
// "start sim 1". The programs of both descriptions are looked at for costs
// the objective does not count.
bool run_iterations(SweepHandle& handle, std::vector<std::string>& uncounted) {
  if (!handle.run("start sim 3")) return false;
  note_uncounted_costs(handle, uncounted);
  const bool ran = handle.run("set code /incremental") && handle.run("start sim 1") && handle.lib()->core->last_run_ok &&
                   handle.run("print yaml previous.yaml") && handle.run("start sim 1");
  if (ran) note_uncounted_costs(handle, uncounted);
  return ran;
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
  if (!run_iterations(handle, planned.uncounted_costs) || !handle.lib()->core->last_run_ok) {
    return failed("the iterations failed");
  }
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
