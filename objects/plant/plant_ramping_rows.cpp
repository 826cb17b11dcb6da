/*
 * Limits how much a plant's summed generator columns may change from one step to the next, with
 * any excess taken by a priced column. Two constant descriptors name the columns, series, cost and
 * history function of each quantity, and both entry points pass theirs to one shared routine. That
 * routine looks up generator columns already in the LP for steps t and t-1, so they must be added
 * before it runs; a column added later is missing from the sums.
 */
#include "objects/plant/plant_ramping_rows.h"

#include <memory>
#include <optional>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/time_series.h"
#include "lp/lp_build.h"
#include "objects/plant/plant_history.h"
#include "records/plant/plant.h"

namespace {

constexpr int kRampingOff = -1;
constexpr double kMinutesPerHour = 60.0;

using PlantSeries = std::unique_ptr<TimeSeries> tarq_plant::*;

// What tells the power rows from the discharge rows; everything else is
// shared.
struct RampedQuantity {
  LpColumnKind<4> unit_columns;
  LpRowKind<4> row;
  LpColumnKind<4> penalty;
  PlantSeries up;
  PlantSeries up_flag;
  PlantSeries down;
  PlantSeries down_flag;
  double tarq_global_settings::*cost;
  int tarq_global_settings::*switch_flag;  // null: the rows cannot be switched off
  HistoryValue (*history)(const tarq_plant&, double, double);
};

constexpr RampedQuantity kPower{lp_col::kGeneratorProduction,
                                lp_row::kPlantPowerRamping,
                                lp_col::kPlantPowerRampingPenaltyVar,
                                &tarq_plant::power_ramping_up,
                                &tarq_plant::power_ramping_up_flag,
                                &tarq_plant::power_ramping_down,
                                &tarq_plant::power_ramping_down_flag,
                                &tarq_global_settings::production_ramp_penalty_cost,
                                &tarq_global_settings::production_ramp_penalty_flag,
                                TARQ_plant_historical_production_average};

constexpr RampedQuantity kDischarge{lp_col::kGeneratorSumDischarge,
                                    lp_row::kPlantDischargeRamping,
                                    lp_col::kPlantDischargeRampingPenaltyVar,
                                    &tarq_plant::discharge_ramping_up,
                                    &tarq_plant::discharge_ramping_up_flag,
                                    &tarq_plant::discharge_ramping_down,
                                    &tarq_plant::discharge_ramping_down_flag,
                                    &tarq_global_settings::plant_discharge_ramp_penalty_cost,
                                    nullptr,
                                    TARQ_plant_historical_discharge_average};

// Copies the column numbers out of the query, so both steps' lists stay usable while further
// queries and additions run.
std::vector<int> unit_columns(const LpBuilder& lp, const RampedQuantity& q, int t, int s, int p) {
  std::vector<int> columns;
  for (const auto entry : lp.query(q.unit_columns, t, s, p, kLpAny)) columns.push_back(entry.number);
  return columns;
}

// One direction's row: `sign` +1 for up (the change P(t) - P(t-1) is
// limited), -1 for down.
struct Direction {
  int index;
  double sign;
  PlantSeries limit;
  PlantSeries flag;
};

int ramping_rows(tarq_sys* system, const tarq_plant* plant, int t, int s, int p, const RampedQuantity& q) {
  if (system == nullptr || plant == nullptr || system->settings->ramp_code == kRampingOff) return 5;
  const tarq_global_settings& settings = *system->settings;
  if (q.switch_flag != nullptr && settings.*q.switch_flag == 0) return 0;
  LpBuilder lp(*system);
  // Step 0 has no predecessor, so it borrows its own length for the history window and the limit.
  const double hours = lp.step_hours(t == 0 ? 0 : t - 1);
  double before = 0.0;  // the history that stands for P(-1)
  if (t == 0) {
    // The window is in minutes before the start: a first step of 0.25 hours averages from -15 to
    // 0.
    const HistoryValue history = q.history(*plant, -kMinutesPerHour * hours, 0.0);
    if (!history.found) return 0;
    before = history.value;
  }
  const std::vector<int> now = unit_columns(lp, q, t, s, p);
  const std::vector<int> previous = t > 0 ? unit_columns(lp, q, t - 1, s, p) : std::vector<int>{};
  // Without columns at either step there is no change to limit. At t = 0 the rows are still built,
  // because the history alone can exceed the down limit.
  if (t > 0 && now.empty() && previous.empty()) return 0;
  for (const Direction& d : {Direction{kLpUp, 1.0, q.up, q.up_flag}, Direction{kLpDown, -1.0, q.down, q.down_flag}}) {
    const std::optional<double> limit = lp_given_value((plant->*d.limit).get(), t, s, (plant->*d.flag).get());
    if (!limit) continue;
    const int row = lp.add(q.row, t, s, p, d.index);
    lp.set_sense(row, 'L');
    // With a limit of 20 per hour, 0.5 hours, scale 1 and a history of 100, the up row gets 110
    // and the down row 10 - 100 = -90, which keeps P(0) between 90 and 110 before penalties. After
    // the first step `before` is 0 and the previous columns carry that term instead.
    lp.set_rhs(row, *limit * hours * settings.ramp_scale_factor + d.sign * before);
    for (const int column : now) lp.add_element(row, column, d.sign);
    for (const int column : previous) lp.add_element(row, column, -d.sign);
    const int penalty = lp.add(q.penalty, t, s, p, d.index);
    // The penalty has no upper bound, so the limit alone cannot make the model infeasible. Its
    // cost is per unit of excess, not multiplied by the step's hours.
    lp.set_column(penalty, settings.*q.cost, kLpInfinity, 0.0);
    lp.add_element(row, penalty, -1.0);
  }
  return 0;
}

}  // namespace

int TARQ_plant_power_ramping_rows(tarq_sys* system, const tarq_plant* plant, int t, int s, int plant_index) {
  return ramping_rows(system, plant, t, s, plant_index, kPower);
}

int TARQ_plant_discharge_ramping_rows(tarq_sys* system, const tarq_plant* plant, int t, int s, int plant_index) {
  return ramping_rows(system, plant, t, s, plant_index, kDischarge);
}
