// The limits on a pump plant's consumption (MW) and upflow (m3/s): negative
// limits, a minimum above its maximum, and a hint when a pump's schedule in
// the other quantity may clash with a hard limit.
#include <fmt/core.h>

#include <string>

#include "core/messages/message_numbers.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "objects/pump/pump_state.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "testing/check_findings.h"
#include "testing/production/plant_limit_checks.h"

namespace {

// A global penalty flag: 0 every limit is hard, 1 every limit is soft, any
// other value lets the plant's own penalty flag series decide per step.
constexpr int kAllHard = 0;
constexpr int kAllSoft = 1;

struct Limit {
  const TimeSeries* values;
  const TimeSeries* flag;
  int global_penalty_flag;
  const TimeSeries* plant_penalty_flag;
};

// One quantity: its two limits, its word in the texts, and the pump schedule
// kind (of the other quantity) that may clash with it.
struct LimitPair {
  Limit min;
  Limit max;
  const char* quantity;
  const char* other_quantity;
  int other_schedule_kind;
};

bool counts(const Limit& limit, int t, int s) { return TARQ_check_series_on(limit.values, limit.flag, t, s); }
double value(const Limit& limit, int t, int s) { return limit.values->get_value(t, s); }

bool hard(const Limit& limit, int t, int s) {
  if (limit.global_penalty_flag == kAllHard) return true;
  if (limit.global_penalty_flag == kAllSoft) return false;
  return TARQ_check_flag_value(limit.plant_penalty_flag, t, s) == 0.0;
}

bool a_pump_has_schedule(const tarq_plant& plant, int kind, int t, int s) {
  for (const tarq_pump* pump : plant.pumps) {
    int scheduled = 0;
    TARQ_pump_schedule(*pump, t, s, &scheduled, nullptr);
    if (scheduled == kind) return true;
  }
  return false;
}

// The first step at which `test` holds, or -1.
template <typename Test>
int first_step(int steps, Test test) {
  for (int t = 0; t < steps; ++t) {
    if (test(t)) return t;
  }
  return -1;
}

void check_pair(CheckFindings& findings, const tarq_plant& plant, const LimitPair& pair, int s) {
  if (pair.min.values == nullptr && pair.max.values == nullptr) return;
  const int steps = TARQ_check_step_count(findings.system());
  auto negative = [&](const Limit& limit) {
    return first_step(steps, [&](int t) { return counts(limit, t, s) && value(limit, t, s) < 0.0; }) >= 0;
  };
  if (negative(pair.max)) {
    findings.report_text(kMessageDiagnosisWarningText,
                         fmt::format("PLANT {:s}: Negative value for max {:s}.", plant.name, pair.quantity));
  }
  if (negative(pair.min)) {
    findings.report_text(kMessageDiagnosisWarningText,
                         fmt::format("PLANT {:s}: Negative value for min {:s}.", plant.name, pair.quantity));
  }
  const int crossed = first_step(steps, [&](int t) {
    return counts(pair.min, t, s) && counts(pair.max, t, s) && value(pair.min, t, s) > value(pair.max, t, s);
  });
  if (crossed >= 0) {
    findings.report_text(kMessageDiagnosisErrorText,
                         fmt::format("PLANT {:s}: Maximum {:s} limit is smaller than the minimum {:s} "
                                     "limit.",
                                     plant.name, pair.quantity, pair.quantity));
  }
  if (plant.pumps.empty()) return;
  const int clash = first_step(steps, [&](int t) {
    const bool hard_limit = (counts(pair.max, t, s) && hard(pair.max, t, s)) ||
                            (counts(pair.min, t, s) && hard(pair.min, t, s));
    return hard_limit && a_pump_has_schedule(plant, pair.other_schedule_kind, t, s);
  });
  if (clash >= 0) {
    findings.note(kMessageSoftLimitHint, plant.name.c_str(), pair.other_quantity, pair.quantity, pair.quantity);
  }
}

}  // namespace

int TARQ_check_plant_consumption_limits(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  const tarq_global_settings* settings = system->settings.get();
  auto global = [&](int tarq_global_settings::*flag) { return settings != nullptr ? settings->*flag : kAllHard; };
  const LimitPair consumption{
      {plant.min_consumption.get(), plant.min_consumption_flag.get(),
       global(&tarq_global_settings::plant_min_consumption_penalty_flag), plant.min_consumption_penalty_flag.get()},
      {plant.max_consumption.get(), plant.max_consumption_flag.get(),
       global(&tarq_global_settings::plant_max_consumption_penalty_flag), plant.max_consumption_penalty_flag.get()},
      "consumption",
      "upflow",
      kScheduleUpflow};
  const LimitPair upflow{
      {plant.min_upflow.get(), plant.min_upflow_flag.get(),
       global(&tarq_global_settings::plant_min_upflow_penalty_flag), plant.min_upflow_penalty_flag.get()},
      {plant.max_upflow.get(), plant.max_upflow_flag.get(),
       global(&tarq_global_settings::plant_max_upflow_penalty_flag), plant.max_upflow_penalty_flag.get()},
      "upflow",
      "consumption",
      kScheduleConsumption};
  // The caller's totals: counted into fresh counters, then added.
  int e = 0;
  int w = 0;
  CheckFindings findings(system, e, w);
  check_pair(findings, plant, consumption, s);
  check_pair(findings, plant, upflow, s);
  errors += e;
  warnings += w;
  return findings.status();
}
