// Penalty costs of plants, gates and groups: a negative cost
// would reward breaking the limit it guards (without bound: the program has
// no optimum), so each negative point is set to 0 in the model.
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "core/tarq_sys.h"
#include "records/gate/gate.h"
#include "records/groups/discharge_group.h"
#include "records/groups/production_group.h"
#include "records/groups/volume_constraint.h"
#include "records/plant/plant.h"
#include "testing/check_findings.h"
#include "testing/production/plant_limit_checks.h"
#include "testing/system/system_checks.h"

namespace {

// The penalty-cost series of the record, in the order they are checked.
std::vector<TimeSeries*> penalty_costs(ObjectRecord* record) {
  if (record->kind == HKW_GATE) {
    auto& gate = *static_cast<tarq_gate*>(record->object);
    // The pointers are borrowed from the record, which keeps ownership and must outlive the list.
    // An entry is null when the series is not set.
    return {gate.max_q_penalty_cost.get(), gate.min_q_penalty_cost.get()};
  }
  if (record->kind == HKW_PLANT) {
    auto& plant = *static_cast<tarq_plant*>(record->object);
    return {plant.max_p_penalty_cost.get(), plant.min_p_penalty_cost.get(), plant.max_q_penalty_cost.get(),
            plant.min_q_penalty_cost.get()};
  }
  // A record of another kind gives an empty list, so its check ends with status 0 and no warnings.
  return {};
}

// The error count stays local and is dropped: callers learn of a finding through the warning count
// and the returned status.
int check_negative_points(tarq_sys* system, const char* kind, const char* name, TimeSeries* cost, int s,
                          int& warnings) {
  int errors = 0;
  CheckFindings findings(system, errors, warnings);
  if (cost == nullptr) return 0;
  for (int i = 0; i < cost->point_count(); ++i) {
    // The index runs over the stored points of the series, not over the steps of the run.
    const double value = cost->get_value(i, s);
    // Zero passes, and so does NaN, because its comparison with 0 is false. Of the points 5, -2
    // and NaN, only -2 is reported and replaced.
    if (!(value < 0.0)) continue;
    // The value was read before the point is overwritten, so the message shows the cost as given,
    // such as -2, and not the 0 that replaces it.
    findings.report(kMessageNegativePenaltyCost, kind, name, value);
    cost->set_value(i, s, 0.0);
  }
  return findings.status();
}

// The penalty-cost series of each kind of group, in the order they are
// checked.
std::vector<TimeSeries*> penalty_costs(const tarq_volume_constraint& c) {
  return {c.min_vol_penalty.get(), c.max_vol_penalty.get()};
}
std::vector<TimeSeries*> penalty_costs(const tarq_production_group& g) {
  return {g.max_p_penalty_cost.get(), g.min_p_penalty_cost.get()};
}
std::vector<TimeSeries*> penalty_costs(const tarq_discharge_group& g) {
  // Series that are not set stay in the list as null; check_negative_points skips them.
  return {g.penalty_cost_up_per_mm3.get(),   g.penalty_cost_down_per_mm3.get(), g.min_discharge_penalty_cost.get(),
          g.max_discharge_penalty_cost.get(), g.ramping_up_penalty_cost.get(),  g.ramping_down_penalty_cost.get()};
}

// The type of the group picks the penalty_costs overload. An overload for a further kind of group
// must be declared above this template, or the call will not find it.
template <typename Groups>
int check_groups(tarq_sys* system, const char* kind, const Groups& groups, int s, int& warnings) {
  int status = 0;
  for (const auto& group : groups) {
    for (TimeSeries* cost : penalty_costs(*group)) {
      // Each series counts into its own w, which is then added to the total, so the sum holds
      // whether a check sets its count or adds to it.
      int w = 0;
      status = TARQ_worst_status(status, check_negative_points(system, kind, group->name.c_str(), cost, s, w));
      warnings += w;
    }
  }
  return status;
}

}  // namespace

int TARQ_check_group_penalty_costs(tarq_sys* system, int s, int& errors, int& warnings) {
  // Both counts start again at 0, so a caller that wants a running total must add them up itself.
  // The error count stays 0, as negative costs count only as warnings here.
  errors = warnings = 0;
  int status = check_groups(system, "Volume constraint", system->volume_constraints, s, warnings);
  status = TARQ_worst_status(status, check_groups(system, "Production group", system->production_groups, s, warnings));
  return TARQ_worst_status(status, check_groups(system, "Discharge group", system->discharge_groups, s, warnings));
}

// Checks a single series picked by the caller and, unlike the checks of whole records and groups,
// does not reset the warning count first.
int TARQ_check_negative_penalty_cost(tarq_sys* system, ObjectRecord* record, TimeSeries* cost, int s,
                                     int& warnings) {
  return check_negative_points(system, TARQ_check_kind_word(record->kind), record->name, cost, s, warnings);
}

int TARQ_check_penalty_costs(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  errors = warnings = 0;
  int status = 0;
  for (TimeSeries* cost : penalty_costs(record)) {
    int w = 0;
    // The worst status so far is kept, so a series without findings cannot hide an earlier one
    // that had some.
    status = TARQ_worst_status(status, TARQ_check_negative_penalty_cost(system, record, cost, s, w));
    warnings += w;
  }
  return status;
}
