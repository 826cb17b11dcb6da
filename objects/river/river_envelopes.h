// The level-dependent flow envelopes of a gated river: the largest and the
// smallest flow the gate allows at each level of the reservoir above, made
// concave and convex so that the program can bound the flow by tangents.
#pragma once

class tarq_river;
class tarq_sys;

// Builds `level_dependent_max_flow` and `level_dependent_min_flow` of a river
// with `gate_opening_curve`, from its `up_head_flow_curve` (every curve at
// every level of the curves) or else its `width_depth_curve` (the gate fully
// open and at its highest, at N + 1 levels from `upstream_elevation` to the
// highest level of the reservoir above, N the larger of 10 and the curve's
// point count). Envelopes built once are kept. `removed_max` and
// `removed_min` receive the points dropped to make the curves concave and
// convex (0 when nothing is built). A river with only `width_depth_curve`
// and no reservoir above has no level to build for and gets no envelopes.
void river_prepare_flow_envelopes(tarq_river& river, int& removed_max, int& removed_min);
// The envelopes of every river in list order, each positive count reported
// with message 3336 naming the river. Returns the worst status printed.
int TARQ_rivers_prepare_flow_envelopes(tarq_sys* system);
