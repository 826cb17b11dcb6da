// Model testing offers itself to the run driver, which may not include it.
#include "lp/run_hooks.h"
#include "testing/model_test.h"

namespace {

[[maybe_unused]] const bool registered = [] {
  TARQ_run_hooks().test_model = TARQ_test_model;
  TARQ_run_hooks().test_later_scenario = TARQ_test_model_later_scenario;
  return true;
}();

}  // namespace
