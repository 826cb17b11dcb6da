/*
 * Both checks clear the caller's counters and return 0 without reading the model, so totals must
 * be kept outside.
 */
#include "testing/plant_period_checks.h"

int TARQ_check_common_mip_periods(tarq_sys* /*system*/, ObjectRecord* /*plant*/, int /*s*/, int& errors,
                                  int& warnings) {
  errors = warnings = 0;
  return 0;
}

int TARQ_check_discharge_ramping_curves(tarq_sys* /*system*/, tarq_plant& /*plant*/, int& errors, int& warnings) {
  errors = warnings = 0;
  return 0;
}
