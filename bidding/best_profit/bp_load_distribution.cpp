/*
 * Shares a combination's production out among a plant's running generators at one time step. One
 * path finds each needle assignment's production limits by turning limit discharges into
 * productions, clamping those and solving back to discharges. The other raises the combination to
 * a target: it works on copies, hands the extra production out in up to 100 slices, each to the
 * generator with the lowest average discharge per MW, and then solves the discharges afresh for
 * the resulting productions. The slices estimate discharges only linearly, so the caller's
 * operating point is replaced at the very end, after that solve.
 */
#include "bidding/best_profit/bp_load_distribution.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "bidding/best_profit/bp_operating_limits.h"
#include "bidding/best_profit/bp_plant_model.h"
#include "bidding/best_profit/bp_work_records.h"
#include "core/object_record.h"
#include "core/values/time_series.h"
#include "objects/generator/unit_limits.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"
#include "records/plant_of.h"

namespace {

constexpr double kDischargeStep = 0.01;
constexpr int kSlices = 100;
// Margin on the production a generator is expected to lose through the
// heads when another one takes a slice.
constexpr double kCompensation = 1.5;
// A request at or below this counts as nothing asked, so a raise that gains nothing still goes on
// to verification instead of failing.
constexpr double kNothingAsked = 1e-4;
// Marginals above this are not reported; the value held before, or 0, stands instead.
constexpr double kInfinite = 1e20;

using Vector = std::vector<double>;

// Null means that no needle limits apply: the generator has no needle combinations, or the index
// is absent, negative or past its list. Callers must test for it.
const tarq_needle_comb* needle_at(const tarq_generator& generator, std::span<const int> indexes, std::size_t i) {
  if (!bp_has_needle_combinations(generator) || i >= indexes.size()) return nullptr;
  const int k = indexes[i];
  if (k < 0 || static_cast<std::size_t>(k) >= generator.needle_combs.size()) return nullptr;
  return generator.needle_combs[static_cast<std::size_t>(k)];
}

// The index plus one is compared with the count, so with 4 needle combinations only index 3 is the
// last. A generator without an entry in the indexes gives false.
bool at_last_needle(const tarq_generator& generator, std::span<const int> indexes, std::size_t i) {
  return i < indexes.size() && indexes[i] + 1 == static_cast<int>(generator.needle_combs.size());
}

double sum_over(const BpCombination& combination, std::span<const double> values) {
  double total = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (combination.runs(static_cast<int>(i))) total += values[i];
  }
  return total;
}

double sum_all(std::span<const double> values, std::size_t count) {
  double total = 0.0;
  for (std::size_t i = 0; i < count; ++i) total += values[i];
  return total;
}

// The productions the plant gives at the assignment's discharge limits, with
// the generators' own production limits at the gross head, settled on the
// discharges that give them when those keep the combination.
struct AssignmentLimit {
  Vector productions;
  Vector discharges;
};

// Goes from discharges to productions, clamps these and solves back for the discharges that give
// them. The clamped pair is returned only if the solve converges and the combination accepts the
// discharges. Otherwise the result is the unclamped productions at the discharges passed in, so
// the two vectors belong together either way.
template <typename Clamp>
AssignmentLimit settle_limit(tarq_sys* system, const ObjectRecord* record, const BpCombination& combination, int t,
                             int s, Vector discharges, Clamp clamp) {
  const std::size_t count = discharges.size();
  Vector productions(count);
  Vector heads(count);
  bp_unit_productions(system, record, t, s, discharges, productions, heads);
  // Generators outside the combination keep a limit of 0 and are never passed to the clamp.
  Vector limits(count, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    if (combination.runs(static_cast<int>(i))) limits[i] = clamp(i, productions[i]);
  }
  Vector solved(count);
  if (bp_unit_discharges_for_productions(system, record, t, s, limits, discharges, solved, heads) &&
      bp_comb_discharges_feasible(system, record, combination, t, s, heads, solved)) {
    return {limits, solved};
  }
  bp_unit_productions(system, record, t, s, discharges, productions, heads);
  for (std::size_t i = 0; i < count; ++i) {
    if (!combination.runs(static_cast<int>(i))) productions[i] = 0.0;
  }
  return {productions, discharges};
}

// Bounds of the distribution, per generator of the set: lo and hi narrowed
// to the selected needle combination's limits.
struct Bounds {
  Vector lower;
  Vector upper;
};

// Intersects the caller's interval with that of the needle combination: lo 10 and hi 50 with a
// needle range of 20 to 40 give 20 to 40. Generators that do not run keep 0 for both bounds, and
// without a needle combination lo and hi pass through unchanged.
Bounds bounds_of(const tarq_plant& plant, const BpCombination& combination, std::span<const int> needle_indexes,
                 std::span<const double> lo, std::span<const double> hi) {
  const std::size_t count = plant.generators.size();
  Bounds bounds{Vector(count, 0.0), Vector(count, 0.0)};
  for (std::size_t i = 0; i < count; ++i) {
    if (!combination.runs(static_cast<int>(i))) continue;
    bounds.lower[i] = lo[i];
    bounds.upper[i] = hi[i];
    if (const tarq_needle_comb* needle = needle_at(*plant.generators[i], needle_indexes, i)) {
      bounds.lower[i] = std::max(lo[i], needle->p_min);
      bounds.upper[i] = std::min(hi[i], needle->p_max);
    }
  }
  return bounds;
}

// One generator's discharge step: its marginal and average discharge per MW
// and what every generator gains and the heads after it. The vectors are
// sized once and measured into again for every candidate.
struct Step {
  explicit Step(std::size_t count) : deltas(count), heads(count) {}
  std::size_t unit = 0;
  double marginal = 0.0;
  double average = 0.0;
  Vector deltas;
  Vector heads;
};

// Overwrites every field of the step, so a Step can be reused without clearing it. The deltas are
// the production changes of all generators for one kDischargeStep more through generator i; its
// own is the gain, and the others' show what its water costs them.
void measure_step(tarq_sys* system, const ObjectRecord* record, int t, int s, const BpCombination& combination,
                  std::size_t i, std::span<const double> q, std::span<const double> productions, Step& step) {
  step.unit = i;
  step.average = 0.0;
  step.marginal = bp_comb_marginal_step(system, record, static_cast<int>(i), t, s, combination, kDischargeStep, q,
                                        productions, step.average, step.deltas, step.heads);
}

// Before the slices: when a generator runs below its lower bound, an earlier
// operating point of the combination with that generator lifted by the
// production the combination has gained since may need less water per MW.
void start_from_earlier_point(tarq_sys* system, const ObjectRecord* record, int t, int s,
                              const BpCombination& combination, const Bounds& bounds, std::span<double> P,
                              std::span<double> raised, std::span<double> q, std::span<const double> lo,
                              std::span<const double> hi, std::span<const double> current) {
  // The length of q is taken as the generator count here, so q must hold exactly one entry per
  // generator.
  const std::size_t count = q.size();
  std::optional<std::size_t> lifted;
  double best = 0.0;
  Step step(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Only a generator below its lower bound can be lifted, and one whose bounds coincide has no
    // range to be lifted in. Among the rest the lowest average discharge per MW wins.
    if (!combination.runs(static_cast<int>(i)) || P[i] >= bounds.lower[i] || bounds.lower[i] == bounds.upper[i]) {
      continue;
    }
    measure_step(system, record, t, s, combination, i, q, current, step);
    if (!lifted || step.average < best) {
      lifted = i;
      best = step.average;
    }
  }
  const std::vector<BpPoint>& points = combination.all_points;
  if (!lifted || points.size() <= 1) return;
  const std::size_t j = *lifted;
  const double production = sum_over(combination, P);
  // Discharge per MW of the starting point. It is not updated when a trial is accepted, so each
  // trial is compared with the start, and the last one accepted in the walk is the one that stays.
  // With no production the ratio is 0, which no trial with positive production and discharge can
  // beat.
  const double ratio = production <= 0.0 ? 0.0 : sum_over(combination, q) / production;
  const Vector saved_P(P.begin(), P.end());
  const Vector saved_raised(raised.begin(), raised.end());
  const Vector saved_q(q.begin(), q.end());
  const BpPoint& last = points.back();
  Vector trial_q(count);
  Vector heads(count);
  // Walks from the second-last point back to the first. Adding the gain to generator j brings each
  // trial back to the last point's total: with points at 100, 110 and 120 MW the lifts are 10 and
  // then 20.
  for (std::size_t k = points.size() - 1; k-- > 0;) {
    const BpPoint& earlier = points[k];
    const double gained = last.production - earlier.production;
    if (gained > bounds.upper[j] - bounds.lower[j]) break;
    Vector trial(earlier.generator_productions);
    trial.resize(count, 0.0);
    bool within = true;
    for (std::size_t g = 0; g < count; ++g) within = within && trial[g] >= lo[g] && trial[g] <= hi[g];
    // The earlier point is tested against lo and hi before the lift. One outside them ends the
    // walk and also undoes any trial accepted so far, which is why the three vectors were saved.
    if (!within) {
      std::copy(saved_P.begin(), saved_P.end(), P.begin());
      std::copy(saved_raised.begin(), saved_raised.end(), raised.begin());
      std::copy(saved_q.begin(), saved_q.end(), q.begin());
      break;
    }
    trial[j] += gained;
    Vector start(earlier.generator_discharges);
    start.resize(count, 0.0);
    const bool converged = bp_unit_discharges_for_productions(system, record, t, s, trial, start, trial_q, heads);
    const double trial_production = sum_all(trial, count);
    const double trial_discharge = sum_all(trial_q, count);
    // All three vectors are replaced together, because the slices that follow start from raised
    // and q and the caller takes the new total from P.
    if (converged && bp_plant_limits_feasible(record, t, s, trial, trial_q) &&
        trial_discharge / trial_production < ratio) {
      std::copy(trial.begin(), trial.end(), P.begin());
      std::copy(trial.begin(), trial.end(), raised.begin());
      std::copy(trial_q.begin(), trial_q.end(), q.begin());
    }
  }
}

// The marginal discharge per MW of the running generator that needs the
// least water per MW for a further step: the marginal of a point at which
// no generator of the combination can take more load, which is still what
// its last MW costs. 0 when no step can be measured.
double marginal_without_room(tarq_sys* system, const ObjectRecord* record, int t, int s,
                             const BpCombination& combination, std::span<const double> q,
                             std::span<const double> current) {
  std::optional<Step> best;
  Step step(current.size());
  for (std::size_t i = 0; i < current.size(); ++i) {
    if (!combination.runs(static_cast<int>(i))) continue;
    measure_step(system, record, t, s, combination, i, q, current, step);
    if (!best || step.average < best->average) best = step;
  }
  // The comparison is on average discharge but the marginal is what is returned. Bounds and
  // remaining discharge room are ignored on purpose, since this is called when no generator could
  // take a slice.
  return best && best->marginal <= kInfinite ? best->marginal : 0.0;
}

}  // namespace

// For each assignment, settles the smallest and the largest discharges into productions and stores
// them per generator and as totals. The combination's four result lists are reset first, so
// results of an earlier call do not linger. The returned discharges have the same order as the
// needle assignments.
std::vector<std::vector<double>> bp_comb_needle_limits(tarq_sys* system, BpCombination& combination,
                                                       const ObjectRecord* plant_record, int t, int s) {
  const tarq_plant& plant = plant_of(plant_record);
  const std::size_t count = plant.generators.size();
  LentNeedleCombs selection;  // each assignment lends its needle combinations on the way
  // Must come before the loop: working out the discharge limits changes which needle combinations
  // the generators hold, and this records the ones to give back.
  bp_save_needle_selection(selection, plant, combination);
  const double head = get_series_value(plant.gross_head, t, s);
  const std::size_t assignments = combination.needle_assignments.size();
  combination.generator_min_production.assign(assignments, Vector(count, 0.0));
  combination.generator_max_production.assign(assignments, Vector(count, 0.0));
  combination.assignment_min_production.assign(assignments, 0.0);
  combination.assignment_max_production.assign(assignments, 0.0);
  std::vector<Vector> starts;
  for (std::size_t a = 0; a < assignments; ++a) {
    const std::vector<int>& needles = combination.needle_assignments[a];
    Vector least = bp_comb_min_discharges(system, plant_record, combination, t, s, needles);
    Vector most = bp_comb_max_discharges(system, plant_record, combination, t, s, needles);
    AssignmentLimit low = settle_limit(system, plant_record, combination, t, s, std::move(least),
                                       [&](std::size_t i, double p) {
                                         // The minimum can only be raised to the generator's own
                                         // limit, and the maximum below can only be lowered to it.
                                         return std::max(p, TARQ_generator_min_production_at_head(
                                                                plant.generators[i], system, t, s, false, head));
                                       });
    AssignmentLimit high = settle_limit(system, plant_record, combination, t, s, std::move(most),
                                        [&](std::size_t i, double p) {
                                          return std::min(p, TARQ_generator_max_production_at_head(
                                                                 plant.generators[i], system, t, s, false, head));
                                        });
    // The totals are taken before the vectors are moved into the combination, as they are not to
    // be read afterwards.
    combination.assignment_min_production[a] = sum_over(combination, low.productions);
    combination.assignment_max_production[a] = sum_over(combination, high.productions);
    combination.generator_min_production[a] = std::move(low.productions);
    combination.generator_max_production[a] = std::move(high.productions);
    starts.push_back(std::move(low.discharges));
  }
  return starts;
}

// Changes P, q, ratios, raised and marginal in place and reports no failure: if the generators run
// out of room, raised simply stays short of the target. A caller that must keep its operating
// point passes copies, as bp_comb_raise_production does.
void bp_comb_distribute_load(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                             const BpCombination& combination, std::span<double> P, double R, std::span<double> q,
                             std::span<double> ratios, std::span<double> raised, std::span<const int> needle_indexes,
                             std::span<const double> lo, std::span<const double> hi, double& marginal) {
  const tarq_plant& plant = plant_of(plant_record);
  const std::size_t count = plant.generators.size();
  Vector current(count);
  Vector heads(count);
  bp_unit_productions(system, plant_record, t, s, q, current, heads);
  const Bounds bounds = bounds_of(plant, combination, needle_indexes, lo, hi);
  // Ratios start at 0 because the loop also reads them for generators it has not measured; for
  // those, holding production then adds no water.
  std::fill(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(count), 0.0);
  for (std::size_t i = 0; i < count; ++i) raised[i] = combination.runs(static_cast<int>(i)) ? P[i] : 0.0;
  marginal = 0.0;
  if (std::none_of(combination.generators.begin(), combination.generators.end(), [](bool on) { return on; })) return;
  // Fixed before the earlier point is tried, since that may replace P. What remains is then
  // counted from the new P, so the requested total stays the same.
  const double target = sum_over(combination, P) + R;

  start_from_earlier_point(system, plant_record, t, s, combination, bounds, P, raised, q, lo, hi, current);
  double remaining = target - sum_over(combination, P);
  bool raised_any = false;

  // The candidate measured last and the best so far trade places, so the
  // slices allocate nothing.
  Step candidate(count);
  Step chosen(count);
  for (int slices = kSlices; slices >= 1; --slices) {
    // What is left is spread evenly over the slices left. For 50 MW the first slice is 0.5; if it
    // is cut to 0.2, the next is 49.8 / 99, about 0.503. The last slice asks for all that remains.
    double slice = remaining / slices;
    // Each slice changes q, so productions and heads are computed again before the candidates are
    // measured.
    bp_unit_productions(system, plant_record, t, s, q, current, heads);
    Step* best = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      if (!combination.runs(static_cast<int>(i)) || raised[i] >= bounds.upper[i] ||
          bounds.upper[i] == bounds.lower[i]) {
        continue;
      }
      measure_step(system, plant_record, t, s, combination, i, q, current, candidate);
      // Stored before the checks below can reject the candidate, because a generator that gets no
      // slice still needs its ratio to work out the water for holding its production.
      ratios[i] = candidate.average;
      // A step that gains nothing (at a head of 0 m or less no discharge
      // gives power) cannot take load: its slice would be divided by that
      // zero gain.
      if (!(candidate.deltas[i] > 0.0)) continue;
      // The largest discharge is taken at the head after the step. With q at 20, a slice of 0.5 MW
      // and an average of 2, the generator must be able to pass 21.
      const double room = TARQ_generator_max_discharge_at_head(plant.generators[i], system, t, s, false, heads[i]);
      if (room < q[i] + slice * candidate.average) continue;
      if (best == nullptr || candidate.average < best->average) {
        std::swap(candidate, chosen);
        best = &chosen;
      }
    }
    if (best == nullptr) {
      // Only when not even one slice was placed; otherwise the marginal of the last slice stands.
      if (!raised_any) marginal = marginal_without_room(system, plant_record, t, s, combination, q, current);
      break;
    }
    raised_any = true;
    const std::size_t b = best->unit;
    // Cut before the losses are worked out, so they scale with what is really placed: at 39.8 with
    // an upper bound of 40, a slice of 0.5 becomes 0.2.
    if (raised[b] + slice > bounds.upper[b]) slice = bounds.upper[b] - raised[b];
    // Every other generator loses head through the chosen one's water; it
    // takes more water to hold its production unless it is at its largest
    // discharge, where it gives the production up and the slice shrinks.
    for (std::size_t g = 0; g < count; ++g) {
      if (g == b) continue;
      // A generator that loses head has a negative delta, so its loss is negative too. With a
      // slice of 0.5 and deltas of -0.002 and 0.05 the loss is 0.5 * -0.04 * 1.5 = -0.03 MW; at a
      // ratio of 2 its held discharge rises by 0.06.
      const double loss = slice * (best->deltas[g] / best->deltas[b]) * kCompensation;
      if (loss == 0.0) continue;
      tarq_generator& generator = *plant.generators[g];
      const double largest = TARQ_generator_max_discharge_at_head(&generator, system, t, s, false, best->heads[g]);
      const double held = q[g] - ratios[g] * loss;
      // Production is given up only if the needed water exceeds the largest discharge, the
      // generator stays at or above its lower bound, and it has no further needle combination to
      // move to.
      if (held <= largest || raised[g] + loss < bounds.lower[g] ||
          (bp_has_needle_combinations(generator) && !at_last_needle(generator, needle_indexes, g))) {
        q[g] = held;
      } else {
        q[g] = largest;
        raised[g] += loss;
        slice += loss;
      }
    }
    raised[b] += slice;
    // Scales the measured step linearly: if 0.01 more discharge gave 0.05 MW, a slice of 0.5 MW
    // takes 0.1 more.
    q[b] += slice * kDischargeStep / best->deltas[b];
    remaining -= slice;
    if (best->marginal <= kInfinite) marginal = best->marginal;
  }
}

// Runs the distribution on copies and commits P, q and heads together at the end. The ratios and
// the marginal are written directly, so they change even when the raise fails.
bool bp_comb_raise_production(tarq_sys* system, const ObjectRecord* plant_record, int t, int s,
                              const BpCombination& combination, std::span<double> P, double target, double reference,
                              std::span<const int> needle_indexes, std::span<double> q, std::span<double> heads,
                              std::span<double> ratios, std::span<const double> lo, std::span<const double> hi,
                              double& marginal) {
  const std::size_t count = plant_of(plant_record).generators.size();
  Vector start(P.begin(), P.begin() + static_cast<std::ptrdiff_t>(count));
  const double asked = target - sum_all(start, count);
  Vector raised(count, 0.0);
  Vector working(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(count));
  bp_comb_distribute_load(system, plant_record, t, s, combination, start, asked, working, ratios, raised,
                          needle_indexes, lo, hi, marginal);
  double gain = 0.0;
  // Measured from start as the distribution left it, which may be an earlier operating point and
  // not the caller's P.
  for (std::size_t i = 0; i < count; ++i) gain += raised[i] - start[i];
  if (gain <= 0.0 && asked > kNothingAsked) return false;
  Vector verified(count);
  Vector verified_heads(count);
  // The discharges from the slices serve only as the starting guess. If the solve fails,
  // feasibility is not evaluated.
  const bool solved =
      bp_unit_discharges_for_productions(system, plant_record, t, s, raised, working, verified, verified_heads) &&
      bp_comb_discharges_feasible(system, plant_record, combination, t, s, verified_heads, verified);
  // An exact comparison: only a target equal to the reference is accepted without a verified
  // solution, and then q and heads take what the solve left in its outputs.
  if (!solved && target != reference) return false;
  std::copy(raised.begin(), raised.end(), P.begin());
  std::copy(verified.begin(), verified.end(), q.begin());
  std::copy(verified_heads.begin(), verified_heads.end(), heads.begin());
  return true;
}
