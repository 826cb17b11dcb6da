// The operating points of one unit combination at one step: the total
// production swept from its lowest to its highest feasible value over the
// range below the reserve band, the band and the range above it, each
// target split over the generators, and the water cost of the point. The
// points of the band are the combination's best-profit points.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "bidding/bp_combination_steps.h"
#include "bidding/bp_load_distribution.h"
#include "bidding/bp_operating_limits.h"
#include "bidding/bp_plant_model.h"
#include "bidding/bp_work_records.h"
#include "bidding/ref_prod_schedules.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/plant/plant_water_values.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"

namespace {

using Vector = std::vector<double>;

// Both comparisons against this limit are strict, so a production of exactly 0.001 counts as
// neither on nor off.
constexpr double kMatchLimit = 0.001;
constexpr double kHoursToMm3 = 0.0036;  // m3/s over one hour, in Mm3
constexpr double kIntervalSlack = 1e-6;
constexpr double kShareSlack = 0.01;
// A later needle assignment must beat the best ratio by more than one part in a million; on a near
// tie the earlier one stays, so float noise does not switch needles.
constexpr double kBetterRatio = 1.000001;
// Sentinel compared exactly: once the sweep's target equals it, the ranges still to come are not
// swept.
constexpr double kNoTarget = -1e20;
constexpr double kFar = 1e20;
constexpr int kRanges = 3;

// The cast is unchecked, so the record passed in must hold a plant.
tarq_plant& plant_of(const ObjectRecord* record) { return *static_cast<tarq_plant*>(record->object); }

// The schedule counts only where it exists and its flag is on at this step; otherwise the
// generator's production series is the reference.
double reference_production(const tarq_generator& g, int t, int s) {
  const bool scheduled =
      g.production_schedule != nullptr && series_flag_on(nullptr, g.production_schedule_flag.get(), t, s);
  return get_series_value(scheduled ? g.production_schedule : g.production, t, s);
}

// Per generator the bounds of the three ranges: A to B below the band the
// reserves need, B to C the band, C to D above it.
struct RangeBounds {
  // Neighbouring ranges share a bound vector, so the upper totals of one range equal the lower
  // totals of the next exactly.
  Vector a, b, c, d;
  const Vector& lower(int j) const { return j == 0 ? a : (j == 1 ? b : c); }
  const Vector& upper(int j) const { return j == 0 ? b : (j == 1 ? c : d); }
};

double total(const Vector& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum;
}

Vector productions_at(tarq_sys* system, const ObjectRecord* record, int t, int s, const Vector& q) {
  const std::size_t n = q.size();
  Vector productions(n, 0.0);
  Vector heads(n, 0.0);
  bp_unit_productions(system, record, t, s, q, productions, heads);
  return productions;
}

// Builds the four bounds per generator. Lows come from the discharge limits with needle
// combination 0, highs from those with the last one, both converted to production and then
// tightened by the unit's own limits and reserve needs.
RangeBounds range_bounds(tarq_sys* system, const ObjectRecord* record, const BpPlantStep& step, int c, int t, int s,
                         const Vector& ref) {
  const tarq_plant& plant = plant_of(record);
  const BpCombination& k = step.combinations[static_cast<std::size_t>(c)];
  const std::size_t n = plant.generators.size();
  std::vector<int> first(n, 0);
  std::vector<int> last(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (bp_has_needle_combinations(*plant.generators[i])) last[i] = static_cast<int>(plant.generators[i]->needle_combs.size()) - 1;
  }
  const Vector low = productions_at(system, record, t, s, bp_comb_min_discharges(system, record, k, t, s, first));
  const Vector high = productions_at(system, record, t, s, bp_comb_max_discharges(system, record, k, t, s, last));
  RangeBounds r{Vector(n, 0.0), Vector(n, 0.0), Vector(n, 0.0), Vector(n, 0.0)};
  // The reference production stays within the ranges of the combination
  // the generators' states point to, even when the points of an earlier
  // combination matched the reference first.
  const bool running = c == step.classified_running_combination;
  for (std::size_t i = 0; i < n; ++i) {
    const tarq_generator& g = *plant.generators[i];
    // This comes before the membership test, so a unit with a fixed production gets it as all four
    // bounds whether or not the combination runs it. A nonzero deviation flag releases the unit
    // from it.
    if (get_series_value(g.schedule_deviation_flag, t, s) == 0.0) {
      const FixedProduction fixed = bp_unit_fixed_production(g, t, s);
      if (fixed.fixed) {
        r.a[i] = r.b[i] = r.c[i] = r.d[i] = fixed.production;
        continue;
      }
    }
    // Units outside the combination keep zero bounds and add nothing to the range totals.
    if (!k.runs(static_cast<int>(i))) continue;
    // With low 20, unit minimum 25 and a down shortfall of 5, A is 25 and B is 30. With high 100,
    // unit maximum 90 and an up shortfall of 10, D is 90 and C is 80, so the band is 30 to 80.
    r.a[i] = std::max(low[i], bp_unit_min_production(record, g, t, s));
    r.b[i] = r.a[i] + bp_unit_down_reserve_shortfall(g, t, s, r.a[i]);
    r.d[i] = std::min(high[i], bp_unit_max_production(record, g, t, s));
    r.c[i] = r.d[i] - bp_unit_up_reserve_shortfall(g, t, s, r.d[i]);
    // The bounds are only ever widened here. With A 25, B 30, C 80 and D 90, a reference of 28
    // moves B down to 28, and a reference of 95 moves both C and D up to 95.
    if (running) {
      r.b[i] = std::min(ref[i], r.b[i]);
      r.a[i] = std::min(ref[i], r.a[i]);
      r.c[i] = std::max(ref[i], r.c[i]);
      r.d[i] = std::max(ref[i], r.d[i]);
    }
  }
  return r;
}

// The counter sits on the system and is raised before printing, so one warning covers all plants
// and steps for as long as it stays nonzero.
void warn_no_discharge(tarq_sys* system, const ObjectRecord* record, int t, double head) {
  if (system->report_counters.bp_discharge_1256 != 0) return;
  ++system->report_counters.bp_discharge_1256;
  const std::string text = fmt::format(
      "Unable to calculate generator discharge for plant {:s} at time {:d} and gross head {:f} m. Check if any "
      "generator production is out of bounds. Further warnings are suppressed.",
      ISO8859_1toUTF8(record->name), t, head);
  TARQ_mess_print_mess(system, kMessageRuledWarningText, text.c_str());
}

// The water value per Mm3 the points are costed at.
double water_value(tarq_sys* system, const ObjectRecord* record, int t, int s) {
  const tarq_plant& plant = plant_of(record);
  const int last = system->time_resolution ? system->time_resolution->step_count - 1 : 0;
  const double dynamic = get_series_value(plant.bp_dyn_wv_flag, t, s);
  // The later assignments override this one: cut groups replace the value taken at the last step,
  // and a nonzero dynamic flag replaces either with the optimised value at step t.
  double wv = TARQ_plant_water_value_cost(system, record, last, s, PlantWaterValues::kCutValues, nullptr);
  if (!system->cut_groups.empty()) {
    wv = TARQ_plant_water_value_difference(system, record, dynamic == 1.0 ? t : last, s);
  }
  if (dynamic != 0.0) wv = TARQ_plant_water_value_cost(system, record, t, s, PlantWaterValues::kOptimised, nullptr);
  return wv;
}

// The state of the sweep over one combination.
struct Sweep {
  // The vectors are indexed by generator and carried from one target to the next, so a split
  // starts from what the previous one left. The needle indices count from 0.
  Vector P, Q, dqdp, heads;
  std::vector<int> needle;
  double plant_dqdp = 0.0;
  std::vector<Vector> start_productions;  // per needle assignment
  std::vector<Vector> start_discharges;
};

// Combinations with needle generators try whole needle assignments; the others raise production
// directly, and only that path uses refsum. False means the target gives no point, and the caller
// moves on to the next target.
bool split_target(tarq_sys* system, const ObjectRecord* record, int t, int s, BpCombination& k, Sweep& w,
                  double target, double refsum, const RangeBounds& r, int j, const std::vector<int>& usable) {
  if (k.has_needle_generators) {
    return bp_split_over_needle_assignments(system, record, t, s, w.P, w.Q, target, w.needle, r.lower(j), r.upper(j),
                                            w.start_productions, w.start_discharges, k, usable, w.dqdp,
                                            w.plant_dqdp);
  }
  return bp_comb_raise_production(system, record, t, s, k, w.P, target, refsum, w.needle, w.Q, w.heads, w.dqdp,
                                  r.lower(j), r.upper(j), w.plant_dqdp);
}

}  // namespace

// Returns the assignments in which each running unit has a non-empty production interval within
// the given bounds. The summed limits are stored on the combination for all assignments, usable or
// not, and bp_split_over_needle_assignments reads them, so this must run again whenever the bounds
// change.
std::vector<int> bp_feasible_needle_assignments(const ObjectRecord* plant_record, BpCombination& combination,
                                                std::span<const double> lower, std::span<const double> upper) {
  std::vector<int> usable;
  if (!combination.has_needle_generators) return usable;
  const tarq_plant& plant = plant_of(plant_record);
  const std::size_t n = combination.generators.size();
  for (std::size_t l = 0; l < combination.needle_assignments.size(); ++l) {
    double low = 0.0;
    double high = 0.0;
    bool fits = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (!combination.generators[i]) continue;
      double f = lower[i];
      double g = upper[i];
      if (plant.generators[i]->type == kPeltonGeneratorType) {
        // Pelton units are narrowed to what the assignment allows: bounds 10 to 40 with assignment
        // limits 20 to 60 give 20 to 40, while limits 45 to 60 leave 45 to 40, which is empty.
        f = std::max(f, combination.generator_min_production[l][i]);
        g = std::min(g, combination.generator_max_production[l][i]);
      }
      low += f;
      high += g;
      // The totals alone would hide an empty interval: 45 to 40 for one unit and 0 to 20 for
      // another add up to 45 to 60.
      fits = fits && g >= f;
    }
    combination.assignment_min_production[l] = low;
    combination.assignment_max_production[l] = high;
    if (fits) usable.push_back(static_cast<int>(l));
  }
  return usable;
}

// Splits the target once per usable assignment whose total limits contain it and keeps the split
// with the most production per discharge. On success the units' needles, P, Q and the derivatives
// are replaced; on failure P, Q and needle stay as they were, but the derivatives are left at
// zero.
bool bp_split_over_needle_assignments(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                                      std::vector<double>& P, std::vector<double>& Q, double target,
                                      std::vector<int>& needle, std::span<const double> lower,
                                      std::span<const double> upper, std::vector<std::vector<double>>& start_productions,
                                      std::vector<std::vector<double>>& start_discharges, BpCombination& combination,
                                      const std::vector<int>& usable, std::vector<double>& dqdp, double& plant_dqdp) {
  tarq_plant& plant = plant_of(plant_record);
  const std::size_t n = plant.generators.size();
  std::fill(dqdp.begin(), dqdp.end(), 0.0);
  plant_dqdp = 0.0;
  int best = -1;
  double best_ratio = 0.0;
  Vector best_p, best_q, best_dqdp;
  double best_plant_dqdp = 0.0;
  for (int l : usable) {
    const auto a = static_cast<std::size_t>(l);
    if (target < combination.assignment_min_production[a] - kIntervalSlack ||
        target > combination.assignment_max_production[a] + kIntervalSlack) {
      continue;
    }
    // The selection is made on the generator objects themselves, so each trial changes the plant
    // until the winner is selected or the old needles are put back below.
    for (std::size_t i = 0; i < n; ++i) {
      if (combination.generators[i] && bp_has_needle_combinations(*plant.generators[i])) {
        TARQ_generator_select_needle_comb(*plant.generators[i], combination.needle_assignments[a][i]);
      }
    }
    // Working on copies keeps the stored starting points intact when this assignment is rejected.
    Vector start = start_productions[a];
    double residual = target;
    // The residual is what must be added to the starting split and may be negative: starts of 30
    // and 20 leave 10 for a target of 60 and -5 for a target of 45.
    for (std::size_t i = 0; i < n; ++i) {
      if (combination.generators[i]) residual -= start[i];
    }
    Vector q = start_discharges[a];
    Vector ratios(n, 0.0);
    Vector raised(n, 0.0);
    double marginal = 0.0;
    bp_comb_distribute_load(system, plant_record, t, s, combination, start, residual, q, ratios, raised,
                            combination.needle_assignments[a], lower, upper, marginal);
    Vector solved(n, 0.0);
    Vector heads(n, 0.0);
    if (!bp_unit_discharges_for_productions(system, plant_record, t, s, raised, q, solved, heads) ||
        !bp_comb_discharges_feasible(system, plant_record, combination, t, s, heads, solved)) {
      continue;
    }
    double sum_p = 0.0;
    double sum_q = 0.0;
    bool within = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (!combination.generators[i]) continue;
      within = within && raised[i] >= lower[i] - kShareSlack && raised[i] <= upper[i] + kShareSlack;
      sum_p += raised[i];
      sum_q += solved[i];
    }
    // The shares may miss their bounds, and the sum its target, by a small slack from the
    // iteration. Zero discharge is turned away before it becomes a divisor.
    if (!within || std::fabs(sum_p - target) >= kShareSlack || sum_q == 0.0) continue;
    // With a best ratio of 0.9, a new one must exceed 0.9000009. The best starts at zero, so a
    // ratio of zero or less is never chosen.
    if (sum_p / sum_q > kBetterRatio * best_ratio) {
      best = l;
      best_ratio = sum_p / sum_q;
      best_p = raised;
      best_q = solved;
      best_dqdp = ratios;
      best_plant_dqdp = marginal;
    }
  }
  // No assignment fitted, so the needle combinations changed by the trials are set back to the
  // ones the caller still holds.
  if (best < 0) {
    for (std::size_t i = 0; i < n; ++i) {
      if (bp_has_needle_combinations(*plant.generators[i])) TARQ_generator_select_needle_comb(*plant.generators[i], needle[i]);
    }
    return false;
  }
  const auto b = static_cast<std::size_t>(best);
  for (std::size_t i = 0; i < n; ++i) {
    if (!combination.generators[i]) continue;
    needle[i] = combination.needle_assignments[b][i];
    if (bp_has_needle_combinations(*plant.generators[i])) TARQ_generator_select_needle_comb(*plant.generators[i], needle[i]);
    P[i] = best_p[i];
    Q[i] = best_q[i];
  }
  // The winning split becomes this assignment's starting point for the next target; the other
  // assignments keep their older ones.
  start_productions[b] = best_p;
  start_discharges[b] = best_q;
  dqdp = best_dqdp;
  plant_dqdp = best_plant_dqdp;
  return true;
}

// Prices one split and appends it to all_points. The returned reference points into that vector
// and holds only until the next point is appended.
BpPoint& bp_make_operating_point(tarq_sys* system, const ObjectRecord* plant_record, int t, int s, int c,
                                 BpCombination& combination, double plant_dqdp, const std::vector<double>& P,
                                 const std::vector<double>& Q, const std::vector<double>& dqdp,
                                 const std::vector<int>& needle) {
  const tarq_plant& plant = plant_of(plant_record);
  BpPoint point;
  point.production = total(P);
  point.discharge = total(Q);
  const double fee = plant.feeding_fee != nullptr && series_flag_on(nullptr, plant.feeding_fee_flag.get(), t, s)
                         ? plant.feeding_fee->get_value(t, s)
                         : 0.0;
  const double wv = water_value(system, plant_record, t, s);
  // At a water value of 10000 per Mm3, discharge 50, production 40 and fee 2, the water costs
  // 10000 * 50 * 0.0036 = 1800, or 45 per unit produced, and the average cost is 47. Zero
  // production gets cost 0 instead of a division by zero.
  point.average_cost =
      point.production > 0.0 ? (wv * point.discharge * kHoursToMm3 + fee * point.production) / point.production : 0.0;
  point.marginal_cost = wv * kHoursToMm3 * plant_dqdp + fee;
  point.index = static_cast<int>(combination.all_points.size());
  point.combination = c;
  point.commitment_cost = 0.0;
  point.generator_productions = P;
  point.generator_discharges = Q;
  point.generator_dqdp = dqdp;
  point.needle_combinations.assign(P.size(), 0);
  for (std::size_t i = 0; i < P.size() && i < plant.generators.size(); ++i) {
    // Stored counting from 1, so that 0 is left to mean a generator that is not a Pelton unit.
    if (plant.generators[i]->type == kPeltonGeneratorType) point.needle_combinations[i] = needle[i] + 1;
  }
  combination.all_points.push_back(std::move(point));
  return combination.all_points.back();
}

// The copy is renumbered by its place in best_profit_points, which differs from its index in
// all_points; running_point relies on this numbering.
void bp_add_curve_point(BpCombination& combination, int c, const BpPoint& point) {
  BpPoint copy = point;
  copy.index = static_cast<int>(combination.best_profit_points.size());
  copy.combination = c;
  combination.best_profit_points.push_back(std::move(copy));
}

// Finds the range bounds, solves a starting state at the lower bounds, sweeps the target upwards
// through the three ranges and finally compares the units left running with the reference. It may
// return early without adding points.
void bp_compute_plant(tarq_sys* system, ObjectRecord* plant_record, BpPlantStep& step, int c, int t, int s) {
  tarq_plant& plant = plant_of(plant_record);
  BpCombination& k = step.combinations.at(static_cast<std::size_t>(c));
  const std::size_t n = plant.generators.size();
  Vector ref(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) ref[i] = reference_production(*plant.generators[i], t, s);
  const double refsum = total(ref);
  const RangeBounds r = range_bounds(system, plant_record, step, c, t, s, ref);
  double L[kRanges];
  double U[kRanges];
  for (int j = 0; j < kRanges; ++j) {
    L[j] = total(r.lower(j));
    U[j] = total(r.upper(j));
  }
  // Five points over 20 to 100 give a step of 80 / 4 = 20; fewer than three points give a step of
  // 0.
  const double step_size = k.point_count >= 3 ? (U[2] - L[0]) / (k.point_count - 1) : 0.0;
  // Written as a negation so that a NaN step ends here too, along with a negative one from crossed
  // bounds.
  if (!(step_size >= 0.0)) return;
  const double head = get_series_value(plant.gross_head, t, s);
  Sweep w{Vector(n, 0.0), Vector(n, 0.0), Vector(n, 0.0), Vector(n, 0.0), std::vector<int>(n, 0), 0.0, {}, {}};
  for (std::size_t i = 0; i < n; ++i) {
    tarq_generator& g = *plant.generators[i];
    const bool member = k.runs(static_cast<int>(i));
    if (member) w.P[i] = r.a[i];
    if (g.type == kPeltonGeneratorType) {
      if (member && bp_has_needle_combinations(g)) {
        w.needle[i] = TARQ_generator_best_needle_comb_for_production(system, g, t, s, true, head, r.a[i]);
      }
      // A negative result of the search becomes combination 0, since the value is used as an index
      // from here on.
      w.needle[i] = std::max(w.needle[i], 0);
      bp_select_needle_comb(g, w.needle[i]);
    }
    // The first discharge of the first efficiency curve is the initial guess for the solver; a
    // unit without curve points starts from 0.
    if (member && g.turb_eff_curves && !g.turb_eff_curves->empty() && !g.turb_eff_curves->curve(0).x().empty()) {
      w.Q[i] = g.turb_eff_curves->curve(0).x().front();
    }
  }
  // The guess is copied because w.Q also receives the solution.
  Vector start_q = w.Q;
  if (!bp_unit_discharges_for_productions(system, plant_record, t, s, w.P, start_q, w.Q, w.heads)) {
    warn_no_discharge(system, plant_record, t, head);
    return;
  }
  if (k.has_needle_generators) {
    w.start_discharges = bp_comb_needle_limits(system, k, plant_record, w.needle, t, s);
    w.start_productions = k.generator_min_production;
  } else {
    w.start_productions = {w.P};
    w.start_discharges = {w.Q};
  }
  double target = L[0];
  for (int j = 0; j < kRanges; ++j) {
    // A range of zero width is skipped, except the band: it is the only source of best-profit
    // points and must be tried even when it is a single production.
    if (j != 1 && L[j] == U[j]) continue;
    const std::vector<int> usable = bp_feasible_needle_assignments(plant_record, k, r.lower(j), r.upper(j));
    if (target == kNoTarget) continue;
    for (;;) {
      // A target that cannot be split or breaks the plant limits is left out and the sweep goes
      // on. The reference total is exempt from the plant limits, so that the running state can
      // still get its point.
      if (split_target(system, plant_record, t, s, k, w, target, refsum, r, j, usable) &&
          (target == refsum || bp_plant_limits_feasible(plant_record, t, s, w.P, w.Q))) {
        const BpPoint& point = bp_make_operating_point(system, plant_record, t, s, c, k, w.plant_dqdp, w.P, w.Q,
                                                       w.dqdp, w.needle);
        if (j == 1) bp_add_curve_point(k, c, point);
      }
      const double next = bp_next_production_target(plant_record, t, s, k, usable, refsum, U[j], target, step_size);
      // An unchanged target ends the range. The next range swept begins with that same target, now
      // split within its own bounds.
      if (next == target) break;
      target = next;
    }
  }
  // All the plant's generators are compared, not just the members, using the productions the sweep
  // ended with. Productions 40 and 0 match a reference of 35 and 0, but not one of 35 and 10.
  std::size_t matching = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const bool both_on = w.P[i] > kMatchLimit && ref[i] > kMatchLimit;
    const bool both_off = w.P[i] < kMatchLimit && ref[i] < kMatchLimit;
    if (both_on || both_off) ++matching;
  }
  if (matching != n) return;
  // This overwrites a match found for another combination, so the last matching call decides;
  // classified_running_combination is left alone.
  step.running_combination = c;
  double nearest = kFar;
  for (const BpPoint& point : k.best_profit_points) {
    const double distance = std::fabs(point.production - refsum);
    // On equal distances the first point stays. Without best-profit points, running_point keeps
    // its earlier value although the combination is already marked as running.
    if (distance < nearest) {
      nearest = distance;
      k.running_point = point.index;
    }
  }
}
