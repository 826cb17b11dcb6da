/*
 * Keeps a plant's total production or discharge level through each block of steps that a series
 * defines. plant_block_terms runs once per step: it builds the block axes when they are missing,
 * has TARQ_plant_block_rows create the equality rows that tie step t to t + 1, and enters the unit
 * columns of step t. Each row is completed in two visits, with -1 terms at its own step and +1
 * terms at the next, so the steps must be handled in rising order.
 */
#include "objects/plant/plant_block_rows.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/time/time_steps.h"
#include "core/values/unit_codes.h"
#include "lp/lp_build.h"
#include "lp/plant_periods.h"
#include "objects/plant/plant_schedule_tests.h"
#include "objects/plant/plant_unit_terms.h"
#include "records/plant/plant.h"

namespace {
constexpr int kLastStepOfPeriod = 0;

// One block of the axis: the series that defines it, the axis the plant
// keeps, the row kind and the unit columns the row sums.
struct BlockKind {
  // Pointers to members let one loop serve both the production and the discharge blocks.
  std::unique_ptr<TimeSeries> tarq_plant::*series;
  std::unique_ptr<TimeResolution> tarq_plant::*axis;
  LpRowKind<3> row;
  LpColumnKind<4> unit_column;
};

constexpr BlockKind kProductionBlocks{&tarq_plant::block_generation_mwh, &tarq_plant::production_block_axis,
                                      lp_row::kPlantBlockP, lp_col::kGeneratorProduction};
constexpr BlockKind kDischargeBlocks{&tarq_plant::block_generation_m3s, &tarq_plant::discharge_block_axis,
                                     lp_row::kPlantBlockQ, lp_col::kGeneratorSumDischarge};
// The order must match the two row indices in plant_block_terms, production first and discharge
// second.
constexpr const BlockKind* kBlockKinds[] = {&kProductionBlocks, &kDischargeBlocks};

// One unit of the axis in model time units (hours or minutes).
double axis_unit_in_model_units(const tarq_sys* system, const TimeResolution& axis) {
  // Hours are assumed when the system has no time resolution. An axis in hours over a model in
  // minutes gives a factor of 60.
  const int model_unit = system->time_resolution != nullptr ? system->time_resolution->time_unit : unit::HOUR;
  return model_unit == unit::HOUR ? TARQ_time_units_to_hours(1, axis.time_unit)
                              : TARQ_time_units_to_minutes(1, axis.time_unit);
}

// Schedules that hold the production at both steps leave nothing to tie.
bool fixed_at_both_steps(tarq_sys* system, const ObjectRecord* record, int t, int s) {
  const tarq_plant& plant = *static_cast<const tarq_plant*>(record->object);
  // The same kind of fixing must hold at both steps. A plant schedule at t with fixed generators
  // at t + 1 still gets its row.
  if (plant_has_schedule(plant, t, s) && plant_has_schedule(plant, t + 1, s)) return true;
  return plant_generators_fixed(*system, record, t, s) && plant_generators_fixed(*system, record, t + 1, s);
}

bool inside_block(const tarq_sys* system, const TimeResolution* axis, int t) {
  // The last step of a block gets no row, because the next step belongs to another block. A block
  // over steps 0 to 3 has rows at 0, 1 and 2.
  return axis != nullptr && !TARQ_plant_period_boundary(system, axis, t, kLastStepOfPeriod) &&
         !TARQ_block_is_single_step(system, *axis, t);
}

void build_axis(tarq_sys& system, tarq_plant& plant, const BlockKind& kind) {
  const std::unique_ptr<TimeSeries>& series = plant.*kind.series;
  std::unique_ptr<TimeResolution>& axis = plant.*kind.axis;
  // The axis is made once and kept by the plant, so later steps reuse it.
  if (series != nullptr && axis == nullptr) axis = TARQ_time_axis_from_series(&system, series.get());
}

}  // namespace

bool TARQ_block_is_single_step(const tarq_sys* system, const TimeResolution& axis, int t) {
  const std::vector<int32_t>& model_steps = system->time_resolution->step_lengths;
  if (t < 0 || static_cast<std::size_t>(t) >= model_steps.size()) return true;
  const double unit = axis_unit_in_model_units(system, axis);
  const double start = step_offset(system, t);
  double end = 0.0;
  for (const int32_t length : axis.step_lengths) {
    end += length;
    // Skips the blocks that end at or before the start of step t. With hourly steps and blocks of
    // 1 and 3 hours, t = 2 passes the first (end 1) and stops at the second (end 4); 3 differs
    // from 1, so the answer is false.
    if (end * unit <= start) continue;
    return static_cast<int>(length * unit) == model_steps[static_cast<std::size_t>(t)];
  }
  // A step beyond the last block counts as single, so nothing ties it to its neighbour.
  return true;
}

void TARQ_plant_block_rows(tarq_sys* system, const ObjectRecord* plant_record, int p, int t, int s, int* production_row,
                           int* discharge_row) {
  *production_row = -1;
  *discharge_row = -1;
  const tarq_plant& plant = *static_cast<const tarq_plant*>(plant_record->object);
  const bool production = inside_block(system, plant.production_block_axis.get(), t);
  const bool discharge = inside_block(system, plant.discharge_block_axis.get(), t);
  // A step inside a block has a next step on the model axis.
  if ((!production && !discharge) || t + 1 >= system->time_resolution->step_count) return;
  if (fixed_at_both_steps(system, plant_record, t, s)) return;
  LpBuilder lp(*system);
  // Creates an empty row that sets the difference of two steps to 0. The caller has to add the
  // terms.
  const auto make = [&](LpRowKind<3> kind) {
    const int row = lp.add(kind, t, s, p);
    lp.set_sense(row, 'E');
    lp.set_rhs(row, 0.0);
    return row;
  };
  if (production) *production_row = make(lp_row::kPlantBlockP);
  if (discharge) *discharge_row = make(lp_row::kPlantBlockQ);
}

void plant_block_terms(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p) {
  tarq_plant& plant = *static_cast<tarq_plant*>(plant_record->object);
  if (plant.block_generation_mwh == nullptr && plant.block_generation_m3s == nullptr) return;
  for (const BlockKind* kind : kBlockKinds) build_axis(system, plant, *kind);
  int rows[2] = {-1, -1};
  TARQ_plant_block_rows(&system, plant_record, p, t, s, &rows[0], &rows[1]);
  LpBuilder lp(system);
  for (int k = 0; k < 2; ++k) {
    const BlockKind& kind = *kBlockKinds[k];
    // The row made at the step before waits for its second half. None is found when that step
    // closed a block or was fixed together with this one.
    const int previous = t > 0 ? lp.find(kind.row, t - 1, s, p) : -1;
    if (rows[k] >= 0) plant_unit_terms(lp, rows[k], kind.unit_column, t, s, p, -1.0);
    if (previous >= 0) plant_unit_terms(lp, previous, kind.unit_column, t, s, p, 1.0);
  }
}
