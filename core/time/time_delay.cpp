#include "core/time/time_delay.h"

#include <algorithm>
#include <cmath>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_delay_factor.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"

namespace {

int32_t step_count_of(const TimeResolution& axis) {
  return std::min(axis.step_count, static_cast<int32_t>(axis.step_lengths.size()));
}

}  // namespace

int32_t TARQ_time_delay_distribution(const tarq_sys* system, int32_t k, int32_t delay, const XY* shape,
                                     std::vector<double>& shares) {
  static const TimeResolution no_axis;
  const TimeResolution& axis = system != nullptr && system->time_resolution ? *system->time_resolution : no_axis;
  const int32_t steps = step_count_of(axis);

  // Without a shape everything arrives at once.
  static const XY at_once(std::vector<double>{0.0}, std::vector<double>{1.0}, -1, -1);
  const XY& curve = shape != nullptr && !shape->empty() ? *shape : at_once;
  const int32_t points = curve.point_count();

  const double delay_units = delay * TARQ_time_delay_factor(system, k);
  const auto whole_delay = static_cast<int64_t>(delay_units);
  const double raw_slot = points >= 2 ? curve.x()[1] : axis.basic_interval;
  if (!(raw_slot >= 1.0)) {
    const int64_t shown = raw_slot > -1e9 ? static_cast<int64_t>(raw_slot) : 0;  // NaN and huge negatives show 0
    throw TarqCoreException("Time delay cannot be distributed with a slot length of {:d} time units", shown);
  }
  // Slots longer than any horizon all land past its end; the bound keeps the
  // arrival times within range.
  const auto slot = static_cast<int64_t>(std::min(raw_slot, 2147483647.0));
  const int64_t step_length = k >= 0 && k < steps ? axis.step_lengths[k] : 0;
  // A step shorter than a slot still releases its water, in one slot.
  const int64_t slots = std::max<int64_t>(step_length / slot, 1);
  const auto first_slot = static_cast<int64_t>(delay_units / slot);

  // Ends of the steps from k on, measured from the start of step k.
  std::vector<int64_t> ends;
  for (int64_t end = 0, j = k; k >= 0 && j < steps; ++j) ends.push_back(end += axis.step_lengths[j]);
  const auto exists = [&](int64_t i) { return k >= 0 && k + i < steps; };

  // The arrival step: the first step whose end lies beyond the delay.
  int32_t w = 0;
  int32_t count = 1;
  if (k >= 0 && k < steps) {
    while (w < static_cast<int32_t>(ends.size()) && ends[w] <= whole_delay) ++w;
    if (w < static_cast<int32_t>(ends.size())) {
      // The last slot's last shape point arrives at `window`; the shares
      // reach up to the step that holds it (or past the horizon).
      const int64_t window = whole_delay + slot * (slots + points - 2);
      int32_t last = w;
      while (last < static_cast<int32_t>(ends.size()) && ends[last] <= window) ++last;
      count = last - w + 1;
    }
  }

  shares.assign(count, 0.0);
  for (int64_t s = first_slot; s < first_slot + slots; ++s) {
    int64_t i = w;
    for (int32_t p = 0; p < points; ++p) {
      const int64_t arrival = (s + p) * slot;
      while (exists(i) && arrival >= ends[i]) ++i;
      const auto entry = static_cast<std::size_t>(std::clamp<int64_t>(i - w, 0, count - 1));
      shares[entry] += curve.y()[p] / static_cast<double>(slots);
    }
  }
  return w;
}

void TARQ_add_delayed_flow(const tarq_sys* system, TimeSeries* target, const TimeResolution& axis, int32_t i,
                           int32_t s, int32_t w, double x, int32_t share_count, const double* shares) {
  if (target == nullptr) return;
  const int32_t steps = step_count_of(axis);
  // Steps beyond the horizon count as 1 unit long.
  const auto length = [&](int64_t j) -> int64_t { return j >= 0 && j < steps ? axis.step_lengths[j] : 1; };
  int64_t offset = 0;
  for (int64_t j = 0; j < static_cast<int64_t>(i) + w; ++j) offset += length(j);
  const double volume = x * step_hours(axis.time_unit, length(i)) * 3600 * 1e-6;
  for (int32_t m = 0; m < share_count; ++m) {
    const int64_t j = static_cast<int64_t>(i) + w + m;
    const double flow = volume * shares[m] * 1e6 / (step_hours(axis.time_unit, length(j)) * 3600);
    const int32_t position = TARQ_step_starting_at_offset(system, static_cast<int32_t>(offset));
    if (position >= 0 && position < target->point_count()) target->add_to_value(position, s, flow);
    offset += length(j);
  }
}

void TARQ_add_delayed_series(const tarq_sys* system, const TimeSeries* source, TimeSeries* target,
                             const TimeResolution& axis, int32_t s, int32_t delay, const XY* shape) {
  std::vector<double> shares;
  for (int32_t i = 0; i < step_count_of(axis); ++i) {
    const double x = get_series_value_raw(source, i, s);
    const int32_t w = TARQ_time_delay_distribution(system, i, delay, shape, shares);
    TARQ_add_delayed_flow(system, target, axis, i, s, w, x, static_cast<int32_t>(shares.size()), shares.data());
  }
}
