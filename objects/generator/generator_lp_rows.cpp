// The columns and rows of one generator at a step, and the decisions which
// of them a plant's units get.
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/curve_helpers.h"
#include "core/values/series_values.h"
#include "core/values/unit_codes.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/commitment/plant_mip.h"
#include "objects/generator/generator_lp.h"
#include "objects/generator/generator_state.h"
#include "objects/generator/unit_lp_rows.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

constexpr double kSegmentCostStep = 0.001;  // per segment, so that equal slopes fill from below
// The unit at place 2 pays 0.002 more on each of its segments than the unit at place 0, which
// settles the order between otherwise equal units.
constexpr double kUnitOrderCost = 0.001;     // per place in the unit order

// A series that is not there reads as 0, which leaves the flags tested through this function off.
double plant_value(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return series != nullptr ? series->get_value(t, s) : 0.0;
}

// The generator's place in the unit order: its efficiency-order position
// when the plant orders units by efficiency (0 in the incremental
// description or without a position), else its position in the plant.
int unit_order_place(const tarq_sys* system, const tarq_plant& plant, const tarq_generator& generator) {
  if (system->settings->build_pq_curve_eff_order != 0) {
    if (!TARQ_is_full_mode(system) || generator.loading_rank < 0) return 0;
    return generator.loading_rank;
  }
  for (std::size_t i = 0; i < plant.generators.size(); ++i) {
    // Compares addresses, so the argument must be the plant's own generator object; a copy would
    // not be found and would get place 0.
    if (plant.generators[i] == &generator) return static_cast<int>(i);
  }
  return 0;
}

// The part of the cost that is the same for each segment of the unit at the step; the caller adds
// the part that grows with the segment number.
double segment_base_cost(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator, int t, int s) {
  double cost = unit_time_cost(lp, t);
  cost += kUnitOrderCost * unit_order_place(&lp.system(), plant, generator);
  return cost + TARQ_plant_discharge_fee_per_flow(&lp.system(), plant, t, s);
}

// Row kind, column kind and sense of the four limits, so that one shared function can write them;
// minima are 'G' rows and maxima 'L' rows.
constexpr UnitLimitRow kMinProduction{lp_row::kGeneratorProductionMinimum, lp_col::kGeneratorProduction, 'G'};
constexpr UnitLimitRow kMaxProduction{lp_row::kGeneratorProductionMaximum, lp_col::kGeneratorProduction, 'L'};
constexpr UnitLimitRow kMinDischarge{lp_row::kGeneratorDischargeMinimum, lp_col::kGeneratorSumDischarge, 'G'};
constexpr UnitLimitRow kMaxDischarge{lp_row::kGeneratorDischargeMaximum, lp_col::kGeneratorSumDischarge, 'L'};

// The start and stop forms differ in one sign: a start answers to a rise of the on-off value from
// the step before, a stop to a fall.
constexpr ChangeRowForm kStartRow{lp_row::kGeneratorStartup, lp_col::kGenStartup, 1.0, 1.0, true};
constexpr ChangeRowForm kStopRow{lp_row::kGeneratorStop, lp_col::kGenStop, -1.0, 1.0, true};

// The unit's own on-off columns of the step before and of the step.
OnOffPair on_off_pair(LpBuilder& lp, const tarq_plant& plant, const UnitStep& u, int on_column) {
  // There is no column before the first step, so -1 is passed and the state before the horizon has
  // to be handled by the callers.
  const int previous = u.t > 0 ? unit_previous_on_column(lp, lp_col::kGenOnOff, plant, u) : -1;
  return {previous, on_column};
}

}  // namespace

double TARQ_plant_discharge_fee_per_flow(const tarq_sys* system, const tarq_plant& plant, int t, int s) {
  const double fee = TARQ_flagged_series_value(plant.discharge_fee.get(), plant.discharge_fee_flag.get(), t, s);
  // Must come before the conversion, which would otherwise scale the not-given marker into a cost.
  if (fee == kValueNotGiven) return 0.0;
  const TimeResolution& axis = *system->time_resolution;
  return TARQ_convert_unit_value(plant.discharge_fee->y_unit, unit::NOK_M3S,
                                 axis.step_lengths[static_cast<std::size_t>(t)], axis.time_unit, fee);
}

bool TARQ_plant_startup_modelled(double cost, const tarq_sys* system, const tarq_plant* plant, int t, int s) {
  if (!TARQ_is_full_mode(system)) return false;
  // Stands before the cost test on purpose of order: with ramping steps the columns are built even
  // at a cost of 0.
  if (plant->ramping_steps != nullptr) return true;
  if (cost <= 0.0) return false;
  const tarq_global_settings& settings = *system->settings;
  if (settings.universal_mip == 1 || settings.linear_startup == 1) return true;
  // Settings other than 0 and 1 leave the choice to the plant: with universal_mip at -1 and
  // linear_startup at 0 neither test returns, and the plant's own flags decide.
  if (settings.universal_mip == 0 && settings.linear_startup == 0) return false;
  return TARQ_plant_mip_active(system, plant, t, s) || plant_value(plant->linear_startup_flag, t, s) > 0.0;
}

bool TARQ_plant_strict_pq_active(const tarq_sys* system, const tarq_plant* plant, int t, int s) {
  // The incremental description holds the commitment: no uploading binaries.
  if (!TARQ_is_full_mode(system)) return false;
  const int universal = system->settings->universal_strict_pq_uploading;
  if (universal == 1) return true;
  if (universal == 0) return false;
  if (plant_value(plant->strict_pq_uploading_flag, t, s) < 0.5) return false;
  // Unless detection is asked for with exactly 1, the plant's flag alone is enough.
  return plant->strict_pq_uploading_upon_detection != 1 || plant_value(plant->incorrect_pq_uploading, t, s) >= 0.5;
}

void pq_discharge_segments(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator,
                           const UnitStep& u, bool scheduled, const XY& final_curve) {
  const double base_cost = segment_base_cost(lp, plant, generator, u.t, u.s);
  const int sum = lp.find_or_add(lp_col::kGeneratorSumDischarge, u.t, u.s, u.p, u.g);
  lp.set_bounds(sum, 0.0, kLpInfinity);
  const int row = lp.find_or_add(lp_row::kGeneratorDischargeSum, u.t, u.s, u.p, u.g);
  lp.set_sense(row, 'E');
  lp.add_element(row, sum, 1.0);
  const std::vector<double>& x = final_curve.x();
  for (int i = 0; i + 1 < final_curve.point_count(); ++i) {
    const double width = x[static_cast<std::size_t>(i) + 1] - x[static_cast<std::size_t>(i)];
    const int segment = lp.find_or_add(lp_col::kGeneratorDischargeSegment, u.t, u.s, u.p, u.g, i);
    // The upper bound comes before the lower one in this call. A scheduled unit gets its width as
    // both, which forces the segment full.
    lp.set_column(segment, base_cost + kSegmentCostStep * i, width, scheduled ? width : 0.0);
    lp.add_element(row, segment, -1.0);
  }
  // Has to follow the loop: the uploading rows look up the segment columns and read their widths
  // from the upper bounds set there.
  if (TARQ_plant_strict_pq_active(&lp.system(), &plant, u.t, u.s)) pq_strict_uploading_rows(lp, u);
}

// Writes the curve as 0 = -production + y0 + sum of slope x segment. With y0 = 20, slopes 8 and 7,
// and segments filled to 5 and 2, production is 20 + 40 + 14 = 74. With an on-off column y0 is
// multiplied by it, so a unit that is off with empty segments produces nothing.
void pq_relation_row(LpBuilder& lp, const UnitStep& u, const XY& final_curve, int on_column) {
  const int n = final_curve.point_count();
  if (n < 2) return;
  std::vector<double> slopes(static_cast<std::size_t>(n - 1));
  TARQ_segment_slopes(final_curve.y().data(), final_curve.x().data(), n, slopes.data());
  const int row = lp.find_or_add(lp_row::kPQRelation, u.t, u.s, u.p, u.g);
  lp.set_sense(row, 'E');
  // The row may already exist, and add_to_rhs below adds to what it holds; without the reset y0
  // could be counted twice.
  lp.set_rhs(row, 0.0);
  // A column that was not built is found as a negative number and skipped, as happens with the
  // adjust-production column in the incremental description.
  for (const int column : {lp.find(lp_col::kGeneratorProduction, u.t, u.s, u.p, u.g),
                           lp.find(lp_col::kGeneratorAdjustProduction, u.t, u.s, u.p, u.g)}) {
    if (column >= 0) lp.add_element(row, column, -1.0);
  }
  // Copied out: the query's view lasts only until the registry's next query.
  std::vector<std::pair<int, int>> segments;
  for (const auto record : lp.query(lp_col::kGeneratorDischargeSegment, u.t, u.s, u.p, u.g, kLpAny)) {
    segments.emplace_back(record.number, record.values[0]);
  }
  for (const auto& [column, i] : segments) {
    // Guards the slope table: a segment column whose index lies beyond the present curve gets no
    // term instead of reading past the end.
    if (i >= 0 && i < n - 1) lp.add_element(row, column, slopes[static_cast<std::size_t>(i)]);
  }
  const double y0 = final_curve.y().front();
  if (on_column >= 0) {
    if (y0 != 0.0) lp.add_element(row, on_column, y0);
  } else {
    lp.add_to_rhs(row, -y0);
  }
}

int pq_on_off_column(LpBuilder& lp, const tarq_plant& plant, const UnitStep& u, bool scheduled) {
  return unit_on_off_column(lp, lp_col::kGenOnOff, plant, u, scheduled);
}

void pq_min_production_row(LpBuilder& lp, const UnitStep& u, int on_column, double limit) {
  unit_limit_row(lp, kMinProduction, u, on_column, limit);
}
void pq_max_production_row(LpBuilder& lp, const UnitStep& u, int on_column, double limit) {
  unit_limit_row(lp, kMaxProduction, u, on_column, limit);
}
void pq_min_discharge_row(LpBuilder& lp, const UnitStep& u, int on_column, double limit) {
  unit_limit_row(lp, kMinDischarge, u, on_column, limit);
}
void pq_max_discharge_row(LpBuilder& lp, const UnitStep& u, int on_column, double limit) {
  unit_limit_row(lp, kMaxDischarge, u, on_column, limit);
}

void pq_committed_row(LpBuilder& lp, const UnitStep& u, int on_column) {
  unit_committed_row(lp, lp_row::kGeneratorCommittedToRun, u, on_column);
}

void pq_startup_rows(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator, const UnitStep& u,
                     int on_column) {
  // At the first step only a unit known to be off before the horizon can have a start to pay; with
  // another state before, no row is made.
  if (u.t == 0 && generator_state_before(generator) != UnitStateBefore::kOff) return;
  const OnOffPair pair = on_off_pair(lp, plant, u, on_column);
  unit_change_row(lp, kStartRow, u, {&pair, 1}, TARQ_generator_start_cost(generator, u.t, u.s));
}

// At the first step a unit that ran before the horizon pays its stop when it
// is off: stop + on >= 1.
void pq_stop_rows(LpBuilder& lp, const tarq_plant& plant, const tarq_generator& generator, const UnitStep& u,
                  int on_column) {
  if (u.t == 0 && generator_state_before(generator) != UnitStateBefore::kRunning) return;
  const OnOffPair pair = on_off_pair(lp, plant, u, on_column);
  const int row = unit_change_row(lp, kStopRow, u, {&pair, 1}, TARQ_generator_stop_cost(generator, u.t, u.s));
  // The on-off value before the horizon is a known 1, which stands on the right-hand side for lack
  // of a column. Off then gives stop >= 1, while on gives stop >= 0.
  if (u.t == 0) lp.set_rhs(row, 1.0);
}

// Binary j tells that segment j is full; m segments need m - 1 of them, as nothing lies above the
// last. With widths 5, 10 and 8, the second segment may carry up to 10 only when binary 0 is 1,
// and that in turn needs 5 in the first segment.
void pq_strict_uploading_rows(LpBuilder& lp, const UnitStep& u) {
  std::vector<int> segments;
  // A segment's position in this list serves below as its number, so the code relies on the query
  // giving the segments from the lowest up.
  for (const auto record : lp.query(lp_col::kGeneratorDischargeSegment, u.t, u.s, u.p, u.g, kLpAny)) {
    segments.push_back(record.number);
  }
  const int m = static_cast<int>(segments.size());
  if (m < 2) return;
  std::vector<int> full(static_cast<std::size_t>(m - 1));
  for (int j = 0; j + 1 < m; ++j) {
    const int binary = lp.find_or_add(lp_col::kGenStrictPqUpload, u.t, u.s, u.p, u.g, j);
    lp.set_bounds(binary, 0.0, 1.0);
    lp.set_binary(binary);
    full[static_cast<std::size_t>(j)] = binary;
  }
  // Binary j may be 1 only when binary j - 1 is. The loop starts at 1 because the first segment
  // has none below it.
  for (int j = 1; j + 1 < m; ++j) {
    const int row = lp.find_or_add(lp_row::kStrictPqSegmentUploading, u.t, u.s, u.p, u.g, j);
    lp.set_sense(row, 'L');
    lp.add_element(row, full[static_cast<std::size_t>(j)], 1.0);
    lp.add_element(row, full[static_cast<std::size_t>(j) - 1], -1.0);
  }
  for (int j = 0; j < m; ++j) {
    const int segment = segments[static_cast<std::size_t>(j)];
    // Relies on the bounds set in pq_discharge_segments; changing a segment's upper bound before
    // this point would change what counts as full.
    const double width = lp.get_ub(segment);  // the segment's width
    if (j + 1 < m) {
      // segment >= width x binary: the binary can be 1 only when the segment is full.
      const int row = lp.find_or_add(lp_row::kFullyUploadedPqSegment, u.t, u.s, u.p, u.g, j);
      lp.set_sense(row, 'G');
      lp.add_element(row, segment, 1.0);
      lp.add_element(row, full[static_cast<std::size_t>(j)], -width);
    }
    if (j >= 1) {
      // segment <= width x binary of the segment below: the segment stays at 0 until that one is
      // marked full.
      const int row = lp.find_or_add(lp_row::kForcePqSegmentToZero, u.t, u.s, u.p, u.g, j);
      lp.set_sense(row, 'L');
      lp.add_element(row, segment, 1.0);
      lp.add_element(row, full[static_cast<std::size_t>(j) - 1], -width);
    }
  }
}
