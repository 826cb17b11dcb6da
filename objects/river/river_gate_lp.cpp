// A gate in a river that the plan may move.
#include "objects/river/river_gate_lp.h"

#include <cmath>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "lp/lp_build.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/river/river_description_common.h"
#include "objects/river/river_hydraulics.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace {

// Envelope segments whose slopes differ by less than this give one tangent.
constexpr double kSameSlope = 1e-12;
// A gate whose range changes the flow by less than this (m3/s) at the levels
// of a step leaves its height undetermined by the flow.
constexpr double kNoFlowRange = 1e-9;

// An envelope read at a level: its first flow below its first point (where
// no water passes the crest), its last segment extended above its last.
double envelope_at(const XY& envelope, double level) {
  return envelope.y_at(level > envelope.xmin(), level);
}

const XY& envelope(const tarq_river& river, const std::unique_ptr<XY>& curve) {
  if (curve == nullptr || curve->point_count() == 0) {
    throw TarqCoreException(
        "River {:s} has an optimizable gate but no level-dependent flow envelopes; the model preparation makes them "
        "from its width_depth_curve or up_head_flow_curve",
        river.name);
  }
  return *curve;
}

// The tangents of one envelope at point t: one row per segment, a segment
// as steep as the last one taken adding nothing.
void envelope_rows(LpBuilder& lp, const tarq_river& river, const XY& curve, LpRowKind<4> kind, char sense, int q,
                   const RiverCrestColumns& crest, int t, int s) {
  const std::vector<double>& x = curve.x();
  const std::vector<double>& y = curve.y();
  double last_slope = kLpInfinity;
  for (int k = 0; k + 1 < curve.point_count(); ++k) {
    const double a = river_slope(y[k + 1] - y[k], x[k + 1] - x[k]);
    if (std::fabs(a - last_slope) < kSameSlope) continue;
    last_slope = a;
    const int row = lp.add(kind, t, s, river.index, k);
    lp.add_element(row, q, 1.0);
    lp.add_element(row, crest.above, -a);
    lp.add_element(row, crest.binary, -(y[k] - a * x[k] + a * river.upstream_elevation));
    lp.set_sense(row, sense);
    lp.set_rhs(row, 0.0);
  }
}

void refuse_submerged_weir(const tarq_river& river) {
  if (river.submerged_weir == 0) return;
  throw TarqCoreException(
      "River {:s} has an optimizable gate over a submerged weir; the program describes a gate only over a free crest",
      river.name);
}

}  // namespace

int river_instant_flow_lp(tarq_sys& system, const tarq_river& river, int t, int s, double upper) {
  LpBuilder lp(system);
  if (const int made = lp.find(lp_col::kRiverControlledInstantFlow, t, s, river.index); made >= 0) return made;
  const int q = lp.add(lp_col::kRiverControlledInstantFlow, t, s, river.index);
  lp.set_column(q, 0.0, upper, 0.0);
  const RiverCrestColumns crest = river_crest_columns(lp, river, t, s);
  envelope_rows(lp, river, envelope(river, river.level_dependent_max_flow), lp_row::kRiverLevelDependentMaxFlow, 'L',
                q, crest, t, s);
  envelope_rows(lp, river, envelope(river, river.level_dependent_min_flow), lp_row::kRiverLevelDependentMinFlow, 'G',
                q, crest, t, s);
  return q;
}

void river_optimizable_gate_flow_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s) {
  refuse_submerged_weir(river);
  const tarq_reservoir& reservoir = river_reservoir_above(river);
  const XY& max_flow = envelope(river, river.level_dependent_max_flow);
  const XY& min_flow = envelope(river, river.level_dependent_min_flow);
  const double upper = max_flow.y_at(true, reservoir_max_level(reservoir));

  LpBuilder lp(system);
  int start = lp.find(lp_col::kRiverControlledInstantFlow, t, s, river.index);
  if (start < 0 && t == 0) {
    // The start level is known: the gate may pass any flow between the
    // envelopes there.
    const double level = reservoir_start_level(reservoir);
    start = lp.add(lp_col::kRiverControlledInstantFlow, t, s, river.index);
    lp.set_column(start, 0.0, envelope_at(max_flow, level), envelope_at(min_flow, level));
  } else if (start < 0) {
    start = river_instant_flow_lp(system, river, t, s, upper);
  }
  const int end = river_instant_flow_lp(system, river, t + 1, s, upper);
  const RiverStepWeights weight = river_step_weights(river);
  river_outflow_term(lp, river, river_row, t, s, start, weight.start);
  river_outflow_term(lp, river, river_row, t, s, end, weight.end);
}

namespace {

// The flows of a step through the lowest and the highest gate top, each the
// weighted mean of the flows at the levels of the step's two time points.
struct GateRange {
  double lowest_top;   // L0: the gate fully open
  double highest_top;  // L1
  double open_flow;    // F
  double flow_range;   // R: the highest gate's flow less F
};

GateRange gate_range(const tarq_river& river, const tarq_reservoir& reservoir, int t, int s) {
  const XY& gate = *river.gate_opening_curve;
  const double lowest = river.upstream_elevation + gate.ymin();
  const double highest = river.upstream_elevation + gate.ymax();
  const bool by_curves = river.up_head_flow_curve != nullptr && !river.up_head_flow_curve->empty();
  const auto open = [&](double level) {
    return by_curves ? river_up_head_flow(river, level, gate.xmin()) : river_flow_from_levels(river, level, lowest);
  };
  const auto closed = [&](double level) {
    return by_curves ? river_up_head_flow(river, level, gate.xmax()) : river_flow_from_levels(river, level, highest);
  };
  const double v = river_level_at_point(reservoir, t, s);
  const double w = river_level_at_point(reservoir, t + 1, s);
  const RiverStepWeights weight = river_step_weights(river);
  const double open_flow = weight.start * open(v) + weight.end * open(w);
  const double closed_flow = weight.start * closed(v) + weight.end * closed(w);
  return {lowest, highest, open_flow, closed_flow - open_flow};
}

}  // namespace

int river_approximate_gate_height_lp(tarq_sys& system, const tarq_river& river, int t, int s) {
  if (river.gate_opening_curve == nullptr || river.gate_opening_curve->point_count() == 0) return -1;
  LpBuilder lp(system);
  const int r = river.index;
  if (const int made = lp.find(lp_col::kRiverApproximateGateHeight, t, s, r); made >= 0) return made;
  if (const auto position = river_scheduled_gate_position(river, t, s)) {
    const int height = lp.add(lp_col::kRiverApproximateGateHeight, t, s, r);
    const double level = river_gate_level(river, *position);
    lp.set_column(height, 0.0, level, level);
    return height;
  }
  const int start = lp.find(lp_col::kRiverControlledInstantFlow, t, s, r);
  const int end = lp.find(lp_col::kRiverControlledInstantFlow, t + 1, s, r);
  if (start < 0 || end < 0) return -1;

  const GateRange range = gate_range(river, river_reservoir_above(river), t, s);
  // Metres of gate per m3/s; a gate that does not change the flow at these
  // levels stays at its lowest top.
  const double c = std::fabs(range.flow_range) < kNoFlowRange
                       ? 0.0
                       : (range.highest_top - range.lowest_top) / range.flow_range;
  const int height = lp.add(lp_col::kRiverApproximateGateHeight, t, s, r);
  lp.set_column(height, 0.0, kLpInfinity, -kLpInfinity);
  const RiverStepWeights weight = river_step_weights(river);
  const int row = lp.add(lp_row::kRiverApprixmateGateHeight, t, s, r);
  lp.add_element(row, height, 1.0);
  lp.add_element(row, start, -weight.start * c);
  lp.add_element(row, end, -weight.end * c);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, range.lowest_top - range.open_flow * c);
  return height;
}

namespace {

// The gate height before step t: the column of step t - 1, or at step 0 the
// constant level of `initial_gate_opening`.
struct PreviousHeight {
  int column;       // -1 at step 0
  double constant;  // the level at step 0, else 0
};

// A row on the change of the gate height into step t: +sign * (gh(t) -
// previous) and `extra` at `extra_coefficient`, the constant previous height
// moved to the right-hand side.
void change_row(LpBuilder& lp, int row, char sense, double rhs, int height, const PreviousHeight& previous,
                double sign, int extra, double extra_coefficient) {
  lp.add_element(row, height, sign);
  if (previous.column >= 0) lp.add_element(row, previous.column, -sign);
  lp.add_element(row, extra, extra_coefficient);
  lp.set_sense(row, sense);
  lp.set_rhs(row, rhs + sign * previous.constant);
}

void adjustment_rows(LpBuilder& lp, const tarq_river& river, int height, const PreviousHeight& previous, int t,
                     int s) {
  const double cost = lp_value_or(river.gate_adjustment_cost.get(), t, s, 0.0);
  if (!(cost > 0.0)) return;
  const int r = river.index;
  const int adjustment = lp.add(lp_col::kRiverGateAdjustment, t, s, r);
  lp.set_column(adjustment, cost, kLpInfinity, 0.0);
  change_row(lp, lp.add(lp_row::kRiverGateAdjustment, t, s, kLpUp, r), 'G', 0.0, height, previous, -1.0, adjustment,
             1.0);
  change_row(lp, lp.add(lp_row::kRiverGateAdjustment, t, s, kLpDown, r), 'G', 0.0, height, previous, 1.0,
             adjustment, 1.0);
}

void ramping_rows(LpBuilder& lp, const tarq_river& river, int height, const PreviousHeight& previous, int t, int s) {
  const auto ramping = lp_given_value(river.gate_ramping.get(), t, s, river.gate_ramping_flag.get());
  if (!ramping) return;
  const tarq_global_settings& settings = *lp.system().settings;
  const double limit = lp.step_hours(t) * *ramping * settings.ramp_scale_factor;
  const double penalty = lp_value_or(river.gate_ramping_penalty_cost.get(), t, s, settings.gate_ramp_penalty_cost);
  const int r = river.index;
  const int up = lp.add(lp_col::kRiverGateRampingPenalty, t, s, kLpUp, r);
  lp.set_column(up, penalty, kLpInfinity, 0.0);
  const int down = lp.add(lp_col::kRiverGateRampingPenalty, t, s, kLpDown, r);
  lp.set_column(down, penalty, kLpInfinity, 0.0);
  change_row(lp, lp.add(lp_row::kRiverGateRamping, t, s, kLpUp, r), 'L', limit, height, previous, 1.0, up, -1.0);
  change_row(lp, lp.add(lp_row::kRiverGateRamping, t, s, kLpDown, r), 'G', -limit, height, previous, 1.0, down, 1.0);
}

}  // namespace

void river_gate_ramping_lp(tarq_sys& system, const tarq_river& river, int s) {
  if (river.gate_opening_curve == nullptr || river.gate_opening_curve->point_count() == 0) return;
  LpBuilder lp(system);
  const int steps = lp.step_count();
  int previous_height = -1;
  for (int t = 0; t < steps; ++t) {
    const int height = river_approximate_gate_height_lp(system, river, t, s);
    const int before = previous_height;
    previous_height = height;
    if (height < 0) continue;
    if (t == 0 && river.initial_gate_opening == -1.0) continue;
    if (t > 0 && before < 0) {
      throw TarqCoreException(
          "Unable to build gate ramping constraints for river {:s} in time step {:d} since no variable was found for "
          "the previous time step",
          ISO8859_1toUTF8(river.name), t);
    }
    const PreviousHeight previous =
        t == 0 ? PreviousHeight{-1, river_gate_level(river, river.initial_gate_opening)} : PreviousHeight{before, 0.0};
    adjustment_rows(lp, river, height, previous, t, s);
    ramping_rows(lp, river, height, previous, t, s);
  }
}
