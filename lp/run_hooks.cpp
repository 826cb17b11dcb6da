/*
 * Each forwarder takes one slot of a single shared table, passes it through a null check and calls
 * it at once with its own arguments, handing back the hook's result where there is one. Slots
 * start out null, so a call made before its slot is filled ends in an exception instead of a jump
 * through a null pointer.
 */
#include "lp/run_hooks.h"

#include "core/tarq_core_exception.h"

namespace {

template <typename Hook>
Hook registered(Hook hook, const char* work) {
  if (hook == nullptr) throw TarqCoreException("{:s} is not part of the library", work);
  return hook;
}

}  // namespace

RunHooks& TARQ_run_hooks() {
  // Built on the first call, so registration code in another source file can fill slots whatever
  // order static objects are initialised in.
  static RunHooks hooks;
  return hooks;
}

int TARQ_hook_test_model(tarq_sys* system, int s, int& errors, int& warnings) {
  return registered(TARQ_run_hooks().test_model, "Model testing")(system, s, errors, warnings);
}

int TARQ_hook_test_later_scenario(tarq_sys* system, int s, int& errors, int& warnings) {
  return registered(TARQ_run_hooks().test_later_scenario, "Model testing")(system, s, errors, warnings);
}

void TARQ_hook_apply_prod_from_ref_prod(tarq_sys* system) {
  registered(TARQ_run_hooks().apply_prod_from_ref_prod, "The production schedules from the reference production")(
      system);
}

void TARQ_hook_check_efficiency_curves(tarq_sys* system) {
  registered(TARQ_run_hooks().check_efficiency_curves, "The efficiency-curve check")(system);
}

int TARQ_hook_report_max_unbalance(tarq_sys* system, int s) {
  return registered(TARQ_run_hooks().report_max_unbalance, "The production-unbalance report")(system, s);
}

int TARQ_hook_write_save_case(tarq_sys* system, const std::string& file_name) {
  return registered(TARQ_run_hooks().write_save_case, "The ASCII model writer")(system, file_name);
}

int TARQ_hook_print_result_tables(tarq_sys* system, const char* name, bool generator, int s) {
  return registered(TARQ_run_hooks().print_result_tables, "The result tables")(system, name, generator, s);
}
