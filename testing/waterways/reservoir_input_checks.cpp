// A reservoir's series inputs: the spill cost, the tactical limits (a side
// given half is removed) and the inflow (aligned with the common scenarios).
#include <fmt/core.h>

#include <memory>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/gate/gate_special_lp.h"
#include "records/junction/creek_intake.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/scenario.h"
#include "testing/check_findings.h"
#include "testing/waterways/reservoir_checks.h"

namespace {

// One side of the tactical limits: its cost, its volume limit and its level
// limit.
struct TacticalSide {
  std::unique_ptr<TimeSeries> tarq_reservoir::*cost;
  std::unique_ptr<TimeSeries> tarq_reservoir::*volume_limit;
  std::unique_ptr<TimeSeries> tarq_reservoir::*level_limit;
  int message;
};
constexpr TacticalSide kTacticalSides[] = {
    {&tarq_reservoir::tactical_cost_max, &tarq_reservoir::tactical_limit_max, &tarq_reservoir::tactical_level_limit_max,
     kMessageOnlyMaxTactical},
    {&tarq_reservoir::tactical_cost_min, &tarq_reservoir::tactical_limit_min, &tarq_reservoir::tactical_level_limit_min,
     kMessageOnlyMinTactical},
};

// A cost needs one of the side's limits, and a limit needs the cost.
bool given_half(const tarq_reservoir& reservoir, const TacticalSide& side) {
  const bool limit = reservoir.*side.volume_limit != nullptr || reservoir.*side.level_limit != nullptr;
  return (reservoir.*side.cost != nullptr) != limit;
}

// The inflow at step t, 0 where the series does not give one.
double inflow_at(const tarq_reservoir& reservoir, int t, int s) {
  const TimeSeries* inflow = reservoir.inflow.get();
  return inflow != nullptr && t < inflow->point_count() ? inflow->get_value(t, s) : 0.0;
}

}  // namespace

int TARQ_check_overflow_cost(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
  const int steps = TARQ_check_step_count(system);
  for (int t = 0; t < steps; ++t) {
    const double cost = gate_spill_cost(*system, reservoir, t, s);
    if (cost >= 0.0) continue;
    findings.report(kMessageNegativeOverflowCost, reservoir.name.c_str(), TARQ_check_step_text(system, t).c_str(),
                    cost);
    break;
  }
  return findings.status();
}

int TARQ_check_tactical_limits(tarq_sys* system, ObjectRecord* record, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  auto& reservoir = *static_cast<tarq_reservoir*>(record->object);
  for (const TacticalSide& side : kTacticalSides) {
    if (!given_half(reservoir, side)) continue;
    // A silenced message leaves the input as it is.
    const int kind = TARQ_mess_print_mess(system, side.message, reservoir.name.c_str());
    findings.fold(kind);
    if (kind != kMessageKindDiagnosisWarning) continue;
    (reservoir.*side.cost).reset();
    (reservoir.*side.volume_limit).reset();
    ++warnings;
  }
  return findings.status();
}

int TARQ_check_negative_inflow(tarq_sys* system, tarq_reservoir& reservoir, int s, int& errors, int& warnings) {
  errors = warnings = 0;
  TARQ_check_common_scenario_series(system, reservoir.inflow.get(), "reservoir " + reservoir.name + ", attribute inflow",
                                    warnings);
  const int steps = TARQ_check_step_count(system);
  for (int t = 0; t < steps; ++t) {
    const double inflow = inflow_at(reservoir, t, s);
    if (inflow >= 0.0) continue;
    TARQ_mess_print_mess(system, kMessageDiagnosisWarningText,
                         fmt::format("RESERVOIR {:s}: inflow is negative for time step {:d}: {:f}. Further warnings "
                                     "for negative inflow in this reservoir are skipped.",
                                     reservoir.name, t, inflow)
                             .c_str());
    ++warnings;
    break;
  }
  return warnings > 0 ? kMessageKindDiagnosisWarning : 0;
}

namespace {

// One inflow of scenario s: aligned with its common scenarios like a
// reservoir's (one warning for the series) when `align`, then its first
// point without a value refused.
void check_inflow(CheckFindings& findings, const std::string& object, TimeSeries* inflow, int s, bool align) {
  if (align) {
    int changed = 0;
    TARQ_check_common_scenario_series(findings.system(), inflow, object + ", attribute inflow", changed);
    for (int i = 0; i < changed; ++i) findings.count_warning();
  }
  TARQ_check_given_at_every_step(findings, object, inflow, "inflow", s);
}

}  // namespace

int TARQ_check_inflows(tarq_sys* system, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  // The reservoirs' inflows were aligned by their own checks.
  for (const ObjectRecord* record : system->object_tables.reservoirs.slots) {
    if (record == nullptr || record->kind != HKW_RESERVOIR) continue;
    auto& reservoir = *static_cast<tarq_reservoir*>(record->object);
    check_inflow(findings, "reservoir " + reservoir.name, reservoir.inflow.get(), s, false);
  }
  for (const ObjectRecord* record : system->object_tables.creek_intakes.slots) {
    if (record == nullptr || record->kind != HKW_CREEK_INTAKE) continue;
    auto& intake = *static_cast<tarq_creek_intake*>(record->object);
    check_inflow(findings, "creek_intake " + intake.name, intake.inflow.get(), s, true);
  }
  for (const auto& river : system->rivers) check_inflow(findings, "river " + river->name, river->inflow.get(), s, true);
  return findings.status();
}
