/*
 * Picks the unit that carries a discharge Q at head h. An ordinary generator is just compared with
 * its turn-off limit. A Pelton generator goes through a chain that stops at the first clear
 * answer: the plant's on-off columns when its MIP is active, the turn-off limit, a nearly full
 * on-off fraction, and last a NeedleFit per combination, ranked by status. Combination indexes are
 * 0-based inside and -1 means none, while the functions that return a unit add 1 so that 0 can
 * mean stopped.
 */
#include "results/production/generator_running_unit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/object_record.h"
#include "core/tarq_sys.h"
#include "lp/plant_periods.h"
#include "objects/commitment/plant_mip.h"
#include "objects/commitment/unit_turn_off.h"
#include "objects/generator/unit_limits.h"
#include "objects/generator/unit_production.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/needle/needle_comb_units.h"
#include "records/generator/generator.h"
#include "records/plant/plant.h"
#include "results/solution_reader.h"

namespace {

// A binary from the solver may lie a little below 1, so it is not compared with 1 itself.
constexpr double kCommittedBinary = 0.999;
// From this fraction up an on-off value settles the choice alone; below it the combination must
// also reach the best fit status.
constexpr double kCommittedFraction = 0.9;
constexpr double kReserveMargin = 0.1;  // MW
constexpr int kUpTypes[] = {0, 2, 4, 6};
constexpr int kDownTypes[] = {1, 3, 5, 7};

int needle_count(const tarq_generator& generator) {
  return std::min(generator.num_needle_comb, static_cast<int>(generator.needle_combs.size()));
}

int position_in_plant(const tarq_generator& generator) {
  const auto& units = generator.plant->generators;
  return static_cast<int>(std::find(units.begin(), units.end(), &generator) - units.begin());
}

// The committed fraction of needle combination j of generator g (0 when its
// on-off column is missing).
double needle_on_off(tarq_sys* system, const tarq_generator& generator, int g, int j, int t, int s, const double* x) {
  const tarq_plant& plant = *generator.plant;
  const int unit = TARQ_needle_comb_unit_index(system, plant.plant_number, g, j);
  const int column = lp_index_find_plant_var(system, lp_col::kGenOnOff.number, &plant, unit, t, s);
  return column < 0 ? 0.0 : x[column];
}

// Reserve the generator holds over all its needle combinations in the
// directions of `types`: delivery less extra.
template <std::size_t N>
double held_reserve(const SolutionReader& read, int p, int g, int needles, int t, int s, const int (&types)[N]) {
  double sum = 0.0;
  for (int j = 0; j < needles; ++j) {
    for (const int r : types) {
      sum += read.value(lp_col::kReserveGeneratorDelivery, t, s, p, g, j, r) -
             read.value(lp_col::kReserveGeneratorExtra, t, s, p, g, j, r);
    }
  }
  return sum;
}

// How well needle combination j suits the operating point.
struct NeedleFit {
  int status;  // -1 discharge outside its range, 0 production outside, 1 inside, 2 inside with the reserves
  double production;
  double distance;  // to the nearer discharge limit
  double q_min;
  double q_max;
};

NeedleFit fit_of(tarq_sys* system, tarq_generator& generator, int j, int t, int s, double Q, double h, double up,
                 double down) {
  LentNeedleCombs lent;
  // The limit and production calls below take the generator and not j, so the combination has to
  // be lent to it before them.
  lent.lend(generator, j);
  const double p_min = TARQ_generator_min_production_at_head(&generator, system, t, s, true, h);
  const double p_max = TARQ_generator_max_production_at_head(&generator, system, t, s, true, h);
  const double q_min = TARQ_generator_min_discharge_at_head(&generator, system, t, s, true, h);
  const double q_max = TARQ_generator_max_discharge_at_head(&generator, system, t, s, true, h);
  const double P = TARQ_generator_production_from_discharge(&generator, system, h, Q);
  // Starts as inside (1) and is then lowered or raised. With Q in range, P 50, p_min 20 and p_max
  // 60, 5 MW up gives 55 <= 60.1 and status 2, while 15 MW up gives 65 and leaves 1. The margin
  // eases the reserve test only.
  NeedleFit fit{1, P, std::min(std::fabs(q_max - Q), std::fabs(q_min - Q)), q_min, q_max};
  if (Q < q_min || Q > q_max) {
    fit.status = -1;
  } else if (P < p_min || P > p_max) {
    fit.status = 0;
  } else if (P + up <= p_max + kReserveMargin && P - down >= p_min - kReserveMargin) {
    fit.status = 2;
  }
  return fit;
}

// The needle combination for a discharge that fits none.
int needle_outside_all(tarq_sys* system, tarq_generator& generator, int t, int s, double Q, double h,
                       const std::vector<NeedleFit>& fits) {
  // `fits` must not be empty. The cases are above all ranges, below all ranges, and in a gap. For
  // ranges 2 to 4 and 6 to 9, Q 11 gives index 1, Q 1 asks for the best combination at 2, and Q
  // 5.5 gives index 1 with distance 0.5 against 1.5.
  double smallest_q_min = 1e20;
  double widest_q_max = -1e20;
  double widest_q_min = 0.0;
  for (const NeedleFit& fit : fits) {
    smallest_q_min = std::min(smallest_q_min, fit.q_min);
    if (fit.q_max > widest_q_max) {
      widest_q_max = fit.q_max;
      widest_q_min = fit.q_min;
    }
  }
  if (Q > widest_q_max && widest_q_max > widest_q_min) return static_cast<int>(fits.size()) - 1;
  if (smallest_q_min > Q) {
    // No range holds Q itself, so the lookup gets the lowest discharge a range starts at; a
    // negative answer becomes the first combination.
    return std::max(0, TARQ_generator_best_needle_comb_for_discharge(system, generator, t, s, h, smallest_q_min));
  }
  int nearest = 0;
  for (int j = 1; j < static_cast<int>(fits.size()); ++j) {
    if (fits[static_cast<std::size_t>(j)].distance < fits[static_cast<std::size_t>(nearest)].distance) nearest = j;
  }
  return nearest;
}

int pelton_running_needle(tarq_sys* system, const ObjectRecord* plant_record, tarq_generator& generator, int t, int s,
                          int g, double Q, double h, const double* x) {
  const int needles = needle_count(generator);
  if (needles <= 0) return 0;
  const auto& plant = *static_cast<const tarq_plant*>(plant_record->object);
  if (TARQ_plant_mip_active(system, &plant, t, s)) {
    for (int j = 0; j < needles; ++j) {
      if (needle_on_off(system, generator, g, j, t, s, x) > kCommittedBinary) return j + 1;
    }
    return 0;
  }
  const bool committed = lp_given_value(generator.committed_in.get(), t, s, generator.committed_flag.get())
                             .value_or(0.0) > 0.0;
  // A commitment given above 0 skips this test. A Q equal to the limit counts as stopped, as for
  // an ordinary generator.
  if (!committed && TARQ_generator_turn_off_limit(system, generator, t, s, false, h) >= Q) return 0;
  double best_value = 0.0;
  const int best = TARQ_generator_best_needle_on_off(system, generator, t, s, x, &best_value);
  if (best >= 0 && best_value >= kCommittedFraction) return best + 1;
  const SolutionReader read(*system, x);
  const int p = plant.plant_number;
  // Reserves are summed over all combinations, because the one chosen has to carry them whichever
  // combination's columns hold them.
  const double up = held_reserve(read, p, g, needles, t, s, kUpTypes);
  const double down = held_reserve(read, p, g, needles, t, s, kDownTypes);
  std::vector<NeedleFit> fits;
  int best_status = -1;
  for (int j = 0; j < needles; ++j) {
    fits.push_back(fit_of(system, generator, j, t, s, Q, h, up, down));
    best_status = std::max(best_status, fits.back().status);
  }
  // The combination with the largest on-off value wins a tie in status. This comes before the
  // outside case, so it also wins when Q lies outside every range.
  if (best >= 0 && fits[static_cast<std::size_t>(best)].status == best_status) return best + 1;
  if (best_status < 0) return needle_outside_all(system, generator, t, s, Q, h, fits) + 1;
  int chosen = -1;
  for (int j = 0; j < needles; ++j) {
    const NeedleFit& fit = fits[static_cast<std::size_t>(j)];
    if (fit.status != best_status) continue;
    // Most production wins within the best status, and the strict comparison keeps the first of
    // equals: statuses 1, 2, 2 with 70, 50, 55 MW give index 2, returned as 3.
    if (chosen < 0 || fit.production > fits[static_cast<std::size_t>(chosen)].production) chosen = j;
  }
  return chosen + 1;
}

}  // namespace

int TARQ_generator_running_unit(tarq_sys* system, const ObjectRecord* plant_record, tarq_generator& generator, int t,
                                int s, int g, double Q, double h, const double* x) {
  if (generator.type != kPeltonGeneratorType) {
    return Q > TARQ_generator_turn_off_limit(system, generator, t, s, false, h) ? 1 : 0;
  }
  return pelton_running_needle(system, plant_record, generator, t, s, g, Q, h, x);
}

int TARQ_generator_unit_moving_water(tarq_sys* system, tarq_generator& generator, int t, int s, double Q, double h) {
  const int needles = needle_count(generator);
  if (generator.type != kPeltonGeneratorType || needles <= 0) return 1;
  const int holding = TARQ_generator_best_needle_comb_for_discharge(system, generator, t, s, h, Q);
  if (holding >= 0) return holding + 1;
  std::vector<NeedleFit> fits;
  // Reserves are 0 because needle_outside_all reads just the discharge ranges and distances, which
  // do not depend on them.
  for (int j = 0; j < needles; ++j) fits.push_back(fit_of(system, generator, j, t, s, Q, h, 0.0, 0.0));
  return needle_outside_all(system, generator, t, s, Q, h, fits) + 1;
}

int TARQ_generator_best_needle_on_off(tarq_sys* system, const tarq_generator& generator, int t, int s,
                                      const double* x, double* value) {
  *value = 0.0;
  int best = -1;
  // position_in_plant reads the plant's list, so a generator without a plant has to leave first.
  if (generator.plant == nullptr) return best;
  const int g = position_in_plant(generator);
  for (int j = 0; j < needle_count(generator); ++j) {
    const double v = needle_on_off(system, generator, g, j, t, s, x);
    if (v > 0.0 && v > *value) {
      *value = v;
      best = j;
    }
  }
  return best;
}
