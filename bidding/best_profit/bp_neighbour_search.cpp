/*
 * Finds the next point for a walk along a plant's production curve, looking among the points of
 * the current combination or of the one directly below or above it. Moves are compared by profit:
 * the change in production times a price, less the change in total cost and any switching cost.
 * The searches return pointers into the step's own point lists and rewrite marginal costs there,
 * so one search affects what later ones see. They rely on list order, with the lower points in
 * front, and end early once a price passes a limit.
 */
#include "bidding/best_profit/bp_neighbour_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "bidding/bp_tolerances.h"
#include "bidding/best_profit/bp_work_records.h"

namespace {

// The cost fields are per MW, so costs of points with different productions can be compared only
// after this multiplication.
double total_cost(const BpPoint& x) { return x.production * x.average_cost; }

// Prices within the tolerance are one price: float noise in the computed
// marginal costs must not decide which point a search finds.
bool clearly_above(double a, double b) { return a > b + kBpPriceTolerance; }
bool clearly_below(double a, double b) { return a < b - kBpPriceTolerance; }
double margin_at(const BpPoint& x, double price) { return (price - x.average_cost) * x.production; }
// The price at which moving from c to x with switching cost k breaks even.
double break_even(const BpPoint& c, const BpPoint& x, double switching_cost) {
  return (total_cost(x) - total_cost(c) + switching_cost) / (x.production - c.production);
}

// Whether moving from c to x at `price` earns more than `best` by more than
// the price tolerance on the volume moved; the profit is a price times that
// volume, so a move that only noise makes better earns nothing more.
bool earns_more(const BpPoint& c, const BpPoint& x, double price, double switching_cost, double best) {
  return bp_move_profit(c, x, price, switching_cost) - best > kBpPriceTolerance * std::fabs(x.production - c.production);
}
bool loses(const BpPoint& c, const BpPoint& x, double price) {
  return bp_move_profit(c, x, price, 0.0) < -kBpPriceTolerance * std::fabs(x.production - c.production);
}
// Margins of points of productions P_a and P_b compared the same way: a
// margin above another only by more than the price tolerance on both.
double margin_tolerance(const BpPoint& a, const BpPoint& b) {
  return kBpPriceTolerance * (std::fabs(a.production) + std::fabs(b.production));
}

// The index is not checked here or in combination_of, so valid must have passed first.
std::vector<BpPoint>& points_of(BpPlantStep& step, int combination) {
  return step.combinations[static_cast<std::size_t>(combination)].best_profit_points;
}
BpCombination& combination_of(BpPlantStep& step, const BpPoint& c) {
  return step.combinations[static_cast<std::size_t>(c.combination)];
}
bool valid(const BpPlantStep& step, const BpPoint& c) {
  return c.combination >= 0 && c.combination < static_cast<int>(step.combinations.size());
}

// Only running generators are compared, and a missing entry counts as 0, so a short list equals
// one padded with zeros.
bool needles_differ(const BpCombination& combination, const BpPoint& a, const BpPoint& b) {
  for (std::size_t g = 0; g < combination.generators.size(); ++g) {
    if (!combination.generators[g]) continue;
    const int left = g < a.needle_combinations.size() ? a.needle_combinations[g] : 0;
    const int right = g < b.needle_combinations.size() ? b.needle_combinations[g] : 0;
    if (left != right) return true;
  }
  return false;
}

// Starts from the direct neighbour and moves to a farther point only if that can be taken at a
// clearly higher price while earning at least as much as the best so far. The neighbour is the
// result when none qualifies. The flag is set only when the neighbour itself is repriced and is
// never cleared, so the caller has to initialise it.
BpPoint* below_best_profit(std::vector<BpPoint>& list, const BpPoint& c, int i, bool& lowered) {
  BpPoint& r = list[static_cast<std::size_t>(i - 1)];
  if (loses(c, r, r.marginal_cost)) {
    r.marginal_cost = break_even(c, r, 0.0);
    lowered = true;
  }
  const double p = r.marginal_cost;
  double best = 0.0;
  double last = p;
  int j = i - 1;
  for (int k = j; k >= 0; --k) {
    BpPoint& s = list[static_cast<std::size_t>(k)];
    if (clearly_above(p, s.marginal_cost)) continue;
    if (!earns_more(c, s, std::min(p, s.marginal_cost), 0.0, best)) continue;
    // Passing best as the switching cost gives the highest price at which moving down to s still
    // earns best, capped by the prices of c and s. With c at 100 MW, average 20 and price 30, and
    // s at 60 MW, average 18 and price 25, u is min(30, 23, 25) = 23; it replaces a neighbour
    // priced at 22.
    const double u = std::min({c.marginal_cost, break_even(c, s, best), s.marginal_cost});
    if (clearly_above(u, last)) {
      s.marginal_cost = u;
      j = k;
      best = bp_move_profit(c, s, u, 0.0);
      last = u;
    }
  }
  return &list[static_cast<std::size_t>(j)];
}

// The mirror image upwards: a move up loses when the price is too low, so the neighbour's price is
// raised to break-even, and farther points compete for the lowest price. With c at 100 MW and
// average 20, a neighbour at 150 and 22 priced at 24 would lose 100 and is raised to 26.
BpPoint* above_best_profit(std::vector<BpPoint>& list, const BpPoint& c, int i, bool& raised) {
  const int n = static_cast<int>(list.size());
  BpPoint& r = list[static_cast<std::size_t>(i + 1)];
  if (loses(c, r, r.marginal_cost)) {
    r.marginal_cost = break_even(c, r, 0.0);
    raised = true;
  }
  const double p = r.marginal_cost;
  double best = 0.0;
  double last = p;
  int j = i + 1;
  for (int k = j; k < n; ++k) {
    BpPoint& s = list[static_cast<std::size_t>(k)];
    if (clearly_below(p, s.marginal_cost)) continue;
    if (!earns_more(c, s, std::max(p, s.marginal_cost), 0.0, best)) continue;
    const double u = std::max({c.marginal_cost, break_even(c, s, best), s.marginal_cost});
    if (clearly_below(u, last)) {
      s.marginal_cost = u;
      j = k;
      best = bp_move_profit(c, s, u, 0.0);
      last = u;
    }
  }
  return &list[static_cast<std::size_t>(j)];
}

// Candidates at or above c's price are taken at c's price while each earns
// more than c; a first candidate priced above c's ends the walk at the
// first that does not.
BpPoint* below_by_margin(std::vector<BpPoint>& list, const BpPoint& c, int i) {
  // Read before the loop, because its first pass overwrites this price with c's.
  const double first = list[static_cast<std::size_t>(i - 1)].marginal_cost;
  BpPoint* result = nullptr;
  for (int k = i - 1; k >= 0; --k) {
    BpPoint& x = list[static_cast<std::size_t>(k)];
    if (clearly_below(x.marginal_cost, c.marginal_cost)) break;
    x.marginal_cost = c.marginal_cost;
    if (earns_more(c, x, c.marginal_cost, 0.0, 0.0)) {
      // Candidates are compared with staying at c, not with each other, so the farthest one that
      // earns more is returned.
      result = &x;
    } else if (clearly_above(first, c.marginal_cost)) {
      break;
    }
  }
  return result;
}

BpPoint* above_by_margin(std::vector<BpPoint>& list, const BpPoint& c, int i) {
  const int n = static_cast<int>(list.size());
  // Kept from before any repricing, as the limit for points priced above c: if this is 28 and c's
  // price 30, the first later point clearly above 30 ends the walk.
  const double first = list[static_cast<std::size_t>(i + 1)].marginal_cost;
  BpPoint* result = nullptr;
  for (int k = i + 1; k < n; ++k) {
    BpPoint& x = list[static_cast<std::size_t>(k)];
    if (!clearly_above(x.marginal_cost, c.marginal_cost)) {
      x.marginal_cost = c.marginal_cost;
    } else if (clearly_above(x.marginal_cost, first)) {
      break;
    }
    // Unlike the walk down, a tie with c's margin is enough here, and a point that falls short is
    // passed over without ending the walk.
    if (bp_point_margin(x) >= margin_at(c, c.marginal_cost) - margin_tolerance(c, x)) result = &x;
  }
  return result;
}

// The direct neighbour, its price moved to c's when on the wrong side.
BpPoint* lowered_to(BpPoint& x, const BpPoint& c) {
  x.marginal_cost = std::min(x.marginal_cost, c.marginal_cost);
  return &x;
}
BpPoint* raised_to(BpPoint& x, const BpPoint& c) {
  x.marginal_cost = std::max(x.marginal_cost, c.marginal_cost);
  return &x;
}

}  // namespace

// Moving from 100 MW at average cost 20 to 60 MW at 18, at a price of 22, gives -880 - 1080 + 2000
// = 40 before the switching cost.
double bp_move_profit(const BpPoint& c, const BpPoint& x, double price, double switching_cost) {
  return (x.production - c.production) * price - total_cost(x) + total_cost(c) - switching_cost;
}

double bp_point_margin(const BpPoint& x) { return margin_at(x, x.marginal_cost); }

// The two flags are touched in mode 0 only; in the other modes they keep the caller's values.
BpPoint* bp_point_below(BpPlantStep& step, const BpPoint& c, int mode, bool& price_lowered, bool& needle_changed) {
  if (!valid(step, c) || c.index < 1) return nullptr;
  std::vector<BpPoint>& list = points_of(step, c.combination);
  // An index past the end of the list is pulled back, so the search then begins at the last point.
  const int i = std::min(c.index, static_cast<int>(list.size()));
  if (i < 1) return nullptr;
  switch (mode) {
    case 0: {
      BpPoint* found = lowered_to(*below_best_profit(list, c, i, price_lowered), c);
      needle_changed = needles_differ(combination_of(step, c), c, *found);
      return found;
    }
    case 1: return below_by_margin(list, c, i);
    case 2: return lowered_to(list[static_cast<std::size_t>(i - 1)], c);
    default: return nullptr;
  }
}

// The index is not clamped as it is for the way down: without a point after c, an empty list
// included, the result is null.
BpPoint* bp_point_above(BpPlantStep& step, const BpPoint& c, int mode, bool& price_raised, bool& needle_changed) {
  if (!valid(step, c) || c.index < 0) return nullptr;
  std::vector<BpPoint>& list = points_of(step, c.combination);
  const int i = c.index;
  if (i + 1 >= static_cast<int>(list.size())) return nullptr;
  switch (mode) {
    case 0: {
      BpPoint* found = raised_to(*above_best_profit(list, c, i, price_raised), c);
      needle_changed = needles_differ(combination_of(step, c), c, *found);
      return found;
    }
    case 1: return above_by_margin(list, c, i);
    case 2: return raised_to(list[static_cast<std::size_t>(i + 1)], c);
    default: return nullptr;
  }
}

// Walks from the combination's last point towards its first. Mode 0 returns the first point that
// earns more than staying after the stop cost, mode 1 the one with the best margin, and mode 2 the
// first with less production than c. The high limit matters in mode 0 only, and mode 2 ignores low
// as well.
BpPoint* bp_point_in_lower_combination(BpPlantStep& step, const BpPoint& c, int mode, double low, double high) {
  if (!valid(step, c) || c.combination == 0) return nullptr;
  const double stop_cost = combination_of(step, c).stop_cost_down;
  std::vector<BpPoint>& list = points_of(step, c.combination - 1);
  BpPoint* result = nullptr;
  double best = margin_at(c, c.marginal_cost);
  double bound = low;
  for (auto x = list.rbegin(); x != list.rend(); ++x) {
    switch (mode) {
      case 0:
        if (x->production > c.production) continue;
        // Standing still is judged at c's price, which has to be set before the limits are tested.
        // With c at 100 MW, average cost 20 and price 18, stopping saves 200, so it pays with a
        // stop cost of 150.
        if (x->production == 0.0) x->marginal_cost = c.marginal_cost;
        // Ends the search instead of skipping, which relies on prices not rising again further
        // down the list.
        if (clearly_below(x->marginal_cost, low)) return nullptr;
        if (clearly_above(x->marginal_cost, high)) continue;
        if (earns_more(c, *x, x->marginal_cost, stop_cost, 0.0)) return &*x;
        continue;
      case 1:
        if (!clearly_below(x->marginal_cost, c.marginal_cost)) x->marginal_cost = c.marginal_cost;
        if (clearly_below(x->marginal_cost, bound)) return result;
        if (bp_point_margin(*x) > best + margin_tolerance(c, *x)) {
          result = &*x;
          best = bp_point_margin(*x);
          // The lower limit rises to the chosen point's price, so later points priced clearly
          // below it end the search.
          bound = x->marginal_cost;
        }
        continue;
      case 2:
        if (x->production < c.production) return lowered_to(*x, c);
        continue;
      default: return nullptr;
    }
  }
  return result;
}

// Walks from the first point upwards, with the start cost of c's combination counted in mode 0
// only. A price above high ends the search there, while one below low is just skipped, since later
// points may still reach it.
BpPoint* bp_point_in_higher_combination(BpPlantStep& step, const BpPoint& c, int mode, double low, double high) {
  if (!valid(step, c) || c.combination + 1 >= static_cast<int>(step.combinations.size())) return nullptr;
  const double start_cost = combination_of(step, c).start_cost_up;
  std::vector<BpPoint>& list = points_of(step, c.combination + 1);
  BpPoint* result = nullptr;
  double best = margin_at(c, c.marginal_cost);
  double bound = high;
  for (BpPoint& x : list) {
    switch (mode) {
      case 0:
        if (x.production < c.production || clearly_below(x.marginal_cost, low)) continue;
        if (clearly_above(x.marginal_cost, high)) return nullptr;
        if (earns_more(c, x, x.marginal_cost, start_cost, 0.0)) return &x;
        continue;
      case 1:
        if (!clearly_above(x.marginal_cost, c.marginal_cost)) x.marginal_cost = c.marginal_cost;
        if (clearly_above(x.marginal_cost, bound)) return result;
        if (bp_point_margin(x) > best + margin_tolerance(c, x)) {
          result = &x;
          best = bp_point_margin(x);
          // The front point was examined first, so its price has already been lifted to at least
          // c's when it becomes the new limit.
          bound = list.front().marginal_cost;
        }
        continue;
      case 2:
        if (x.production > c.production) return raised_to(x, c);
        continue;
      default: return nullptr;
    }
  }
  return result;
}

// No profit is tested: the front point is returned even if the move loses. Its price can only
// fall, to the break-even if that is below its own.
BpPoint* bp_step_to_lower_combination(BpPlantStep& step, const BpPoint& c, double switching_cost) {
  if (!valid(step, c) || c.combination == 0) return nullptr;
  std::vector<BpPoint>& list = points_of(step, c.combination - 1);
  if (list.empty()) return nullptr;
  BpPoint& x = list.front();
  x.marginal_cost = std::min(x.marginal_cost, break_even(c, x, switching_cost));
  return &x;
}

BpPoint* bp_step_to_higher_combination(BpPlantStep& step, const BpPoint& c, double switching_cost) {
  if (!valid(step, c) || c.combination + 1 >= static_cast<int>(step.combinations.size())) return nullptr;
  std::vector<BpPoint>& list = points_of(step, c.combination + 1);
  if (list.empty()) return nullptr;
  BpPoint& x = list.back();
  // Replaces the price whatever it was, unlike the step down, which keeps the lower of the two.
  x.marginal_cost = break_even(c, x, switching_cost);
  return &x;
}
