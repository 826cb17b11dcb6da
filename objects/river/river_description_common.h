// What the builders of a river's flow description share: the state of the
// reservoirs around the river in the last solution, the crest the water
// passes, the columns made at time points, and the way the flow of a step
// leaves the reservoir above.
//
// A time point t is the boundary between steps t - 1 and t: point 0 is the
// start of the horizon, point T its end. The last solution's storages are
// read at points, as the reservoirs keep them between iterations.
#pragma once

#include <optional>

#include "lp/lp_build.h"

class tarq_reservoir;
class tarq_river;

// Last-solution storage (Mm3) of a reservoir at time point t, scenario s;
// the start volume where the reservoir has no storage result yet.
double river_storage_at_point(const tarq_reservoir& reservoir, int t, int s);
// The level (adjusted scale) of that storage.
double river_level_at_point(const tarq_reservoir& reservoir, int t, int s);
// Last-solution head of a reservoir at time point t; the level of its storage
// there without a head result.
double river_head_at_point(const tarq_reservoir& reservoir, int t, int s);

// The scheduled gate position at (t, s): a value of `gate_opening_schedule`
// other than 1e40, for a river with `gate_opening_curve`; nothing otherwise.
std::optional<double> river_scheduled_gate_position(const tarq_river& river, int t, int s);
// The crest the water passes at (t, s): `upstream_elevation`, or for a river
// with both `width_depth_curve` and a scheduled gate the level of the gate top.
double river_crest_level(const tarq_river& river, int t, int s);

// The reservoir above, or TarqCoreException naming the river.
const tarq_reservoir& river_reservoir_above(const tarq_river& river);
// Both reservoirs of a two-way description, or TarqCoreException "Attempting
// to build two-way flow description for river <name>, but input and/or
// output reservoir object(s) are nullptr".
struct RiverReservoirs {
  const tarq_reservoir& above;
  const tarq_reservoir& below;
};
RiverReservoirs river_two_way_reservoirs(const tarq_river& river);

// The storage column V(t) of a reservoir: its end-of-step-t storage.
int river_storage_column(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s);

// The height-above-crest columns at time point t made by
// river_delta_height_lp: "River delta height" above (t, s, 1, r) and the
// "River binary" (t, s, r). TarqCoreException naming the river and the point
// when they have not been made.
struct RiverCrestColumns {
  int above;
  int binary;
};
RiverCrestColumns river_crest_columns(const LpBuilder& lp, const tarq_river& river, int t, int s);

// A flow column of step t leaving the reservoir above through the river:
// -weight in the river's "River upstream flow" row `river_row` and
// +v_t * weight in the reservoir's "Reservoir storage" row of step t.
void river_outflow_term(LpBuilder& lp, const tarq_river& river, int river_row, int t, int s, int column,
                        double weight);
// A constant flow of step t leaving the same way, moved to the right-hand
// sides: +flow in the river row, -v_t * flow in the storage row.
void river_outflow_constant(LpBuilder& lp, const tarq_river& river, int river_row, int t, int s, double flow);

// The weights of the start and the end of a step: 1 - `implicit_factor` and
// `implicit_factor`.
struct RiverStepWeights {
  double start;
  double end;
};
RiverStepWeights river_step_weights(const tarq_river& river);

// A ratio whose denominator may vanish on a flat curve: 0 then, so that no
// coefficient of the program becomes infinite.
double river_slope(double rise, double run);
