/*
 * Walks the plant's pumps and throws at the first with exactly one turbine efficiency curve;
 * otherwise it zeroes both counters and returns 0.
 */
#include "testing/efficiency_curve_checks.h"

#include "core/object_record.h"
#include "core/xyn.h"
#include "objects/production/plant.h"
#include "objects/production/pump.h"
#include "testing/check_sequence.h"

int TARQ_check_plant_efficiency_curves(tarq_sys* /*system*/, ObjectRecord* plant, std::vector<double>& /*generator_low*/,
                                       std::vector<double>& /*generator_high*/, std::vector<double>& /*pump_low*/,
                                       std::vector<double>& /*pump_high*/, int& errors, int& warnings, int /*t0*/,
                                       int /*s*/, int /*report*/) {
  for (const tarq_pump* pump : static_cast<const tarq_plant*>(plant->object)->pumps) {
    // The pointer is tested first, so a pump without curves passes, as does one with several.
    if (pump->turb_eff_curves && pump->turb_eff_curves->size() == 1) {
      TARQ_refuse_unrepaired_input("TARQ_check_plant_efficiency_curves", "pump", pump->name,
                                   "a single turbine efficiency curve");
    }
  }
  // Reached only when no pump was refused; after a throw the caller's counters keep their old
  // values.
  errors = warnings = 0;
  return 0;
}
