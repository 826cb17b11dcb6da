/*
 * Ties a plant's discharge over rolling windows or grid periods to average, least and largest
 * columns of the linear program. Each entry function checks the length, works out which steps the
 * window or period covers, takes the stretch before the horizon from the history, and then handles
 * the steps one by one. An average is one equality with every step weighted by its share of time,
 * while the extremes get a pair of one-sided rows per step. The generator discharge columns must
 * be in the program beforehand, since only those found are used.
 */
#include "objects/plant/plant_discharge_windows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_history.h"
#include "records/plant/plant.h"

namespace {

constexpr double kMinutesPerHour = 60.0;

// Keys the discharge columns that are looked up as well as the new rows and columns, so it must
// match the plant index used when the discharge columns were built.
int plant_index(const tarq_plant& plant) { return plant.record != nullptr ? plant.record->index : plant.plant_number; }

// Lengths are divisors in the averages and the stride of the period grid, so 0 or a negative value
// has to stop here, before anything is added to the program.
void require_positive(const tarq_plant& plant, int minutes, const char* what) {
  if (minutes <= 0) throw TarqCoreException("Plant {:s}: a {:s} of {:d} minutes is not positive", plant.name, what, minutes);
}

// The plant's discharge columns of step k: one per generator.
std::vector<int> discharge_columns(const LpBuilder& lp, int k, int s, int p) {
  std::vector<int> columns;
  // Generators without a column at step k are simply absent; the list is empty when none has one,
  // and the rows then treat the discharge as 0.
  for (const auto record : lp.query(lp_col::kGeneratorSumDischarge, k, s, p, kLpAny)) columns.push_back(record.number);
  return columns;
}

void add_to_each(LpBuilder& lp, int row, const std::vector<int>& columns, double coefficient) {
  for (const int column : columns) lp.add_element(row, column, coefficient);
}

// A new row with its sense, right-hand side and +1 on `column`.
template <int N, typename... Values>
int row_on(LpBuilder& lp, LpRowKind<N> kind, char sense, double rhs, int column, Values... tuple) {
  const int row = lp.add(kind, tuple...);
  lp.set_sense(row, sense);
  lp.set_rhs(row, rhs);
  lp.add_element(row, column, 1.0);
  return row;
}

template <int N, typename... Values>
int window_column(LpBuilder& lp, LpColumnKind<N> kind, Values... tuple) {
  // A column that already exists under this key is reused, with its cost set back to 0 and its
  // range to 0 and up.
  const int column = lp.find_or_add(kind, tuple...);
  lp.set_column(column, 0.0, kLpInfinity, 0.0);
  return column;
}

// ---- Rolling windows ----

// The steps of the window of W minutes before step t, with the hours of
// each inside it; `start` the window's start in hours (negative when it
// reaches before the horizon).
struct StepShare {
  int k;
  double hours;
};
struct RollingWindow {
  // In hours from the start of the horizon, the same scale as the running sum of step lengths.
  double start = 0.0;
  double hours = 0.0;  // W in hours
  std::vector<StepShare> steps;
};

// Measures back from the start of step t, which is itself outside the window. With hourly steps, t
// = 3 and W = 90, the window starts at 1.5 h: step 1 counts 0.5 h and step 2 a full hour. At t = 0
// there are no steps and the whole window is history.
RollingWindow rolling_window(const tarq_sys& system, const LpBuilder& lp, int t, int W) {
  RollingWindow window;
  window.hours = W / kMinutesPerHour;
  double step_start = 0.0;
  for (int k = 0; k < t; ++k) step_start += lp.step_hours(k);
  window.start = step_start - window.hours;
  TimeStepSpan first;
  // A window reaching before the horizon is looked up at time 0, so its steps begin with the first
  // one and are all counted whole.
  TARQ_find_time_step(&first, &system, std::max(window.start, 0.0));
  const int k0 = std::max(first.index, 0);
  for (int k = k0; k < t; ++k) {
    double hours = lp.step_hours(k);
    // Only the first step can be cut, since the window ends exactly at a step boundary.
    if (k == k0 && window.start > first.start_hours) hours -= window.start - first.start_hours;
    window.steps.push_back({k, hours});
  }
  return window;
}

// ---- Period grids ----

// The part of step k that falls into period n, in minutes.
struct PeriodPiece {
  int n;
  int k;
  double minutes;
};

// Walks the steps over the grid (L, O): each step goes to the current
// period while it ends inside it; a step across the period's end is split
// there and its rest goes to the next period; a step beginning at or after
// the end starts the next period.
std::vector<PeriodPiece> period_pieces(const LpBuilder& lp, int L, int O) {
  // With L = 60, O = 30 and hourly steps, step 0 gives 30 minutes to period 0 and 30 to period 1;
  // step 1 gives 30 to period 1, which is then full, and 30 to period 2.
  std::vector<PeriodPiece> pieces;
  double end = O > 0 ? O : L;
  int n = 0;
  double t0 = 0.0;
  for (int k = 0; k < lp.step_count(); ++k) {
    const double t1 = t0 + lp.step_hours(k) * kMinutesPerHour;
    // A step that ends exactly on the period's end still belongs wholly to that period; the end
    // moves on only when the next step arrives.
    if (t1 <= end) {
      pieces.push_back({n, k, t1 - t0});
    } else if (end > t0) {
      pieces.push_back({n, k, end - t0});
      pieces.push_back({++n, k, t1 - end});
      end += L;
    } else {
      pieces.push_back({++n, k, t1 - t0});
      end += L;
    }
    t0 = t1;
  }
  return pieces;
}

// The history part of period 0 in minutes relative to the start, when
// period 0 began before the horizon.
bool history_part(int L, int O) { return O > 0 && O < L; }

}  // namespace

// The row reads: average less the weighted discharges equals the history share. With hourly steps,
// t = 1, W = 120 and a past average of 10, the right-hand side is 1 * 10 / 2 = 5 and step 0 weighs
// 1/2.
void TARQ_plant_rolling_discharge_average_rows(tarq_sys* sys, const tarq_plant* plant, int t, int s, int W) {
  require_positive(*plant, W, "rolling window");
  LpBuilder lp(*sys);
  const int p = plant_index(*plant);
  const RollingWindow window = rolling_window(*sys, lp, t, W);
  const int column = window_column(lp, lp_col::kPlantAverageRollingDischarge, t, s, W, p);
  const int row = row_on(lp, lp_row::kPlantAverageRollingDischarge, 'E', 0.0, column, t, s, W, p);
  if (window.start < 0.0) {
    const HistoryValue average =
        TARQ_plant_historical_discharge_average(*plant, window.start * kMinutesPerHour, 0.0);
    // Without history nothing is added, yet the divisor stays the full window, so the missing
    // stretch counts as no discharge.
    if (average.found) lp.add_to_rhs(row, -window.start * average.value / window.hours);
  }
  for (const StepShare& step : window.steps) {
    add_to_each(lp, row, discharge_columns(lp, step.k, s, p), -step.hours / window.hours);
  }
}

// The rows hold the largest column at or above, and the least column at or below, every value in
// the window. They bound from one side only and do not by themselves pull a column onto the true
// extreme.
void TARQ_plant_rolling_discharge_limit_rows(tarq_sys* sys, const tarq_plant* plant, int t, int s, int W) {
  require_positive(*plant, W, "rolling window");
  LpBuilder lp(*sys);
  const int p = plant_index(*plant);
  const RollingWindow window = rolling_window(*sys, lp, t, W);
  const int least = window_column(lp, lp_col::kPlantMinRollingDischarge, t, s, W, p);
  const int largest = window_column(lp, lp_col::kPlantMaxRollingDischarge, t, s, W, p);
  if (window.start < 0.0) {
    const double from = window.start * kMinutesPerHour;
    const HistoryValue high = TARQ_plant_historical_discharge_max(*plant, from, 0.0);
    if (high.found) row_on(lp, lp_row::kPlantMaxHistoricRollingDischarge, 'G', high.value, largest, t, s, W, p);
    const HistoryValue low = TARQ_plant_historical_discharge_min(*plant, from, 0.0);
    if (low.found) row_on(lp, lp_row::kPlantMinHistoricRollingDischarge, 'L', low.value, least, t, s, W, p);
  }
  for (const StepShare& step : window.steps) {
    const std::vector<int> discharge = discharge_columns(lp, step.k, s, p);
    // The hours of the share are not used here: a step only partly inside the window counts with
    // its full discharge.
    add_to_each(lp, row_on(lp, lp_row::kPlantMaxRollingDischarge, 'G', 0.0, largest, t, s, W, step.k, p), discharge,
                -1.0);
    add_to_each(lp, row_on(lp, lp_row::kPlantMinRollingDischarge, 'L', 0.0, least, t, s, W, step.k, p), discharge,
                -1.0);
  }
}

void TARQ_plant_period_discharge_average_rows(tarq_sys* sys, const tarq_plant* plant, int s, int L, int O) {
  require_positive(*plant, L, "period");
  LpBuilder lp(*sys);
  const int p = plant_index(*plant);
  std::vector<int> rows;
  const auto period_row = [&](int n) {
    // Rows are made in order of period number as they are first needed, so that position n in the
    // list is the row of period n.
    while (static_cast<int>(rows.size()) <= n) {
      const int m = static_cast<int>(rows.size());
      const int column = window_column(lp, lp_col::kPlantAveragePeriodDischarge, m, s, L, O, p);
      rows.push_back(row_on(lp, lp_row::kPlantAveragePeriodDischarge, 'E', 0.0, column, m, s, L, O, p));
    }
    return rows[static_cast<std::size_t>(n)];
  };
  // Period 0 gets its row up front because the history term below goes into it.
  period_row(0);
  if (history_part(L, O)) {
    const HistoryValue average = TARQ_plant_historical_discharge_average(*plant, O - L, 0.0);
    // For L = 60, O = 20 and a past average of 9, the history covers 40 minutes and adds 9 * 40 /
    // 60 = 6. The double stands first, so no integer division takes place.
    if (average.found) lp.add_to_rhs(rows[0], average.value * (L - O) / L);
  }
  for (const PeriodPiece& piece : period_pieces(lp, L, O)) {
    add_to_each(lp, period_row(piece.n), discharge_columns(lp, piece.k, s, p), -piece.minutes / L);
  }
}

void TARQ_plant_period_discharge_limit_rows(tarq_sys* sys, const tarq_plant* plant, int s, int L, int O) {
  require_positive(*plant, L, "period");
  LpBuilder lp(*sys);
  const int p = plant_index(*plant);
  struct Extremes {
    int least;
    int largest;
  };
  std::vector<Extremes> periods;
  const auto period = [&](int n) {
    while (static_cast<int>(periods.size()) <= n) {
      const int m = static_cast<int>(periods.size());
      periods.push_back({window_column(lp, lp_col::kPlantMinPeriodDischarge, m, s, L, O, p),
                         window_column(lp, lp_col::kPlantMaxPeriodDischarge, m, s, L, O, p)});
    }
    // Returned by value, because a later push_back may move the list's elements.
    return periods[static_cast<std::size_t>(n)];
  };
  const Extremes first = period(0);
  if (history_part(L, O)) {
    const HistoryValue high = TARQ_plant_historical_discharge_max(*plant, O - L, 0.0);
    // The key carries no period number, as only period 0 can reach before the horizon.
    if (high.found) row_on(lp, lp_row::kPlantMaxHistoricPeriodDischarge, 'G', high.value, first.largest, s, L, O, p);
    const HistoryValue low = TARQ_plant_historical_discharge_min(*plant, O - L, 0.0);
    if (low.found) row_on(lp, lp_row::kPlantMinHistoricPeriodDischarge, 'L', low.value, first.least, s, L, O, p);
  }
  for (const PeriodPiece& piece : period_pieces(lp, L, O)) {
    const Extremes columns = period(piece.n);
    const std::vector<int> discharge = discharge_columns(lp, piece.k, s, p);
    // A step split at a period's end appears as two pieces and so bounds the extremes of both
    // periods with the same discharge.
    add_to_each(lp, row_on(lp, lp_row::kPlantMaxPeriodDischarge, 'G', 0.0, columns.largest, piece.n, s, L, O, piece.k, p),
                discharge, -1.0);
    add_to_each(lp, row_on(lp, lp_row::kPlantMinPeriodDischarge, 'L', 0.0, columns.least, piece.n, s, L, O, piece.k, p),
                discharge, -1.0);
  }
}
