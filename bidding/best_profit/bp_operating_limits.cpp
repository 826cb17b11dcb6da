/*
 * Works out how far a trial operating point may go, answering with a number or a yes or no.
 * Inside, an empty optional means that no limit counts at the step; the public functions turn it
 * into an unchanged bound, a bound of 1e20 or a skipped test. The sweep in bp_operating_points.cpp
 * builds its ranges from the unit limits and reserve shortfalls, moves with
 * bp_next_production_target and tests results with the two feasibility checks. No state is kept
 * between calls, but stepping over needle assignments reads intervals that
 * bp_feasible_needle_assignments must have written into the combination first.
 */
#include "bidding/best_profit/bp_operating_limits.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "bidding/best_profit/bp_plant_model.h"
#include "bidding/best_profit/bp_work_records.h"
#include "core/object_record.h"
#include "core/values/not_given.h"
#include "core/values/time_series.h"
#include "objects/generator/generator_reserves.h"
#include "objects/generator/unit_limits.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"
#include "records/reserve/reserve_type_names.h"

namespace {

// Large enough that a comparison against it does not bite, so an absent limit needs no branch of
// its own where limits are compared.
constexpr double kInfinite = 1e20;
constexpr double kTolerance = 0.001;
// Reserve schedule values above this count as not given.
constexpr double kNotGivenAbove = 1e10;

// A limit series counts where it is given and its flags are absent or on.
std::optional<double> counted(const std::unique_ptr<TimeSeries>& values, const std::unique_ptr<TimeSeries>& flags,
                              int t, int s) {
  if (!values || !series_flag_on(nullptr, flags.get(), t, s)) return std::nullopt;
  const double value = values->get_value(t, s);
  if (!is_given(value)) return std::nullopt;  // a step left without a value has no limit
  return value;
}

std::optional<double> value_of(const TimeSeries* series, int t, int s) {
  if (series == nullptr || !is_given(series->get_value(t, s))) return std::nullopt;
  return series->get_value(t, s);
}

// An obligation above 1e10 becomes 0, so a step without a reserve schedule adds nothing to the
// sums instead of swamping them.
double schedule(const std::unique_ptr<TimeSeries>& series, int t, int s) {
  const double value = get_series_value(series, t, s);
  return value > kNotGivenAbove ? 0.0 : value;
}

// Callers take the smallest production from the front entry and the largest from the back one, so
// they rely on needle_combs running from small to large.
const tarq_needle_comb* first_needle(const tarq_generator& generator) {
  return bp_has_needle_combinations(generator) ? generator.needle_combs.front() : nullptr;
}
const tarq_needle_comb* last_needle(const tarq_generator& generator) {
  return bp_has_needle_combinations(generator) ? generator.needle_combs.back() : nullptr;
}
// Index 0 also serves a generator without needle combinations, so callers can pass the result on
// without a check.
int last_needle_index(const tarq_generator& generator) {
  return bp_has_needle_combinations(generator) ? static_cast<int>(generator.needle_combs.size()) - 1 : 0;
}

// The FRR production limit of the needle combination when it has one, else
// the generator's.
const TimeSeries* frr_limit(const tarq_needle_comb* needle,
                            const std::unique_ptr<TimeSeries> tarq_needle_comb::*of_needle,
                            const std::unique_ptr<TimeSeries>& own) {
  // The choice depends on whether the needle combination has a series at all. If that series has
  // no value at the step, there is no limit there and the generator's own series is not tried.
  if (needle != nullptr && needle->*of_needle) return (needle->*of_needle).get();
  return own.get();
}

// The smaller (larger) of two limits, the one that exists, or none.
std::optional<double> smaller(std::optional<double> a, std::optional<double> b) {
  if (a && b) return std::min(*a, *b);
  return a ? a : b;
}
std::optional<double> larger(std::optional<double> a, std::optional<double> b) {
  if (a && b) return std::max(*a, *b);
  return a ? a : b;
}

}  // namespace

double bp_unit_min_production(const ObjectRecord* plant_record, const tarq_generator& generator, int t, int s) {
  const tarq_needle_comb* needle = first_needle(generator);
  double x = needle != nullptr ? needle->p_min : generator.p_min;
  // A lower limit can raise x but not reduce it: with p_min 20, a flagged limit of 15 leaves 20
  // and one of 25 gives 25.
  if (auto limit = counted(generator.min_p_constr, generator.min_p_constr_flag, t, s)) x = std::max(x, *limit);
  const tarq_plant& plant = plant_of(plant_record);
  // With one generator the plant's total is that generator's production, so the plant limit can be
  // applied here. With several it concerns their sum, which bp_plant_limits_feasible tests.
  if (plant.generators.size() == 1) {
    if (auto limit = counted(plant.min_p_constr, plant.min_p_constr_flag, t, s)) x = std::max(x, *limit);
  }
  return x;
}

double bp_unit_max_production(const ObjectRecord* plant_record, const tarq_generator& generator, int t, int s) {
  const tarq_needle_comb* needle = last_needle(generator);
  double x = needle != nullptr ? needle->p_max : generator.p_max;
  // Upper limits work the other way round and can pull x down but not lift it.
  if (auto limit = counted(generator.max_p_constr, generator.max_p_constr_flag, t, s)) x = std::min(x, *limit);
  const tarq_plant& plant = plant_of(plant_record);
  if (plant.generators.size() == 1) {
    if (auto limit = counted(plant.max_p_constr, plant.max_p_constr_flag, t, s)) x = std::min(x, *limit);
  }
  return x;
}

double bp_unit_down_reserve_shortfall(const tarq_generator& generator, int t, int s, double x) {
  double fcr = schedule(generator.fcr_n_down_schedule, t, s) + schedule(generator.fcr_d_down_schedule, t, s);
  // The lower of the two FCR floors counts. With neither given the floor is 1e20, x does not
  // exceed it and the whole FCR schedule remains as shortfall.
  const double floor = smaller(value_of(TARQ_generator_p_fcr_min(generator, kFcrNDown, 0), t, s),
                               value_of(TARQ_generator_p_fcr_min(generator, kFcrDDown, 0), t, s))
                           .value_or(kInfinite);
  // Production above the floor already holds that much down reserve. With 10 MW of FCR, a floor of
  // 50 and x at 54, 4 MW are covered and 6 remain.
  if (x > floor) fcr = std::max(fcr - (x - floor), 0.0);
  double frr = schedule(generator.frr_down_schedule, t, s);
  const auto frr_floor =
      value_of(frr_limit(first_needle(generator), &tarq_needle_comb::p_frr_min, generator.p_frr_min), t, s);
  // Without an FRR floor, or with x not above it, none of the FRR schedule is covered yet and it
  // counts in full.
  if (!frr_floor || x <= *frr_floor) return fcr + frr;
  frr -= x - *frr_floor;
  // Room beyond the FRR schedule is not credited to FCR. Continuing the example with 5 MW of FRR
  // and a floor of 52, 3 MW of FRR remain and the result is 9; at 3 MW of FRR or less, x = 55
  // would leave the FCR part alone.
  return frr > 0.0 ? fcr + frr : fcr;
}

double bp_unit_up_reserve_shortfall(const tarq_generator& generator, int t, int s, double x) {
  const int needle = last_needle_index(generator);
  double fcr = schedule(generator.fcr_n_up_schedule, t, s) + schedule(generator.fcr_d_up_schedule, t, s);
  // The higher of the two FCR ceilings counts. With neither given the ceiling is 0, so a
  // production of 0 or more gets no credit and the whole schedule remains.
  const double ceiling = larger(value_of(TARQ_generator_p_fcr_max(generator, kFcrNUp, needle), t, s),
                                value_of(TARQ_generator_p_fcr_max(generator, kFcrDUp, needle), t, s))
                             .value_or(0.0);
  // The distance up to the ceiling is reserve already available. With 8 MW of FCR, a ceiling of
  // 100 and x at 97, 3 MW are covered and 5 remain.
  if (x < ceiling) fcr = std::max(fcr - (ceiling - x), 0.0);
  double frr = schedule(generator.frr_up_schedule, t, s);
  const auto frr_ceiling =
      value_of(frr_limit(last_needle(generator), &tarq_needle_comb::p_frr_max, generator.p_frr_max), t, s);
  if (!frr_ceiling || x >= *frr_ceiling) return fcr + frr;
  frr -= *frr_ceiling - x;
  return frr > 0.0 ? fcr + frr : fcr;
}

bool bp_comb_discharges_feasible(tarq_sys* system, const ObjectRecord* plant_record,
                                 const BpCombination& combination, int t, int s, std::span<const double> heads,
                                 std::span<const double> q) {
  const tarq_plant& plant = plant_of(plant_record);
  double total = 0.0;
  for (std::size_t i = 0; i < plant.generators.size(); ++i) {
    tarq_generator* generator = plant.generators[i];
    if (!combination.runs(static_cast<int>(i))) {
      // The spans hold one entry per plant generator, stopped ones included, and a stopped one may
      // show no more than the tolerance.
      if (q[i] > kTolerance) return false;
      continue;
    }
    // The head of each generator decides its limits, so heads must belong to the same discharges
    // q. The limits themselves are allowed values, with no tolerance around them.
    if (q[i] < TARQ_generator_min_discharge_at_head(generator, system, t, s, false, heads[i]) ||
        q[i] > TARQ_generator_max_discharge_at_head(generator, system, t, s, false, heads[i])) {
      return false;
    }
    total += q[i];
  }
  // The total holds the running generators' discharges, and the plant limits are compared exactly,
  // unlike in bp_plant_limits_feasible, which allows 0.001.
  if (auto least = counted(plant.min_q_constr, plant.min_q_constr_flag, t, s); least && total < *least) return false;
  if (auto most = counted(plant.max_q_constr, plant.max_q_constr_flag, t, s); most && total > *most) return false;
  return true;
}

double bp_plant_min_production(const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = plant_of(plant_record);
  return counted(plant.min_p_constr, plant.min_p_constr_flag, t, s).value_or(-kInfinite);
}
double bp_plant_max_production(const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = plant_of(plant_record);
  return counted(plant.max_p_constr, plant.max_p_constr_flag, t, s).value_or(kInfinite);
}
double bp_plant_min_discharge(const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = plant_of(plant_record);
  return counted(plant.min_q_constr, plant.min_q_constr_flag, t, s).value_or(-kInfinite);
}
double bp_plant_max_discharge(const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = plant_of(plant_record);
  return counted(plant.max_q_constr, plant.max_q_constr_flag, t, s).value_or(kInfinite);
}

bool bp_plant_limits_feasible(const ObjectRecord* plant_record, int t, int s, std::span<const double> productions,
                              std::span<const double> q) {
  // The sums run over all generators of the plant, whether or not they are in a combination,
  // because the plant's limits apply to its total.
  const std::size_t count = plant_of(plant_record).generators.size();
  double production = 0.0;
  double discharge = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    production += productions[i];
    discharge += q[i];
  }
  return !(production > bp_plant_max_production(plant_record, t, s) + kTolerance ||
           production < bp_plant_min_production(plant_record, t, s) - kTolerance ||
           discharge < bp_plant_min_discharge(plant_record, t, s) - kTolerance ||
           discharge > bp_plant_max_discharge(plant_record, t, s) + kTolerance);
}

double bp_next_production_target(const ObjectRecord* plant_record, int t, int s, const BpCombination& combination,
                                 std::span<const int> assignments, double r, double u, double g, double step) {
  const double e = g + step;
  double target = e;
  // A breakpoint is taken when the step reaches or passes it, so it is not jumped over. From g =
  // 40 with step 10 and r = 47, e is 50 and the target becomes 47; the following step starts at 47
  // and gives 57.
  if (g < u && e >= u - kTolerance) {
    target = u;
  } else if (r > g && e >= r - kTolerance) {
    target = r;
  }
  const tarq_plant& plant = plant_of(plant_record);
  const auto most = counted(plant.max_p_constr, plant.max_p_constr_flag, t, s);
  // Tested last among the breakpoints, so the plant's maximum replaces u or r when the same step
  // reaches it.
  if (most && g < *most && e >= *most - kTolerance) target = *most;
  // The intervals read here are those last written by bp_feasible_needle_assignments, so the
  // assignments must come from a call for the same range.
  if (combination.has_needle_generators && !assignments.empty()) {
    bool inside = false;
    double next_start = kInfinite;
    for (int a : assignments) {
      const double start = combination.assignment_min_production.at(static_cast<std::size_t>(a));
      const double end = combination.assignment_max_production.at(static_cast<std::size_t>(a));
      if (target >= start && target <= end) inside = true;
      if (start > target) next_start = std::min(next_start, start);
    }
    // A target in no interval moves to the nearest start above it: between intervals 10 to 20 and
    // 30 to 40, 24 becomes 30. With no start above, it stays as it is.
    if (!inside && next_start < kInfinite) target = next_start;
  }
  // Starting at g = u, the cap returns u again. The sweep takes this unchanged value as its signal
  // to stop.
  return std::min(target, u);
}
