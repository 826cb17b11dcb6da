// Penalty costs of plants and gates: a negative cost would reward breaking
// the limit it guards, so each negative point is set to 0 in the model.
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/plant/plant.h"
#include "testing/check_findings.h"
#include "testing/production/plant_limit_checks.h"

namespace {

// The penalty-cost series of the record, in the order they are checked.
std::vector<TimeSeries*> penalty_costs(ObjectRecord* record) {
  if (record->kind == HKW_GATE) {
    auto& gate = *static_cast<tarq_gate*>(record->object);
    return {gate.max_q_penalty_cost.get(), gate.min_q_penalty_cost.get()};
  }
  if (record->kind == HKW_PLANT) {
    auto& plant = *static_cast<tarq_plant*>(record->object);
    return {plant.max_p_penalty_cost.get(), plant.min_p_penalty_cost.get(), plant.max_q_penalty_cost.get(),
            plant.min_q_penalty_cost.get()};
  }
  return {};
}

}  // namespace

int TARQ_check_negative_penalty_cost(tarq_sys* system, ObjectRecord* record, TimeSeries* cost, int s,
                                     int& warnings) {
  int errors = 0;
  CheckFindings findings(system, errors, warnings);
  if (cost == nullptr) return 0;
  const char* kind = TARQ_check_kind_word(record->kind);
  for (int i = 0; i < cost->point_count(); ++i) {
    const double value = cost->get_value(i, s);
    if (!(value < 0.0)) continue;
    findings.report(kMessageNegativePenaltyCost, kind, record->name, value);
    cost->set_value(i, s, 0.0);
  }
  return findings.status();
}

int TARQ_check_penalty_costs(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  errors = warnings = 0;
  int status = 0;
  for (TimeSeries* cost : penalty_costs(record)) {
    int w = 0;
    status = TARQ_worst_status(status, TARQ_check_negative_penalty_cost(system, record, cost, s, w));
    warnings += w;
  }
  return status;
}
