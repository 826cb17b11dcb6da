// LP unit numbers of needle combinations, lending needle-combination data to
// Pelton generators, and a generator destroyed while data are lent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "core/tarq_core_exception.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/generator/unit_limits.h"
#include "objects/needle/needle_comb_choice.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/needle/needle_comb_units.h"
#include "records/needle/needle_comb_unit_table.h"
#include "tests/objects/production_model.h"

namespace {

class NeedleCombs : public ProductionModel {
 protected:
  // A Pelton generator of the plant with n needle combinations; combination
  // i has limits (i, 10 i + 10) and one curve at reference head 100 + i.
  tarq_generator& pelton(tarq_plant& p, const std::string& name, int n) {
    tarq_generator& g = generator(name);
    connect(p, g);
    for (int i = 0; i < n; ++i) {
      tarq_needle_comb& nc = needle_comb(name + std::to_string(i));
      nc.p_min = i;
      nc.p_max = 10.0 * i + 10.0;
      nc.p_nom = nc.p_max;
      nc.turb_eff_curves = curves({curve(100.0 + i, {1.0, 2.0}, {80.0, 90.0})});
      connect(g, nc);
    }
    return g;
  }
  static double curve_head(const tarq_generator& g) { return g.turb_eff_curves->curve(0).reference_value(); }
};

TEST_F(NeedleCombs, UnitNumbersFollowTheGeneratorsAndMapBack) {
  tarq_plant& p = plant("P");
  tarq_generator& a = generator("A");
  connect(p, a);
  tarq_generator& b = pelton(p, "B", 3);
  tarq_generator& c = pelton(p, "C", 2);
  EXPECT_EQ(TARQ_plant_unit_count(&sys, 0), 0);  // no table yet
  TARQ_build_needle_comb_unit_table(&sys);
  EXPECT_EQ(sys.needle_comb_units->plants[0].first_extra, (std::vector<int32_t>{3, 3, 5, 6}));
  EXPECT_EQ(TARQ_plant_unit_count(&sys, 0), 6);

  int units[4] = {};
  ASSERT_EQ(TARQ_generator_unit_indexes(&sys, 0, a, 0, units), 1);
  EXPECT_EQ(units[0], 0);
  ASSERT_EQ(TARQ_generator_unit_indexes(&sys, 0, b, 1, units), 3);
  EXPECT_EQ(std::vector<int>(units, units + 3), (std::vector<int>{1, 3, 4}));
  ASSERT_EQ(TARQ_generator_unit_indexes(&sys, 0, c, 2, units), 2);
  EXPECT_EQ(std::vector<int>(units, units + 2), (std::vector<int>{2, 5}));
  EXPECT_EQ(TARQ_generator_unit_index_count(&sys, 0, 1), 3);
  EXPECT_EQ(TARQ_needle_comb_unit_index(&sys, 0, 2, 1), 5);

  int j = -1;
  EXPECT_EQ(TARQ_unit_to_generator(&sys, 0, 4, &j), 1);
  EXPECT_EQ(j, 2);
  EXPECT_EQ(TARQ_unit_to_generator(&sys, 0, 2, &j), 2);
  EXPECT_EQ(j, 0);
  EXPECT_EQ(TARQ_unit_to_generator(&sys, 0, 9, &j), 3);
  EXPECT_EQ(j, 0);
  EXPECT_THROW(TARQ_unit_to_generator(&sys, 1, 0, &j), TarqCoreException);
  TARQ_free_needle_comb_unit_table(&sys);
  EXPECT_EQ(sys.needle_comb_units, nullptr);
}

// Giving back puts the generator's own limits back (they used to become 0,
// wiping what the user gave the generator), however many lendings came
// between.
TEST_F(NeedleCombs, LendingGivesEarlierCurvesBackFirst) {
  tarq_plant& p = plant("P");
  tarq_generator& g = pelton(p, "G", 3);
  g.p_nom = 44.0;
  g.p_min = 4.0;
  g.p_max = 45.0;
  int count = 0;
  EXPECT_TRUE(TARQ_generator_needle_comb_count(g, &count));
  EXPECT_EQ(count, 3);

  EXPECT_EQ(TARQ_generator_load_needle_comb(g, 1), 1);
  EXPECT_EQ(curve_head(g), 101.0);
  EXPECT_EQ(g.needle_combs[1]->turb_eff_curves, nullptr);
  EXPECT_FALSE(TARQ_generator_needle_comb_count(g, &count));
  EXPECT_EQ(count, 1);
  TARQ_generator_load_needle_comb(g, 2);
  EXPECT_EQ(curve_head(g), 102.0);
  EXPECT_EQ(g.p_max, 30.0);
  ASSERT_NE(g.needle_combs[1]->turb_eff_curves, nullptr);
  EXPECT_EQ(g.needle_combs[1]->turb_eff_curves->curve(0).reference_value(), 101.0);

  TARQ_generator_unload_needle_comb(g);
  TARQ_generator_unload_needle_comb(g);
  EXPECT_EQ(g.p_nom, 44.0);
  EXPECT_EQ(g.p_min, 4.0);
  EXPECT_EQ(g.p_max, 45.0);
  EXPECT_EQ(g.turb_eff_curves, nullptr);
  for (const tarq_needle_comb* nc : g.needle_combs) EXPECT_NE(nc->turb_eff_curves, nullptr);
}

TEST_F(NeedleCombs, PlantAndCombinationSelectionReadCommittedOut) {
  tarq_plant& p = plant("P");
  tarq_generator& g = pelton(p, "G", 2);
  g.committed_out = series({0.0, 2.0, 7.0});
  TARQ_plant_select_needle_combs(p, 0, 0);
  EXPECT_EQ(curve_head(g), 100.0);  // 0 selects the first
  TARQ_plant_release_needle_combs(p);
  TARQ_plant_select_needle_combs(p, 1, 0);
  EXPECT_EQ(curve_head(g), 101.0);
  TARQ_plant_release_needle_combs(p);
  TARQ_plant_select_needle_combs(p, 2, 0);  // no such needle combination
  EXPECT_EQ(g.turb_eff_curves, nullptr);

  UnitCombination c;
  const int members[15] = {1};
  TARQ_set_unit_combination(&c, 1, members, nullptr);
  int marks[15] = {};
  TARQ_plant_select_combination_needles(p, 0, 0, c, marks);
  EXPECT_EQ(g.turb_eff_curves, nullptr);  // 0 selects nothing here
  EXPECT_EQ(marks[0], 1);
  TARQ_plant_release_combination_needles(p, c, marks);
  c.needle_indexes[0] = 1;
  TARQ_plant_select_combination_needles(p, 0, 0, c, marks);
  EXPECT_EQ(curve_head(g), 101.0);
  TARQ_plant_release_combination_needles(p, c, marks);
  EXPECT_EQ(g.turb_eff_curves, nullptr);
}

TEST_F(NeedleCombs, DestroyingAGeneratorGivesLentCurvesBack) {
  tarq_plant& p = plant("P");
  tarq_generator& g = pelton(p, "G", 2);
  TARQ_generator_load_needle_comb(g, 1);
  tarq_needle_comb* lent = g.needle_combs[1];
  sys.generators.pop_back();  // destroys the generator
  ASSERT_NE(lent->turb_eff_curves, nullptr);
  EXPECT_EQ(lent->turb_eff_curves->curve(0).reference_value(), 101.0);
  p.generators.clear();
}

// The guard puts the selection back on every exit, a throw included: a
// saved needle combination is lent again, a generator never lent one gives
// back what it was lent since and has its own limits again, and what the
// guard lent is given back.
TEST_F(NeedleCombs, TheGuardPutsTheSelectionBackOnEveryExit) {
  tarq_plant& p = plant("P");
  tarq_generator& running = pelton(p, "G", 3);
  tarq_generator& fresh = pelton(p, "H", 2);
  tarq_generator& borrowing = pelton(p, "K", 2);
  fresh.p_nom = fresh.p_max = 70.0;
  fresh.p_min = 7.0;
  TARQ_generator_load_needle_comb(running, 1);
  const auto computation = [&](bool fails) {
    LentNeedleCombs guard;
    guard.save(running);
    guard.save(fresh);
    guard.lend(borrowing, 1);
    TARQ_generator_select_needle_comb(running, 2);
    TARQ_generator_select_needle_comb(fresh, 0);
    EXPECT_EQ(curve_head(running), 102.0);
    EXPECT_EQ(curve_head(borrowing), 101.0);
    if (fails) throw TarqCoreException("the computation fails");
  };
  for (const bool fails : {false, true}) {
    if (fails) {
      EXPECT_THROW(computation(true), TarqCoreException);
    } else {
      computation(false);
    }
    EXPECT_EQ(running.selected_needle_comb, 1) << fails;
    EXPECT_EQ(curve_head(running), 101.0) << fails;
    EXPECT_EQ(running.p_max, 20.0) << fails;
    EXPECT_NE(running.needle_combs[2]->turb_eff_curves, nullptr) << fails;
    EXPECT_EQ(fresh.turb_eff_curves, nullptr) << fails;
    EXPECT_EQ(fresh.p_min, 7.0) << fails;
    EXPECT_EQ(fresh.p_max, 70.0) << fails;
    EXPECT_NE(fresh.needle_combs[0]->turb_eff_curves, nullptr) << fails;
    EXPECT_EQ(borrowing.turb_eff_curves, nullptr) << fails;
    EXPECT_NE(borrowing.needle_combs[1]->turb_eff_curves, nullptr) << fails;
  }
}

// The limit and choice functions try each needle combination in turn; a
// head no curve reaches (NaN after an unphysical plan) throws while one is
// lent. The throw aborts the command, but the session goes on: every
// combination must hold its curves again and the generator its own limits,
// or the next command finds a needle combination without curves.
TEST_F(NeedleCombs, TryingEachNeedleCombinationGivesBackOnAThrow) {
  tarq_plant& p = plant("P");
  tarq_generator& g = pelton(p, "G", 2);
  g.p_nom = g.p_max = 45.0;
  g.p_min = 4.0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<const char*, std::function<void()>>> evaluations = {
      {"min discharge", [&] { TARQ_generator_min_discharge_at_head(&g, &sys, 0, 0, false, nan); }},
      {"max discharge", [&] { TARQ_generator_max_discharge_at_head(&g, &sys, 0, 0, false, nan); }},
      {"min production", [&] { TARQ_generator_min_production_at_head(&g, &sys, 0, 0, true, nan); }},
      {"max production", [&] { TARQ_generator_max_production_at_head(&g, &sys, 0, 0, true, nan); }},
      {"best for production", [&] { TARQ_generator_best_needle_comb_for_production(&sys, g, 0, 0, false, nan, 5.0); }},
      {"nearest production", [&] { TARQ_generator_needle_comb_nearest_production(&sys, g, 0, 0, nan, 5.0); }},
      {"best for discharge", [&] { TARQ_generator_best_needle_comb_for_discharge(&sys, g, 0, 0, nan, 1.5); }},
  };
  for (const auto& [name, evaluate] : evaluations) {
    EXPECT_THROW(evaluate(), TarqCoreException) << name;
    EXPECT_EQ(g.turb_eff_curves, nullptr) << name;
    for (const tarq_needle_comb* needle : g.needle_combs) EXPECT_NE(needle->turb_eff_curves, nullptr) << name;
    EXPECT_EQ(g.p_min, 4.0) << name;
    EXPECT_EQ(g.p_max, 45.0) << name;
  }
}

TEST_F(NeedleCombs, ZoneTests) {
  tarq_plant& p = plant("P");
  tarq_generator& g = pelton(p, "G", 2);  // needle limits [0, 10] and [1, 20]
  g.p_min = 5.0;
  g.p_max = 10.0;
  EXPECT_TRUE(TARQ_generator_production_in_zone(g, 10.1));  // within 1 %
  EXPECT_TRUE(TARQ_generator_production_in_zone(g, 4.96));
  // 15 lies 5 outside the generator's limits but inside a needle combination's.
  EXPECT_FALSE(TARQ_generator_production_in_zone(g, 15.0));
  tarq_generator& plain = generator("O");
  plain.p_max = 10.0;
  EXPECT_TRUE(TARQ_generator_production_in_zone(plain, 15.0));  // no needle to be nearer to
  EXPECT_TRUE(TARQ_generator_schedule_in_zone(g, 0, 0));
  g.production_schedule = series({15.0});
  EXPECT_FALSE(TARQ_generator_schedule_in_zone(g, 0, 0));
  g.production_schedule_flag = series({0.0});
  EXPECT_TRUE(TARQ_generator_schedule_in_zone(g, 0, 0));
  EXPECT_EQ(TARQ_plant_has_needle_units(p, 0.5), 1.0);
  EXPECT_EQ(TARQ_plant_has_needle_units(plant("Q"), 0.5), 0.5);
}

}  // namespace
