/*
 * Answers the reserve check calls without looking at the system, so no input can raise a finding
 * here.
 */
#include "testing/reserve_checks.h"

int TARQ_check_reserve_groups(tarq_sys* /*system*/, int /*s*/, int& errors, int& warnings) {
  errors = warnings = 0;
  return 0;
}

// Leaves the caller's error count as it was.
int TARQ_check_reserve_activation(tarq_sys* /*system*/, int /*s*/, int& /*errors*/) { return 0; }

int TARQ_check_discrete_droop_values(tarq_sys* /*system*/) { return 0; }

void TARQ_check_reserve_strategies(tarq_sys* /*system*/, int& errors, int& warnings) { errors = warnings = 0; }
