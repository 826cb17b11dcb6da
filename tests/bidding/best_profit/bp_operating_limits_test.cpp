// The limits of best-profit operating points: production limits, reserve
// shortfalls, discharge and plant-limit feasibility, and the next
// production target with its snapping.
#include "bidding/best_profit/bp_operating_limits.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/best_profit_plant.h"

namespace {

using tarq_test::series;

std::unique_ptr<TimeSeries> bp_limits_constant(double value) {
  return series({value, value, value, value, value, value});
}

class BpOperatingLimits : public tarq_test::BestProfitPlant {};

// A flagged plant maximum limits the only generator of a plant, not one of two.
TEST_F(BpOperatingLimits, APlantMaximumLimitsOnlyASingleGenerator) {
  tarq_plant& p = station_plant();
  p.max_p_constr = bp_limits_constant(80.0);
  p.max_p_constr_flag = bp_limits_constant(1.0);
  unit_at(0).p_max = 100.0;
  EXPECT_EQ(bp_unit_max_production(station, unit_at(0), 0, 0), 100.0);
  p.generators.pop_back();
  EXPECT_EQ(bp_unit_max_production(station, unit_at(0), 0, 0), 80.0);
  // Unflagged, the limit does not count.
  p.max_p_constr_flag = bp_limits_constant(0.0);
  EXPECT_EQ(bp_unit_max_production(station, unit_at(0), 0, 0), 100.0);
}

TEST_F(BpOperatingLimits, ReserveShortfallsShrinkWithTheRoomAboveOrBelow) {
  tarq_generator& g = unit_at(0);
  g.fcr_n_down_schedule = bp_limits_constant(10.0);
  g.p_fcr_min = bp_limits_constant(30.0);
  g.fcr_n_up_schedule = bp_limits_constant(10.0);
  g.p_fcr_max = bp_limits_constant(40.0);
  struct Case {
    double x;
    double down;
    double up;
  };
  for (const Case c : {Case{35.0, 5.0, 5.0}, Case{45.0, 0.0, 10.0}, Case{25.0, 10.0, 0.0}}) {
    EXPECT_EQ(bp_unit_down_reserve_shortfall(g, 0, 0, c.x), c.down) << c.x;
    EXPECT_EQ(bp_unit_up_reserve_shortfall(g, 0, 0, c.x), c.up) << c.x;
  }
  // Schedules above 1e10 are not given.
  g.fcr_n_down_schedule = bp_limits_constant(1e40);
  EXPECT_EQ(bp_unit_down_reserve_shortfall(g, 0, 0, 35.0), 0.0);
}

TEST_F(BpOperatingLimits, FeasibilityHasATolerance) {
  BpCombination only_g1;
  only_g1.generators = {true, false};
  const std::vector<double> heads{125.0, 125.0};
  EXPECT_TRUE(bp_comb_discharges_feasible(&sys, station, only_g1, 0, 0, heads, std::vector<double>{20.0, 0.001}));
  EXPECT_FALSE(bp_comb_discharges_feasible(&sys, station, only_g1, 0, 0, heads, std::vector<double>{20.0, 0.0011}));
  EXPECT_FALSE(bp_comb_discharges_feasible(&sys, station, only_g1, 0, 0, heads, std::vector<double>{9.0, 0.0}));

  tarq_plant& p = station_plant();
  p.max_p_constr = bp_limits_constant(100.0);
  p.max_p_constr_flag = bp_limits_constant(1.0);
  const std::vector<double> q{10.0, 10.0};
  EXPECT_TRUE(bp_plant_limits_feasible(station, 0, 0, std::vector<double>{50.0, 50.0009}, q));
  EXPECT_FALSE(bp_plant_limits_feasible(station, 0, 0, std::vector<double>{50.0, 50.002}, q));
  EXPECT_EQ(bp_plant_min_discharge(station, 0, 0), -1e20);
}

TEST_F(BpOperatingLimits, TargetsSnapToBreakpoints) {
  BpCombination pelton = both_units();
  pelton.has_needle_generators = true;
  pelton.assignment_min_production = {10.0, 30.0};
  pelton.assignment_max_production = {20.0, 40.0};
  const std::vector<int> both{0, 1};
  struct Case {
    double r, u, g, step, target;
  };
  const Case cases[] = {
      {0.0, 14.0, 10.0, 3.9995, 14.0},  // within 0.001 below u
      {12.0, 14.0, 10.0, 2.0, 12.0},    // onto the reference
      {12.0, 22.0, 14.0, 4.0, 18.0},
      {12.0, 22.0, 18.0, 4.0, 22.0},
      {12.0, 22.0, 22.0, 4.0, 22.0},  // the range ends at u
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bp_next_production_target(station, 0, 0, both_units(), {}, c.r, c.u, c.g, c.step), c.target) << c.g;
  }
  // Between the needle assignments' intervals the target moves to the next start.
  EXPECT_EQ(bp_next_production_target(station, 0, 0, pelton, both, 0.0, 50.0, 20.0, 5.0), 30.0);
  EXPECT_EQ(bp_next_production_target(station, 0, 0, pelton, both, 0.0, 50.0, 10.0, 5.0), 15.0);
  // A flagged plant maximum is a breakpoint too.
  station_plant().max_p_constr = bp_limits_constant(16.0);
  EXPECT_EQ(bp_next_production_target(station, 0, 0, both_units(), {}, 0.0, 50.0, 10.0, 5.9995), 16.0);
}

}  // namespace
