// Lending a needle combination's limits and turbine curves to its Pelton
// generator for the length of one computation. Every computation on a
// generator reads the generator's own p_nom, p_min, p_max and turbine curves;
// callers pair each lending with a giving back.
#pragma once

#include <vector>

class tarq_generator;
class tarq_plant;
struct UnitCombination;

// Lends needle combination i (0-based, not checked) to the generator; returns i.
int TARQ_generator_load_needle_comb(tarq_generator& generator, int i);
// Gives the lent data back; the generator takes back its own p_nom, p_min
// and p_max as they were before the first of the lendings since.
void TARQ_generator_unload_needle_comb(tarq_generator& generator);
// Lends i when the generator is a Pelton generator and i is not -1.
void TARQ_generator_select_needle_comb(tarq_generator& generator, int i);
// Gives back when the generator is a Pelton generator.
void TARQ_generator_release_needle_comb(tarq_generator& generator);
// True with *count = num_needle_comb when the generator is a Pelton
// generator holding no turbine curves (nothing lent); else false with
// *count = 1. Callers iterate over the needle combinations exactly when true.
bool TARQ_generator_needle_comb_count(const tarq_generator& generator, int* count);

// For every Pelton generator of the plant, its "committed_out" value v at
// (t, s): v = 0 lends needle combination 0, a v with integer part n >= 1 up
// to num_needle_comb lends n - 1, anything else lends nothing.
void TARQ_plant_select_needle_combs(tarq_plant& plant, int t, int s);
// Gives back on every Pelton generator of the plant.
void TARQ_plant_release_needle_combs(tarq_plant& plant);
// For each unit k of the combination, marks[k] = 0; when the unit's
// generator is a Pelton generator holding no curves, lends the unit's needle
// index, or with index -1 the one its "committed_out" names at (t, s)
// (integer part n >= 1 up to num_needle_comb: n - 1), and sets marks[k] = 1.
void TARQ_plant_select_combination_needles(tarq_plant& plant, int t, int s, const UnitCombination& combination,
                                           int* marks);
// Gives back on every Pelton generator whose mark is 1.
void TARQ_plant_release_combination_needles(tarq_plant& plant, const UnitCombination& combination,
                                            const int* marks);

// The needle-combination selection of Pelton generators for the length of
// one computation, put back when the guard goes, on every exit, exceptions
// included, the latest call first. A needle combination lent through the
// guard is given back. A saved selection is lent again; a generator that
// held none gives back what it was lent since and gets its limits back.
class LentNeedleCombs {
 public:
  LentNeedleCombs() = default;
  LentNeedleCombs(const LentNeedleCombs&) = delete;
  LentNeedleCombs& operator=(const LentNeedleCombs&) = delete;
  ~LentNeedleCombs();
  // Lends needle combination i to the Pelton generator (nothing for -1).
  void lend(tarq_generator& generator, int i);
  // Lends the plant's Pelton generators the needle combinations their
  // results name (TARQ_plant_select_needle_combs); every one gives back.
  void lend_by_results(tarq_plant& plant, int t, int s);
  // Gives back what the Pelton generator is lent meanwhile.
  void give_back(tarq_generator& generator);
  // Saves the generator's selection: the needle combination whose curves it
  // holds lent, or none.
  void save(tarq_generator& generator);

 private:
  struct Saved {
    tarq_generator* generator;
    bool restore;  // false: give back; true: put back the selection below
    int needle;    // the saved needle combination; -1 none
    double p_nom, p_min, p_max;
  };
  std::vector<Saved> saved_;
};
