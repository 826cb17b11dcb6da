// Marginal curves of free generators and the greedy split of a discharge.
#include "objects/commitment/best_split.h"

#include <algorithm>
#include <cmath>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/curve_helpers.h"
#include "core/values/gravity.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/commitment/unit_turn_off.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_operating_point.h"
#include "objects/generator/unit_production.h"
#include "objects/plant/plant_costs.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr double kPowerPrice = 20.0;  // values the power a segment gives against its discharge cost
constexpr double kSplitDone = 1e-4;   // m3/s left over that ends the split

// Slopes of the values over the discharges, segment by segment (0 for a
// segment without width); the last point keeps its value.
void to_slopes(MarginalCurve& curve, double sign) {
  for (int i = 0; i < kMarginalSegments; ++i) {
    const double dq = curve.discharge[i + 1] - curve.discharge[i];
    curve.value[i] = dq > 0.0 ? sign * (curve.value[i + 1] - curve.value[i]) / dq : 0.0;
  }
}

// Every segment at least as costly as the one before.
void make_non_decreasing(MarginalCurve& curve) {
  for (int i = 1; i < kMarginalSegments; ++i) curve.value[i] = std::max(curve.value[i], curve.value[i - 1]);
}

// The points (Q, -value) on their upper concave hull, the others moved onto
// its chords; the slopes of the hull, negated, are the marginal values.
void to_hull_slopes(MarginalCurve& curve) {
  std::array<double, kMarginalSegments + 1> x = curve.discharge;
  for (double& v : curve.value) v = -v;
  const std::vector<int32_t> hull = TARQ_concave_hull_indices(x.data(), curve.value.data(), kMarginalSegments + 1);
  TARQ_interpolate_between_hull_points(x.data(), curve.value.data(), hull.data(), static_cast<int32_t>(hull.size()));
  to_slopes(curve, -1.0);
}

bool is_free(const int* states, int number) {
  return states == nullptr ||
         (states[number - 1] != kCombinationProductionScheduled && states[number - 1] != kCombinationDischargeScheduled);
}

// The free unit to take the next segment: the least marginal value, where
// values within eps count as equal and then less discharge wins (the
// earlier unit on equal discharge); -1 when every free unit is full.
int next_unit(const BestSplit& split, const std::vector<int>& segment, const double* q, double eps) {
  int choice = -1;
  double choice_value = 0.0;
  for (size_t k = 0; k < split.free.size(); ++k) {
    const MarginalCurve& curve = split.curves[k];
    if (!split.free[k] || segment[k] >= kMarginalSegments || q[k] >= curve.discharge.back()) continue;
    const double value = curve.value[static_cast<size_t>(segment[k])];
    const bool wins = choice < 0 || value + eps < choice_value ||
                      (std::fabs(value - choice_value) <= eps && q[k] < q[static_cast<size_t>(choice)]);
    if (wins) {
      choice = static_cast<int>(k);
      choice_value = value;
    }
  }
  return choice;
}

// Fewer waters than the schedules and minima: the free units share what is
// left in proportion to their minima, and units that end at or below their
// turn-off limit stop. Without a positive target nothing changes.
void scale_down(const BestSplit& split, double target, double* q) {
  if (target <= 0.0) return;
  // Minima of 0 leave nothing to scale.
  const double factor = split.free_minimum > 0.0 ? (target - split.scheduled) / split.free_minimum : 0.0;
  for (size_t k = 0; k < split.free.size(); ++k) {
    if (split.free[k]) q[k] *= factor;
    if (q[k] <= split.turn_off[k]) q[k] = 0.0;
  }
}

}  // namespace

MarginalCurve TARQ_unit_marginal_curve(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, int g,
                                       double head) {
  TARQ_check_plant_unit(plant, kPointGenerator, g);
  tarq_generator* generator = plant.generators[static_cast<size_t>(g)];
  MarginalCurve curve;
  curve.generator = g;
  const double q_min = TARQ_generator_min_discharge_at_head(generator, system, t, s, true, head);
  const double q_max = TARQ_generator_max_discharge_at_head(generator, system, t, s, true, head);
  const double power_per_flow = kPowerPrice * head * TARQ_get_gravity() * 0.001;
  for (int i = 0; i <= kMarginalSegments; ++i) {
    const double q = q_min + i * (q_max - q_min) / kMarginalSegments;
    curve.discharge[static_cast<size_t>(i)] = q;
    curve.value[static_cast<size_t>(i)] =
        TARQ_generator_discharge_cost(generator, nullptr, q) -
        TARQ_generator_total_efficiency(generator, system, head, q) * power_per_flow * q;
  }
  if (system->settings->pq_upper_convex_flag == 0) {
    to_slopes(curve, 1.0);
    make_non_decreasing(curve);
  } else {
    to_hull_slopes(curve);
  }
  return curve;
}

BestSplit TARQ_prepare_best_split(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                  const UnitCombination& combination, const int* states, const double* schedules,
                                  const double* heads) {
  const auto n = static_cast<size_t>(combination.unit_count);
  BestSplit split;
  split.free.assign(n, false);
  split.start.assign(n, 0.0);
  split.curves.resize(n);
  split.turn_off.assign(n, 0.0);
  for (size_t k = 0; k < n; ++k) {
    const int number = combination.units[k];
    TARQ_check_plant_unit(plant, kPointGenerator, number - 1);
    tarq_generator* generator = plant.generators[static_cast<size_t>(number - 1)];
    split.turn_off[k] = TARQ_generator_turn_off_limit(system, *generator, t, s, false, heads[k]);
    if (is_free(states, number)) {
      split.free[k] = true;
      split.curves[k] = TARQ_unit_marginal_curve(system, plant, t, s, number - 1, heads[k]);
      split.start[k] = split.curves[k].discharge[0];
      split.free_minimum += split.start[k];
    } else if (states[number - 1] == kCombinationProductionScheduled) {
      split.start[k] = TARQ_generator_discharge_from_production(generator, system, false, false, heads[k],
                                                                schedules[number - 1], 0.0);
      split.scheduled += split.start[k];
    } else {
      split.start[k] = schedules[number - 1];
      split.scheduled += split.start[k];
    }
  }
  return split;
}

void TARQ_best_split(const BestSplit& split, double target, double eps, double* discharges) {
  const size_t n = split.start.size();
  std::copy(split.start.begin(), split.start.end(), discharges);
  double rest = target - split.scheduled - split.free_minimum;
  if (rest < 0.0) {
    scale_down(split, target, discharges);
    return;
  }
  std::vector<int> segment(n, 0);
  while (rest > kSplitDone) {
    const int k = next_unit(split, segment, discharges, eps);
    if (k < 0) return;
    const auto u = static_cast<size_t>(k);
    const double step = split.curves[u].discharge[static_cast<size_t>(segment[u]) + 1] - discharges[u];
    if (rest < step) {
      discharges[u] += rest;
      return;
    }
    discharges[u] += step;
    rest -= step;
    ++segment[u];
  }
}
