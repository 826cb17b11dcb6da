// The reserve activation builder on small watercourses: a plant P between
// reservoirs, or fed by a tunnel network, with delivery columns made by
// hand. The tables are read back per reservoir; the calls are seen in the
// rows they leave, found by kind and tuple (table order is unspecified).
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <tuple>
#include <vector>

#include "core/settings/global_settings.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/reserve/reserve_activation_lp.h"
#include "records/reserve/reserve_type_names.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/tunnel_model.h"
#include "tests/support/fresh_program.h"

namespace reserve_activation_lp_test {

using RowKey = std::tuple<int, int, int, int>;  // (t, i, r, d)

class ReserveActivation : public tarq_test::TunnelModel {
 protected:
  // As while the first program of a run is built: tunnel networks load
  // from the model input.
  explicit ReserveActivation(int steps = 6) {
    sys.time_resolution = tarq_test::hourly_axis(steps);
    sys.test_model = 1;
  }

  // P between A (factor 0.5) and B.
  void between_reservoirs() {
    a_ = &reservoir("A");
    b_ = &reservoir("B");
    a_->energy_conversion_factor = 0.5;
    p_ = &plant("P");
    generator(*p_);
    link(*a_, *p_);
    link(*p_, *b_);
  }
  void program() {
    tarq_test::fresh_program(sys);
    for (int i = 0; i < LpBuilder(sys).step_count(); ++i) {
      for (int r = 0; r < TARQ_get_n_reservoirs(&sys); ++r) {
        lp().set_column(lp().add(lp_col::kReservoirStorage, i, 0, r), 1.0, 10.0, 0.0);
      }
    }
  }
  LpBuilder lp() { return LpBuilder(sys); }
  int delivery(int t, int k) {
    const int column = lp().add(lp_col::kReserveGeneratorDelivery, t, 0, 0, 0, 0, k);
    lp().set_column(column, 1.0, 100.0, 0.0);
    return column;
  }
  // (t, i, r, d) of every activation row.
  std::set<RowKey> rows() {
    std::set<RowKey> found;
    for (const auto& entry : lp().query(lp_row::kReservePlantActivation, kLpAny, kLpAny, kLpAny, kLpAny, kLpAny,
                                        kLpAny, kLpAny)) {
      const auto& x = entry.values;
      found.emplace(x[0], x[2], x[4], x[6]);
    }
    return found;
  }
  static double value(const ActivationTable& table, const tarq_reservoir& r, int t) {
    return table.at(&r)->get_value(t, 0);
  }

  tarq_reservoir* a_ = nullptr;
  tarq_reservoir* b_ = nullptr;
  tarq_plant* p_ = nullptr;
};

TEST_F(ReserveActivation, ReservoirTablesTurnAMegawattIntoVolumeOverTheStep) {
  between_reservoirs();
  const ActivationTable up = TARQ_plant_activation_object_map(sys, *p_, 0);
  const ActivationTable down = TARQ_plant_activation_factor_map(sys, *p_, 0);
  ASSERT_EQ(up.size(), 1u);
  ASSERT_EQ(down.size(), 1u);
  for (int t = 0; t < 6; ++t) {
    EXPECT_DOUBLE_EQ(value(up, *a_, t), 2.0);
    EXPECT_DOUBLE_EQ(value(down, *b_, t), 2.0);  // E taken from A
  }
  EXPECT_EQ(up.at(a_)->point_count(), 7);
  // Without a usable factor above, the downstream side has no volume per MW.
  a_->energy_conversion_factor = 0.0;
  EXPECT_TRUE(TARQ_plant_activation_object_map(sys, *p_, 0).empty());
  EXPECT_TRUE(TARQ_plant_activation_factor_map(sys, *p_, 0).empty());
}

// A and B feed P through tunnels T1 and T2; P discharges into C. No
// boundary factor came from P, so E = 1000 x its factor 0.8 for C. B's
// factor is 0: it gets no entry rather than an infinite coefficient.
TEST_F(ReserveActivation, TunnelNetworkAboveGivesEachBoundaryReservoirItsShare) {
  tarq_reservoir& a = reservoir("A");
  tarq_reservoir& b = reservoir("B");
  tarq_reservoir& c = reservoir("C");
  a.start_vol = 5.0;
  b.start_vol = 5.0;
  a.energy_conversion_factor = 2.0;
  tarq_tunnel& t1 = tunnel("T1");
  tarq_tunnel& t2 = tunnel("T2");
  tarq_plant& p = plant("P");
  p.prod_factor = 0.8;
  generator(p).discharge = constant(10.0);
  link(a, t1);
  link(b, t2);
  link(t1, p);
  link(t2, p);
  link(p, c);
  load();
  sys.time_resolution = tarq_test::hourly_axis(3);

  const ActivationTable up = TARQ_plant_activation_object_map(sys, p, 0);
  ASSERT_EQ(up.size(), 1u);
  std::vector<double> s(3, 0.0);
  TARQ_tunnel_volume_sensitivity(sys, network(), p, s.data());
  ASSERT_LT(s[0], 0.0);  // drawing from the network lowers A
  // Mm3 per MW of 1/2 over an hour as a flow: 0.5e6 / 3600 m3/s.
  EXPECT_NEAR(value(up, a, 1), -s[0] * 0.5e6 / 3600.0, 1e-9);
  const ActivationTable down = TARQ_plant_activation_factor_map(sys, p, 0);
  EXPECT_DOUBLE_EQ(value(down, c, 2), 1.0 / 800.0);

  // Once B's factor is positive and came from P, B has an entry and gives E.
  b.energy_conversion_factor = 4.0;
  b.plant_below = p.record;
  EXPECT_EQ(TARQ_plant_activation_object_map(sys, p, 0).size(), 2u);
  EXPECT_DOUBLE_EQ(value(TARQ_plant_activation_factor_map(sys, p, 0), c, 0), 0.25);
}

// A feeds P through T1; P releases into C through T2. A's factor 2 came
// from P, so a MW held over a step of h hours takes h / 2 Mm3 out of A and
// puts h / 2 Mm3 into C, as it would with A and C right at the plant, on
// steps of any length, and also when P's flow draws A below its lowest
// volume within the step (the level still falls; the volume would stay 0).
struct TunnelStepCase {
  int minutes;
  double start_vol;  // A's, Mm3 (0.001: 90.0001 m)
  double discharge;  // P's, m3/s (100 draws 0.36 Mm3 an hour)
};
void PrintTo(const TunnelStepCase& c, std::ostream* out) {
  *out << c.minutes << " min, A from " << c.start_vol << " Mm3, P at " << c.discharge << " m3/s";
}

class TunnelActivationSteps : public ReserveActivation, public ::testing::WithParamInterface<TunnelStepCase> {};

TEST_P(TunnelActivationSteps, AMegawattMovesHOverEOnEitherSide) {
  const TunnelStepCase& c = GetParam();
  sys.time_resolution = tarq_test::uniform_axis(3, 3, c.minutes);
  tarq_reservoir& a = reservoir("A");
  a.vol_head = tarq_test::curve({{0.0, 90.0}, {10.0, 100.0}});
  a.start_vol = c.start_vol;
  a.energy_conversion_factor = 2.0;
  tarq_reservoir& below = reservoir("C", 10.0, 20.0, 10.0);
  below.start_vol = 5.0;
  tarq_tunnel& t1 = tunnel("T1");
  tarq_tunnel& t2 = tunnel("T2", 5.0, 4.0, 0.01);
  tarq_plant& p = plant("P");
  generator(p).discharge = constant(c.discharge);
  link(a, t1);
  link(t1, p);
  link(p, t2);
  link(t2, below);
  a.plant_below = p.record;
  TARQ_create_tunnel_networks(sys);

  const ActivationTable up = TARQ_plant_activation_object_map(sys, p, 0);
  const ActivationTable down = TARQ_plant_activation_factor_map(sys, p, 0);
  ASSERT_EQ(up.size(), 1u);
  ASSERT_EQ(down.size(), 1u);
  const double per_mw = c.minutes / 60.0 / 2.0;
  for (int t = 0; t < 3; ++t) {
    EXPECT_NEAR(value(up, a, t), per_mw, 1e-6 * per_mw) << t;
    EXPECT_NEAR(value(down, below, t), per_mw, 1e-6 * per_mw) << t;
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, TunnelActivationSteps,
                         ::testing::Values(TunnelStepCase{15, 5.0, 10.0}, TunnelStepCase{30, 5.0, 10.0},
                                           TunnelStepCase{60, 5.0, 10.0}, TunnelStepCase{120, 5.0, 10.0},
                                           TunnelStepCase{15, 0.001, 100.0}, TunnelStepCase{60, 0.001, 100.0},
                                           TunnelStepCase{120, 0.001, 100.0}));

// Two reservoirs feed P, and A feeds Q beside it, all in one network: P's
// extra flow comes out of A and B together, so their shares of h / E add up
// to the whole, whatever Q draws, on steps of any length.
class TwoPlantNetworkSteps : public ReserveActivation, public ::testing::WithParamInterface<int> {};

TEST_P(TwoPlantNetworkSteps, SharesOfTwoReservoirsAbovePlantAddUpToTheWhole) {
  const int minutes = GetParam();
  sys.time_resolution = tarq_test::uniform_axis(3, 3, minutes);
  tarq_reservoir& a = reservoir("A");
  tarq_reservoir& b = reservoir("B", 90.0, 100.0, 5.0);
  a.start_vol = 5.0;
  b.start_vol = 2.0;
  a.energy_conversion_factor = 2.0;
  b.energy_conversion_factor = 2.0;
  tarq_plant& p = plant("P");
  tarq_plant& q = plant("Q");
  generator(p).discharge = constant(10.0);
  generator(q).discharge = constant(30.0);
  tarq_tunnel& t1 = tunnel("T1");
  tarq_tunnel& t2 = tunnel("T2", 50.0, 40.0, 0.02);
  tarq_tunnel& t3 = tunnel("T3");
  link(a, t1);
  link(b, t2);
  link(a, t3);
  link(t1, p);
  link(t2, p);
  link(t3, q);
  TARQ_create_tunnel_networks(sys);
  ASSERT_EQ(sys.tunnel_networks.size(), 1u);

  const ActivationTable up = TARQ_plant_activation_object_map(sys, p, 0);
  ASSERT_EQ(up.size(), 2u);
  for (int t = 0; t < 3; ++t) {
    EXPECT_GT(value(up, a, t), 0.0);
    EXPECT_GT(value(up, b, t), 0.0);
    EXPECT_NEAR(value(up, a, t) + value(up, b, t), minutes / 60.0 / 2.0, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, TwoPlantNetworkSteps, ::testing::Values(15, 30, 60, 120));

TEST_F(ReserveActivation, CallsAtEveryStepWithAFactorWithinTheActivationTime) {
  between_reservoirs();
  program();
  for (int t = 0; t < 6; ++t) delivery(t, kFcrNUp);
  p_->fcr_n_up_activation_time = 2.0;
  p_->fcr_n_up_activation_factor = tarq_test::series({0, 0, 0, 0.5, 0.5, 0});
  TARQ_build_reserve_activation_lp(sys, *p_, 0);
  const int a = a_->reservoir_index;
  const int b = b_->reservoir_index;
  EXPECT_EQ(rows(), (std::set<RowKey>{{3, 3, a, 1}, {3, 4, a, 1}, {3, 3, b, 0}, {3, 4, b, 0},
                                      {4, 4, a, 1}, {4, 5, a, 1}, {4, 4, b, 0}, {4, 5, b, 0}}));
  EXPECT_EQ(lp_check_program(sys), "");
}

struct NoRowCase {
  const char* what;
  double own_time;     // FCR_N_UP's activation time on the plant
  double global_time;  // FRR_UP's global activation time
  double factor_at_3;
  bool input;  // A above P
};

class ReserveActivationWithout : public ReserveActivation, public ::testing::WithParamInterface<NoRowCase> {};

TEST_P(ReserveActivationWithout, NoRows) {
  const NoRowCase& c = GetParam();
  a_ = &reservoir("A");
  b_ = &reservoir("B");
  a_->energy_conversion_factor = 0.5;
  p_ = &plant("P");
  generator(*p_);
  if (c.input) link(*a_, *p_);
  link(*p_, *b_);
  program();
  delivery(3, kFcrNUp);
  p_->fcr_n_up_activation_time = c.own_time;
  sys.settings->frr_up_activation_time = c.global_time;
  p_->fcr_n_up_activation_factor = tarq_test::series({0, 0, 0, c.factor_at_3, 0, 0});
  TARQ_build_reserve_activation_lp(sys, *p_, 0);
  EXPECT_TRUE(rows().empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReserveActivationWithout,
    ::testing::Values(NoRowCase{"a factor of 1e40 skips the step", 2.0, 0.0, 1e40, true},
                      NoRowCase{"times below 1e-6", 1e-7, 0.0, 0.5, true},
                      NoRowCase{"own time 0 does not take the global", 0.0, 0.0, 0.5, true},
                      NoRowCase{"a timed type without deliveries", 0.0, 2.0, 0.5, true},
                      NoRowCase{"no factor above: no volume per MW on either side", 2.0, 0.0, 0.5, false}));

// One hourly step. A's storage is fixed at 10.01 over its lowest volume 10;
// a MW of FRR_UP activated at 0.5 for 1 h moves 0.5 / 1000 Mm3 out of A,
// so 20 MW are free and each MW more costs 0.0005 x 10000 = 5 in penalty.
struct SolvedCase {
  double price;  // per MW of delivery (negative: earned)
  double delivery;
  double penalty;
  double objective;
};

class SolvedActivation : public ReserveActivation, public ::testing::WithParamInterface<SolvedCase> {
 protected:
  SolvedActivation() : ReserveActivation(1) {}
};

TEST_P(SolvedActivation, SellsReserveUpToWhatThePenaltyIsWorth) {
  const SolvedCase& c = GetParam();
  between_reservoirs();
  a_->energy_conversion_factor = 1000.0;
  a_->max_vol = 100.0;
  a_->min_vol_constr = tarq_test::series({10.0, 10.0});
  b_->max_vol = 100.0;
  tarq_test::fresh_program(sys);
  const int va = lp().add(lp_col::kReservoirStorage, 0, 0, a_->reservoir_index);
  lp().set_column(va, 0.0, 10.01, 10.01);
  lp().set_column(lp().add(lp_col::kReservoirStorage, 0, 0, b_->reservoir_index), 0.0, 1.0, 1.0);
  const int d = lp().add(lp_col::kReserveGeneratorDelivery, 0, 0, 0, 0, 0, kFrrUp);
  lp().set_column(d, c.price, 50.0, 0.0);
  sys.settings->frr_up_activation_time = 1.0;
  sys.settings->frr_up_activation_factor = 0.5;
  TARQ_build_reserve_activation_lp(sys, *p_, 0);
  ASSERT_EQ(lp_check_program(sys), "");

  const int penalty = lp().find(lp_col::kReservePlantActivationPenalty, 0, 0, 0, 0, a_->reservoir_index, kFrrUp, 1);
  ASSERT_GE(penalty, 0);
  // The records stay out of the solve: the fixture's objects have no curves
  // for the result write-back.
  ObjectTables kept = std::move(sys.object_tables);
  sys.object_tables = {};
  const int status = tarq_test::solve_by_plugin(sys);
  sys.object_tables = std::move(kept);
  ASSERT_LE(status, 3);
  EXPECT_NEAR(tarq_test::solved(sys, d), c.delivery, 1e-6);
  EXPECT_NEAR(tarq_test::solved(sys, penalty), c.penalty, 1e-9);
  EXPECT_NEAR(sys.lp_problem->objective_value, c.objective, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Prices, SolvedActivation,
                         ::testing::Values(SolvedCase{-4.0, 20.0, 0.0, -80.0}, SolvedCase{-6.0, 50.0, 0.015, -150.0}));

}  // namespace reserve_activation_lp_test
