// Pump operating functions: conversions between power and upflow, droop,
// commitment and reserve participation, limits at a head, turn-off limits
// and the lower convex hull.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/messages/messages.h"
#include "core/values/gravity.h"
#include "objects/pq_curve/lower_convex_hull.h"
#include "objects/pump/pump_conversion.h"
#include "objects/pump/pump_limits.h"
#include "objects/pump/pump_reserves.h"
#include "objects/pump/pump_state.h"
#include "records/reserve/reserve_group.h"
#include "tests/objects/production_model.h"

namespace {

// Fixture for the pump function tests. The flat curve keeps the efficiency the same at each flow
// from 1 to 3 m3/s, so expected powers follow by hand from hydraulic() divided by the efficiency,
// without going through the conversion functions under test.
class Pumps : public ProductionModel {
 protected:
  // A pump with one efficiency curve at head 100: efficiency `eff` percent
  // from 1 to 3 m3/s, consumption limits 2 to 8 MW.
  tarq_pump& flat_pump(const std::string& name, double eff = 90.0) {
    tarq_pump& u = pump(name);
    u.turb_eff_curves = curves({curve(100.0, {1.0, 3.0}, {eff, eff})});
    // At head 100 and 90 percent the curve itself spans about 1.09 to 3.27 MW. The lower limit of
    // 2 therefore lies inside the curve and the upper limit of 8 beyond it, which lets the limit
    // tests tell which bound won.
    u.p_min = 2.0;
    u.p_max = 8.0;
    return u;
  }
  // Hydraulic power in MW for a head in m and a flow in m3/s; the factor 0.001 is the water
  // density of 1000 kg/m3 over 1e6 W per MW. At head 100 and 1 m3/s it gives 0.981.
  static double hydraulic(double head, double q) { return 0.001 * TARQ_get_gravity() * head * q; }
};

TEST_F(Pumps, ZeroFlowOrPowerGivesZeros) {
  tarq_pump& u = flat_pump("U");
  // The outputs start at -1 so that a result left unwritten cannot pass for the expected zero.
  double p = -1.0, q = -1.0, eff = -1.0;
  EXPECT_EQ(TARQ_pump_find_p_from_q_mess(&sys, u, &p, &eff, 100.0, 0.0), 0);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(eff, 0.0);
  EXPECT_EQ(TARQ_pump_find_q_from_p_mess(&sys, u, &q, nullptr, 100.0, 0.0), 0);
  EXPECT_EQ(q, 0.0);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 0);
}

TEST_F(Pumps, WithoutMotorCurveOneStepAndBack) {
  tarq_pump& u = flat_pump("U");
  double p = 0.0, eff = 0.0;
  EXPECT_EQ(TARQ_pump_find_p_from_q_mess(&sys, u, &p, &eff, 100.0, 2.0), 0);
  // A pump draws more than the hydraulic power, so the efficiency divides: 1.962 / 0.9 = 2.18 MW.
  // The way back starts from this same p and must return the flow of 2.
  EXPECT_DOUBLE_EQ(p, hydraulic(100.0, 2.0) / 0.9);
  EXPECT_DOUBLE_EQ(eff, 0.9);
  double q = 0.0;
  EXPECT_EQ(TARQ_pump_find_q_from_p_mess(&sys, u, &q, &eff, 100.0, p), 0);
  EXPECT_NEAR(q, 2.0, 1e-9);
}

TEST_F(Pumps, AnInvalidEfficiencyLeavesMessage1230Pending) {
  tarq_pump& u = flat_pump("U", 120.0);
  double p = 0.0;
  // 120 percent is read as the fraction 1.2, which is refused with status 3. The message still
  // reports the power computed with it, 0.981 / 1.2 = 0.8175.
  EXPECT_EQ(TARQ_pump_find_p_from_q_mess(&sys, u, &p, nullptr, 100.0, 1.0), 3);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 1230);
  EXPECT_STREQ(TARQ_mess_pending_text(&sys),
               "Function TARQ_pump_find_p_from_q_mess finds invalid efficiency for generator U:\n"
               "Head: 100.000000, Power output: 0.817500, Discharge: 1.000000, Efficiency: 1.200000.\n");
  // The wrapper prints it and clears it.
  TARQ_pump_p_from_q(&sys, u, &p, nullptr, 100.0, 1.0);
  EXPECT_EQ(TARQ_mess_pending_number(&sys), 0);
}

TEST_F(Pumps, TheEleventhFailedConversionPrintsNothing) {
  // The motor efficiency sends the power back and forth between c and 2c.
  tarq_pump& u = flat_pump("U", 100.0);
  const double c = hydraulic(100.0, 1.0);
  // With a 100 percent pump curve, a power of c meets a motor efficiency of 0.5 and asks for 2c,
  // where the efficiency of 1.0 asks for c again. The iteration cannot settle; the reported 0.75
  // is the mean of the two efficiencies, and the status stays 0.
  u.gen_eff_curve = std::make_unique<XY>(std::vector<double>{c, 2.0 * c}, std::vector<double>{50.0, 100.0}, 0, 0);
  for (int i = 0; i < 11; ++i) {
    double p = 0.0, eff = 0.0;
    EXPECT_EQ(TARQ_pump_find_p_from_q_mess(&sys, u, &p, &eff, 100.0, 1.0), 0);
    EXPECT_DOUBLE_EQ(eff, 0.75);
  }
  // Eleven failures leave ten messages, and the counter stops at ten as well. The count is kept in
  // sys, so it runs on across calls.
  EXPECT_EQ(printed(3204).size(), 10u);
  EXPECT_EQ(sys.report_counters.conversion_failures_3204, 10);
}

TEST_F(Pumps, DroopLimits) {
  tarq_pump& u = pump("U");
  EXPECT_EQ(TARQ_pump_min_droop(u, 0, 0, 0), 1.0);
  EXPECT_EQ(TARQ_pump_max_droop(u, 0, 0, 0), 12.0);
  u.discrete_droop_values = {4.0, 8.0};
  // Range ends move inward to a listed value: the maximum 6 drops to 4 and the minimum 5 rises to
  // 8. Each end is handled by itself, so here the minimum ends up above the maximum.
  u.droop_max = series({6.0});
  u.droop_min = series({5.0});
  EXPECT_EQ(TARQ_pump_max_droop(u, 0, 0, 0), 4.0);
  EXPECT_EQ(TARQ_pump_min_droop(u, 0, 0, 0), 8.0);
  // A 0 among the discrete values lifts the maximum to 1e20, whatever droop_max says.
  u.discrete_droop_values = {4.0, 0.0, 8.0};
  EXPECT_EQ(TARQ_pump_max_droop(u, 0, 0, 0), 1e20);
  // The fixed droop goes before both the discrete values and droop_min.
  u.fixed_droop = series({3.0});
  EXPECT_EQ(TARQ_pump_min_droop(u, 0, 0, 0), 3.0);
  u.separate_droop = 1;
  u.fcr_n_discrete_droop_values = {2.0};
  // With separate droops, reserve type 1 (FCR_N_DOWN) reads the FCR_N list, while type 2
  // (FCR_D_UP) still reads the common one.
  EXPECT_EQ(TARQ_pump_discrete_droop_values(u, 1), u.fcr_n_discrete_droop_values);
  EXPECT_EQ(TARQ_pump_discrete_droop_values(u, 2), u.discrete_droop_values);
  EXPECT_EQ(TARQ_pump_droop_result(u, 5, 0, 0), 0.0);
  EXPECT_EQ(TARQ_pump_droop_cost(&sys, u, 4, 0, 0), sys.settings->droop_cost);
}

TEST_F(Pumps, ReserveSchedulesCommitExceptRrDown) {
  using Schedule = std::unique_ptr<TimeSeries> tarq_reserve_unit::*;
  // The position in this array is the reserve type number k passed to pump_in_reserve, so the
  // order must be kept.
  const Schedule schedules[8] = {&tarq_reserve_unit::fcr_n_up_schedule, &tarq_reserve_unit::fcr_n_down_schedule,
                                 &tarq_reserve_unit::fcr_d_up_schedule, &tarq_reserve_unit::fcr_d_down_schedule,
                                 &tarq_reserve_unit::frr_up_schedule,   &tarq_reserve_unit::frr_down_schedule,
                                 &tarq_reserve_unit::rr_up_schedule,    &tarq_reserve_unit::rr_down_schedule};
  for (int k = 0; k < 8; ++k) {
    // A new pump for each k keeps an earlier schedule from committing the pump under test. Type 7
    // gives 0 because a stopped pump may deliver RR_DOWN by starting.
    tarq_pump& u = pump("U" + std::to_string(k));
    u.*schedules[k] = series({5.0});
    EXPECT_EQ(TARQ_pump_commitment_state(u, 0, 0), k == 7 ? 0 : 2) << k;
    EXPECT_TRUE(pump_in_reserve(u, k, 0, 0)) << k;  // without any reserve group
  }
}

TEST_F(Pumps, CommitmentAndState) {
  tarq_pump& u = pump("U");
  EXPECT_EQ(TARQ_pump_state(u, -1, 0, false), 3);
  EXPECT_EQ(TARQ_pump_state(u, 0, 0, false), 0);
  // The settings below pile up on one pump, so the order shows precedence: a positive upflow
  // schedule turns state 2 into 3, then a zero consumption schedule turns it into 1 although the
  // upflow schedule and the commitment remain.
  u.committed_work = series({1.0, 0.0});
  EXPECT_EQ(TARQ_pump_commitment_state(u, 0, 0), 2);
  EXPECT_EQ(TARQ_pump_commitment_state(u, 1, 0), 1);
  u.upflow_schedule = series({3.0});
  EXPECT_EQ(TARQ_pump_commitment_state(u, 0, 0), 3);
  u.consumption_schedule = series({0.0});
  EXPECT_EQ(TARQ_pump_commitment_state(u, 0, 0), 1);
  u.max_p_constr = series({0.0});
  u.maintenance_flag = series({1.0});
  EXPECT_EQ(TARQ_pump_state(u, 0, 0, true), 1);
  int kind = 0;
  double value = 0.0;
  TARQ_pump_schedule(u, 0, 0, &kind, &value);
  EXPECT_EQ(kind, 3);
  u.startcost_const = 7.0;
  EXPECT_EQ(TARQ_pump_start_cost(u, 0, 0), 7.0);
}

TEST_F(Pumps, AZeroScheduleExcludesEvenWhenAGroupAsks) {
  tarq_pump& u = pump("U");
  tarq_reserve_group group("RG");
  group.frr_up_obligation = series({10.0});
  connect(u, group);
  // The zero schedule overrides the obligation of the connected group, which would otherwise bring
  // the pump into FRR_UP.
  u.frr_up_schedule = series({0.0});
  EXPECT_FALSE(pump_in_reserve(u, 4, 0, 0));
  EXPECT_FALSE(pump_in_reserve(u, 5, 0, 0));  // serves no group of that type
  EXPECT_FALSE(TARQ_pump_in_down_reserve(u, 0, 0));
  EXPECT_FALSE(TARQ_pump_rr_up_stop_mip(&sys, u, 0, 0));
}

TEST_F(Pumps, LimitsAtAHead) {
  tarq_pump& u = flat_pump("U");
  double p_min = 0.0, p_max = 0.0, q_min = 0.0, q_max = 0.0;
  PumpLimitMode none;
  pump_limits_at_head(&sys, u, 0, 0, &p_min, &p_max, 100.0, &q_min, &q_max, none);
  EXPECT_EQ(p_min, 0.0);
  EXPECT_EQ(q_max, 100000.0);

  PumpLimitMode by_curve;
  by_curve.by_curve = true;
  pump_limits_at_head(&sys, u, 0, 0, &p_min, &p_max, 100.0, &q_min, &q_max, by_curve);
  EXPECT_DOUBLE_EQ(q_min, 1.0);
  EXPECT_DOUBLE_EQ(p_max, hydraulic(100.0, 3.0) / 0.9);

  PumpLimitMode combined;
  combined.combined = true;
  // The tightest bound wins at both ends: 2.5 MW lies below the curve's 3.27 and p_max 8. The flow
  // limit follows the reduced power, 2.5 x 0.9 / 0.981, about 2.29 m3/s instead of 3.
  u.max_p_constr = series({2.5});
  pump_limits_at_head(&sys, u, 0, 0, &p_min, &p_max, 100.0, &q_min, &q_max, combined);
  EXPECT_DOUBLE_EQ(p_min, 2.0);  // p_min above the curve's minimum
  EXPECT_DOUBLE_EQ(p_max, 2.5);
  EXPECT_NEAR(q_max, 2.5 * 0.9 / hydraulic(100.0, 1.0), 1e-9);

  tarq_pump& single = pump("S");
  single.turb_eff_curves = curves({curve(100.0, {2.0}, {85.0})});
  single.p_min = 6.0;
  // The limits lie only 0.0005 MW apart, and both results become the upper one, so the
  // single-point pump gets one exact operating power.
  single.p_max = 6.0005;
  pump_limits_at_head(&sys, single, 0, 0, &p_min, &p_max, 100.0, &q_min, &q_max, combined);
  EXPECT_EQ(p_min, 6.0005);
  EXPECT_EQ(p_max, 6.0005);
}

TEST_F(Pumps, BestPointAndTurnOffLimits) {
  tarq_pump& u = pump("U");
  u.turb_eff_curves = curves({curve(80.0, {1.0, 2.0, 3.0}, {70.0, 90.0, 80.0}),
                              curve(120.0, {2.0, 3.0, 4.0}, {70.0, 90.0, 80.0})});
  double q = 0.0, p = 0.0, eff = 0.0;
  TARQ_pump_best_efficiency_point(&sys, u, 0, 0, &q, &p, 100.0, &eff, false);
  // The best flow is 2 at head 80 and 3 at head 120, so head 100 interpolates to 2.5. Below the
  // lowest curve the value is held at 2; extending the line to head 70 would give 1.75.
  EXPECT_DOUBLE_EQ(q, 2.5);
  TARQ_pump_best_efficiency_point(&sys, u, 0, 0, &q, &p, 70.0, &eff, false);
  EXPECT_DOUBLE_EQ(q, 2.0);

  tarq_pump& flat = flat_pump("F");
  EXPECT_EQ(TARQ_pump_turn_off_limit(&sys, flat, 0, 0, true, 0.0), 1e-6);
  EXPECT_DOUBLE_EQ(TARQ_pump_turn_off_limit(&sys, flat, 0, 0, true, 100.0), 2.0 * sys.settings->pump_turn_off_limit);

  tarq_plant& plant_of_pumps = plant("P");
  // 1e6 is the result when no pump can count, both for a plant without pumps and, further down,
  // when each pump is under maintenance.
  EXPECT_EQ(TARQ_plant_pump_turn_off_limit(&sys, plant_of_pumps, 0, 0, true, 100.0), 1e6);
  connect(plant_of_pumps, flat);
  tarq_pump& other = flat_pump("G");
  connect(plant_of_pumps, other);
  other.maintenance_flag = series({1.0});
  EXPECT_DOUBLE_EQ(TARQ_plant_pump_turn_off_limit(&sys, plant_of_pumps, 0, 0, true, 100.0),
                   2.0 * sys.settings->pump_turn_off_limit);
  flat.maintenance_flag = series({1.0});
  EXPECT_EQ(TARQ_plant_pump_turn_off_limit(&sys, plant_of_pumps, 0, 0, true, 100.0), 1e6);
  EXPECT_TRUE(TARQ_plant_pumps_fixed(plant_of_pumps.record, 0, 0));
}

TEST(LowerConvexHull, RepeatedXArePushedApartInTheCallersArray) {
  std::vector<double> x{0.0, 1.0, 1.0, 2.0};
  const std::vector<double> y{0.0, 1.0, 0.5, 0.0};
  // The second x of 1 is moved to 1.001 in x itself, so a caller must expect its array to change.
  // Both middle points lie above the line from (0, 0) to (2, 0) and drop out.
  EXPECT_EQ(TARQ_lower_convex_hull(x.data(), y.data(), 4), (std::vector<int>{0, 3}));
  EXPECT_DOUBLE_EQ(x[2], 1.001);

  std::vector<double> line{0.0, 1.0, 2.0};
  // Points exactly on a hull edge are kept.
  EXPECT_EQ(TARQ_lower_convex_hull(line.data(), line.data(), 3), (std::vector<int>{0, 1, 2}));
  std::vector<double> convex_x{0.0, 1.0, 2.0, 3.0};
  const std::vector<double> convex_y{0.0, 0.5, 2.0, 2.2};
  // Point 2 drops out: the line from point 1 to point 3 passes x = 2 at 1.35, below its y of 2.
  EXPECT_EQ(TARQ_lower_convex_hull(convex_x.data(), convex_y.data(), 4), (std::vector<int>{0, 1, 3}));
  double one = 5.0;
  EXPECT_EQ(TARQ_lower_convex_hull(&one, &one, 1), (std::vector<int>{0}));
}

}  // namespace
