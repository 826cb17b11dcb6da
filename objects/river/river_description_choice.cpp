// Which flow description carries the water of a river out of the reservoir
// above it in a step.
#include "objects/river/river_description_choice.h"

#include <memory>

#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/river/river_crest_lp.h"
#include "objects/river/river_description_common.h"
#include "objects/river/river_gate_lp.h"
#include "objects/river/river_two_way_lp.h"
#include "records/river/river.h"

namespace {

// A null pointer and a curve without points count alike as not given, so an empty input object
// selects no description.
bool given(const std::unique_ptr<XYN>& curves) { return curves != nullptr && !curves->empty(); }
bool given(const std::unique_ptr<XY>& curve) { return curve != nullptr && curve->point_count() > 0; }

}  // namespace

RiverFlowDescription river_flow_description(const tarq_river& river, int t, int s) {
  const bool bed = given(river.width_depth_curve);
  const bool up_head = given(river.up_head_flow_curve);
  if (given(river.delta_head_ref_up_flow_curve) || given(river.delta_head_ref_down_flow_curve)) {
    return RiverFlowDescription::kDeltaHead;
  }
  // The schedule is read at each (t, s), so one river can change description between steps: with a
  // gate curve and an up-head curve, a step without a scheduled position is optimized, while a
  // step with one falls through to kLevelFlow.
  if (given(river.gate_opening_curve) && !river_scheduled_gate_position(river, t, s) && (bed || up_head)) {
    return RiverFlowDescription::kOptimizableGate;
  }
  // `submerged_weir` matters only without an up-head curve; with both, the up-head curve wins.
  if (up_head || (bed && river.submerged_weir == 0)) return RiverFlowDescription::kLevelFlow;
  if (bed) return RiverFlowDescription::kSubmergedWeir;
  return RiverFlowDescription::kControlled;
}

bool river_described_flow_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s) {
  // Checked before the choice because the builders take their water from the reservoir above. On
  // false `river_row` is untouched, so the caller can still add the controlled flow to it.
  if (river.upstream_reservoir == nullptr) return false;
  switch (river_flow_description(river, t, s)) {
    case RiverFlowDescription::kDeltaHead:
      river_delta_head_flow_lp(system, river, river_row, t, s);
      return true;
    case RiverFlowDescription::kOptimizableGate:
      river_optimizable_gate_flow_lp(system, river, river_row, t, s);
      return true;
    case RiverFlowDescription::kLevelFlow:
      river_level_flow_lp(system, river, river_row, t, s);
      return true;
    case RiverFlowDescription::kSubmergedWeir:
      river_submerged_weir_lp(system, river, river_row, t, s);
      return true;
    case RiverFlowDescription::kControlled:
      break;
  }
  return false;
}
