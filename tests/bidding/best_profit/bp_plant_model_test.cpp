// The plant model of the best-profit computation on the two-unit plant:
// productions and their inverse, combination limits, the marginal step, best
// efficiencies, and the losses that shape the heads.
#include "bidding/best_profit/bp_plant_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "records/gate/gate.h"
#include "tests/support/best_profit_plant.h"

namespace {

using tarq_test::series;

class BpPlantModel : public tarq_test::BestProfitPlant {
 protected:
  std::vector<double> productions(std::vector<double> q) {
    std::vector<double> p(q.size());
    std::vector<double> h(q.size());
    bp_unit_productions(&sys, station, 0, 0, q, p, h);
    return p;
  }
  std::vector<double> heads(std::vector<double> q) {
    std::vector<double> h(q.size());
    bp_unit_heads(&sys, station, 0, 0, q, h);
    return h;
  }
};

TEST_F(BpPlantModel, ProductionsFollowTheHeadAndTheTurbineCurves) {
  const std::vector<double> p = productions({10.0, 5.0});
  EXPECT_NEAR(p[0], 10.0, 1e-9);
  EXPECT_NEAR(p[1], 4.0, 1e-9);
  // No flow, or no head, gives exactly nothing.
  EXPECT_EQ(productions({1e-6, 5.0})[0], 0.0);
  station_plant().gross_head = series({1e-6, 1e-6, 1e-6, 1e-6, 1e-6, 1e-6});
  EXPECT_EQ(productions({10.0, 5.0})[1], 0.0);
}

TEST_F(BpPlantModel, AGeneratorCurveTakesItsShareOfTheTurbinePower) {
  unit_at(0).gen_eff_curve =
      std::make_unique<XY>(std::vector<double>{0.0, 60.0}, std::vector<double>{95.0, 95.0}, 104, 103);
  check_turb_eff_curves(&sys);
  EXPECT_NEAR(productions({20.0, 0.0})[0], 19.0, 1e-9);
  // The inverse divides the target by the generator's efficiency.
  std::vector<double> q(2);
  std::vector<double> h(2);
  EXPECT_TRUE(bp_unit_discharges_for_productions(&sys, station, 0, 0, std::vector<double>{19.0, 0.0},
                                                 std::vector<double>{10.0, 0.0}, q, h));
  EXPECT_NEAR(q[0], 20.0, 1e-3);
  EXPECT_NEAR(bp_unit_best_efficiency(unit_at(0)), 0.8 * 0.95, 1e-12);
}

TEST_F(BpPlantModel, TheInverseFindsTheDischargesOfTargetProductions) {
  std::vector<double> q(2);
  std::vector<double> h(2);
  ASSERT_TRUE(bp_unit_discharges_for_productions(&sys, station, 0, 0, std::vector<double>{14.0, 8.0},
                                                 std::vector<double>{10.0, 5.0}, q, h));
  EXPECT_NEAR(q[0], 14.0, 1e-3);
  EXPECT_NEAR(q[1], 10.0, 1e-3);
  EXPECT_DOUBLE_EQ(h[0], 125.0);
}

TEST_F(BpPlantModel, CombinationLimitsAreTheMembersDischargeLimits) {
  BpCombination only_g2;
  only_g2.generators = {false, true};
  const std::vector<int> needles{-1, -1};
  EXPECT_EQ(bp_comb_min_discharges(&sys, station, both_units(), 0, 0, needles), (std::vector<double>{10.0, 5.0}));
  EXPECT_EQ(bp_comb_max_discharges(&sys, station, both_units(), 0, 0, needles), (std::vector<double>{50.0, 50.0}));
  EXPECT_EQ(bp_comb_min_discharges(&sys, station, only_g2, 0, 0, needles), (std::vector<double>{0.0, 5.0}));
}

TEST_F(BpPlantModel, TheMarginalStepCountsTheWholeCombination) {
  std::vector<double> deltas(2);
  std::vector<double> h(2);
  double average = 0.0;
  const double marginal = bp_comb_marginal_step(&sys, station, 1, 0, 0, both_units(), 0.01,
                                                 std::vector<double>{14.0, 5.0}, std::vector<double>{14.0, 4.0},
                                                 average, deltas, h);
  EXPECT_NEAR(marginal, 1.25, 1e-9);
  EXPECT_NEAR(average, 19.01 / 18.008, 1e-12);
  EXPECT_NEAR(deltas[1], 0.008, 1e-12);
  EXPECT_NEAR(deltas[0], 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(bp_unit_best_efficiency(unit_at(0)), 0.8);
  EXPECT_DOUBLE_EQ(bp_unit_best_efficiency(unit_at(1)), 0.64);
}

// Two generators on penstock 1 and one on penstock 2 at 10, 20 and 30 m3/s:
// the penstocks lose 0.001 x 30^2 and 0.002 x 30^2 m.
TEST_F(BpPlantModel, EachPenstockLosesByItsOwnFlow) {
  unit(2, "Station_G3", 10.0, 80.0);
  unit_at(2).penstock = 2;
  station_plant().penstock_loss = {0.001, 0.002};
  const std::vector<double> h = heads({10.0, 20.0, 30.0});
  EXPECT_NEAR(h[0], 125.0 - 0.9, 1e-12);
  EXPECT_NEAR(h[1], 125.0 - 0.9, 1e-12);
  EXPECT_NEAR(h[2], 125.0 - 1.8, 1e-12);
}

// The losses common to the plant add up: main loss k Q^2 (a plant without
// factors loses nothing there) and the tunnel factors.
TEST_F(BpPlantModel, CommonLossesLowerEveryHead) {
  station_plant().main_loss = std::vector<double>();  // no factors and no storage left
  EXPECT_DOUBLE_EQ(heads({10.0, 10.0})[0], 125.0);
  station_plant().main_loss = {0.001};
  station_plant().inlet_tunnel_loss_factor = 0.002;
  station_plant().outlet_tunnel_loss_factor = 0.003;
  EXPECT_NEAR(heads({10.0, 10.0})[1], 125.0 - 0.006 * 400.0, 1e-12);
}

// A bypass gate of 30 m3/s passes the tailrace or intake loss curve (0.1 m
// per 10 m3/s) only where the plant's flag lets it.
TEST_F(BpPlantModel, BypassFlowsCountWhereTheirFlagsSaySo) {
  auto bypass = std::make_unique<tarq_gate>("Bypass");
  bypass->discharge = series({30, 30, 30, 30, 30, 30});
  tarq_plant& p = station_plant();
  p.tailrace_bypass_gates = {bypass.get()};
  p.intake_bypass_gates = {bypass.get()};
  const auto loss_curve = [] {
    auto curves = std::make_unique<XYN>();
    curves->add(std::make_unique<XY>(std::vector<double>{0.0, 100.0}, std::vector<double>{0.0, 1.0}, 108, 102));
    return curves;
  };
  struct Case {
    bool intake;
    double flag;
    double bypass_flow;
  };
  for (const Case c : {Case{true, 0.5, 0.0}, Case{true, 0.6, 30.0}, Case{false, -1.0, 30.0}, Case{false, 0.0, 0.0}}) {
    p.intake_loss.reset();
    p.tailrace_loss.reset();
    (c.intake ? p.intake_loss : p.tailrace_loss) = loss_curve();
    (c.intake ? p.intake_loss_from_bypass_flag : p.tailrace_loss_from_bypass_flag) =
        series({c.flag, c.flag, c.flag, c.flag, c.flag, c.flag});
    const double flow = c.intake ? bp_intake_bypass_flow(station, 0, 0) : bp_tailrace_bypass_flow(station, 0, 0);
    EXPECT_EQ(flow, c.bypass_flow) << c.intake << " " << c.flag;
    EXPECT_NEAR(heads({10.0, 10.0})[0], 125.0 - 0.01 * (20.0 + c.bypass_flow), 1e-12) << c.intake << " " << c.flag;
  }
}

}  // namespace
