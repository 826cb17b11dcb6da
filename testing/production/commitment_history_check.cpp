// A plant's minimum up and down times and commitment history, and those of
// its generators and pumps: times must not be negative, should be whole
// multiples of the time step and not longer than the horizon, and history
// values must not be negative. The check only reports (kind 3): the row
// builders read negative values as 0 and round the times up.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_units.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "testing/check_findings.h"
#include "testing/system/system_checks.h"

namespace {

// The length of the first time step in whole minutes; none without an axis
// or for a step shorter than a minute, which no time in minutes can be
// compared with.
std::optional<int> first_step_minutes(const tarq_sys* system) {
  const TimeResolution* axis = system->time_resolution.get();
  if (axis == nullptr || axis->step_lengths.empty() || !is_fixed_time_unit(axis->time_unit)) return std::nullopt;
  const double minutes =
      axis->step_lengths.front() * seconds_per_time_unit(axis->time_unit) / seconds_per_time_unit(unit::MINUTE);
  if (minutes < 1.0 || minutes > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(minutes);
}

// The messages of one level: the plant's own, or one unit's.
struct TimeMessages {
  int negative;
  int not_divisible;
  int too_long;
};
constexpr TimeMessages kPlantMessages{kMessagePlantNegativeTimeInput, kMessagePlantTimeRoundedUp,
                                      kMessagePlantMinimumTimeTooLong};
constexpr TimeMessages kUnitMessages{kMessageUnitNegativeTimeInput, kMessageUnitTimeRoundedUp,
                                     kMessageUnitMinimumTimeTooLong};

// Whose times are checked: the plant (no unit word) or one of its units.
struct Subject {
  CheckFindings& findings;
  const tarq_plant& plant;
  const TimeMessages& messages;
  const char* unit_word = nullptr;  // "generator" or "pump"
  int unit_number = 0;

  void print(int number, const char* what) const {
    if (unit_word == nullptr) {
      findings.report(number, what, plant.name.c_str());
    } else {
      findings.report(number, what, unit_word, unit_number, plant.name.c_str());
    }
  }
};

struct MinimumTime {
  int minutes;
  const char* negative_text;  // "minimum up-time"
  const char* rounded_text;   // "Minimum up-time"
  const char* state_word;     // "up"
};

void check_minimum_time(const Subject& subject, const MinimumTime& time, std::optional<int> step, int steps) {
  if (time.minutes == 0) return;
  if (time.minutes < 0) {
    subject.print(subject.messages.negative, time.negative_text);
    return;
  }
  if (!step) return;
  if (time.minutes % *step != 0) subject.print(subject.messages.not_divisible, time.rounded_text);
  if (time.minutes / *step > steps) subject.print(subject.messages.too_long, time.state_word);
}

void check_minimum_times(const Subject& subject, int up, int down, std::optional<int> step, int steps) {
  check_minimum_time(subject, {up, "minimum up-time", "Minimum up-time", "up"}, step, steps);
  check_minimum_time(subject, {down, "minimum down-time", "Minimum down-time", "down"}, step, steps);
}

// One message per negative history value.
void check_history_values(const Subject& subject, const TimeSeries* history, const char* what) {
  if (history == nullptr) return;
  for (const double value : history->history_values()) {
    if (value < 0.0) subject.print(subject.messages.negative, what);
  }
}

// The time the unit has spent in its state at the start: back from the last
// history value over the values of the same state (running when above 0).
void check_time_in_state(const Subject& subject, const TimeSeries& history, std::optional<int> step) {
  const int n = history.history_size();
  if (n == 0 || !step) return;
  const bool running = history.history_value(n - 1) > 0.0;
  int first = n - 1;
  while (first > 0 && (history.history_value(first - 1) > 0.0) == running) --first;
  const int minutes = -history.history_time(first);
  if (minutes % *step != 0) {
    subject.print(subject.messages.not_divisible, "Time spent in state before start of optimization period");
  }
}

struct UnitHistory {
  const char* word;
  int number;
  int min_uptime;
  int min_downtime;
  const TimeSeries* history;
  const char* history_text;
};

void check_unit(CheckFindings& findings, const tarq_plant& plant, const UnitHistory& unit, std::optional<int> step,
                int steps) {
  if (unit.min_uptime == 0 && unit.min_downtime == 0) return;
  const Subject subject{findings, plant, kUnitMessages, unit.word, unit.number};
  check_minimum_times(subject, unit.min_uptime, unit.min_downtime, step, steps);
  if (unit.history == nullptr) return;
  check_history_values(subject, unit.history, unit.history_text);
  check_time_in_state(subject, *unit.history, step);
}

}  // namespace

int TARQ_check_commitment_history(tarq_sys* system, tarq_plant& plant, int& errors, int& warnings) {
  CheckFindings findings(system, errors, warnings);
  const std::optional<int> step = first_step_minutes(system);
  const int steps = TARQ_check_step_count(system);
  const Subject own{findings, plant, kPlantMessages};
  check_minimum_times(own, plant.min_uptime, plant.min_downtime, step, steps);
  if (plant.min_uptime != 0 || plant.min_downtime != 0) {
    check_history_values(own, plant.historical_production.get(), "historical production");
    check_history_values(own, plant.historical_consumption.get(), "historical consumption");
  }
  for (const tarq_generator* g : plant.generators) {
    check_unit(findings, plant,
               {"generator", g->gen_number, g->min_uptime, g->min_downtime, g->historical_production.get(),
                "historical production"},
               step, steps);
  }
  for (const tarq_pump* p : plant.pumps) {
    check_unit(findings, plant,
               {"pump", p->pump_number, p->min_uptime, p->min_downtime, p->historical_consumption.get(),
                "historical consumption"},
               step, steps);
  }
  return findings.status();
}
