// Which flow description carries the water of a river out of the reservoir
// above it in a step, and the builder of that description.
#pragma once

class tarq_river;
class tarq_sys;

enum class RiverFlowDescription {
  kControlled,       // a freely chosen flow (no relation to the levels)
  kDeltaHead,        // two-way flow from the delta-head curves
  kOptimizableGate,  // a gate the plan moves, between the level envelopes
  kLevelFlow,        // flow over a fixed crest by the level above
  kSubmergedWeir,    // two-way flow over a submerged weir
};

// The first description that applies at (t, s) to a river with a reservoir
// above: delta-head curves; a gate without a schedule value at the step,
// when the river has a width_depth_curve or up_head_flow_curve to set the
// gate's flow (a gate with neither is left to the controlled flow); an
// up_head_flow_curve, or a width_depth_curve without `submerged_weir`; a
// width_depth_curve with it; else the controlled flow.
RiverFlowDescription river_flow_description(const tarq_river& river, int t, int s);

// Builds the flow of step t by the river's description into its "River
// upstream flow" row `river_row` and the storage row of the reservoir above.
// False, with nothing built, where the river has no reservoir above or its
// flow is the controlled flow, which the caller builds.
bool river_described_flow_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s);
