// The operating points of one unit combination at one step: the total
// production swept from its lowest to its highest feasible value over the
// range below the reserve band, the band and the range above it, each
// target split over the generators, and the water cost of the point. The
// points of the band are the combination's best-profit points.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "bidding/best_profit/bp_combination_steps.h"
#include "bidding/best_profit/bp_load_distribution.h"
#include "bidding/best_profit/bp_operating_limits.h"
#include "bidding/best_profit/bp_plant_model.h"
#include "bidding/best_profit/bp_work_records.h"
#include "bidding/best_profit/ref_prod_schedules.h"
#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "core/text_encoding.h"
#include "core/time/time_resolution.h"
#include "core/values/time_series.h"
#include "core/values/xy.h"
#include "core/values/xyn.h"
#include "lp/lp_build.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/plant/plant_water_values.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"

namespace {

using Vector = std::vector<double>;

// Separates running from stopped when a split is compared with the reference production.
constexpr double kMatchLimit = 0.001;
constexpr double kHoursToMm3 = 0.0036;  // m3/s over one hour, in Mm3
// Keeps a target that sits on the edge of an assignment's interval from being dropped by rounding
// in the sums.
constexpr double kIntervalSlack = 1e-6;
// Allowed error in MW for a generator's share against its bounds and for the summed shares against
// the target.
constexpr double kShareSlack = 0.01;
// A later candidate must be better by more than one part in a million, so near ties keep the
// earlier assignment and the choice does not flicker on rounding.
constexpr double kBetterRatio = 1.000001;
// A total production of -1e20 MW (only a production schedule that large
// sums to it) is no target: the range is not swept.
constexpr double kNoTarget = -1e20;
constexpr double kFar = 1e20;
constexpr std::size_t kRanges = 3;
constexpr std::size_t kBand = 1;  // the range whose points are best-profit points

// The schedule replaces the production series at steps where its flag counts; elsewhere the
// production series is the reference.
double reference_production(const tarq_generator& g, int t, int s) {
  const bool scheduled =
      g.production_schedule != nullptr && series_flag_on(nullptr, g.production_schedule_flag.get(), t, s);
  return get_series_value(scheduled ? g.production_schedule : g.production, t, s);
}

// Per generator the bounds of the three ranges: lowest to band_low below the
// band the reserves need, band_low to band_high the band, band_high to
// highest above it.
struct RangeBounds {
  // Neighbouring ranges share a border, since upper(0) and lower(1) are both band_low, and
  // upper(1) and lower(2) both band_high. This lets one target walk on from range to range.
  Vector lowest, band_low, band_high, highest;
  const Vector& lower(std::size_t range) const { return range == 0 ? lowest : (range == 1 ? band_low : band_high); }
  const Vector& upper(std::size_t range) const { return range == 0 ? band_low : (range == 1 ? band_high : highest); }
};

double total(const Vector& values) {
  double sum = 0.0;
  for (double v : values) sum += v;
  return sum;
}

// Turns discharges into productions. The heads are needed as an output of the call but are dropped
// here.
Vector productions_at(const BpPlantAt& at, const Vector& q) {
  const std::size_t n = q.size();
  Vector productions(n, 0.0);
  Vector heads(n, 0.0);
  bp_unit_productions(at.system, at.plant_record, at.t, at.s, q, productions, heads);
  return productions;
}

// Builds the bounds per generator in three stages: productions at the extreme discharges,
// narrowing by production limits and reserve needs, then widening for the reference. Generators
// that are neither fixed nor in the combination keep 0 in all four vectors.
RangeBounds range_bounds(const BpPlantAt& at, const BpPlantStep& step, int c, const Vector& reference) {
  const tarq_plant& plant = plant_of(at.plant_record);
  const BpCombination& combination = step.combinations[static_cast<std::size_t>(c)];
  const std::size_t n = plant.generators.size();
  // Zero is the index of the first needle combination, so this vector needs no filling. The lowest
  // discharges are taken with the first needle combination and the highest with the last.
  std::vector<int> first_needles(n, 0);
  std::vector<int> last_needles(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (bp_has_needle_combinations(*plant.generators[i])) {
      last_needles[i] = static_cast<int>(plant.generators[i]->needle_combs.size()) - 1;
    }
  }
  const Vector at_least_discharge = productions_at(
      at, bp_comb_min_discharges(at.system, at.plant_record, combination, at.t, at.s, first_needles));
  const Vector at_most_discharge = productions_at(
      at, bp_comb_max_discharges(at.system, at.plant_record, combination, at.t, at.s, last_needles));
  RangeBounds bounds{Vector(n, 0.0), Vector(n, 0.0), Vector(n, 0.0), Vector(n, 0.0)};
  // The reference production stays within the ranges of the combination
  // the generators' states point to, even when the points of an earlier
  // combination matched the reference first.
  const bool running = c == step.classified_running_combination;
  for (std::size_t i = 0; i < n; ++i) {
    const tarq_generator& g = *plant.generators[i];
    // Fixed production is tested before membership, so it also counts for a generator outside the
    // combination. All four bounds collapse to one value and the sweep has nothing to vary for it,
    // unless a nonzero deviation flag lifts the fixing.
    if (get_series_value(g.schedule_deviation_flag, at.t, at.s) == 0.0) {
      const FixedProduction fixed = bp_unit_fixed_production(g, at.t, at.s);
      if (fixed.fixed) {
        bounds.lowest[i] = bounds.band_low[i] = bounds.band_high[i] = bounds.highest[i] = fixed.production;
        continue;
      }
    }
    if (!combination.runs(static_cast<int>(i))) continue;
    // The tighter of the discharge side and the production side decides. If the least discharge
    // gives 18 MW and the production limit is 20, lowest is 20.
    bounds.lowest[i] = std::max(at_least_discharge[i], bp_unit_min_production(at.plant_record, g, at.t, at.s));
    // Production has to rise by the shortfall before the down reserves fit: lowest 20 with a
    // shortfall of 8 puts band_low at 28, and 20 to 28 becomes the range below the band.
    bounds.band_low[i] = bounds.lowest[i] + bp_unit_down_reserve_shortfall(g, at.t, at.s, bounds.lowest[i]);
    bounds.highest[i] = std::min(at_most_discharge[i], bp_unit_max_production(at.plant_record, g, at.t, at.s));
    // The same from above: highest 97 with a shortfall of 9 puts band_high at 88.
    bounds.band_high[i] = bounds.highest[i] - bp_unit_up_reserve_shortfall(g, at.t, at.s, bounds.highest[i]);
    if (running) {
      // Bounds are only moved outward. With band_low 28 and lowest 20, a reference of 25 moves
      // band_low to 25 and leaves lowest alone, so the reference production falls inside the band.
      bounds.band_low[i] = std::min(reference[i], bounds.band_low[i]);
      bounds.lowest[i] = std::min(reference[i], bounds.lowest[i]);
      bounds.band_high[i] = std::max(reference[i], bounds.band_high[i]);
      bounds.highest[i] = std::max(reference[i], bounds.highest[i]);
    }
  }
  return bounds;
}

void warn_no_discharge(const BpPlantAt& at, double head) {
  tarq_sys* system = at.system;
  // The counter lives in the system, so the warning is given once for the whole system and not
  // once per plant or step.
  if (system->report_counters.bp_discharge_1256 != 0) return;
  ++system->report_counters.bp_discharge_1256;
  const std::string text = fmt::format(
      "Unable to calculate generator discharge for plant {:s} at time {:d} and gross head {:f} m. Check if any "
      "generator production is out of bounds. Further warnings are suppressed.",
      ISO8859_1toUTF8(at.plant_record->name), at.t, head);
  TARQ_mess_print_mess(system, kMessageRuledWarningText, text.c_str());
}

// The water value per Mm3 the points are costed at.
double water_value(const BpPlantAt& at) {
  tarq_sys* system = at.system;
  const tarq_plant& plant = plant_of(at.plant_record);
  // Index of the last time step, where the end water value is read; 0 when there is no time
  // resolution.
  const int last = system->time_resolution ? system->time_resolution->step_count - 1 : 0;
  const double dynamic = get_series_value(plant.bp_dyn_wv_flag, at.t, at.s);
  // Later assignments win. The cut value at the last step is the default, cut groups replace it,
  // and a nonzero bp_dyn_wv_flag replaces either one with the optimised value at the step itself.
  double wv = TARQ_plant_water_value_cost(system, at.plant_record, last, at.s, PlantWaterValues::kCutValues, nullptr);
  if (!system->cut_groups.empty()) {
    wv = TARQ_plant_water_value_difference(system, at.plant_record, dynamic == 1.0 ? at.t : last, at.s);
  }
  if (dynamic != 0.0) {
    wv = TARQ_plant_water_value_cost(system, at.plant_record, at.t, at.s, PlantWaterValues::kOptimised, nullptr);
  }
  return wv;
}

// The state of the sweep over one combination: the split of the last
// target, the generators' heads there and, per needle assignment, the split
// its next distribution starts from.
struct Sweep {
  // The two start lists have one entry per needle assignment when the combination has needle
  // generators, and a single entry otherwise.
  BpSplit current;
  Vector heads;
  std::vector<Vector> start_productions;
  std::vector<Vector> start_discharges;
};

// The split of the combination's lowest production: each generator of the
// combination at its lowest, a Pelton generator in the needle combination
// that gives it with least discharge; none when no discharges give it.
std::optional<Sweep> starting_sweep(const BpPlantAt& at, BpCombination& combination, const RangeBounds& bounds,
                                    double head) {
  const tarq_plant& plant = plant_of(at.plant_record);
  const std::size_t n = plant.generators.size();
  Sweep sweep{{Vector(n, 0.0), Vector(n, 0.0), Vector(n, 0.0), std::vector<int>(n, 0), 0.0}, Vector(n, 0.0), {}, {}};
  BpSplit& split = sweep.current;
  for (std::size_t i = 0; i < n; ++i) {
    tarq_generator& g = *plant.generators[i];
    const bool member = combination.runs(static_cast<int>(i));
    // Generators outside the combination stay at production 0.
    if (member) split.productions[i] = bounds.lowest[i];
    if (g.type == kPeltonGeneratorType) {
      if (member && bp_has_needle_combinations(g)) {
        split.needles[i] =
            TARQ_generator_best_needle_comb_for_production(at.system, g, at.t, at.s, true, head, bounds.lowest[i]);
      }
      // A negative result from the search falls back to needle combination 0, as the value is used
      // as an index. Pelton generators outside the combination are set to 0 as well.
      split.needles[i] = std::max(split.needles[i], 0);
      bp_select_needle_comb(g, split.needles[i]);
    }
    // The first discharge on the first efficiency curve serves as the starting guess; without a
    // curve the guess stays 0.
    if (member && g.turb_eff_curves && !g.turb_eff_curves->empty() && !g.turb_eff_curves->curve(0).x().empty()) {
      split.discharges[i] = g.turb_eff_curves->curve(0).x().front();
    }
  }
  // Copied because the call below writes its result into split.discharges, the same vector the
  // guess was built in.
  const Vector first_guess = split.discharges;
  if (!bp_unit_discharges_for_productions(at.system, at.plant_record, at.t, at.s, split.productions, first_guess,
                                          split.discharges, sweep.heads)) {
    warn_no_discharge(at, head);
    return std::nullopt;
  }
  // Each assignment starts from its own lowest productions, so its first distribution needs to
  // place only what the target asks beyond them.
  if (combination.has_needle_generators) {
    sweep.start_discharges = bp_comb_needle_limits(at.system, combination, at.plant_record, at.t, at.s);
    sweep.start_productions = combination.generator_min_production;
  } else {
    sweep.start_productions = {split.productions};
    sweep.start_discharges = {split.discharges};
  }
  return sweep;
}

// The chosen assignment's split taken over by the generators of the
// combination; it is where the assignment's next distribution starts.
void take_needle_split(Sweep& sweep, const BpCombination& combination, const BpNeedleSplit& chosen) {
  BpSplit& current = sweep.current;
  for (std::size_t i = 0; i < current.productions.size(); ++i) {
    // Generators outside the combination keep the values they had in the current split.
    if (!combination.generators[i]) continue;
    current.needles[i] = chosen.split.needles[i];
    current.productions[i] = chosen.split.productions[i];
    current.discharges[i] = chosen.split.discharges[i];
  }
  // Only the chosen assignment's start moves. The others keep the split from when they were last
  // chosen, or their lowest productions, and measure their next residual from there.
  const auto a = static_cast<std::size_t>(chosen.assignment);
  sweep.start_productions[a] = chosen.split.productions;
  sweep.start_discharges[a] = chosen.split.discharges;
  current.dqdp = chosen.split.dqdp;
  current.plant_dqdp = chosen.split.plant_dqdp;
}

// Splits the target over the combination's generators into the sweep's
// current split; false when it cannot be split.
bool split_target(const BpPlantAt& at, const BpCombination& combination, Sweep& sweep, double target,
                  double reference_total, const RangeBounds& bounds, std::size_t range,
                  const std::vector<int>& usable) {
  const Vector& lower = bounds.lower(range);
  const Vector& upper = bounds.upper(range);
  BpSplit& current = sweep.current;
  // Without needle generators the current productions are both the start and the result, so each
  // target is reached from the split of the one before. This is why targets must be walked in
  // order.
  if (!combination.has_needle_generators) {
    return bp_comb_raise_production(at.system, at.plant_record, at.t, at.s, combination, current.productions, target,
                                    reference_total, current.needles, current.discharges, sweep.heads, current.dqdp,
                                    lower, upper, current.plant_dqdp);
  }
  const std::optional<BpNeedleSplit> chosen = bp_split_over_needle_assignments(
      at, {combination, usable, lower, upper, sweep.start_productions, sweep.start_discharges, target});
  // The sweep is left untouched on failure, so the next target starts from the last split that
  // worked.
  if (!chosen) return false;
  take_needle_split(sweep, combination, *chosen);
  return true;
}

// A candidate assignment's split and the production it gives per discharge.
struct ScoredSplit {
  BpSplit split;
  double production_per_discharge = 0.0;
};

// The split of one candidate assignment when it keeps every limit and
// reaches the target.
std::optional<ScoredSplit> candidate_split(const BpPlantAt& at, const BpNeedleSplitRequest& request,
                                           std::size_t a) {
  const BpCombination& combination = request.combination;
  const std::size_t n = combination.generators.size();
  const std::vector<int>& needles = combination.needle_assignments[a];
  // Working copies, so that the request's start vectors, which belong to the sweep, stay as they
  // are if this candidate loses.
  Vector start = request.start_productions[a];
  // The residual is what the distribution still has to place: a target of 50 with starts of 20 and
  // 25 leaves 5.
  double residual = request.target;
  for (std::size_t i = 0; i < n; ++i) {
    if (combination.generators[i]) residual -= start[i];
  }
  Vector start_q = request.start_discharges[a];
  ScoredSplit scored{{Vector(n, 0.0), Vector(n, 0.0), Vector(n, 0.0), needles, 0.0}, 0.0};
  BpSplit& split = scored.split;
  bp_comb_distribute_load(at.system, at.plant_record, at.t, at.s, combination, start, residual, start_q, split.dqdp,
                          split.productions, needles, request.lower, request.upper, split.plant_dqdp);
  Vector heads(n, 0.0);
  // The order matters: the first call fills the discharges and heads that the second one checks.
  if (!bp_unit_discharges_for_productions(at.system, at.plant_record, at.t, at.s, split.productions, start_q,
                                          split.discharges, heads) ||
      !bp_comb_discharges_feasible(at.system, at.plant_record, combination, at.t, at.s, heads, split.discharges)) {
    return std::nullopt;
  }
  double total_production = 0.0;
  double total_discharge = 0.0;
  bool within = true;
  for (std::size_t i = 0; i < n; ++i) {
    if (!combination.generators[i]) continue;
    const double p = split.productions[i];
    within = within && p >= request.lower[i] - kShareSlack && p <= request.upper[i] + kShareSlack;
    total_production += p;
    total_discharge += split.discharges[i];
  }
  // Bounds may stop the distribution before the target is met. For a target of 50, a total of
  // 49.995 passes and 49.98 is rejected. Zero discharge is refused because it is the divisor of
  // the ratio below.
  if (!within || std::fabs(total_production - request.target) >= kShareSlack || total_discharge == 0.0) {
    return std::nullopt;
  }
  scored.production_per_discharge = total_production / total_discharge;
  return scored;
}

// The best candidate; the generators try each candidate's needle
// combinations and hold their own selection again after.
std::optional<BpNeedleSplit> best_needle_split(const BpPlantAt& at, const BpNeedleSplitRequest& request) {
  const BpCombination& combination = request.combination;
  const tarq_plant& plant = plant_of(at.plant_record);
  // Remembers which needle combinations the generators hold now; they are given back when this
  // object goes out of scope, on each way out.
  LentNeedleCombs selection;
  bp_save_needle_selection(selection, plant, combination);
  std::optional<BpNeedleSplit> best;
  double best_ratio = 0.0;
  for (int l : request.usable) {
    const auto a = static_cast<std::size_t>(l);
    // Relies on the intervals that bp_feasible_needle_assignments wrote for the current range.
    // Targets outside an assignment's interval are skipped before the costly distribution.
    if (request.target < combination.assignment_min_production[a] - kIntervalSlack ||
        request.target > combination.assignment_max_production[a] + kIntervalSlack) {
      continue;
    }
    // Selecting comes first because the candidate's discharges and limits are computed on the
    // generators as they stand.
    for (std::size_t i = 0; i < combination.generators.size(); ++i) {
      if (combination.generators[i] && bp_has_needle_combinations(*plant.generators[i])) {
        TARQ_generator_select_needle_comb(*plant.generators[i], combination.needle_assignments[a][i]);
      }
    }
    std::optional<ScoredSplit> candidate = candidate_split(at, request, a);
    // The comparison starts from 0, so a candidate must produce something to be chosen. With a
    // best ratio of 0.9, the next one must exceed 0.9000009.
    if (candidate && candidate->production_per_discharge > kBetterRatio * best_ratio) {
      best_ratio = candidate->production_per_discharge;
      best = BpNeedleSplit{l, std::move(candidate->split)};
    }
  }
  return best;
}

// Walks the target through the three ranges, adding a point for each target
// that splits within the plant's limits (or is the reference).
void sweep_ranges(const BpPlantAt& at, int c, BpCombination& combination, Sweep& sweep, const RangeBounds& bounds,
                  const std::array<double, kRanges>& lowest_total, const std::array<double, kRanges>& highest_total,
                  double reference_total, double step_size) {
  // Set once and carried through the ranges, so the band begins where the walk below it stopped.
  double target = lowest_total[0];
  for (std::size_t range = 0; range < kRanges; ++range) {
    // An outer range without width adds nothing and is skipped. The band is handled even when it
    // is a single value, because best-profit points come from it alone.
    if (range != kBand && lowest_total[range] == highest_total[range]) continue;
    // Run anew for each range, not only for its result: it also rewrites the assignment intervals
    // in the combination, which the splitting and the next target read.
    const std::vector<int> usable =
        bp_feasible_needle_assignments(at.plant_record, combination, bounds.lower(range), bounds.upper(range));
    if (target == kNoTarget) continue;
    for (;;) {
      // A target that fails adds no point, but the walk goes on. The reference is exempt from the
      // plant's limits so that it can get a point; the exact comparison works because the stepping
      // returns the reference value itself when it snaps to it.
      if (split_target(at, combination, sweep, target, reference_total, bounds, range, usable) &&
          (target == reference_total || bp_plant_limits_feasible(at.plant_record, at.t, at.s,
                                                                 sweep.current.productions,
                                                                 sweep.current.discharges))) {
        // The reference points into the combination's list of all points and is used at once,
        // before another point is added.
        const BpPoint& point = bp_make_operating_point(at, c, combination, sweep.current);
        if (range == kBand) bp_add_curve_point(combination, c, point);
      }
      const double next = bp_next_production_target(at.plant_record, at.t, at.s, combination, usable,
                                                     reference_total, highest_total[range], target, step_size);
      // The stepping returns its own input at the top of the range, or with a step size of 0 when
      // nothing moves the target, and this ends the loop.
      if (next == target) break;
      target = next;
    }
  }
}

// Combination c is the one the plant runs in when the last split runs and
// stops the same generators as the reference; its running point is then
// the best-profit point nearest to the reference production.
void take_running_point(BpPlantStep& step, int c, const Vector& productions, const Vector& reference,
                        double reference_total) {
  // Counts the generators on which split and reference agree. A production of exactly 0.001 is
  // neither on nor off and so prevents a match.
  std::size_t matching = 0;
  for (std::size_t i = 0; i < reference.size(); ++i) {
    const bool both_on = productions[i] > kMatchLimit && reference[i] > kMatchLimit;
    const bool both_off = productions[i] < kMatchLimit && reference[i] < kMatchLimit;
    if (both_on || both_off) ++matching;
  }
  if (matching != reference.size()) return;
  step.running_combination = c;
  BpCombination& combination = step.combinations[static_cast<std::size_t>(c)];
  double nearest = kFar;
  for (const BpPoint& point : combination.best_profit_points) {
    const double distance = std::fabs(point.production - reference_total);
    // The strict comparison keeps the first of two points equally near. With no best-profit
    // points, running_point is not changed.
    if (distance < nearest) {
      nearest = distance;
      combination.running_point = point.index;
    }
  }
}

}  // namespace

std::vector<int> bp_feasible_needle_assignments(const ObjectRecord* plant_record, BpCombination& combination,
                                                std::span<const double> lower, std::span<const double> upper) {
  // Returns the assignments whose production intervals are not empty within the given bounds, and
  // stores each assignment's total interval in the combination as a side effect. Without needle
  // generators the list is empty, which bp_next_production_target takes as no gaps to skip.
  std::vector<int> usable;
  if (!combination.has_needle_generators) return usable;
  const tarq_plant& plant = plant_of(plant_record);
  const std::size_t n = combination.generators.size();
  for (std::size_t a = 0; a < combination.needle_assignments.size(); ++a) {
    double lowest_total = 0.0;
    double highest_total = 0.0;
    bool fits = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (!combination.generators[i]) continue;
      double lowest = lower[i];
      double highest = upper[i];
      // Only Pelton generators are narrowed by the assignment. With bounds 10 to 40 and an
      // assignment range of 15 to 30 the generator gives 15 to 30; beside another type at 20 to 50
      // the totals become 35 to 80.
      if (plant.generators[i]->type == kPeltonGeneratorType) {
        lowest = std::max(lowest, combination.generator_min_production[a][i]);
        highest = std::min(highest, combination.generator_max_production[a][i]);
      }
      lowest_total += lowest;
      highest_total += highest;
      // One generator with an empty interval rules the assignment out, even when the totals still
      // look like a valid interval.
      fits = fits && highest >= lowest;
    }
    // Stored for unusable assignments too, so the interval lists must already hold an entry for
    // each assignment.
    combination.assignment_min_production[a] = lowest_total;
    combination.assignment_max_production[a] = highest_total;
    if (fits) usable.push_back(static_cast<int>(a));
  }
  return usable;
}

std::optional<BpNeedleSplit> bp_split_over_needle_assignments(const BpPlantAt& at,
                                                              const BpNeedleSplitRequest& request) {
  // The search has put the earlier needle selection back, so the winner has to be selected again
  // below. When there is no winner, the generators keep that earlier selection.
  std::optional<BpNeedleSplit> best = best_needle_split(at, request);
  if (!best) return best;
  const BpCombination& combination = request.combination;
  const tarq_plant& plant = plant_of(at.plant_record);
  for (std::size_t i = 0; i < combination.generators.size(); ++i) {
    tarq_generator& g = *plant.generators[i];
    if (combination.generators[i] && bp_has_needle_combinations(g)) {
      TARQ_generator_select_needle_comb(g, best->split.needles[i]);
    }
  }
  return best;
}

BpPoint& bp_make_operating_point(const BpPlantAt& at, int c, BpCombination& combination, const BpSplit& split) {
  const tarq_plant& plant = plant_of(at.plant_record);
  BpPoint point;
  point.production = total(split.productions);
  point.discharge = total(split.discharges);
  const double fee = lp_value_or(plant.feeding_fee.get(), at.t, at.s, 0.0, plant.feeding_fee_flag.get());
  const double wv = water_value(at);
  // Water cost per hour plus fee, spread over the production. With a water value of 5000 per Mm3,
  // 100 m3/s, 90 MW and a fee of 2, the water costs 1800 and the average is (1800 + 180) / 90 =
  // 22. At production 0 the average is set to 0 to avoid dividing by it.
  point.average_cost =
      point.production > 0.0 ? (wv * point.discharge * kHoursToMm3 + fee * point.production) / point.production : 0.0;
  // The cost of one more MW, from the plant's extra discharge per MW: with the same water value
  // and fee and a plant_dqdp of 1.2 it is 5000 * 0.0036 * 1.2 + 2 = 23.6.
  point.marginal_cost = wv * kHoursToMm3 * split.plant_dqdp + fee;
  // Taken before the point is added, so it equals the point's position in all_points.
  point.index = static_cast<int>(combination.all_points.size());
  point.combination = c;
  point.commitment_cost = 0.0;
  point.generator_productions = split.productions;
  point.generator_discharges = split.discharges;
  point.generator_dqdp = split.dqdp;
  point.needle_combinations.assign(split.productions.size(), 0);
  for (std::size_t i = 0; i < split.productions.size(); ++i) {
    // Stored counting from 1, so that 0 is left to mean a generator that is not of Pelton type.
    if (plant.generators[i]->type == kPeltonGeneratorType) point.needle_combinations[i] = split.needles[i] + 1;
  }
  combination.all_points.push_back(std::move(point));
  return combination.all_points.back();
}

void bp_add_curve_point(BpCombination& combination, int c, const BpPoint& point) {
  // The copy gets its own number in best_profit_points, while the original keeps its position in
  // all_points. The running point found later is an index into the best-profit list.
  BpPoint copy = point;
  copy.index = static_cast<int>(combination.best_profit_points.size());
  copy.combination = c;
  combination.best_profit_points.push_back(std::move(copy));
}

// Runs the whole computation for combination c: reference, bounds, step size, starting split,
// sweep and running point, each building on the one before. It needs
// step.classified_running_combination to be set, since the bounds are widened for that
// combination. On an early return no points are added and the running combination stays as it was.
void bp_compute_plant(tarq_sys* system, ObjectRecord* plant_record, BpPlantStep& step, int c, int t, int s) {
  const BpPlantAt at{system, plant_record, t, s};
  const tarq_plant& plant = plant_of(plant_record);
  BpCombination& combination = step.combinations.at(static_cast<std::size_t>(c));
  Vector reference(plant.generators.size(), 0.0);
  for (std::size_t i = 0; i < reference.size(); ++i) reference[i] = reference_production(*plant.generators[i], t, s);
  const double reference_total = total(reference);
  const RangeBounds bounds = range_bounds(at, step, c, reference);
  std::array<double, kRanges> lowest_total{};
  std::array<double, kRanges> highest_total{};
  for (std::size_t range = 0; range < kRanges; ++range) {
    lowest_total[range] = total(bounds.lower(range));
    highest_total[range] = total(bounds.upper(range));
  }
  // The span from the lowest to the highest total is divided evenly: 20 to 120 MW with 11 points
  // gives steps of 10. Snapping and range borders can add points beyond that count. Fewer than 3
  // points gives a step of 0.
  const double step_size =
      combination.point_count >= 3 ? (highest_total[2] - lowest_total[0]) / (combination.point_count - 1) : 0.0;
  // Written as a negation so that a step that is not a number is turned away together with a
  // negative one, which arises when the highest total lies below the lowest.
  if (!(step_size >= 0.0)) return;
  std::optional<Sweep> sweep = starting_sweep(at, combination, bounds, get_series_value(plant.gross_head, t, s));
  if (!sweep) return;
  sweep_ranges(at, c, combination, *sweep, bounds, lowest_total, highest_total, reference_total, step_size);
  // Compares the last split the sweep left behind, so it has to come after the sweep, which also
  // supplies the points to choose from.
  take_running_point(step, c, sweep->current.productions, reference, reference_total);
}
