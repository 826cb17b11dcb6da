// Rivers between two reservoirs whose flow may run either way.
#include "objects/river/river_two_way_lp.h"

#include <algorithm>
#include <cmath>

#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/river/river_description_common.h"
#include "objects/river/river_hydraulics.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace {

// The largest storage step (Mm3) over which a delta-head flow is linearised.
constexpr double kStorageStep = 0.01;
// The smallest level step (m) over which the weir flow is linearised.
constexpr double kLevelStep = 0.01;
// How close (m3/s) the free weir flow must come to the reference flow, and
// in how many probes.
constexpr double kReferenceTolerance = 0.001;
constexpr int kMaxProbes = 100;
// Step 0 of the linearised weir weighs start and end storages alike.
constexpr double kStartWeight = 0.5;

double volume_at(const tarq_reservoir& reservoir, double level) {
  return reservoir_volume_from_level(reservoir, level, false);
}

int new_row(int row, const tarq_river& river, const char* kind, int t) {
  if (row < 0) {
    throw TarqCoreException("River {:s} already has a \"{:s}\" row in time step {:d}", river.name, kind, t);
  }
  return row;
}

void fill_row(LpBuilder& lp, int row, char sense, double rhs) {
  lp.set_sense(row, sense);
  lp.set_rhs(row, rhs);
}

// The slope of the delta-head flow per Mm3 of one reservoir, the other held.
double storage_slope(const tarq_reservoir& reservoir, double volume, double q0, auto flow_at_level) {
  const double step = std::min(kStorageStep * reservoir.max_vol, kStorageStep);
  return river_slope(flow_at_level(reservoir_level_from_volume(reservoir, volume + step)) - q0, step);
}

}  // namespace

void river_delta_head_flow_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s) {
  const RiverReservoirs pair = river_two_way_reservoirs(river);
  LpBuilder lp(system);
  const double vu = river_storage_at_point(pair.above, t + 1, s);
  const double vd = river_storage_at_point(pair.below, t + 1, s);
  const double hu = reservoir_level_from_volume(pair.above, vu);
  const double hd = reservoir_level_from_volume(pair.below, vd);
  const double q0 = river_delta_head_flow(river, hu, hd);
  const double au = storage_slope(pair.above, vu, q0, [&](double h) { return river_delta_head_flow(river, h, hd); });
  const double ad = storage_slope(pair.below, vd, q0, [&](double h) { return river_delta_head_flow(river, hu, h); });

  const int r = river.index;
  const int x = lp.add(lp_col::kRiverDeltaRsvFlow, t, s, r);
  lp.set_column(x, 0.0, kLpInfinity, -kLpInfinity);
  const int row = new_row(lp.add(lp_row::kRiverDeltaRsvFlow, t, s, r), river, "River delta rsv flow", t);
  lp.add_element(row, x, 1.0);
  lp.add_element(row, river_storage_column(lp, pair.above, t, s), -au);
  lp.add_element(row, river_storage_column(lp, pair.below, t, s), -ad);
  fill_row(lp, row, 'E', q0 - au * vu - ad * vd);

  const RiverStepWeights weight = river_step_weights(river);
  river_outflow_term(lp, river, river_row, t, s, x, weight.end);
  if (t > 0) {
    const int before = lp.find(lp_col::kRiverDeltaRsvFlow, t - 1, s, r);
    if (before < 0) {
      throw TarqCoreException("River {:s} has no two-way flow in time step {:d} to start step {:d} from", river.name,
                              t - 1, t);
    }
    river_outflow_term(lp, river, river_row, t, s, before, weight.start);
  } else {
    const double start_flow =
        river_delta_head_flow(river, reservoir_start_level(pair.above), reservoir_start_level(pair.below));
    river_outflow_constant(lp, river, river_row, t, s, weight.start * start_flow);
  }
}

namespace {

// The state of both reservoirs around a weir in step t of the last solution.
struct WeirStep {
  const tarq_river& river;
  const tarq_reservoir& above;
  const tarq_reservoir& below;
  double crest;
  double mean_above;  // mu: the step's weighted storage above
  double mean_below;  // md
  double level_above;  // Lu
  double level_below;  // Ld
  int t;
  int s;
};

WeirStep weir_step(const tarq_river& river, int t, int s) {
  const RiverReservoirs pair = river_two_way_reservoirs(river);
  const RiverStepWeights weight = river_step_weights(river);
  const auto mean = [&](const tarq_reservoir& reservoir) {
    return weight.start * river_storage_at_point(reservoir, t, s) +
           weight.end * river_storage_at_point(reservoir, t + 1, s);
  };
  const double mu = mean(pair.above);
  const double md = mean(pair.below);
  return {river,
          pair.above,
          pair.below,
          river_crest_level(river, t, s),
          mu,
          md,
          reservoir_level_from_volume(pair.above, mu),
          reservoir_level_from_volume(pair.below, md),
          t,
          s};
}

// The level above the crest at which the free weir flow is the reference
// flow: bisection from the last solution's level, within the upper
// reservoir's range.
double reference_level(const WeirStep& step, double reference) {
  double low = step.crest;
  double high = reservoir_max_level(step.above);
  double z = step.level_above;
  for (int probe = 1;; ++probe) {
    const double flow = river_submerged_weir_flow(step.river, z, step.crest, step.crest);
    if (std::fabs(flow - reference) <= kReferenceTolerance || probe == kMaxProbes) return z;
    (flow < reference ? low : high) = z;
    z = 0.5 * (low + high);
  }
}

// Flow per Mm3 above the crest of one side of the linear weir.
double weir_gain(const WeirStep& step, const tarq_reservoir& reservoir, double reference, double z) {
  const double room = volume_at(reservoir, z) - volume_at(reservoir, step.crest);
  if (!(room > 0.0)) {
    throw TarqCoreException(
        "Unable to build the linear submerged weir of river {:s}: its linear_ref_flow {:f} m3/s gives reservoir {:s} "
        "no volume above the crest {:f} m",
        step.river.name, reference, reservoir.name, step.crest);
  }
  return reference / room;
}

// The storage floor of a reservoir: the lower bound of its storage columns.
double storage_floor(const tarq_reservoir& reservoir) { return volume_at(reservoir, reservoir_lrl(reservoir)); }

// The up side of the linear weir in step t: y = gu (V_up - Eu) while the
// upper reservoir lies above the crest, y = 0 below it. The switch is 1
// above the crest. "River binary" (t, s, r) is the down side's switch, so the
// up side's takes the weir's own spare column, "River weir flow slack"
// (t, s, r), made binary. y never lies below the linear flow; the switch on
// holds it at the linear flow (which y >= 0 then keeps at or above the
// crest), off at 0 (which the first row keeps at or below the crest).
void linear_weir_up_side(LpBuilder& lp, const WeirStep& step, int y, double gu, double eu, double xu) {
  const tarq_river& river = step.river;
  const int t = step.t;
  const int s = step.s;
  const int r = river.index;
  const int v_up = river_storage_column(lp, step.above, t, s);
  const int on = lp.add(lp_col::kRiverWeirFlowSlack, t, s, r);
  lp.set_column(on, 0.0, 1.0, 0.0);
  lp.set_binary(on);
  // Off, y is 0 and the storage at most Eu, so gu (Eu - floor) lets the
  // second row rest at any storage down to the floor.
  const double big_m = std::max(0.0, gu * (eu - storage_floor(step.above)));

  int row = new_row(lp.add(lp_row::kRiverUpRsvFlow, t, s, r), river, "River up rsv flow", t);
  lp.add_element(row, y, 1.0);
  lp.add_element(row, v_up, -gu);
  fill_row(lp, row, 'G', -gu * eu);
  row = new_row(lp.add(lp_row::kRiverLevelDependentMaxFlow, t, s, r, kLpUp), river,
                "River level dependent max flow", t);
  lp.add_element(row, y, 1.0);
  lp.add_element(row, v_up, -gu);
  lp.add_element(row, on, big_m);
  fill_row(lp, row, 'L', big_m - gu * eu);
  row = new_row(lp.add(lp_row::kRiverLevelDependentMaxFlow, t, s, r, kLpDown), river,
                "River level dependent max flow", t);
  lp.add_element(row, y, 1.0);
  lp.add_element(row, on, -xu);
  fill_row(lp, row, 'L', 0.0);
}

void linear_weir(LpBuilder& lp, const WeirStep& step, int river_row) {
  const tarq_river& river = step.river;
  const int t = step.t;
  const int s = step.s;
  const int r = river.index;
  const double reference = river.linear_ref_flow;
  const double z = reference_level(step, reference);
  const double eu = volume_at(step.above, step.crest);
  const double fd = volume_at(step.below, step.crest);
  const double gu = weir_gain(step, step.above, reference, z);
  const double gd = weir_gain(step, step.below, reference, z);
  const double xu = gu * (volume_at(step.above, reservoir_max_level(step.above)) - eu);
  const double xd = gd * (volume_at(step.below, reservoir_max_level(step.below)) - fd);
  // The down side's switch off must leave any storage down to the floor
  // open, not only the storages within Xd / gd below the crest.
  const double down_m = std::max(xd, gd * (fd - storage_floor(step.below)));
  const int v_down = river_storage_column(lp, step.below, t, s);

  const int y = lp.add(lp_col::kRiverUpRsvFlow, t, s, r);
  lp.set_column(y, 0.0, xu, 0.0);
  const int down = lp.add(lp_col::kRiverDownRsvFlow, t, s, r);
  lp.set_column(down, 0.0, xd, 0.0);
  const int b = lp.add(lp_col::kRiverBinary, t, s, r);
  lp.set_column(b, 0.0, 1.0, 0.0);
  lp.set_binary(b);
  const int x = lp.add(lp_col::kRiverDeltaRsvFlow, t, s, r);
  lp.set_column(x, 0.0, xu, -xd);

  linear_weir_up_side(lp, step, y, gu, eu, xu);
  // b is 1 exactly when the lower reservoir is above the crest.
  int row = new_row(lp.add(lp_row::kRiverBigM, t, s, kLpDown, r), river, "River big M", t);
  lp.add_element(row, v_down, 1.0);
  lp.add_element(row, b, -fd);
  fill_row(lp, row, 'G', 0.0);
  row = new_row(lp.add(lp_row::kRiverBigM, t, s, kLpUp, r), river, "River big M", t);
  lp.add_element(row, v_down, 1.0);
  lp.add_element(row, b, -step.below.max_vol);
  fill_row(lp, row, 'L', fd);
  // The down side: gd times the lower storage above the crest when b is 1,
  // else 0.
  row = new_row(lp.add(lp_row::kRiverDownRsvFlow, t, s, kLpUp, r), river, "River down rsv flow", t);
  lp.add_element(row, down, 1.0);
  lp.add_element(row, v_down, -gd);
  lp.add_element(row, b, down_m);
  fill_row(lp, row, 'L', down_m - gd * fd);
  row = new_row(lp.add(lp_row::kRiverDownRsvFlow, t, s, kLpDown, r), river, "River down rsv flow", t);
  lp.add_element(row, down, 1.0);
  lp.add_element(row, v_down, -gd);
  lp.add_element(row, b, -xu);
  fill_row(lp, row, 'G', -xu - gd * fd);
  row = new_row(lp.add(lp_row::kRiverMinFlow, t, s, r), river, "River min flow", t);
  lp.add_element(row, down, 1.0);
  lp.add_element(row, b, -xd);
  fill_row(lp, row, 'L', 0.0);
  row = new_row(lp.add(lp_row::kRiverMaxFlow, t, s, r), river, "River max flow", t);
  lp.add_element(row, down, 1.0);
  lp.add_element(row, b, xu);
  fill_row(lp, row, 'G', 0.0);

  // The flow of the step: up side less down side, weighted over its points.
  const RiverStepWeights weight = river_step_weights(river);
  row = new_row(lp.add(lp_row::kRiverDeltaRsvFlow, t, s, r), river, "River delta rsv flow", t);
  lp.add_element(row, x, 1.0);
  lp.add_element(row, y, -weight.end);
  lp.add_element(row, down, weight.end);
  if (t > 0) {
    lp.add_element(row, lp.find(lp_col::kRiverUpRsvFlow, t - 1, s, r), -weight.start);
    lp.add_element(row, lp.find(lp_col::kRiverDownRsvFlow, t - 1, s, r), weight.start);
    fill_row(lp, row, 'E', 0.0);
  } else {
    const double up0 = std::max(0.0, gu * (reservoir_start_volume(step.above) - eu));
    const double down0 = std::max(0.0, gd * (reservoir_start_volume(step.below) - fd));
    fill_row(lp, row, 'E', kStartWeight * (up0 - down0));
  }
  river_outflow_term(lp, river, river_row, t, s, x, 1.0);
}

// A level step of at least 1 cm.
double level_step(double step) { return std::fabs(step) < kLevelStep ? kLevelStep : step; }

void linearised_weir(LpBuilder& lp, const WeirStep& step, int river_row) {
  const tarq_river& river = step.river;
  const int t = step.t;
  const int s = step.s;
  const double lu = step.level_above;
  const double ld = step.level_below;
  const double w = step.crest;
  const double flow = river_submerged_weir_flow(river, lu, ld, w);
  const bool below_crest = lu < w || ld < w;
  const double eu = level_step(below_crest ? w - lu : ld - lu);
  const double ed = level_step(below_crest ? w - ld : lu - ld);
  const double rise_up = river_submerged_weir_flow(river, lu + eu, ld, w) - flow;
  const double rise_down = river_submerged_weir_flow(river, lu, ld + ed, w) - flow;
  const double su = rise_up / eu;
  const double sd = rise_down / ed;
  const double cu = river_slope(rise_up, volume_at(step.above, lu + eu) - step.mean_above);
  const double cd = river_slope(rise_down, volume_at(step.below, ld + ed) - step.mean_below);

  const int x = lp.add(lp_col::kRiverDeltaRsvFlow, t, s, river.index);
  const double upper =
      flow + su * (reservoir_max_level(step.above) - lu) + sd * (reservoir_lrl(step.below) - ld);
  const double lower =
      flow + su * (reservoir_lrl(step.above) - lu) + sd * (reservoir_max_level(step.below) - ld);
  lp.set_column(x, 0.0, upper, lower);

  const int row = new_row(lp.add(lp_row::kRiverDeltaRsvFlow, t, s, river.index), river, "River delta rsv flow", t);
  lp.add_element(row, x, 1.0);
  if (t > 0) {
    const RiverStepWeights weight = river_step_weights(river);
    lp.add_element(row, river_storage_column(lp, step.above, t - 1, s), -weight.start * cu);
    lp.add_element(row, river_storage_column(lp, step.below, t - 1, s), -weight.start * cd);
    lp.add_element(row, river_storage_column(lp, step.above, t, s), -weight.end * cu);
    lp.add_element(row, river_storage_column(lp, step.below, t, s), -weight.end * cd);
    fill_row(lp, row, 'E', flow - cu * step.mean_above - cd * step.mean_below);
  } else {
    // The start storages are fixed: only the end of step 0 is free.
    lp.add_element(row, river_storage_column(lp, step.above, 0, s), -kStartWeight * cu);
    lp.add_element(row, river_storage_column(lp, step.below, 0, s), -kStartWeight * cd);
    fill_row(lp, row, 'E',
             flow - kStartWeight * cu * river_storage_at_point(step.above, 1, s) -
                 kStartWeight * cd * river_storage_at_point(step.below, 1, s));
  }
  river_outflow_term(lp, river, river_row, t, s, x, 1.0);
}

}  // namespace

void river_submerged_weir_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s) {
  const WeirStep step = weir_step(river, t, s);
  LpBuilder lp(system);
  if (river.linear_submerged_weir_flow != 0) {
    linear_weir(lp, step, river_row);
  } else {
    linearised_weir(lp, step, river_row);
  }
}
