// A plant's maximal and minimal production with its present, available and
// spinning units.
#include "objects/plant/plant_production_limits.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numeric>

#include "core/object_record.h"
#include "core/tarq_core_exception.h"
#include "core/tarq_sys.h"
#include "core/time/time_resolution.h"
#include "core/values/series_values.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/commitment/combination_evaluation.h"
#include "objects/commitment/combination_lookup.h"
#include "objects/commitment/plant_combination_table.h"
#include "objects/generator/unit_limits.h"
#include "objects/junction/junction_gate_routing.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/plant/plant_unit_sets.h"
#include "records/generator/generator.h"
#include "records/junction/junction_gate.h"
#include "records/plant/plant.h"

namespace {

// The secant searches stop this close to the limit, or after this many
// evaluations.
constexpr double kLimitTolerance = 0.01;
// Bounds the work when the search does not settle; the last point found is then used as it is.
constexpr int kSecantSteps = 10;
// Added to denominators so that two equal discharges, or a slope of zero, do not divide by zero.
constexpr double kSecantGuard = 1e-10;
constexpr double kFlatSlope = 1e-6;

// A series that is missing reads as 0, so a plant without a gross head series is evaluated at head
// 0.
double series_value(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  return series != nullptr ? series->get_value(t, s) : 0.0;
}

// The plant's limit when given with its flag on at (t, s); none otherwise.
const double* plant_limit(const std::unique_ptr<TimeSeries>& series, const std::unique_ptr<TimeSeries>& flags, int t,
                          int s, double& value) {
  // The result points at the caller's own variable, so it holds as long as that variable does. The
  // callers test the pointer and then read the variable.
  if (!TARQ_series_given_and_flag_on(series.get(), flags.get(), t, s)) return nullptr;
  value = series->get_value(t, s);
  return is_given(value) ? &value : nullptr;  // a step left without a value has no limit
}

// Each unit's production of the point at the position of its generator.
std::vector<double> unit_productions(const tarq_plant& plant, const OperatingPoint& point) {
  // The result has one entry per generator of the plant, and units outside the combination stay at
  // 0. A null point gives zeros throughout.
  std::vector<double> productions(plant.generators.size(), 0.0);
  if (point == nullptr) return productions;
  const UnitCombination& units = *point->combinations[0];
  for (int k = 0; k < units.unit_count && k < static_cast<int>(point->unit_production.size()); ++k) {
    const int number = units.units[k];
    if (number >= 1 && number <= static_cast<int>(productions.size())) {
      // Unit numbers count from 1, so the production of unit 3 goes to index 2, whatever its
      // position k in the combination.
      productions[static_cast<std::size_t>(number - 1)] = point->unit_production[static_cast<std::size_t>(k)];
    }
  }
  return productions;
}

bool has_units(const UnitCombination* combination) {
  return combination != nullptr && combination->unit_count > 0;
}

std::unique_ptr<UnitCombinationTable> operating_table(const CombinationContext& context,
                                                      const UnitCombination& combination) {
  return TARQ_plant_combination_table(context.system, *context.plant, combination.unit_count, combination.units,
                                      nullptr, nullptr, context.head, 0.0, nullptr, context.t, context.s);
}

OperatingPoint point_for_discharge(const CombinationContext& context, const UnitCombinationTable& table, double q) {
  return TARQ_combination_point_for_discharge(context.system, table, *context.plant, nullptr, nullptr, nullptr,
                                              context.t, context.s, q);
}

// Brings the point's production down to `limit` along the operating table.
void reduce_to_production(const CombinationContext& context, const UnitCombination& combination, double limit,
                          OperatingPoint& point) {
  // Searches along the table by the secant method: the line through the last two points predicts
  // the discharge at which production meets the limit. Without a table the point stays unreduced.
  const auto table = operating_table(context, combination);
  if (table == nullptr) return;
  // The first line runs through the origin. At 100 MW and 50 m3/s the slope is 2, so a limit of 80
  // MW leads to 50 - 20 / 2 = 40 m3/s.
  double p_before = 0.0;
  double q_before = 0.0;
  for (int step = 0; step < kSecantSteps && std::fabs(point->production[0] - limit) > kLimitTolerance; ++step) {
    const double p = point->production[0];
    const double q = point->discharge[0];
    const double slope = (p - p_before) / (q - q_before + kSecantGuard);
    p_before = p;
    q_before = q;
    OperatingPoint next = point_for_discharge(context, *table, q - (p - limit) / (slope + kSecantGuard));
    // When no point exists at the new discharge, the last one found is kept.
    if (next == nullptr) return;
    point = std::move(next);
  }
}

// Raises the point's production to `limit` by evaluating the combination
// itself at new discharges.
void raise_to_production(const CombinationContext& context, const UnitCombination& combination, double limit,
                         OperatingPoint& point) {
  // The same secant search as in reduce_to_production, also starting from the origin, but without
  // an operating table to look in.
  double p_before = 0.0;
  double q_before = 0.0;
  for (int step = 0; step < kSecantSteps && std::fabs(point->production[0] - limit) > kLimitTolerance; ++step) {
    const double p = point->production[0];
    const double q = point->discharge[0];
    double slope = (p - p_before) / (q - q_before + kSecantGuard);
    if (std::fabs(slope) < kFlatSlope) {
      // A flat start (the first step from (0, 0) at a point of no
      // production) takes the slope one m3/s further on.
      if (const OperatingPoint further = TARQ_evaluate_combination(context, combination, kPointGiven, q + 1.0)) {
        // If 20 m3/s gives 0 MW and 21 m3/s gives 1.5 MW, the slope is 1.5, and a limit of 30 MW
        // leads to 20 + 30 / 1.5 = 40 m3/s.
        slope = (further->production[0] - p) / (further->discharge[0] - q + kSecantGuard);
      }
    }
    // The point one m3/s further on served for the slope alone; the search goes on from the point
    // it had.
    p_before = p;
    q_before = q;
    OperatingPoint next =
        TARQ_evaluate_combination(context, combination, kPointGiven, q - (p - limit) / (slope + kSecantGuard));
    if (next == nullptr) return;
    point = std::move(next);
  }
}

CombinationContext context_at_gross_head(tarq_sys* system, tarq_plant& plant, int t, int s) {
  return CombinationContext{system, &plant, t, s, series_value(plant.gross_head, t, s), nullptr, nullptr};
}

// The plant's intake, when it is a junction gate, decides per step which
// way the plant's water comes: while the object lives the plant is routed
// through the gate for the step, as in the program of the step. A closed
// gate (or a position that selects nothing) lets no water through.
class JunctionGateIntake {
 public:
  // When the first input is not a junction gate, the object changes nothing and reports open, so
  // callers can create it for all plants.
  JunctionGateIntake(tarq_sys* system, const tarq_plant& plant, int t, int s) : t_(t), s_(s) {
    const ObjectRecord* record = plant.record;
    if (record == nullptr || record->n_inputs == 0 || record->inputs[0] == nullptr ||
        record->inputs[0]->kind != HKW_JUNCTION_GATE) {
      return;
    }
    ObjectRecord* gate = record->inputs[0];
    const int position = junction_gate_position(gate, t, s);
    // Position -3 and the positions 0 and 1 are routed; other values count as closed and leave the
    // routing untouched.
    if (position != kBothOpen && position != 0 && position != 1) {
      closed_ = true;
      return;
    }
    junction_gate_route_plant(*system, gate, t, s, position);
    // Remembered only after the routing is done, so the destructor resets nothing that was not
    // routed.
    routed_ = gate;
  }
  ~JunctionGateIntake() {
    // Resetting in the destructor covers the early returns and exceptions of the functions that
    // hold the object.
    if (routed_ != nullptr) junction_gate_reset_routing(routed_, t_, s_);
  }
  // A copy would reset the same gate a second time, possibly while the other object still needs
  // the routing.
  JunctionGateIntake(const JunctionGateIntake&) = delete;
  JunctionGateIntake& operator=(const JunctionGateIntake&) = delete;

  bool closed() const { return closed_; }

 private:
  static constexpr int kBothOpen = -3;
  ObjectRecord* routed_ = nullptr;
  int t_;
  int s_;
  bool closed_ = false;
};

// Whether a Pelton generator iterates its needle combinations (none lent).
bool iterates_needle_combs(const tarq_generator& generator) {
  // The count is required by the call but not used; the return value alone decides.
  int count = 1;
  return TARQ_generator_needle_comb_count(generator, &count);
}

// The needle combination of the Pelton generator whose limit at head H is
// the best by `better` (the first of equal values).
template <typename Limit, typename Better>
int choose_needle_comb(tarq_sys* system, tarq_generator& generator, int t, int s, double head, double start,
                       Limit limit, Better better) {
  int chosen = 0;
  // The start has to be worse than a real limit, or combination 0 is returned without having been
  // compared successfully.
  double best = start;
  for (int i = 0; i < generator.num_needle_comb; ++i) {
    // Declared inside the loop so that each trial lending ends before the next combination is
    // lent.
    LentNeedleCombs lent;
    lent.lend(generator, i);
    const double value = limit(&generator, system, t, s, true, head);
    // The comparisons passed in are strict, so a later combination of equal value does not replace
    // an earlier one.
    if (better(value, best)) {
      best = value;
      chosen = i;
    }
  }
  return chosen;
}

void record_needle(UnitCombination& combination, int unit, int needle) {
  // The unit is matched by number because its position can differ between sets; a set without the
  // unit stays unchanged.
  for (int k = 0; k < combination.unit_count; ++k) {
    if (combination.units[k] == unit) combination.needle_indexes[k] = needle;
  }
}

// Lends each Pelton generator of `chosen_from` its needle combination by
// `better` and records the choice in every set; the guard gives them back.
template <typename Limit, typename Better>
void lend_best_needle_combs(const CombinationContext& context, const UnitCombination& chosen_from,
                            std::initializer_list<UnitCombination*> sets, LentNeedleCombs& lent, double start,
                            Limit limit, Better better) {
  for (int k = 0; k < chosen_from.unit_count; ++k) {
    const int unit = chosen_from.units[k];
    tarq_generator& generator = *context.plant->generators[static_cast<std::size_t>(unit - 1)];
    // Generators of other types, and Pelton generators that do not iterate their combinations,
    // keep the settings they have.
    if (generator.type != kPeltonGeneratorType || !iterates_needle_combs(generator)) continue;
    const int needle =
        choose_needle_comb(context.system, generator, context.t, context.s, context.head, start, limit, better);
    for (UnitCombination* set : sets) record_needle(*set, unit, needle);
    // This lending goes to the caller's guard, not to a local one, so it still holds when the
    // caller evaluates the production.
    lent.lend(generator, needle);
  }
}

double sum(const std::vector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

// Writing zeros first means that each early return of the caller leaves 0 as the result and not a
// value from an earlier run.
void zero_max_results(tarq_sys* system, tarq_plant& plant, int t, int s) {
  for (auto* series : {&plant.max_prod_all, &plant.max_prod_available, &plant.max_prod_spinning}) {
    TARQ_set_result_value(system, *series, t, s, 0.0);
  }
  for (tarq_generator* generator : plant.generators) {
    for (auto* series : {&generator->max_prod_all, &generator->max_prod_available, &generator->max_prod_spinning}) {
      TARQ_set_result_value(system, *series, t, s, 0.0);
    }
  }
}

}  // namespace

// Evaluates the combination at its maximum, then lowers the point first to the production limit
// and then to the discharge limit, and finally spreads it over the generators. Needle choices must
// already be recorded in the combination.
std::vector<double> TARQ_combination_max_unit_production(tarq_plant& plant, tarq_sys* system,
                                                         const UnitCombination* combination, int t, int s) {
  if (!has_units(combination)) return std::vector<double>(plant.generators.size(), 0.0);
  const CombinationContext context = context_at_gross_head(system, plant, t, s);
  OperatingPoint point = TARQ_evaluate_combination(context, *combination, kPointMaximum, 0.0);
  if (point == nullptr) return unit_productions(plant, point);
  double limit = 0.0;
  // The limit is applied only when it lies below the point; a looser one changes nothing.
  if (plant_limit(plant.max_p_constr, plant.max_p_constr_flag, t, s, limit) && limit < point->production[0]) {
    reduce_to_production(context, *combination, limit, point);
  }
  // Tested against the point already reduced: if the production limit brought 50 m3/s down to 40,
  // a discharge limit of 45 has no effect, while one of 30 lowers the point again.
  if (plant_limit(plant.max_q_constr, plant.max_q_constr_flag, t, s, limit) && limit < point->discharge[0]) {
    if (const auto table = operating_table(context, *combination)) {
      if (OperatingPoint next = point_for_discharge(context, *table, limit)) point = std::move(next);
    }
  }
  return unit_productions(plant, point);
}

// The mirror image of the maximum: starts from the minimum point and raises it, first to the
// production limit and then to the discharge limit if that asks for more.
std::vector<double> TARQ_combination_min_unit_production(tarq_plant& plant, tarq_sys* system,
                                                         const UnitCombination* combination, int t, int s) {
  if (!has_units(combination)) return std::vector<double>(plant.generators.size(), 0.0);
  const CombinationContext context = context_at_gross_head(system, plant, t, s);
  OperatingPoint point = TARQ_evaluate_combination(context, *combination, kPointMinimum, 0.0);
  if (point == nullptr) return unit_productions(plant, point);
  double limit = 0.0;
  if (plant_limit(plant.min_p_constr, plant.min_p_constr_flag, t, s, limit) && limit > point->production[0]) {
    raise_to_production(context, *combination, limit, point);
  }
  if (plant_limit(plant.min_q_constr, plant.min_q_constr_flag, t, s, limit) && limit > point->discharge[0]) {
    // The target discharge is known, so one evaluation is enough and no search is needed. If it
    // gives no point, the earlier one stands.
    if (OperatingPoint next = TARQ_evaluate_combination(context, *combination, kPointGiven, limit)) {
      point = std::move(next);
    }
  }
  return unit_productions(plant, point);
}

void TARQ_plant_max_production_values(tarq_sys* system, tarq_plant& plant, int t, int s) {
  zero_max_results(system, plant, t, s);
  // Needs a name and the scope of the whole function: the routing must last through all
  // evaluations below and is undone on return.
  const JunctionGateIntake intake(system, plant, t, s);
  if (intake.closed()) return;
  const CombinationContext context = context_at_gross_head(system, plant, t, s);
  if (context.head < 0.0) return;
  UnitCombination all, available, spinning;
  // The three sets differ only in the two flags and go from the widest to the narrowest.
  TARQ_plant_unit_set(plant, t, s, &all, true, true);
  TARQ_plant_unit_set(plant, t, s, &available, false, true);
  TARQ_plant_unit_set(plant, t, s, &spinning, false, false);
  if (all.unit_count == 0) return;
  LentNeedleCombs lent;
  // The needle combinations are chosen once, from the widest set, and recorded in all three, so
  // the three results rest on the same choice.
  lend_best_needle_combs(context, all, {&all, &available, &spinning}, lent, -1e20,
                         TARQ_generator_max_production_at_head, [](double v, double best) { return v > best; });
  const std::vector<double> most = TARQ_combination_max_unit_production(plant, system, &all, t, s);
  // Equal counts are taken to mean equal sets, which rests on each set lying within the one before
  // it. The evaluation is then spared; a change to how the sets are formed must keep that nesting.
  const std::vector<double> most_available = available.unit_count == all.unit_count
                                                 ? most
                                                 : TARQ_combination_max_unit_production(plant, system, &available, t, s);
  const std::vector<double> most_spinning =
      spinning.unit_count == available.unit_count
          ? most_available
          : TARQ_combination_max_unit_production(plant, system, &spinning, t, s);
  // The plant's value is the sum of its units' productions, so plant and generator results agree.
  TARQ_set_result_value(system, plant.max_prod_all, t, s, sum(most));
  TARQ_set_result_value(system, plant.max_prod_available, t, s, sum(most_available));
  TARQ_set_result_value(system, plant.max_prod_spinning, t, s, sum(most_spinning));
  for (std::size_t j = 0; j < plant.generators.size(); ++j) {
    tarq_generator& generator = *plant.generators[j];
    TARQ_set_result_value(system, generator.max_prod_all, t, s, most[j]);
    // The vectors have an entry for each generator in plant order, so j fits them all; a unit
    // outside the set gets 0.
    TARQ_set_result_value(system, generator.max_prod_available, t, s, most_available[j]);
    TARQ_set_result_value(system, generator.max_prod_spinning, t, s, most_spinning[j]);
  }
}

void TARQ_plant_min_production_values(tarq_sys* system, tarq_plant& plant, int t, int s) {
  // Zeros go in first here too, for the plant and its generators, and they remain when the intake
  // is closed, the head is negative or nothing spins.
  TARQ_set_result_value(system, plant.min_prod_spinning, t, s, 0.0);
  for (tarq_generator* generator : plant.generators) TARQ_set_result_value(system, generator->min_prod_spinning, t, s, 0.0);
  const JunctionGateIntake intake(system, plant, t, s);
  if (intake.closed()) return;
  const CombinationContext context = context_at_gross_head(system, plant, t, s);
  if (context.head < 0.0) return;
  UnitCombination spinning;
  TARQ_plant_unit_set(plant, t, s, &spinning, false, false);
  if (spinning.unit_count == 0) return;
  LentNeedleCombs lent;
  // Starting at 1e20 with a less-than test picks the combination with the lowest minimum, where
  // the maximum takes the highest.
  lend_best_needle_combs(context, spinning, {&spinning}, lent, 1e20, TARQ_generator_min_production_at_head,
                         [](double v, double best) { return v < best; });
  const std::vector<double> least = TARQ_combination_min_unit_production(plant, system, &spinning, t, s);
  // Unlike the maximum, the minimum is stored for the spinning units alone.
  TARQ_set_result_value(system, plant.min_prod_spinning, t, s, sum(least));
  for (std::size_t j = 0; j < plant.generators.size(); ++j) {
    TARQ_set_result_value(system, plant.generators[j]->min_prod_spinning, t, s, least[j]);
  }
}
