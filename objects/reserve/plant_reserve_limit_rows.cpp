/*
 * Adds one soft row per limit that holds a plant's production and its generators' reserve together
 * within a range. What differs between the upper and the lower limit sits in two constant
 * descriptions, and one shared builder turns either into a row, its terms and its penalty column.
 * The public functions first let the strategy choose the limit series and then call that builder.
 * Nothing is added before a limit value and delivery columns are found, so generator deliveries
 * must be in the program first.
 */
#include "objects/reserve/plant_reserve_limit_rows.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_costs.h"
#include "objects/plant/plant_unit_terms.h"
#include "objects/reserve/plant_reserve_strategy.h"
#include "records/plant/plant.h"

namespace {

using ReserveTypes = std::array<int, 4>;
using PenaltyCost = double (*)(const tarq_plant&, const tarq_sys*, int, int);

// One of the two rows: its reserve types, sense, signs and penalty.
struct ReserveLimit {
  ReserveTypes types;
  char sense;
  double delivery_sign;
  double penalty_sign;
  LpRowKind<3> row;
  LpColumnKind<3> penalty;
  std::unique_ptr<TimeSeries> tarq_plant::*penalty_cost;  // per MWh
  PenaltyCost fallback_cost;                               // per MW, the plant's production penalty
};

// clang-format off
constexpr ReserveLimit kMaxLimit{{0, 2, 4, 6}, 'L', 1.0, -1.0, lp_row::kPlantMaxReserveLimit, lp_col::kPlantMaxReservePenalty, &tarq_plant::max_prod_reserve_penalty_cost, TARQ_plant_max_p_penalty_cost};
// Mirrors the maximum in sense and signs: with a limit of 20, production 30 and 15 MW of downward
// delivery, 30 - 15 + 5 >= 20 needs a penalty of 5.
constexpr ReserveLimit kMinLimit{{1, 3, 5, 7}, 'G', -1.0, 1.0, lp_row::kPlantMinReserveLimit, lp_col::kPlantMinReservePenalty, &tarq_plant::min_prod_reserve_penalty_cost, TARQ_plant_min_p_penalty_cost};
// clang-format on

// The delivery columns of every generator and needle combination, by type.
std::vector<int> deliveries(const LpBuilder& lp, const ReserveTypes& types, int t, int s, int p) {
  std::vector<int> columns;
  for (const int r : types) {
    for (const auto record : lp.query(lp_col::kReserveGeneratorDelivery, t, s, p, kLpAny, kLpAny, r)) {
      columns.push_back(record.number);
    }
  }
  return columns;
}

// A series value is per MWh and is multiplied by the step length, so 20 over a quarter hour gives
// 5 per MW; the fallback is used unscaled. A given 0 is kept and makes the penalty free.
double penalty_cost(const LpBuilder& lp, const tarq_plant& plant, const ReserveLimit& kind, int t, int s) {
  const std::optional<double> cost = lp_given_value((plant.*kind.penalty_cost).get(), t, s);
  return cost ? *cost * lp.step_hours(t) : kind.fallback_cost(plant, &lp.system(), t, s);
}

void reserve_limit_row(tarq_sys& system, const ObjectRecord* record, const ReserveLimit& kind,
                       const TimeSeries* limit, int t, int s) {
  // A step the limit leaves without a value has no row.
  const std::optional<double> value = lp_given_value(limit, t, s);
  if (!value) return;
  const tarq_plant& plant = *static_cast<const tarq_plant*>(record->object);
  const int p = record->index;
  LpBuilder lp(system);
  const std::vector<int> delivered = deliveries(lp, kind.types, t, s, p);
  // Tested before lp.add, so that returning here leaves no empty row behind.
  if (delivered.empty()) return;
  const int row = lp.add(kind.row, t, s, p);
  lp.set_sense(row, kind.sense);
  lp.set_rhs(row, *value);
  plant_unit_terms(lp, row, lp_col::kGeneratorProduction, t, s, p, 1.0);
  for (const int column : delivered) lp.add_element(row, column, kind.delivery_sign);
  // The column may exist already; its cost and bounds are then set again.
  const int penalty = lp.find_or_add(kind.penalty, t, s, p);
  lp.set_column(penalty, penalty_cost(lp, plant, kind, t, s), kLpInfinity, 0.0);
  lp.add_element(row, penalty, kind.penalty_sign);
}

}  // namespace

// The series is chosen before the builder looks at the step, so an unknown strategy throws even
// where no row would be made.
void plant_max_reserve_limit_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = *static_cast<const tarq_plant*>(plant_record->object);
  const TimeSeries* limit = TARQ_plant_max_prod_reserve_limit(
      plant, system.settings->plant_max_prod_reserve_strategy.c_str(), system.test_model != 0);
  reserve_limit_row(system, plant_record, kMaxLimit, limit, t, s);
}

void plant_min_reserve_limit_row(tarq_sys& system, const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = *static_cast<const tarq_plant*>(plant_record->object);
  const TimeSeries* limit =
      TARQ_plant_min_prod_reserve_limit(plant, system.settings->plant_min_prod_reserve_strategy.c_str());
  reserve_limit_row(system, plant_record, kMinLimit, limit, t, s);
}
