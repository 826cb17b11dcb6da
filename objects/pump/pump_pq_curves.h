// The steps of a pump's PQ curve (consumption MW over upflow m3/s) that
// differ from a generator's: the cut to the pump's consumption range and
// the final curve that starts at zero upflow. Each returns a new curve
// owned by the caller, or null for none.
#pragma once

#include <memory>

class XY;
class tarq_plant;
class tarq_pump;
class tarq_sys;

// A deep copy of the curve (points, units, reference value and splines).
std::unique_ptr<XY> clone_xy(const XY& curve);

// The curve cut to the pump's "p_min" .. "p_max": it starts at p_min with
// its upflow read off the curve when p_min lies more than 0.001 above the
// first consumption, and ends at p_max likewise when p_max lies more than
// 0.001 below the last; then points closer than 0.001 m3/s to the point
// kept before them are dropped. Null when the range misses the curve.
std::unique_ptr<XY> TARQ_pump_cut_pq_curve(const tarq_pump& pump, const XY& curve);

// The final curve: a copy when it starts at upflow 0. Otherwise, in the
// full description without binary commitment and with two points or more,
// the line from (0, 0) to the point of least consumption per upflow at the
// curve's start, then the rest; else the first segment extended back to
// upflow 0 ((0, 0) in front of a single point).
std::unique_ptr<XY> TARQ_pump_final_pq_curve(const tarq_sys& system, const tarq_plant& plant, int t, int s,
                                             const XY& curve);
