// The schedule and efficiency-curve preparations offer themselves to the
// run driver, which may not include them.
#include "bidding/best_profit/efficiency_curve_check.h"
#include "bidding/best_profit/ref_prod_schedules.h"
#include "lp/run_hooks.h"

namespace {

[[maybe_unused]] const bool registered = [] {
  TARQ_run_hooks().apply_prod_from_ref_prod = bp_apply_prod_from_ref_prod_all;
  TARQ_run_hooks().check_efficiency_curves = check_turb_eff_curves;
  return true;
}();

}  // namespace
