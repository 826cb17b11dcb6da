/*
 * Answers the questions the checks ask of series and scalar attributes: whether a value counts, at
 * which step a test first holds, and how to name that step. The check for missing values chains
 * the helpers: it skips a row already told, finds the first gap, writes its time and scenario, and
 * hands the text to the findings, which print and count it.
 */
#include "testing/check_findings.h"

#include <cmath>

#include <fmt/core.h>

#include "api/object_entry.h"
#include "api/tarq_lib_system.h"
#include "core/core_object.h"
#include "core/messages/message_numbers.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "records/scenario.h"

// Kinds outside 2 to 5 change neither counter, though print has already folded them into the
// status.
void CheckFindings::count(int kind) {
  if (kind == 4 || kind == 5) ++errors_;
  if (kind == 2 || kind == 3) ++warnings_;
}

int TARQ_check_step_count(const tarq_sys* system) {
  return system->time_resolution ? system->time_resolution->step_count : 0;
}

std::optional<int> TARQ_check_first_step_where(const tarq_sys* system, const TimeSeries* series, int s,
                                               bool (*test)(double)) {
  if (series == nullptr) return std::nullopt;
  const int n = TARQ_check_step_count(system);
  // Stops at the shorter of axis and series: with 24 steps and 10 points only steps 0 to 9 are
  // tested, so an empty answer says nothing about the other 14.
  for (int t = 0; t < n && t < series->point_count(); ++t) {
    if (test(series->get_value(t, s))) return t;
  }
  return std::nullopt;
}

bool TARQ_check_not_a_number(double value) { return !is_given(value) || std::isnan(value); }

namespace {

bool holds_point(const TimeSeries& series, int t) { return t >= 0 && t < series.point_count(); }

}  // namespace

double TARQ_check_flag_value(const TimeSeries* flag, int t, int s) {
  // A null flag reads as 0 here, whereas TARQ_check_series_on takes it as on, so the two are not
  // interchangeable.
  return flag != nullptr && holds_point(*flag, t) ? flag->get_value(t, s) : 0.0;
}

bool TARQ_check_series_on(const TimeSeries* series, const TimeSeries* flag, int t, int s) {
  if (series == nullptr || !holds_point(*series, t)) return false;
  if (flag == nullptr) return true;
  return holds_point(*flag, t) && flag->get_value(t, s) != 0.0;
}

std::string TARQ_check_step_text(const tarq_sys* system, int t) {
  return format_date(step_time_string(system, t).c_str(), "%D/%M %2.2h:%2.2m");
}

std::string TARQ_check_series_step_text(const tarq_sys* system, const TimeSeries* series, int t, int s) {
  std::string text = TARQ_check_step_text(system, t);
  const bool by_scenario = series != nullptr && series->scenario_dependent() && series->row_of(s) == s;
  if (by_scenario && system->scenarios.size() > 1 && s >= 0 && s < static_cast<int>(system->scenarios.size())) {
    text += " in scenario " + system->scenarios[static_cast<std::size_t>(s)]->name;
  }
  return text;
}

bool TARQ_check_row_told(const TimeSeries* series, int s) {
  // Scenario 0 trivially shares its own row; without s > 0 its findings would be skipped and never
  // told.
  return s > 0 && series != nullptr && series->row_of(s) == series->row_of(0);
}

const char* TARQ_check_kind_word(int kind) { return TARQ_keyword_text(kind, KEYWORD_OBJECT_KINDS); }

void TARQ_check_given_at_every_step(CheckFindings& findings, std::string_view object, const TimeSeries* series,
                                    std::string_view attribute, int s) {
  if (TARQ_check_row_told(series, s)) return;
  const std::optional<int> t = TARQ_first_point_not_given(series, s, TARQ_check_step_count(findings.system()));
  if (!t) return;
  // Only the first gap is reported: a series missing at ten steps gives one finding, not ten.
  findings.report_text(kMessageDiagnosisErrorText,
                       fmt::format("{:s}: the attribute {:s} is not given at {:s}; a value is needed at every step "
                                   "of the run.",
                                   object, attribute, TARQ_check_series_step_text(findings.system(), series, *t, s)));
}

bool TARQ_check_scalar_given(const tarq_sys* system, const CoreObject& object, std::string_view attribute,
                             double value) {
  const tarq_lib_system* lib = system->lib_system;
  // With no handle or entry to ask, a 0 the host gave cannot be told from one never set.
  if (lib == nullptr || object.entry == nullptr) return value != 0.0;
  const std::optional<size_t> index = lib->FindAttributeTypeIndex(object.entry->object_type, attribute);
  // An attribute name without an index counts as not given, whatever the value.
  return index && lib->IsScalarGiven(object.entry->index, *index);
}
