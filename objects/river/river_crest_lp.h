// Rivers whose flow leaves the reservoir above over a crest: the height of
// the reservoir's level above (or below) the crest at each time point, with
// a binary that lets water pass only when the level is above it, and the
// flow of a step over a fixed crest as a function of that height.
#pragma once

class tarq_river;
class tarq_sys;

// The height above the crest at time point t (0 .. T), scenario s:
// "River delta height" above dh (t, s, 1, r) in [0, Hmax - crest] at cost
// 1e-4 and below (t, s, 0, r) in [0, crest - lrl], their difference tied to
// the reservoir's level linearised around the last solution ("River delta
// height" (t, s, r); the start level is fixed at point 0), and the "River
// binary" b (t, s, r) with the "River big M" rows (t, s, 1 and 0, r) that keep
// dh at 0 when b is 0 and the level below the crest at 0 when b is 1. The
// binary is integer by `universal_river_mip`, or by the river's `mip_flag`
// when the setting is -1. A crest above the reservoir's highest level or
// below its lrl is refused with TarqCoreException naming river and crest.
void river_delta_height_lp(tarq_sys& system, const tarq_river& river, int t, int s);

// The flow of step t over a fixed crest ("River up rsv flow" y (t, s, r) in
// [0, flow at the reservoir's highest level]; down to the flow at the crest
// when a curve gives a negative flow there): the
// `implicit_factor`-weighted mean of the flows at the step's two time points,
// each the secant of the river's flow curve through the crest and the last
// solution's level applied to dh, switched on by the binary. y leaves the
// reservoir above through `river_row` and its storage row of step t.
void river_level_flow_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s);
