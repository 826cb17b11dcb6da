// Batteries: connect to busbars and reserve groups, the energy balance and
// power columns, schedules, the charge-discharge binary, reserve deliveries
// within the power headroom, and the refusal of efficiencies not above 0.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "core/settings/global_settings.h"
#include "include/tarq_lib_interface.h"
#include "api/tarq_lib_system.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "lp/lp_matrix.h"
#include "objects/market/markets.h"
#include "objects/power_system/battery_lp.h"
#include "objects/power_system/busbar_lp.h"
#include "records/market/market.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/solar.h"
#include "records/power_system/wind.h"
#include "records/reserve/reserve_group.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"
#include "tests/support/test_numbers.h"

namespace {

using tarq_test::series_of;

using tarq_test::kNaN;

// ---- Connect, as a user relates objects through the handle ----

class BatteryConnect : public testing::Test {
 protected:
  // The handle is made anew for each test by the initializer of `lib`, since gtest builds one
  // fixture object per test, and it is freed here, so objects and relations of one test do not
  // reach the next. References returned by `create` must not be used after this.
  void TearDown() override { TarqFree(lib); }
  // T has to be the record type that belongs to the type string: the cast from `FindObject` is
  // unchecked. The check is an EXPECT because ASSERT can't be used in a function that returns a
  // value.
  template <typename T>
  T& create(const char* type, const char* name) {
    EXPECT_TRUE(lib->CreateObject(type, name).has_value()) << type;
    return *static_cast<T*>(lib->FindObject(type, name));
  }
  // Gives back the result of `AddStandardRelation`, which the tests read as 1 for accepted and 0
  // for refused. Both objects must exist before the call, because the lookups are dereferenced
  // without a check.
  int relate(const char* from_type, const char* from, const char* to_type, const char* to) {
    // Two lookups in a row: the type name gives the type index, and within that type the object
    // name gives the object index.
    const auto index = [&](const char* type, const char* name) {
      return *lib->FindObjectIndex(*lib->FindObjectTypeIndex(type), name);
    };
    return lib->AddStandardRelation(index(from_type, from), index(to_type, to));
  }
  TarqSystem* lib = TarqInit(true, true);
};

// The battery joins the group for the types whose obligation series exist
// when the relation is made, from either end; a series set later adds no
// type.
TEST_F(BatteryConnect, JoinsTheGroupForTheObligationsGivenAtConnection) {
  auto& battery = create<tarq_battery>("battery", "Bat");
  auto& from_group_end = create<tarq_battery>("battery", "Bat2");
  auto& group = create<tarq_reserve_group>("reserve_group", "G");
  group.fcr_n_up_obligation = series_of({5.0});
  group.frr_down_obligation = series_of({2.0});
  ASSERT_EQ(relate("battery", "Bat", "reserve_group", "G"), 1);
  ASSERT_EQ(relate("reserve_group", "G", "battery", "Bat2"), 1);
  group.rr_up_obligation = series_of({1.0});  // too late for both
  // Type 0 is fcr_n_up and type 5 is frr_down, the two series set before the relations. A size of
  // 2 shows that rr_up, set afterwards, got no entry.
  for (tarq_battery* member : {&battery, &from_group_end}) {
    EXPECT_EQ(member->reserve_groups.size(), 2u) << member->name;
    EXPECT_EQ(member->reserve_groups[0], std::vector<tarq_reserve_group*>{&group});
    EXPECT_EQ(member->reserve_groups[5], std::vector<tarq_reserve_group*>{&group});
  }
  EXPECT_EQ(group.battery_members.size(), 2u);
  // Members stand in the order in which the relations were made, whichever end they were made
  // from: Bat joined first, then Bat2 from the group's end.
  EXPECT_EQ(group.battery_members[0], (std::vector<tarq_battery*>{&battery, &from_group_end}));
  EXPECT_EQ(group.battery_members[5], (std::vector<tarq_battery*>{&battery, &from_group_end}));
}

// Checks two layers. Relations by name go through the handle first; then `connect` is called on
// the objects themselves, so that a refusal there does not depend on the handle's own filtering.
TEST_F(BatteryConnect, BatteriesWindAndSolarTakeABusbarAndNothingElse) {
  auto& busbar = create<tarq_busbar>("busbar", "B");
  auto& battery = create<tarq_battery>("battery", "Bat");
  auto& wind = create<tarq_wind>("wind", "W");
  auto& solar = create<tarq_solar>("solar", "S");
  create<TARQ_MULTI_MARKET>("market", "M");
  EXPECT_EQ(relate("battery", "Bat", "busbar", "B"), 1);
  EXPECT_EQ(relate("wind", "W", "busbar", "B"), 1);
  EXPECT_EQ(relate("solar", "S", "busbar", "B"), 1);
  EXPECT_EQ(battery.busbar, &busbar);
  EXPECT_EQ(wind.busbar, &busbar);
  EXPECT_EQ(solar.busbar, &busbar);
  EXPECT_EQ(busbar.batteries, std::vector<tarq_battery*>{&battery});
  EXPECT_EQ(busbar.wind_units, std::vector<tarq_wind*>{&wind});
  EXPECT_EQ(busbar.solar_units, std::vector<tarq_solar*>{&solar});
  // Through the handle other partners are refused; the objects themselves
  // refuse them as well, changing nothing.
  EXPECT_EQ(relate("battery", "Bat", "market", "M"), 0);
  auto& market = *static_cast<TARQ_MULTI_MARKET*>(lib->FindObject("market", "M"));
  tarq_reserve_group group("G");
  // With an obligation series present a battery would join this group, so the refusals below come
  // from wind and solar themselves and not from a group without types.
  group.fcr_n_up_obligation = series_of({1.0});
  // Three units against four partners, less the three pairs of a unit with itself, gives nine
  // refused pairs. Battery to battery is left out with those.
  for (CoreObject* unit : std::vector<CoreObject*>{&battery, &wind, &solar}) {
    for (CoreObject* partner : std::vector<CoreObject*>{&market, &battery, &wind, &solar}) {
      if (partner == unit) continue;
      ObjectRelation relation(0, unit, partner, RELATION_STANDARD);
      EXPECT_FALSE(unit->connect(relation)) << unit->type_name() << " to " << partner->type_name();
    }
  }
  for (CoreObject* unit : std::vector<CoreObject*>{&wind, &solar}) {
    ObjectRelation relation(0, unit, &group, RELATION_STANDARD);
    EXPECT_FALSE(unit->connect(relation)) << unit->type_name();
  }
  // The refused calls must leave no trace: the group has no members, and each busbar list still
  // holds just the one unit related through the handle above.
  EXPECT_TRUE(group.battery_members.empty());
  EXPECT_EQ(busbar.batteries.size(), 1u);
  EXPECT_EQ(busbar.wind_units.size(), 1u);
  EXPECT_EQ(busbar.solar_units.size(), 1u);
}

// ---- The program terms ----

class BatteryLp : public tarq_test::SystemFixture {
 protected:
  BatteryLp() : SystemFixture(2, 1) {}
  // The index is the position in `sys.busbars`, and the tests look up balance rows by it. The
  // vector holds pointers, so a returned reference stays valid when more busbars are added.
  tarq_busbar& add_busbar(const std::string& name) {
    sys.busbars.push_back(std::make_unique<tarq_busbar>(name));
    sys.busbars.back()->index = static_cast<int>(sys.busbars.size()) - 1;
    return *sys.busbars.back();
  }
  // Gives the limits that the expected numbers rest on: charge 4, discharge 5, energy 10. Passing
  // null leaves the battery without a busbar, and its powers then enter balance 0.
  tarq_battery& add_battery(const std::string& name, tarq_busbar* busbar) {
    sys.batteries.push_back(std::make_unique<tarq_battery>(name));
    tarq_battery& battery = *sys.batteries.back();
    battery.index = static_cast<int>(sys.batteries.size()) - 1;
    battery.max_charge_power = 4.0;
    battery.max_discharge_power = 5.0;
    battery.max_energy = 10.0;
    if (busbar != nullptr) {
      ObjectRelation relation(0, &battery, busbar, RELATION_STANDARD);
      EXPECT_TRUE(battery.connect(relation));
    }
    return battery;
  }
  // Set the group's obligation series before calling this, since the battery joins only for the
  // types whose series exist at that moment. A series of zeros is enough to join; whether the type
  // is asked for at a step is decided in the build.
  void join(tarq_battery& battery, tarq_reserve_group& group) {
    ObjectRelation relation(0, &battery, &group, RELATION_STANDARD);
    ASSERT_TRUE(battery.connect(relation));
  }
  // The busbar stage, then the batteries of scenario 0.
  void build() {
    // The busbar stage has to come first because the batteries write their powers into the balance
    // rows it makes; without row 0 a battery that has no busbar stops the build. A failed ASSERT
    // leaves only this helper, not the calling test.
    LpBuildCall call;
    call.system = &sys;
    ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
    ASSERT_EQ(battery_build_lp_call(call), 0);
    EXPECT_EQ(lp_check_program(sys), "");
  }
  // Looks up in scenario 0 and gives -1 when there is no such column.
  int column(LpColumnKind<3> kind, int t, int b) const { return LpBuilder(sys).find(kind, t, 0, b); }
  double element(int row, int column) const { return LpBuilder(sys).find_element(row, column); }
  char sense(int row) const { return sys.lp_matrix->get_row_sense(row); }

  // These initializers run in declaration order once the base fixture exists, so B0 gets index 0
  // and B1 index 1. Swapping them would change which balance row belongs to which busbar.
  tarq_busbar& b0 = add_busbar("B0");
  tarq_busbar& b1 = add_busbar("B1");
};

// Efficiencies 0.9 and 0.8, initial energy 3: per step the energy column in
// [0, max energy] (a constraint point of 1e40 falls back), charge and
// discharge with their costs per step, the balance carrying the energy on,
// and the powers in the busbar's balance (balance 0 without a busbar), for
// steps of one and of two hours.
TEST_F(BatteryLp, EnergyBalanceAndPowerColumns) {
  // Connected to B1 and not B0, so that its entries in balance 1 can be told apart from those of
  // the battery without a busbar, which go to balance 0.
  tarq_battery& battery = add_battery("Bat", &b1);
  battery.charge_efficiency = 0.9;
  battery.discharge_efficiency = 0.8;
  battery.initial_energy = 3.0;
  battery.charge_cost = 2.0;
  battery.discharge_cost = 3.0;
  battery.max_energy_constraint = series_of({1e40, 6.0});
  battery.min_energy_constraint = series_of({1e40, 1.0});
  battery.max_charge_power_constraint = series_of({2.0, 1e40});
  add_battery("Loose", nullptr);
  for (const int hours : {1, 2}) {
    SCOPED_TRACE(hours);
    hours_ = hours;
    // Each pass builds into a new program, so nothing found in the two-hour pass can be left over
    // from the one-hour pass.
    fresh_program();
    build();
    LpBuilder lp(sys);
    for (int t = 0; t < 2; ++t) {
      const int energy = column(lp_col::kBatteryEnergy, t, 0);
      const int charge = column(lp_col::kBatteryChargePower, t, 0);
      const int discharge = column(lp_col::kBatteryDischargePower, t, 0);
      ASSERT_GE(energy, 0);
      // At step 0 both constraint points are 1e40, so the bounds fall back to 0 and the battery's
      // own 10; at step 1 the given points 1 and 6 hold.
      EXPECT_EQ(lp.get_lb(energy), t == 0 ? 0.0 : 1.0);
      EXPECT_EQ(lp.get_ub(energy), t == 0 ? 10.0 : 6.0);
      EXPECT_EQ(lp.get_cost(energy), 0.0);
      EXPECT_EQ(lp.get_ub(charge), t == 0 ? 2.0 : 4.0);
      EXPECT_EQ(lp.get_ub(discharge), 5.0);
      EXPECT_EQ(lp.get_lb(charge), 0.0);
      EXPECT_EQ(lp.get_lb(discharge), 0.0);
      // Costs are per hour of the step: with two hours, charging costs 4 and discharging 6 per
      // unit of power.
      EXPECT_DOUBLE_EQ(lp.get_cost(charge), hours * 2.0);
      EXPECT_DOUBLE_EQ(lp.get_cost(discharge), hours * 3.0);
      const int balance = lp.find(lp_row::kBatteryEnergyBalance, t, 0, 0);
      EXPECT_EQ(sense(balance), 'E');
      EXPECT_EQ(element(balance, energy), 1.0);
      // Charging stores less than it takes and discharging draws more than it delivers: 1 / 0.8 =
      // 1.25. Over two hours, one unit of charge adds 1.8 to the energy and one unit of discharge
      // takes 2.5 from it.
      EXPECT_DOUBLE_EQ(element(balance, charge), -0.9 * hours);
      EXPECT_DOUBLE_EQ(element(balance, discharge), 1.25 * hours);
      // Step 0 has no energy column before it, so the initial energy 3 stands on the right-hand
      // side; later steps carry the energy over through a column instead.
      EXPECT_EQ(lp.get_rhs(balance), t == 0 ? 3.0 : 0.0);
      // The column looked up is that of step 0 in both passes. At t = 0 it is the step's own
      // energy, hence 1; at t = 1 it is the energy of the step before, hence -1.
      EXPECT_EQ(element(balance, column(lp_col::kBatteryEnergy, 0, 0)), t == 0 ? 1.0 : -1.0);
      const int busbar = lp.find(lp_row::kBusbarPowerBalance, t, 0, 1);
      EXPECT_EQ(element(busbar, discharge), 1.0);
      EXPECT_EQ(element(busbar, charge), -1.0);
      // Battery 1 is "Loose", which has no busbar: it enters balance 0 with the same signs,
      // discharge as supply and charge as demand.
      const int balance_zero = lp.find(lp_row::kBusbarPowerBalance, t, 0, 0);
      EXPECT_EQ(element(balance_zero, column(lp_col::kBatteryDischargePower, t, 1)), 1.0);
      EXPECT_EQ(element(balance_zero, column(lp_col::kBatteryChargePower, t, 1)), -1.0);
    }
    // No schedule, no binary and no reserves.
    EXPECT_EQ(lp.find(lp_row::kBatteryChargeSchedule, 0, 0, 0), -1);
    EXPECT_EQ(lp.find(lp_row::kBatteryDischargeSchedule, 0, 0, 0), -1);
    EXPECT_EQ(lp.find(lp_col::kBatteryChargeDischargeMip, 0, 0, 0), -1);
    EXPECT_EQ(lp.find(lp_row::kReserveBattery, 0, 0, 0, kLpUp), -1);
  }
}

// A battery whose balance row is missing stops the build by name.
TEST_F(BatteryLp, ABatteryWithoutABalanceRowStopsTheBuild) {
  // This destroys the busbars behind `b0` and `b1`, so neither reference may be used in the rest
  // of this test. The busbar stage is not run either, so there is no balance row 0 to find.
  sys.busbars.clear();
  add_battery("Loose", nullptr);
  EXPECT_EQ(tarq_test::thrown_text([&] { battery_build_lp(sys, 0); }),
            "The battery Loose has no power balance to enter: balance 0 was not built at step 0");
}

// Schedules at one step; -1 stands for no series. A value counts when it is
// given, a number and not 0: 1e40 (not given) and NaN set no schedule.
TEST_F(BatteryLp, Schedules) {
  struct Case {
    const char* what;
    // Since -1 means no series, a real schedule of -1 can't be written in this table; the cases
    // use other values.
    double charge, discharge, net;
    double charge_row, discharge_row;  // right-hand sides; -1: no row
  };
  // The sign of the net schedule picks the side: -5 means charge 5 and discharge 0, +5 the
  // reverse. A schedule given for one power goes before the net one, so discharge 3 with net -5
  // gives 3 and 5. One that does not count leaves the net value in force: discharge NaN with net 4
  // gives discharge 4. A net of 0 fixes nothing.
  const Case cases[] = {
      {"net -5 alone", -1, -1, -5, 5, 0},
      {"net +5 alone", -1, -1, 5, 0, 5},
      {"discharge 3 with net -5", -1, 3, -5, 5, 3},
      {"charge 0 alone", 0, -1, -1, -1, -1},
      {"charge 2 with net 0", 2, -1, 0, 2, -1},
      {"charge not given", 1e40, -1, -1, -1, -1},
      {"net not given", -1, -1, 1e40, -1, -1},
      {"net NaN", -1, -1, kNaN, -1, -1},
      {"discharge NaN with net 4", -1, kNaN, 4, 0, 4},
  };
  tarq_battery& battery = add_battery("Bat", &b0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All three series are replaced in every case, so no schedule carries over from the case
    // before. NaN is not equal to -1 and therefore does make a series.
    battery.charge_schedule = c.charge == -1 ? nullptr : series_of({c.charge, 0.0});
    battery.discharge_schedule = c.discharge == -1 ? nullptr : series_of({c.discharge, 0.0});
    battery.net_discharge_schedule = c.net == -1 ? nullptr : series_of({c.net, 0.0});
    fresh_program();
    build();
    LpBuilder lp(sys);
    // Expects either no row, for -1, or an equality that fixes the power at `rhs`. A right-hand
    // side of 0 is a real row that holds the power at 0, which differs from having no row.
    const auto check = [&](LpRowKind<3> kind, LpColumnKind<3> power, double rhs) {
      const int row = lp.find(kind, 0, 0, 0);
      if (rhs == -1) {
        EXPECT_EQ(row, -1);
        return;
      }
      ASSERT_GE(row, 0);
      EXPECT_EQ(sense(row), 'E');
      EXPECT_EQ(lp.get_rhs(row), rhs);
      EXPECT_EQ(element(row, column(power, 0, 0)), 1.0);
    };
    check(lp_row::kBatteryChargeSchedule, lp_col::kBatteryChargePower, c.charge_row);
    check(lp_row::kBatteryDischargeSchedule, lp_col::kBatteryDischargePower, c.discharge_row);
    EXPECT_EQ(lp.find(lp_row::kBatteryChargeSchedule, 1, 0, 0), -1);  // 0 at step 1
  }
}

// "charge_discharge_mip" set at step 1 only: a binary M there with
// charge + Pc M <= Pc and discharge - Pd M <= 0; nothing at step 0.
TEST_F(BatteryLp, ModeBinaryKeepsChargingAndDischargingApart) {
  tarq_battery& battery = add_battery("Bat", &b0);
  battery.charge_discharge_mip = series_of({0.0, 1.0});
  // The discharge row must take the step's limit 3 and not the battery's fixed 5. Charging has no
  // constraint series, so its limit stays 4.
  battery.max_discharge_power_constraint = series_of({1e40, 3.0});
  build();
  LpBuilder lp(sys);
  EXPECT_EQ(lp.find(lp_col::kBatteryChargeDischargeMip, 0, 0, 0), -1);
  EXPECT_EQ(lp.find(lp_row::kBatteryChargeDischargeMip, 0, 0, 0, 1), -1);
  const int mode = lp.find(lp_col::kBatteryChargeDischargeMip, 1, 0, 0);
  ASSERT_GE(mode, 0);
  EXPECT_EQ(sys.lp_matrix->get_var_type(mode), 'B');
  EXPECT_EQ(lp.get_lb(mode), 0.0);
  EXPECT_EQ(lp.get_ub(mode), 1.0);
  EXPECT_EQ(lp.get_cost(mode), 0.0);
  // The last index tells the rows apart: 1 limits charging, 0 limits discharging. With M = 0 they
  // read charge <= 4 and discharge <= 0; with M = 1, charge <= 0 and discharge <= 3.
  const int charging = lp.find(lp_row::kBatteryChargeDischargeMip, 1, 0, 0, 1);
  const int discharging = lp.find(lp_row::kBatteryChargeDischargeMip, 1, 0, 0, 0);
  EXPECT_EQ(sense(charging), 'L');
  EXPECT_EQ(lp.get_rhs(charging), 4.0);
  EXPECT_EQ(element(charging, column(lp_col::kBatteryChargePower, 1, 0)), 1.0);
  EXPECT_EQ(element(charging, mode), 4.0);
  EXPECT_EQ(sense(discharging), 'L');
  EXPECT_EQ(lp.get_rhs(discharging), 0.0);
  EXPECT_EQ(element(discharging, column(lp_col::kBatteryDischargePower, 1, 0)), 1.0);
  EXPECT_EQ(element(discharging, mode), -3.0);
}

// ---- Reserves ----

// Whether a group asks for a type at a step: an obligation above 0 that is
// given, or a market of the type.
TEST(ReserveGroupObligation, AboveZeroAndGivenOrTradedInAMarket) {
  tarq_reserve_group group("G");
  // One value for each kind of point, at type 4: above 0, zero, negative, not given and NaN. Only
  // the first counts as an obligation.
  group.frr_up_obligation = series_of({5.0, 0.0, -1.0, 1e40, kNaN});
  for (int t = 0; t < 5; ++t) EXPECT_EQ(group.has_obligation(4, t, 0), t == 0) << t;
  EXPECT_FALSE(group.has_obligation(4, 7, 0));  // beyond the series
  EXPECT_FALSE(group.has_obligation(5, 0, 0));  // no series
  EXPECT_FALSE(group.has_obligation(8, 0, 0));
  TARQ_MULTI_MARKET market("M");
  market.market_type = "frr_up";
  // The market gets its type from the name set above, and this is done before the group connects
  // to it.
  TARQ_market_resolve_type(&market);
  ObjectRelation relation(0, &group, &market, RELATION_STANDARD);
  ASSERT_TRUE(group.connect(relation));
  // With a market of the type the obligation values no longer matter: the steps with 0, -1, 1e40
  // and NaN now answer true as well. Type 5 stays false, so the market counts for its own type
  // alone.
  for (int t = 0; t < 5; ++t) EXPECT_TRUE(group.has_obligation(4, t, 0)) << t;
  EXPECT_FALSE(group.has_obligation(5, 0, 0));
}

// FCR_N obligations 5 at step 0 and 0 at step 1: delivery columns of both
// types at step 0 only, with the up and down headroom rows.
TEST_F(BatteryLp, ReserveDeliveriesWithinTheHeadroom) {
  tarq_battery& battery = add_battery("Bat", &b0);
  battery.max_charge_power_constraint = series_of({2.0, 2.0});  // the step's limit, not the fixed 4
  battery.fcr_n_up_cost = series_of({4.0, 4.0});
  tarq_reserve_group group("G");
  group.fcr_n_up_obligation = series_of({5.0, 0.0});
  group.fcr_n_down_obligation = series_of({5.0, 0.0});
  join(battery, group);
  // The same battery is built without and with the FCR_N equality; columns and headroom rows must
  // be the same in both, and only the equality row comes and goes.
  for (const int equality : {0, 1}) {
    SCOPED_TRACE(equality);
    sys.settings->fcr_n_equality_flag = equality;
    fresh_program();
    build();
    LpBuilder lp(sys);
    const int up = lp.find(lp_col::kBatteryReserveDelivery, 0, 0, 0, 0);
    const int down = lp.find(lp_col::kBatteryReserveDelivery, 0, 0, 0, 1);
    ASSERT_GE(up, 0);
    ASSERT_GE(down, 0);
    EXPECT_EQ(lp.get_cost(up), 4.0);
    EXPECT_EQ(lp.get_cost(down), 0.0);
    for (const int delivery : {up, down}) {
      EXPECT_EQ(lp.get_lb(delivery), 0.0);
      // The bound is the whole swing from full charging to full discharging: 2 + 5 = 7, with the
      // step's charge limit of 2.
      EXPECT_EQ(lp.get_ub(delivery), 7.0);
    }
    const int charge = column(lp_col::kBatteryChargePower, 0, 0);
    const int discharge = column(lp_col::kBatteryDischargePower, 0, 0);
    const int up_row = lp.find(lp_row::kReserveBattery, 0, 0, 0, kLpUp);
    const int down_row = lp.find(lp_row::kReserveBattery, 0, 0, 0, kLpDown);
    EXPECT_EQ(sense(up_row), 'L');
    // The row reads discharge - charge + up <= 5. A battery at rest can deliver 5 upwards, and one
    // charging at 2 can deliver 7, because it can also stop charging.
    EXPECT_EQ(lp.get_rhs(up_row), 5.0);
    EXPECT_EQ(element(up_row, discharge), 1.0);
    EXPECT_EQ(element(up_row, charge), -1.0);
    EXPECT_EQ(element(up_row, up), 1.0);
    EXPECT_EQ(element(up_row, down), 0.0);
    EXPECT_EQ(sense(down_row), 'L');
    // The mirror image: charge - discharge + down <= 2. At rest the battery can deliver 2
    // downwards, and when discharging at 5 it can deliver 7.
    EXPECT_EQ(lp.get_rhs(down_row), 2.0);
    EXPECT_EQ(element(down_row, discharge), -1.0);
    EXPECT_EQ(element(down_row, charge), 1.0);
    EXPECT_EQ(element(down_row, down), 1.0);
    EXPECT_EQ(element(down_row, up), 0.0);
    // Up less down equals 0, so both deliveries are of the same size; the row is there only when
    // the setting is 1.
    const int same = lp.find(lp_row::kBatteryFcrNEquality, 0, 0, 0);
    if (equality == 1) {
      ASSERT_GE(same, 0);
      EXPECT_EQ(sense(same), 'E');
      EXPECT_EQ(lp.get_rhs(same), 0.0);
      EXPECT_EQ(element(same, up), 1.0);
      EXPECT_EQ(element(same, down), -1.0);
    } else {
      EXPECT_EQ(same, -1);
    }
    EXPECT_EQ(lp.find(lp_col::kBatteryReserveDelivery, 1, 0, 0, 0), -1);
    EXPECT_EQ(lp.find(lp_col::kBatteryReserveDelivery, 1, 0, 0, 1), -1);
    EXPECT_EQ(lp.find(lp_row::kReserveBattery, 1, 0, 0, kLpUp), -1);
    EXPECT_EQ(lp.find(lp_row::kBatteryFcrNEquality, 1, 0, 0), -1);
  }
}

// Of two groups of a type, the first that asks for it at a step gives the
// battery its one column there; the cost is per hour of the step.
TEST_F(BatteryLp, TheFirstGroupAskingAtAStepGivesTheColumn) {
  hours_ = 2;
  fresh_program();
  tarq_battery& battery = add_battery("Bat", &b0);
  battery.frr_down_cost = series_of({1.5, 1e40});
  tarq_reserve_group first("G1");
  tarq_reserve_group second("G2");
  // At step 0 the first group asks for 0, so the second one gives the column; at step 1 both ask
  // and the first comes before it. Both series exist when the battery joins, so it is a member of
  // both groups.
  first.frr_down_obligation = series_of({0.0, 3.0});
  second.frr_down_obligation = series_of({2.0, 2.0});
  join(battery, first);
  join(battery, second);
  build();
  LpBuilder lp(sys);
  for (int t = 0; t < 2; ++t) {
    const int delivery = lp.find(lp_col::kBatteryReserveDelivery, t, 0, 0, 5);
    ASSERT_GE(delivery, 0) << t;
    // A cost of 1.5 per hour over two hours gives 3; the cost 1e40 at step 1 is not given and
    // counts as 0.
    EXPECT_EQ(lp.get_cost(delivery), t == 0 ? 3.0 : 0.0) << t;
    // A coefficient of 1 also at step 1, where both groups ask, shows that the delivery enters the
    // headroom once and not once per group. With no up type asked for, the up row is left out.
    EXPECT_EQ(element(lp.find(lp_row::kReserveBattery, t, 0, 0, kLpDown), delivery), 1.0) << t;
    EXPECT_EQ(lp.find(lp_row::kReserveBattery, t, 0, 0, kLpUp), -1) << t;
  }
}

// An efficiency not above 0 would store or deliver energy from nothing.
TEST_F(BatteryLp, RefusesAnEfficiencyNotAboveZero) {
  struct Case {
    double charge, discharge;
    const char* text;
  };
  // Each case spoils one efficiency and keeps the other at 1, so the text must name the right one.
  // NaN has to be refused too: it compares false with everything, so a test for "at or below 0"
  // would let it through.
  const Case cases[] = {
      {0.0, 1.0, "Battery Bat: the charge_efficiency 0 is not above 0"},
      {1.0, 0.0, "Battery Bat: the discharge_efficiency 0 is not above 0"},
      {-0.5, 1.0, "Battery Bat: the charge_efficiency -0.5 is not above 0"},
      {1.0, kNaN, "Battery Bat: the discharge_efficiency nan is not above 0"},
  };
  tarq_battery& battery = add_battery("Bat", &b0);
  for (const Case& c : cases) {
    battery.charge_efficiency = c.charge;
    battery.discharge_efficiency = c.discharge;
    fresh_program();
    LpBuildCall call;
    call.system = &sys;
    // The balance rows are built first so that the efficiency is the only reason left to stop;
    // otherwise the missing balance could be the error reported.
    ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
    EXPECT_EQ(tarq_test::thrown_text([&] { battery_build_lp(sys, 0); }), c.text);
  }
}

}  // namespace
