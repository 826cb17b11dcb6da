// The reservoir's rolling and period level ramping rows, on its level path
// and its window columns.
#include "objects/reservoir/reservoir_window_ramping.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/ramping/window_ramping.h"
#include "objects/reservoir/reservoir_history.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "objects/reservoir/reservoir_windows_lp.h"
#include "records/reservoir/reservoir.h"

namespace {

// Describes a reservoir's level ramping to the general window_ramping functions, which add the
// rows. A family names the row, penalty and window columns; for periods, a side adds the curves,
// offsets, direction and history statistic of one direction. rolling_rows and period_input combine
// these with the reservoir's costs and with callbacks that make the window columns and, for
// periods, look up the level before the start. The single-row functions use the same period_input
// as the whole-scenario ones, so both describe a side identically.
constexpr double kMinutesPerHour = 60.0;

using Curves = std::unique_ptr<XYT> tarq_reservoir::*;
using Offsets = std::unique_ptr<SY> tarq_reservoir::*;

// One average column fills both window slots, since a rise and a fall are measured against the
// same average. The limit family below needs two columns, the window's lowest and highest level.
constexpr RollingRampFamily kRollingAverage{lp_row::kRsvAverageRollingLevelRamping,
                                            lp_col::kReservoirAverageRollingLevelRampingPenalty,
                                            lp_col::kReservoirAverageRollingLevel, lp_col::kReservoirAverageRollingLevel};
constexpr RollingRampFamily kRollingLimit{lp_row::kRsvLimitRollingLevelRamping,
                                          lp_col::kReservoirLimitRollingLevelRampingPenalty,
                                          lp_col::kReservoirMinRollingLevel, lp_col::kReservoirMaxRollingLevel};
constexpr PeriodRampFamily kPeriodAverage{lp_row::kRsvAveragePeriodLevelRamping,
                                          lp_col::kReservoirAveragePeriodLevelRampingPenalty,
                                          lp_col::kReservoirAveragePeriodLevel,
                                          lp_col::kReservoirAveragePeriodLevel,
                                          lp_col::kReservoirAveragePeriodLevel,
                                          lp_col::kReservoirAveragePeriodLevel,
                                          lp_col::kReservoirAveragePeriodLevel,
                                          true};
constexpr PeriodRampFamily kPeriodLimit{lp_row::kRsvLimitPeriodLevelRamping,
                                        lp_col::kReservoirLimitPeriodLevelRampingPenalty,
                                        lp_col::kReservoirMinPeriodLevel,
                                        lp_col::kReservoirMaxPeriodLevel,
                                        lp_col::kReservoirMinPeriodLevel,
                                        lp_col::kReservoirMinPeriodLevel,
                                        lp_col::kReservoirMaxPeriodLevel,
                                        false};

// Which statistic of the level before the start stands for the period
// before period 0.
enum class Before { kMean, kLowest, kHighest };

using MakeColumns = void (*)(tarq_sys&, const tarq_reservoir&, int, int, int);
using MakeWindows = void (*)(tarq_sys&, const tarq_reservoir&, int, int, int);

// One direction of a period ramping input. The pointers to members let the same code read
// whichever of the reservoir's attributes the side names.
struct PeriodSide {
  Curves curves;
  Offsets offsets;
  int direction;
  Before before;
  // The three integers are scenario, period length and offset. MakeWindows is the same pointer
  // type but its integers are time point, scenario and window length, so the type system can't
  // tell a period maker from a rolling one.
  MakeColumns make;
};

constexpr PeriodSide kAverageUp{&tarq_reservoir::average_level_period_ramping_up,
                                &tarq_reservoir::average_level_period_ramping_up_offset, kLpUp, Before::kMean,
                                reservoir_average_period_level_lp};
constexpr PeriodSide kAverageDown{&tarq_reservoir::average_level_period_ramping_down,
                                  &tarq_reservoir::average_level_period_ramping_down_offset, kLpDown, Before::kMean,
                                  reservoir_average_period_level_lp};
// A rise is measured from the lowest earlier level and a fall, below, from the highest, which is
// the strictest choice for each. With levels between 100 and 103 m before the start, the up side
// takes 100 and the down side 103.
constexpr PeriodSide kLimitUp{&tarq_reservoir::limit_level_period_ramping_up,
                              &tarq_reservoir::limit_level_period_ramping_up_offset, kLpUp, Before::kLowest,
                              reservoir_period_level_range_lp};
constexpr PeriodSide kLimitDown{&tarq_reservoir::limit_level_period_ramping_down,
                                &tarq_reservoir::limit_level_period_ramping_down_offset, kLpDown, Before::kHighest,
                                reservoir_period_level_range_lp};

// The cost for when the reservoir has no penalty series of its own; without settings it is 0.
double default_cost(const tarq_sys& system) {
  return system.settings != nullptr ? system.settings->level_ramp_penalty_cost : 0.0;
}

double statistic(const ReservoirLevelStats& stats, Before before) {
  switch (before) {
    case Before::kLowest:
      return stats.min;
    case Before::kHighest:
      return stats.max;
    case Before::kMean:
      // The mean leaves the switch and returns at the end, so the function has a return value on
      // every path.
      break;
  }
  return stats.mean;
}

void rolling_rows(tarq_sys* system, const tarq_reservoir& r, const RollingRampFamily& family, Curves up, Curves down,
                  int t, int s, MakeWindows make) {
  // At time point 0 there is no step t - 1 whose level column could be read below.
  if (t == 0) return;
  LpBuilder lp(*system);
  RollingRampInput input;
  input.up = (r.*up).get();
  input.down = (r.*down).get();
  input.penalty_cost = r.level_rolling_ramping_penalty_cost.get();
  input.default_cost = default_cost(*system);
  // Time points run one further than steps. With 24 steps, time point 24 reads its cost at step
  // 23, the last that exists.
  input.cost_step = std::min(t, lp.step_count() - 1);
  input.object = r.reservoir_index;
  // The level at the end of step t - 1 is the level at time point t, where the window ends.
  input.value_columns = {reservoir_level_column(lp, r, t - 1, s)};
  // Captures local variables by reference, so this callback must not be kept beyond the call
  // below.
  input.make_windows = [&](int length) { make(*system, r, t, s, length); };
  window_ramping_rolling_rows(*system, family, input, t, s);
}

// Gathers what the general period functions need for one side. The result leaves this function, so
// its callbacks hold copies of the maker, the statistic and the scenario; only the reservoir is
// held by reference and must outlive the input.
PeriodRampInput period_input(tarq_sys* system, const tarq_reservoir& r, const PeriodSide& side, int s) {
  PeriodRampInput input;
  input.curves = (r.*side.curves).get();
  input.offsets = (r.*side.offsets).get();
  input.direction = side.direction;
  input.penalty_cost = r.level_period_ramping_penalty_cost.get();
  input.default_cost = default_cost(*system);
  input.object = r.reservoir_index;
  // Copied out of the side so that the callback doesn't depend on the side's lifetime.
  const MakeColumns make = side.make;
  input.make_columns = [system, &r, make, s](int length, int offset) { make(*system, r, s, length, offset); };
  const Before before = side.before;
  // The bounds arrive as minutes before the start and are passed on in hours: from 1440 to 0 asks
  // for the last 24 hours. The start level goes along as the value to use where no history exists.
  input.history = [&r, before](double from, double to) -> std::optional<double> {
    const double start = reservoir_start_level(r);
    return statistic(reservoir_level_before_start(r, from / kMinutesPerHour, to / kMinutesPerHour, start), before);
  };
  return input;
}

void period_rows(tarq_sys* system, const tarq_reservoir& r, const PeriodRampFamily& family, const PeriodSide& side,
                 int s) {
  // A side without curves adds no rows, and its window columns aren't requested either.
  // rolling_rows differs: it hands over both directions in one input, with null for one that isn't
  // given.
  if (r.*side.curves == nullptr) return;
  window_ramping_period_rows(*system, family, period_input(system, r, side, s), s);
}

}  // namespace

// The reservoir is dereferenced at once, here and in the functions below, so it must not be null.
void TARQ_reservoir_average_rolling_level_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s) {
  rolling_rows(system, *reservoir, kRollingAverage, &tarq_reservoir::average_level_rolling_ramping_up,
               &tarq_reservoir::average_level_rolling_ramping_down, t, s, reservoir_average_rolling_level_lp);
}

void TARQ_reservoir_limit_rolling_level_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s) {
  rolling_rows(system, *reservoir, kRollingLimit, &tarq_reservoir::limit_level_rolling_ramping_up,
               &tarq_reservoir::limit_level_rolling_ramping_down, t, s, reservoir_rolling_level_range_lp);
}

void TARQ_reservoir_average_period_level_rows(tarq_sys* system, const tarq_reservoir* reservoir, int s) {
  period_rows(system, *reservoir, kPeriodAverage, kAverageUp, s);
  period_rows(system, *reservoir, kPeriodAverage, kAverageDown, s);
}

// Both sides use the same range maker, which returns early when period 0 of a grid already has its
// column. Up and down curves with equal period length and offset therefore share one set of lowest
// and highest level columns.
void TARQ_reservoir_limit_period_level_rows(tarq_sys* system, const tarq_reservoir* reservoir, int s) {
  period_rows(system, *reservoir, kPeriodLimit, kLimitUp, s);
  period_rows(system, *reservoir, kPeriodLimit, kLimitDown, s);
}

void TARQ_reservoir_average_period_ramp_row(tarq_sys* system, const tarq_reservoir* reservoir, int j, double m, int i,
                                            int s, int L, int offset, int direction) {
  // Any direction other than kLpUp selects the down side.
  const PeriodSide& side = direction == kLpUp ? kAverageUp : kAverageDown;
  window_ramping_period_row(*system, kPeriodAverage, period_input(system, *reservoir, side, s), j, m, i, s, L, offset);
}

// Takes no direction, unlike the average version: the side is fixed here, and with it the lowest
// earlier level as the reference for period 0.
void TARQ_reservoir_limit_period_ramp_up_row(tarq_sys* system, const tarq_reservoir* reservoir, int j, double m, int i,
                                             int s, int L, int offset) {
  window_ramping_period_row(*system, kPeriodLimit, period_input(system, *reservoir, kLimitUp, s), j, m, i, s, L, offset);
}

void TARQ_reservoir_limit_period_ramp_down_row(tarq_sys* system, const tarq_reservoir* reservoir, int j, double m,
                                               int i, int s, int L, int offset) {
  window_ramping_period_row(*system, kPeriodLimit, period_input(system, *reservoir, kLimitDown, s), j, m, i, s, L,
                            offset);
}
