// Overflow, flood and peak volume costs of reservoirs in the program.
#include "objects/reservoir/reservoir_overflow_lp.h"

#include <algorithm>

#include "core/connections/object_tables.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/xy.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "records/object_ranges.h"
#include "records/reservoir/reservoir.h"

namespace {

constexpr double kTopOverLastLevel = 1.5;

struct OverflowRange {
  double crest;  // where spilling starts
  double top;    // the largest volume the storage may reach
};

// In flow-description mode the curve must have at least one point, which overflow_rows checks.
// Volumes of 10 at the first level and 12 at the last give a crest of 10 and a top of 18.
OverflowRange overflow_range(const tarq_reservoir& reservoir, bool flow_description_mode) {
  if (flow_description_mode) {
    const XY& flow = *reservoir.flow_descr;
    return {reservoir_volume_from_level(reservoir, flow.x().front(), true),
            kTopOverLastLevel * reservoir_volume_from_level(reservoir, flow.x().back(), true)};
  }
  return {reservoir.max_vol, reservoir_max_volume(reservoir)};
}

// A segment column of width `width` and cost `cost` taken out of `sum_row`.
void segment(LpBuilder& lp, int column, int sum_row, double width, double cost) {
  lp.set_column(column, cost, width, 0.0);
  // The total stands in the sum row at +1, so with each segment at -1 and a right-hand side of 0
  // the total equals the sum of its segments.
  lp.add_element(sum_row, column, -1.0);
}

void peak_volume_lp(LpBuilder& lp, const tarq_reservoir& reservoir, int s) {
  const int r = reservoir.reservoir_index;
  const XY& curve = *reservoir.peak_volume_cost_curve;
  const auto& x = curve.x();
  const auto& y = curve.y();
  const int peak = lp.find_or_add(lp_col::kPeakVolume, s, r);
  reservoir_cost_column(lp, peak, 0.0);
  const int sum = lp.add(lp_row::kRsvPeakVolumeSum, s, r);
  reservoir_row(lp, sum, 'E', 0.0, peak);
  const int last = curve.point_count() - 1;
  for (int i = 0; i <= last; ++i) {
    // Each segment spans the gap to the next point at the cost of its own point. For x 0, 20, 30
    // and y 0, 1, 4 the widths are 20, 10 and unbounded, so a peak of 35 costs 0 + 10 + 20 = 30.
    const double width = i < last ? x[i + 1] - x[i] : kLpInfinity;
    segment(lp, lp.find_or_add(lp_col::kPeakVolumeSegment, s, r, i), sum, width, y[i]);
  }
  // The peak is at least the storage of each step. Nothing but the cost of its segments pulls it
  // down to the highest one.
  for (int t = 0; t < lp.step_count(); ++t) {
    reservoir_row(lp, lp.add(lp_row::kRsvPeakVolumeLb, t, s, r), 'G', 0.0, peak,
                  reservoir_storage_column(lp, reservoir, t, s), -1.0);
  }
}

}  // namespace

bool reservoir_overflow_is_binary(const tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  // Absent settings count as -1, which leaves the choice to the reservoir's own flag; a flag
  // without a value at the step leaves the column continuous.
  const int universal = system.settings != nullptr ? system.settings->universal_overflow_mip : -1;
  if (universal != -1) return universal == 1;
  const auto flag = lp_given_value(reservoir.overflow_mip_flag.get(), t, s);
  return flag && *flag == 1.0;
}

void reservoir_overflow_lp(tarq_sys& system, const tarq_reservoir& reservoir, bool flow_description_mode, int t,
                           int s) {
  LpBuilder lp(system);
  const int r = reservoir.reservoir_index;
  const OverflowRange range = overflow_range(reservoir, flow_description_mode);
  // A top below the crest would give a negative width; the clamp makes it 0, which fixes the
  // overflow column at 0.
  const double d = std::max(0.0, range.top - range.crest);
  const int over = lp.find_or_add(lp_col::kVolumeOverLimit, t, s, r);
  reservoir_cost_column(lp, over, 0.0, d);
  const int on_off = lp.find_or_add(lp_col::kReservoirSpillOnOff, t, s, r);
  reservoir_cost_column(lp, on_off, 0.0, 1.0);
  if (reservoir_overflow_is_binary(system, reservoir, t, s)) lp.set_binary(on_off);
  const int storage = reservoir_storage_column(lp, reservoir, t, s);
  lp.set_ub(storage, range.top);

  // Take crest 10 and top 15. With on_off at 1 and storage 12, the first two rows hold the
  // overflow at exactly 2 and the third allows up to 5. With on_off at 0 the third row forces the
  // overflow to 0, and the first then keeps the storage at 10 or below. A continuous on_off is
  // looser: at 0.5 the same storage admits an overflow from 2 to 2.5.
  reservoir_row(lp, lp.add(lp_row::kRsvSpillVolumeLb, t, s, r), 'G', -range.crest, over, storage, -1.0);
  const int upper = lp.add(lp_row::kRsvSpillVolumeUb, t, s, r);
  reservoir_row(lp, upper, 'L', 0.0, over, storage, -1.0);
  lp.add_element(upper, on_off, range.crest);
  reservoir_row(lp, lp.add(lp_row::kRsvVolumeOverLimitMax, t, s, r), 'L', 0.0, over, on_off, -d);
}

void reservoir_flood_volume_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s) {
  LpBuilder lp(system);
  const int r = reservoir.reservoir_index;
  const XY& curve = *reservoir.flood_volume_cost_curve;
  const auto& x = curve.x();
  const auto& y = curve.y();
  const int storage = reservoir_storage_column(lp, reservoir, t, s);
  const double top = lp.get_ub(storage);
  const int sum = lp.add(lp_row::kRsvSumVolume, t, s, r);
  reservoir_row(lp, sum, 'E', 0.0, storage);
  const int m = curve.point_count();
  double end = 0.0;
  int i = 0;
  for (; i <= m - 2; ++i) {
    const double start = end;
    // Segments are cut off at the storage bound. For x 0, 10, 20 and a bound of 15 the widths are
    // 10 and 5, and the loop stops there.
    end = std::min(top, x[i + 1]);
    segment(lp, lp.find_or_add(lp_col::kVolumeSegment, t, s, r, i), sum, end - start, y[i]);
    if (end >= top) break;
  }
  // The last point's cost covers what lies above the curve: with x 0, 10, 20 and a bound of 25, a
  // final segment of 5. A curve of one point skips the loop and gets a single segment up to the
  // bound.
  if (end < top && m > 0) {
    segment(lp, lp.find_or_add(lp_col::kVolumeSegment, t, s, r, m - 1), sum, top - end, y[m - 1]);
  }
}

void TARQ_reservoir_peak_volume_lp(tarq_sys& system, int s) {
  LpBuilder lp(system);
  for (const tarq_reservoir& reservoir : reservoirs_of(&system)) {
    // An empty curve has to be skipped: without segments the sum row would hold the peak, and
    // through it the storage of each step, at 0.
    if (reservoir.peak_volume_cost_curve != nullptr && !reservoir.peak_volume_cost_curve->empty()) {
      peak_volume_lp(lp, reservoir, s);
    }
  }
}
