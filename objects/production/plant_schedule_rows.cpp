/*
 * Holds the summed production or discharge of a plant's generators to a given schedule, as
 * equality rows of the linear program at one (t, s). Both schedules run through the same code,
 * driven by a table that names their series, row and columns. A schedule that is absent or flagged
 * off adds no row. With the penalty setting on, two priced deviation columns let the sum miss the
 * schedule. The generator columns must already be in the program, because a row sums only those a
 * query finds.
 */
#include "objects/production/plant_schedule_rows.h"

#include <memory>
#include <vector>

#include "core/global_settings.h"
#include "core/not_given.h"
#include "core/object_record.h"
#include "core/object_tables.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time_series.h"
#include "engine/lp_build.h"
#include "objects/production/plant.h"

namespace {

constexpr double kMaxDeviation = 1000.0;
constexpr int kProductionSchedule = 1;
constexpr int kDischargeSchedule = 2;

// One schedule of the plant and how its row sums the generators.
struct PlantScheduleKind {
  int type;  // the deviation columns' last index
  std::unique_ptr<TimeSeries> tarq_plant::*schedule;
  std::unique_ptr<TimeSeries> tarq_plant::*flag;
  LpRowKind<3> row;
  LpColumnKind<4> unit_column;
  bool in_volume;  // deviations in Mm3, priced without the step's hours
};

constexpr PlantScheduleKind kSchedules[] = {
    {kProductionSchedule, &tarq_plant::production_schedule, &tarq_plant::production_schedule_flag,
     lp_row::kPlantProductionSchedule, lp_col::kGeneratorProduction, false},
    {kDischargeSchedule, &tarq_plant::discharge_schedule, &tarq_plant::discharge_schedule_flag,
     lp_row::kPlantDischargeSchedule, lp_col::kGeneratorSumDischarge, true},
};

const tarq_plant& plant_at(const tarq_sys* system, int p) {
  const ObjectRecordTable& plants = system->object_tables.plants;
  if (p < 0 || p >= plants.count || plants.slots[static_cast<std::size_t>(p)] == nullptr) {
    throw TarqCoreException("There is no plant number {:d}", p);
  }
  return *static_cast<const tarq_plant*>(plants.slots[static_cast<std::size_t>(p)]->object);
}

// The row becomes: units - size * up + size * down = schedule. With size 1 and a schedule of 100,
// units at 110 need up = 10 and units at 90 need down = 10. For discharge, size is the flow that
// one unit of volume gives over the step.
void deviation_columns(LpBuilder& lp, const PlantScheduleKind& kind, int row, int t, int s, int p) {
  double cost_up = 0.0;
  double cost_down = 0.0;
  TARQ_plant_schedule_penalty_costs(&lp.system(), p, &cost_up, &cost_down);
  const double size = kind.in_volume ? lp.volume_to_flow(t, 1.0) : 1.0;
  // A production deviation costs more the longer it lasts: 10 over 2 hours at a cost of 5 gives
  // 100. A volume already contains the step's length, so hours would count twice there.
  const double hours = kind.in_volume ? 1.0 : lp.step_hours(t);
  const int up = lp.find_or_add(lp_col::kPlantSchedulePenalty, t, s, p, kLpUp, kind.type);
  lp.set_column(up, cost_up * hours, kMaxDeviation, 0.0);
  lp.add_element(row, up, -size);
  const int down = lp.find_or_add(lp_col::kPlantSchedulePenalty, t, s, p, kLpDown, kind.type);
  lp.set_column(down, cost_down * hours, kMaxDeviation, 0.0);
  lp.add_element(row, down, size);
}

void schedule_row(LpBuilder& lp, const tarq_plant& plant, const PlantScheduleKind& kind, int t, int s, int p) {
  const std::unique_ptr<TimeSeries>& schedule = plant.*kind.schedule;
  if (schedule == nullptr || !series_flag_on(nullptr, (plant.*kind.flag).get(), t, s)) return;
  const int row = kind.type == kProductionSchedule ? lp.add(kind.row, t, s, p) : lp.find_or_add(kind.row, t, s, p);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, schedule->get_value(t, s));
  std::vector<int> units;
  // The column numbers are collected first, so that no element is added while the query is still
  // being walked.
  for (const auto unit : lp.query(kind.unit_column, t, s, p, kLpAny)) units.push_back(unit.number);
  for (const int column : units) lp.add_element(row, column, 1.0);
  if (lp.system().settings->plant_schedule_penalty_flag != 0) {
    deviation_columns(lp, kind, row, t, s, p);
  } else if (units.empty()) {
    // Reached only without penalties, since deviation columns would otherwise fill the row.
    lp.allow_empty_row(row);
  }
}

}  // namespace

void plant_schedule_rows(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  LpBuilder lp(system);
  const auto& plant = *static_cast<const tarq_plant*>(plant_record->object);
  for (const PlantScheduleKind& kind : kSchedules) schedule_row(lp, plant, kind, t, s, plant_record->index);
}

// Each direction falls back by itself: a plant with only an upward cost still takes the downward
// one from the settings. Both pointers must be valid, and an unknown plant index throws before
// either is written.
void TARQ_plant_schedule_penalty_costs(const tarq_sys* system, int plant_index, double* cost_up, double* cost_down) {
  const tarq_plant& plant = plant_at(system, plant_index);
  const tarq_global_settings& settings = *system->settings;
  *cost_up = plant.sched_penalty_cost_up != kValueNotGiven ? plant.sched_penalty_cost_up
                                                            : settings.plant_sched_penalty_cost_up;
  *cost_down = plant.sched_penalty_cost_down != kValueNotGiven ? plant.sched_penalty_cost_down
                                                                : settings.plant_sched_penalty_cost_down;
}
