/*
 * Adds the rows that limit or couple the reserves a plant delivers at one step.
 * TARQ_plant_reserve_rows runs the families in turn, and a family adds a limit only where its
 * series has a value at the step. The FRR, RR and symmetry rows share one plant contribution
 * column between 0 and 1 per type, made by the first that asks, so their order matters. The
 * spinning and total rows sum deliveries over several types, pumps included, while the discharge
 * rows turn delivered MW into discharge through slopes. Delivery columns are looked up, not made,
 * and must come first.
 */
#include "objects/reserve/plant_reserve_rows.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "core/object_record.h"
#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "core/values/not_given.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "lp/description_mode.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/plant_mip.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "objects/plant/plant_costs.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// The numbers are reserve types. The spinning lists leave out RR (6 and 7), which the total and
// discharge rows do count.
constexpr std::array<int, 3> kSpinningUp{0, 2, 4};
constexpr std::array<int, 3> kSpinningDown{1, 3, 5};
constexpr std::array<int, 4> kAllUp{0, 2, 4, 6};
constexpr std::array<int, 4> kAllDown{1, 3, 5, 7};

int plant_index(const tarq_plant& plant) { return TARQ_plant_index(plant.record); }

// A series value at (t, s) when the series exists and the value is not
// 1e40.
bool given(const TimeSeries* series, int t, int s, double* value) {
  if (series == nullptr) return false;
  *value = series->get_value(t, s);
  return *value != kValueNotGiven;
}

// Every generator delivery column of the plant of the types, and with
// `pumps` every pump delivery column too.
std::vector<int> deliveries(const LpBuilder& lp, int t, int s, int p, std::span<const int> types, bool pumps) {
  std::vector<int> found;
  for (const int k : types) {
    for (const auto& entry : lp.query(lp_col::kReserveGeneratorDelivery, t, s, p, kLpAny, kLpAny, k)) {
      found.push_back(entry.number);
    }
    if (!pumps) continue;
    for (const auto& entry : lp.query(lp_col::kPumpReserveDelivery, t, s, p, kLpAny, k)) found.push_back(entry.number);
  }
  return found;
}

bool binary_contribution(tarq_sys& system, const tarq_plant& plant, int t, int s) {
  // Rule 1 asks for binaries everywhere, -1 asks for them where the plant's MIP is active, and
  // other values such as 0 keep the contribution continuous.
  const int rule = system.settings->binary_reserve_limits;
  return rule == 1 || (rule == -1 && TARQ_plant_mip_active(&system, &plant, t, s));
}

// B = "Reserve plant contribution" of type k, found or made: binary under
// the binary rule, else fixed by the previous solve in the incremental
// description.
int contribution(tarq_sys& system, tarq_plant& plant, int t, int s, int p, int k) {
  LpBuilder lp(system);
  int b = lp.find(lp_col::kReservePlantContribution, t, s, p, k);
  // An existing column is returned as it stands, so a later caller does not change the cost,
  // bounds or fix it already has.
  if (b >= 0) return b;
  b = lp.add(lp_col::kReservePlantContribution, t, s, p, k);
  lp.set_column(b, system.settings->reserve_contribution_cost, 1.0, 0.0);
  // The binary rule comes first: a binary contribution is left for the solver to choose and is not
  // fixed here. In full mode a continuous one stays free between 0 and 1.
  if (binary_contribution(system, plant, t, s)) {
    lp.set_binary(b);
  } else if (!TARQ_is_full_mode(&system)) {
    TARQ_fix_plant_reserve_contribution(system, plant, b, t, s, k);
  }
  return b;
}

// One limit row over deliveries with +1 each and the right-hand side v.
int limit_row(LpBuilder& lp, int row, char sense, double v, const std::vector<int>& columns) {
  lp.set_sense(row, sense);
  lp.set_rhs(row, v);
  for (const int column : columns) lp.add_element(row, column, 1.0);
  return row;
}

// A penalty column of `kind` at (t, s, p, d) with its cost (the plant's
// series where given, else `fallback`) per MW and hour.
template <typename Kind>
int penalty_column(LpBuilder& lp, Kind kind, int t, int s, int p, int d, const TimeSeries* cost, double fallback) {
  double value = 0.0;
  // A given 0 counts as a cost, and the fallback is scaled by the hours too: 40 over half an hour
  // gives 20 per MW.
  if (!given(cost, t, s, &value)) value = fallback;
  const int column = lp.add(kind, t, s, p, d);
  lp.set_column(column, value * lp.step_hours(t), kLpInfinity, 0.0);
  return column;
}

struct Slopes {
  double up;
  double down;
};

// The marginal discharge per MW of a generator from its previous operating
// point towards its limits at the head, the average slope where the point
// gives none.
Slopes discharge_slopes(tarq_sys& system, tarq_generator& generator, int t, int s, double head) {
  constexpr double kTiny = unit_reserve::kTiny;
  const double pmin = TARQ_generator_min_production_at_head(&generator, &system, t, s, true, head);
  const double pmax = TARQ_generator_max_production_at_head(&generator, &system, t, s, true, head);
  // Without a production range the divisions below would be by about zero; discharge_terms passes
  // over a generator with slope 0.
  if (pmax < pmin + kTiny) return {0.0, 0.0};
  const double qmin = TARQ_generator_min_discharge_at_head(&generator, &system, t, s, false, head);
  const double qmax = TARQ_generator_max_discharge_at_head(&generator, &system, t, s, false, head);
  // For example, 20 to 100 MW and 15 to 75 in discharge give 60 / 80 = 0.75. From a previous point
  // of 60 MW and 42 in discharge, up is 33 / 40 = 0.825 and down is 27 / 40 = 0.675.
  const double average = (qmax - qmin) / (pmax - pmin);
  const double p0 = get_series_value_raw(generator.production.get(), t, s);
  const double q0 = get_series_value_raw(generator.discharge.get(), t, s);
  // A unit with no previous discharge has no operating point to measure from, so both directions
  // take the average.
  if (q0 < kTiny) return {average, average};
  // Both distances must be positive, since a point at or beyond a limit would give a division by
  // about zero or a slope of the wrong sign. At full load, up therefore takes the average.
  const bool up = qmax - q0 > kTiny && pmax - p0 > kTiny;
  const bool down = q0 - qmin > kTiny && p0 - pmin > kTiny;
  return {up ? (qmax - q0) / (pmax - p0) : average, down ? (q0 - qmin) / (p0 - pmin) : average};
}

// One side of the discharge rows: +1 on each generator's sum discharge
// column and sign x slope on its deliveries of the side's types.
void discharge_terms(tarq_sys& system, tarq_plant& plant, int t, int s, int row, bool up_side) {
  LpBuilder lp(system);
  const int p = plant_index(plant);
  // The head comes from the plant's own series here, not from the head handed to
  // TARQ_plant_reserve_rows.
  const double head = get_series_value_raw(plant.gross_head.get(), t, s);
  for (std::size_t i = 0; i < plant.generators.size(); ++i) {
    tarq_generator& generator = *plant.generators[i];
    const Slopes slopes = discharge_slopes(system, generator, t, s, head);
    const double slope = up_side ? slopes.up : slopes.down;
    if (slope < unit_reserve::kTiny) continue;
    const int g = generator.gen_number - 1;
    const int q = lp.find(lp_col::kGeneratorSumDischarge, t, s, p, g);
    // Skips ahead of the delivery loop, so a generator's reserve enters the row only along with
    // its discharge.
    if (q < 0) continue;
    lp.add_element(row, q, 1.0);
    for (const int k : up_side ? std::span<const int>(kAllUp) : std::span<const int>(kAllDown)) {
      for (const auto& entry : lp.query(lp_col::kReserveGeneratorDelivery, t, s, p, g, kLpAny, k)) {
        // With slope 0.825, 10 MW of upward reserve adds 8.25 to the discharge held below the
        // maximum; downward reserve lowers the discharge held above the minimum.
        lp.add_element(row, entry.number, up_side ? slope : -slope);
      }
    }
  }
}

}  // namespace

void TARQ_plant_reserve_rows(tarq_sys& system, tarq_plant& plant, int t, int s, int p, double head) {
  TARQ_plant_frr_rr_limit_rows(system, plant, t, s, p, head);
  if (get_series_value_raw(plant.frr_symmetric_flag.get(), t, s) >= 1.0) {
    // Must follow the FRR limit rows: the minimum rows read the contribution's lower bound to see
    // whether it is fixed on, and the symmetry rows reset that bound to 0.
    TARQ_plant_frr_symmetry_rows(system, plant, t, s, p);
  }
  if (plant.spinning_reserve_up_max != nullptr || plant.spinning_reserve_down_max != nullptr) {
    TARQ_plant_spinning_reserve_rows(system, plant, t, s);
  }
  if (plant.sum_reserve_up_max != nullptr || plant.sum_reserve_down_max != nullptr) {
    TARQ_plant_total_reserve_rows(system, plant, t, s);
  }
  if (plant.max_q_reserve_constr != nullptr || plant.min_q_reserve_constr != nullptr) {
    TARQ_plant_reserve_discharge_rows(system, plant, t, s);
  }
}

void TARQ_reserve_unit_term(tarq_sys& system, tarq_plant& plant, int t, int s, int p, int k, const TimeSeries* series,
                            double head) {
  if (series != nullptr) TARQ_plant_reserve_min_rows(system, plant, t, s, p, k, series, head);
}

void TARQ_plant_frr_rr_limit_rows(tarq_sys& system, tarq_plant& plant, int t, int s, int p, double head) {
  TARQ_reserve_unit_term(system, plant, t, s, p, kFrrUp, plant.frr_up_min.get(), head);
  if (plant.frr_up_max != nullptr) TARQ_plant_reserve_max_row(system, plant, t, s, p, kFrrUp, plant.frr_up_max.get());
  TARQ_reserve_unit_term(system, plant, t, s, p, kFrrDown, plant.frr_down_min.get(), head);
  if (plant.frr_down_max != nullptr) {
    TARQ_plant_reserve_max_row(system, plant, t, s, p, kFrrDown, plant.frr_down_max.get());
  }
  // The RR types 6 and 7 get minimum rows but no maximum rows here.
  TARQ_reserve_unit_term(system, plant, t, s, p, 6, plant.rr_up_min.get(), head);
  TARQ_reserve_unit_term(system, plant, t, s, p, 7, plant.rr_down_min.get(), head);
}

// Ties the deliveries to the contribution b with two rows: sum >= m x b and sum <= 2 x capacity x
// b. With m 10, b at 1 asks for at least 10 MW and b at 0 allows none; a continuous b of 0.5 asks
// for 5.
void TARQ_plant_reserve_min_rows(tarq_sys& system, tarq_plant& plant, int t, int s, int p, int k,
                                 const TimeSeries* series, double head) {
  double m = 0.0;
  if (!given(series, t, s, &m)) return;
  LpBuilder lp(system);
  // The incremental builder may have made them for RR_UP already.
  if (lp.find(lp_row::kReservePlantMin, t, s, p, k) >= 0) return;
  const std::vector<int> d = deliveries(lp, t, s, p, std::array<int, 1>{k}, false);
  if (d.empty()) return;
  const int b = contribution(system, plant, t, s, p, k);
  const int row = limit_row(lp, lp.add(lp_row::kReservePlantMin, t, s, p, k), 'G', 0.0, d);
  lp.add_element(row, b, -m);
  const bool binary = system.lp_matrix->column_types[static_cast<std::size_t>(b)] == 'B';
  if (!binary && lp.get_lb(b) > 0.0) {
    // A contribution fixed on must not make the program infeasible.
    const int penalty = lp.add(lp_col::kReservePlantMinLimitPenalty, t, s, p, k);
    // Each missing MW costs twice the group penalty cost per hour: with m 10, b fixed at 1 and 7
    // MW delivered, the penalty is 3.
    lp.set_column(penalty, 2.0 * system.settings->reserve_group_penalty_cost * lp.step_hours(t), kLpInfinity, 0.0);
    lp.add_element(row, penalty, 1.0);
  }
  double capacity = 0.0;
  for (tarq_generator* generator : plant.generators) {
    capacity += TARQ_generator_max_production_at_head(generator, &system, t, s, true, head);
  }
  const int upper = limit_row(lp, lp.add(lp_row::kReservePlantMinUpperBound, t, s, p, k), 'L', 0.0, d);
  // With a capacity of 150 MW, b at 1 allows up to 300 MW, while b at 0 forces the deliveries to
  // 0.
  lp.add_element(upper, b, -2.0 * capacity);
}

void TARQ_plant_reserve_max_row(tarq_sys& system, tarq_plant& plant, int t, int s, int p, int k,
                                const TimeSeries* series) {
  double m = 0.0;
  if (!given(series, t, s, &m)) return;
  LpBuilder lp(system);
  const std::vector<int> d = deliveries(lp, t, s, p, std::array<int, 1>{k}, false);
  if (d.empty()) return;
  const int b = contribution(system, plant, t, s, p, k);
  // Reads sum <= m x b: deliveries need a contribution above 0, and a given maximum of 0 bars them
  // whatever b is.
  const int row = limit_row(lp, lp.add(lp_row::kReservePlantMax, t, s, p, k), 'L', 0.0, d);
  lp.add_element(row, b, -m);
}

void TARQ_fix_plant_reserve_contribution(tarq_sys& system, const tarq_plant& plant, int column, int t, int s, int k) {
  double previous = 0.0;
  // The fix rests on the plant's total of the generators' stored deliveries, not on a single unit;
  // apply_fix then puts it on the column.
  for (const tarq_generator* generator : plant.generators) {
    previous += get_series_value_raw(unit_reserve::type_series(*generator, k).delivery, t, s);
  }
  LpBuilder lp(system);
  unit_reserve::apply_fix(lp, column, unit_reserve::contribution_fix(system, plant, t, s, previous));
}

void TARQ_plant_frr_symmetry_rows(tarq_sys& system, tarq_plant& plant, int t, int s, int p) {
  LpBuilder lp(system);
  const int up = contribution(system, plant, t, s, p, kFrrUp);
  const int down = contribution(system, plant, t, s, p, kFrrDown);
  // Clears the contribution cost and any fix left by contribution(), so the symmetry rows work on
  // columns free between 0 and 1.
  for (const int b : {up, down}) lp.set_column(b, 0.0, 1.0, 0.0);
  if (binary_contribution(system, plant, t, s)) {
    lp.set_binary(up);
    lp.set_binary(down);
  }
  // A unit takes part in FRR up or down only when the plant does, and in
  // both or neither when the plant takes part in both.
  const auto rows = [&](int i, int j, int own, int other, int plant_b, int k) {
    // Reads other - own + plant_b <= 1. With plant_b at 1 it becomes other <= own, and the call
    // with the roles swapped gives the reverse, so the two are equal when both plant contributions
    // are 1. With plant_b at 0 it does not bind for values from 0 to 1.
    const int pair = lp.add(lp_row::kReserveGeneratorSymmetricUpDown, t, s, p, i, j, k);
    lp.set_sense(pair, 'L');
    lp.set_rhs(pair, 1.0);
    lp.add_element(pair, other, 1.0);
    lp.add_element(pair, own, -1.0);
    lp.add_element(pair, plant_b, 1.0);
    const int tie = lp.add(lp_row::kReserveGeneratorSymmetricCommitment, t, s, p, i, j, k);
    lp.set_sense(tie, 'L');
    lp.add_element(tie, own, 1.0);
    lp.add_element(tie, plant_b, -1.0);
  };
  for (std::size_t position = 0; position < plant.generators.size(); ++position) {
    const int i = static_cast<int>(position);
    // A count of 0 still gives one pass, with j = 0.
    const int combinations = std::max(1, plant.generators[position]->num_needle_comb);
    for (int j = 0; j < combinations; ++j) {
      const int b4 = lp.find(lp_col::kReserveGeneratorContribution, t, s, p, i, j, kFrrUp);
      const int b5 = lp.find(lp_col::kReserveGeneratorContribution, t, s, p, i, j, kFrrDown);
      if (b4 < 0 || b5 < 0) continue;
      rows(i, j, b4, b5, up, kFrrUp);
      rows(i, j, b5, b4, down, kFrrDown);
    }
  }
}

void TARQ_plant_spinning_reserve_rows(tarq_sys& system, tarq_plant& plant, int t, int s) {
  LpBuilder lp(system);
  const int p = plant_index(plant);
  // No penalty column is added, so this limit is hard. It covers the types of a side together:
  // with a limit of 40, 10 MW of FCR_N, 15 of FCR_D and 15 of FRR use it up.
  const auto side = [&](const TimeSeries* series, std::span<const int> types, int d) {
    double v = 0.0;
    if (!given(series, t, s, &v)) return;
    const std::vector<int> columns = deliveries(lp, t, s, p, types, true);
    if (columns.empty()) return;
    limit_row(lp, lp.add(lp_row::kReservePlantMaxSpinning, t, s, p, d), 'L', v, columns);
  };
  side(plant.spinning_reserve_up_max.get(), kSpinningUp, kLpUp);
  side(plant.spinning_reserve_down_max.get(), kSpinningDown, kLpDown);
}

void TARQ_plant_total_reserve_rows(tarq_sys& system, tarq_plant& plant, int t, int s) {
  LpBuilder lp(system);
  const int p = plant_index(plant);
  const double fallback = system.settings->reserve_group_penalty_cost;
  const auto side = [&](const TimeSeries* series, const TimeSeries* cost, std::span<const int> types, int d) {
    double v = 0.0;
    if (!given(series, t, s, &v)) return;
    const std::vector<int> columns = deliveries(lp, t, s, p, types, true);
    if (columns.empty()) return;
    const int row = limit_row(lp, lp.add(lp_row::kReservePlantMaxTotal, t, s, p, d), 'L', v, columns);
    // The penalty makes the limit soft: 60 MW against a limit of 50 pays for 10. It is made after
    // the test for deliveries, so no unused column is left.
    lp.add_element(row, penalty_column(lp, lp_col::kReservePlantMaxTotalPenalty, t, s, p, d, cost, fallback), -1.0);
  };
  side(plant.sum_reserve_up_max.get(), plant.sum_reserve_up_max_penalty_cost.get(), kAllUp, kLpUp);
  side(plant.sum_reserve_down_max.get(), plant.sum_reserve_down_max_penalty_cost.get(), kAllDown, kLpDown);
}

void TARQ_plant_reserve_discharge_rows(tarq_sys& system, tarq_plant& plant, int t, int s) {
  LpBuilder lp(system);
  const int p = plant_index(plant);
  double v = 0.0;
  if (given(plant.max_q_reserve_constr.get(), t, s, &v)) {
    // The row starts with no deliveries, because each needs a slope that discharge_terms works out
    // per generator. It is made even when the plant has no deliveries and then limits the
    // discharge alone.
    const int row = limit_row(lp, lp.add(lp_row::kReservePlantDischarge, t, s, p, kLpUp), 'L', v, {});
    lp.add_element(row,
                   penalty_column(lp, lp_col::kReservePlantDischargePenalty, t, s, p, kLpUp,
                                  plant.max_q_reserve_constr_penalty_cost.get(),
                                  TARQ_plant_max_q_penalty_cost(plant, &system, t, s)),
                   -1.0);
    discharge_terms(system, plant, t, s, row, true);
  }
  if (given(plant.min_q_reserve_constr.get(), t, s, &v)) {
    // With a minimum of 30, discharge 35 and 10 MW of downward reserve at slope 0.7, 35 - 7 = 28
    // needs a penalty of 2.
    const int row = limit_row(lp, lp.add(lp_row::kReservePlantDischarge, t, s, p, kLpDown), 'G', v, {});
    lp.add_element(row,
                   penalty_column(lp, lp_col::kReservePlantDischargePenalty, t, s, p, kLpDown,
                                  plant.min_q_reserve_constr_penalty_cost.get(),
                                  TARQ_plant_min_q_penalty_cost(plant, &system, t, s)),
                   1.0);
    discharge_terms(system, plant, t, s, row, false);
  }
}
