// The level-volume relation of a reservoir and the volumes derived from it.
#include "objects/reservoir/reservoir_levels.h"

#include <algorithm>
#include <optional>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "records/reservoir/reservoir.h"

namespace {

// Cap on the volume that a tactical maximum level turns into.
constexpr double kUnbounded = 1e20;

// Gives null both for a missing curve and for one without points, so callers need a single test.
const XY* curve_with_points(const std::unique_ptr<XY>& curve) {
  return curve != nullptr && !curve->empty() ? curve.get() : nullptr;
}

// Index k of the segment (k, k+1) of `values` (ascending) that holds v: the
// first whose upper value lies above v (or at or above it when `inclusive`),
// the last segment beyond the end. Needs two values.
int segment_holding(const std::vector<double>& values, double v, bool inclusive) {
  // The loop leaves out the last segment, which catches what lies beyond the end; a value below
  // the first lands in segment 0. For {0, 10, 20} and v = 10 the result is segment 1, or segment 0
  // when inclusive.
  const int last = static_cast<int>(values.size()) - 2;
  for (int k = 0; k < last; ++k) {
    if (inclusive ? values[k + 1] >= v : values[k + 1] > v) return k;
  }
  return last;
}

// The volume at a limit level given in the curve scale.
double volume_at_limit(const tarq_reservoir& reservoir, double level) {
  // Limit levels carry no elevation adjustment, so true keeps it from being subtracted.
  return reservoir_volume_from_level(reservoir, level, true);
}

// The levels of `vol_head`; a curve without points has no first or last
// level.
const std::vector<double>& curve_levels(const tarq_reservoir& reservoir) {
  if (reservoir.vol_head->empty()) {
    throw TarqCoreException("The vol_head of reservoir {:s} has no points", reservoir.name);
  }
  return reservoir.vol_head->y();
}

}  // namespace

double reservoir_adjustment(const tarq_reservoir& reservoir) {
  const TimeSeries* series = reservoir.elevation_adjustment.get();
  // Both counts are tested because reading the first value needs a row and a point in it.
  if (series == nullptr || series->point_count() == 0 || series->scenario_count() == 0) return 0.0;
  return series->first_row_value(0);
}

double reservoir_level_from_volume(const tarq_reservoir& reservoir, double v) {
  const double adj = reservoir_adjustment(reservoir);
  // Tested before the curve is used, so a negative volume gives the level at lrl and not an
  // extension of the first segment.
  if (v < 0.0) return reservoir.lrl + adj;
  if (reservoir.vol_head != nullptr) return reservoir.vol_head->y_at(true, v) + adj;
  if (reservoir.max_vol <= 0.0) return reservoir.lrl + adj;
  // With lrl 100, hrl 110 and max_vol 50, a volume of 20 gives 100 + 10 * 20 / 50 = 104, plus the
  // adjustment.
  return reservoir.lrl + (reservoir.hrl - reservoir.lrl) * v / reservoir.max_vol + adj;
}

double reservoir_volume_from_level(const tarq_reservoir& reservoir, double h, bool curve_scale) {
  if (!curve_scale) h -= reservoir_adjustment(reservoir);
  if (reservoir.vol_head != nullptr) return std::max(0.0, reservoir.vol_head->x_at(true, h));
  if (reservoir.hrl == reservoir.lrl) return 0.0;
  // Not raised to 0 as the curve result is: with lrl 100, hrl 110 and max_vol 50, level 98 gives
  // -10. Callers that need a volume of at least 0 must clip it themselves.
  return reservoir.max_vol * (h - reservoir.lrl) / (reservoir.hrl - reservoir.lrl);
}

double reservoir_volume_between_levels(const tarq_reservoir& reservoir, double from, double to) {
  const double adj = reservoir_adjustment(reservoir);
  // The curve is in the curve scale, so the adjustment comes off both levels before the lookup. On
  // the straight line below it cancels out in the difference, which is why it does not appear
  // there.
  if (const XY* curve = reservoir.vol_head.get()) return curve->x_at(true, to - adj) - curve->x_at(true, from - adj);
  if (reservoir.hrl == reservoir.lrl) return 0.0;
  return reservoir.max_vol * (to - from) / (reservoir.hrl - reservoir.lrl);
}

double reservoir_level_slope(const tarq_reservoir& reservoir, double v) {
  const XY* curve = reservoir.vol_head.get();
  if (curve != nullptr && curve->point_count() >= 2) {
    const auto& x = curve->x();
    const auto& y = curve->y();
    // At a breakpoint this takes the segment above it. For volumes {0, 10, 30} and levels {100,
    // 105, 110}, v = 10 gives 5 / 20 = 0.25, while v = 9 gives 0.5. The volumes must differ from
    // point to point, as their difference is the divisor.
    const int k = segment_holding(x, v, false);
    return (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
  }
  if (reservoir.max_vol <= 0.0) return 0.0;
  return (reservoir.hrl - reservoir.lrl) / reservoir.max_vol;
}

double reservoir_surface_area(const tarq_reservoir& reservoir, double h, bool curve_scale) {
  if (!curve_scale) h -= reservoir_adjustment(reservoir);
  // A head_area without points counts as absent and the area is then derived from vol_head.
  if (const XY* area = curve_with_points(reservoir.head_area)) return area->y_at(false, h);
  const XY* curve = reservoir.vol_head.get();
  if (curve == nullptr || curve->point_count() < 2) return 0.0;
  const auto& x = curve->x();
  const auto& y = curve->y();
  // Inclusive, so a level on a breakpoint takes the segment below it, the other way round from
  // reservoir_level_slope. For volumes {0, 10, 30} and levels {100, 105, 110}, h = 105 gives 10 /
  // 5 = 2. One Mm3 per metre is one km2, so no factor is needed.
  const int k = segment_holding(y, h, true);
  return (x[k + 1] - x[k]) / (y[k + 1] - y[k]);
}

double reservoir_lrl(const tarq_reservoir& reservoir) { return reservoir.lrl + reservoir_adjustment(reservoir); }
double reservoir_hrl(const tarq_reservoir& reservoir) { return reservoir.hrl + reservoir_adjustment(reservoir); }

double reservoir_min_level(const tarq_reservoir& reservoir) {
  // Only a missing curve falls back to lrl. A curve that exists without points goes on to
  // curve_levels, which throws, whereas the volume functions below treat it as absent.
  if (reservoir.vol_head == nullptr) return reservoir_lrl(reservoir);
  return curve_levels(reservoir).front() + reservoir_adjustment(reservoir);
}

double reservoir_max_level(const tarq_reservoir& reservoir) {
  if (reservoir.vol_head == nullptr) return reservoir_hrl(reservoir);
  return curve_levels(reservoir).back() + reservoir_adjustment(reservoir);
}

double reservoir_min_volume(const tarq_reservoir& reservoir) {
  const XY* curve = curve_with_points(reservoir.vol_head);
  return curve != nullptr ? curve->x().front() : 0.0;
}

double reservoir_max_volume(const tarq_reservoir& reservoir) {
  const XY* curve = curve_with_points(reservoir.vol_head);
  return curve != nullptr ? curve->x().back() : reservoir.max_vol;
}

bool reservoir_start_level_given(const tarq_reservoir& reservoir) {
  // Both 0 and the not-given marker mean no level, so a start at exactly level 0 cannot be
  // expressed through start_head.
  return reservoir.start_head != 0.0 && reservoir.start_head != kValueNotGiven;
}

double reservoir_start_volume(const tarq_reservoir& reservoir) {
  const double volume = reservoir.start_vol;
  const bool level_given = reservoir_start_level_given(reservoir);
  // A volume given as no number (NaN, stored as not given) starts nothing.
  if (volume > 0.0 && is_given(volume) && (!level_given || reservoir.prefer_start_volume)) return volume;
  // Also reached when the start volume is preferred but is not positive or not given, so the
  // preference alone does not discard a given level.
  if (level_given) return reservoir_volume_from_level(reservoir, reservoir.start_head, true);
  return 0.0;
}

double reservoir_start_level(const tarq_reservoir& reservoir) {
  // Goes through the volume even when start_head was given, so the result agrees with the start
  // volume and carries the adjustment. With neither given it is the level at volume 0.
  return reservoir_level_from_volume(reservoir, reservoir_start_volume(reservoir));
}

void reservoir_volume_limits(const tarq_reservoir& reservoir, int t, int s, double& lower, double& upper) {
  // The limits can only tighten from here: lower rises, upper falls. With 5 at lrl, a minimum
  // volume of 8 and a minimum level worth 12, lower ends at 12. Nothing checks that lower stays
  // below upper, so conflicting series can cross.
  lower = volume_at_limit(reservoir, reservoir.lrl);
  if (auto v = lp_given_value(reservoir.min_vol_constr.get(), t, s, reservoir.min_vol_constr_flag.get())) {
    lower = std::max(lower, *v);
  }
  if (auto h = lp_given_value(reservoir.min_head_constr.get(), t, s, reservoir.min_head_constr_flag.get())) {
    lower = std::max(lower, volume_at_limit(reservoir, *h));
  }
  // Starts from max_vol even with a curve, whose last volume is not consulted here.
  upper = reservoir.max_vol;
  if (auto v = lp_given_value(reservoir.max_vol_constr.get(), t, s, reservoir.max_vol_constr_flag.get())) {
    upper = std::min(upper, *v);
  }
  if (auto h = lp_given_value(reservoir.max_head_constr.get(), t, s, reservoir.max_head_constr_flag.get())) {
    upper = std::min(upper, volume_at_limit(reservoir, *h));
  }
}

bool reservoir_tactical_limit(const tarq_reservoir& reservoir, int t, int s, bool is_max, double& out) {
  // One flag series per side switches both the volume limit and the level limit.
  const TimeSeries* flags = is_max ? reservoir.tactical_limit_max_flag.get() : reservoir.tactical_limit_min_flag.get();
  const auto volume =
      lp_given_value(is_max ? reservoir.tactical_limit_max.get() : reservoir.tactical_limit_min.get(), t, s, flags);
  auto level = lp_given_value(
      is_max ? reservoir.tactical_level_limit_max.get() : reservoir.tactical_level_limit_min.get(), t, s, flags);
  std::optional<double> level_volume;
  if (level) {
    const double v = volume_at_limit(reservoir, *level);
    level_volume = is_max ? std::min(v, kUnbounded) : std::max(v, 0.0);
  }
  if (!volume && !level_volume) return false;
  // Tighter means the smaller for a maximum and the larger for a minimum: 40 and 35 give a maximum
  // of 35, while 10 and 12 give a minimum of 12.
  if (volume && level_volume) {
    out = is_max ? std::min(*volume, *level_volume) : std::max(*volume, *level_volume);
  } else {
    out = volume ? *volume : *level_volume;
  }
  return true;
}

void TARQ_reservoir_series_to_volume(tarq_sys& system, const tarq_reservoir& reservoir, TimeSeries* series) {
  // The unit test also makes a repeated call harmless: after the first conversion the unit is MM3
  // and the values are not converted twice.
  if (series == nullptr || (series->y_unit != unit::PERCENT && series->y_unit != unit::METER)) return;
  const bool percent = series->y_unit == unit::PERCENT;
  // A scenario count of 0 in the system still converts one row, and the series' own count keeps
  // the loop within its rows.
  const int rows =
      series->scenario_dependent() ? std::min(std::max(system.n_scenarios, 1), series->scenario_count()) : 1;
  for (int row = 0; row < rows; ++row) {
    for (double& value : series->scenario_values(row)) {
      // Not-given markers must survive unchanged, as scaling would turn them into ordinary
      // numbers.
      if (!is_given(value)) continue;
      // With max_vol 50, a value of 40 % becomes 20.
      value = percent ? value * reservoir.max_vol / 100.0 : volume_at_limit(reservoir, value);
    }
  }
  series->y_unit = unit::MM3;
}
