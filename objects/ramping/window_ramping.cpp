// Rolling and period ramping rows of any object, driven by its family's
// kinds and its own window builders.
#include "objects/ramping/window_ramping.h"

#include <algorithm>
#include <string>

#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_routines.h"
#include "core/values/not_given.h"
#include "core/values/sy.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "objects/reservoir/window_average.h"

namespace {

// Builds soft limits on how fast an object's value may change, in two forms. Rolling rows compare
// the value at a step with a window column of length L, while period rows compare the averages of
// consecutive periods on a grid of length L and offset o. Both take their column and row kinds
// from a family and call back into the input to create missing window or period columns, which
// must happen before the rows look them up. Both share the same sense, sign and penalty
// conventions for up and down.
constexpr double kMinutesPerHour = 60.0;
// A period end this close past the horizon's end still lies within it.
constexpr double kEndTolerance = 1e-6;

bool is_up(int direction) { return direction == kLpUp; }

// The row's sense and the sign of its limit and penalty by direction.
void open_row(LpBuilder& lp, int row, int direction, double limit) {
  // Limits are given as positive sizes in both directions: with a limit of 5, an up row keeps the
  // change at or below 5 and a down row at or above -5.
  lp.set_sense(row, is_up(direction) ? 'L' : 'G');
  lp.set_rhs(row, is_up(direction) ? limit : -limit);
}

void add_penalty(LpBuilder& lp, int row, int penalty, int direction, double cost) {
  lp.set_column(penalty, cost, kLpInfinity, 0.0);
  // The penalty column is non-negative and always relaxes the row: with a limit of 5, a change of
  // 8 needs a penalty of 3, as 8 - 3 <= 5, and a change of -8 needs the same, as -8 + 3 >= -5.
  lp.add_element(row, penalty, is_up(direction) ? -1.0 : 1.0);
}

void rolling_curve_rows(LpBuilder& lp, const RollingRampFamily& family, const RollingRampInput& input, const XY* curve,
                        int direction, double cost, int t, int s) {
  if (curve == nullptr) return;
  const LpColumnKind<4> window = is_up(direction) ? family.up_window : family.down_window;
  for (int j = 0; j < curve->point_count(); ++j) {
    const double limit = curve->y()[static_cast<std::size_t>(j)];
    if (!is_given(limit)) continue;
    // The length becomes part of the column key, so this truncation must match the one in
    // TARQ_ramping_window_lengths or the window column is not found.
    const int L = static_cast<int>(curve->x()[static_cast<std::size_t>(j)]);
    const int row = lp.add(family.row, t, s, L, input.object, direction);
    open_row(lp, row, direction, limit);
    // The object's value may be spread over several columns; their sum is what is held against the
    // window.
    for (const int column : input.value_columns) lp.add_element(row, column, 1.0);
    lp.add_element(row, lp.find(window, t, s, L, input.object), -1.0);
    add_penalty(lp, row, lp.add(family.penalty, t, s, L, input.object, direction), direction, cost);
  }
}

double horizon_minutes(const LpBuilder& lp) {
  double hours = 0.0;
  for (int t = 0; t < lp.step_count(); ++t) hours += lp.step_hours(t);
  // Converted because period lengths, offsets and ends are in minutes: 24 steps of one hour give
  // 1440.
  return kMinutesPerHour * hours;
}

int offset_of(const tarq_sys& system, const SY* offsets, int j, int L) {
  if (offsets == nullptr) return 0;
  const std::string start = system.time_resolution != nullptr ? system.time_resolution->start_time : std::string();
  // Offsets pair with curve points by index, so entry j must belong to length j of the curve.
  const std::string text = offsets->key_at(j);
  return window_ramping_grid_offset(static_cast<int>(TIME_timediff(start.c_str(), text.c_str(), unit::MINUTE)), L);
}

}  // namespace

std::vector<int> TARQ_ramping_window_lengths(const XY* up, const XY* down) {
  std::vector<int> lengths;
  for (const XY* curve : {up, down}) {
    if (curve == nullptr) continue;
    for (int j = 0; j < curve->point_count(); ++j) {
      if (is_given(curve->y()[static_cast<std::size_t>(j)])) {
        lengths.push_back(static_cast<int>(curve->x()[static_cast<std::size_t>(j)]));
      }
    }
  }
  // std::unique drops only neighbouring duplicates, so the sort is needed: up lengths 60 and 30
  // with down length 60 give 30, 60.
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
  return lengths;
}

void window_ramping_rolling_rows(tarq_sys& system, const RollingRampFamily& family, const RollingRampInput& input,
                                 int t, int s) {
  const XY* up = input.up != nullptr ? input.up->curve_at_step(t) : nullptr;
  const XY* down = input.down != nullptr ? input.down->curve_at_step(t) : nullptr;
  LpBuilder lp(system);
  for (const int L : TARQ_ramping_window_lengths(up, down)) {
    // The up window stands for both directions: once it exists make_windows is not called again,
    // so that call has to supply the down window as well.
    if (lp.find(family.up_window, t, s, L, input.object) < 0) input.make_windows(L);
  }
  const double cost = lp_value_or(input.penalty_cost, input.cost_step, s, input.default_cost);
  rolling_curve_rows(lp, family, input, up, kLpUp, cost, t, s);
  rolling_curve_rows(lp, family, input, down, kLpDown, cost, t, s);
}

int window_ramping_grid_offset(int offset, int length) {
  // Brings a late offset back onto the grid: 150 with length 60 becomes 30. An offset equal to the
  // length stays as it is, and the length test avoids a modulo by zero.
  return length > 0 && offset > length ? offset % length : offset;
}

void window_ramping_period_rows(tarq_sys& system, const PeriodRampFamily& family, const PeriodRampInput& input, int s) {
  // The curve of step 0 serves the whole horizon.
  const XY* curve = input.curves != nullptr ? input.curves->curve_at_step(0) : nullptr;
  if (curve == nullptr) return;
  LpBuilder lp(system);
  const double horizon = horizon_minutes(lp);
  for (int j = 0; j < curve->point_count(); ++j) {
    const int L = static_cast<int>(curve->x()[static_cast<std::size_t>(j)]);
    const int o = offset_of(system, input.offsets, j, L);
    if (lp.find(family.counted, 0, s, L, o, input.object) < 0) input.make_columns(L, o);
    // Counted only after make_columns has run, so the number of periods includes columns just
    // created.
    const int n = lp.query(family.counted, kLpAny, s, L, o, input.object).count();
    // m is the end of period i in minutes. With L = 60, an offset of 30 gives ends 30, 90, 150,
    // and an offset of 0 gives 60, 120, 180.
    double m = o >= 1 ? o : L;
    for (int i = 0; i < n; ++i, m += L) {
      // For a horizon of 1440 minutes a period ending at 1440 is kept and one ending at 1500 stops
      // the loop; other families run through all counted periods.
      if (family.horizon_bound && m >= horizon + kEndTolerance) break;
      window_ramping_period_row(system, family, input, j, m, i, s, L, o);
    }
  }
}

void window_ramping_period_row(tarq_sys& system, const PeriodRampFamily& family, const PeriodRampInput& input, int j,
                               double m, int i, int s, int L, int o) {
  if (input.curves == nullptr) return;
  WindowAverage average;
  // A false result means no row for this period, so it is tested before anything is added to the
  // LP.
  if (!TARQ_window_average(system, input.penalty_cost, *input.curves, s, j, m, L, average)) return;
  LpBuilder lp(system);
  const int d = input.direction;
  const int object = input.object;
  const int row = lp.add(family.row, i, s, L, o, object, d);
  open_row(lp, row, d, average.limit);
  lp.add_element(row, lp.find(is_up(d) ? family.up_current : family.down_current, i, s, L, o, object), 1.0);
  if (i > 0) {
    lp.add_element(row, lp.find(is_up(d) ? family.up_previous : family.down_previous, i - 1, s, L, o, object), -1.0);
  } else if (const std::optional<double> before = input.history(m - 2.0 * L, m - L)) {
    // The first period has no previous column, so the known average before it moves to the right
    // side. With L = 60 and m = 30 it covers -90 to -30; an average of 40 and a limit of 5 bound
    // the current one by 45 for up and 35 for down.
    lp.add_to_rhs(row, *before);
  }
  const double cost = input.penalty_cost != nullptr ? average.series : input.default_cost;
  add_penalty(lp, row, lp.add(family.penalty, i, s, L, o, object, d), d, cost);
}
