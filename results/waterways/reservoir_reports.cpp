// Reports of the reservoir penalties the solution uses: the endpoint, volume
// and tactical penalties counted while the reservoirs were visited, each
// family as a summary message with its count and then one message per
// reservoir (and step) from the stored series.
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"
#include "results/result_pass.h"
#include "results/result_phases.h"

namespace {

constexpr double kPenaltyFloor = 1e-6;
// A reservoir's tactical reports stop after this many.
constexpr int kTacticalReportLimit = 10;
constexpr const char* kTacticalReportsCut =
    "Remaining time steps with tactical penalty violations are not written to the log for this reservoir.";

const char* unit_text(const TimeSeries& series) { return TARQ_keyword_text(series.y_unit, 0); }

template <typename Visit>
void for_each_reservoir(const tarq_sys& system, Visit visit) {
  for (const tarq_reservoir& reservoir : reservoirs_of(&system)) visit(reservoir);
}

// The value of a series at (t, s) when the series holds that point.
std::optional<double> stored(const TimeSeries* series, int t, int s) {
  if (series == nullptr || t < 0 || t >= series->point_count()) return std::nullopt;
  return series->get_value(t, s);
}

int summary(ResultPass& pass, int number, int count) {
  return pass.note(TARQ_mess_print_mess(&pass.system, number, count, pass.system.settings->tarq_log_name.c_str()));
}

void endpoint_reports(ResultPass& pass) {
  summary(pass, kMessageEndpointPenaltySummary, pass.reservoir_counts.endpoint);
  for_each_reservoir(pass.system, [&](const tarq_reservoir& reservoir) {
    const auto v = stored(reservoir.endpoint_penalty.get(), pass.n - 1, pass.s);
    if (!v || *v <= kPenaltyFloor) return;
    pass.note(TARQ_mess_print_mess(&pass.system, kMessageEndpointPenaltyUsed, reservoir.name.c_str(), *v,
                                   unit_text(*reservoir.endpoint_penalty)));
  });
}

void penalty_reports(ResultPass& pass) {
  summary(pass, kMessageReservoirPenaltySummary, pass.reservoir_counts.penalty);
  for_each_reservoir(pass.system, [&](const tarq_reservoir& reservoir) {
    for (int t = 0; t < pass.n; ++t) {
      const auto v = stored(reservoir.penalty.get(), t, pass.s);
      if (!v || *v <= kPenaltyFloor) continue;
      pass.note(TARQ_mess_print_mess(&pass.system, kMessageReservoirPenaltyUsed, pass.step_text(t).c_str(),
                                     reservoir.name.c_str(), *v, unit_text(*reservoir.penalty)));
    }
  });
}

// One message for a tactical series used at t; returns whether it printed.
bool tactical_report(ResultPass& pass, const tarq_reservoir& reservoir, const TimeSeries* series, int t) {
  const auto v = stored(series, t, pass.s);
  if (!v || *v <= 0.0) return false;
  pass.note(TARQ_mess_print_mess(&pass.system, kMessageTacticalPenaltyUsed, reservoir.name.c_str(),
                                 pass.step_text(t).c_str(), *v, unit_text(*series)));
  return true;
}

void tactical_reports(ResultPass& pass) {
  summary(pass, kMessageTacticalPenaltySummary, pass.reservoir_counts.tactical);
  for_each_reservoir(pass.system, [&](const tarq_reservoir& reservoir) {
    if (reservoir.tactical_cost_min == nullptr && reservoir.tactical_cost_max == nullptr) return;
    int reports = 0;
    for (int t = 0; t < pass.n; ++t) {
      reports += tactical_report(pass, reservoir, reservoir.tactical_penalty_up.get(), t) ? 1 : 0;
      reports += tactical_report(pass, reservoir, reservoir.tactical_penalty_down.get(), t) ? 1 : 0;
      if (reports >= kTacticalReportLimit) {
        pass.note(TARQ_mess_print_mess(&pass.system, kMessageInformationText, kTacticalReportsCut));
        return;
      }
    }
  });
}

}  // namespace

int TARQ_results_reservoir_reports(ResultPass& pass) {
  if (pass.reservoir_counts.endpoint > 0) endpoint_reports(pass);
  if (pass.reservoir_counts.penalty > 0) penalty_reports(pass);
  if (pass.reservoir_counts.tactical > 0) tactical_reports(pass);
  return 0;
}
