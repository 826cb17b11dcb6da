// A plant's operating table: sorted rows, one per production band, the off
// row first and the last combination at its maximum last; and its lookups
// for a discharge and a production.
#include "objects/commitment/plant_combination_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/commitment/combination_lookup.h"
#include "tests/objects/production_model.h"

namespace {

constexpr double kCombinationHead = 100.0;

using Units = std::vector<std::vector<int>>;

class OperatingTable : public ProductionModel {
 protected:
  OperatingTable() : p(plant("P")) { p.gross_head = series({kCombinationHead}); }
  // A generator of 10 to 50 m3/s whose efficiency peaks at 30 m3/s.
  tarq_generator& unit(const std::string& name, double peak) {
    tarq_generator& g = generator(name);
    g.turb_eff_curves = curves({curve(kCombinationHead, {10.0, 30.0, 50.0}, {peak - 10.0, peak, peak - 5.0})});
    g.p_max = 1000.0;
    connect(p, g);
    return g;
  }
  std::unique_ptr<UnitCombinationTable> table(std::vector<int> units, double band) {
    return TARQ_plant_combination_table(&sys, p, static_cast<int>(units.size()), units.data(), nullptr, nullptr,
                                        kCombinationHead, band, nullptr, 0, 0);
  }
  static Units rows(const UnitCombinationTable& t) {
    Units result;
    for (const UnitCombination* c : t.combinations) result.emplace_back(c->units, c->units + c->unit_count);
    return result;
  }
  tarq_plant& p;
};

TEST_F(OperatingTable, OffRowFirstAndTheLastCombinationAtItsMaximumLast) {
  unit("G1", 90.0);
  unit("G2", 90.0);
  const auto t = table({1, 2}, 0.0);
  ASSERT_NE(t, nullptr);
  // Without a band, equal productions keep their rows.
  EXPECT_EQ(rows(*t), (Units{{0}, {1}, {2}, {1, 2}, {1, 2}}));
  EXPECT_EQ(t->point_count, 5);
  EXPECT_EQ(t->production[0], 0.0);
  EXPECT_EQ(t->max_production[0], 0.0);
  EXPECT_LT(t->production[1], t->production[3]);
  const int last = t->point_count - 1;
  EXPECT_DOUBLE_EQ(t->production[last], t->max_production[last - 1]);
  EXPECT_DOUBLE_EQ(t->discharge[last], t->max_discharge[last - 1]);
  EXPECT_EQ(t->min_production[last], t->min_production[last - 1]);
  EXPECT_EQ(t->name, "P");
  EXPECT_EQ(t->head, kCombinationHead);
}

TEST_F(OperatingTable, OneCombinationPerBandExceptTheOneEnumeratedLast) {
  unit("G1", 90.0);
  unit("G2", 90.0);
  // The band of 0.9 times the smallest maximum joins {1} and {2}: the
  // earlier of equal efficiency stays.
  EXPECT_EQ(rows(*table({1, 2}, -1.0)), (Units{{0}, {1}, {1, 2}, {1, 2}}));
  unit("G3", 80.0);
  p.generators[1]->turb_eff_curves = curves({curve(kCombinationHead, {10.0, 30.0, 50.0}, {70.0, 80.0, 75.0})});
  // One band for all: {1} is the most efficient, {1, 2, 3} came last.
  EXPECT_EQ(rows(*table({1, 2, 3}, 1000.0)), (Units{{0}, {1}, {1, 2, 3}, {1, 2, 3}}));
}

TEST_F(OperatingTable, NeedleCombinationsAreGivenBack) {
  tarq_generator& g = pelton(p, "G", kCombinationHead);
  const auto t = table({1}, -1.0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(rows(*t), (Units{{0}, {1}, {1}, {1}}));
  EXPECT_EQ(t->combinations[1]->needle_indexes[0], 0);
  EXPECT_EQ(t->combinations[2]->needle_indexes[0], 1);
  EXPECT_EQ(g.turb_eff_curves, nullptr);
}

TEST_F(OperatingTable, LookupsForADischargeAndAProduction) {
  unit("G1", 90.0);
  unit("G2", 85.0);
  const auto t = table({1, 2}, 0.0);
  ASSERT_NE(t, nullptr);
  int row = -1;
  const OperatingPoint best = TARQ_combination_point_for_discharge(&sys, *t, p, nullptr, nullptr, &row, 0, 0, 0.0);
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(row, 1);  // a discharge of 0 is row 1's best point
  EXPECT_DOUBLE_EQ(best->discharge[0], t->discharge[1]);
  EXPECT_DOUBLE_EQ(best->production[0], t->production[1]);

  const double wanted = 0.8 * t->production[1];
  const OperatingPoint point = TARQ_combination_point_for_production(&sys, *t, p, nullptr, nullptr, 0, 0, wanted);
  ASSERT_NE(point, nullptr);
  EXPECT_NEAR(point->production[0], wanted, 0.02 * wanted);
  EXPECT_EQ(point->combinations[0]->units[0], t->combinations[1]->units[0]);
}

TEST_F(OperatingTable, NoUnitsGiveNoTable) { EXPECT_EQ(table({}, 0.0), nullptr); }

}  // namespace
