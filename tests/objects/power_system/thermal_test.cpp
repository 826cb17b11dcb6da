// Thermal units: lookup, creation and connect, and the program terms of a
// unit at a step: fuel-cost segments into the busbar balance, and for a
// unit with a start cost its commitment, ramping and minimum-time rows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/power_system/busbar_lp.h"
#include "objects/power_system/thermal_lp.h"
#include "objects/power_system/thermal_units.h"
#include "records/market/market.h"
#include "records/power_system/busbar.h"
#include "records/power_system/segment_count.h"
#include "records/power_system/thermal.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::series_of;

TEST(ThermalUnits, CreateFindAndConnect) {
  tarq_lib_system lib;
  tarq_sys sys(&lib);
  tarq_thermal_unit* first = TARQ_thermal_create(&sys, "U1");
  ASSERT_NE(first, nullptr);
  tarq_thermal_unit* second = TARQ_thermal_create(&sys, "U2");
  EXPECT_EQ(TARQ_thermal_create(&sys, "U1"), nullptr) << "a name is taken once";
  EXPECT_EQ(sys.thermal_units.size(), 2u);
  EXPECT_EQ(second->index, 1);
  ASSERT_NE(first->entry, nullptr) << "registered with the handle like any object";
  EXPECT_EQ(first->entry->name, "U1");
  EXPECT_EQ(lib.FindObject("thermal", "U2"), second);
  EXPECT_EQ(TARQ_thermal_find(&sys, "U2"), second);
  EXPECT_EQ(TARQ_thermal_find(&sys, "U"), nullptr);
  EXPECT_EQ(first->n_segments, 0);
  EXPECT_EQ(first->initial_production_mw, 0.0);

  tarq_busbar busbar("B");
  ObjectRelation to_busbar(0, first, &busbar, 0);
  EXPECT_TRUE(first->connect(to_busbar));
  EXPECT_EQ(first->busbar, &busbar);
  EXPECT_EQ(busbar.thermal_units, std::vector<tarq_thermal_unit*>{first});
  TARQ_MULTI_MARKET market("M");
  ObjectRelation to_market(1, second, &market, 0);
  EXPECT_FALSE(second->connect(to_market));
  EXPECT_EQ(second->busbar, nullptr);
}

class ThermalLp : public tarq_test::SystemFixture {
 protected:
  explicit ThermalLp(int hours = 1) : SystemFixture(3, hours) {}
  void SetUp() override {
    SystemFixture::SetUp();
    sys.busbars.push_back(std::make_unique<tarq_busbar>("B"));
    busbar_ = sys.busbars.back().get();
    builder_.emplace(sys);
  }
  tarq_thermal_unit& add_unit(double min, double max) {
    tarq_thermal_unit& unit = *TARQ_thermal_create(&sys, "U" + std::to_string(sys.thermal_units.size()));
    unit.min_prod = series_of(std::vector<double>(3, min));
    unit.max_prod = series_of(std::vector<double>(3, max));
    unit.busbar = busbar_;
    return unit;
  }
  void build_steps(int steps = 3) {
    LpBuildCall call;
    call.system = &sys;
    ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
    for (int t = 0; t < steps; ++t) {
      call.step = t;
      ASSERT_EQ(thermal_build_lp_call(call), 0);
    }
    EXPECT_EQ(lp_check_program(sys), "");
  }
  double element(int row, int column) const { return lp().find_element(row, column); }
  char sense(int row) const { return sys.lp_matrix->get_row_sense(row); }
  template <int N>
  int rows_of(LpRowKind<N> kind) const {
    return lp().query(kind, kLpAny, kLpAny, kLpAny).count();
  }

  tarq_busbar* busbar_ = nullptr;
  LpBuilder& lp() const { return *builder_; }
  mutable std::optional<LpBuilder> builder_;
};

class ThermalSegments : public ThermalLp, public testing::WithParamInterface<int> {
 protected:
  ThermalSegments() : ThermalLp(GetParam()) {}
};

// n 2, min 0, max 50 with c1 20 and c2 0.1. With nothing that needs
// commitment the unit is not committed and may stop, so its segments split
// [0, 50]: width 25,
// priced at the secant slopes 20 + 0.1 x (0 + 25) = 22.5 and
// 20 + 0.1 x (25 + 50) = 27.5 per MWh, times the step's hours; full, they
// cost 50 x 20 + 0.1 x 50^2 = 1250 an hour. It has only its sum row.
TEST_P(ThermalSegments, SegmentsSumIntoTheProductionOnTheBalance) {
  const double hours = GetParam();
  tarq_thermal_unit& unit = add_unit(0.0, 50.0);
  unit.n_segments = 2;
  unit.fuel_cost = series_of({20.0, 20.0, 20.0});
  unit.quadratic_fuel_cost = series_of({0.1, 0.1, 0.1});
  tarq_thermal_unit& plain = add_unit(0.0, 30.0);
  plain.busbar = nullptr;  // joins balance 0 all the same
  build_steps();
  EXPECT_EQ(plain.n_segments, 0) << "0 segments build one; the unit's input stays as given";
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const int sum = lp().find(lp_row::kThermalSumProd, t, 0, 0);
    const int production = lp().find(lp_col::kThermalProduction, t, 0, 0);
    const int balance = lp().find(lp_row::kBusbarPowerBalance, t, 0, 0);
    ASSERT_GE(sum, 0);
    ASSERT_GE(production, 0);
    EXPECT_EQ(sense(sum), 'E');
    EXPECT_EQ(lp().get_rhs(sum), 0.0);
    const double costs[] = {22.5, 27.5};
    for (int k = 0; k < 2; ++k) {
      const int segment = lp().find(lp_col::kThermalSegmentProduction, t, 0, 0, k);
      ASSERT_GE(segment, 0);
      EXPECT_NEAR(lp().get_cost(segment), hours * costs[k], 1e-12);
      EXPECT_EQ(lp().get_lb(segment), 0.0);
      EXPECT_EQ(lp().get_ub(segment), 25.0);
      EXPECT_EQ(element(sum, segment), 1.0);
    }
    EXPECT_EQ(lp().find(lp_col::kThermalSegmentProduction, t, 0, 0, 2), -1);
    EXPECT_EQ(lp().get_cost(production), 0.0);
    EXPECT_EQ(lp().get_lb(production), 0.0);
    EXPECT_EQ(lp().get_ub(production), 50.0);
    EXPECT_EQ(element(sum, production), -1.0);
    EXPECT_EQ(element(balance, production), 1.0);
    EXPECT_EQ(element(balance, lp().find(lp_col::kThermalProduction, t, 0, 1)), 1.0);
    EXPECT_EQ(lp().get_ub(lp().find(lp_col::kThermalSegmentProduction, t, 0, 1, 0)), 30.0);
  }
  EXPECT_EQ(lp().query(lp_col::kThermalOnOff, kLpAny, kLpAny, kLpAny).count(), 0);
  EXPECT_EQ(rows_of(lp_row::kThermalStartup) + rows_of(lp_row::kThermalStop) + rows_of(lp_row::kThermalMaxProd) +
                rows_of(lp_row::kThermalMinProd) + rows_of(lp_row::kThermalMaxRampUp) +
                rows_of(lp_row::kThermalMaxRampDown) + rows_of(lp_row::kThermalStartupTiming) +
                rows_of(lp_row::kThermalStopTiming),
            0);
}

INSTANTIATE_TEST_SUITE_P(StepHours, ThermalSegments, testing::Values(1, 2));

class ThermalCommitment : public ThermalLp {
 protected:
  ThermalCommitment() : ThermalLp(2) {}
};

// Start cost 100, running before at 20, min 10, max 50, ramping 25 up and 5
// down, two-hour steps.
TEST_F(ThermalCommitment, StartStopLimitAndRampRows) {
  tarq_thermal_unit& unit = add_unit(10.0, 50.0);
  unit.startcost = series_of({100.0, 100.0, 100.0});
  unit.initial_production_mw = 20.0;
  unit.max_ramping_up_mw = 25.0;
  unit.max_ramping_down_mw = 5.0;
  build_steps();
  const auto column = [&](LpColumnKind<3> kind, int t) { return lp().find(kind, t, 0, 0); };
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const int on = column(lp_col::kThermalOnOff, t);
    const int start = column(lp_col::kThermalStartup, t);
    const int stop = column(lp_col::kThermalStop, t);
    const int production = column(lp_col::kThermalProduction, t);
    ASSERT_GE(on, 0);
    ASSERT_GE(start, 0);
    ASSERT_GE(stop, 0);
    EXPECT_EQ(sys.lp_matrix->column_types[static_cast<std::size_t>(on)], 'B');
    EXPECT_EQ(lp().get_cost(start), 100.0) << "per start, whatever the step length";
    EXPECT_EQ(lp().get_cost(stop), 0.0);
    for (const int decision : {on, start, stop}) EXPECT_EQ(lp().get_ub(decision), 1.0);
    // A running unit produces min below its segments.
    EXPECT_EQ(element(lp().find(lp_row::kThermalSumProd, t, 0, 0), on), 10.0);

    const int started = lp().find(lp_row::kThermalStartup, t, 0, 0);
    const int stopped = lp().find(lp_row::kThermalStop, t, 0, 0);
    EXPECT_EQ(sense(started), 'G');
    EXPECT_EQ(sense(stopped), 'G');
    EXPECT_EQ(element(started, start), 1.0);
    EXPECT_EQ(element(started, on), -1.0);
    EXPECT_EQ(element(stopped, stop), 1.0);
    EXPECT_EQ(element(stopped, on), 1.0);
    const int max_row = lp().find(lp_row::kThermalMaxProd, t, 0, 0);
    const int min_row = lp().find(lp_row::kThermalMinProd, t, 0, 0);
    EXPECT_EQ(sense(max_row), 'L');
    EXPECT_EQ(sense(min_row), 'G');
    EXPECT_EQ(element(max_row, production), 1.0);
    EXPECT_EQ(element(max_row, on), -50.0);
    EXPECT_EQ(element(min_row, production), 1.0);
    EXPECT_EQ(element(min_row, on), -10.0);
    EXPECT_EQ(lp().get_rhs(max_row) + lp().get_rhs(min_row), 0.0);

    const int up = lp().find(lp_row::kThermalMaxRampUp, t, 0, 0);
    const int down = lp().find(lp_row::kThermalMaxRampDown, t, 0, 0);
    EXPECT_EQ(sense(up), 'L');
    EXPECT_EQ(sense(down), 'G');
    // The production's change less min x the change of state: the start and
    // stop columns take no part.
    for (const int row : {up, down}) {
      EXPECT_EQ(element(row, production), 1.0);
      EXPECT_EQ(element(row, on), -10.0);
      EXPECT_EQ(element(row, start), 0.0);
      EXPECT_EQ(element(row, stop), 0.0);
    }
    if (t == 0) {
      // The initial state (on, at 20) on the right-hand sides.
      EXPECT_EQ(lp().get_rhs(started), -1.0);
      EXPECT_EQ(lp().get_rhs(stopped), 1.0);
      EXPECT_EQ(lp().get_rhs(up), 20.0 - 10.0 + 25.0);
      EXPECT_EQ(lp().get_rhs(down), 20.0 - 10.0 - 5.0);
    } else {
      const int before = column(lp_col::kThermalOnOff, t - 1);
      const int produced_before = column(lp_col::kThermalProduction, t - 1);
      EXPECT_EQ(element(started, before), 1.0);
      EXPECT_EQ(element(stopped, before), -1.0);
      EXPECT_EQ(lp().get_rhs(started), 0.0);
      EXPECT_EQ(lp().get_rhs(stopped), 0.0);
      for (const int row : {up, down}) {
        EXPECT_EQ(element(row, produced_before), -1.0);
        EXPECT_EQ(element(row, before), 10.0);
      }
      EXPECT_EQ(lp().get_rhs(up), 25.0);
      EXPECT_EQ(lp().get_rhs(down), -5.0);
    }
  }
  EXPECT_EQ(rows_of(lp_row::kThermalStartupTiming) + rows_of(lp_row::kThermalStopTiming), 0)
      << "no minimum times, no timers";
}

// The minimum up time over two-hour steps: the timer of step 0 holds at most
// the minutes since the start before the horizon + 1, grows by at most the
// previous step's 120 minutes, falls to 0 at a start, and a stop needs it at
// 120. Only the up side has rows.
TEST_F(ThermalCommitment, MinimumUpTimeRows) {
  tarq_thermal_unit& unit = add_unit(10.0, 50.0);
  unit.startcost = series_of({1.0, 1.0, 1.0});
  unit.initial_production_mw = 20.0;
  unit.minutes_since_startup = 30;
  unit.min_uptime_minutes = 120;
  build_steps();
  // Above any timer: the horizon's 360 minutes + 1, and the 30 before + 1.
  const double big = 361.0 + 31.0;
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const int timer = lp().find(lp_col::kThermalStartupTiming, t, 0, 0);
    ASSERT_GE(timer, 0);
    EXPECT_EQ(lp().get_lb(timer), 0.0);
    EXPECT_EQ(lp().get_ub(timer), kLpInfinity);
    const int timing = lp().find(lp_row::kThermalStartupTiming, t, 0, 0);
    EXPECT_EQ(sense(timing), 'L');
    EXPECT_EQ(element(timing, timer), 1.0);
    if (t == 0) {
      EXPECT_EQ(lp().get_rhs(timing), 31.0);
    } else {
      EXPECT_EQ(element(timing, lp().find(lp_col::kThermalStartupTiming, t - 1, 0, 0)), -1.0);
      EXPECT_EQ(lp().get_rhs(timing), 120.0);
    }
    const int reset = lp().find(lp_row::kThermalStartupRegister, t, 0, 0);
    EXPECT_EQ(sense(reset), 'L');
    EXPECT_EQ(element(reset, timer), 1.0);
    EXPECT_EQ(element(reset, lp().find(lp_col::kThermalStartup, t, 0, 0)), big);
    EXPECT_EQ(lp().get_rhs(reset), big);
    const int bound = lp().find(lp_row::kThermalMinUptime, t, 0, 0, 0);
    EXPECT_EQ(sense(bound), 'L');
    EXPECT_EQ(element(bound, lp().find(lp_col::kThermalStop, t, 0, 0)), 120.0);
    EXPECT_EQ(element(bound, timer), -1.0);
    EXPECT_EQ(lp().get_rhs(bound), 0.0);
  }
  EXPECT_EQ(lp().query(lp_col::kThermalStopTiming, kLpAny, kLpAny, kLpAny).count(), 0);
  EXPECT_EQ(rows_of(lp_row::kThermalStopRegister), 0);
}

// A committed unit (start cost) with min 10, max 50, n 2, c1 20 and c2 0.1:
// its segments split [10, 50] above the min it runs at, width 20, priced
// 20 + 0.1 x (10 + 30) = 24 and 20 + 0.1 x (30 + 50) = 28 per MWh; the on/off
// column carries the min's 20 x 10 + 0.1 x 10^2 = 210 an hour. All together
// 210 + 20 x 24 + 20 x 28 = 1250 = 20 x 50 + 0.1 x 50^2, exact at max. No
// ramping limit given: no ramping rows.
TEST_F(ThermalCommitment, SegmentsSpanMinToMaxAndNoLimitMeansNoRampRow) {
  tarq_thermal_unit& unit = add_unit(10.0, 50.0);
  unit.startcost = series_of({0.0, 0.0, 0.0});
  unit.n_segments = 2;
  unit.fuel_cost = series_of({20.0, 20.0, 20.0});
  unit.quadratic_fuel_cost = series_of({0.1, 0.1, 0.1});
  build_steps();
  const double hours = 2.0;
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const double costs[] = {24.0, 28.0};
    for (int k = 0; k < 2; ++k) {
      const int segment = lp().find(lp_col::kThermalSegmentProduction, t, 0, 0, k);
      ASSERT_GE(segment, 0);
      EXPECT_NEAR(lp().get_cost(segment), hours * costs[k], 1e-12);
      EXPECT_EQ(lp().get_ub(segment), 20.0);
    }
    EXPECT_NEAR(lp().get_cost(lp().find(lp_col::kThermalOnOff, t, 0, 0)), hours * 210.0, 1e-12);
  }
  EXPECT_EQ(rows_of(lp_row::kThermalMaxRampUp) + rows_of(lp_row::kThermalMaxRampDown), 0);
  EXPECT_EQ(rows_of(lp_row::kThermalMaxProd), 3);
}

// A segment count below 0 or beyond the largest is refused by name rather
// than building no segments (a free unit) or running out of memory.
TEST_F(ThermalCommitment, AbsurdSegmentCountIsRefused) {
  LpBuildCall call;
  call.system = &sys;
  ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  tarq_thermal_unit& unit = add_unit(10.0, 50.0);
  for (const int n : {-1, kMaxLinearSegments + 1}) {
    unit.n_segments = n;
    EXPECT_EQ(tarq_test::thrown_text([&] { thermal_unit_build_lp(&sys, unit, 0, 0); }),
              "Thermal unit U0: n_segments " + std::to_string(n) + " is outside 1 to " +
                  std::to_string(kMaxLinearSegments) + ".");
  }
}

// What the builder cannot build is refused by name, not dropped.
TEST_F(ThermalCommitment, MissingBalanceOrEarlierStepIsRefused) {
  tarq_thermal_unit& unit = add_unit(10.0, 50.0);
  unit.startcost = series_of({1.0, 1.0, 1.0});
  EXPECT_EQ(tarq_test::thrown_text([&] { thermal_unit_build_lp(&sys, unit, 0, 0); }),
            "Thermal unit U0 has no busbar power balance (busbar 0) at step 0 to produce into.");
  LpBuildCall call;
  call.system = &sys;
  ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  EXPECT_EQ(tarq_test::thrown_text([&] { thermal_unit_build_lp(&sys, unit, 1, 0); }),
            "The on/off column of thermal unit U0 at step 0 is missing: the steps are built in order.");
}

}  // namespace
