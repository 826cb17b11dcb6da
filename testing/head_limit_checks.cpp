/*
 * Answers with status 0 from each entry point; the one that takes counters also sets both to 0.
 */
#include "testing/head_limit_checks.h"

int TARQ_check_gross_head_limits(tarq_sys* /*system*/, ObjectRecord* /*plant*/, int /*s*/, int& errors,
                                 int& warnings) {
  errors = warnings = 0;
  return 0;
}

int TARQ_check_discharge_limit_curves(tarq_sys* /*system*/, ObjectRecord* /*plant*/) { return 0; }

int TARQ_check_unit_limits_at_heads(tarq_sys* /*system*/, ObjectRecord* /*plant*/) { return 0; }
