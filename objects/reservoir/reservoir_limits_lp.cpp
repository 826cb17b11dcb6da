// Volume limits, schedules and tactical limits of a reservoir in the
// program, and "expand window".
#include "objects/reservoir/reservoir_limits_lp.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/connections/object_tables.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/keywords.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "objects/reservoir/reservoir_topology.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"

namespace {

// Margin in volume that keeps rounding from producing rows for limits equal to the floor or the
// crest.
constexpr double kLimitTolerance = 1e-6;
// Schedule modes of `schedule_flag`.
constexpr int kScheduleLastStep = 1;
constexpr int kScheduleAllButLast = 2;

// Without settings the penalty costs nothing, so the limit rows can still be built.
double hard_limit_penalty_cost(const tarq_sys& system) {
  return system.settings != nullptr ? system.settings->rsv_hard_limit_penalty_cost : 0.0;
}

// The volume at which the reservoir starts to spill: the first level of
// `flow_descr`, or `hrl`.
double crest_volume(const tarq_reservoir& reservoir) {
  const XY* flow = reservoir.flow_descr.get();
  const double level = flow != nullptr && !flow->empty() ? flow->x().front() : reservoir.hrl;
  return reservoir_volume_from_level(reservoir, level, true);
}

// A limit row on the storage with its penalty column entering at
// `penalty_coefficient`.
template <int N, int M>
void penalised_limit(LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s, LpRowKind<N> row_kind,
                     LpColumnKind<M> penalty_kind, char sense, double limit, double penalty_coefficient) {
  const int r = reservoir.reservoir_index;
  const int penalty = lp.find_or_add(penalty_kind, t, s, r);
  // The cost is charged per step as it stands, while tactical_row scales its cost by the length of
  // the step.
  reservoir_cost_column(lp, penalty, hard_limit_penalty_cost(lp.system()));
  reservoir_row(lp, lp.add(row_kind, t, s, r), sense, limit, reservoir_storage_column(lp, reservoir, t, s), penalty,
                penalty_coefficient);
}

// A tactical row with its penalty column (t, s, r, direction).
template <int N>
void tactical_row(LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s, LpRowKind<N> row_kind, char sense,
                  double limit, int direction, double cost) {
  const int r = reservoir.reservoir_index;
  const int penalty = lp.find_or_add(lp_col::kReservoirTacticalPenalty, t, s, r, direction);
  // The tactical cost is per hour: a cost of 3 in a step of 2 hours enters as 6.
  reservoir_cost_column(lp, penalty, lp.step_hours(t) * cost);
  // On a maximum row the penalty column is subtracted from the storage, so it absorbs an excess;
  // on a minimum row it is added and fills a shortfall.
  reservoir_row(lp, lp.add(row_kind, t, s, r), sense, limit, reservoir_storage_column(lp, reservoir, t, s), penalty,
                direction == kLpUp ? -1.0 : 1.0);
}

// The tactical maximum (is_max) or minimum row where its cost is positive,
// a limit is in force and the hard limit on that side is not tighter.
void tactical_limit_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s, bool is_max) {
  const double cost = is_max ? lp_value_or(reservoir.tactical_cost_max.get(), t, s, 0.0,
                                           reservoir.tactical_cost_max_flag.get())
                             : lp_value_or(reservoir.tactical_cost_min.get(), t, s, 0.0,
                                           reservoir.tactical_cost_min_flag.get());
  double limit = 0.0;
  // The cost is tested first, so no limit is looked up without a positive cost. Written as !(cost
  // > 0.0), the test also turns away NaN. limit holds a real value only when the lookup returns
  // true.
  if (!(cost > 0.0) || !reservoir_tactical_limit(reservoir, t, s, is_max, limit)) return;
  double lower = 0.0;
  double upper = 0.0;
  reservoir_volume_limits(reservoir, t, s, lower, upper);
  // Equality counts as covered by the hard limit. With a hard maximum of 75, a tactical maximum of
  // 75 or 80 gets no row, while 70 does.
  if (is_max ? limit >= upper : limit <= lower) return;
  LpBuilder lp(system);
  if (is_max) {
    tactical_row(lp, reservoir, t, s, lp_row::kReservoirTactical3, 'L', limit, kLpUp, cost);
  } else {
    tactical_row(lp, reservoir, t, s, lp_row::kReservoirTactical4, 'G', limit, kLpDown, cost);
  }
}

// With 24 steps, mode 1 acts at t = 23 only and mode 2 at t = 0 to 22. Other modes, including 0,
// which is used when there is no flag, act nowhere.
bool schedule_acts_at(int mode, int t, int steps) {
  if (mode == kScheduleLastStep) return t == steps - 1;
  if (mode == kScheduleAllButLast) return t < steps - 1;
  return false;
}

void set_last_point(TimeSeries* series, double value) {
  // Changes only the last point of the first row. A missing or empty series is left alone, so no
  // slack is created where there was none.
  if (series != nullptr && series->point_count() > 0) series->set_first_row_value(series->point_count() - 1, value);
}

// Widens the last point of the band to the full range of the reservoir. These are the slack series
// that reservoir_volume_schedule_rows reads, so the change takes effect when its rows are built
// afterwards.
void open_schedule_band(tarq_reservoir& reservoir) {
  set_last_point(reservoir.upper_slack.get(), reservoir.max_vol);
  set_last_point(reservoir.lower_slack.get(), reservoir_min_volume(reservoir));
}

}  // namespace

void reservoir_min_volume_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  const double floor = reservoir_volume_from_level(reservoir, reservoir.lrl, true);
  double lower = 0.0;
  double upper = 0.0;
  reservoir_volume_limits(reservoir, t, s, lower, upper);
  // lower starts from this same floor volume, so a row is written only where a minimum series
  // raises it by more than the tolerance.
  if (lower <= floor + kLimitTolerance) return;
  LpBuilder lp(system);
  // The +1.0 lets the penalty column make up a shortfall: with a limit of 30 and a storage of 25
  // it has to be 5. The limit can thus be broken at a cost without making the program infeasible.
  penalised_limit(lp, reservoir, t, s, lp_row::kRsvMinVolume, lp_col::kReservoirMinVolPenalty, 'G', lower, 1.0);
}

void reservoir_max_volume_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  // Starts from infinity and not from max_vol as reservoir_volume_limits does, so only the two
  // limit series count here.
  double limit = kLpInfinity;
  if (auto v = lp_given_value(reservoir.max_vol_constr.get(), t, s, reservoir.max_vol_constr_flag.get())) limit = *v;
  if (auto h = lp_given_value(reservoir.max_head_constr.get(), t, s, reservoir.max_head_constr_flag.get())) {
    limit = std::min(limit, reservoir_volume_from_level(reservoir, *h, true));
  }
  // A limit at or above the crest is normally dropped. With an overflow outlet the row is written
  // whatever the limit, even when no series is in force and it is still kLpInfinity.
  if (limit >= crest_volume(reservoir) - kLimitTolerance && !reservoir_has_overflow_outlet(reservoir)) return;
  LpBuilder lp(system);
  penalised_limit(lp, reservoir, t, s, lp_row::kRsvMaxVolume, lp_col::kReservoirMaxVolPenalty, 'L', limit, -1.0);
}

void reservoir_volume_schedule_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  LpBuilder lp(system);
  // The storage of step t is held against point t + 1 of the series. The flag, the schedule and
  // both slacks are read at that same point, and the four must shift together.
  const int mode = static_cast<int>(lp_value_or(reservoir.schedule_flag.get(), t + 1, s, 0.0));
  if (!schedule_acts_at(mode, t, lp.step_count())) return;
  const std::optional<double> schedule = lp_given_value(reservoir.schedule.get(), t + 1, s);
  if (!schedule) return;
  const int r = reservoir.reservoir_index;
  const int storage = reservoir_storage_column(lp, reservoir, t, s);
  const bool has_upper = reservoir.upper_slack != nullptr;
  const bool has_lower = reservoir.lower_slack != nullptr;
  // The test is on whether the series exist, not on their values at this step. Without either, the
  // storage must equal the schedule exactly.
  if (!has_upper && !has_lower) {
    reservoir_row(lp, lp.add(lp_row::kRsvVolumeSchedule, t, s, r), 'E', *schedule, storage);
    return;
  }
  // A slack without a value at this point falls back to the schedule itself, which closes the band
  // on that side.
  const double up = lp_value_or(reservoir.upper_slack.get(), t + 1, s, *schedule);
  const double lo = lp_value_or(reservoir.lower_slack.get(), t + 1, s, *schedule);
  double top = up;
  // The cap at up keeps the two rows from contradicting each other. With up 60 and lo 40 the band
  // is 40 to 60; with lo 70 it shrinks to exactly 60.
  double bottom = std::min(up, lo);
  if (!has_upper) {
    // With only a lower slack the schedule is the top, raised to lo where lo is higher. For a
    // schedule of 50, lo 40 gives 40 to 50 and lo 55 gives exactly 55.
    top = std::max(*schedule, lo);
    bottom = lo;
  } else if (!has_lower) {
    // With only an upper slack the schedule is the bottom, lowered to up where up is lower. For a
    // schedule of 50, up 60 gives 50 to 60 and up 45 gives exactly 45.
    bottom = std::min(up, *schedule);
  }
  // Both rows have the same kind and differ by the direction index. They have no penalty column,
  // so unlike the volume limits the band cannot be bought off.
  reservoir_row(lp, lp.add(lp_row::kRsvVolumeScheduleSlack, t, s, r, kLpUp), 'L', top, storage);
  reservoir_row(lp, lp.add(lp_row::kRsvVolumeScheduleSlack, t, s, r, kLpDown), 'G', bottom, storage);
}

void reservoir_tactical_max_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  tactical_limit_rows(system, reservoir, t, s, true);
}

void reservoir_tactical_min_rows(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  tactical_limit_rows(system, reservoir, t, s, false);
}

int TARQ_reset_reservoir_slack_end(tarq_sys& system, std::string_view name) {
  // An empty name means all reservoirs of the system and is not an error.
  if (name.empty()) {
    for (tarq_reservoir& reservoir : reservoirs_of(&system)) open_schedule_band(reservoir);
    return 0;
  }
  // A string_view need not end in a null character, so a copy supplies the C string for the lookup
  // and the message.
  const std::string wanted(name);
  ObjectRecord* record = TARQ_find_object(&system, wanted.c_str(), HKW_RESERVOIR);
  if (record == nullptr) {
    // An unknown name changes no reservoir. It is reported as a warning in three ways: the
    // message, the severity code and the return value.
    TARQ_mess_set_mess(&system, kMessageInvalidName, TARQ_keyword_text(HKW_RESERVOIR, KEYWORD_OBJECT_KINDS),
                       wanted.c_str());
    TARQ_set_sever_code(&system, kMessageKindWarning);
    return kMessageKindWarning;
  }
  open_schedule_band(reservoir_of_record(record));
  return 0;
}
