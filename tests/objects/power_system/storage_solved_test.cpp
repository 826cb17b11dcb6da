// Batteries and wind units solved through the run driver and the real
// solver plug-in, with optima worked out by hand: a battery buying in the
// cheap hour and selling in the dear one, its charge and discharge costs in
// the objective's production cost, the binary that stops it charging and
// discharging at once, and a wind unit curtailed at a cost.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "api/tarq_lib_system.h"
#include "core/messages/message_type_descriptor.h"
#include "core/messages/messages.h"
#include "core/tarq_sys.h"
#include "include/tarq_lib_interface.h"
#include "lp/lp_matrix.h"
#include "records/market/market.h"
#include "records/objective.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/wind.h"
#include "records/reserve/reserve_group.h"
#include "results/accounting/objective_terms.h"
#include "run/run_driver.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/plugin_run.h"
#include "tests/support/temp_dir.h"

namespace {

using tarq_test::series_of;

class StorageSolved : public testing::Test {
 protected:
  void TearDown() override { TarqFree(lib); }
  void start(int steps) { tarq_test::prepare_plugin_run(sys(), steps); }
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
  // Busbar "B" with market "M" buying and selling at the prices given, and
  // battery "Bat" of 10 MW both ways, efficiencies 0.9 and 0.8.
  tarq_battery& battery_at_market(const std::vector<double>& prices) {
    start(static_cast<int>(prices.size()));
    create<tarq_busbar>("busbar", "B");
    TARQ_MULTI_MARKET& market = create<TARQ_MULTI_MARKET>("market", "M");
    market.buy_price = series_of(prices);
    market.sale_price = series_of(prices);
    tarq_battery& battery = create<tarq_battery>("battery", "Bat");
    battery.max_charge_power = 10.0;
    battery.max_discharge_power = 10.0;
    battery.charge_efficiency = 0.9;
    battery.discharge_efficiency = 0.8;
    relate("market", "M", "busbar", "B");
    relate("battery", "Bat", "busbar", "B");
    return battery;
  }
  bool run() { return TARQ_optimize(sys(), 0, 0, 0, 1); }
  double objective() const { return sys()->lp_problem->objective_value; }
  double figure(const char* term) const {
    return sys()->scenario_objectives[0]->component_values[TARQ_objective_component_index(term)];
  }
  const std::vector<std::string>& printed(int number) const {
    return TARQ_mess_find_type(sys(), number)->printed_texts;
  }
  static std::vector<double> values(const TimeSeries& series) {
    const auto row = series.scenario_values(0);
    return {row.begin(), row.end()};
  }

  tarq_test::TempDir dir;
  tarq_test::ScopedCwd cwd{dir.path()};
  TarqSystem* lib = TarqInit(true, true);
};

// Prices 10 then 30: 10 MW bought into the battery store 9 MWh, which give
// 7.2 MW at 30: 100 - 216. With room for 4.5 MWh only, half of that. One
// more MWh stored at either step would be sold at 0.8 x 30.
TEST_F(StorageSolved, BatteryShiftsEnergyToTheDearHour) {
  struct Case {
    double max_energy;
    double charge, discharge, optimum;
  };
  for (const Case& c : {Case{100.0, 10.0, 7.2, -116.0}, Case{4.5, 5.0, 3.6, -58.0}}) {
    SCOPED_TRACE(c.max_energy);
    TarqFree(lib);
    lib = TarqInit(true, true);
    tarq_battery& battery = battery_at_market({10.0, 30.0});
    battery.max_energy = c.max_energy;
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), c.optimum, 1e-6);
    EXPECT_NEAR(battery.power_charge->get_value(0, 0), c.charge, 1e-6);
    EXPECT_NEAR(battery.power_discharge->get_value(1, 0), c.discharge, 1e-6);
    EXPECT_NEAR(battery.power_discharge->get_value(0, 0), 0.0, 1e-6);
    EXPECT_NEAR(battery.power_charge->get_value(1, 0), 0.0, 1e-6);
    EXPECT_NEAR(battery.net_power_discharge->get_value(1, 0), c.discharge, 1e-6);
    const std::vector<double> energy = values(*battery.energy);
    ASSERT_EQ(energy.size(), 3u);
    EXPECT_NEAR(energy[0], 0.0, 1e-6);
    EXPECT_NEAR(energy[1], 0.9 * c.charge, 1e-6);
    EXPECT_NEAR(energy[2], 0.0, 1e-6);
    if (c.max_energy == 100.0) {
      EXPECT_NEAR(battery.energy_value->get_value(0, 0), 24.0, 1e-6);
      EXPECT_NEAR(battery.energy_value->get_value(1, 0), 24.0, 1e-6);
    }
  }
}

// Charge cost 1 and discharge cost 2 per MWh: 10 + 14.4 in the production
// cost, and the breakdown's grand total is the solver's objective.
TEST_F(StorageSolved, ChargeAndDischargeCostsAreProductionCosts) {
  tarq_battery& battery = battery_at_market({10.0, 30.0});
  battery.max_energy = 100.0;
  battery.charge_cost = 1.0;
  battery.discharge_cost = 2.0;
  ASSERT_TRUE(run());
  EXPECT_NEAR(objective(), -91.6, 1e-6);
  EXPECT_NEAR(figure("production_cost"), 24.4, 1e-6);
  EXPECT_NEAR(figure("market_sale_buy"), -116.0, 1e-6);
  EXPECT_NEAR(sys()->scenario_objectives[0]->grand_total, -91.6, 1e-6);
  EXPECT_NEAR(sys()->average_objective->grand_total, objective(), 1e-6);
}

// A full battery (10 of 10 MWh) paid 10 per MWh it takes: charging 10 and
// discharging 7.2 at once leaves it full and takes 2.8 MWh. The binary
// forbids it, and then the battery does nothing.
TEST_F(StorageSolved, ModeBinaryStopsChargingAndDischargingAtOnce) {
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    TarqFree(lib);
    lib = TarqInit(true, true);
    tarq_battery& battery = battery_at_market({-10.0});
    battery.max_energy = 10.0;
    battery.initial_energy = 10.0;
    if (binary) battery.charge_discharge_mip = series_of({1.0});
    const std::size_t before = printed(3338).size();
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), binary ? 0.0 : -28.0, 1e-6);
    EXPECT_NEAR(battery.power_charge->get_value(0, 0), binary ? 0.0 : 10.0, 1e-6);
    EXPECT_NEAR(battery.power_discharge->get_value(0, 0), binary ? 0.0 : 7.2, 1e-6);
    // The idle battery's columns may hold solver noise of 1e-12 MW, which
    // is no simultaneous charging and discharging.
    ASSERT_EQ(printed(3338).size() - before, binary ? 0u : 1u);
    if (!binary) {
      EXPECT_EQ(printed(3338).back(),
                "Simultaneous charging and discharging for battery Bat at timestep 0. Charging 10.000 MW and "
                "discharging 7.200 MW.\n");
    }
  }
}

// A battery of 10 MW both ways holding 50 MWh, with a reserve group asking
// 6 MW of FCR-N (up, or down) at 100 per MWh short, over two hours. Where
// the step's discharge limit is 0 it can give up-reserve only by charging
// less than it charges: it buys 6 MW at 10 (60) to hold the 6; in the next
// hour it sells 4 and holds 6 of its 10 (-40): 20 in all. Where the step's
// charge limit is 0 it can give down-reserve only by discharging: at 1 with
// a discharge cost of 5 it loses 4 per MWh and discharges 6 (24), then
// holds 6 for free. Neither is short anywhere.
TEST_F(StorageSolved, AReserveHeldWithinTheStepsPowerLimits) {
  struct Case {
    bool up;
    double price;
    double discharge_cost;
    double objective;
    double charge0, discharge0, discharge1;
  };
  for (const Case& c : {Case{true, 10.0, 0.0, 20.0, 6.0, 0.0, 4.0}, Case{false, 1.0, 5.0, 24.0, 0.0, 6.0, 0.0}}) {
    SCOPED_TRACE(c.up ? "up" : "down");
    TarqFree(lib);
    lib = TarqInit(true, true);
    tarq_battery& battery = battery_at_market({c.price, c.price});
    battery.max_energy = 100.0;
    battery.initial_energy = 50.0;
    battery.discharge_cost = c.discharge_cost;
    (c.up ? battery.max_discharge_power_constraint : battery.max_charge_power_constraint) = series_of({0.0, 10.0});
    tarq_reserve_group& group = create<tarq_reserve_group>("reserve_group", "G");
    (c.up ? group.fcr_n_up_obligation : group.fcr_n_down_obligation) = series_of({6.0, 6.0});
    group.fcr_n_penalty_cost = series_of({100.0, 100.0});
    relate("battery", "Bat", "reserve_group", "G");
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), c.objective, 1e-6);
    EXPECT_NEAR(figure("reserve_violation_penalty"), 0.0, 1e-6);
    EXPECT_NEAR(battery.power_charge->get_value(0, 0), c.charge0, 1e-6);
    EXPECT_NEAR(battery.power_discharge->get_value(0, 0), c.discharge0, 1e-6);
    EXPECT_NEAR(battery.power_discharge->get_value(1, 0), c.discharge1, 1e-6);
    const auto& delivery = c.up ? battery.fcr_n_up_delivery : battery.fcr_n_down_delivery;
    EXPECT_NEAR(delivery->get_value(0, 0), 6.0, 1e-6);
    EXPECT_NEAR(delivery->get_value(1, 0), 6.0, 1e-6);
  }
}

// Load 50 and a forecast of 80: a market taking 20 at 2 is worth more than
// the 5 per MWh curtailing costs, so 10 are curtailed (50 - 40). Without
// the cost and the market, the load takes 50 and 30 are curtailed for free.
TEST_F(StorageSolved, WindCurtailedAtItsCost) {
  struct Case {
    bool market;
    double delivered, curtailed, optimum;
  };
  for (const Case& c : {Case{true, 70.0, 10.0, 10.0}, Case{false, 50.0, 30.0, 0.0}}) {
    SCOPED_TRACE(c.market);
    TarqFree(lib);
    lib = TarqInit(true, true);
    start(1);
    create<tarq_busbar>("busbar", "B").load = series_of({50.0});
    tarq_wind& wind = create<tarq_wind>("wind", "W");
    wind.power_forecast = series_of({80.0});
    relate("wind", "W", "busbar", "B");
    if (c.market) {
      wind.curtailment_cost = series_of({5.0});
      TARQ_MULTI_MARKET& market = create<TARQ_MULTI_MARKET>("market", "M");
      market.sale_price = series_of({2.0});
      market.max_sale = series_of({20.0});
      relate("market", "M", "busbar", "B");
    }
    ASSERT_TRUE(run());
    EXPECT_NEAR(objective(), c.optimum, 1e-6);
    EXPECT_NEAR(wind.power_delivered->get_value(0, 0), c.delivered, 1e-6);
    EXPECT_NEAR(wind.power_curtailed->get_value(0, 0), c.curtailed, 1e-6);
    EXPECT_NEAR(figure("wind_curtailment_cost"), c.market ? 50.0 : 0.0, 1e-6);
  }
}

}  // namespace
