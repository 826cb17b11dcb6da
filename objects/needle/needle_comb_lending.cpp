// Lending needle-combination data to Pelton generators, and the generator's
// destruction, which gives lent curves back first.
#include "objects/needle/needle_comb_lending.h"

#include <cmath>
#include <utility>

#include "core/values/time_series.h"
#include "objects/commitment/unit_combination_table.h"
#include "records/generator/generator.h"
#include "records/needle/needle_combination.h"
#include "records/plant/plant.h"

namespace {

// Moves the generator's curves back to the needle combination they came
// from (freeing what it held) when they were lent.
void return_lent_curves(tarq_generator& generator) {
  // Nothing in these functions clears needle_comb_lent. After a return it is the emptied curve
  // pointer that makes a second return do nothing.
  if (generator.turb_eff_curves == nullptr || generator.needle_comb_lent == 0) return;
  const int from = generator.selected_needle_comb;
  if (from < 0 || static_cast<size_t>(from) >= generator.needle_combs.size()) return;
  generator.needle_combs[static_cast<size_t>(from)]->turb_eff_curves = std::move(generator.turb_eff_curves);
}

// The needle combination a "committed_out" value names: n - 1 for an integer
// part n from 1 to the needle-combination count, else -1 (the count bound
// keeps a stray value from lending a combination that does not exist).
int committed_needle_comb(const tarq_generator& generator, int t, int s) {
  // Examples with two needle combinations: 2.7 gives index 1, while 0.5, 3 and NaN give -1. The
  // range is tested on the double, so a huge value never reaches the conversion to int.
  if (generator.committed_out == nullptr) return -1;
  const double v = generator.committed_out->get_value(t, s);
  if (std::isnan(v)) return -1;
  const double n = std::trunc(v);
  if (n < 1.0 || n > static_cast<double>(generator.num_needle_comb)) return -1;
  return static_cast<int>(n) - 1;
}

bool is_pelton(const tarq_generator& generator) { return generator.type == kPeltonGeneratorType; }

}  // namespace

int TARQ_generator_load_needle_comb(tarq_generator& generator, int i) {
  tarq_needle_comb& lent = *generator.needle_combs[static_cast<size_t>(i)];
  // Only the first of several lendings in a row saves the limits. A later one would find the lent
  // limits here and store them as the generator's own.
  if (!generator.own_limits_while_lent) {
    generator.own_limits_while_lent = tarq_generator::OwnLimits{generator.p_nom, generator.p_min, generator.p_max};
  }
  generator.p_nom = lent.p_nom;
  generator.p_min = lent.p_min;
  generator.p_max = lent.p_max;
  // Must come before the curves and the selected index are overwritten, because it needs both to
  // find where the old curves belong. It also makes lending the same combination twice work: its
  // curves go home and are taken out again just below. Limits are copied, but curves are moved, so
  // a combination has none while it is lent.
  return_lent_curves(generator);
  // Curves the generator still holds are its own, never lent: freed here.
  generator.turb_eff_curves = std::move(lent.turb_eff_curves);
  generator.selected_needle_comb = i;
  generator.needle_comb_lent = 1;
  return i;
}

// The generator's own limits come back with the lent ones: giving back
// never wipes what the user gave the generator itself.
void TARQ_generator_unload_needle_comb(tarq_generator& generator) {
  // Emptying the saved limits lets the next lending save them afresh, and keeps a second giving
  // back from overwriting limits set in between.
  if (generator.own_limits_while_lent) {
    generator.p_nom = generator.own_limits_while_lent->p_nom;
    generator.p_min = generator.own_limits_while_lent->p_min;
    generator.p_max = generator.own_limits_while_lent->p_max;
    generator.own_limits_while_lent.reset();
  }
  return_lent_curves(generator);
}

void TARQ_generator_select_needle_comb(tarq_generator& generator, int i) {
  // The index -1 stands for no choice and leaves the generator as it is, including anything
  // already lent to it.
  if (is_pelton(generator) && i != -1) TARQ_generator_load_needle_comb(generator, i);
}

void TARQ_generator_release_needle_comb(tarq_generator& generator) {
  if (is_pelton(generator)) TARQ_generator_unload_needle_comb(generator);
}

bool TARQ_generator_needle_comb_count(const tarq_generator& generator, int* count) {
  if (is_pelton(generator) && generator.turb_eff_curves == nullptr) {
    *count = generator.num_needle_comb;
    return true;
  }
  *count = 1;
  return false;
}

void TARQ_plant_select_needle_combs(tarq_plant& plant, int t, int s) {
  for (tarq_generator* generator : plant.generators) {
    if (!is_pelton(*generator) || generator->committed_out == nullptr) continue;
    const double v = generator->committed_out->get_value(t, s);
    // An exact 0 is handled here because the helper rejects everything below 1: 0 lends
    // combination 0, 1 does so too, 2 lends combination 1, and 0.5 lends nothing.
    const int i = v == 0.0 ? 0 : committed_needle_comb(*generator, t, s);
    // The helper is bounded by num_needle_comb, and the 0 case is not bounded at all, so the index
    // is held against the list itself before the unchecked lending.
    if (i >= 0 && static_cast<size_t>(i) < generator->needle_combs.size()) {
      TARQ_generator_load_needle_comb(*generator, i);
    }
  }
}

void TARQ_plant_release_needle_combs(tarq_plant& plant) {
  for (tarq_generator* generator : plant.generators) TARQ_generator_release_needle_comb(*generator);
}

// Unit numbers of a combination are 1-based generator numbers.
static tarq_generator* combination_generator(tarq_plant& plant, int unit) {
  // An out-of-range unit number yields null, which both callers skip.
  if (unit < 1 || static_cast<size_t>(unit) > plant.generators.size()) return nullptr;
  return plant.generators[static_cast<size_t>(unit) - 1];
}

void TARQ_plant_select_combination_needles(tarq_plant& plant, int t, int s, const UnitCombination& combination,
                                           int* marks) {
  for (int k = 0; k < combination.unit_count; ++k) {
    // Written before any skip, so that the release finds a defined mark for every unit. The caller
    // provides room for unit_count marks.
    marks[k] = 0;
    tarq_generator* generator = combination_generator(plant, combination.units[k]);
    // A generator that already holds curves keeps them and its mark stays 0, so the release leaves
    // a lending made further out alone. The same holds for a generator listed twice in the
    // combination.
    if (generator == nullptr || !is_pelton(*generator) || generator->turb_eff_curves != nullptr) continue;
    const int needle = combination.needle_indexes[k];
    const int i = needle == -1 ? committed_needle_comb(*generator, t, s) : needle;
    if (i >= 0 && static_cast<size_t>(i) < generator->needle_combs.size()) TARQ_generator_load_needle_comb(*generator, i);
    // Also set when the index was out of range and nothing was lent.
    marks[k] = 1;
  }
}

void TARQ_plant_release_combination_needles(tarq_plant& plant, const UnitCombination& combination,
                                            const int* marks) {
  // Needs the same combination and marks as the selecting call, since marks are matched to units
  // by position.
  for (int k = 0; k < combination.unit_count; ++k) {
    tarq_generator* generator = combination_generator(plant, combination.units[k]);
    if (generator != nullptr && marks[k] == 1) TARQ_generator_release_needle_comb(*generator);
  }
}

LentNeedleCombs::~LentNeedleCombs() {
  // Backwards, because each entry describes the state before the later ones. If combination 2 was
  // held, saved, and 0 then lent through the guard, 0 is given back first and 2 is lent again
  // afterwards.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    tarq_generator& generator = *it->generator;
    if (!it->restore) {
      TARQ_generator_release_needle_comb(generator);
    } else if (it->needle >= 0) {
      TARQ_generator_load_needle_comb(generator, it->needle);
    } else {
      if (generator.needle_comb_lent != 0) TARQ_generator_unload_needle_comb(generator);
      // Written after the unload, which may itself set the limits, so that the values seen at the
      // time of saving are the ones that remain.
      generator.p_nom = it->p_nom;
      generator.p_min = it->p_min;
      generator.p_max = it->p_max;
    }
  }
}

void LentNeedleCombs::lend(tarq_generator& generator, int i) {
  // Recorded before anything is lent: if adding the entry throws, nothing has been lent that the
  // guard does not know of.
  give_back(generator);
  TARQ_generator_select_needle_comb(generator, i);
}

void LentNeedleCombs::lend_by_results(tarq_plant& plant, int t, int s) {
  // Covers all generators of the plant, whatever their results name; the release passes over
  // ordinary ones.
  for (tarq_generator* generator : plant.generators) give_back(*generator);
  TARQ_plant_select_needle_combs(plant, t, s);
}

void LentNeedleCombs::give_back(tarq_generator& generator) {
  // With restore false the destructor reads only the generator, so the index and limits here are
  // fillers. The guard keeps a bare pointer, so the generator must outlive it.
  saved_.push_back({&generator, false, -1, 0.0, 0.0, 0.0});
}

void LentNeedleCombs::save(tarq_generator& generator) {
  // The flag alone is not enough, as it stays set after curves have been given back; only curves
  // still in hand show that a lending is current.
  const bool holds = is_pelton(generator) && generator.needle_comb_lent != 0 && generator.turb_eff_curves != nullptr;
  saved_.push_back({&generator, true, holds ? generator.selected_needle_comb : -1, generator.p_nom, generator.p_min,
                    generator.p_max});
}

tarq_generator::~tarq_generator() {
  // Runs before the members are destroyed, so lent curves survive in their needle combination.
  // That combination must therefore still exist when the generator goes.
  if (is_pelton(*this)) return_lent_curves(*this);
}
