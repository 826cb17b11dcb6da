// Looking a plant's operating table up.
#include "objects/commitment/combination_lookup.h"

#include <cmath>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/gravity.h"
#include "objects/commitment/unit_turn_off.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

// Below this discharge a point is the best-efficiency point.
constexpr double kZeroDischarge = 1e-4;

// The absolute value is compared, so 0.00005 and -0.00005 both ask for the best-efficiency point,
// while 0.5 is evaluated as the given discharge.
int point_kind_for(double discharge) {
  return std::fabs(discharge) < kZeroDischarge ? kPointBestEfficiency : kPointGiven;
}

// Unit numbers start at 1, so a first unit of 0 marks a combination that runs nothing, as in the
// off row.
bool runnable(const UnitCombination& combination) {
  return combination.unit_count > 0 && combination.units[0] > 0;
}

OperatingPoint evaluate_row(const CombinationContext& context, const UnitCombinationTable& table, int row,
                            double discharge) {
  const UnitCombination& combination = *table.combinations[static_cast<std::size_t>(row)];
  // A row without units gives null, the same answer as an evaluation whose head falls too low;
  // callers cannot tell the two apart.
  if (!runnable(combination)) return nullptr;
  return TARQ_evaluate_combination(context, combination, point_kind_for(discharge), discharge);
}

// The off row's point: its combination (unit 0), every value 0.
OperatingPoint off_point(const UnitCombinationTable& table) {
  auto point = std::make_unique<UnitCombinationTable>(1, 1);
  point->name = table.name;
  point->head = table.head;
  *point->combinations[0] = *table.combinations[0];
  point->unit_production.assign(1, 0.0);
  point->unit_discharge.assign(1, 0.0);
  point->unit_head.assign(1, 0.0);
  return point;
}

// Finds the first running row whose discharge reaches q. With row discharges 0, 10, 20 and 30, q =
// 15 gives row 2, and both 25 and 99 give row 3. The off row is never the answer, even for q = 0.
int row_for_discharge(const UnitCombinationTable& table, double q) {
  const int points = table.point_count;
  // Row 1 is returned even when the table holds the off row alone, so the caller must check the
  // index against the row count before using it.
  if (points <= 2) return 1;
  for (int n = 1; n <= points - 2; ++n) {
    if (table.discharge[n] < q) continue;
    if (n > 1 && (q - table.discharge[n - 1]) / (table.discharge[n] - table.discharge[n - 1]) < 0.0) return n - 1;
    return n;
  }
  return points - 1;
}

// The discharge first tried for production p on row m: the row's own
// discharge at or beyond the last row's production; else p over the
// hydraulic power per m3/s, with efficiency and head interpolated between
// row m-1 and row m (row 1 scales its own by p over its production).
double first_discharge_for(const UnitCombinationTable& table, int m, double p) {
  const double g = TARQ_get_gravity() * 0.001;
  // Beyond the last row there is nothing to interpolate towards. This also catches the case where
  // the caller's search found no covering row and kept the last one.
  if (p >= table.production[static_cast<std::size_t>(table.point_count - 1)]) return table.discharge[m];
  if (m < 2) {
    const double share = p / table.production[m];
    return p / (table.efficiency[m] * share * g * (table.point_head[m] * share));
  }
  // Row m is the first to reach p, so row m-1 lies strictly below it and the divisor is positive.
  // For productions 40 and 60 and p = 50, w is 0.5, and efficiencies 0.90 and 0.92 give 0.91.
  const double w = (p - table.production[m - 1]) / (table.production[m] - table.production[m - 1]);
  const double efficiency = table.efficiency[m - 1] + w * (table.efficiency[m] - table.efficiency[m - 1]);
  const double head = table.point_head[m - 1] + w * (table.point_head[m] - table.point_head[m - 1]);
  return p / (efficiency * g * head);
}

double turn_off_factor(tarq_sys* system, const tarq_plant& plant, const UnitCombination& row, int t, int s) {
  const int unit = row.units[0];
  // The row's first unit decides the factor; a number outside the plant's generators falls back to
  // the system-wide setting.
  if (unit >= 1 && unit <= static_cast<int>(plant.generators.size())) {
    return TARQ_generator_turn_off_factor(system, *plant.generators[static_cast<std::size_t>(unit - 1)], t, s);
  }
  return system->settings->gen_turn_off_limit;
}

// The row that covers x by the per-row maxima, or none below row 1's
// turn-off value.
std::unique_ptr<UnitCombination> combination_covering(tarq_sys* system, const tarq_plant& plant,
                                                      const UnitCombinationTable& table, int t, int s, double x,
                                                      const std::vector<double>& minima,
                                                      const std::vector<double>& maxima) {
  if (table.combination_count < 2) return std::make_unique<UnitCombination>(*table.combinations[0]);
  // With a factor of 0.5 and a row 1 minimum of 20, x = 9 gives null, while x = 10 goes on to the
  // search below.
  if (x < turn_off_factor(system, plant, *table.combinations[1], t, s) * minima[1]) return nullptr;
  // Stays on the last row when x exceeds every maximum, so a request that is too large still gets
  // a combination.
  int row = table.combination_count - 1;
  for (int r = 0; r < table.combination_count; ++r) {
    if (maxima[static_cast<std::size_t>(r)] >= x) {
      row = r;
      break;
    }
  }
  // The caller owns a copy, so changing it leaves the table's row as it was.
  return std::make_unique<UnitCombination>(*table.combinations[static_cast<std::size_t>(row)]);
}

}  // namespace

OperatingPoint TARQ_combination_point_for_discharge(tarq_sys* system, const UnitCombinationTable& table,
                                                    tarq_plant& plant, const int* schedule_kinds,
                                                    const double* schedule_values, int* row, int t, int s,
                                                    double discharge) {
  const int n = row_for_discharge(table, discharge);
  // Stored before the range check, so the caller learns the row even when the result is null.
  if (row != nullptr) *row = n;
  if (n >= table.combination_count) return nullptr;
  const CombinationContext context{system, &plant, t, s, table.head, schedule_kinds, schedule_values};
  return evaluate_row(context, table, n, discharge);
}

OperatingPoint TARQ_combination_point_for_production(tarq_sys* system, const UnitCombinationTable& table,
                                                     tarq_plant& plant, const int* schedule_kinds,
                                                     const double* schedule_values, int t, int s, double production) {
  const int points = table.point_count;
  // The off row alone, or a production the off row covers, runs nothing:
  // its efficiency and production are 0, so no discharge follows from them.
  if (points < 2 || production <= 0.0) return off_point(table);
  int m = points - 1;
  for (int r = 0; r < points; ++r) {
    if (table.production[r] >= production) {
      m = r;
      break;
    }
  }
  if (m == 0) return off_point(table);
  const CombinationContext context{system, &plant, t, s, table.head, schedule_kinds, schedule_values};
  const double q0 = first_discharge_for(table, m, production);
  int chosen = m;
  OperatingPoint point = evaluate_row(context, table, m, q0);
  // Neighbouring rows can both suit a production near their boundary, so the row below is tried at
  // the same discharge. Row 1 is left out because only the off row lies below it, and the last row
  // is evaluated alone.
  if (m > 1 && m < points - 1) {
    OperatingPoint lower = evaluate_row(context, table, m - 1, q0);
    // The null test on point must come first, since the comparisons after it read its values.
    // Either a better efficiency or a higher production is enough for the lower row to win.
    if (lower != nullptr && (point == nullptr || lower->efficiency[0] > point->efficiency[0] ||
                             lower->production[0] > point->production[0])) {
      point = std::move(lower);
      chosen = m - 1;
    }
  }
  if (point == nullptr) return nullptr;
  const double e = point->efficiency[0];
  // Turns the production into a discharge again, now with the efficiency and head found at q0. For
  // production 45, efficiency 0.9 and head 100 this is 500 divided by gravity. A zero efficiency
  // gives 0, which evaluate_row treats as a request for the best-efficiency point.
  const double q1 = e > 0.0 ? production / (TARQ_get_gravity() * 0.001 * e * point->point_head[0]) : 0.0;
  // The correction is made once, without iterating, so the point's production can still differ
  // from the one requested.
  return evaluate_row(context, table, chosen, q1);
}

std::unique_ptr<UnitCombination> TARQ_combination_for_production(tarq_sys* system, const tarq_plant& plant,
                                                                 const UnitCombinationTable& table, int t, int s,
                                                                 double production) {
  return combination_covering(system, plant, table, t, s, production, table.min_production, table.max_production);
}

std::unique_ptr<UnitCombination> TARQ_combination_for_discharge(tarq_sys* system, const tarq_plant& plant,
                                                                const UnitCombinationTable& table, int t, int s,
                                                                double discharge) {
  // The limits must measure the same quantity as x: discharge limits here, production limits in
  // the function above.
  return combination_covering(system, plant, table, t, s, discharge, table.min_discharge, table.max_discharge);
}
