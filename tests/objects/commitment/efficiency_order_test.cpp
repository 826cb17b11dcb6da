// The efficiency order of a plant's generators and the adjust-production
// rows of the units that share the main tunnel: positions by state and by
// the production per m3/s of the best point, a unit's production when others
// run beside it, and the rows that take off what it loses to the units
// placed behind it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_sys.h"
#include "lp/lp_build.h"
#include "lp/lp_matrix.h"
#include "objects/commitment/efficiency_order.h"
#include "objects/commitment/unit_combination_table.h"
#include "objects/plant/plant_lp.h"
#include "tests/objects/unit_fixture.h"
#include "tests/support/fresh_program.h"

namespace {

// Three generators with flat efficiencies (every discharge equally good)
// sharing the plant's main tunnel at a gross head of 100 m.
class EfficiencyOrder : public UnitTest {
 protected:
  EfficiencyOrder() : g2_("G2"), g3_("G3") {
    plant_.gross_head = series({100, 100, 100});
    plant_.main_loss = {0.001};
    plant_.generators = {&generator_, &g2_, &g3_};
    plant_.num_gen = 3;
    int number = 1;
    for (tarq_generator* unit : plant_.generators) {
      unit->gen_number = number++;
      unit->plant = &plant_;
      flat_unit(*unit, 30.0);
    }
    file_plant();
    tarq_global_settings& settings = *sys_->settings;
    settings.plant_code = 0;
    settings.universal_mip = 1;
    settings.build_pq_curve_eff_order = 1;
    tarq_test::fresh_program(*sys_);
  }

  // Turbine efficiency 90 % from 10 m3/s to q_max, generator efficiency 98 %.
  static void flat_unit(tarq_generator& unit, double q_max) {
    unit.turb_eff_curves = std::make_unique<XYN>();
    unit.turb_eff_curves->add(std::make_unique<XY>(std::vector<double>{10, q_max}, std::vector<double>{90, 90}, 108, 103, 100));
    unit.gen_eff_curve = std::make_unique<XY>(std::vector<double>{0, 100}, std::vector<double>{98, 98}, 104, 103);
    unit.p_min = 0.0;
    unit.p_max = 100.0;
    unit.p_nom = 100.0;
  }

  void two_generators() {
    plant_.generators = {&generator_, &g2_};
    plant_.num_gen = 2;
  }
  void order() { TARQ_plant_efficiency_order(sys_.get(), record_, 0, 0, 100.0); }
  std::vector<int> positions() const {
    std::vector<int> result;
    for (const tarq_generator* unit : plant_.generators) result.push_back(unit->loading_rank);
    return result;
  }

  // The production of generator g (0-based) when the listed generators run.
  double production_with(int g, std::vector<int> numbers) {
    UnitCombination combination;
    TARQ_set_unit_combination(&combination, static_cast<int>(numbers.size()), numbers.data(), nullptr);
    return TARQ_generator_production_in_combination(sys_.get(), plant_, *plant_.generators[static_cast<std::size_t>(g)],
                                                    g, 0, 0, combination);
  }

  // The adjust rows of generator 1 at step 0 with its adjust column made as
  // the generator builder makes it ([0, 0]); unit work per LP unit.
  int adjust_rows_of_first(std::vector<double> unit_work) {
    LpBuilder lp(*sys_);
    const int adjust = lp.add(lp_col::kGeneratorAdjustProduction, 0, 0, 0, 0);
    lp.set_bounds(adjust, 0.0, 0.0);
    pq_adjust_rows(*sys_, record_, generator_, 0, 0, 0, 100.0, 0, 0, unit_work);
    return adjust;
  }
  int row(LpRowKind<4> kind, int unit) const { return LpBuilder(*sys_).find(kind, 0, 0, 0, unit); }

  tarq_generator g2_;
  tarq_generator g3_;
};

// Unavailable generators take the last positions from the end, a scheduled
// one the first; of two free ones with the same production per m3/s the one
// with the larger production range at the head comes first.
TEST_F(EfficiencyOrder, StateFirstThenBestPointThenProductionRange) {
  flat_unit(g3_, 40.0);  // same efficiency, wider range
  order();
  EXPECT_EQ(positions(), (std::vector<int>{1, 2, 0}));

  g2_.maintenance_flag = series({1, 1, 1});
  generator_.discharge_schedule = series({20, 20, 20});
  order();
  EXPECT_EQ(positions(), (std::vector<int>{0, 2, 1}));
}

// One available generator is first and, sharing the tunnel with no free
// unit, gets no adjust rows.
TEST_F(EfficiencyOrder, OneAvailableGeneratorIsFirstWithoutAdjustRows) {
  two_generators();
  g2_.maintenance_flag = series({1, 1, 1});
  order();
  EXPECT_EQ(positions(), (std::vector<int>{0, 1}));
  adjust_rows_of_first({20.0, 20.0});
  EXPECT_EQ(row(lp_row::kGeneratorAdjustProductionUb, 0), -1);
  EXPECT_EQ(row(lp_row::kGeneratorAdjustProductionLb, 0), -1);
}

// The last position and a generator without position get no adjust rows.
TEST_F(EfficiencyOrder, LastAndUnplacedGeneratorsGetNoAdjustRows) {
  two_generators();
  for (const int position : {1, -1}) {
    generator_.loading_rank = position;
    g2_.loading_rank = 0;
    adjust_rows_of_first({20.0, 20.0});
    EXPECT_EQ(row(lp_row::kGeneratorAdjustProductionUb, 0), -1) << position;
    tarq_test::fresh_program(*sys_);
  }
}

// A loss that leaves the first generator less than 0.101 m of head when the
// second runs too makes its production there 0, so its whole production
// alone is the drop: the adjust column reaches it, the second unit's
// production enters both rows with the drop per MW of its maximum, and the
// lb row is relaxed by the drop through the on-off column.
TEST_F(EfficiencyOrder, HeadBelowTheFloorCountsTheWholeProductionAsDrop) {
  two_generators();
  plant_.main_loss = {0.05};  // 45 m at 30 m3/s, 180 m at 60 m3/s
  generator_.loading_rank = 0;
  g2_.loading_rank = 1;
  const double alone = production_with(0, {1});
  ASSERT_GT(alone, 1.0);
  EXPECT_EQ(production_with(0, {1, 2}), 0.0);

  LpBuilder lp(*sys_);
  const int on = lp.add(lp_col::kGenOnOff, 0, 0, 0, 0);
  const int second = lp.add(lp_col::kGeneratorProduction, 0, 0, 0, 1);
  const int adjust = adjust_rows_of_first({20.0, 25.0});
  EXPECT_NEAR(lp.get_ub(adjust), alone, 1e-9);
  const int ub = row(lp_row::kGeneratorAdjustProductionUb, 0);
  const int lb = row(lp_row::kGeneratorAdjustProductionLb, 0);
  for (const int r : {ub, lb}) {
    EXPECT_EQ(lp.find_element(r, adjust), 1.0);
    EXPECT_NEAR(lp.find_element(r, second), -alone / 25.0, 1e-12);
  }
  EXPECT_EQ(lp.matrix().get_row_sense(ub), 'L');
  EXPECT_EQ(lp.matrix().get_row_sense(lb), 'G');
  EXPECT_EQ(lp.get_rhs(ub), 0.0);
  EXPECT_NEAR(lp.get_rhs(lb), -alone, 1e-9);
  EXPECT_NEAR(lp.find_element(lb, on), -alone, 1e-9);
  EXPECT_EQ(lp.find_element(ub, on), 0.0);
}

// A tunnel loss too small to cost 0.001 MW keeps the adjust column at
// [0, 0] and puts no unit into its rows.
TEST_F(EfficiencyOrder, NegligibleDropKeepsTheAdjustColumnClosed) {
  two_generators();
  plant_.main_loss = {1e-9};
  generator_.loading_rank = 0;
  g2_.loading_rank = 1;
  LpBuilder lp(*sys_);
  const int second = lp.add(lp_col::kGeneratorProduction, 0, 0, 0, 1);
  const int adjust = adjust_rows_of_first({20.0, 25.0});
  const int lb = row(lp_row::kGeneratorAdjustProductionLb, 0);
  ASSERT_GE(lb, 0);
  EXPECT_EQ(lp.get_ub(adjust), 0.0);
  EXPECT_EQ(lp.get_rhs(lb), 0.0);
  EXPECT_EQ(lp.find_element(lb, second), 0.0);
}

// Through the plant builder: two free generators sharing the tunnel are
// ordered, the first gets an adjust column whose rows hold the second's
// production with the first's loss per MW of the second's maximum
// production, and the second (last) gets neither column nor rows.
TEST_F(EfficiencyOrder, PlantBuilderAddsAdjustRowsForAllButTheLast) {
  two_generators();
  plant_.main_loss = {0.01};
  TARQ_plant_build_lp(*sys_, nullptr, record_, 0, 0, nullptr);
  ASSERT_EQ(positions(), (std::vector<int>{0, 1}));
  LpBuilder lp(*sys_);
  const int adjust = lp.find(lp_col::kGeneratorAdjustProduction, 0, 0, 0, 0);
  ASSERT_GE(adjust, 0);
  EXPECT_EQ(lp.find(lp_col::kGeneratorAdjustProduction, 0, 0, 0, 1), -1);
  EXPECT_EQ(row(lp_row::kGeneratorAdjustProductionUb, 1), -1);
  const double drop = production_with(0, {1}) - production_with(0, {1, 2});
  ASSERT_GT(drop, 0.001);
  EXPECT_NEAR(lp.get_ub(adjust), drop, 1e-9);
  // The second unit's maximum production is its production maximum row's
  // limit on its on-off column.
  const int second_on = lp.find(lp_col::kGenOnOff, 0, 0, 0, 1);
  const double second_max = -lp.find_element(row(lp_row::kGeneratorProductionMaximum, 1), second_on);
  ASSERT_GT(second_max, 1.0);
  const int second = lp.find(lp_col::kGeneratorProduction, 0, 0, 0, 1);
  EXPECT_NEAR(lp.find_element(row(lp_row::kGeneratorAdjustProductionUb, 0), second), -drop / second_max, 1e-9);
}

}  // namespace
