// The reservoir sub-driver: the regulated levels, then the reservoir's
// checks in their fixed order.
#include "testing/waterways/reservoir_checks.h"

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "objects/reservoir/reservoir_levels.h"
#include "records/reservoir/reservoir.h"
#include "testing/check_sequence.h"
#include "testing/production/plant_limit_checks.h"

namespace {

// The regulated levels, both with the elevation adjustment; counts an error
// unless the message is silenced.
int check_regulated_levels(tarq_sys* system, const ObjectRecord* record, int& errors) {
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  const double lrl = reservoir_lrl(reservoir);
  const double hrl = reservoir_hrl(reservoir);
  // Equal levels pass: 100 and 100 print nothing, while an `lrl` of 101 over an `hrl` of 100 is
  // reported. A NaN level fails the comparison and is reported too.
  if (lrl <= hrl) return 0;
  const int kind = TARQ_mess_print_mess(system, kMessageLrlAboveHrl, reservoir.name.c_str(), lrl, hrl);
  if (kind != 0) ++errors;
  return kind;
}

}  // namespace

int TARQ_check_reservoir(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  // The reset must come first, because the level check below only increments the error total;
  // clearing it later would lose that error.
  errors = warnings = 0;
  // The reference is not const because the inflow check may overwrite the inflow values of this
  // reservoir.
  auto& reservoir = *static_cast<tarq_reservoir*>(record->object);
  CheckSequence checks(errors, warnings);
  // This check counts straight into the totals, so only the kind it returns is folded in.
  checks.fold(check_regulated_levels(system, record, errors));
  // Each step counts in its own `e` and `w` instead of the totals, since the checks set their
  // counters to 0 on entry and would wipe what earlier ones had counted.
  checks.then([&](int& e, int& w) { return TARQ_check_reservoir_vol_head(system, record, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_reservoir_flow_descr(system, record, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_overflow_cost(system, record, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_water_value_input(system, record, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_tactical_limits(system, record, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_min_max_constraints(system, record, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_constraints_against_schedule(system, record, s, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_negative_inflow(system, reservoir, s, e, w); });
  // The inputs that do not vary by scenario are tested with the first one.
  if (checks.ended() || s != 0) return checks.status();
  checks.then([&](int& e, int& w) { return TARQ_check_volume_cost_curves(system, record, e, w); })
      .then([&](int& e, int& w) { return TARQ_check_level_ramping_curves(system, record, e, w); })
      .then([&](int& /*e*/, int& w) { return TARQ_check_initial_state(system, reservoir, w); });
  // The limit is optional and its check takes it as given, so the pointer is tested here.
  if (reservoir.dynamic_level_limit != nullptr) {
    checks.then_without_stop(
        [&](int& e, int& w) { return TARQ_check_dynamic_level_limit(system, reservoir, e, w); });
  }
  return checks.status();
}
