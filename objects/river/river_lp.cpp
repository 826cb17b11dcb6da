/*
 * Builds a scenario's river equations in passes over the river list. Input is checked first, then
 * each river gets its two balance rows and flow columns, and only then are terms added that look
 * those rows and columns up by step, scenario and river index. The balances start with the fixed
 * flows on the right-hand side, and the later functions add the variable flows with negative
 * coefficients. A small table decides which optional families a river gets. The lookup helpers at
 * the end throw when a row or column they need has not been made, so the order of the passes
 * matters.
 */
#include "objects/river/river_lp.h"

#include <span>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "objects/river/river_crest_lp.h"
#include "objects/river/river_description_choice.h"
#include "objects/river/river_description_common.h"
#include "objects/river/river_families_lp.h"
#include "objects/river/river_gate_lp.h"
#include "objects/river/river_transit_lp.h"
#include "records/plant/plant.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"
#include "records/tunnel/tunnel.h"

namespace {

// A null pointer and an empty family count alike as not given, so callers need no separate null
// test.
bool has_curves(const std::unique_ptr<XYN>& family) { return family != nullptr && !family->empty(); }
bool has_points(const std::unique_ptr<XY>& curve) { return curve != nullptr && !curve->empty(); }

// Rivers whose flow out of the reservoir above follows its level over a
// crest get the height above the crest at every time point. Up-head curves
// describe the flow over the crest whatever `submerged_weir` says (they come
// before the weir among the descriptions), so they always need the height;
// a bed needs it unless its flow is the submerged weir's.
bool described_by_level(const tarq_river& river) {
  if (river.upstream_reservoir == nullptr) return false;
  return has_curves(river.up_head_flow_curve) || (has_points(river.width_depth_curve) && river.submerged_weir == 0);
}

// A step whose flow crosses a submerged weir described by one linear
// relation.
bool linear_weir_at(const tarq_river& river, int t, int s) {
  // The description is asked for at one step, because it takes t and s and one river may be
  // described differently from step to step.
  return river.upstream_reservoir != nullptr && river.linear_submerged_weir_flow != 0 &&
         river_flow_description(river, t, s) == RiverFlowDescription::kSubmergedWeir;
}

// ---- First pass ----

// A balance row of sense 'E' holding `column` at +1.
void balance_row(LpBuilder& lp, int row, int column, double rhs) {
  lp.set_sense(row, 'E');
  // The right-hand side holds only the part known beforehand. With an inflow of 5 and an upstream
  // river's d(t) entered later at -1, the row reads u - d = 5, so d = 10 gives u = 15.
  lp.set_rhs(row, rhs);
  // The flow is free in sign because a river between two reservoirs may run backwards; a lower
  // bound of 0 would forbid that.
  lp.set_bounds(column, -kLpInfinity, kLpInfinity);
  lp.add_element(row, column, 1.0);
}

void flow_balances(tarq_sys& system, LpBuilder& lp, const tarq_river& river, int s) {
  const int r = river.index;
  const int steps = lp.step_count();
  for (int t = 0; t < steps; ++t) {
    // A missing inflow value counts as 0, so the river then carries only what its links bring.
    balance_row(lp, lp.add(lp_row::kRiverUpstreamFlow, t, s, r), lp.add(lp_col::kRiverUpstreamFlow, t, s, r),
                lp_value_or(river.inflow.get(), t, s, 0.0));
    // The initial downstream flow is water that reaches the bottom whatever this program releases;
    // the transit terms add the arrivals of u(t) to the same row.
    balance_row(lp, lp.add(lp_row::kRiverDownstreamFlow, t, s, r), lp.add(lp_col::kRiverDownstreamFlow, t, s, r),
                lp_value_or(river.initial_downstream_flow.get(), t, s, 0.0));
    if (described_by_level(river)) river_delta_height_lp(system, river, t, s);
  }
  // Heights belong to time points, not steps, so there is one more than there are steps: 24 steps
  // need points 0 to 24, and the loop above stops at 23.
  if (described_by_level(river)) river_delta_height_lp(system, river, steps, s);
}

// ---- Second pass: the optional families, each run when its input is given ----

bool flow_limits_given(const tarq_river& river) {
  // A series counts as given by its presence alone, whatever its values. The input check and the
  // family table share this test, so the check looks at exactly the rivers that would get min and
  // max flow rows.
  return river.min_flow != nullptr || river.max_flow != nullptr || is_given(river.max_flow_const);
}
bool has_limits(const tarq_sys&, const tarq_river& river) { return flow_limits_given(river); }
bool has_ramping(const tarq_sys&, const tarq_river& river) {
  return river.ramping_up != nullptr || river.ramping_down != nullptr;
}
bool has_peak_cost(const tarq_sys&, const tarq_river& river) { return has_points(river.peak_flow_cost_curve); }
bool has_flow_cost(const tarq_sys&, const tarq_river& river) {
  return has_points(river.flow_cost_curve) || river.flow_cost != nullptr || river.flow_cost_const > 0.0;
}
// The opening curve is required, and either a ramping limit or an adjustment cost must come with
// it; the curve alone builds nothing.
bool has_gate_ramping(const tarq_sys&, const tarq_river& river) {
  return river.gate_opening_curve != nullptr &&
         (river.gate_ramping != nullptr || river.gate_adjustment_cost != nullptr);
}
// Blocks follow the last solution, so the first program has none.
bool merges_blocks(const tarq_sys& system, const tarq_river& river) {
  return river.flow_block_merge_tolerance != nullptr && system.test_model == 0 &&
         system.settings->merge_blocks != 0;
}
bool has_schedule(const tarq_sys&, const tarq_river& river) { return river.flow_schedule != nullptr; }

// Pairs a test on the river's input with the function that builds its rows. The test is made once
// per river and scenario, so the builder itself has to deal with steps at which its input has no
// effect.
struct RiverFamily {
  bool (*applies)(const tarq_sys& system, const tarq_river& river);
  void (*build)(tarq_sys& system, const tarq_river& river, int s);
};

// In the order the families are built.
constexpr RiverFamily kFamilies[] = {
    {has_limits, river_min_max_flow_rows},     {has_ramping, river_ramping_rows},
    {has_peak_cost, river_peak_flow_lp},       {has_flow_cost, river_flow_cost_lp},
    {has_gate_ramping, river_gate_ramping_lp}, {merges_blocks, river_flow_merge_rows},
    {has_schedule, river_flow_schedule_rows},
};

// The flow description is built before the families, so the rows and columns it makes are already
// there when a family runs.
void river_terms(tarq_sys& system, const tarq_river& river, int s) {
  river_upstream_flow_terms(system, river, s);
  river_transit_rows(system, river, s);
  for (const RiverFamily& family : kFamilies) {
    if (family.applies(system, river)) family.build(system, river, s);
  }
}

// ---- Upstream flow terms ----

void add_all(LpBuilder& lp, int row, const LpQueryView& found, double coefficient) {
  // Enters every column the query found with the same coefficient; an empty result leaves the row
  // unchanged.
  for (const auto entry : found) lp.add_element(row, entry.number, coefficient);
}

int tunnel_flow_column(const LpBuilder& lp, const tarq_river& river, const tarq_tunnel& tunnel, int t, int s) {
  // A tunnel without a record gets the same -1 as a column that was not found, so both end in the
  // one exception below instead of silently losing the inflow.
  const int column = tunnel.record != nullptr ? lp.find(lp_col::kTunnelFlow, t, s, tunnel.record->index) : -1;
  if (column < 0) {
    throw TarqCoreException("River {:s}: the tunnel {:s} ending in it has no flow column at step {:d}", river.name,
                            tunnel.name, t);
  }
  return column;
}

// The reservoir above releases a freely chosen flow into the river.
void controlled_flow(LpBuilder& lp, const tarq_river& river, int row, int t, int s) {
  const int column = lp.add(lp_col::kRiverControlledFlow, t, s, river.index);
  // The lower bound of 0 keeps the released flow from running back up into the reservoir.
  lp.set_column(column, 0.0, kLpInfinity, 0.0);
  river_outflow_term(lp, river, row, t, s, column, 1.0);
}

// The lookup reports a missing column as a negative number. Stopping here keeps that number from
// being used as a column index in a row.
int must_exist(int number, const char* what, const tarq_river& river, int t) {
  if (number < 0) throw TarqCoreException("River {:s} has no {:s} column at step {:d}", river.name, what, t);
  return number;
}

}  // namespace

void river_check_lp_input(const tarq_river& river, int steps, int s) {
  // Without flow limits nothing can clash, so the flow description need not be worked out for each
  // step.
  if (!flow_limits_given(river)) return;
  for (int t = 0; t < steps; ++t) {
    // A single step with the linear weir is enough to refuse the river, even if its other steps
    // are described otherwise.
    if (!linear_weir_at(river, t, s)) continue;
    throw TarqCoreException(
        "River {:s} has a linear submerged weir, whose rows take the places of the river's min and max flow rows: "
        "min_flow, max_flow and max_flow_const cannot be given with it",
        river.name);
  }
}

void TARQ_rivers_build_lp(tarq_sys& system, int s) {
  LpBuilder lp(system);
  for (const auto& river : system.rivers) river_check_lp_input(*river, lp.step_count(), s);
  // This pass must finish for all rivers before the next begins: if the first river is fed by the
  // third, its terms already look up the third river's d(t) column.
  for (const auto& river : system.rivers) flow_balances(system, lp, *river, s);
  for (const auto& river : system.rivers) river_terms(system, *river, s);
}

void river_upstream_flow_terms(tarq_sys& system, const tarq_river& river, int s) {
  LpBuilder lp(system);
  for (int t = 0; t < lp.step_count(); ++t) {
    const int row = lp.find(lp_row::kRiverUpstreamFlow, t, s, river.index);
    for (const tarq_river* above : river.upstream_rivers) {
      lp.add_element(row, river_downstream_column(lp, *above, t, s), -1.0);
    }
    for (const tarq_plant* plant : river.upstream_plants) {
      // One plant may have several matching discharge columns, and all are subtracted. A plant
      // without a record is passed over, whereas a tunnel without one raises an exception.
      if (plant->record != nullptr) add_all(lp, row, lp.query(lp_col::kGeneratorSumDischarge, t, s, plant->record->index, kLpAny), -1.0);
    }
    for (const tarq_tunnel* tunnel : river.feeding_tunnels) {
      lp.add_element(row, tunnel_flow_column(lp, river, *tunnel, t, s), -1.0);
    }
    if (river.upstream_reservoir == nullptr) continue;
    // The description returns false when it has put no flow into the row, and only then is the
    // free release added; having both would count the outflow twice.
    if (!river_described_flow_lp(system, river, row, t, s)) controlled_flow(lp, river, row, t, s);
  }
}

int river_upstream_column(const LpBuilder& lp, const tarq_river& river, int t, int s) {
  return must_exist(lp.find(lp_col::kRiverUpstreamFlow, t, s, river.index), "upstream flow", river, t);
}

int river_downstream_column(const LpBuilder& lp, const tarq_river& river, int t, int s) {
  return must_exist(lp.find(lp_col::kRiverDownstreamFlow, t, s, river.index), "downstream flow", river, t);
}

int river_reservoir_storage_row(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s) {
  const int row = lp.find(lp_row::kReservoirStorage, t, s, reservoir.reservoir_index);
  if (row < 0) throw TarqCoreException("Reservoir {:s} has no storage row at step {:d}", reservoir.name, t);
  return row;
}

double river_last_flow(const tarq_river& river, int t, int s) {
  const TimeSeries* flow = river.flow.get();
  // Steps outside the stored result also give 0, so a caller may ask for the step before the
  // first, t = -1.
  if (flow == nullptr || t < 0 || t >= flow->point_count()) return 0.0;
  return flow->get_value(t, s);
}
