// The hydraulics of a river: the wetted cross-section of its bed, the flow
// over its crest (open or submerged), the flows of its up-head and
// delta-head curves, and the gate that sets the crest of a gated river.
// Levels are metres above sea level; a depth is a level less
// `upstream_elevation`; flows are m3/s.
#pragma once

class XY;
class tarq_river;

// Area (m2) of the bed's cross-section below a level: 0 without
// `width_depth_curve` or at a depth not above 0. A part-filled segment counts
// with the mean width of the whole segment; above the deepest point the width
// grows along the last segment. A curve of fewer than two points throws
// TarqCoreException naming the river.
double river_wetted_area(const tarq_river& river, double level);
// Width (m) of the bed at the depth of a level, read linearly from
// `width_depth_curve` and extended along the last segment above its deepest
// point; 1e-6 without the curve, at a depth not above 0 or for a width below
// 1e-6, so that the flow formulas never divide by zero.
double river_surface_width(const tarq_river& river, double level);

// Free flow over a crest, the critical-flow relation of an open section:
// (A1 - A2) * sqrt(g * (A1 - A2) / B) with A1 and A2 the wetted areas at the
// level and at the crest and B the width at the level; 0 when A1 <= A2.
double river_flow_from_levels(const tarq_river& river, double level, double crest);
// Two-way flow over a submerged weir: the crest flow at the higher level,
// negative when the lower end is higher, reduced by
// (1 - ((low - crest) / (high - crest))^1.5)^0.385 when both ends are above
// the crest.
double river_submerged_weir_flow(const tarq_river& river, double up, double down, double crest);
// One up-head curve read at a level: its first flow below its first point,
// its last segment extended above its last point.
double river_up_head_curve_flow(const XY& curve, double level);
// Flow of `up_head_flow_curve` at the level above and a gate position,
// linear between the curves of the positions around it. 0 without curves.
// Several curves and a position of 1e40 (not given) throw
// TarqCoreException "Unable to interpolate multiple up_head_flow_curves for
// river <name> without a gate opening specified".
double river_up_head_flow(const tarq_river& river, double level, double position);
// Flow of the delta-head curves at the level difference up - down:
// `delta_head_ref_up_flow_curve` read at reference `up` when given, else
// `delta_head_ref_down_flow_curve` at reference `down`; curves extend
// linearly at both ends; 0 without either set.
double river_delta_head_flow(const tarq_river& river, double up, double down);

// Level of the gate top at a gate position: `upstream_elevation` plus the
// height of `gate_opening_curve` there (no extrapolation), or
// `upstream_elevation` without the curve.
double river_gate_level(const tarq_river& river, double position);
// Gate position of a gate-top level (no extrapolation); 0 without the curve.
double river_gate_position(const tarq_river& river, double level);
// The gate-top level at which the river carries `flow` at the level above,
// by bisection over the gate's range (at most 20 halvings, to 0.001 m3/s)
// and a final linear step; the range's ends for flows beyond it.
// `upstream_elevation` without `gate_opening_curve`.
double river_gate_level_for_flow(const tarq_river& river, double level, double flow);
