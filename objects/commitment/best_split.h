// The best split of a total discharge among the units of a combination: the
// scheduled units keep their schedules, the free units start at their
// minima, and the rest of the water goes one marginal-curve segment at a
// time to the free unit whose next segment costs the least.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class tarq_generator;
class tarq_plant;
class tarq_sys;
struct UnitCombination;

inline constexpr int kMarginalSegments = 50;

// Unit states of a combination's operating point, by generator number - 1.
inline constexpr int kCombinationUnitFree = 0;
inline constexpr int kCombinationProductionScheduled = 1;
inline constexpr int kCombinationDischargeScheduled = 2;

// A free generator's marginal curve at a head: 51 discharges evenly spaced
// from its minimum to its maximum, and per segment (the point it starts at)
// the marginal value of water in it, non-decreasing along the curve.
struct MarginalCurve {
  int generator = -1;  // 0-based in the plant
  std::array<double, kMarginalSegments + 1> discharge{};
  std::array<double, kMarginalSegments + 1> value{};
};

// The marginal curve of the plant's generator g at head H for (t, s): each
// point is valued at its discharge cost less 20 x total efficiency x H x g x
// 0.001 x Q; the values become per-segment slopes, made non-decreasing, or,
// with the setting pq_upper_convex_flag, slopes of the upper concave hull.
MarginalCurve TARQ_unit_marginal_curve(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s, int g, double head);

// A split in preparation: per unit of the combination (in its order) whether
// it is free, its start discharge and, for a free unit, its marginal curve.
struct BestSplit {
  std::vector<bool> free;
  std::vector<double> start;
  std::vector<MarginalCurve> curves;  // one per unit; only the free units' are used
  std::vector<double> turn_off;      // discharge at or below which the unit stops
  double scheduled = 0.0;            // S: the scheduled units' discharges
  double free_minimum = 0.0;         // F: the free units' minima
};

// Prepares the split at each unit's head: states and schedules are indexed
// by generator number - 1 (null states: every unit free).
BestSplit TARQ_prepare_best_split(tarq_sys* system, tarq_plant& plant, int32_t t, int32_t s,
                                  const UnitCombination& combination, const int* states, const double* schedules,
                                  const double* heads);

// Splits the total `target` (see the file); marginal values within `eps` of
// each other count as equal, and then the unit with less discharge goes
// first. A target below the schedules plus the minima scales the free
// units' minima down, and a unit left at its turn-off limit or below stops.
// Writes one discharge per unit.
void TARQ_best_split(const BestSplit& split, double target, double eps, double* discharges);
