// A plant's ramping steps: the shape of its "ramping_steps" curves and their
// direction, and a ramping-step restriction against the plant's ramp step
// method and close-down method at every step.
#include <fmt/core.h>

#include <string>
#include <string_view>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/plant/plant_ramping_steps.h"
#include "records/plant/plant.h"
#include "testing/check_findings.h"
#include "testing/system/system_checks.h"

namespace {

// Matched as whole, case-sensitive strings by known_direction, so "up" or an empty direction is
// refused. The error text in TARQ_check_plant_ramping_curves spells out the same three words and
// must change together with this list.
constexpr std::string_view kDirections[] = {"BOTH", "UP", "DOWN"};

bool known_direction(const std::string& direction) {
  for (std::string_view known : kDirections) {
    if (direction == known) return true;
  }
  return false;
}

// The plant's MIP at step t: its own flag or the global setting.
bool mip_at(const tarq_sys* system, const tarq_plant& plant, int t, int s) {
  // A global setting of exactly 1 decides for every plant and step, and the plant's flag is then
  // not read. With no settings object the flag alone decides, and only a flag value of exactly 1.0
  // counts as MIP.
  if (system->settings != nullptr && system->settings->universal_mip == 1) return true;
  return TARQ_check_flag_value(plant.mip_flag.get(), t, s) == 1.0;
}

// The close-down method c of a step whose ramp step method is not 1.
void check_close_down(CheckFindings& findings, int c, const char* plant, const std::string& when) {
  // The two tests exclude each other, so a step gets at most one message here: 3 is invalid, 2
  // gets the note of its own, and 0 or 1 pass in silence.
  if (c > 2) findings.note(kMessageRampingCloseDownMethodInvalid, plant, when.c_str());
  if (c == 2) findings.note(kMessageRampingCloseDownFromPq, plant, when.c_str());
}

// Method 0 ends the step before the close-down method is read. Method 1 needs MIP at that step,
// method 2 needs only a fitting close-down method, and other values are reported as invalid.
void check_step(CheckFindings& findings, const ObjectRecord& record, int t, int s) {
  const tarq_sys* system = findings.system();
  const int m = TARQ_plant_ramp_step_method(system, t, s, record.index);
  if (m == 0) return;
  const int c = TARQ_plant_relax_ramping_steps_on_shutdown(system, t, s, record.index);
  const std::string when = TARQ_check_step_text(system, t);
  if (m == 1) {
    if (!mip_at(system, *static_cast<const tarq_plant*>(record.object), t, s)) {
      findings.note(kMessageRampingStepsWithoutMip, record.name, when.c_str());
    }
    // check_close_down is not used for method 1, because a close-down method of 2 is accepted here
    // without a message; only values above 2 are reported.
    if (c > 2) findings.note(kMessageRampingCloseDownMethodInvalid, record.name, when.c_str());
    return;
  }
  // An invalid method does not end the step: with method 3 and close-down method 3, both messages
  // are given.
  if (m != 2) findings.note(kMessageRampingStepMethodInvalid, record.name, when.c_str());
  check_close_down(findings, c, record.name, when);
}

}  // namespace

// Adds its findings to the caller's counters instead of clearing them, unlike
// TARQ_check_ramping_steps. The counts are gathered in locals and added only at the end. An empty
// curve set does not stop the check, so the direction is still tested.
int TARQ_check_plant_ramping_curves(tarq_sys* system, tarq_plant& plant, int& warnings, int& errors) {
  if (plant.ramping_steps == nullptr) return 0;
  int e = 0;
  int w = 0;
  CheckFindings findings(system, e, w);
  const XYN& steps = *plant.ramping_steps;
  if (steps.empty()) {
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("Plant {:s}: The XYN attribute ramping_steps is empty.", plant.name));
  }
  if (steps.size() > 1 && plant.ramping_step_reference_discharge == nullptr) {
    findings.report_text(kMessageDiagnosisWarningText,
                         fmt::format("Plant {:s}: The XYN attribute ramping_steps has {:d} curves, but the TXY "
                                     "ramping_step_reference_discharge used to choose between the curves is not set.",
                                     plant.name, steps.size()));
  }
  // Each curve gives at most one message, for the point its search returns. That index is raised
  // by one for the message, so index 0 is printed as point 1.
  for (int k = 0; k < steps.size(); ++k) {
    if (const auto point = steps.curve(k).find_not_strictly_increasing(0)) {
      findings.report(kMessageCurveNotMonotone, "Plant", plant.name.c_str(), "ramping_steps", "X", "increasing",
                      *point + 1);
    }
  }
  if (!known_direction(plant.ramping_steps_direction)) {
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("Plant {:s}: The string ramping_steps_direction has the value '{:s}', but can "
                                     "only be 'UP', 'DOWN', or 'BOTH'",
                                     plant.name, plant.ramping_steps_direction));
  }
  warnings += w;
  errors += e;
  return findings.status();
}

int TARQ_check_ramping_steps(tarq_sys* system, ObjectRecord* plant, const XY* steps, int s, int& errors,
                             int& warnings) {
  // Cleared before the early returns, so the caller reads zeros on each way out.
  errors = warnings = 0;
  // Only a plant has ramp step methods to compare with.
  if (steps == nullptr || plant == nullptr || plant->kind != HKW_PLANT) return 0;
  if (!system->time_resolution) {
    return TARQ_mess_set_mess(system, kMessageNoTimeInterval, "TARQ_check_ramping_steps");
  }
  // Nothing here is counted: the restriction is dropped instead.
  int e = 0;
  // Both locals are thrown away on return; only the status of the findings leaves this function,
  // turned into 2 for whatever is not 0. A restriction with fewer than two points still goes
  // through the step loop, so its method messages are printed as well.
  int w = 0;
  CheckFindings findings(system, e, w);
  if (steps->point_count() < 2) findings.note(kMessageRampingTooFewSteps, plant->name, steps->point_count());
  const int n = TARQ_check_step_count(system);
  for (int t = 0; t < n; ++t) check_step(findings, *plant, t, s);
  return findings.status() != 0 ? 2 : 0;
}
