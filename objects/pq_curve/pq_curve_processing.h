// The chain a unit's PQ curve goes through before its segments enter the
// program: the original curve from the unit's PQ points, close points
// dropped, clipped to the head-dependent discharge limits, reduced to its
// hull (the convex curve) and given a first point at zero discharge (the
// final curve). Curves hold discharge m3/s (x) over production MW (y) by
// rising discharge; every step returns a new curve, or null for none.
#pragma once

#include <cstdint>
#include <memory>

class XY;
class tarq_generator;
class tarq_plant;
class tarq_sys;
struct ObjectRecord;

// Unit types of the curve chain.
inline constexpr int32_t kPqGeneratorType = 7;
inline constexpr int32_t kPqPumpType = 10;

// Segment counts below and above the best-efficiency point at (t, s): the
// plant's series (n_mip_seg_down/up in the full description, n_seg_down/up in
// the incremental one) when it has it, else the global setting; truncated.
void TARQ_pq_segment_counts(const tarq_sys* system, const tarq_plant* plant, int32_t t, int32_t s,
                            int32_t* n_down, int32_t* n_up);

// The unit's PQ points at (t, s) as a curve, with the plant's segment
// counts below and above the best-efficiency point, close points dropped:
// the generator `unit` (0-based; needle the needle combination lent to a
// Pelton generator) for type 7, the pump for type 10. Null when the unit
// has no points.
std::unique_ptr<XY> pq_original_curve(tarq_sys* system, const ObjectRecord* plant, int32_t t, int32_t s,
                                      int32_t unit, int32_t needle, int32_t unit_type);

// Drops every point less than 0.001 m3/s above the last point kept; the
// first point always stays.
void pq_drop_close_points(XY& curve);

// Whether original curves are built by the discharge limits: never in the
// incremental description; else the global setting at 1, or the plant's
// series of that name at 1 at (t, s).
bool TARQ_plant_pq_by_discharge_limits(const tarq_sys* system, const tarq_plant* plant, int32_t t, int32_t s);

// The curve cut to the generator's discharge limits at the plant's gross
// head; null (with message 3531 or 3532, each once per system) when a limit
// lies beyond the other end of the curve.
std::unique_ptr<XY> pq_clip_to_discharge_limits(tarq_sys* system, const ObjectRecord* plant,
                                                tarq_generator* generator, int32_t t, int32_t s, const XY& curve);

// The points on the curve's upper concave hull (generators, when the internal
// setting pq_upper_convex_flag is on) or lower convex hull (pumps, with
// pq_lower_convex_flag); null otherwise.
std::unique_ptr<XY> pq_convex_curve(const tarq_sys* system, const XY* curve, int32_t unit_type);
// The generator's curve for the program: its upper concave hull, or, with
// pq_upper_convex_flag off, the curve as it is (as a pump's curve is taken
// with pq_lower_convex_flag off; the filling check after the solve reports
// segments used out of order). A curve without points is refused
// (TarqCoreException naming the generator and its plant).
std::unique_ptr<XY> pq_generator_convex_curve(const tarq_sys* system, const XY& curve,
                                              const tarq_generator& generator, const tarq_plant& plant);

// The convex curve with a first point at zero discharge (see the file for
// the three forms).
std::unique_ptr<XY> pq_final_curve(const tarq_sys* system, const ObjectRecord* plant, int32_t t, int32_t s,
                                   const XY& convex);
