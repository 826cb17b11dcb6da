// Penalty costs of plants and discharge costs of generators.
#include "objects/plant/plant_costs.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

using PlantSeries = std::unique_ptr<TimeSeries> tarq_plant::*;
using Setting = double tarq_global_settings::*;

// One penalty cost: the plant's series and flag, the global fallback and
// whether it counts per hour of the step.
struct PenaltyCost {
  // Pointers to members let one function read the series of whichever kind is asked for, from
  // whichever plant.
  PlantSeries cost;
  PlantSeries flag;
  Setting fallback;
  // When true, the cost is multiplied by the length of the step in hours; only the two discharge
  // entries leave it off.
  bool per_hour;
};

// The values index kPenaltyCosts, so both must keep the same order; a kind inserted in one alone
// would shift every later cost to the wrong series.
enum PenaltyKind { kMinP, kMaxP, kMinQ, kMaxQ, kMinConsumption, kMaxConsumption, kMinUpflow, kMaxUpflow };

// clang-format off
constexpr std::array<PenaltyCost, 8> kPenaltyCosts{{
    {&tarq_plant::min_p_penalty_cost,           &tarq_plant::min_p_penalty_cost_flag,    &tarq_global_settings::plant_soft_p_penalty,                true},
    {&tarq_plant::max_p_penalty_cost,           &tarq_plant::max_p_penalty_cost_flag,    &tarq_global_settings::plant_soft_p_penalty,                true},
    {&tarq_plant::min_q_penalty_cost,           &tarq_plant::min_q_penalty_cost_flag,    &tarq_global_settings::plant_soft_q_penalty,                false},
    {&tarq_plant::max_q_penalty_cost,           &tarq_plant::max_q_penalty_cost_flag,    &tarq_global_settings::plant_soft_q_penalty,                false},
    {&tarq_plant::min_consumption_penalty_cost, &tarq_plant::min_consumption_penalty_flag, &tarq_global_settings::plant_soft_consumption_penalty_cost, true},
    {&tarq_plant::max_consumption_penalty_cost, &tarq_plant::max_consumption_penalty_flag, &tarq_global_settings::plant_soft_consumption_penalty_cost, true},
    {&tarq_plant::min_upflow_penalty_cost,      &tarq_plant::min_upflow_penalty_flag,    &tarq_global_settings::plant_soft_upflow_penalty_cost,      true},
    {&tarq_plant::max_upflow_penalty_cost,      &tarq_plant::max_upflow_penalty_flag,    &tarq_global_settings::plant_soft_upflow_penalty_cost,      true},
}};
// clang-format on

// Hours of step t of the model, for every time unit of the axis.
double hours_of_step(const tarq_sys* sys, int t) {
  // Without an axis, or for a step outside it, the length is 0 hours, which also makes a per-hour
  // cost 0. Costs not counted per hour are unaffected.
  const TimeResolution* axis = sys->time_resolution.get();
  if (axis == nullptr || t < 0 || t >= axis->step_count) return 0.0;
  return step_hours(axis->time_unit, axis->step_lengths[static_cast<size_t>(t)]);
}

// Chooses between the plant's own value and the global setting first and scales by the step's
// hours second, so both sources are read in the same unit. With a cost of 20 per hour and a step
// of half an hour, the result is 10.
double penalty_cost(PenaltyKind kind, const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  const PenaltyCost& p = kPenaltyCosts[kind];
  const TimeSeries* series = (plant.*p.cost).get();
  // A step the series leaves without a value takes the global cost, as a
  // plant without the series does.
  const double own =
      TARQ_series_given_and_flag_on(series, (plant.*p.flag).get(), t, s) ? series->get_value(t, s) : kValueNotGiven;
  // The global settings are read only when the plant gives no value of its own, so they must be
  // present for that case.
  double cost = is_given(own) ? own : sys->settings.get()->*p.fallback;
  if (p.per_hour) cost *= hours_of_step(sys, t);
  // The clamp comes last and therefore covers both sources; a negative penalty would reward
  // breaking the limit.
  return std::max(0.0, cost);
}

}  // namespace

// This function and the seven after it differ only in the table entry they pick. They share one
// signature, which lets the limit rows hold them as plain function pointers.
double TARQ_plant_min_p_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  return penalty_cost(kMinP, plant, sys, t, s);
}
double TARQ_plant_max_p_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  return penalty_cost(kMaxP, plant, sys, t, s);
}
double TARQ_plant_min_q_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  return penalty_cost(kMinQ, plant, sys, t, s);
}
double TARQ_plant_max_q_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  return penalty_cost(kMaxQ, plant, sys, t, s);
}
double TARQ_plant_min_consumption_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  return penalty_cost(kMinConsumption, plant, sys, t, s);
}
double TARQ_plant_max_consumption_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  return penalty_cost(kMaxConsumption, plant, sys, t, s);
}
double TARQ_plant_min_upflow_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  return penalty_cost(kMinUpflow, plant, sys, t, s);
}
double TARQ_plant_max_upflow_penalty_cost(const tarq_plant& plant, const tarq_sys* sys, int t, int s) {
  return penalty_cost(kMaxUpflow, plant, sys, t, s);
}

// Walks the segments from 0 upwards and adds the part of x that falls in each. For points (10, 2)
// and (30, 5), x = 25 costs 2 * 10 + 5 * 15 = 95 with a marginal of 5; x = 40 stretches the last
// segment and costs 20 + 5 * 30 = 170. The x values must rise for the segments to join up.
double TARQ_generator_discharge_cost(const tarq_generator* generator, double* marginal, double x) {
  double segment_cost = 0.0;
  double cost = 0.0;
  if (generator != nullptr && generator->discharge_cost_curve != nullptr && !generator->discharge_cost_curve->empty()) {
    const std::vector<double>& xs = generator->discharge_cost_curve->x();
    const std::vector<double>& ys = generator->discharge_cost_curve->y();
    const size_t n = xs.size();
    double start = 0.0;
    for (size_t i = 0; i < n; ++i) {
      // The last segment of a curve of two or more points reaches to x.
      const double end = (i + 1 == n && n >= 2) ? std::max(xs[i], x) : xs[i];
      // The inner max drops segments that begin at or beyond x, whose length would otherwise be
      // negative.
      cost += ys[i] * std::max(0.0, std::min(x, end) - start);
      // Segments are open below and closed above, so x exactly on a point takes the cost of the
      // segment ending there: at x = 10 above, 2 and not 5. Beyond the end of a one-point curve no
      // segment holds x and the marginal stays 0.
      if (x > start && x <= end) segment_cost = ys[i];
      // A discharge of 0 or less lies in no segment; it reports the first segment's cost as
      // marginal, while the total stays 0.
      if (i == 0 && x <= start) segment_cost = ys[0];
      start = xs[i];
    }
  }
  if (marginal != nullptr) *marginal = segment_cost;
  return cost;
}
