// Minimum constraints above their maximum: a plant's production and
// discharge constraints, a reservoir's volume constraints and a gate's flow
// limits.
#include <fmt/core.h>

#include <string>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "records/gate/gate.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "testing/production/plant_limit_checks.h"
#include "testing/system/constraint_checks.h"
#include "testing/waterways/reservoir_checks.h"

namespace {

// Flag values from 2 on once added reserves to the plant's limits.
constexpr double kRemovedFlagUse = 1.99;

// Passed as the step callback of a constraint pair that needs no check beyond the pair's own.
void nothing_more(int /*t*/) {}

}  // namespace

// Casts the object without testing the record's kind, so the caller must pass a plant. Both pairs,
// production and discharge, report through one findings object, and its status covers them
// together.
int TARQ_check_plant_min_max_constraints(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  CheckFindings findings(system, errors, warnings);
  const char* name = plant.name.c_str();
  const FlaggedInput min_p{plant.min_p_constr.get(), plant.min_p_constr_flag.get()};
  const FlaggedInput max_p{plant.max_p_constr.get(), plant.max_p_constr_flag.get()};
  // A plant with just one of the two production limits skips the whole block, the test of the flag
  // values included.
  if (min_p.given() && max_p.given()) {
    bool told = false;
    // The flag values are left as they are: the run reads them as on.
    auto removed_flag_use = [&](int t) {
      // The callback captures told by reference, so the first step that trips it silences the
      // later ones. The flag lives for one call, and a call for another scenario can warn again.
      if (told) return;
      // One flag above the threshold is enough, on either limit. A flag of 1 stays below 1.99 and
      // passes, while a flag of 2 gives the warning.
      if (TARQ_check_flag_value(max_p.flag, t, s) > kRemovedFlagUse ||
          TARQ_check_flag_value(min_p.flag, t, s) > kRemovedFlagUse) {
        told = true;
        findings.report_text(
            kMessageDiagnosisWarningText,
            fmt::format("Plant {:s}: Using max/min_p_constr_flag > 1 to model the addition of reserves to plant max "
                        "and min constraints has been removed in TARQ 16.2.0. See the new commands and attributes "
                        "related to 'plant min/max reserve strategy' in the TARQ documentation for details",
                        plant.name));
      }
    };
    TARQ_check_constraint_pair(findings, "Plant", name, min_p, max_p, s, removed_flag_use);
  }
  const FlaggedInput min_q{plant.min_q_constr.get(), plant.min_q_constr_flag.get()};
  const FlaggedInput max_q{plant.max_q_constr.get(), plant.max_q_constr_flag.get()};
  // Discharge flags get no test for values from 2 on; the pair check alone applies here.
  if (min_q.given() && max_q.given()) TARQ_check_constraint_pair(findings, "Plant", name, min_q, max_q, s, nothing_more);
  return findings.status();
}

// The kind must be matched before the object is cast, since the cast itself checks nothing. Each
// branch only fills the two inputs, which keeps a single pair check for reservoirs and gates.
int TARQ_check_min_max_constraints(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  FlaggedInput min;
  FlaggedInput max;
  if (record->kind == HKW_RESERVOIR) {
    const auto& reservoir = *static_cast<const tarq_reservoir*>(record->object);
    min = {reservoir.min_vol_constr.get(), reservoir.min_vol_constr_flag.get()};
    max = {reservoir.max_vol_constr.get(), reservoir.max_vol_constr_flag.get()};
  } else if (record->kind == HKW_GATE) {
    const auto& gate = *static_cast<const tarq_gate*>(record->object);
    min = {gate.min_flow.get(), gate.min_flow_flag.get()};
    max = {gate.max_flow.get(), gate.max_flow_flag.get()};
  }
  if (min.given() && max.given()) {
    // The kind word and the record's name identify the object in the findings, where the plant
    // check passes the fixed word "Plant".
    TARQ_check_constraint_pair(findings, TARQ_check_kind_word(record->kind), record->name, min, max, s, nothing_more);
  }
  return findings.status();
}
