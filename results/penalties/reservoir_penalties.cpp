/*
 * Moves the penalty columns of one reservoir from the solution vector into its result series and
 * adds to the pass's counts. Endpoint and volume penalties depend on a setting, tactical ones on
 * the reservoir's tactical costs, and the limit reports on its having a volume or head limit. The
 * limit reports store nothing; they print a warning and note its kind on the pass.
 */
#include "results/penalties/reservoir_penalties.h"

#include <algorithm>
#include <string>

#include <fmt/core.h>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "records/reservoir/reservoir.h"
#include "results/result_pass.h"
#include "run/model_preparation.h"

namespace {

// Penalties at or below this are solver noise: neither stored nor counted.
constexpr double kPenaltyFloor = 1e-6;

// Clears the scenario's row and stores every column of the query above the
// floor at point `point`; when both directions exceed it at one point the
// later column's value stands. Returns the number stored.
int store_penalties(const ResultPass& pass, TimeSeries* series, const LpQueryView& columns, int point) {
  int count = 0;
  for (const LpQueryView::Record column : columns) {
    const double v = pass.x[column.number];
    // Skipped columns leave the point untouched, so old values vanish only because the caller has
    // cleared the scenario first.
    if (v <= kPenaltyFloor) continue;
    TARQ_result_set(series, point, pass.s, v);
    ++count;
  }
  return count;
}

// Does nothing for an absent series or one with too few scenarios, so callers need no test of
// their own.
void clear_scenario(TimeSeries* series, int s) {
  if (series != nullptr && s < series->scenario_count()) series->zero_scenario(s);
}

void endpoint_and_volume_penalties(ResultPass& pass, tarq_reservoir& reservoir) {
  const int r = reservoir.reservoir_index;
  clear_scenario(reservoir.endpoint_penalty.get(), pass.s);
  // The end penalty belongs to the last step, n - 1; without steps that index would be -1.
  if (pass.n > 0) {
    pass.reservoir_counts.endpoint +=
        store_penalties(pass, reservoir.endpoint_penalty.get(),
                        pass.lp.query(lp_col::kReservoirEndPenalty, pass.n - 1, pass.s, r, kLpAny), pass.n - 1);
  }
  clear_scenario(reservoir.penalty.get(), pass.s);
  for (int t = 0; t < pass.n; ++t) {
    pass.reservoir_counts.penalty += store_penalties(
        pass, reservoir.penalty.get(), pass.lp.query(lp_col::kReservoirPenalty, t, pass.s, r, kLpAny), t);
  }
}

// Every value of a tactical column is written, 0 included; only values
// above 0 count as uses.
void tactical_penalties(ResultPass& pass, tarq_reservoir& reservoir, std::unique_ptr<TimeSeries>& series,
                        int direction) {
  // A reservoir without the series gets one, in Mm3.
  if (series == nullptr) series = TARQ_zero_output_series(&pass.system, unit::MM3, false);
  const int r = reservoir.reservoir_index;
  for (int t = 0; t < pass.n; ++t) {
    const std::optional<double> v = pass.value(lp_col::kReservoirTacticalPenalty, t, pass.s, r, direction);
    // A step without a column keeps what the series already holds there, since this series is not
    // cleared beforehand.
    if (!v) continue;
    TARQ_result_set(series.get(), t, pass.s, *v);
    if (*v > 0.0) ++pass.reservoir_counts.tactical;
  }
}

// Counts columns above the floor, over all steps. Values 0.5, 0.0000005 and 2.25 are reported as 2
// times with a maximal violation of 2.25.
void limit_report(ResultPass& pass, const tarq_reservoir& reservoir, const LpQueryView& columns, const char* side) {
  int count = 0;
  double largest = 0.0;
  for (const LpQueryView::Record column : columns) {
    const double v = pass.x[column.number];
    if (v <= kPenaltyFloor) continue;
    ++count;
    largest = std::max(largest, v);
  }
  // Keeps the log quiet for a side that holds or has no columns, which lets the caller run both
  // sides unconditionally.
  if (count == 0) return;
  const std::string text =
      fmt::format("{:s} reservoir limits are broken {:d} time(s) for reservoir {:s}. Maximal violation is {:.2f} Mm3",
                  side, count, reservoir.name, largest);
  pass.note(TARQ_mess_print_mess(&pass.system, kMessageWarningText, text.c_str()));
}

bool has_limits(const tarq_reservoir& reservoir) {
  return reservoir.max_vol_constr != nullptr || reservoir.max_head_constr != nullptr ||
         reservoir.min_vol_constr != nullptr || reservoir.min_head_constr != nullptr;
}

}  // namespace

void TARQ_reservoir_penalty_results(ResultPass& pass, tarq_reservoir& reservoir) {
  // The setting covers these two penalties alone; tactical penalties and limit reports below run
  // without it.
  if (pass.system.settings->rsv_penalty_flag != 0) endpoint_and_volume_penalties(pass, reservoir);
  if (reservoir.tactical_cost_max != nullptr) tactical_penalties(pass, reservoir, reservoir.tactical_penalty_up, kLpUp);
  if (reservoir.tactical_cost_min != nullptr) {
    tactical_penalties(pass, reservoir, reservoir.tactical_penalty_down, kLpDown);
  }
  // One limit of the four is enough to query both sides.
  if (!has_limits(reservoir)) return;
  const int r = reservoir.reservoir_index;
  limit_report(pass, reservoir, pass.lp.query(lp_col::kReservoirMaxVolPenalty, kLpAny, pass.s, r), "Maximum");
  limit_report(pass, reservoir, pass.lp.query(lp_col::kReservoirMinVolPenalty, kLpAny, pass.s, r), "Minimum");
}
