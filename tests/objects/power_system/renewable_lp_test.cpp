// Wind and solar units: the forecast split into delivered power, which
// enters the busbar's balance, and curtailment at its cost per hour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/power_system/busbar_lp.h"
#include "objects/power_system/renewable_lp.h"
#include "records/power_system/busbar.h"
#include "records/power_system/solar.h"
#include "records/power_system/wind.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::series_of;

// Two-hour steps, busbars B0 and B1.
class RenewableLp : public tarq_test::SystemFixture {
 protected:
  RenewableLp() : SystemFixture(2, 2) {
    for (const char* name : {"B0", "B1"}) {
      sys.busbars.push_back(std::make_unique<tarq_busbar>(name));
      // The index is the position in the list, taken after the push, so B0 gets 0 and B1 gets 1;
      // the balance rows are looked up by these numbers.
      sys.busbars.back()->index = static_cast<int>(sys.busbars.size()) - 1;
    }
  }
  // Appends a unit and numbers it by its place in the list. The unit is allocated on its own, so
  // the reference returned stays good when a later call adds another. A null busbar is allowed.
  template <typename Unit>
  Unit& add(OwnedList<Unit>& list, const std::string& name, tarq_busbar* busbar) {
    list.push_back(std::make_unique<Unit>(name));
    Unit& unit = *list.back();
    unit.index = static_cast<int>(list.size()) - 1;
    unit.busbar = busbar;
    return unit;
  }
  // Builds the balance rows that the units write their coefficients into, so it has to run before
  // a wind or solar builder.
  void busbars() {
    LpBuildCall call;
    call.system = &sys;
    ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  }
};

// What differs between wind and solar: the builder, and the row and column kinds under which its
// results are looked up.
struct RenewableKindCase {
  const char* what;
  void (*build)(tarq_sys& system, int s);
  LpRowKind<3> row;
  LpColumnKind<3> power;
  LpColumnKind<3> curtailment;
};

// Per kind: forecast 80 then 0, curtailment cost 5 then none; the unit on
// B1 feeds balance 1, the unit without a busbar balance 0.
TEST_F(RenewableLp, ForecastSplitsIntoPowerAndCurtailment) {
  const RenewableKindCase kinds[] = {
      {"wind", TARQ_wind_build_lp, lp_row::kWindPower, lp_col::kWindPower, lp_col::kWindPowerCurtailment},
      {"solar", TARQ_solar_build_lp, lp_row::kSolarPower, lp_col::kSolarPower, lp_col::kSolarPowerCurtailment},
  };
  // The order of the calls fixes the indices used in the lookups below: W and S are unit 0 of
  // their kind, W0 and S0 unit 1.
  tarq_wind& wind = add(sys.wind_units, "W", sys.busbars[1].get());
  add(sys.wind_units, "W0", nullptr).power_forecast = series_of({7.0, 7.0});
  tarq_solar& solar = add(sys.solar_units, "S", sys.busbars[1].get());
  add(sys.solar_units, "S0", nullptr).power_forecast = series_of({7.0, 7.0});
  for (auto* forecast : {&wind.power_forecast, &solar.power_forecast}) *forecast = series_of({80.0, 0.0});
  wind.curtailment_cost = series_of({5.0, 1e40});
  solar.curtailment_cost = series_of({5.0, 1e40});
  for (const RenewableKindCase& kind : kinds) {
    SCOPED_TRACE(kind.what);
    // Drops the rows and columns of the previous kind but keeps the units, so each kind is checked
    // in a program of its own.
    fresh_program();
    busbars();
    kind.build(sys, 0);
    EXPECT_EQ(lp_check_program(sys), "");
    LpBuilder lp(sys);
    for (int t = 0; t < 2; ++t) {
      const double forecast = t == 0 ? 80.0 : 0.0;
      const int row = lp.find(kind.row, t, 0, 0);
      const int power = lp.find(kind.power, t, 0, 0);
      const int curtailment = lp.find(kind.curtailment, t, 0, 0);
      ASSERT_GE(row, 0);
      EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
      EXPECT_EQ(lp.get_rhs(row), forecast);
      EXPECT_EQ(lp.find_element(row, power), 1.0);
      EXPECT_EQ(lp.find_element(row, curtailment), 1.0);
      for (const int column : {power, curtailment}) {
        EXPECT_EQ(lp.get_lb(column), 0.0);
        // With the row power + curtailment = forecast, either column may take the whole 80 at step
        // 0, and both are fixed at 0 at step 1.
        EXPECT_EQ(lp.get_ub(column), forecast);
      }
      EXPECT_EQ(lp.get_cost(power), 0.0);
      // The cost is per MWh and a step lasts two hours: 2 x 5 = 10 at step 0. The 1e40 at step 1
      // counts as no cost, giving 0.
      EXPECT_EQ(lp.get_cost(curtailment), t == 0 ? 2.0 * 5.0 : 0.0);
      const int balance = lp.find(lp_row::kBusbarPowerBalance, t, 0, 1);
      EXPECT_EQ(lp.find_element(balance, power), 1.0);
      // Curtailed power must not help to cover the load, so its column has no coefficient in the
      // balance.
      EXPECT_EQ(lp.find_element(balance, curtailment), 0.0);
      const int balance_zero = lp.find(lp_row::kBusbarPowerBalance, t, 0, 0);
      EXPECT_EQ(lp.find_element(balance_zero, lp.find(kind.power, t, 0, 1)), 1.0);
      EXPECT_EQ(lp.find_element(balance_zero, power), 0.0);
    }
  }
}

// A negative forecast leaves the columns no room: the matrix store stops the
// build. A unit whose balance row is missing stops it by name.
TEST_F(RenewableLp, BuildsThatCannotBeMade) {
  tarq_wind& wind = add(sys.wind_units, "W", sys.busbars[0].get());
  wind.power_forecast = series_of({-1.0, 0.0});
  busbars();
  // The forecast of -1 at step 0 would bound a column from 0 to -1. The balances were built first,
  // so only the bounds can stop this build.
  EXPECT_NE(tarq_test::thrown_text([&] { TARQ_wind_build_lp(sys, 0); }).find("UB lower than LB"), std::string::npos);
  fresh_program();
  // Balances are deliberately not rebuilt after the fresh program; without a busbar the unit falls
  // back on balance 0, which the message names.
  add(sys.solar_units, "S", nullptr);
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_solar_build_lp(sys, 0); }),
            "The solar S has no power balance to enter: balance 0 was not built at step 0");
}

}  // namespace
