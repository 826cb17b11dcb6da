// A generator's reserve rows on a tiny model: plant 0, generator 0, one
// hourly step (two for ramping), production range [20, 100], "p_nom" 100,
// production and commitment columns made by hand. The rows are read back
// term by term against the formulation worked out by hand, and two
// programs are solved through the solver plug-in.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/global_settings.h"
#include "core/tarq_core_exception.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/generator/generator_reserve_rows.h"
#include "objects/generator/unit_reserve_mechanisms.h"
#include "objects/generator/unit_reserve_rows.h"
#include "objects/needle/needle_comb_units.h"
#include "records/reserve/reserve_group.h"
#include "tests/objects/plugin_solve.h"
#include "tests/objects/production_model.h"
#include "tests/support/fresh_program.h"
#include "tests/support/row_terms.h"

namespace generator_reserve_rows_test {

constexpr double kPmin = 20.0;
constexpr double kPmax = 100.0;
using Terms = tarq_test::RowTerms;

class GeneratorReserves : public ProductionModel {
 protected:
  GeneratorReserves() : plant_(plant("P0")), unit_(generator("G0")), group_("R") {
    connect(plant_, unit_);
    unit_.p_nom = 100.0;
    unit_.p_max = 100.0;
    sys.settings->plant_code = 0;  // full description
    tarq_test::fresh_program(sys);
  }

  LpBuilder lp() { return LpBuilder(sys); }
  // The unit takes part in reserve type k through a group obligation.
  void join(int k) {
    group_.*kReserveGroupObligations[static_cast<std::size_t>(k)] = series({5.0});
    unit_.reserve_groups[k].push_back(&group_);
  }
  int production(int t = 0) {
    const int column = lp().find_or_add(lp_col::kGeneratorProduction, t, 0, 0, 0);
    lp().set_bounds(column, 0.0, kPmax);
    return column;
  }
  int commitment(int t = 0) {
    const int column = lp().find_or_add(lp_col::kGenOnOff, t, 0, 0, 0);
    lp().set_bounds(column, 0.0, 1.0);
    return column;
  }
  void build(int c, int t = 0, int n = 0, double pmax = kPmax) {
    TARQ_generator_reserve_rows(sys, plant_, unit_, t, 0, kPmin, pmax, n, c);
  }
  void incremental() { sys.settings->plant_code = 2; }

  int d(int k, int t = 0, int n = 0) { return lp().find(lp_col::kReserveGeneratorDelivery, t, 0, 0, 0, n, k); }
  int x(int k) { return lp().find(lp_col::kReserveGeneratorExtra, 0, 0, 0, 0, 0, k); }
  int b(int k, int n = 0) { return lp().find(lp_col::kReserveGeneratorContribution, 0, 0, 0, 0, n, k); }
  template <int N, typename... Values>
  int row(LpRowKind<N> kind, Values... tuple) {
    return lp().find(kind, tuple...);
  }
  Terms terms(int r) { return tarq_test::row_terms(sys, r); }
  // Sense, right-hand side and every term of row r.
  void expect_row(int r, char sense, double rhs, const Terms& expected) {
    tarq_test::expect_row_terms(sys, r, sense, rhs, expected, 1e-12);
  }
  char type_of(int column) { return sys.lp_matrix->column_types[static_cast<std::size_t>(column)]; }
  void expect_bounds(int column, double lower, double upper) {
    ASSERT_GE(column, 0);
    EXPECT_DOUBLE_EQ(lp().get_lb(column), lower);
    EXPECT_DOUBLE_EQ(lp().get_ub(column), upper);
  }

  tarq_plant& plant_;
  tarq_generator& unit_;
  tarq_reserve_group group_;
};

// FCR_N_UP by a flagged schedule: the delivery with its cost, the up row
// with the extra column of a "p_fcr_max" above pmax, its band and tie, and
// the schedule row with its penalty.
TEST_F(GeneratorReserves, UpSideWithExtraBandAndSchedule) {
  unit_.fcr_n_up_schedule = series({10.0});
  unit_.fcr_n_up_schedule_flag = series({1.0});
  unit_.fcr_n_up_cost = series({2.0});
  unit_.p_fcr_max = series({120.0});
  const int p = production();
  const int c = commitment();
  build(c);
  const int d0 = d(0);
  expect_bounds(d0, 0.0, kLpInfinity);
  EXPECT_EQ(lp().get_cost(d0), 2.0);
  const int x0 = x(0);
  expect_row(row(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpUp), 'L', 0.0, {{p, 1}, {d0, 1}, {x0, -1}, {c, -100}});
  expect_row(row(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, 0), 'L', 0.0, {{x0, 1}, {c, -20}});
  expect_row(row(lp_row::kReserveGeneratorExtraCommitment, 0, 0, 0, 0, 0, 0), 'L', 0.0, {{x0, 1}, {d0, -1}});
  const int penalty = lp().find(lp_col::kReserveSchedulePenalty, 0, 0, 0, 7, 0, 0);
  EXPECT_EQ(lp().get_cost(penalty), 10000.0);
  expect_row(row(lp_row::kReserveGeneratorSchedule, 0, 0, 0, 0, 0), 'E', 10.0, {{d0, 1}, {penalty, 1}});
  EXPECT_EQ(row(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpDown), -1);
  EXPECT_EQ(lp_check_program(sys), "");
}

// The capacity the up row puts on the commitment column by "p_fcr_max" of
// FCR_N_UP alone or of FCR_N_UP and FCR_D_UP on one series; without a
// commitment column the term becomes the right-hand side.
TEST_F(GeneratorReserves, UpCapacityByFcrLimit) {
  struct Case {
    double limit;
    bool with_fcr_d;
    bool commitment;
    double on_c;
    double rhs;
  };
  const Case cases[] = {{80, false, true, -80, 0},  {0, false, true, -100, 0}, {80, true, true, -80, 0},
                        {120, true, true, -100, 0}, {80, false, false, 0, 80}, {80, true, false, 0, 80}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.limit << " " << k.with_fcr_d << " " << k.commitment);
    tarq_test::fresh_program(sys);
    unit_.reserve_groups[0].clear();
    unit_.reserve_groups[2].clear();
    join(0);
    if (k.with_fcr_d) join(2);
    unit_.p_fcr_max = series({k.limit});
    const int c = k.commitment ? commitment() : -1;
    build(c);
    const int up = row(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpUp);
    EXPECT_DOUBLE_EQ(lp().get_rhs(up), k.rhs);
    if (c >= 0) {
      EXPECT_DOUBLE_EQ(lp().find_element(up, c), k.on_c);
    }
    if (k.with_fcr_d && k.limit > kPmax) {
      // FCR_D on the series of FCR_N joins its band.
      expect_row(row(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, 0), 'L', 0.0,
                 {{x(0), 1}, {x(2), 1}, {c, -20}});
      EXPECT_EQ(row(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, 2), -1);
      EXPECT_GE(row(lp_row::kReserveGeneratorExtraCommitment, 0, 0, 0, 0, 0, 2), 0);
    }
  }
}

// The down row with FCR_N_DOWN's band, FCR_D_DOWN sharing it, RR_DOWN's
// common band over the other extras, and the stop relaxation of RR_DOWN.
TEST_F(GeneratorReserves, DownSideBandsAndRrDownToZero) {
  join(1);
  join(3);
  join(7);
  unit_.p_fcr_min = series({5.0});
  unit_.p_rr_min = series({0.0});
  const int p = production();
  const int c = commitment();
  build(c);
  const int x1 = x(1);
  const int x3 = x(3);
  const int x7 = x(7);
  expect_row(row(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpDown), 'L', 0.0,
             {{c, 20}, {p, -1}, {d(1), 1}, {d(3), 1}, {d(7), 1}, {x1, -1}, {x3, -1}, {x7, -1}});
  expect_row(row(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, 1), 'L', 0.0, {{x1, 1}, {x3, 1}, {c, -15}});
  EXPECT_EQ(row(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, 3), -1);
  expect_row(row(lp_row::kReserveGeneratorExtraLimit, 0, 0, 0, 0, 0, 7), 'L', 0.0,
             {{x1, 1}, {x3, 1}, {x7, 1}, {c, -20}});
  EXPECT_EQ(lp_check_program(sys), "");

  // RR_DOWN alone, no "p_rr_min", under the stop rule.
  tarq_test::fresh_program(sys);
  unit_.reserve_groups[1].clear();
  unit_.reserve_groups[3].clear();
  unit_.p_rr_min.reset();
  sys.settings->rr_down_stop_mip = 1;
  production();
  build(commitment());
  const int z = lp().find(lp_col::kReserveGeneratorRrDownToZero, 0, 0, 0, 0, 0);
  EXPECT_EQ(lp().find_element(row(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpDown), z), -1.0);
  expect_row(row(lp_row::kReserveGeneratorRrDownToZero, 0, 0, 0, 0, 0), 'L', 0.0, {{z, 1}, {c, -20}});
  expect_row(row(lp_row::kReserveGeneratorExtraCommitment, 0, 0, 0, 0, 0, 7), 'L', 0.0, {{z, 1}, {d(7), -1}});
  EXPECT_EQ(lp_check_program(sys), "");
}

// Minimum and maximum rows with the contribution column: binary under
// "binary_reserve_limits" 1; continuous and fixed from the previous delivery
// in the incremental description, with the penalty once fixed to deliver.
TEST_F(GeneratorReserves, LimitRowsAndContributionFixing) {
  join(0);
  unit_.fcr_n_up_min = series({5.0});
  unit_.fcr_n_up_max = series({30.0});
  sys.settings->binary_reserve_limits = 1;
  build(commitment());
  const int b0 = b(0);
  EXPECT_EQ(type_of(b0), 'B');
  expect_row(row(lp_row::kReserveGeneratorMin, 0, 0, 0, 0, 0, 0), 'G', 0.0, {{d(0), 1}, {b0, -5}});
  expect_row(row(lp_row::kReserveGeneratorMinUpperBound, 0, 0, 0, 0, 0, 0), 'L', 0.0, {{d(0), 1}, {b0, -200}});
  expect_row(row(lp_row::kReserveGeneratorMax, 0, 0, 0, 0, 0, 0), 'L', 0.0, {{d(0), 1}, {b0, -30}});

  sys.settings->binary_reserve_limits = 0;
  sys.settings->universal_mip = 1;
  incremental();
  struct Case {
    double previous;
    double lower;
    double upper;
    bool penalty;
  };
  for (const Case k : {Case{0.0005, 0, 0, false}, Case{0.001, 1, 1, true}}) {
    SCOPED_TRACE(k.previous);
    tarq_test::fresh_program(sys);
    unit_.fcr_n_up_delivery = series({k.previous});
    build(-1);
    EXPECT_EQ(type_of(b(0)), 'C');
    expect_bounds(b(0), k.lower, k.upper);
    const int penalty = lp().find(lp_col::kReserveGeneratorMinLimitPenalty, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(penalty >= 0, k.penalty);
    if (k.penalty) {
      EXPECT_EQ(lp().get_cost(penalty), 20000.0);
      EXPECT_EQ(lp().find_element(row(lp_row::kReserveGeneratorMin, 0, 0, 0, 0, 0, 0), penalty), 1.0);
    }
    EXPECT_EQ(lp_check_program(sys), "");
  }
}

// A Pelton generator's two needle combinations share one schedule row and
// one spinning row (RR_UP never counts as spinning).
TEST_F(GeneratorReserves, PeltonCombinationsShareScheduleAndSpinningRows) {
  tarq_generator& pelton_unit = pelton(plant_, "G1", 100.0);
  plant_.gross_head = series({100.0});
  pelton_unit.type = kPeltonGeneratorType;
  pelton_unit.num_needle_comb = 2;
  pelton_unit.only_spinning_rr_up = 1;
  pelton_unit.fcr_n_up_schedule = series({10.0});
  pelton_unit.spinning_reserve_up_max = series({70.0});
  tarq_reserve_group group("Q");
  for (const int k : {2, 4, 6}) {
    group.*kReserveGroupObligations[static_cast<std::size_t>(k)] = series({5.0});
    pelton_unit.reserve_groups[k].push_back(&group);
  }
  incremental();
  for (int n = 0; n < 2; ++n) TARQ_generator_reserve_rows(sys, plant_, pelton_unit, 0, 0, kPmin, kPmax, n, -1);
  const auto delivery = [&](int n, int k) { return lp().find(lp_col::kReserveGeneratorDelivery, 0, 0, 0, 1, n, k); };
  const int penalty = lp().find(lp_col::kReserveSchedulePenalty, 0, 0, 0, 7, 1, 0);
  expect_row(row(lp_row::kReserveGeneratorSchedule, 0, 0, 0, 1, 0), 'E', 10.0,
             {{delivery(0, 0), 1}, {delivery(1, 0), 1}, {penalty, 1}});
  Terms spinning;
  for (int n = 0; n < 2; ++n) {
    for (const int k : {0, 2, 4}) spinning[delivery(n, k)] = 1.0;
  }
  expect_row(row(lp_row::kReserveGeneratorMaxSpinning, 0, 0, 0, 1, kLpUp), 'L', 70.0, spinning);
  EXPECT_EQ(row(lp_row::kReserveGeneratorMaxSpinning, 0, 0, 0, 1, kLpDown), -1);
}

// Ramping rows between two steps only with a ramping cost, never at t = 0.
TEST_F(GeneratorReserves, RampingRowsFromTheSecondStepWithACost) {
  join(0);
  for (const double cost : {0.0, 3.0}) {
    SCOPED_TRACE(cost);
    tarq_test::fresh_program(sys);
    unit_.reserve_ramping_cost_up = series({cost});
    build(-1, 0);
    build(-1, 1);
    EXPECT_EQ(row(lp_row::kReserveGeneratorRamping, 0, 0, 0, 0, 0, 0), -1);
    const int ramp = row(lp_row::kReserveGeneratorRamping, 1, 0, 0, 0, 0, 0);
    if (cost == 0.0) {
      EXPECT_EQ(ramp, -1);
      continue;
    }
    const int decrease = lp().find(lp_col::kReserveGeneratorRamping, 1, 0, 0, 0, 0, 0, 1);
    const int increase = lp().find(lp_col::kReserveGeneratorRamping, 1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(lp().get_cost(decrease), 3.0);
    EXPECT_EQ(lp().get_cost(increase), 3.0);
    expect_row(ramp, 'E', 0.0, {{decrease, 1}, {increase, -1}, {d(0, 1), 1}, {d(0, 0), -1}});
  }
}

// A unit with less than 0.01 MW of room gets nothing, schedules included.
TEST_F(GeneratorReserves, NoRoomNoRows) {
  unit_.fcr_n_up_schedule = series({10.0});
  join(1);
  build(-1, 0, 0, 0.009);
  EXPECT_EQ(sys.lp_matrix->columns, 0);
  EXPECT_EQ(sys.lp_matrix->rows, 0);
}

// FCR on/off: fixed to 1 without "fcr_mip_flag"; with it the free-capacity
// row, the link to commitment in full mode and the fixing from the previous
// result in the incremental description. The droop's limit rows without
// droop input.
TEST_F(GeneratorReserves, FcrCommitmentAndLimitRows) {
  join(0);
  const int p = production();
  const int c = commitment();
  build(c);
  const int m = lp().find(lp_col::kReserveFcrMip, 0, 0, 0, 0, 0);
  expect_row(row(lp_row::kReserveGeneratorFixedCommitment, 0, 0, 0, 0, 0), 'E', 1.0, {{m, 1}});
  EXPECT_EQ(row(lp_row::kReserveGeneratorMinFreeCapacity, 0, 0, 0, 0, 0), -1);
  const int i0 = lp().find(lp_col::kGeneratorInverseDroop, 0, 0, 0, 0, 0, 0);
  expect_bounds(i0, 1.0 / 12.0, 1.0);
  const int f = lp().find(lp_col::kGeneratorFcrLimit, 0, 0, 0, 0, 0, 0);
  expect_row(row(lp_row::kReserveGeneratorDroopLimit, 0, 0, 0, 0, 0, 0), 'L', 0.0, {{f, 1}, {i0, -20}});
  expect_row(row(lp_row::kReserveGeneratorCommitmentLimit, 0, 0, 0, 0, 0, 0), 'L', 0.0, {{f, 1}, {m, -200}});
  expect_row(row(lp_row::kReserveGeneratorDeliveryLimit, 0, 0, 0, 0, 0, 0), 'L', 0.0, {{d(0), 1}, {f, -1}});
  EXPECT_EQ(row(lp_row::kGeneratorFcrNEquality, 0, 0, 0, 0, 0), -1);  // no FCR_N_DOWN

  unit_.fcr_mip_flag = series({1.0});
  tarq_test::fresh_program(sys);
  production();
  commitment();
  build(c);
  expect_row(row(lp_row::kReserveGeneratorMinFreeCapacity, 0, 0, 0, 0, 0), 'L', 100.0, {{p, 1}, {m, 2}});
  expect_row(row(lp_row::kReserveGeneratorUnitCommitment, 0, 0, 0, 0, 0), 'L', 0.0, {{m, 1}, {c, -1}});
  EXPECT_EQ(row(lp_row::kReserveGeneratorFixedCommitment, 0, 0, 0, 0, 0), -1);

  incremental();
  for (const auto& [previous, fixed] : std::vector<std::pair<double, double>>{{0.49, 0.0}, {0.5, 1.0}}) {
    tarq_test::fresh_program(sys);
    unit_.fcr_binary_variable_result = series({previous});
    build(-1);
    EXPECT_EQ(lp().get_rhs(row(lp_row::kReserveGeneratorFixedCommitment, 0, 0, 0, 0, 0)), fixed) << previous;
    EXPECT_EQ(row(lp_row::kReserveGeneratorUnitCommitment, 0, 0, 0, 0, 0), -1);
  }
}

// FCR-D up takes the FCR_N inverse droop and the wider FCR-D band; with
// separate droops it gets an inverse droop of its own with its own limits.
TEST_F(GeneratorReserves, FcrDDroopSharedOrSeparate) {
  join(0);
  join(2);
  unit_.fcr_d_up_droop_min = series({4.0});
  unit_.fcr_d_up_droop_max = series({8.0});
  for (const int separate : {0, 1}) {
    SCOPED_TRACE(separate);
    tarq_test::fresh_program(sys);
    unit_.separate_droop = separate;
    build(-1);
    const int i0 = lp().find(lp_col::kGeneratorInverseDroop, 0, 0, 0, 0, 0, 0);
    const int i2 = lp().find(lp_col::kGeneratorInverseDroop, 0, 0, 0, 0, 0, 2);
    EXPECT_EQ(i2 >= 0, separate == 1);
    if (separate == 1) expect_bounds(i2, 1.0 / 8, 1.0 / 4);
    const int f2 = lp().find(lp_col::kGeneratorFcrLimit, 0, 0, 0, 0, 0, 2);
    expect_row(row(lp_row::kReserveGeneratorDroopLimit, 0, 0, 0, 0, 0, 2), 'L', 0.0,
               {{f2, 1}, {separate == 1 ? i2 : i0, -80}});
  }
}

// The discrete droop fix of the incremental description: the inverse droop
// snaps to a listed (or whole) droop at or below the previous one.
TEST_F(GeneratorReserves, DiscreteDroopFix) {
  join(0);
  incremental();
  sys.settings->droop_discretization_limit = 10.0;
  struct Case {
    std::vector<double> legal;
    double previous;
    double lower;
    double upper;
  };
  const Case cases[] = {{{4, 6, 8}, 7.3, 1.0 / 6, 1.0 / 6},
                        {{4, 6, 8}, 8.0000004, 1.0 / 8, 1.0 / 8},
                        {{4, 6, 8}, 12.0, 1.0 / 8, 1.0 / 4},  // free between the listed droops
                        {{}, 4.9999995, 1.0 / 5, 1.0 / 5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.previous);
    tarq_test::fresh_program(sys);
    unit_.discrete_droop_values = k.legal;
    unit_.droop_result = series({k.previous});
    build(-1);
    const int i0 = lp().find(lp_col::kGeneratorInverseDroop, 0, 0, 0, 0, 0, 0);
    EXPECT_NEAR(lp().get_lb(i0), k.lower, 1e-12);
    EXPECT_NEAR(lp().get_ub(i0), k.upper, 1e-12);
  }
}

// Convex droop cost over whole droops from 2 to 10: nine segments whose
// slopes grow as 60 (b_i + b_(i-1)), the inverse droop priced through them.
TEST_F(GeneratorReserves, DroopCostSegments) {
  join(0);
  unit_.droop_min = series({2.0});
  unit_.droop_max = series({10.0});
  unit_.droop_cost = series({10.0});
  sys.settings->droop_cost_exponent = 2.0;
  build(-1);
  const int i0 = lp().find(lp_col::kGeneratorInverseDroop, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(lp().get_cost(i0), 0.0);
  const auto segments = lp().query(lp_col::kGeneratorInverseDroopSegment, 0, 0, 0, 0, 0, 0, kLpAny);
  ASSERT_EQ(segments.count(), 9);
  Terms expected{{i0, 1}};
  double previous = 0.0;
  for (int i = 0; i < 9; ++i) {
    const int s = segments[i].number;
    const double b_i = i == 8 ? 0.5 : 1.0 / (10 - i);
    EXPECT_NEAR(lp().get_ub(s), b_i - previous, 1e-12) << i;
    EXPECT_NEAR(lp().get_cost(s), 60.0 * (b_i + previous), 1e-9) << i;
    expected[s] = -1;
    previous = b_i;
  }
  EXPECT_NEAR(lp().get_cost(segments[0].number), 6.0, 1e-9);
  EXPECT_NEAR(lp().get_cost(segments[8].number), 50.0, 1e-9);
  expect_row(row(lp_row::kReserveGeneratorDroopSegment, 0, 0, 0, 0, 0, 0), 'E', 0.0, expected);
}

// Segment construction edges: no finite largest droop walks from droop 20
// down, and a lower bound of 0 makes no segment of width 0.
TEST(GeneratorReserveDroopSegments, UnboundedDroopWalksFromTwenty) {
  const auto segments = unit_reserve::droop_cost_segments(0.0, 1.0, {}, 1.0, 2.0, 6.0);
  ASSERT_EQ(segments.size(), 20u);  // 1/20 .. 1/2 and the upper bound 1
  EXPECT_EQ(segments.front().index, 1);
  EXPECT_NEAR(segments.front().width, 1.0 / 20, 1e-12);
  for (const auto& segment : segments) EXPECT_TRUE(std::isfinite(segment.slope));
}

// A smallest droop at or below 1e-6 with a finite largest one is refused
// before the column is made, naming the unit, the type and both droops.
TEST_F(GeneratorReserves, DroopLimitsThatCrossAreRefused) {
  join(0);
  unit_.droop_min = series({1e-7});
  try {
    build(-1);
    FAIL() << "no exception";
  } catch (const TarqCoreException& e) {
    const std::string text = e.what();
    for (const char* part : {"G0", "P0", "FCR_N_UP", "1e-07", "12"}) EXPECT_NE(text.find(part), std::string::npos) << text;
  }
  EXPECT_EQ(lp().find(lp_col::kGeneratorInverseDroop, 0, 0, 0, 0, 0, 0), -1);
}

// Coupled FCR: FCR-D up only with FCR_N up at its full amount (the droop's,
// lowered by "fcr_n_up_max"); no down pair without FCR-D down. FCR_N up
// and down equal under "fcr_n_equality_flag".
TEST_F(GeneratorReserves, CoupledFcrAndFcrNEquality) {
  join(0);
  join(1);
  join(2);
  sys.settings->fcr_n_equality_flag = 1;
  unit_.couple_fcr_delivery_flag = series({1.0});
  unit_.fcr_n_up_max = series({15.0});
  build(-1);
  const int z = lp().find(lp_col::kReserveFcrNMaxDeliveryMip, 0, 0, 0, 0, 0, kLpUp);
  EXPECT_EQ(type_of(z), 'B');
  expect_row(row(lp_row::kReserveGeneratorFcrNLb, 0, 0, 0, 0, 0, kLpUp), 'G', 0.0, {{d(0), 1}, {z, -15}});
  expect_row(row(lp_row::kReserveGeneratorFcrDUb, 0, 0, 0, 0, 0, kLpUp), 'L', 0.0, {{d(2), 1}, {z, -160}});
  EXPECT_EQ(row(lp_row::kReserveGeneratorFcrNLb, 0, 0, 0, 0, 0, kLpDown), -1);
  expect_row(row(lp_row::kGeneratorFcrNEquality, 0, 0, 0, 0, 0), 'E', 0.0, {{d(0), 1}, {d(1), -1}});
  EXPECT_EQ(lp_check_program(sys), "");
}

// RR_UP of an ordinary generator: the minimum a stopped unit offers, its
// bound by the contribution and the range over all up reserves (FRR's
// extra not subtracted).
TEST_F(GeneratorReserves, RrUpRows) {
  join(0);
  join(4);
  join(6);
  unit_.p_fcr_max = series({120.0});
  unit_.p_frr_max = series({120.0});
  unit_.p_rr_min = series({30.0});  // above pmin: no effect
  const int p = production();
  const int c = commitment();
  build(c);
  const int b6 = b(6);
  expect_row(row(lp_row::kReserveGeneratorRrUpMin, 0, 0, 0, 0, 0), 'G', 0.0, {{d(6), 1}, {b6, -20}, {c, 20}});
  expect_row(row(lp_row::kReserveGeneratorRrUpMinUpperBound, 0, 0, 0, 0, 0), 'L', 0.0, {{d(6), 1}, {b6, -100}});
  expect_row(row(lp_row::kReserveGeneratorRrUpMax, 0, 0, 0, 0, 0), 'L', 100.0,
             {{p, 1}, {d(6), 1}, {d(0), 1}, {d(4), 1}, {x(0), -1}});
  EXPECT_EQ(lp().find_element(row(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpUp), d(6)), 0.0);
  EXPECT_EQ(lp_check_program(sys), "");

  incremental();
  sys.settings->universal_mip = 0;
  for (const auto& [committed, rhs] : std::vector<std::pair<double, double>>{{0.0, 0.0}, {1.0, -20.0}}) {
    tarq_test::fresh_program(sys);
    unit_.committed_out = series({committed});
    build(-1);
    expect_row(row(lp_row::kReserveGeneratorRrUpMin, 0, 0, 0, 0, 0), 'G', rhs, {{d(6), 1}, {b(6), -20}});
  }

  // Only spinning: an ordinary delivery on the up row.
  tarq_test::fresh_program(sys);
  unit_.only_spinning_rr_up = 1;
  build(-1);
  EXPECT_EQ(row(lp_row::kReserveGeneratorRrUpMin, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(row(lp_row::kReserveGeneratorRrUpMax, 0, 0, 0, 0, 0), -1);
  EXPECT_EQ(lp().find_element(row(lp_row::kReserveGenerator, 0, 0, 0, 0, 0, kLpUp), d(6)), 1.0);
}

// A Pelton generator offers RR_UP with one needle combination at most,
// exactly one under a schedule, and not while running on another one.
TEST_F(GeneratorReserves, PeltonRrUpExclusivity) {
  tarq_generator& pelton_unit = pelton(plant_, "G1", 100.0);
  pelton_unit.type = kPeltonGeneratorType;
  pelton_unit.needle_combs.push_back(&needle_comb("G1_N2"));
  pelton_unit.num_needle_comb = 3;
  pelton_unit.rr_up_schedule = series({10.0});
  pelton_unit.rr_up_schedule_flag = series({1.0});
  TARQ_build_needle_comb_unit_table(&sys);
  tarq_test::fresh_program(sys);
  std::vector<int> contributions;
  std::vector<int> on;
  for (int j = 0; j < 3; ++j) {
    contributions.push_back(lp().add(lp_col::kReserveGeneratorContribution, 0, 0, 0, 1, j, 6));
    on.push_back(lp().add(lp_col::kGenOnOff, 0, 0, 0, TARQ_needle_comb_unit_index(&sys, 0, 1, j)));
  }
  tarq_reserve_group group("Q");
  group.rr_up_obligation = series({5.0});
  pelton_unit.reserve_groups[6].push_back(&group);
  TARQ_needle_generator_reserve_rows(sys, plant_, pelton_unit, 0, 0);
  expect_row(row(lp_row::kReservePeltonExclusive, 0, 0, 0, 1, 6), 'E', 1.0,
             {{contributions[0], 1}, {contributions[1], 1}, {contributions[2], 1}});
  for (int j = 0; j < 3; ++j) {
    Terms expected{{contributions[static_cast<std::size_t>(j)], 1}};
    for (int i = 0; i < 3; ++i) {
      if (i != j) expected[on[static_cast<std::size_t>(i)]] = 1;
    }
    expect_row(row(lp_row::kRrUpPeltonNeedleDelivery, 0, 0, 0, 1, j), 'L', 1.0, expected);
  }
}

// RR_UP of a Pelton generator in the incremental description: bounded by
// twice the top of its range, and offered by a stopped unit only with the
// needle combination "pelton_rr_up_needle_commit" names.
TEST_F(GeneratorReserves, PeltonRrUpByTheNamedNeedleCombination) {
  tarq_generator& pelton_unit = pelton(plant_, "G1", 100.0);
  plant_.gross_head = series({100.0});
  pelton_unit.type = kPeltonGeneratorType;
  pelton_unit.num_needle_comb = 2;
  tarq_reserve_group group("Q");
  group.rr_up_obligation = series({5.0});
  pelton_unit.reserve_groups[6].push_back(&group);
  incremental();
  sys.settings->binary_reserve_limits = 0;
  struct Case {
    double discharge;
    double named;
    double lower;
    double upper;
  };
  const Case cases[] = {{0.0, 1.0, 0, 0}, {0.0, 0.0, 1, 1}, {2.0, 1.0, 1, 1}, {0.0, 1e40, 0, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.discharge << " " << k.named);
    tarq_test::fresh_program(sys);
    pelton_unit.discharge = series({k.discharge});
    pelton_unit.pelton_rr_up_needle_commit = series({k.named});
    TARQ_generator_reserve_rows(sys, plant_, pelton_unit, 0, 0, kPmin, kPmax, 0, -1);
    const int b6 = lp().find(lp_col::kReserveGeneratorContribution, 0, 0, 0, 1, 0, 6);
    expect_bounds(b6, k.lower, k.upper);
    const int d6 = lp().find(lp_col::kReserveGeneratorDelivery, 0, 0, 0, 1, 0, 6);
    const int upper = row(lp_row::kReserveGeneratorRrUpMinUpperBound, 0, 0, 0, 1, 0);
    const int range = row(lp_row::kReserveGeneratorRrUpMax, 0, 0, 0, 1, 0);
    const double top = lp().get_rhs(range);
    EXPECT_GE(top, kPmax);
    expect_row(upper, 'L', 0.0, {{d6, 1}, {b6, -2 * top}});
    EXPECT_EQ(lp().find_element(range, d6), 1.0);
  }
}

// RR_DOWN by stopping: the stop, its activation and the exclusion of the
// other reserves with M = 2 "p_max"; the incremental fixing of the stop by
// what the previous solve left after its RR_DOWN delivery.
TEST_F(GeneratorReserves, RrDownStopRows) {
  join(0);
  join(7);
  unit_.p_max = 50.0;
  sys.settings->rr_down_stop_mip = 1;
  const int p = production();
  build(commitment());
  const int y = lp().find(lp_col::kReserveGeneratorRrDownStop, 0, 0, 0, 0, 0);
  const int z = lp().find(lp_col::kReserveGeneratorRrDownToZero, 0, 0, 0, 0, 0);
  expect_row(row(lp_row::kReserveGeneratorRrDownStop, 0, 0, 0, 0, 0), 'L', 100.0, {{p, 1}, {d(7), -1}, {y, 100}});
  expect_row(row(lp_row::kReserveGeneratorRrDownActivateStop, 0, 0, 0, 0, 0), 'L', 0.0, {{z, 1}, {y, -100}});
  expect_row(row(lp_row::kReserveGeneratorRrDownExclusion, 0, 0, 0, 0, 0), 'L', 100.0, {{y, 100}, {d(0), 1}});

  incremental();
  unit_.solver_production = series({50.05});
  for (const auto& [delivered, lower, upper] :
       std::vector<std::array<double, 3>>{{50.0, 1.0, 1.0}, {49.9, 0.0, 0.0}}) {
    tarq_test::fresh_program(sys);
    unit_.rr_down_delivery = series({delivered});
    build(-1);
    expect_bounds(lp().find(lp_col::kReserveGeneratorRrDownStop, 0, 0, 0, 0, 0), lower, upper);
  }
}

// Solved: production at -30 per MW, FCR_N_UP scheduled at cost 2 with
// droop cost 40 and no droop input. Schedule 10: P 90, D_0 = F = 10, I_0
// 0.5, objective -2700 + 20 + 20. Schedule 25: the droop caps D_0 at 20,
// P 80, shortfall 5 at 10000: -2400 + 40 + 40 + 50000.
TEST_F(GeneratorReserves, SolvedAgainstTheDroop) {
  struct Case {
    double schedule;
    double production;
    double delivery;
    double inverse_droop;
    double objective;
  };
  unit_.fcr_n_up_schedule_flag = series({1.0});
  unit_.fcr_n_up_cost = series({2.0});
  unit_.droop_cost = series({40.0});
  for (const Case& k : {Case{10, 90, 10, 0.5, -2660}, Case{25, 80, 20, 1.0, 47680}}) {
    SCOPED_TRACE(k.schedule);
    tarq_test::fresh_program(sys);
    unit_.fcr_n_up_schedule = series({k.schedule});
    const int p = production();
    lp().set_cost(p, -30.0);
    build(-1);
    EXPECT_EQ(lp_check_program(sys), "");
    // The solution is read from the program: the plant stays out of the
    // results pass, which would want its curves.
    const int plants = sys.object_tables.plants.count;
    sys.object_tables.plants.count = 0;
    const int status = tarq_test::solve_by_plugin(sys);
    sys.object_tables.plants.count = plants;
    ASSERT_LE(status, 3);
    EXPECT_NEAR(tarq_test::solved(sys, p), k.production, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, d(0)), k.delivery, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, lp().find(lp_col::kGeneratorFcrLimit, 0, 0, 0, 0, 0, 0)), k.delivery, 1e-6);
    EXPECT_NEAR(tarq_test::solved(sys, lp().find(lp_col::kGeneratorInverseDroop, 0, 0, 0, 0, 0, 0)),
                k.inverse_droop, 1e-6);
    EXPECT_NEAR(sys.lp_problem->objective_value, k.objective, 1e-6);
  }
}

}  // namespace generator_reserve_rows_test
