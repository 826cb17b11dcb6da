// A reservoir's overflow above its spill crest, and the costs its storage
// pays by the flood and peak volume cost curves.
#pragma once

class tarq_reservoir;
class tarq_sys;

// The volume over the crest as a column that the spill gates tie their
// spill to, switched by an on-off column; the storage may then rise to the
// top. In flow-description mode the crest is the volume at the first level
// of `flow_descr` and the top 1.5 times the volume at its last level; else
// the crest is `max_vol` and the top the last volume of `vol_head` (or
// `max_vol`).
void reservoir_overflow_lp(tarq_sys& system, const tarq_reservoir& reservoir, bool flow_description_mode, int t,
                           int s);
// Whether the on-off column is a 0-1 column: the setting
// "universal_overflow_mip" when it is not -1, else `overflow_mip_flag` at
// (t, s) equal to 1.
bool reservoir_overflow_is_binary(const tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);
// The storage of step t as the sum of volume segments priced by
// `flood_volume_cost_curve`, up to the storage's current upper bound.
void reservoir_flood_volume_lp(tarq_sys& system, const tarq_reservoir& reservoir, int t, int s);
// For every reservoir with a `peak_volume_cost_curve`: the highest storage
// of the horizon in scenario s, priced by segments of the curve (the last
// one unbounded). Needs the storage columns of every step.
void TARQ_reservoir_peak_volume_lp(tarq_sys& system, int s);
