// What the builders of a river's flow description share.
#include "objects/river/river_description_common.h"

#include "core/tarq_core_exception.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/reservoir/reservoir_levels.h"
#include "objects/reservoir/reservoir_lp_common.h"
#include "objects/river/river_hydraulics.h"
#include "objects/river/river_lp.h"
#include "records/reservoir/reservoir.h"
#include "records/river/river.h"

// Without a storage result each point gets the same start volume, so levels derived from it stay
// flat over the horizon.
double river_storage_at_point(const tarq_reservoir& reservoir, int t, int s) {
  return lp_value_or(reservoir.storage.get(), t, s, reservoir_start_volume(reservoir));
}

double river_level_at_point(const tarq_reservoir& reservoir, int t, int s) {
  return reservoir_level_from_volume(reservoir, river_storage_at_point(reservoir, t, s));
}

// Falls back in two stages: the stored head, then the level of the stored volume, which itself may
// be the start volume.
double river_head_at_point(const tarq_reservoir& reservoir, int t, int s) {
  if (const auto head = lp_given_value(reservoir.head.get(), t, s)) return *head;
  return river_level_at_point(reservoir, t, s);
}

std::optional<double> river_scheduled_gate_position(const tarq_river& river, int t, int s) {
  if (river.gate_opening_curve == nullptr) return std::nullopt;
  return lp_given_value(river.gate_opening_schedule.get(), t, s);
}

// The schedule moves the crest only together with a width-depth curve. A river with up-head curves
// alone keeps `upstream_elevation` even while its gate is scheduled.
double river_crest_level(const tarq_river& river, int t, int s) {
  if (river.width_depth_curve != nullptr) {
    if (const auto position = river_scheduled_gate_position(river, t, s)) return river_gate_level(river, *position);
  }
  return river.upstream_elevation;
}

const tarq_reservoir& river_reservoir_above(const tarq_river& river) {
  if (river.upstream_reservoir == nullptr) {
    throw TarqCoreException("River {:s} has no reservoir above it to take its flow from", river.name);
  }
  return *river.upstream_reservoir;
}

// Both pointers are tested first because the result holds references, which cannot be null. It
// owns neither reservoir.
RiverReservoirs river_two_way_reservoirs(const tarq_river& river) {
  if (river.upstream_reservoir == nullptr || river.downstream_reservoir == nullptr) {
    throw TarqCoreException(
        "Attempting to build two-way flow description for river {:s}, but input and/or output reservoir object(s) "
        "are nullptr",
        river.name);
  }
  return {*river.upstream_reservoir, *river.downstream_reservoir};
}

int river_storage_column(const LpBuilder& lp, const tarq_reservoir& reservoir, int t, int s) {
  return reservoir_storage_column(lp, reservoir, t, s);
}

// The lookup creates nothing: the height columns of point t must already be in the program, and a
// negative index means one is absent.
RiverCrestColumns river_crest_columns(const LpBuilder& lp, const tarq_river& river, int t, int s) {
  const int above = lp.find(lp_col::kRiverDeltaHeight, t, s, kLpUp, river.index);
  const int binary = lp.find(lp_col::kRiverBinary, t, s, river.index);
  if (above < 0 || binary < 0) {
    throw TarqCoreException("River {:s} has no height above its crest at time point {:d}", river.name, t);
  }
  return {above, binary};
}

namespace {

int storage_row_above(const LpBuilder& lp, const tarq_river& river, int t, int s) {
  return river_reservoir_storage_row(lp, river_reservoir_above(river), t, s);
}

}  // namespace

// The same flow enters both rows, so what the river receives is what the reservoir loses. With
// weight 0.5 in a step where 1 m3/s amounts to 0.0036 Mm3, the column gets -0.5 in the river row
// and +0.0018 in the storage row.
void river_outflow_term(LpBuilder& lp, const tarq_river& river, int river_row, int t, int s, int column,
                        double weight) {
  lp.add_element(river_row, column, -weight);
  lp.add_element(storage_row_above(lp, river, t, s), column, lp.flow_to_volume(t, weight));
}

// The signs are opposite to those of a column because the constant stands on the other side of the
// equation: in that same step a flow of 10 adds +10 and -0.036.
void river_outflow_constant(LpBuilder& lp, const tarq_river& river, int river_row, int t, int s, double flow) {
  lp.add_to_rhs(river_row, flow);
  lp.add_to_rhs(storage_row_above(lp, river, t, s), -lp.flow_to_volume(t, flow));
}

// The two weights sum to 1, so a step's flow is split between its ends without changing the total:
// a factor of 0.6 gives 0.4 and 0.6.
RiverStepWeights river_step_weights(const tarq_river& river) {
  return {1.0 - river.implicit_factor, river.implicit_factor};
}

double river_slope(double rise, double run) { return run != 0.0 ? rise / run : 0.0; }
