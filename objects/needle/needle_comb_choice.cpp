// Choosing needle combinations and expanding unit combinations over them.
#include "objects/needle/needle_comb_choice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/messages/message_numbers.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "core/time/date_format.h"
#include "core/time/time_steps.h"
#include "core/values/series_values.h"
#include "core/values/time_series.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/generator_schedule.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/needle/needle_comb_lending.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"

namespace {

// Widens a needle combination's production range at both ends. The discharge choice further down
// has no such allowance and tests the bare limits.
constexpr double kCoverTolerance = 0.001;
// Starting value of the searches for a least value, and negated for the search for the greatest
// production. A candidate has to beat it strictly, so a discharge or distance of 1e20 or more is
// never taken.
constexpr double kNoneYet = 1e20;
// The distance that stands when a generator has no needle combinations: its own limits then count
// as the nearer ones for any distance below 1.001e9.
constexpr double kZoneFarAway = 1e9;
constexpr double kScheduleZero = 1e-5;

void warn_forbidden_zone(tarq_sys* sys, const tarq_generator& generator, int t, double p) {
  // The counter belongs to the system object and both the production and the discharge choice come
  // through here, so whichever of them warns first silences the other as well.
  if (sys->report_counters.forbidden_zone_1233 != 0) return;
  sys->report_counters.forbidden_zone_1233 = 1;
  const std::string when = format_date(step_time_string(sys, t).c_str(), "%D/%M %2.2h:%2.2m");
  TARQ_mess_print_mess(sys, kMessageScheduleInForbiddenZone, generator.name.c_str(), when.c_str(), p);
}

// How far x lies outside [low, high]; 0 inside.
double distance_outside(double x, double low, double high) { return std::max({0.0, low - x, x - high}); }

// Distance of P from [m, M] for a needle combination that does not cover
// it: below m, m - P; above, P - M, or P itself when M is not positive.
double distance_from_range(double p, double m, double big) {
  // For a range of 10 to 40, P = 7 gives 3 and P = 45 gives 5. The caller has already ruled out a
  // P inside the range, for which the result would be negative.
  if (p < m) return m - p;
  return big > 0.0 ? p - big : p;
}

// An index of -1 counts as needle combination 0, so that the next choice tried after it is 1 and
// not 0 again.
int needle_index_or_zero(int needle) { return needle == -1 ? 0 : needle; }

// The needle combination whose discharge range at head h lies nearest to q.
int nearest_needle_comb_for_discharge(tarq_sys* sys, tarq_generator& generator, int t, int s, double h, double q) {
  // Index 0 is also the answer when the generator has no needle combinations, so the result is not
  // proof that combination 0 exists.
  int nearest = 0;
  double best_distance = kNoneYet;
  for (int i = 0; i < generator.num_needle_comb; ++i) {
    // The guard lives for one turn of the loop. The limits and curves of combination i are thus
    // back in place before i + 1 is lent, and the range calls below read those of combination i
    // alone.
    LentNeedleCombs tried;  // given back on every exit, a throw included
    tried.lend(generator, i);
    const double d = distance_outside(q, TARQ_generator_min_discharge_at_head(&generator, sys, t, s, true, h),
                                      TARQ_generator_max_discharge_at_head(&generator, sys, t, s, true, h));
    if (d < best_distance) {
      best_distance = d;
      nearest = i;
    }
  }
  return nearest;
}

}  // namespace

namespace {

// The needle combination covering production P at head h (within 0.001)
// with the least discharge (-1 when none covers it), and the one lying
// nearest to P.
struct ProductionChoice {
  // Index 0 is a valid choice, so -1 is what tells that nothing covers P. The nearest one is
  // sought only among combinations that do not cover P, and so means something only while this is
  // -1.
  int covering = -1;
  int nearest = 0;
};

ProductionChoice choose_for_production(tarq_sys* sys, tarq_generator& generator, int t, int s, double h, double p) {
  ProductionChoice choice;
  double best_discharge = kNoneYet;
  double best_distance = kNoneYet;
  for (int i = 0; i < generator.num_needle_comb; ++i) {
    LentNeedleCombs tried;  // given back on every exit, a throw included
    tried.lend(generator, i);
    const double m = TARQ_generator_min_production_at_head(&generator, sys, t, s, true, h);
    const double big = TARQ_generator_max_production_at_head(&generator, sys, t, s, true, h);
    // With a range of 10 to 40, P = 40.0005 is covered, while P = 40.002 is not and enters the
    // nearest search with distance 0.002.
    if (m - kCoverTolerance <= p && p <= big + kCoverTolerance) {
      const double q = TARQ_generator_discharge_from_production(&generator, sys, false, false, h, p, 0.0);
      // The strict comparison keeps the lower index on equal discharge; the distance comparison
      // below does the same.
      if (q < best_discharge) {
        best_discharge = q;
        choice.covering = i;
      }
    } else {
      const double d = distance_from_range(p, m, big);
      if (d < best_distance) {
        best_distance = d;
        choice.nearest = i;
      }
    }
  }
  return choice;
}

}  // namespace

int TARQ_generator_best_needle_comb_for_production(tarq_sys* sys, tarq_generator& generator, int t, int s, bool warn,
                                                   double h, double p) {
  const ProductionChoice choice = choose_for_production(sys, generator, t, s, h, p);
  if (choice.covering != -1) return choice.covering;
  // Without a warning the caller learns that P is not covered; with one it gets a usable index and
  // has to rely on the message for that fact.
  if (!warn) return -1;
  warn_forbidden_zone(sys, generator, t, p);
  return choice.nearest;
}

int TARQ_generator_needle_comb_nearest_production(tarq_sys* sys, tarq_generator& generator, int t, int s, double h,
                                                  double p) {
  const ProductionChoice choice = choose_for_production(sys, generator, t, s, h, p);
  return choice.covering != -1 ? choice.covering : choice.nearest;
}

int TARQ_generator_best_needle_comb_for_discharge(tarq_sys* sys, tarq_generator& generator, int t, int s, double h,
                                                  double q) {
  // Stays -1 when Q lies in a gap between the ranges. The caller decides whether to look for the
  // nearest range instead.
  int best = -1;
  double best_production = -kNoneYet;
  for (int i = 0; i < generator.num_needle_comb; ++i) {
    LentNeedleCombs tried;  // given back on every exit, a throw included
    tried.lend(generator, i);
    const double low = TARQ_generator_min_discharge_at_head(&generator, sys, t, s, true, h);
    const double high = TARQ_generator_max_discharge_at_head(&generator, sys, t, s, true, h);
    if (low <= q && q <= high) {
      // At a given Q and head, more production means better use of the water, so overlapping
      // ranges are settled by the curves of the combination lent in this turn.
      const double p = TARQ_generator_production_from_discharge(&generator, sys, h, q);
      if (p > best_production) {
        best_production = p;
        best = i;
      }
    }
  }
  return best;
}

int TARQ_generator_scheduled_needle_comb(tarq_sys* sys, tarq_generator& generator, int t, int s, bool warn, double h) {
  if (generator.type != kPeltonGeneratorType) return -1;
  int kind = kScheduleNone;
  double value = 0.0;
  // Fills in both kind and value; the kind then decides whether the value is read as a production
  // or a discharge.
  TARQ_generator_schedule(sys, generator, t, s, &kind, &value, h);
  if (kind == kScheduleNone) return -1;
  // Tested before either choice, so a schedule of zero, or a negative one, yields combination 0
  // without a search and without the message.
  if (value < kScheduleZero) return 0;
  if (kind == kScheduleProduction) return TARQ_generator_best_needle_comb_for_production(sys, generator, t, s, warn, h, value);
  if (kind == kScheduleDischarge) {
    const int best = TARQ_generator_best_needle_comb_for_discharge(sys, generator, t, s, h, value);
    // Unlike the production choice, the discharge choice has no warning of its own, so the message
    // and the nearest fallback are added here.
    if (best != -1 || !warn) return best;
    warn_forbidden_zone(sys, generator, t, value);
    return nearest_needle_comb_for_discharge(sys, generator, t, s, h, value);
  }
  return -1;
}

bool TARQ_generator_production_in_zone(const tarq_generator& generator, double x) {
  // Uses the limits the generator holds at the moment. While a needle combination is lent these
  // are the lent ones, so the answer depends on what is lent during the call.
  const double d = distance_outside(x, generator.p_min, generator.p_max);
  // Below x = 1 the distance itself is compared, which avoids dividing by zero or by a tiny value.
  // With limits 0 to 49.6, x = 50 lies 0.4 outside, relative 0.008, and passes.
  const double relative = x >= 1.0 ? d / x : d;
  if (relative <= 0.01) return true;
  double nearest = kZoneFarAway;
  for (const tarq_needle_comb* needle_comb : generator.needle_combs) {
    nearest = std::min(nearest, distance_outside(x, needle_comb->p_min, needle_comb->p_max));
  }
  // A needle combination that contains x has distance 0, so x then fails the test. The factor lets
  // equal distances pass: 5 against 5 gives 5 < 5.005.
  return d < 1.001 * nearest;
}

bool TARQ_generator_schedule_in_zone(const tarq_generator& generator, int t, int s) {
  // Both the schedule value and its flag must hold at (t, s); otherwise there is nothing to test,
  // and the schedule is not read.
  if (!TARQ_series_given_and_flag_on(generator.production_schedule.get(), generator.production_schedule_flag.get(), t,
                                    s)) {
    return true;
  }
  return TARQ_generator_production_in_zone(generator, generator.production_schedule->get_value(t, s));
}

double TARQ_plant_has_needle_units(const tarq_plant& plant, double v) {
  const bool any = std::any_of(plant.generators.begin(), plant.generators.end(),
                               [](const tarq_generator* g) { return g->type == kPeltonGeneratorType; });
  return any ? 1.0 : v;
}

// Two units with two needle combinations each, none fixed, starting from [0,0], give [1,0], [0,1]
// and [1,1], so 3 is returned. Unit 0 is the fastest digit.
int TARQ_expand_needle_comb_combinations(UnitCombinationTable& table, int n, const int* counts, const int* fixed) {
  int made = 0;
  const auto put = [&](const UnitCombination& combination) -> UnitCombination* {
    const auto slot = static_cast<size_t>(n + made);
    // Slots already in the table are overwritten and only missing ones are added. The table holds
    // pointers, so its growth does not invalidate the combination the loop is standing on.
    if (slot >= table.combinations.size()) table.combinations.push_back(TARQ_new_unit_combination());
    *table.combinations[slot] = combination;
    ++made;
    return table.combinations[slot];
  };
  for (int c = 0; c < n; ++c) {
    const UnitCombination* current = table.combinations[static_cast<size_t>(c)];
    int j = 0;
    int a = 1;
    for (;;) {
      while (j < current->unit_count) {
        const int g = current->units[j] - 1;
        // A unit can advance when it is not fixed and its next index is still below its count.
        // Otherwise the search carries on to the next unit, as an odometer does with a digit at
        // its end.
        if (fixed[g] == 0 && a < counts[g]) break;
        ++j;
        // The index is read only for a unit that exists, since j may just have passed the last
        // one.
        if (j < current->unit_count) a = needle_index_or_zero(current->needle_indexes[j]) + 1;
      }
      if (j >= current->unit_count) break;
      UnitCombination next = *current;
      // On a carry the units before j start again from 0, which makes [1,0] turn into [0,1] and
      // not [1,1].
      std::fill_n(next.needle_indexes, j, 0);
      next.needle_indexes[j] = a;
      // Counting goes on from the combination just stored, not from the starting one, so each is
      // the successor of the one before.
      current = put(next);
      j = 0;
      a = needle_index_or_zero(current->needle_indexes[0]) + 1;
    }
  }
  // A table that already counted more combinations keeps its higher count.
  table.combination_count = std::max(table.combination_count, n + made);
  return made;
}
