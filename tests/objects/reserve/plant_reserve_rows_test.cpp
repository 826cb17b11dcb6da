// A plant's reserve rows on a tiny model: plant 0 with generators 0 (range
// 20 to 100 MW) and 1 (to 60 MW) at head 250, one hourly step. The units'
// delivery, contribution and sum discharge columns are made by hand, as
// their builders leave them; the plant rows are read back term by term
// against the formulation worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "core/settings/global_settings.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/reserve/plant_reserve_rows.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/row_terms.h"

namespace plant_reserve_rows_test {

constexpr double kHead = 250.0;
using Terms = tarq_test::RowTerms;

class PlantReserves : public ProductionModel {
 protected:
  PlantReserves() : plant_(plant("P0")), g0_(generator("G0")), g1_(generator("G1")) {
    connect(plant_, g0_);
    connect(plant_, g1_);
    // 14.7 MW at 10 m3/s and 110 MW at 50 m3/s: the production limits
    // 20 and 100 (60) bind, the curve's discharge range stays 10 to 50.
    for (tarq_generator* g : {&g0_, &g1_}) {
      g->p_min = 20.0;
      g->turb_eff_curves = curves({curve(kHead, {10.0, 50.0}, {60.0, 90.0})});
    }
    g0_.p_max = 100.0;
    g1_.p_max = 60.0;
    plant_.gross_head = series({kHead});
    sys.settings->plant_code = 0;
    tarq_test::fresh_program(sys);
  }

  LpBuilder lp() { return LpBuilder(sys); }
  // Unit columns carry a cost, as their builders give them, so that one in
  // no plant row still passes the program check.
  int delivery(int g, int k) {
    const int column = lp().add(lp_col::kReserveGeneratorDelivery, 0, 0, 0, g, 0, k);
    lp().set_column(column, 1.0, 100.0, 0.0);
    return column;
  }
  int unit_contribution(int g, int k) {
    const int column = lp().add(lp_col::kReserveGeneratorContribution, 0, 0, 0, g, 0, k);
    lp().set_column(column, 1.0, 1.0, 0.0);
    return column;
  }
  int b(int k) { return lp().find(lp_col::kReservePlantContribution, 0, 0, 0, k); }
  void build() { TARQ_plant_reserve_rows(sys, plant_, 0, 0, 0, kHead); }
  template <int N, typename... Values>
  int row(LpRowKind<N> kind, Values... tuple) {
    return lp().find(kind, tuple...);
  }
  Terms terms(int r) { return tarq_test::row_terms(sys, r); }
  // Sense, right-hand side and every term of row r.
  void expect_row(int r, char sense, double rhs, const Terms& expected) {
    tarq_test::expect_row_terms(sys, r, sense, rhs, expected, 1e-9);
  }

  tarq_plant& plant_;
  tarq_generator& g0_;
  tarq_generator& g1_;
};

// FRR_UP minimum and maximum over both units with one contribution column;
// an FRR_DOWN minimum without any unit delivering FRR_DOWN builds nothing;
// in the incremental description the summed previous deliveries fix B.
TEST_F(PlantReserves, MinimumAndMaximumOverTheUnits) {
  plant_.frr_up_min = series({10.0});
  plant_.frr_up_max = series({30.0});
  plant_.frr_down_min = series({5.0});
  const int d0 = delivery(0, 4);
  const int d1 = delivery(1, 4);
  build();
  const int b4 = b(4);
  ASSERT_GE(b4, 0);
  EXPECT_DOUBLE_EQ(lp().get_ub(b4), 1.0);
  EXPECT_DOUBLE_EQ(lp().get_cost(b4), sys.settings->reserve_contribution_cost);
  expect_row(row(lp_row::kReservePlantMin, 0, 0, 0, 4), 'G', 0.0, {{d0, 1}, {d1, 1}, {b4, -10}});
  expect_row(row(lp_row::kReservePlantMinUpperBound, 0, 0, 0, 4), 'L', 0.0, {{d0, 1}, {d1, 1}, {b4, -320}});
  expect_row(row(lp_row::kReservePlantMax, 0, 0, 0, 4), 'L', 0.0, {{d0, 1}, {d1, 1}, {b4, -30}});
  EXPECT_EQ(row(lp_row::kReservePlantMin, 0, 0, 0, 5), -1);
  EXPECT_EQ(b(5), -1);
  EXPECT_EQ(lp_check_program(sys), "");

  sys.settings->plant_code = 2;
  sys.settings->universal_mip = 1;
  for (const auto& [previous, lower, upper] : std::vector<std::array<double, 3>>{{0.0005, 0, 0}, {2.0, 1, 1}}) {
    tarq_test::fresh_program(sys);
    g0_.frr_up_delivery = series({previous / 2});
    g1_.frr_up_delivery = series({previous / 2});
    delivery(0, 4);
    build();
    EXPECT_DOUBLE_EQ(lp().get_lb(b(4)), lower);
    EXPECT_DOUBLE_EQ(lp().get_ub(b(4)), upper);
    EXPECT_EQ(lp().find(lp_col::kReservePlantMinLimitPenalty, 0, 0, 0, 4) >= 0, lower > 0.0);
  }
}

// Symmetric FRR: none below a flag of 1; from 1 on, the plant's up and
// down contribution columns at cost 0 (also after an FRR_UP minimum) tie
// the units that may deliver both.
TEST_F(PlantReserves, FrrSymmetry) {
  plant_.frr_up_min = series({10.0});
  plant_.frr_symmetric_flag = series({0.99});
  delivery(0, 4);
  const int b4 = unit_contribution(0, 4);
  const int b5 = unit_contribution(0, 5);
  unit_contribution(1, 4);  // unit 1 delivers FRR_UP only
  build();
  EXPECT_EQ(row(lp_row::kReserveGeneratorSymmetricUpDown, 0, 0, 0, 0, 0, 4), -1);
  EXPECT_DOUBLE_EQ(lp().get_cost(b(4)), sys.settings->reserve_contribution_cost);

  tarq_test::fresh_program(sys);
  plant_.frr_symmetric_flag = series({1.0});
  delivery(0, 4);
  unit_contribution(0, 4);
  unit_contribution(0, 5);
  unit_contribution(1, 4);
  build();
  const int up = b(4);
  const int down = b(5);
  EXPECT_DOUBLE_EQ(lp().get_cost(up), 0.0);
  EXPECT_DOUBLE_EQ(lp().get_cost(down), 0.0);
  expect_row(row(lp_row::kReserveGeneratorSymmetricUpDown, 0, 0, 0, 0, 0, 4), 'L', 1.0, {{b5, 1}, {b4, -1}, {up, 1}});
  expect_row(row(lp_row::kReserveGeneratorSymmetricUpDown, 0, 0, 0, 0, 0, 5), 'L', 1.0,
             {{b4, 1}, {b5, -1}, {down, 1}});
  expect_row(row(lp_row::kReserveGeneratorSymmetricCommitment, 0, 0, 0, 0, 0, 4), 'L', 0.0, {{b4, 1}, {up, -1}});
  expect_row(row(lp_row::kReserveGeneratorSymmetricCommitment, 0, 0, 0, 0, 0, 5), 'L', 0.0, {{b5, 1}, {down, -1}});
  EXPECT_EQ(row(lp_row::kReserveGeneratorSymmetricUpDown, 0, 0, 0, 1, 0, 4), -1);
  EXPECT_EQ(lp_check_program(sys), "");
}

// Totals count every up type of generators and pumps with a penalty above
// the limit; spinning leaves RR out.
TEST_F(PlantReserves, SpinningAndTotalRows) {
  plant_.sum_reserve_up_max = series({50.0});
  plant_.spinning_reserve_up_max = series({40.0});
  std::vector<int> up;
  for (const int k : {0, 2, 4, 6}) up.push_back(delivery(0, k));
  const int pump_rr = lp().add(lp_col::kPumpReserveDelivery, 0, 0, 0, 0, 6);
  lp().set_bounds(pump_rr, 0.0, 10.0);
  delivery(1, 5);  // down: in neither up row
  build();
  const int penalty = lp().find(lp_col::kReservePlantMaxTotalPenalty, 0, 0, 0, kLpUp);
  EXPECT_DOUBLE_EQ(lp().get_cost(penalty), sys.settings->reserve_group_penalty_cost);
  expect_row(row(lp_row::kReservePlantMaxTotal, 0, 0, 0, kLpUp), 'L', 50.0,
             {{up[0], 1}, {up[1], 1}, {up[2], 1}, {up[3], 1}, {pump_rr, 1}, {penalty, -1}});
  expect_row(row(lp_row::kReservePlantMaxSpinning, 0, 0, 0, kLpUp), 'L', 40.0, {{up[0], 1}, {up[1], 1}, {up[2], 1}});
  EXPECT_EQ(row(lp_row::kReservePlantMaxTotal, 0, 0, 0, kLpDown), -1);
  EXPECT_EQ(lp_check_program(sys), "");
}

// Discharge with all reserves activated: generator 0 at P 60, Q 28 the
// previous solve moves at 0.55 m3/s per MW up to (100, 50) and at 0.45 down
// to (20, 10); a generator that was off (Q 0) uses the average 0.5.
TEST_F(PlantReserves, DischargeWithActivatedReserves) {
  struct Case {
    double p0;
    double q0;
    double up;
    double down;
  };
  plant_.max_q_reserve_constr = series({70.0});
  plant_.min_q_reserve_constr = series({15.0});
  for (const Case& c : {Case{60, 28, 0.55, 0.45}, Case{0, 0, 0.5, 0.5}}) {
    SCOPED_TRACE(c.q0);
    tarq_test::fresh_program(sys);
    g0_.production = series({c.p0});
    g0_.discharge = series({c.q0});
    const int q = lp().add(lp_col::kGeneratorSumDischarge, 0, 0, 0, 0);
    lp().set_bounds(q, 0.0, 50.0);
    const int d0 = delivery(0, 0);
    const int d6 = delivery(0, 6);
    const int d1 = delivery(0, 1);
    build();
    const int over = lp().find(lp_col::kReservePlantDischargePenalty, 0, 0, 0, kLpUp);
    const int under = lp().find(lp_col::kReservePlantDischargePenalty, 0, 0, 0, kLpDown);
    expect_row(row(lp_row::kReservePlantDischarge, 0, 0, 0, kLpUp), 'L', 70.0,
               {{q, 1}, {d0, c.up}, {d6, c.up}, {over, -1}});
    expect_row(row(lp_row::kReservePlantDischarge, 0, 0, 0, kLpDown), 'G', 15.0, {{q, 1}, {d1, -c.down}, {under, 1}});
    EXPECT_GT(lp().get_cost(over), 0.0);
    EXPECT_EQ(lp_check_program(sys), "");
  }
}

}  // namespace plant_reserve_rows_test
