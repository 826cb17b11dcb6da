// Rivers whose flow leaves the reservoir above over a crest.
#include "objects/river/river_crest_lp.h"

#include <algorithm>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/river/river_description_common.h"
#include "objects/river/river_hydraulics.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

namespace {

// The level step over which the reservoir's level is linearised (m).
constexpr double kLevelStep = 0.01;
// The cost of a metre above the crest: it keeps the height from rising
// above the level where nothing else decides it.
constexpr double kHeightCost = 1e-4;
// Flows below this count as none when the secant of a flow curve is taken.
constexpr double kNoFlow = 1e-4;

void refuse_crest_outside(const tarq_river& river, const tarq_reservoir& reservoir, double crest, double lowest,
                          double highest) {
  if (crest <= highest && crest >= lowest) return;
  throw TarqCoreException(
      "Unable to build the height above the crest of river {:s}: its crest {:f} m lies outside the range {:f} m to "
      "{:f} m of reservoir {:s}",
      river.name, crest, lowest, highest, reservoir.name);
}

bool binary_is_integer(const tarq_sys& system, const tarq_river& river, int t, int s, int steps) {
  const int setting = system.settings->universal_river_mip;
  if (setting != -1) return setting != 0;
  const auto flag = lp_given_value(river.mip_flag.get(), std::min(t, steps - 1), s);
  return flag.has_value() && *flag != 0.0;
}

// The big-M of the height above the crest: the full range while the first
// program is built or when the factor is at least 1; else a range shrunk
// towards the last solution's head.
double big_m(const tarq_sys& system, const tarq_reservoir& reservoir, double crest, double highest, int t, int s) {
  const double f = system.settings->river_big_m_factor;
  if (system.test_model != 0 || f >= 1.0) return highest - crest;
  return (1.0 - f) * std::max(crest, river_head_at_point(reservoir, t, s)) + f * highest - crest;
}

void fill_row(LpBuilder& lp, int row, char sense, double rhs) {
  lp.set_sense(row, sense);
  lp.set_rhs(row, rhs);
}

}  // namespace

void river_delta_height_lp(tarq_sys& system, const tarq_river& river, int t, int s) {
  const tarq_reservoir& reservoir = river_reservoir_above(river);
  const double highest = reservoir_max_level(reservoir);
  const double lrl = reservoir_lrl(reservoir);
  const double crest = river_crest_level(river, t, s);
  refuse_crest_outside(river, reservoir, crest, lrl, highest);

  LpBuilder lp(system);
  const int r = river.index;
  const int above = lp.find_or_add(lp_col::kRiverDeltaHeight, t, s, kLpUp, r);
  lp.set_column(above, kHeightCost, highest - crest, 0.0);
  const int below = lp.find_or_add(lp_col::kRiverDeltaHeight, t, s, kLpDown, r);
  lp.set_column(below, 0.0, crest - lrl, 0.0);

  // Above minus below is the level less the crest: fixed at the start, else
  // linear in the storage at the end of the step before.
  const double w = river_storage_at_point(reservoir, t, s);
  const double level = reservoir_level_from_volume(reservoir, w);
  const int row = lp.add(lp_row::kRiverDeltaHeight, t, s, r);
  lp.add_element(row, above, 1.0);
  lp.add_element(row, below, -1.0);
  if (t == 0) {
    fill_row(lp, row, 'E', level - crest);
  } else {
    const double sigma = river_slope(kLevelStep, reservoir_volume_from_level(reservoir, level + kLevelStep, false) - w);
    lp.add_element(row, river_storage_column(lp, reservoir, t - 1, s), -sigma);
    fill_row(lp, row, 'E', level - sigma * w - crest);
  }

  const int binary = lp.find_or_add(lp_col::kRiverBinary, t, s, r);
  lp.set_column(binary, 0.0, 1.0, 0.0);
  if (binary_is_integer(system, river, t, s, lp.step_count())) lp.set_binary(binary);

  const int upper = lp.add(lp_row::kRiverBigM, t, s, kLpUp, r);
  lp.add_element(upper, above, 1.0);
  lp.add_element(upper, binary, -big_m(system, reservoir, crest, highest, t, s));
  fill_row(lp, upper, 'L', 0.0);
  const int lower = lp.add(lp_row::kRiverBigM, t, s, kLpDown, r);
  lp.add_element(lower, below, 1.0);
  lp.add_element(lower, binary, crest - lrl);
  fill_row(lp, lower, 'L', crest - lrl);
}

namespace {

// The flow of a river at a level of the reservoir above, over the crest of
// step t: its up-head curves at the scheduled gate position, else the flow
// over the crest of its bed.
struct CrestFlow {
  const tarq_river& river;
  double crest;
  double position;

  double operator()(double level) const {
    if (river.up_head_flow_curve != nullptr && !river.up_head_flow_curve->empty()) {
      return river_up_head_flow(river, level, position);
    }
    return river_flow_from_levels(river, level, crest);
  }
};

// The secant of the flow curve from the crest to a level of the last
// solution; through the highest level when the flow there is next to none.
double crest_secant(const CrestFlow& flow, double level, double at_crest, double at_top, double highest) {
  const double q = flow(level);
  if (q >= kNoFlow && level != flow.crest) return (q - at_crest) / (level - flow.crest);
  return river_slope(at_top - at_crest, highest - flow.crest);
}

}  // namespace

void river_level_flow_lp(tarq_sys& system, const tarq_river& river, int river_row, int t, int s) {
  LpBuilder lp(system);
  const tarq_reservoir& reservoir = river_reservoir_above(river);
  const double highest = reservoir_max_level(reservoir);
  const CrestFlow flow{river, river_crest_level(river, t, s),
                       lp_value_or(river.gate_opening_schedule.get(), t, s, kValueNotGiven)};
  const double at_top = flow(highest);
  const double at_crest = flow(flow.crest);
  const double start_slope =
      crest_secant(flow, river_level_at_point(reservoir, t, s), at_crest, at_top, highest);
  const double end_slope =
      crest_secant(flow, river_level_at_point(reservoir, t + 1, s), at_crest, at_top, highest);

  const int r = river.index;
  // No flow leaves while the level lies below the crest at both ends of the
  // step, and only the weighted share of the crest's flow when the level
  // crosses the crest within it: a curve with flow at the crest must not
  // bound y from below by that flow.
  const int y = lp.find_or_add(lp_col::kRiverUpRsvFlow, t, s, r);
  lp.set_column(y, 0.0, at_top, std::min(0.0, at_crest));
  const RiverStepWeights weight = river_step_weights(river);
  const RiverCrestColumns start = river_crest_columns(lp, river, t, s);
  const RiverCrestColumns end = river_crest_columns(lp, river, t + 1, s);
  const int row = lp.add(lp_row::kRiverUpRsvFlow, t, s, r);
  lp.add_element(row, y, 1.0);
  lp.add_element(row, start.above, -weight.start * start_slope);
  lp.add_element(row, end.above, -weight.end * end_slope);
  lp.add_element(row, start.binary, -weight.start * at_crest);
  lp.add_element(row, end.binary, -weight.end * at_crest);
  fill_row(lp, row, 'E', 0.0);
  river_outflow_term(lp, river, river_row, t, s, y, 1.0);
}
