// Time delays of rivers and the water in transit at the start of the
// horizon. A river delays its flow by a constant travel time
// (`time_delay_const`, hours) or by a wave shape (`time_delay_curve`, one
// shape per reference flow). Water released before the start, the river's
// `past_upstream_flow`, is passed down through the delays of the rivers
// below, arrives as each river's `initial_downstream_flow` in the first
// steps, and what arrives only after the horizon is summed in
// `delayed_water_vol_from_historic_flow` (Mm3).
#pragma once

#include <memory>
#include <vector>

#include "objects/river/trapezoid_flow.h"

class XY;
class tarq_river;
class tarq_sys;

// True when the river delays its flow: a constant delay above 1e-6 h or a
// `time_delay_curve` holding curves.
bool river_has_delay(const tarq_river& river);
// The arrivals of a flow q released during [T0, T0 + n] (seconds) by the
// river's `time_delay_curve`: one piece per point but the last of the curve
// of q's reference flow, or of the two curves around q blended linearly in
// the flow (times of the upper curve). Empty without curves. Curves paired
// by position must pair: a lower curve with too few points for the upper
// throws TarqCoreException naming the river and both reference flows.
std::vector<TrapezoidFlow> river_time_delay_weights(const tarq_river& river, double q, double n, double T0);
// The river's past upstream flow as a curve of hours (negative) against
// m3/s, repeated flows dropped; null without `past_upstream_flow` history.
std::unique_ptr<XY> river_past_flow_curve(const tarq_river& river);
// The arrivals at the bottom of the river of its water in transit at the
// start: its past flow, else the past flow distributed to it from rivers
// above, released through its delay; pieces fully arrived before the start
// are dropped.
std::vector<TrapezoidFlow> river_past_flow_pieces(const tarq_river& river);
// Passes the river's past flow, delayed by the river, down the chain of
// rivers below it, adding it to each one's `distributed_past_upstream_flow`
// and delaying it further through each.
void river_distribute_past_flow(tarq_river& river);
// Once per system object: distributes the past flow of every river, then
// gives every delayed river its `initial_downstream_flow` over the steps
// its transit water reaches and its `delayed_water_vol_from_historic_flow`
// for water arriving after the horizon. Later calls change nothing.
void river_init_delayed_water(tarq_sys* system);
