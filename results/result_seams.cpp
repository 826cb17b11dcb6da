// The phases whose results are not built yet. Each does nothing for a model
// without the objects it serves; for a model holding one it throws
// TarqCoreException naming the results and the object, so that no object's
// results are left out unnoticed. The run refuses most such models before it
// starts (run/run_capabilities.h); these catch a model that got past
// it, for instance through a stand-in builder. The result tables of
// "print_result" are handed to the reports through the run hooks.
#include <string>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/run_hooks.h"
#include "results/result_pass.h"
#include "results/result_phases.h"
#include "run/run_driver.h"

void TARQ_results_not_built(const char* results, const char* kind, const std::string& object) {
  if (!object.empty()) {
    throw TarqCoreException("{:s} are not available yet: the model holds the {:s} '{:s}'", results, kind, object);
  }
}

int TARQ_results_print_tables(ResultPass& pass) {
  if (pass.system.settings->print_result == 0) return 0;
  return TARQ_hook_print_result_tables(&pass.system, "result.tmp", false, pass.s);
}
