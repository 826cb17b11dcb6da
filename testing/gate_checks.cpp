/*
 * Runs one gate's checks in a fixed order through a CheckSequence, which sums their counts and
 * folds their statuses into the returned one.
 */
#include "testing/gate_checks.h"

#include "testing/check_sequence.h"
#include "testing/plant_limit_checks.h"
#include "testing/reservoir_checks.h"

int TARQ_check_gate(tarq_sys* system, ObjectRecord* gate, int s, int& errors, int& warnings) {
  // The sequence only adds to these.
  errors = warnings = 0;
  CheckSequence checks(errors, warnings);
  // A status of 1, for example, still adds its counts, but the later checks are skipped.
  checks.then([&](int& e, int& w) { return TARQ_check_gate_connections(system, gate, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_min_max_constraints(system, gate, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_constraints_against_schedule(system, gate, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_gate_function_order(system, gate, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_penalty_costs(system, gate, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_shape_discharge(system, gate, e, w); });
  return checks.status();
}
