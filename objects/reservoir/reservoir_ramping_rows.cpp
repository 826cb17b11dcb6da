#include "objects/reservoir/reservoir_ramping_rows.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyt.h"
#include "lp/lp_build.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr int kRampingOff = -1;
constexpr double kSlopeShare = 0.001;     // of max_vol, over which level slopes are taken
constexpr double kLevelStepMetres = 0.01;  // a window that allows no change of level allows this

using ReservoirSeries = std::unique_ptr<TimeSeries> tarq_reservoir::*;

struct RampedQuantity {
  LpRowKind<4> row;
  LpColumnKind<4> penalty;
  ReservoirSeries up;
  ReservoirSeries up_flag;
  ReservoirSeries down;
  ReservoirSeries down_flag;
  double tarq_global_settings::*cost;
  int tarq_global_settings::*switch_flag;
  bool level;
};

constexpr RampedQuantity kVolume{lp_row::kVolumeRamping,
                                 lp_col::kReservoirVolumeRampingPenaltyVar,
                                 &tarq_reservoir::volume_ramping_up,
                                 &tarq_reservoir::volume_ramping_up_flag,
                                 &tarq_reservoir::volume_ramping_down,
                                 &tarq_reservoir::volume_ramping_down_flag,
                                 &tarq_global_settings::volume_ramp_penalty_cost,
                                 &tarq_global_settings::volume_ramp_penalty_flag,
                                 false};

constexpr RampedQuantity kLevel{lp_row::kLevelRamping,
                                lp_col::kReservoirLevelRampingPenaltyVar,
                                &tarq_reservoir::level_ramping_up,
                                &tarq_reservoir::level_ramping_up_flag,
                                &tarq_reservoir::level_ramping_down,
                                &tarq_reservoir::level_ramping_down_flag,
                                &tarq_global_settings::level_ramp_penalty_cost,
                                &tarq_global_settings::level_ramp_penalty_flag,
                                true};

double previous_storage(const tarq_reservoir& reservoir, int t, int s) {
  return lp_value_or(reservoir.storage.get(), t, s, 0.0);
}

// The level per Mm3 around the previous solution's volume: upwards, or
// downwards (upwards where that would go below empty).
double level_slope(const tarq_reservoir& reservoir, int t, int s, bool up) {
  const double reference = previous_storage(reservoir, t, s);
  const double level = reservoir_level_from_volume(reservoir, reference);
  const double step = kSlopeShare * reservoir.max_vol;
  double other = up ? reference + step : reference - step;
  if (other < 0.0) other = reference + step;
  return (reservoir_level_from_volume(reservoir, other) - level) / (other - reference);
}

int sequential_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s, const RampedQuantity& q) {
  if (system == nullptr || reservoir == nullptr || system->settings->ramp_code == kRampingOff) return 5;
  const tarq_global_settings& settings = *system->settings;
  if (settings.*q.switch_flag == 0) return 0;
  LpBuilder lp(*system);
  const int r = reservoir->reservoir_index;
  const double hours = lp.step_hours(t);
  for (const bool up : {true, false}) {
    const ReservoirSeries limit_series = up ? q.up : q.down;
    const ReservoirSeries flag_series = up ? q.up_flag : q.down_flag;
    const std::optional<double> limit =
        lp_given_value((reservoir->*limit_series).get(), t, s, (reservoir->*flag_series).get());
    if (!limit) continue;
    const double slope = q.level ? level_slope(*reservoir, t, s, up) : 1.0;
    const double allowed = *limit * hours * settings.ramp_scale_factor;
    const int row = lp.add(q.row, t, s, r, up ? kLpUp : kLpDown);
    lp.set_sense(row, up ? 'L' : 'G');
    lp.set_rhs(row, up ? allowed : -allowed);
    lp.add_element(row, reservoir_storage_column(lp, *reservoir, t, s), slope);
    if (t > 0) {
      lp.add_element(row, reservoir_storage_column(lp, *reservoir, t - 1, s), -slope);
    } else {
      lp.add_to_rhs(row, slope * reservoir_start_volume(*reservoir));
    }
    const int penalty = lp.add(q.penalty, t, s, r, up ? kLpUp : kLpDown);
    reservoir_cost_column(lp, penalty, settings.*q.cost);
    lp.add_element(row, penalty, up ? -1.0 : 1.0);
  }
  return 0;
}

// A window's limit as a change of volume and the cost of a Mm3 beyond it.
struct WindowLimit {
  double volume;
  double cost;
};

// A level limit Y from the level of the previous solution's volume at the
// window's start, cut at the reservoir's highest (lowest) level. Where the
// cut leaves no room the window allows 0.01 m from just below (above) the
// limit, so that the limit has a volume and its cost a finite slope.
WindowLimit level_window(const tarq_reservoir& reservoir, const tarq_global_settings& settings, double limit,
                         int start, int s, bool up) {
  double reference = previous_storage(reservoir, start, s);
  double from = reservoir_level_from_volume(reservoir, reference);
  const double to = up ? std::min(reservoir_max_level(reservoir), from + limit)
                       : std::max(reservoir_min_level(reservoir), from - limit);
  if (to == from) {
    from += up ? -kLevelStepMetres : kLevelStepMetres;
    reference = reservoir_volume_from_level(reservoir, from, false);
  }
  const double target = reservoir_volume_from_level(reservoir, to, false);
  const double volume = up ? target - reference : reference - target;
  const double metres = up ? to - from : from - to;
  return {volume, metres / volume * settings.level_ramp_penalty_cost};
}

// Whole minutes from the start of the horizon to the start of step T.
long minutes_before(const LpBuilder& lp, int start) {
  double hours = 0.0;
  for (int i = 0; i < start; ++i) hours += lp.step_hours(i);
  return static_cast<long>(hours * 60.0 + 1e-9);
}

// The step after the last of a window that ends `minutes` after the
// horizon's start: the step count beyond the horizon.
int window_end(const tarq_sys& system, const LpBuilder& lp, double minutes) {
  TimeStepSpan span;
  TARQ_find_time_step(&span, &system, minutes / 60.0);
  return span.index < 0 ? lp.step_count() : span.index;
}

}  // namespace

int TARQ_reservoir_volume_ramping_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s) {
  return sequential_rows(system, reservoir, t, s, kVolume);
}

int TARQ_reservoir_level_ramping_rows(tarq_sys* system, const tarq_reservoir* reservoir, int t, int s) {
  return sequential_rows(system, reservoir, t, s, kLevel);
}

void TARQ_reservoir_nonseq_ramping_rows(tarq_sys* system, const tarq_reservoir* reservoir, int s, const XYT& limits,
                                        bool up, bool nonsequential, bool level) {
  if (system == nullptr || reservoir == nullptr) return;
  const tarq_global_settings& settings = *system->settings;
  LpBuilder lp(*system);
  const LpRowKind<7> row_kind = nonsequential ? lp_row::kRsvNonseqVolumeRamping : lp_row::kRsvAmplitudeVolumeRamping;
  const LpColumnKind<7> penalty_kind =
      nonsequential ? lp_col::kReservoirNonSequentialVolumeRampingPenaltyVar : lp_col::kReservoirAmplitudeVolumeRampingPenaltyVar;
  const int r = reservoir->reservoir_index;
  const int direction = up ? kLpUp : kLpDown;
  for (int k = 0; k < limits.size(); ++k) {
    const int start = std::max(limits.time_index_at(k), 0);
    const long before = minutes_before(lp, start);
    const XY& curve = limits.curve_at(k);
    for (int j = 0; j < curve.point_count(); ++j) {
      const double duration = curve.x()[static_cast<std::size_t>(j)];
      const double limit = curve.y()[static_cast<std::size_t>(j)];
      const WindowLimit window = level ? level_window(*reservoir, settings, limit, start, s, up)
                                       : WindowLimit{limit, settings.volume_ramp_penalty_cost};
      const int end = window_end(*system, lp, static_cast<double>(before) + duration);
      // The volume at the end of step i against the volume at the start of
      // step T; a window ending inside step T compares nothing.
      const int first = nonsequential ? end - 1 : start;
      for (int i = std::max(first, start); i <= end - 1; ++i) {
        const int whole_minutes = static_cast<int>(duration);
        const int row = lp.add(row_kind, j, i, s, whole_minutes, start, r, direction);
        lp.set_sense(row, up ? 'L' : 'G');
        lp.set_rhs(row, up ? window.volume : -window.volume);
        const int penalty = lp.add(penalty_kind, j, i, s, whole_minutes, start, r, direction);
        reservoir_cost_column(lp, penalty, window.cost);
        lp.add_element(row, penalty, up ? -1.0 : 1.0);
        if (start >= 1) {
          lp.add_element(row, reservoir_storage_column(lp, *reservoir, start - 1, s), -1.0);
        } else {
          lp.add_to_rhs(row, reservoir_start_volume(*reservoir));
        }
        lp.add_element(row, reservoir_storage_column(lp, *reservoir, i, s), 1.0);
      }
    }
  }
}
