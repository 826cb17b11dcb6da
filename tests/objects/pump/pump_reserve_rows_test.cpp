// A pump's reserve rows on a tiny model: plant 0, pump 0, one hourly step
// (two for ramping), consumption range K 5 to M 8, "p_nom" and "p_max" 8,
// consumption and on-off columns made by hand. The rows are read back term
// by term against the formulation worked out by hand, and two programs are
// solved through the solver plug-in.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/generator/unit_reserve_rows.h"
#include "records/reserve/reserve_group.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/row_terms.h"

namespace pump_reserve_rows_test {

constexpr double kLowest = 5.0;
constexpr double kHighest = 8.0;
using Terms = tarq_test::RowTerms;

class PumpReserves : public ProductionModel {
 protected:
  PumpReserves() : plant_(plant("P0")), pump_(pump("U0")), group_("R") {
    connect(plant_, pump_);
    pump_.p_nom = 8.0;
    pump_.p_max = 8.0;
    sys.settings->plant_code = 0;  // full description
    tarq_test::fresh_program(sys);
  }

  LpBuilder lp() { return LpBuilder(sys); }
  void join(int k) {
    group_.*kReserveGroupObligations[static_cast<std::size_t>(k)] = series({5.0});
    pump_.reserve_groups[k].push_back(&group_);
  }
  void single_point() { pump_.turb_eff_curves = curves({curve(100.0, {5.0}, {80.0})}); }
  int consumption(int t = 0) {
    const int column = lp().find_or_add(lp_col::kPumpProduction, t, 0, 0, 0);
    lp().set_bounds(column, 0.0, kHighest);
    return column;
  }
  int on_off(int t = 0) {
    const int column = lp().find_or_add(lp_col::kPumpOnOff, t, 0, 0, 0);
    lp().set_bounds(column, 0.0, 1.0);
    return column;
  }
  void build(int on, int t = 0, double highest = kHighest) {
    TARQ_pump_reserve_rows(sys, plant_, pump_, t, 0, 0, kLowest, highest, on);
  }
  void incremental() { sys.settings->plant_code = 2; }

  int d(int k, int t = 0) { return lp().find(lp_col::kPumpReserveDelivery, t, 0, 0, 0, k); }
  int x(int k) { return lp().find(lp_col::kPumpReserveExtra, 0, 0, 0, 0, k); }
  int b(int k) { return lp().find(lp_col::kReservePumpContribution, 0, 0, 0, 0, k); }
  int inverse(int k) { return lp().find(lp_col::kPumpInverseDroop, 0, 0, 0, 0, k); }
  int limit(int k) { return lp().find(lp_col::kPumpFcrLimit, 0, 0, 0, 0, k); }
  template <int N, typename... Values>
  int row(LpRowKind<N> kind, Values... tuple) {
    return lp().find(kind, tuple...);
  }
  Terms terms(int r) { return tarq_test::row_terms(sys, r); }
  // Sense, right-hand side and every term of row r.
  void expect_row(int r, char sense, double rhs, const Terms& expected) {
    tarq_test::expect_row_terms(sys, r, sense, rhs, expected, 1e-12);
  }
  void expect_bounds(int column, double lower, double upper) {
    ASSERT_GE(column, 0);
    EXPECT_NEAR(lp().get_lb(column), lower, 1e-12);
    EXPECT_NEAR(lp().get_ub(column), upper, 1e-12);
  }

  tarq_plant& plant_;
  tarq_pump& pump_;
  tarq_reserve_group group_;
};

// Up side: FRR_UP by a flagged schedule, FCR_N_UP and FCR_D_UP below the
// lowest consumption down to "p_fcr_min" on one shared band, and RR_UP
// without "p_rr_min" under the stop switch, whose band also bounds the FCR
// extras. Without an on-off column the head-room is a constant.
TEST_F(PumpReserves, UpSideWithSharedBandsAndSchedule) {
  pump_.frr_up_schedule = series({2.0});
  pump_.frr_up_schedule_flag = series({1.0});
  pump_.p_fcr_min = series({3.0});
  sys.settings->rr_up_stop_mip = 1;
  for (const int k : {0, 2, 6}) join(k);
  const int p = consumption();
  const int on = on_off();
  build(on);
  const int penalty = lp().find(lp_col::kReserveSchedulePenalty, 0, 0, 0, 10, 0, 4);
  EXPECT_DOUBLE_EQ(lp().get_cost(penalty), 10000.0);
  expect_row(row(lp_row::kPumpReserveSchedule, 0, 0, 0, 0, 4), 'E', 2.0, {{d(4), 1}, {penalty, 1}});
  expect_row(row(lp_row::kReservePump, 0, 0, 0, 0, kLpUp), 'L', 0.0,
             {{p, -1}, {on, 5}, {d(0), 1}, {d(2), 1}, {d(4), 1}, {d(6), 1}, {x(0), -1}, {x(2), -1}, {x(6), -1}});
  expect_row(row(lp_row::kReservePumpExtraLimit, 0, 0, 0, 0, 0), 'L', 0.0, {{x(0), 1}, {x(2), 1}, {on, -2}});
  EXPECT_EQ(row(lp_row::kReservePumpExtraLimit, 0, 0, 0, 0, 2), -1);
  for (const int k : {0, 2, 6}) {
    expect_row(row(lp_row::kReservePumpExtraCommitment, 0, 0, 0, 0, k), 'L', 0.0, {{x(k), 1}, {d(k), -1}});
  }
  expect_row(row(lp_row::kReservePumpExtraLimit, 0, 0, 0, 0, 6), 'L', 0.0,
             {{x(6), 1}, {x(0), 1}, {x(2), 1}, {on, -5}});
  EXPECT_EQ(row(lp_row::kReservePump, 0, 0, 0, 0, kLpDown), -1);
  EXPECT_EQ(lp_check_program(sys), "");

  tarq_test::fresh_program(sys);
  const int p2 = consumption();
  build(-1);
  expect_row(row(lp_row::kReservePumpExtraLimit, 0, 0, 0, 0, 0), 'L', 2.0, {{x(0), 1}, {x(2), 1}});
  EXPECT_DOUBLE_EQ(lp().get_rhs(row(lp_row::kReservePump, 0, 0, 0, 0, kLpUp)), -5.0);
  EXPECT_DOUBLE_EQ(lp().find_element(row(lp_row::kReservePump, 0, 0, 0, 0, kLpUp), p2), -1.0);
}

// Down side: FCR_N_DOWN above the highest consumption up to "p_fcr_max",
// FRR_DOWN, and RR_DOWN that a stopped pump may deliver: outside the
// head-room row, with its own minimum, upper bound and maximum rows; a pump
// at one point (no extras) delivers all its down reserve by starting.
TEST_F(PumpReserves, DownSideAndRrDownWhileStopped) {
  pump_.p_fcr_max = series({10.0});
  for (const int k : {1, 5, 7}) join(k);
  const int p = consumption();
  const int on = on_off();
  build(on);
  expect_row(row(lp_row::kReservePump, 0, 0, 0, 0, kLpDown), 'L', 0.0,
             {{p, 1}, {on, -8}, {d(1), 1}, {d(5), 1}, {x(1), -1}});
  expect_row(row(lp_row::kReservePumpExtraLimit, 0, 0, 0, 0, 1), 'L', 0.0, {{x(1), 1}, {on, -2}});
  const int b7 = b(7);
  expect_bounds(b7, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(lp().get_cost(b7), sys.settings->reserve_contribution_cost);
  expect_row(row(lp_row::kReservePumpRrDownMin, 0, 0, 0, 0), 'G', 0.0, {{d(7), 1}, {b7, -5}, {on, 5}});
  expect_row(row(lp_row::kReservePumpRrDownMinUpperBound, 0, 0, 0, 0), 'L', 0.0, {{d(7), 1}, {b7, -16}});
  expect_row(row(lp_row::kReservePumpRrDownMax, 0, 0, 0, 0), 'L', 8.0,
             {{p, 1}, {d(7), 1}, {d(1), 1}, {d(5), 1}, {x(1), -1}});
  EXPECT_EQ(row(lp_row::kReserveBinaryPumpRrDown, 0, 0, 0, 0), -1);
  EXPECT_EQ(lp_check_program(sys), "");

  tarq_test::fresh_program(sys);
  single_point();
  consumption();
  build(on_off());
  EXPECT_EQ(x(1), -1);
  expect_row(row(lp_row::kReserveBinaryPumpRrDown, 0, 0, 0, 0), 'E', 0.0,
             {{d(7), 1}, {d(1), 1}, {d(5), 1}, {b(7), -8}});
  EXPECT_EQ(lp_check_program(sys), "");
}

// A pump that is off: the direct RR_DOWN entry, in the incremental
// description, takes the pump as running when its previous upflow was above
// the turn-off limit (right-hand side -K), else as stopped; a pump in no
// RR_DOWN gets nothing.
TEST_F(PumpReserves, RrDownOfAnOffPump) {
  TARQ_pump_rr_down_rows(sys, plant_, pump_, 0, 0, 0, kLowest, kHighest, -1);
  EXPECT_EQ(d(7), -1);
  join(7);
  pump_.p_rr_min = series({3.0});
  TARQ_pump_rr_down_rows(sys, plant_, pump_, 0, 0, 0, kLowest, kHighest, -1);
  expect_row(row(lp_row::kReservePumpRrDownMin, 0, 0, 0, 0), 'G', 0.0, {{d(7), 1}, {b(7), -3}});
  expect_row(row(lp_row::kReservePumpRrDownMax, 0, 0, 0, 0), 'L', 8.0, {{d(7), 1}});
  EXPECT_EQ(lp_check_program(sys), "");

  // Without a head the turn-off limit is 1e-6.
  incremental();
  for (const auto& [upflow, rhs] : std::vector<std::array<double, 2>>{{5.0, -3.0}, {0.0, 0.0}}) {
    tarq_test::fresh_program(sys);
    pump_.upflow = series({upflow});
    TARQ_pump_rr_down_rows(sys, plant_, pump_, 0, 0, 0, kLowest, kHighest, -1);
    EXPECT_DOUBLE_EQ(lp().get_rhs(row(lp_row::kReservePumpRrDownMin, 0, 0, 0, 0)), rhs);
  }
}

// Limits: a minimum with its contribution and upper bound, the FCR_N
// equality, the spinning maximum without RR, and no reserve at all below
// 0.01 MW.
TEST_F(PumpReserves, MinimumEqualityAndSpinningLimits) {
  pump_.fcr_n_up_min = series({2.0});
  sys.settings->universal_mip = 1;
  pump_.spinning_reserve_up_max = series({4.0});
  sys.settings->fcr_n_equality_flag = 1;
  for (const int k : {0, 1, 2, 4, 6}) join(k);
  consumption();
  build(on_off());
  const int b0 = b(0);
  expect_row(row(lp_row::kReservePumpMin, 0, 0, 0, 0, 0), 'G', 0.0, {{d(0), 1}, {b0, -2}});
  expect_row(row(lp_row::kReservePumpMinUpperBound, 0, 0, 0, 0, 0), 'L', 0.0, {{d(0), 1}, {b0, -16}});
  expect_row(row(lp_row::kPumpFcrNEquality, 0, 0, 0, 0), 'E', 0.0, {{d(0), 1}, {d(1), -1}});
  expect_row(row(lp_row::kReservePumpMaxSpinning, 0, 0, 0, 0, kLpUp), 'L', 4.0, {{d(0), 1}, {d(2), 1}, {d(4), 1}});
  EXPECT_EQ(row(lp_row::kReservePumpMaxSpinning, 0, 0, 0, 0, kLpDown), -1);
  EXPECT_EQ(lp_check_program(sys), "");

  // Incremental: the previous delivery fixes the contribution; one fixed on
  // gets the penalty that keeps the minimum row feasible.
  incremental();
  for (const auto& [previous, lower, upper] :
       std::vector<std::array<double, 3>>{{0.0005, 0.0, 0.0}, {1.0, 1.0, 1.0}}) {
    tarq_test::fresh_program(sys);
    pump_.fcr_n_up_delivery = series({previous});
    build(-1);
    expect_bounds(b(0), lower, upper);
    const int penalty = lp().find(lp_col::kReservePumpMinLimitPenalty, 0, 0, 0, 0, 0);
    EXPECT_EQ(penalty >= 0, lower > 0.0);
    if (penalty >= 0) {
      EXPECT_DOUBLE_EQ(lp().find_element(row(lp_row::kReservePumpMin, 0, 0, 0, 0, 0), penalty), 1.0);
    }
  }

  tarq_test::fresh_program(sys);
  build(-1, 0, 0.009);
  EXPECT_EQ(sys.lp_matrix->columns, 0);
  EXPECT_EQ(sys.lp_matrix->rows, 0);
}

// Droop: the inverse droop bounds from the droop range, the FCR limit
// F = 2 x band x "p_nom" x I with FCR_N_DOWN on I_0 even with separate
// droops, the convex cost segments, and the refusal of a range whose
// smallest droop is 0 while the largest is finite.
TEST_F(PumpReserves, InverseDroopLimitsAndSegments) {
  struct Case {
    double dmax;
    double lower;
  };
  join(0);
  join(1);
  pump_.droop_min = series({2.0});
  for (const Case& c : {Case{12.0, 1.0 / 12.0}, Case{1e20, 0.0}}) {
    tarq_test::fresh_program(sys);
    pump_.droop_max = series({c.dmax});
    build(-1);
    expect_bounds(inverse(0), c.lower, 0.5);
  }
  tarq_test::fresh_program(sys);
  pump_.droop_max = series({12.0});
  pump_.separate_droop = 1;
  build(-1);
  expect_row(row(lp_row::kReservePumpDroopLimit, 0, 0, 0, 0, 0), 'E', 0.0, {{limit(0), 1}, {inverse(0), -1.6}});
  expect_row(row(lp_row::kReservePumpDroopLimit, 0, 0, 0, 0, 1), 'E', 0.0, {{limit(1), 1}, {inverse(0), -1.6}});
  expect_row(row(lp_row::kReservePumpDeliveryLimit, 0, 0, 0, 0, 0), 'L', 0.0, {{d(0), 1}, {limit(0), -1}});
  EXPECT_EQ(inverse(1), -1);
  EXPECT_EQ(lp_check_program(sys), "");

  // Cost 10 x I^2 over droops 2 to 10: breakpoints 0.1 and 0.5.
  tarq_test::fresh_program(sys);
  pump_.separate_droop = 0;
  pump_.droop_max = series({10.0});
  pump_.droop_cost = series({10.0});
  pump_.discrete_droop_values = {2.0, 10.0};
  sys.settings->droop_cost_exponent = 2.0;
  sys.settings->droop_ref_value = 1.0;
  build(-1);
  EXPECT_DOUBLE_EQ(lp().get_cost(inverse(0)), 0.0);
  const int s0 = lp().find(lp_col::kPumpInverseDroopSegment, 0, 0, 0, 0, 0, 0);
  const int s1 = lp().find(lp_col::kPumpInverseDroopSegment, 0, 0, 0, 0, 0, 1);
  EXPECT_NEAR(lp().get_cost(s0), 1.0, 1e-9);
  EXPECT_NEAR(lp().get_cost(s1), 6.0, 1e-9);
  expect_bounds(s1, 0.0, 0.4);
  expect_row(row(lp_row::kReservePumpDroopSegment, 0, 0, 0, 0, 0), 'E', 0.0, {{inverse(0), 1}, {s0, -1}, {s1, -1}});
  EXPECT_EQ(lp_check_program(sys), "");

  tarq_test::fresh_program(sys);
  pump_.discrete_droop_values.clear();
  pump_.droop_min = series({1e-7});
  try {
    build(-1);
    FAIL() << "no exception";
  } catch (const TarqCoreException& e) {
    const std::string text = e.what();
    for (const char* part : {"Pump U0", "P0", "FCR_N_UP", "1e-07"}) {
      EXPECT_NE(text.find(part), std::string::npos) << text;
    }
  }
  EXPECT_EQ(inverse(0), -1);
}

// Ramping between two steps at the pump's own global price when neither the
// pump nor the type family gives one.
TEST_F(PumpReserves, RampingFallsBackToThePumpPrice) {
  join(5);
  sys.settings->frr_ramping_cost = 1e40;
  sys.settings->pump_reserve_ramping_cost = 3.0;
  build(-1, 0);
  build(-1, 1);
  const int down = lp().find(lp_col::kReservePumpRamping, 1, 0, 0, 0, 5, kLpUp);
  const int up = lp().find(lp_col::kReservePumpRamping, 1, 0, 0, 0, 5, kLpDown);
  EXPECT_DOUBLE_EQ(lp().get_cost(down), 3.0);
  EXPECT_DOUBLE_EQ(lp().get_cost(up), 3.0);
  expect_row(row(lp_row::kReservePumpRamping, 1, 0, 0, 0, 5), 'E', 0.0,
             {{down, 1}, {up, -1}, {d(5, 1), 1}, {d(5, 0), -1}});
  EXPECT_EQ(lp_check_program(sys), "");
}

// RR_UP by stopping: the stop column z ties the whole consumption to RR_UP,
// lets the extra below the lowest consumption run only when stopping and
// excludes the other reserves; a single-point pump ties its delivery. In
// the incremental description the previous solve fixes z.
TEST_F(PumpReserves, RrUpByStopping) {
  sys.settings->rr_up_stop_mip = 1;
  sys.settings->universal_mip = 1;
  join(0);
  join(6);
  const int p = consumption();
  build(-1);
  const int z = lp().find(lp_col::kReservePumpRrUpStop, 0, 0, 0, 0);
  EXPECT_EQ(sys.lp_matrix->column_types[static_cast<std::size_t>(z)], 'B');
  expect_row(row(lp_row::kReservePumpRrUpStop, 0, 0, 0, 0), 'L', 16.0, {{p, 1}, {d(6), -1}, {z, 16}});
  expect_row(row(lp_row::kReservePumpRrUpActivateStop, 0, 0, 0, 0), 'L', 0.0, {{x(6), 1}, {z, -16}});
  expect_row(row(lp_row::kReservePumpRrUpExclusion, 0, 0, 0, 0), 'L', 16.0, {{z, 16}, {d(0), 1}});
  EXPECT_EQ(lp_check_program(sys), "");

  tarq_test::fresh_program(sys);
  single_point();
  build(-1);
  expect_row(row(lp_row::kReservePumpRrUpActivateStop, 0, 0, 0, 0), 'L', 0.0,
             {{d(6), 1}, {lp().find(lp_col::kReservePumpRrUpStop, 0, 0, 0, 0), -16}});

  incremental();
  pump_.solver_consumption = series({5.0});
  for (const auto& [delivered, lower, upper] :
       std::vector<std::array<double, 3>>{{4.95, 1.0, 1.0}, {4.8, 0.0, 0.0}}) {
    tarq_test::fresh_program(sys);
    pump_.rr_up_delivery = series({delivered});
    build(-1);
    expect_bounds(lp().find(lp_col::kReservePumpRrUpStop, 0, 0, 0, 0), lower, upper);
  }
}

// Solved: consumption by hand in [0, 8] earning 20 per MW, no on-off column,
// FRR_DOWN by a flagged schedule. Schedule 2: consumption 6, D_5 2,
// objective -120. Schedule 9: the head-room gives D_5 8 at consumption 0,
// shortfall 1 at 10000.
TEST_F(PumpReserves, SolvedAgainstTheHeadRoom) {
  struct Case {
    double schedule;
    double consumption;
    double delivery;
    double objective;
  };
  join(5);
  pump_.frr_down_schedule_flag = series({1.0});
  for (const Case& k : {Case{2, 6, 2, -120}, Case{9, 0, 8, 10000}}) {
    SCOPED_TRACE(k.schedule);
    tarq_test::fresh_program(sys);
    pump_.frr_down_schedule = series({k.schedule});
    const int p = consumption();
    lp().set_cost(p, -20.0);
    build(-1);
    EXPECT_EQ(lp_check_program(sys), "");
    const int plants = sys.object_tables.plants.count;
    sys.object_tables.plants.count = 0;
    const int status = tarq_test::solve_by_plugin(sys);
    sys.object_tables.plants.count = plants;
    ASSERT_LE(status, 3);
    EXPECT_NEAR(tarq_test::solved(sys, p), k.consumption, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, d(5)), k.delivery, 1e-6);
    EXPECT_NEAR(sys.lp_problem->objective_value, k.objective, 1e-6);
  }
}

}  // namespace pump_reserve_rows_test
