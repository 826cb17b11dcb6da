// The level-volume relation of a reservoir and the volumes derived from it:
// start state, hard and tactical limits, and series given in % or metres
// turned into Mm3.
//
// Levels come in two scales. The curve scale is that of `lrl`, `hrl`, the
// level column of `vol_head`, `start_head` and the level limits. The
// adjusted scale adds the elevation adjustment (the first value of
// `elevation_adjustment`, 0 when it is empty) and is the scale of every
// level these functions return. Volumes are in Mm3, levels in m.
#pragma once

class TimeSeries;
class tarq_reservoir;
class tarq_sys;

// The elevation adjustment: the first value of the first scenario row of
// `elevation_adjustment`, or 0.
double reservoir_adjustment(const tarq_reservoir& reservoir);

// Level (adjusted scale) at volume v: `lrl` + adj for a negative volume;
// else the `vol_head` curve at v, the end segments extended (levels below
// the datum are levels like any other); without the curve the straight line from (0, `lrl`) to
// (`max_vol`, `hrl`), or `lrl` when `max_vol` is not positive. A `vol_head`
// without points throws TarqCoreException.
double reservoir_level_from_volume(const tarq_reservoir& reservoir, double v);
// Volume at level h, in the curve scale when `curve_scale`, else in the
// adjusted scale: the curve's volume at the level, extended and raised to
// 0 (a level below the datum is a level like any other); without the curve
// the straight line through (`lrl`, 0) and (`hrl`, `max_vol`), unclipped, or
// 0 when `hrl` equals `lrl`.
double reservoir_volume_from_level(const tarq_reservoir& reservoir, double h, bool curve_scale);
// The water between two levels of the adjusted scale (to less from), in
// Mm3, along `vol_head` with its end segments extended, or along the
// straight line without it. Unlike the volumes above it is not raised to 0
// below the curve's first point: a level that falls below the lowest volume
// still moves water, so the change keeps its size and sign there.
double reservoir_volume_between_levels(const tarq_reservoir& reservoir, double from, double to);
// d(level)/d(volume) in m per Mm3 at v: the slope of the first curve segment
// whose upper volume lies above v (the last segment at or beyond the last
// point); without a curve of two points (`hrl` - `lrl`) / `max_vol`, 0 when
// `max_vol` is not positive.
double reservoir_level_slope(const tarq_reservoir& reservoir, double v);
// Surface area in km2 at level h (scale as in reservoir_volume_from_level):
// `head_area` at h with its end values held; else from `vol_head` the
// volume over the level difference of the first segment whose upper level
// is at or above h (the last one above every level); 0 with neither or a
// curve of fewer than two points.
double reservoir_surface_area(const tarq_reservoir& reservoir, double h, bool curve_scale);

double reservoir_lrl(const tarq_reservoir& reservoir);  // `lrl` + adj
double reservoir_hrl(const tarq_reservoir& reservoir);  // `hrl` + adj
// First or last level of `vol_head` + adj; without the curve `lrl` or `hrl`
// + adj. A curve without points throws TarqCoreException.
double reservoir_min_level(const tarq_reservoir& reservoir);
double reservoir_max_level(const tarq_reservoir& reservoir);
// First volume of `vol_head` or 0; last volume of `vol_head` or `max_vol`
// (a curve without points counts as absent).
double reservoir_min_volume(const tarq_reservoir& reservoir);
double reservoir_max_volume(const tarq_reservoir& reservoir);

// Whether `start_head` holds a start level: 0 is the level of a reservoir
// never given one; any other level is given, one below the datum too.
bool reservoir_start_level_given(const tarq_reservoir& reservoir);
// The start volume: a positive `start_vol` when `start_head` is not given
// (0, the level of a reservoir never given one) or the reservoir prefers its
// start volume; else the volume at a given `start_head` (curve scale, below
// the datum too); else 0.
double reservoir_start_volume(const tarq_reservoir& reservoir);
// The level of the start volume, in the adjusted scale.
double reservoir_start_level(const tarq_reservoir& reservoir);

// The hard volume limits at step t, scenario s: lower from the volume at
// `lrl`, raised by `min_vol_constr` and the volume at `min_head_constr`;
// upper from `max_vol`, lowered by `max_vol_constr` and the volume at
// `max_head_constr`; each limit series only where its flag is on and its
// value given.
void reservoir_volume_limits(const tarq_reservoir& reservoir, int t, int s, double& lower, double& upper);
// The tactical maximum (is_max) or minimum as a volume at (t, s) into
// `out`; false (out untouched) when neither `tactical_limit_*` nor
// `tactical_level_limit_*` is in force. A level limit becomes its volume,
// at most 1e20 for the maximum, at least 0 for the minimum; with both the
// tighter of the two.
bool reservoir_tactical_limit(const tarq_reservoir& reservoir, int t, int s, bool is_max, double& out);

// Turns a series given in % of `max_vol` (unit 103) or in metres (unit 102,
// curve scale) into Mm3 (unit 101), in every scenario row up to the
// system's scenario count when the series is scenario-dependent, else in
// row 0. A null series or one in another unit is left as it is.
void TARQ_reservoir_series_to_volume(tarq_sys& system, const tarq_reservoir& reservoir, TimeSeries* series);
