/*
 * Picks the series that limits a unit's FCR delivery, and answers capability, schedule,
 * participation and droop queries by passing them to the shared unit_reserves and unit_droop
 * helpers. The limit lookup is table-driven: constants tie a direction's two reserve types to
 * member pointers, so one template serves generators and needle combinations alike. A generator
 * query may name a combination, whose whole chain of series is tried before the generator's own.
 * The limits come back as non-owning pointers, null when no level has a series.
 */
#include "objects/generator/generator_reserves.h"

#include <memory>

#include "core/tarq_core_exception.h"
#include "objects/generator/unit_droop.h"
#include "objects/generator/unit_reserve_participation.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/reserve/gen_reserve_capability.h"
#include "records/reserve/needle_comb_reserve_capability.h"
#include "records/reserve/reserve_type_names.h"

namespace {

using NeedleSeries = std::unique_ptr<TimeSeries> tarq_needle_comb::*;
using GeneratorSeries = std::unique_ptr<TimeSeries> tarq_generator::*;

// The FCR limit series of one direction: the up types 0 and 2 or the down
// types 1 and 3, each with its per-type and general series.
template <typename Series>
struct FcrLimit {
  // The only two types the direction accepts: fcr_n_type selects fcr_n, fcr_d_type selects fcr_d.
  int fcr_n_type;
  int fcr_d_type;
  Series fcr_n;
  Series fcr_d;
  Series general;
  const char* name;
};

// Initialised by position. The three series pointers share one type, so the compiler would not
// notice two of them swapped.
constexpr FcrLimit<NeedleSeries> kNeedleMax{0, 2, &tarq_needle_comb::p_fcr_n_max, &tarq_needle_comb::p_fcr_d_max,
                                            &tarq_needle_comb::p_fcr_max, "p_fcr_max"};
constexpr FcrLimit<NeedleSeries> kNeedleMin{1, 3, &tarq_needle_comb::p_fcr_n_min, &tarq_needle_comb::p_fcr_d_min,
                                            &tarq_needle_comb::p_fcr_min, "p_fcr_min"};
constexpr FcrLimit<GeneratorSeries> kGeneratorMax{0, 2, &tarq_generator::p_fcr_n_max, &tarq_generator::p_fcr_d_max,
                                                  &tarq_generator::p_fcr_max, "p_fcr_max"};
constexpr FcrLimit<GeneratorSeries> kGeneratorMin{1, 3, &tarq_generator::p_fcr_n_min, &tarq_generator::p_fcr_d_min,
                                                  &tarq_generator::p_fcr_min, "p_fcr_min"};

// The per-type series, the general one, then the capability's extended
// limit; k outside the direction's pair throws.
template <typename Unit, typename Series>
const TimeSeries* fcr_limit(const Unit& unit, const FcrLimit<Series>& limit, int k) {
  // Must come first: the choice below treats whatever is not fcr_n_type as FCR_D, so k = 4 would
  // otherwise read the FCR_D series.
  if (k != limit.fcr_n_type && k != limit.fcr_d_type) {
    throw TarqCoreException("Unable to get {:s} for reserve type number {:d}", limit.name, k);
  }
  // Existence decides, not the value at a step: a per-type series hides the general one over its
  // whole length.
  if (const TimeSeries* own = (unit.*(k == limit.fcr_n_type ? limit.fcr_n : limit.fcr_d)).get()) return own;
  if (const TimeSeries* general = (unit.*limit.general).get()) return general;
  const auto* record = unit_reserves::capability(unit, k);
  return record != nullptr ? record->p_extended.get() : nullptr;
}

// Both tables must be of the same direction, since k is checked against the generator's table
// before either is used.
template <typename Series>
const TimeSeries* generator_fcr_limit(const tarq_generator& generator, const FcrLimit<Series>& own,
                                      const FcrLimit<NeedleSeries>& needle_limit, int k, int i) {
  if (k != own.fcr_n_type && k != own.fcr_d_type) {
    throw TarqCoreException("Unable to get {:s} for reserve type number {:d}", own.name, k);
  }
  // An index outside the combinations, such as -1, is no error and leaves the generator's own
  // limits. The sign test precedes the cast, which would turn -1 into a huge index.
  if (generator.type == 8 && i >= 0 && i < generator.num_needle_comb &&
      static_cast<std::size_t>(i) < generator.needle_combs.size()) {
    // The combination's extended capability limit is part of this chain, so it outranks even the
    // generator's per-type series.
    if (const TimeSeries* series = fcr_limit(*generator.needle_combs[i], needle_limit, k)) return series;
  }
  return fcr_limit(generator, own, k);
}

}  // namespace

// The record is not const although the generator is, so a caller can change it through this
// pointer.
tarq_gen_reserve_capability* TARQ_generator_reserve_capability(const tarq_generator& generator, int k) {
  return unit_reserves::capability(generator, k);
}

tarq_needle_comb_reserve_capability* TARQ_needle_comb_reserve_capability(const tarq_needle_comb& needle, int k) {
  return unit_reserves::capability(needle, k);
}

const TimeSeries* TARQ_needle_comb_p_fcr_max(const tarq_needle_comb& needle, int k) {
  return fcr_limit(needle, kNeedleMax, k);
}

const TimeSeries* TARQ_needle_comb_p_fcr_min(const tarq_needle_comb& needle, int k) {
  return fcr_limit(needle, kNeedleMin, k);
}

// With k = 2 and i = 1 on a type 8 generator that has two combinations, combination 1's
// p_fcr_d_max is tried first, then its p_fcr_max.
const TimeSeries* TARQ_generator_p_fcr_max(const tarq_generator& generator, int k, int i) {
  return generator_fcr_limit(generator, kGeneratorMax, kNeedleMax, k, i);
}

const TimeSeries* TARQ_generator_p_fcr_min(const tarq_generator& generator, int k, int i) {
  return generator_fcr_limit(generator, kGeneratorMin, kNeedleMin, k, i);
}

bool TARQ_generator_reserve_schedule(const tarq_generator& generator, int k, int t, int s, double* value) {
  return unit_reserves::schedule(generator, k, t, s, value);
}

// Stops at the first type that takes part; false means all were asked.
bool TARQ_generator_in_any_reserve(const tarq_generator& generator, int t, int s) {
  for (int k = 0; k < kReserveTypeCount; ++k) {
    if (TARQ_generator_in_reserve(generator, k, t, s)) return true;
  }
  return false;
}

bool TARQ_generator_in_reserve(const tarq_generator& generator, int k, int t, int s) {
  return unit_reserves::participates(generator, k, t, s);
}

double TARQ_generator_droop_cost(const tarq_generator& generator, const tarq_sys* sys, int k, int t, int s) {
  return unit_droop::cost(sys, generator, k, t, s);
}

double TARQ_generator_fixed_droop(const tarq_generator& generator, int k, int t, int s) {
  return unit_droop::fixed(generator, k, t, s);
}

double TARQ_generator_min_droop(const tarq_generator& generator, int k, int t, int s) {
  return unit_droop::min_droop(generator, k, t, s);
}

double TARQ_generator_max_droop(const tarq_generator& generator, int k, int t, int s) {
  return unit_droop::max_droop(generator, k, t, s);
}

double TARQ_generator_droop_result(const tarq_generator& generator, int k, int t, int s) {
  return unit_droop::result(generator, k, t, s);
}

const std::vector<double>& TARQ_generator_discrete_droop_values(const tarq_generator& generator, int k) {
  return unit_droop::discrete_values(generator, k);
}
