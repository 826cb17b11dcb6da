/*
 * Bounds the sum of a plant's unit columns at one step: discharge, production, pump consumption or
 * upflow, each from below and from above. Eight constant entries describe the rows, and limit_row
 * turns an entry into a row; each public function passes its own entry, and the two for largest
 * production and consumption first decide whether the row is wanted. A soft limit keeps its value
 * and gets a priced penalty column, while a hard one is moved to what the units can reach, with a
 * message. Unit and reserve columns must already be in the program, since rows take only those
 * they find.
 */
#include "objects/plant/plant_limit_rows.h"

#include <initializer_list>
#include <memory>
#include <vector>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/plant/plant_costs.h"
#include "objects/pump/pump_limits.h"
#include "objects/pump/pump_reserves.h"
#include "objects/pump/pump_state.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_type_names.h"

namespace {

using PlantSeries = std::unique_ptr<TimeSeries> tarq_plant::*;
using PenaltyCost = double (*)(const tarq_plant&, const tarq_sys*, int, int);

// Compared with the kind that TARQ_pump_schedule writes; any other kind is handled as a pump
// without a schedule.
constexpr int kPumpConsumptionSchedule = 3;
constexpr int kPumpUpflowSchedule = 4;
constexpr std::initializer_list<int> kDownReserveTypes = {1, 3, 5, 7};
constexpr std::initializer_list<int> kUpReserveTypes = {0, 2, 4, 6};

// The quantity a row sums, and what one unit can reach of it at the head:
// its largest value (against a minimum) or its smallest (against a maximum).
enum class Quantity { kDischarge, kProduction, kConsumption, kUpflow };

// The point at which units are measured. It refers to the system without owning it, so it must not
// outlive the system.
struct Reach {
  tarq_sys& system;
  int t;
  int s;
  double head;
};

// A schedule fixes the unit, so its value is returned for the largest and the smallest alike,
// converted at the given head when the row sums the other quantity. A production schedule of 40
// thus gives 40 in a production row and the discharge that yields 40 in a discharge row.
double generator_reach(const Reach& r, tarq_generator& generator, Quantity quantity, bool largest) {
  int kind = kScheduleNone;
  double value = 0.0;
  TARQ_generator_schedule(&r.system, generator, r.t, r.s, &kind, &value, r.head);
  const bool discharge = quantity == Quantity::kDischarge;
  if (kind == kScheduleProduction) {
    return discharge ? TARQ_generator_discharge_from_production(&generator, &r.system, false, false, r.head, value, 0.0)
                     : value;
  }
  if (kind == kScheduleDischarge) {
    return discharge ? value : TARQ_generator_production_from_discharge(&generator, &r.system, r.head, value);
  }
  // A generator without a schedule may stand still, so the least it can reach is 0.
  if (!largest) return 0.0;
  return discharge ? TARQ_generator_max_discharge_at_head(&generator, &r.system, r.t, r.s, false, r.head)
                   : TARQ_generator_max_production_at_head(&generator, &r.system, r.t, r.s, false, r.head);
}

double pump_reach(const Reach& r, const tarq_pump& pump, Quantity quantity, bool largest) {
  int kind = 0;
  double value = 0.0;
  TARQ_pump_schedule(pump, r.t, r.s, &kind, &value);
  const bool consumption = quantity == Quantity::kConsumption;
  // Unlike a generator's schedule, a pump's is not converted: in a row of the other quantity it
  // counts as 0.
  if (kind == kPumpConsumptionSchedule) return consumption ? value : 0.0;
  if (kind == kPumpUpflowSchedule) return consumption ? 0.0 : value;
  if (!largest) return 0.0;
  double p_max = 0.0;
  double q_max = 0.0;
  PumpLimitMode mode;
  mode.combined = true;
  // Only the two largest values are collected; the one the row does not sum is dropped.
  pump_limits_at_head(&r.system, pump, r.t, r.s, nullptr, &p_max, r.head, nullptr, &q_max, mode);
  return consumption ? p_max : q_max;
}

// Runs over all units of the plant, whether or not they have a column at the step. A plant without
// units of the right sort reaches 0.
double plant_reach(const Reach& r, const tarq_plant& plant, Quantity quantity, bool largest) {
  double sum = 0.0;
  if (quantity == Quantity::kDischarge || quantity == Quantity::kProduction) {
    for (tarq_generator* generator : plant.generators) sum += generator_reach(r, *generator, quantity, largest);
  } else {
    for (const tarq_pump* pump : plant.pumps) sum += pump_reach(r, *pump, quantity, largest);
  }
  return sum;
}

// One of the eight rows.
struct PlantLimit {
  Quantity quantity;
  // Decides the row's sense, the sign of the penalty, and whether the units' largest or smallest
  // reach is compared with the limit.
  bool minimum;
  const char* word;  // in messages 3341 and 3342
  PlantSeries limit;
  PlantSeries limit_flag;
  // Read per step, and only when the global mode leaves the choice to the plant.
  PlantSeries penalty_flag;
  int tarq_global_settings::*mode;
  LpRowKind<3> row;
  // The columns summed with +1, found by step, scenario index and plant, with any unit number.
  LpColumnKind<4> unit_column;
  LpColumnKind<4> penalty_column;
  PenaltyCost penalty_cost;
};

// clang-format off
constexpr PlantLimit kMinDischarge{Quantity::kDischarge, true, "discharge", &tarq_plant::min_q_constr, &tarq_plant::min_q_constr_flag, &tarq_plant::min_q_penalty_flag, &tarq_global_settings::plant_min_q_penalty_flag, lp_row::kPlantMinimumDischarge, lp_col::kGeneratorSumDischarge, lp_col::kPlantDischargePenalty, TARQ_plant_min_q_penalty_cost};
// The minimum and maximum of a quantity share one kind of penalty column; the direction at the end
// of the key keeps the two columns apart.
constexpr PlantLimit kMaxDischarge{Quantity::kDischarge, false, "discharge", &tarq_plant::max_q_constr, &tarq_plant::max_q_constr_flag, &tarq_plant::max_q_penalty_flag, &tarq_global_settings::plant_max_q_penalty_flag, lp_row::kPlantMaximumDischarge, lp_col::kGeneratorSumDischarge, lp_col::kPlantDischargePenalty, TARQ_plant_max_q_penalty_cost};
constexpr PlantLimit kMinProduction{Quantity::kProduction, true, "production", &tarq_plant::min_p_constr, &tarq_plant::min_p_constr_flag, &tarq_plant::min_p_penalty_flag, &tarq_global_settings::plant_min_p_penalty_flag, lp_row::kPlantMinimumProduction, lp_col::kGeneratorProduction, lp_col::kPlantProductionPenalty, TARQ_plant_min_p_penalty_cost};
constexpr PlantLimit kMaxProduction{Quantity::kProduction, false, "production", &tarq_plant::max_p_constr, &tarq_plant::max_p_constr_flag, &tarq_plant::max_p_penalty_flag, &tarq_global_settings::plant_max_p_penalty_flag, lp_row::kPlantMaximumProduction, lp_col::kGeneratorProduction, lp_col::kPlantProductionPenalty, TARQ_plant_max_p_penalty_cost};
constexpr PlantLimit kMinConsumption{Quantity::kConsumption, true, "consumption", &tarq_plant::min_consumption, &tarq_plant::min_consumption_flag, &tarq_plant::min_consumption_penalty_flag, &tarq_global_settings::plant_min_consumption_penalty_flag, lp_row::kPlantMinimumConsumption, lp_col::kPumpProduction, lp_col::kPlantConsumptionPenalty, TARQ_plant_min_consumption_penalty_cost};
constexpr PlantLimit kMaxConsumption{Quantity::kConsumption, false, "consumption", &tarq_plant::max_consumption, &tarq_plant::max_consumption_flag, &tarq_plant::max_consumption_penalty_flag, &tarq_global_settings::plant_max_consumption_penalty_flag, lp_row::kPlantMaximumConsumption, lp_col::kPumpProduction, lp_col::kPlantConsumptionPenalty, TARQ_plant_max_consumption_penalty_cost};
constexpr PlantLimit kMinUpflow{Quantity::kUpflow, true, "upflow", &tarq_plant::min_upflow, &tarq_plant::min_upflow_flag, &tarq_plant::min_upflow_penalty_flag, &tarq_global_settings::plant_min_upflow_penalty_flag, lp_row::kPlantMinimumUpflow, lp_col::kPumpSumDischarge, lp_col::kPlantUpflowPenalty, TARQ_plant_min_upflow_penalty_cost};
constexpr PlantLimit kMaxUpflow{Quantity::kUpflow, false, "upflow", &tarq_plant::max_upflow, &tarq_plant::max_upflow_flag, &tarq_plant::max_upflow_penalty_flag, &tarq_global_settings::plant_max_upflow_penalty_flag, lp_row::kPlantMaximumUpflow, lp_col::kPumpSumDischarge, lp_col::kPlantUpflowPenalty, TARQ_plant_max_upflow_penalty_cost};
// clang-format on

double value_at(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  // A missing series reads as 0, which leaves an include-reserves flag off and makes a missing
  // gross head 0.
  return series != nullptr ? series->get_value(t, s) : 0.0;
}

// The global mode goes first: 0 makes every limit of this kind hard and 1 makes every one soft.
// With any other value the plant's own penalty flag decides, and a missing flag or one not above 0
// means hard.
bool is_soft(const tarq_sys& system, const tarq_plant& plant, const PlantLimit& kind, int t, int s, double limit) {
  const int mode = (*system.settings).*kind.mode;
  if (mode == 0) return false;
  if (mode == 1) return true;
  const std::unique_ptr<TimeSeries>& flag = plant.*kind.penalty_flag;
  if (flag == nullptr || flag->get_value(t, s) <= 0.0) return false;
  // Under the plant's flag, a discharge or production limit of 0 stays hard, whereas a consumption
  // or upflow limit can be soft at 0 too.
  const bool needs_positive_limit = kind.quantity == Quantity::kDischarge || kind.quantity == Quantity::kProduction;
  return !needs_positive_limit || limit > 0.0;
}

// The reserve deliveries a row counts: generators' by (unit, needle
// combination), pumps' by unit, of the given reserve types.
void add_reserve_deliveries(LpBuilder& lp, int row, int t, int s, int p, bool pumps,
                            std::initializer_list<int> types, double coefficient) {
  // Numbers are gathered before any element is added, so the program is not changed while a query
  // over it is being read.
  std::vector<int> columns;
  for (const int r : types) {
    if (pumps) {
      for (const auto record : lp.query(lp_col::kPumpReserveDelivery, t, s, p, kLpAny, r)) columns.push_back(record.number);
    } else {
      for (const auto record : lp.query(lp_col::kReserveGeneratorDelivery, t, s, p, kLpAny, kLpAny, r)) {
        columns.push_back(record.number);
      }
    }
  }
  for (const int column : columns) lp.add_element(row, column, coefficient);
}

// Special cases are recognised by the address of the entry, so callers must pass the constants
// themselves by reference; a copy with equal contents would get no reserve terms.
void reserve_terms(LpBuilder& lp, const tarq_plant& plant, const PlantLimit& kind, int row, int t, int s, int p) {
  // Down reserve is taken off production, so the minimum still holds once the reserve is
  // delivered: with a limit of 50 and 10 of down reserve, the units must produce at least 60.
  if (&kind == &kMinProduction && value_at(plant.min_p_constr_flag, t, s) == 2.0) {
    add_reserve_deliveries(lp, row, t, s, p, false, kDownReserveTypes, -1.0);
  }
  // A pump delivers up reserve by consuming less, so it is subtracted in the minimum row.
  if (&kind == &kMinConsumption && value_at(plant.min_consumption_include_reserves_flag, t, s) > 0.0) {
    add_reserve_deliveries(lp, row, t, s, p, true, kUpReserveTypes, -1.0);
  }
  // Down reserve makes a pump consume more, so it is added in the maximum row: with a limit of 50
  // and 10 of down reserve, planned consumption may be at most 40.
  if (&kind == &kMaxConsumption && value_at(plant.max_consumption_include_reserves_flag, t, s) > 0.0) {
    add_reserve_deliveries(lp, row, t, s, p, true, kDownReserveTypes, 1.0);
  }
}

// The hard limit moved to what the units can reach, with its message.
double reachable_limit(tarq_sys& system, const tarq_plant& plant, const PlantLimit& kind, int t, int s,
                       double limit) {
  const Reach reach{system, t, s, value_at(plant.gross_head, t, s)};
  const double bound = plant_reach(reach, plant, kind.quantity, kind.minimum);
  // A minimum of 100 against a largest reach of 80 becomes 80. A maximum of 20, when one unit is
  // scheduled at 30 and the others can stand still, becomes 30. Either way the row no longer asks
  // for more than the units' own range allows.
  const bool moved = kind.minimum ? limit > bound : limit < bound;
  if (!moved) return limit;
  const int number = kind.minimum ? kMessageMinimumLimitAboveLargest : kMessageMaximumLimitAboveSmallest;
  // The message's outcome is merged into the run status instead of replacing it, so what earlier
  // messages set still counts.
  system.run_status = TARQ_worst_status(
      system.run_status, TARQ_mess_print_mess(&system, number, plant.name.c_str(), kind.word, kind.word, t, kind.word));
  return bound;
}

// Leaves the program untouched unless the plant has the limit series, its flag is on and the step
// has a value. Otherwise it builds the unit sum and any reserve terms first, which are the same
// for both cases, and then finishes the row as hard or soft.
void limit_row(tarq_sys& system, const ObjectRecord* record, const PlantLimit& kind, int t, int s) {
  const tarq_plant& plant = *static_cast<const tarq_plant*>(record->object);
  const std::unique_ptr<TimeSeries>& limit_series = plant.*kind.limit;
  if (limit_series == nullptr || !series_flag_on(nullptr, (plant.*kind.limit_flag).get(), t, s)) return;
  double limit = limit_series->get_value(t, s);
  if (!is_given(limit)) return;  // a step the series leaves without a value has no limit
  LpBuilder lp(system);
  const int p = record->index;
  const bool soft = is_soft(system, plant, kind, t, s, limit);
  // The maximum production row may already exist under this key and is then taken over, with sense
  // and right-hand side set here; the other kinds add a new row.
  const int row = &kind == &kMaxProduction ? lp.find_or_add(kind.row, t, s, p) : lp.add(kind.row, t, s, p);
  lp.set_sense(row, kind.minimum ? 'G' : 'L');
  std::vector<int> units;
  for (const auto unit : lp.query(kind.unit_column, t, s, p, kLpAny)) units.push_back(unit.number);
  for (const int column : units) lp.add_element(row, column, 1.0);
  reserve_terms(lp, plant, kind, row, t, s, p);
  if (!soft) {
    lp.set_rhs(row, reachable_limit(system, plant, kind, t, s, limit));
    // A limit on units none of which is in the program stays as a check.
    if (units.empty()) lp.allow_empty_row(row);
    return;
  }
  // A soft limit is not moved to the units' reach and gives no message; the penalty column takes
  // up whatever is missing.
  lp.set_rhs(row, limit);
  const bool in_volume = kind.quantity == Quantity::kDischarge || kind.quantity == Quantity::kUpflow;
  // For discharge and upflow the penalty column is a volume, so its coefficient is the flow that
  // one unit of volume makes over step t. Power rows use the column one to one.
  const double size = in_volume ? lp.volume_to_flow(t, 1.0) : 1.0;
  const int penalty = lp.find_or_add(kind.penalty_column, t, s, p, kind.minimum ? kLpDown : kLpUp);
  lp.set_column(penalty, kind.penalty_cost(plant, &system, t, s), kLpInfinity, 0.0);
  // The penalty works towards the limit: it is added to the sum under a minimum and subtracted
  // under a maximum. With a production minimum of 100 and units at 70, it must be at least 30.
  // Having no upper bound, it can cover a breach of any size.
  lp.add_element(row, penalty, kind.minimum ? size : -size);
}

// Whether a pump of the plant may deliver RR_DOWN while it is off.
bool pump_may_deliver_rr_down(const tarq_plant& plant, int t, int s) {
  // One pump is enough, but it must meet both conditions itself: take part in the reserve at this
  // step and not be restricted to delivering it while spinning.
  for (const tarq_pump* pump : plant.pumps) {
    if (pump_in_reserve(*pump, kRrDown, t, s) && pump->only_spinning_rr_down == 0) return true;
  }
  return false;
}

}  // namespace

void plant_min_discharge_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  limit_row(system, plant_record, kMinDischarge, t, s);
}
void plant_max_discharge_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  limit_row(system, plant_record, kMaxDischarge, t, s);
}
void plant_min_production_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  limit_row(system, plant_record, kMinProduction, t, s);
}
void plant_max_production_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  const auto& plant = *static_cast<const tarq_plant*>(plant_record->object);
  // Only a count of exactly one skips the row; a plant with no generators still goes on to
  // limit_row.
  if (plant.generators.size() == 1) return;
  limit_row(system, plant_record, kMaxProduction, t, s);
}
void plant_min_consumption_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  limit_row(system, plant_record, kMinConsumption, t, s);
}
void plant_max_consumption_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  const auto& plant = *static_cast<const tarq_plant*>(plant_record->object);
  // Looks for any pump column of the plant at this step, so the pumps must have been added to the
  // program before this call.
  const bool pump_in_program = !LpBuilder(system).query(lp_col::kPumpProduction, t, s, plant_record->index, kLpAny).empty();
  // Without a pump column the row is still wanted when reserves count towards the maximum and a
  // pump that is off may deliver RR_DOWN, because that delivery raises consumption by itself.
  if (!pump_in_program && !(value_at(plant.max_consumption_include_reserves_flag, t, s) > 0.0 &&
                            pump_may_deliver_rr_down(plant, t, s))) {
    return;
  }
  limit_row(system, plant_record, kMaxConsumption, t, s);
}
void plant_min_upflow_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  limit_row(system, plant_record, kMinUpflow, t, s);
}
// No check for pump columns comes first here: a hard limit without any is kept as an empty row,
// and a soft one holds just its penalty column.
void plant_max_upflow_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  limit_row(system, plant_record, kMaxUpflow, t, s);
}
