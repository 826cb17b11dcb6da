// Thermal units solved through the run driver and the real solver plug-in
// (a MIP where the unit is committed), with optima worked out by hand: the
// fuel-cost segments of a unit that is not committed, and a unit with a
// start cost beside a market on its busbar, started only where the start
// pays, and held by its minimum up and down times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/settings/global_settings.h"
#include "core/settings/solver_records.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/power_system/busbar.h"
#include "records/power_system/thermal.h"
#include "run/run_capabilities.h"
#include "run/run_driver.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/plugin_run.h"
#include "tests/support/temp_dir.h"

namespace {

using tarq_test::series_of;

// A busbar "B" with a market "M" and a thermal unit "U" on it: no fuel cost,
// min 10, max 50, ramping 40 both ways, committed by its start cost.
class ThermalSolved : public testing::Test {
 protected:
  void SetUp() override { restart(3); }
  void TearDown() override {
    TARQ_remove_run_builders();
    TarqFree(lib);
  }
  void restart(int steps) {
    if (lib != nullptr) {
      TARQ_remove_run_builders();
      TarqFree(lib);
    }
    lib = TarqInit(true, true);
    steps_ = steps;
    tarq_test::prepare_plugin_run(sys(), steps);
    sys()->settings->check_lp = 1;  // the program check after every builder
    busbar = &create<tarq_busbar>("busbar", "B");
    market = &create<TARQ_MULTI_MARKET>("market", "M");
    unit = &create<tarq_thermal_unit>("thermal", "U");
    relate("market", "M", "busbar", "B");
    relate("thermal", "U", "busbar", "B");
    unit->min_prod = constant(10.0);
    unit->max_prod = constant(50.0);
    unit->max_ramping_up_mw = 40.0;
    unit->max_ramping_down_mw = 40.0;
  }
  // A fresh model whose unit nothing commits (min 0, no start or stop
  // cost, no minimum time) and nothing holds in its ramping.
  void restart_uncommitted(int steps) {
    restart(steps);
    unit->min_prod = constant(0.0);
    unit->max_ramping_up_mw = kThermalNoRampLimit;
    unit->max_ramping_down_mw = kThermalNoRampLimit;
  }
  tarq_sys* sys() const { return lib->core.get(); }
  template <typename T>
  T& create(const char* type, const char* name) {
    EXPECT_TRUE(lib->CreateObject(type, name).has_value()) << type;
    return *static_cast<T*>(lib->FindObject(type, name));
  }
  void relate(const char* from_type, const char* from, const char* to_type, const char* to) {
    const auto index = [&](const char* type, const char* name) {
      return *lib->FindObjectIndex(*lib->FindObjectTypeIndex(type), name);
    };
    ASSERT_EQ(lib->AddStandardRelation(index(from_type, from), index(to_type, to)), 1) << from << " " << to;
  }
  std::unique_ptr<TimeSeries> constant(double value) const {
    return series_of(std::vector<double>(static_cast<std::size_t>(steps_), value));
  }
  bool run() { return TARQ_optimize(sys(), 0, 0, 0, 1); }
  double objective() const { return sys()->lp_problem->objective_value; }
  std::vector<double> production() const {
    std::vector<double> values;
    for (int t = 0; t < steps_; ++t) values.push_back(unit->production->get_value(t, 0));
    return values;
  }
  void expect_production(const std::vector<double>& expected) const {
    const std::vector<double> solved = production();
    ASSERT_EQ(solved.size(), expected.size());
    for (std::size_t t = 0; t < expected.size(); ++t) EXPECT_NEAR(solved[t], expected[t], 1e-6) << "step " << t;
  }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  TarqSystem* lib = nullptr;
  int steps_ = 0;
  tarq_busbar* busbar = nullptr;
  TARQ_MULTI_MARKET* market = nullptr;
  tarq_thermal_unit* unit = nullptr;
};

// Not committed (no start or stop cost, minimum time or min), n 2, max 50
// with c1 20 and c2 0.1, free to ramp: it may stop, so its segments split
// [0, 50]: 25 MW at 20 + 0.1 x 25 = 22.5 and 25
// MW at 20 + 0.1 x 75 = 27.5 per MWh, up to max. Against a load of 50 bought
// at 25 only the first segment runs (25 x 22.5 + 25 x 25 = 1187.5); at 30
// both do and reach max (25 x 22.5 + 25 x 27.5 = 1250 = 20 x 50 + 0.1 x 50^2).
TEST_F(ThermalSolved, UncommittedUnitRunsItsSegmentsBelowTheMarketPrice) {
  const struct {
    double price;
    double production;
    double optimum;
  } cases[] = {
      {25.0, 25.0, 1187.5},
      {30.0, 50.0, 1250.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    restart_uncommitted(1);
    unit->n_segments = 2;
    unit->fuel_cost = constant(20.0);
    unit->quadratic_fuel_cost = constant(0.1);
    busbar->load = constant(50.0);
    market->buy_price = constant(c.price);
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), c.optimum, 1e-6);
    expect_production({c.production});
  }
}

// A committed unit's fuel cost is exact above its min: min 10, max 50, n 2,
// c1 20, c2 0.1 and no start cost, one hour, selling at the price. Segments
// [10, 30] at 24 and [30, 50] at 28 per MWh above the min's 210. At 27 it
// runs to 30 MW (27 x 30 - (20 x 30 + 0.1 x 900) = 810 - 690 = 120); at 29 to
// max (29 x 50 - 1250 = 200, the thermal cost 1250 = 20 x 50 + 0.1 x 50^2);
// at 20 it stays off (at min it would lose 210 - 200).
TEST_F(ThermalSolved, CommittedUnitsFuelCostIsExactAboveItsMinimum) {
  const struct {
    double price;
    double production;
    double optimum;
  } cases[] = {
      {27.0, 30.0, -120.0},
      {29.0, 50.0, -200.0},
      {20.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    restart(1);
    unit->startcost = constant(0.0);
    unit->n_segments = 2;
    unit->fuel_cost = constant(20.0);
    unit->quadratic_fuel_cost = constant(0.1);
    market->sale_price = constant(c.price);
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), c.optimum, 1e-6);
    expect_production({c.production});
    const double thermal_cost =
        sys()->average_objective->component_values[TARQ_objective_component_index("thermal_cost")];
    EXPECT_NEAR(thermal_cost, c.price * c.production + c.optimum, 1e-6);
  }
}

// Ramping limits not given are no limits: off before, start cost 100, c1 20,
// selling at 30 over two steps, the unit starts and runs at max 50 from the
// first step: 2 x (30 - 20) x 50 - 100 = 900. (Were a limit of 0 taken, it
// could only run at min 10: 2 x 10 x 10 - 100 = 100.)
TEST_F(ThermalSolved, RampingLimitsNotGivenDoNotHoldTheProduction) {
  restart(2);
  unit->startcost = constant(100.0);
  unit->fuel_cost = constant(20.0);
  unit->max_ramping_up_mw = kThermalNoRampLimit;
  unit->max_ramping_down_mw = kThermalNoRampLimit;
  market->sale_price = constant(30.0);
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), -900.0, 1e-6);
  expect_production({50.0, 50.0});
}

// A committed unit pays fuel for its min too: fuel 45 with c2 0.1 and no
// start cost, a load of 10 MW over two hours. Bought at 50 the unit runs at
// min (45 x 10 + 0.1 x 100 = 460 an hour); bought at 40 it stays off and the
// load is bought (400 an hour).
TEST_F(ThermalSolved, ACommittedUnitPaysFuelForItsMinimum) {
  const struct {
    double price;
    double optimum;
    double production;
  } cases[] = {
      {50.0, 2 * 460.0, 10.0},
      {40.0, 2 * 400.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    restart(2);
    unit->startcost = constant(0.0);
    unit->fuel_cost = constant(45.0);
    unit->quadratic_fuel_cost = constant(0.1);
    busbar->load = constant(10.0);
    market->buy_price = constant(c.price);
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), c.optimum, 1e-6);
    const double thermal_cost =
        sys()->average_objective->component_values[TARQ_objective_component_index("thermal_cost")];
    EXPECT_NEAR(thermal_cost, c.production > 0.0 ? c.optimum : 0.0, 1e-6);
    expect_production({c.production, c.production});
  }
}

// Start cost 100 against a load of 50 MW at step 1 only. Bought at 1 the
// load costs 50 and the unit stays off; bought at 3 it costs 150, so the unit
// starts at step 1 at 50 (50 - 0 - min 10 within the ramp of 40) and stops
// at step 2 (0 - 50 + 10 within -40): 100, the start cost, counted in the
// thermal cost of the breakdown and its grand total, beside the load's
// value.
TEST_F(ThermalSolved, UnitStartsOnlyWhereTheStartPays) {
  const struct {
    double price;
    double optimum;
    std::vector<double> production;
  } cases[] = {
      {1.0, 50.0, {0.0, 0.0, 0.0}},
      {3.0, 100.0, {0.0, 50.0, 0.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    restart(3);
    unit->startcost = constant(100.0);
    busbar->load = series_of({0.0, 50.0, 0.0});
    market->buy_price = constant(c.price);
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), c.optimum, 1e-6);
    expect_production(c.production);
    const TARQ_OBJECTIVE& average = *sys()->average_objective;
    // The breakdown adds the value of the busbar's load at the market price.
    EXPECT_NEAR(average.component_values[TARQ_objective_component_index("load_value")], -50.0 * c.price, 1e-6);
    EXPECT_NEAR(average.grand_total, c.optimum - 50.0 * c.price, 1e-6);
    const double thermal = average.component_values[TARQ_objective_component_index("thermal_cost")];
    EXPECT_NEAR(thermal, c.optimum == 100.0 ? 100.0 : 0.0, 1e-6);
  }
  const std::vector<std::string>& printed = TARQ_mess_find_type(sys(), 1088)->printed_texts;
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.back(), "Sum thermal cost =                100.00\n");
}

// With both ramping limits 0 the production moves only by min at a start or
// a stop: the unit, off before and free to start, runs at 10 under a load of
// 50 bought at 1000 (3 x 40 x 1000). A start column set while it runs (free
// here) does not let it climb by min a step.
TEST_F(ThermalSolved, WithoutRampingTheProductionMovesOnlyByMin) {
  unit->startcost = constant(0.0);
  unit->max_ramping_up_mw = 0.0;
  unit->max_ramping_down_mw = 0.0;
  busbar->load = constant(50.0);
  market->buy_price = constant(1000.0);
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), 120000.0, 1e-6);
  expect_production({10.0, 10.0, 10.0});
}

// Four hourly steps. Running before (at 20, started 30 minutes before, up at
// least 120 minutes) with nothing to supply and every MWh sold at a loss of
// 10: it may stop once the timer reaches 120, at step 2 (31 + 60 + 60), so
// it runs at min 10 in steps 0 and 1 (200). Off before (stopped 30 minutes
// before, down at least 120 minutes) with 50 MW to supply at 1000 per MWh:
// it may start first at step 2, so steps 0 and 1 are bought (100000).
TEST_F(ThermalSolved, MinimumTimesHoldTheUnitsState) {
  restart(4);
  unit->startcost = constant(1.0);
  unit->initial_production_mw = 20.0;
  unit->minutes_since_startup = 30;
  unit->min_uptime_minutes = 120;
  market->sale_price = constant(-10.0);
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), 200.0, 1e-6);
  expect_production({10.0, 10.0, 0.0, 0.0});

  restart(4);
  unit->startcost = constant(0.0);
  unit->minutes_since_stop = 30;
  unit->min_downtime_minutes = 120;
  busbar->load = constant(50.0);
  market->buy_price = constant(1000.0);
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), 100000.0, 1e-6);
  expect_production({0.0, 0.0, 50.0, 50.0});
}

// A unit without a start cost keeps every limit it is given: its ramping
// limits hold without commitment, and a minimum down time or a min
// production commits it (none is dropped). Three hourly steps, no fuel
// cost, max 50:
// - ramping up 2 from 0 under a load of 35 bought at 1000: 2, 4, 6, the
//   rest bought: (33 + 31 + 29) x 1000 = 93000;
// - ramping down 2 from 20, selling at a loss of 10: 18, 16, 14 at
//   10 x 48 = 480 (a jump to 0 would cost nothing);
// - stopped 30 minutes before with a minimum down time of 120 minutes,
//   under a load of 50 bought at 1000: it may start first at step 2 (31 +
//   60 + 60 minutes down), so steps 0 and 1 are bought: 100000;
// - min 10 under a load of 5 bought at 1000 with fuel at 20 and sales at 0:
//   running at min costs 200 an hour, the extra 5 MW sold for nothing;
//   buying costs 5000, producing 5 is below the min: 10, 10, 10 at 600.
TEST_F(ThermalSolved, WithoutAStartCostNoLimitIsDropped) {
  const struct {
    const char* what;
    void (*set)(tarq_thermal_unit&);
    double load;
    double buy;
    double sale;
    std::vector<double> production;
    double optimum;
  } cases[] = {
      {"ramping up", [](tarq_thermal_unit& u) { u.max_ramping_up_mw = 2.0; }, 35.0, 1000.0, 0.0, {2, 4, 6}, 93000.0},
      {"ramping down",
       [](tarq_thermal_unit& u) {
         u.max_ramping_down_mw = 2.0;
         u.initial_production_mw = 20.0;
       },
       0.0, 1000.0, -10.0, {18, 16, 14}, 480.0},
      {"minimum down time",
       [](tarq_thermal_unit& u) {
         u.minutes_since_stop = 30;
         u.min_downtime_minutes = 120;
       },
       50.0, 1000.0, 0.0, {0, 0, 50}, 100000.0},
      {"min production",
       [](tarq_thermal_unit& u) {
         u.min_prod = series_of({10.0, 10.0, 10.0});
         u.fuel_cost = series_of({20.0, 20.0, 20.0});
       },
       5.0, 1000.0, 0.0, {10, 10, 10}, 600.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart_uncommitted(3);
    c.set(*unit);
    busbar->load = constant(c.load);
    market->buy_price = constant(c.buy);
    market->sale_price = constant(c.sale);
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), c.optimum, 1e-6);
    expect_production(c.production);
  }
}

// A unit running for long before the horizon (5000 minutes) has served a
// minimum up time longer than the horizon (600 minutes): it stops at once
// rather than selling at a loss. The timer's reset bound takes the minutes
// before the horizon in, or the timer could not reach the minimum.
TEST_F(ThermalSolved, UpTimeServedBeforeTheHorizonCounts) {
  restart(4);
  unit->startcost = constant(1.0);
  unit->initial_production_mw = 20.0;
  unit->minutes_since_startup = 5000;
  unit->min_uptime_minutes = 600;
  market->sale_price = constant(-10.0);
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), 0.0, 1e-6);
  expect_production({0.0, 0.0, 0.0, 0.0});
}

}  // namespace
