// A unit's range in the program (production for a generator, consumption
// for a pump), held within its limits at the step's head.
#pragma once

// The lowest and highest power a unit may run at in the program.
struct UnitRange {
  double lowest = 0.0;
  double highest = 0.0;
};

// The curve's ends held within the unit's limits. Where a limit sets an end
// (p_min above the smallest flow, p_max below the largest), the end is the
// power of the flow found for the limit at a head that may still move by a
// millimetre as the flow settles, so it misses the limit by a little either
// way; the unit must not run below p_min or above p_max by that. A limit
// beyond the range leaves the end (the unit cannot reach it); p_max of 0 or
// less means none.
inline UnitRange held_within_unit_limits(UnitRange ends, double p_min, double p_max) {
  UnitRange range = ends;
  if (p_min > range.lowest && p_min <= range.highest) range.lowest = p_min;
  if (p_max > 0.0 && p_max < range.highest && p_max >= range.lowest) range.highest = p_max;
  return range;
}

// How far (MW) a curve of one point may miss a limit and still be taken to
// lie on it.
inline constexpr double kOnePointLimitMargin = 0.001;

// A free unit whose curve has come to one point (p_min = p_max, or limits
// that leave one flow): the point is the flow found for the limit at a head
// that still settles, so its power misses the limit by a little, and held
// where it is the unit would run beyond its limit. The point's power moved
// onto the limit where it misses by no more than kOnePointLimitMargin; else
// unchanged.
inline double one_point_within_unit_limits(double power, double p_min, double p_max) {
  if (power < p_min && p_min - power <= kOnePointLimitMargin) return p_min;
  if (p_max > 0.0 && power > p_max && power - p_max <= kOnePointLimitMargin) return p_max;
  return power;
}
