// Rivers between two reservoirs whose flow may run either way: by the
// river's delta-head curves, or over a submerged weir, described linearly
// in both reservoirs' storages around the last solution or by one fixed
// linear relation through a reference flow.
#pragma once

class tarq_river;
class tarq_sys;

// The flow x(t) at time point t + 1 ("River delta rsv flow" (t, s, r)),
// linear in both storages at the end of step t around the last solution's
// levels; the flow of step t is `implicit_factor` x(t) + the rest x(t - 1),
// at step 0 the rest being the flow at both start levels. It leaves the
// reservoir above through `river_row` and its storage row of step t. A river
// without both reservoirs throws TarqCoreException "Attempting to build
// two-way flow description for river <name>, but input and/or output
// reservoir object(s) are nullptr".
void river_delta_head_flow_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s);

// The flow of step t over a submerged weir ("River delta rsv flow" x
// (t, s, r)), with `linear_submerged_weir_flow` the up-side flow less the
// down-side flow, each proportional to the storage above the crest and
// passing `linear_ref_flow` at the same height above it and none while its
// reservoir lies below the crest, each side switched by a binary (the down
// side's "River binary", the up side's "River weir flow slack"); otherwise the weir flow linearised in both storages
// around the step's mean storages of the last solution. x leaves the
// reservoir above through `river_row` and its storage row of step t. Both
// reservoirs are needed, as for the delta-head flow; a linear weir whose
// reference flow does not raise either reservoir above the crest is refused
// with TarqCoreException naming the river.
void river_submerged_weir_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s);
