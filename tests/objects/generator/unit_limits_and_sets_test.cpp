// Limits at a head of a generator evaluated by its needle combinations (the
// widest range over them, the needle combinations' own discharge-limit
// curves, a needle-combination generator without any), the free units on a
// conduit, and the plant's unit sets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objects/commitment/unit_combination_table.h"
#include "objects/commitment/units_together.h"
#include "objects/generator/unit_limits.h"
#include "objects/needle/needle_comb_lending.h"
#include "objects/plant/plant_unit_sets.h"
#include "tests/objects/production_model.h"

namespace {

// Checks discharge and production limits at a head, whether a conduit has free units, and which
// units a plant's set contains. The first fixture connects a generator to a plant and gives it two
// needle combinations with their own turbine curves. Its limit queries pass step -1, so no time
// step takes part, and they either combine the needle combinations or use the one currently
// loaded. The later tests build small plants and switch loss factors, maintenance, commitment and
// production one after another, so each expectation depends on the changes before it.
class NeedleLimits : public ProductionModel {
 protected:
  NeedleLimits() : p(plant("P")), g(generator("G")) {
    connect(p, g);
    // Two needle combinations with different discharge ranges at 100 m.
    add_needle({5, 10, 15}, {80, 90, 85});
    add_needle({10, 20, 30}, {82, 92, 88});
  }
  void add_needle(std::vector<double> q, std::vector<double> eta) {
    // The name uses the count before connecting, giving N0 and then N1.
    tarq_needle_comb& nc = needle_comb("N" + std::to_string(g.needle_combs.size()));
    nc.turb_eff_curves = std::make_unique<XYN>();
    nc.turb_eff_curves->add(std::make_unique<XY>(q, eta, 108, 103, 100));
    // Connecting is what makes the generator type 8, on which the evaluation by needle
    // combinations rests.
    connect(g, nc);
  }
  tarq_plant& p;
  tarq_generator& g;
};

TEST_F(NeedleLimits, TheWidestRangeOverTheNeedleCombinations) {
  ASSERT_EQ(g.type, 8);
  // The ranges are 5 to 15 and 10 to 30. The result takes the smallest minimum and the largest
  // maximum, 5 and 30, though no single combination covers that whole range.
  EXPECT_EQ(TARQ_generator_min_discharge_at_head(&g, &sys, -1, 0, false, 100), 5.0);
  EXPECT_EQ(TARQ_generator_max_discharge_at_head(&g, &sys, -1, 0, false, 100), 30.0);
  EXPECT_EQ(g.turb_eff_curves, nullptr);  // every lent curve given back
}

TEST_F(NeedleLimits, ANeedleCombinationsOwnDischargeCurveApplies) {
  // This cuts the second combination from 30 to 25. The first still ends at 15, so the larger of
  // the two is 25.
  g.needle_combs[1]->max_discharge =
      std::make_unique<XY>(std::vector<double>{50, 150}, std::vector<double>{25, 25}, 102, 108);
  // The generator's own curve serves combinations that have none. It raises the first minimum from
  // 5 to 7 and leaves the second at 10, so the smallest is 7.
  g.min_discharge = std::make_unique<XY>(std::vector<double>{50, 150}, std::vector<double>{7, 7}, 102, 108);
  EXPECT_EQ(TARQ_generator_max_discharge_curve(&g, 1), g.needle_combs[1]->max_discharge.get());
  EXPECT_EQ(TARQ_generator_max_discharge_curve(&g, 0), nullptr);
  EXPECT_EQ(TARQ_generator_min_discharge_curve(&g, 1), g.min_discharge.get());
  EXPECT_EQ(TARQ_generator_max_discharge_at_head(&g, &sys, -1, 0, false, 100), 25.0);
  EXPECT_EQ(TARQ_generator_min_discharge_at_head(&g, &sys, -1, 0, false, 100), 7.0);
}

TEST_F(NeedleLimits, ALentNeedleCombinationBringsItsOwnDischargeCurves) {
  const auto flat = [](double q) {
    return std::make_unique<XY>(std::vector<double>{50, 150}, std::vector<double>{q, q}, 102, 108);
  };
  g.needle_combs[0]->max_discharge = flat(12);
  g.needle_combs[1]->max_discharge = flat(25);
  g.needle_combs[1]->min_discharge = flat(18);
  // While combination 1 is loaded, its limits alone count: 18 to 25 within its turbine range of 10
  // to 30. Unloading it brings back the evaluation over both.
  TARQ_generator_load_needle_comb(g, 1);
  EXPECT_EQ(TARQ_generator_max_discharge_at_head(&g, &sys, -1, 0, false, 100), 25.0);
  EXPECT_EQ(TARQ_generator_min_discharge_at_head(&g, &sys, -1, 0, false, 100), 18.0);
  TARQ_generator_unload_needle_comb(g);
  EXPECT_EQ(TARQ_generator_max_discharge_at_head(&g, &sys, -1, 0, false, 100), 25.0);  // 12 and 25: the larger
}

TEST_F(NeedleLimits, WithoutNeedleCombinationsToIterateTheRangeIsOpen) {
  tarq_generator& empty = generator("E");
  // The type is set by hand because connecting a combination would also add one to the list. With
  // an empty list the discharge range stays at 0 to 100000, while the largest production is 0.
  empty.type = 8;
  EXPECT_EQ(TARQ_generator_max_discharge_at_head(&empty, &sys, -1, 0, false, 100), 100000.0);
  EXPECT_EQ(TARQ_generator_min_discharge_at_head(&empty, &sys, -1, 0, false, 100), 0.0);
  EXPECT_EQ(TARQ_generator_max_production_at_head(&empty, &sys, -1, 0, false, 100), 0.0);
}

}  // namespace

namespace {

class ConduitUnits : public ProductionModel {};

TEST_F(ConduitUnits, AConduitWithoutLossCoefficientHasNoFreeUnits) {
  tarq_plant& p = plant("P");
  tarq_generator& a = generator("A");
  tarq_generator& b = generator("B");
  connect(p, a);
  connect(p, b);
  EXPECT_FALSE(TARQ_conduit_has_free_units(a, &sys, 0, 0, 0));  // the main tunnel, no factor
  // Two conditions must hold: a loss factor other than zero, and more than one unit that may run.
  p.main_loss = {0.001};
  EXPECT_TRUE(TARQ_conduit_has_free_units(a, &sys, 0, 0, 0));
  b.maintenance_flag = series({1});
  EXPECT_FALSE(TARQ_conduit_has_free_units(a, &sys, 0, 0, 0));  // one unit left that may run
  // The main loss of 0.001 is still set, yet the query at index 0 now gives false. Penstock
  // numbers on the units start at 1, so number 2 belongs to the second entry, 0.002.
  p.penstock_loss = {0.0, 0.002};
  a.penstock = 2;
  b.penstock = 2;
  // With b able to run again, both units count, and only the loss factor decides the two results
  // below.
  b.maintenance_flag.reset();
  EXPECT_FALSE(TARQ_conduit_has_free_units(a, &sys, 0, 0, 0));  // penstock 1 without factor
  EXPECT_TRUE(TARQ_conduit_has_free_units(a, &sys, 1, 0, 0));
}

}  // namespace

namespace {

class UnitSets : public ProductionModel {};

// Copies just the first unit_count entries; whatever lies behind them in the array is not part of
// the set. The braces select the vector's iterator-range constructor, since pointers do not
// convert to int.
std::vector<int> units_of(const UnitCombination& c) { return {c.units, c.units + c.unit_count}; }

TEST_F(UnitSets, AllAvailableAndSpinning) {
  tarq_plant& p = plant("P");
  tarq_generator& a = generator("A");
  tarq_generator& b = generator("B");
  tarq_generator& c = generator("C");
  // The order of connecting gives a, b and c the unit numbers 1, 2 and 3 expected below.
  for (tarq_generator* g : {&a, &b, &c}) connect(p, *g);
  b.committed_in = series({0});
  a.production = series({10});
  b.production = series({5});
  c.production = series({0});
  UnitCombination set;
  // The two flags widen the set. With both on, neither commitment nor production excludes a unit;
  // turning off the first drops b, which is committed out, and turning off the second as well
  // drops c, which produces 0.
  TARQ_plant_unit_set(p, 0, 0, &set, true, true);
  EXPECT_EQ(units_of(set), (std::vector<int>{1, 2, 3}));
  TARQ_plant_unit_set(p, 0, 0, &set, false, true);
  EXPECT_EQ(units_of(set), (std::vector<int>{1, 3}));
  TARQ_plant_unit_set(p, 0, 0, &set, false, false);
  EXPECT_EQ(units_of(set), (std::vector<int>{1}));
  // Maintenance removes a unit even with both flags on, while b is back because its commitment is
  // ignored again.
  c.maintenance_flag = series({1});
  TARQ_plant_unit_set(p, 0, 0, &set, true, true);
  EXPECT_EQ(units_of(set), (std::vector<int>{1, 2}));
  // Maintenance on the plant empties the set whatever the state of its units. The same set object
  // is reused throughout, so each call must replace the earlier content.
  p.maintenance_flag = series({1});
  TARQ_plant_unit_set(p, 0, 0, &set, true, true);
  EXPECT_EQ(set.unit_count, 0);
}

}  // namespace
