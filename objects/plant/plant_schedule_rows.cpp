#include "objects/plant/plant_schedule_rows.h"

#include <memory>
#include <vector>

#include "core/connections/object_tables.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "records/plant/plant.h"

namespace {

constexpr double kMaxDeviation = 1000.0;
constexpr int kProductionSchedule = 1;
constexpr int kDischargeSchedule = 2;
constexpr int kConsumptionSchedule = 3;
constexpr int kUpflowSchedule = 4;

// How a schedule's deviations enter its row and are priced: `size` is the
// row's quantity of one unit of deviation (volume_to_flow of 1 Mm3 for a
// discharge row in m3/s), `per_hour` whether the price is per hour.
struct Deviation {
  int type;  // the deviation columns' last index
  double size;
  bool per_hour;
};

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

// Penalised deviations of at most 1000 above (-size) and below (+size).
// Prices per hour count the step's hours in every time unit.
void deviation_columns(LpBuilder& lp, const Deviation& deviation, int row, int t, int s, int p) {
  double cost_up = 0.0;
  double cost_down = 0.0;
  TARQ_plant_schedule_penalty_costs(&lp.system(), p, &cost_up, &cost_down);
  const double hours = deviation.per_hour ? lp.step_hours(t) : 1.0;
  const int up = lp.find_or_add(lp_col::kPlantSchedulePenalty, t, s, p, kLpUp, deviation.type);
  lp.set_column(up, cost_up * hours, kMaxDeviation, 0.0);
  lp.add_element(row, up, -deviation.size);
  const int down = lp.find_or_add(lp_col::kPlantSchedulePenalty, t, s, p, kLpDown, deviation.type);
  lp.set_column(down, cost_down * hours, kMaxDeviation, 0.0);
  lp.add_element(row, down, deviation.size);
}

// A schedule row (t, s, p) of the plant's flagged schedule at (t, s): sense
// E, the value as right-hand side, +1 on every unit column, then the
// deviations under "plant_schedule_penalty_flag". -1 without a schedule.
int plant_schedule_row(LpBuilder& lp, LpRowKind<3> kind, bool fresh, double value, const std::vector<int>& columns,
                       const Deviation& deviation, int t, int s, int p) {
  const int row = fresh ? lp.add(kind, t, s, p) : lp.find_or_add(kind, t, s, p);
  lp.set_sense(row, 'E');
  lp.set_rhs(row, value);
  for (const int column : columns) lp.add_element(row, column, 1.0);
  if (lp.system().settings->plant_schedule_penalty_flag != 0) {
    deviation_columns(lp, deviation, row, t, s, p);
  } else if (columns.empty()) {
    lp.allow_empty_row(row);
  }
  return row;
}

// The columns of a query, copied out of the registry's buffer.
std::vector<int> columns_of(LpQueryView view) {
  std::vector<int> columns;
  for (const auto record : view) columns.push_back(record.number);
  return columns;
}

bool schedule_on(const std::unique_ptr<TimeSeries>& schedule, const std::unique_ptr<TimeSeries>& flag, int t, int s) {
  return schedule != nullptr && series_flag_on(nullptr, flag.get(), t, s);
}

void schedule_row(LpBuilder& lp, const tarq_plant& plant, const PlantScheduleKind& kind, int t, int s, int p) {
  const std::unique_ptr<TimeSeries>& schedule = plant.*kind.schedule;
  if (!schedule_on(schedule, plant.*kind.flag, t, s)) return;
  const Deviation deviation{kind.type, kind.in_volume ? lp.volume_to_flow(t, 1.0) : 1.0, !kind.in_volume};
  plant_schedule_row(lp, kind.row, kind.type == kProductionSchedule, schedule->get_value(t, s),
                        columns_of(lp.query(kind.unit_column, t, s, p, kLpAny)), deviation, t, s, p);
}

}  // namespace

void plant_schedule_rows(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  LpBuilder lp(system);
  const auto& plant = *static_cast<const tarq_plant*>(plant_record->object);
  for (const PlantScheduleKind& kind : kSchedules) schedule_row(lp, plant, kind, t, s, plant_record->index);
}

void TARQ_plant_pump_schedule_rows(tarq_sys& system, const ObjectRecord* plant_record, int t, int s, int p) {
  LpBuilder lp(system);
  const auto& plant = *static_cast<const tarq_plant*>(plant_record->object);
  if (schedule_on(plant.consumption_schedule, plant.consumption_schedule_flag, t, s)) {
    plant_schedule_row(lp, lp_row::kPlantConsumptionSchedule, false, plant.consumption_schedule->get_value(t, s),
                          columns_of(lp.query(lp_col::kPumpProduction, t, s, p, kLpAny)), {kConsumptionSchedule, 1.0, true}, t,
                          s, p);
  }
  if (schedule_on(plant.upflow_schedule, plant.upflow_schedule_flag, t, s)) {
    // The segments hold Mm3 over the step, so the schedule is turned into a
    // volume and its deviations are not priced per hour.
    plant_schedule_row(lp, lp_row::kPlantUpflowSchedule, false,
                          lp.flow_to_volume(t, plant.upflow_schedule->get_value(t, s)),
                          columns_of(lp.query(lp_col::kPumpDischargeSegment, t, s, p, kLpAny, kLpAny)),
                          {kUpflowSchedule, 1.0, false}, t, s, p);
  }
}

void TARQ_plant_schedule_penalty_costs(const tarq_sys* system, int plant_index, double* cost_up, double* cost_down) {
  const tarq_plant& plant = plant_at(system, plant_index);
  const tarq_global_settings& settings = *system->settings;
  *cost_up = plant.sched_penalty_cost_up != kValueNotGiven ? plant.sched_penalty_cost_up
                                                            : settings.plant_sched_penalty_cost_up;
  *cost_down = plant.sched_penalty_cost_down != kValueNotGiven ? plant.sched_penalty_cost_down
                                                                : settings.plant_sched_penalty_cost_down;
}
