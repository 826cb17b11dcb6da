#include "testing/production/plant_period_checks.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "lp/plant_periods.h"
#include "objects/plant/plant_preparation.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "testing/check_findings.h"
#include "testing/truncated_value.h"

namespace {


// The steps of the run at which every given series holds a point.
int readable_steps(int steps, const TimeSeries* series, const TimeSeries* flag) {
  int n = std::min(steps, series->point_count());
  if (flag != nullptr) n = std::min(n, flag->point_count());
  return std::max(n, 0);
}

// What every test of one check shares: the period of every step, the
// scenario and the findings.
struct PeriodCheck {
  tarq_sys* system;
  CheckFindings& findings;
  int& warnings;
  std::vector<int> period;  // P(t)
  int s;

  int steps() const { return static_cast<int>(period.size()); }
  bool same_period(int t, int u) const { return period[t] == period[u]; }
  // Step t lies in the period of the step before it; step 0 when step 1
  // lies in its period.
  bool inside_period(int t) const { return t >= 1 ? same_period(t, t - 1) : steps() > 1 && same_period(0, 1); }
  bool flag_on(const TimeSeries* flag, int t) const {
    return flag == nullptr || TARQ_check_truncated(flag->get_value(t, s)) != 0;
  }
};

// The subject of a message: the kind word and the object's name.
struct Subject {
  const char* kind_word;
  const char* name;
};

void report_at(PeriodCheck& c, int number, const Subject& who, int t) {
  c.findings.report(number, who.kind_word, who.name, TARQ_check_step_text(c.system, t).c_str());
}

// A series that mixes 0 and positive values inside one period, once per
// period; negative values mark nothing.
void mixed_value_test(PeriodCheck& c, int number, const Subject& who, const TimeSeries* series,
                      const TimeSeries* flag) {
  const int n = readable_steps(c.steps(), series, flag);
  bool zero = false;
  bool positive = false;
  bool reported = false;
  for (int t = 0; t < n; ++t) {
    if (c.inside_period(t) && c.flag_on(flag, t)) {
      const double value = series->get_value(t, c.s);
      zero = zero || value == 0.0;
      positive = positive || value > 0.0;
    }
    if (t >= 1 && zero && positive && !reported) {
      report_at(c, number, who, t);
      reported = true;
    }
    if (t + 1 < c.steps() && !c.same_period(t + 1, t)) zero = positive = reported = false;
  }
}

// Every step whose truncated value differs from the step before it in the
// same period.
void change_test(PeriodCheck& c, int number, const Subject& who, const TimeSeries* series, const TimeSeries* flag) {
  const int n = readable_steps(c.steps(), series, flag);
  for (int t = 1; t < n; ++t) {
    if (!c.same_period(t, t - 1) || !c.flag_on(flag, t)) continue;
    if (TARQ_check_truncated(series->get_value(t, c.s)) != TARQ_check_truncated(series->get_value(t - 1, c.s)))
      report_at(c, number, who, t);
  }
}

// The MIP flag must be on at the first step of a period in which it is on
// at all; a change inside a period is a warning that leaves the status.
void mip_flag_test(PeriodCheck& c, const Subject& who, const TimeSeries& mip_flag) {
  const int steps = c.steps();
  std::vector<std::int64_t> v(static_cast<std::size_t>(steps), 0);
  for (int t = 0; t < std::min(steps, mip_flag.point_count()); ++t) {
    const double value = mip_flag.get_value(t, c.s);
    v[t] = is_given(value) ? TARQ_check_truncated(value) : 0;
  }
  // F(t): the largest value from t to the end of t's period.
  std::vector<std::int64_t> later(v);
  for (int t = steps - 2; t >= 0; --t) {
    if (c.same_period(t + 1, t)) later[t] = std::max(later[t], later[t + 1]);
  }
  for (int t = 0; t < steps; ++t) {
    const bool starts_period = t == 0 || !c.same_period(t, t - 1);
    if (starts_period && v[t] == 0 && later[t] != 0) report_at(c, kMessageMipFlagOffAtStart, who, t);
    if (!starts_period && v[t] != v[t - 1]) {
      TARQ_mess_print_mess(c.system, kMessageMipFlagChanges, who.kind_word, who.name,
                           TARQ_check_step_text(c.system, t).c_str());
      ++c.warnings;
    }
  }
}

// Runs a test when its series (and its flag, when the test needs one) are
// given.
template <typename Test>
void when_given(const TimeSeries* series, Test test) {
  if (series != nullptr) test(series);
}

void check_plant_inputs(PeriodCheck& c, const tarq_plant& plant) {
  const Subject who{TARQ_check_kind_word(HKW_PLANT), plant.name.c_str()};
  if (plant.production_schedule_flag != nullptr) {
    when_given(plant.production_schedule.get(), [&](const TimeSeries* x) {
      mixed_value_test(c, kMessageScheduleChangesInMipPeriod, who, x, plant.production_schedule_flag.get());
    });
  }
  when_given(plant.maintenance_flag.get(),
             [&](const TimeSeries* x) { change_test(c, kMessageMaintenanceChangesInMipPeriod, who, x, nullptr); });
  when_given(plant.max_q_constr.get(), [&](const TimeSeries* x) {
    mixed_value_test(c, kMessageMaxDischargeChangesInMipPeriod, who, x, nullptr);
  });
  when_given(plant.max_p_constr.get(), [&](const TimeSeries* x) {
    mixed_value_test(c, kMessageMaxProductionChangesInMipPeriod, who, x, nullptr);
  });
  when_given(plant.mip_flag.get(), [&](const TimeSeries* x) { mip_flag_test(c, who, *x); });
}

// The run's working commitment series with its flag, then the maintenance
// flag; a generator's production schedule with its flag first.
template <typename Unit>
void check_unit_inputs(PeriodCheck& c, const Unit& unit, HKW_HYDCO kind, const TimeSeries* schedule,
                       const TimeSeries* schedule_flag) {
  const Subject who{TARQ_check_kind_word(kind), unit.name.c_str()};
  if (schedule != nullptr && schedule_flag != nullptr)
    mixed_value_test(c, kMessageScheduleChangesInMipPeriod, who, schedule, schedule_flag);
  if (unit.committed_work != nullptr && unit.committed_flag_work != nullptr) {
    change_test(c, kMessageCommittedChangesInMipPeriod, who, unit.committed_work.get(), unit.committed_flag_work.get());
  }
  when_given(unit.maintenance_flag.get(),
             [&](const TimeSeries* x) { change_test(c, kMessageMaintenanceChangesInMipPeriod, who, x, nullptr); });
}

// Run time units in the units of the plant's axis.
double plant_units_per_run_unit(const TimeResolution& plant_axis, const TimeResolution& run_axis) {
  if (plant_axis.time_unit == unit::MINUTE && run_axis.time_unit == unit::HOUR) return 60.0;
  if (plant_axis.time_unit == unit::HOUR && run_axis.time_unit == unit::MINUTE) return 1.0 / 60.0;
  return 1.0;
}

// The plant's periods must cover the horizon and start on steps of the run.
void check_alignment(PeriodCheck& c, const tarq_plant& plant, const TimeResolution& plant_axis) {
  const TimeResolution& run_axis = *c.system->time_resolution;
  const double f = plant_units_per_run_unit(plant_axis, run_axis);
  if (static_cast<double>(plant_axis.total_length) != static_cast<double>(run_axis.total_length) * f) {
    c.findings.report(kMessageMipPeriodInputError, plant.name.c_str());
  }
  std::vector<double> step_starts(static_cast<std::size_t>(run_axis.step_count));
  for (int j = 0; j < run_axis.step_count; ++j) step_starts[j] = static_cast<double>(step_offset(c.system, j)) * f;
  std::int64_t start = 0;
  const int periods = std::min<int>(plant_axis.step_count, static_cast<int>(plant_axis.step_lengths.size()));
  for (int k = 0; k < periods; ++k) {
    if (!std::binary_search(step_starts.begin(), step_starts.end(), static_cast<double>(start))) {
      const std::string when =
          format_date(TARQ_offset_time_text(c.system, TARQ_check_truncated(static_cast<double>(start) / f)).c_str(),
                      "%D/%M %2.2h:%2.2m");
      c.findings.report(kMessageMipPeriodStartNotOnStep, TARQ_check_kind_word(HKW_PLANT), plant.name.c_str(),
                        when.c_str());
    }
    start += plant_axis.step_lengths[static_cast<std::size_t>(k)];
  }
}

// P(t) = the number of period starts at steps 1..t; one period without an
// axis.
std::vector<int> period_indexes(const tarq_sys* system, const TimeResolution* axis) {
  std::vector<int> period(static_cast<std::size_t>(TARQ_check_step_count(system)), 0);
  for (std::size_t t = 1; t < period.size(); ++t) {
    period[t] = period[t - 1] + (TARQ_plant_period_boundary(system, axis, static_cast<int>(t), 1) ? 1 : 0);
  }
  return period;
}

}  // namespace

int TARQ_check_common_mip_periods(tarq_sys* system, ObjectRecord* record, int s, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  if (system->time_resolution == nullptr && system->settings != nullptr) {
    system->set_time_resolution(system->settings->start_time, system->settings->end_time);
  }
  const auto& plant = *static_cast<const tarq_plant*>(record->object);
  if (plant.mip_length == nullptr || system->time_resolution == nullptr) return 0;
  // Before a run the plant has no axis of its own yet: build one as the run
  // preparation will, from a copy.
  std::unique_ptr<TimeResolution> built;
  const TimeResolution* axis = plant.own_time_resolution.get();
  if (axis == nullptr) {
    auto copy = std::make_unique<TimeSeries>(*plant.mip_length);
    built = TARQ_plant_period_axis(system, copy);
    axis = built.get();
  }
  PeriodCheck check{system, findings, warnings, period_indexes(system, axis), s};
  check_plant_inputs(check, plant);
  for (const tarq_generator* generator : plant.generators) {
    check_unit_inputs(check, *generator, HKW_GENERATOR, generator->production_schedule.get(),
                      generator->production_schedule_flag.get());
  }
  for (const tarq_pump* pump : plant.pumps) check_unit_inputs(check, *pump, HKW_PUMP, nullptr, nullptr);
  if (axis != nullptr) check_alignment(check, plant, *axis);
  return findings.status();
}
