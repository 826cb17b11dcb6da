// Busbars: the balance row with its excess and deficit columns, the AC
// balance of a busbar on the AC network, connect and the lookup by name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/connections/relations.h"
#include "core/settings/global_settings.h"
#include "lp/lp_build.h"
#include "lp/lp_check.h"
#include "objects/power_system/busbar_lp.h"
#include "objects/power_system/busbars.h"
#include "records/generator/generator.h"
#include "records/market/contract.h"
#include "records/market/market.h"
#include "records/power_system/ac_line.h"
#include "records/power_system/battery.h"
#include "records/power_system/busbar.h"
#include "records/power_system/dc_line.h"
#include "records/power_system/network_area_table.h"
#include "records/power_system/solar.h"
#include "records/power_system/thermal.h"
#include "records/power_system/wind.h"
#include "records/pump/pump.h"
#include "records/reserve/reserve_group.h"
#include "tests/objects/market_fixture.h"
#include "tests/support/thrown_text.h"

namespace {

using tarq_test::series_of;

// The tests fill sys.busbars first, call build(), then read the finished matrix back through an
// LpBuilder. A busbar added after build() would have no rows.
class BusbarLp : public tarq_test::SystemFixture {
 protected:
  // Three steps of two hours each: the loops below run t from 0 to 2, and the hours show up as the
  // factor 2 in the penalty cost.
  BusbarLp() : SystemFixture(3, 2) {}
  // The index must equal the position in sys.busbars, because the lookups in the matrix use it as
  // the key of the busbar's rows and columns. The returned reference survives later calls: the
  // list holds pointers, so growing it moves those and not the busbars.
  tarq_busbar& add_busbar(const std::string& name) {
    sys.busbars.push_back(std::make_unique<tarq_busbar>(name));
    sys.busbars.back()->index = static_cast<int>(sys.busbars.size()) - 1;
    return *sys.busbars.back();
  }
  // One call covers the whole horizon, since rows for all three steps are looked up after it. A
  // failed ASSERT leaves build() but not the calling test, which then goes on to its own lookups.
  void build() {
    LpBuildCall call;
    call.system = &sys;
    call.scenario = 0;
    ASSERT_EQ(TARQ_busbars_build_lp(call), 0);
  }
};

// The signs give supply - excess + deficit = load. At t = 1 busbar B0 has the right-hand side 10 x
// (1 + 1) = 20, and with no units connected a deficit of 20 closes the row at a cost of 20 x 10000
// = 200000.
TEST_F(BusbarLp, BalanceRowHoldsTheLoadAndPenalisedExcessAndDeficit) {
  tarq_busbar& loaded = add_busbar("B0");
  loaded.load = series_of({10.0, 20.0, 30.0});
  // B1 keeps an empty load series, which must read as 0 in each step and still give the busbar its
  // row and both penalty columns.
  add_busbar("B1");
  sys.settings->load_penalty_flag = 0;  // keeps the columns all the same
  build();
  LpBuilder lp(sys);
  for (int b = 0; b < 2; ++b) {
    for (int t = 0; t < 3; ++t) {
      const int row = lp.find(lp_row::kBusbarPowerBalance, t, 0, b);
      // A lookup that finds nothing returns -1, so the test must stop here before that value is
      // used as a row number.
      ASSERT_GE(row, 0);
      EXPECT_EQ(sys.lp_matrix->get_row_sense(row), 'E');
      EXPECT_EQ(lp.get_rhs(row), b == 0 ? 10.0 * (t + 1) : 0.0);
      // The last key tells the two penalty columns of a busbar apart: 0 is the excess, 1 the
      // deficit.
      const int excess = lp.find(lp_col::kBusbarPenalty, t, 0, b, 0);
      const int deficit = lp.find(lp_col::kBusbarPenalty, t, 0, b, 1);
      ASSERT_GE(excess, 0);
      ASSERT_GE(deficit, 0);
      EXPECT_EQ(lp.find_element(row, excess), -1.0);
      EXPECT_EQ(lp.find_element(row, deficit), 1.0);
      for (const int column : {excess, deficit}) {
        EXPECT_EQ(lp.get_cost(column), 2.0 * 5000.0);  // h x "load_penalty_cost"
        EXPECT_EQ(lp.get_lb(column), 0.0);
        EXPECT_EQ(lp.get_ub(column), kLpInfinity);
      }
    }
    // No AC line: neither the AC balance nor the injection column.
    EXPECT_EQ(lp.find(lp_row::kBusbarAcBalance, 0, 0, b), -1);
    EXPECT_EQ(lp.find(lp_col::kBusbarPowerBalance, 0, 0, b), -1);
  }
  EXPECT_EQ(lp_check_program(sys), "");
}

// A busbar counts as on the AC network if it has a line in either direction: FROM has an outgoing
// one, TO an incoming one, OFF none. The line is not in sys.ac_lines, so the busbar's own lists
// decide.
TEST_F(BusbarLp, BusbarsOnTheAcNetworkGetTheAcBalance) {
  tarq_busbar& from = add_busbar("FROM");
  tarq_busbar& to = add_busbar("TO");
  tarq_busbar& off = add_busbar("OFF");
  tarq_ac_line line("L");
  from.ac_lines_out.push_back(&line);
  to.ac_lines_in.push_back(&line);
  build();
  LpBuilder lp(sys);
  for (int t = 0; t < 3; ++t) {
    for (const tarq_busbar* busbar : {&from, &to}) {
      const int injection = lp.find(lp_col::kBusbarPowerBalance, t, 0, busbar->index);
      const int ac_row = lp.find(lp_row::kBusbarAcBalance, t, 0, busbar->index);
      ASSERT_GE(injection, 0);
      ASSERT_GE(ac_row, 0);
      // The injection needs both signs. It leaves the power balance with -1 and enters the AC
      // balance with +1, so a surplus of 30 at FROM is an injection of 30, while TO, taking in 30
      // over the line, has an injection of -30.
      EXPECT_EQ(lp.get_lb(injection), -kLpInfinity);
      EXPECT_EQ(lp.get_ub(injection), kLpInfinity);
      EXPECT_EQ(lp.get_cost(injection), 0.0);
      EXPECT_EQ(lp.find_element(lp.find(lp_row::kBusbarPowerBalance, t, 0, busbar->index), injection), -1.0);
      EXPECT_EQ(sys.lp_matrix->get_row_sense(ac_row), 'E');
      EXPECT_EQ(lp.get_rhs(ac_row), 0.0);
      EXPECT_EQ(lp.find_element(ac_row, injection), 1.0);
    }
    EXPECT_EQ(lp.find(lp_row::kBusbarAcBalance, t, 0, off.index), -1);
  }
}

// One partner of each type the busbar takes, with the list it lands in and
// its back pointer.
struct PartnerCase {
  // Owns the partner as its base type; the typed access is kept in the two functions below.
  std::unique_ptr<CoreObject> object;
  std::function<std::size_t(const tarq_busbar&)> listed;
  std::function<const tarq_busbar*()> back;
};

// Owner is the class that declares the back pointer. It differs from T for generators and pumps,
// whose busbar member sits in tarq_reserve_unit, so the type of the member pointer names that
// base.
template <typename T, typename Owner = T>
PartnerCase partner(std::size_t (*listed)(const tarq_busbar&), tarq_busbar* Owner::*back) {
  auto object = std::make_unique<T>("X");
  // Taken before the move, because afterwards the object is reachable through the case only as a
  // CoreObject, which has lost the type the back pointer needs.
  T* raw = object.get();
  return {std::move(object), listed, [raw, back] { return static_cast<Owner*>(raw)->*back; }};
}

// All partners go to the same busbar one after another, so a size of 1 shows that each type has a
// list of its own. Generators and pumps share a base but must not share a list.
TEST(BusbarConnect, TenPartnerTypesAreFiledAndPointBack) {
  tarq_busbar busbar("B");
  std::vector<PartnerCase> cases;
  cases.push_back(partner<TARQ_MULTI_MARKET>([](const tarq_busbar& b) { return b.markets.size(); }, &TARQ_MULTI_MARKET::busbar));
  cases.push_back(partner<tarq_generator, tarq_reserve_unit>([](const tarq_busbar& b) { return b.generators.size(); }, &tarq_reserve_unit::busbar));
  cases.push_back(partner<tarq_pump, tarq_reserve_unit>([](const tarq_busbar& b) { return b.pumps.size(); }, &tarq_reserve_unit::busbar));
  cases.push_back(partner<tarq_thermal_unit>([](const tarq_busbar& b) { return b.thermal_units.size(); }, &tarq_thermal_unit::busbar));
  cases.push_back(partner<tarq_ac_line>([](const tarq_busbar& b) { return b.ac_lines_out.size(); }, &tarq_ac_line::from_busbar));
  cases.push_back(partner<tarq_dc_line>([](const tarq_busbar& b) { return b.dc_lines_out.size(); }, &tarq_dc_line::from_busbar));
  cases.push_back(partner<tarq_contract>([](const tarq_busbar& b) { return b.contracts.size(); }, &tarq_contract::busbar));
  cases.push_back(partner<tarq_battery>([](const tarq_busbar& b) { return b.batteries.size(); }, &tarq_battery::busbar));
  cases.push_back(partner<tarq_wind>([](const tarq_busbar& b) { return b.wind_units.size(); }, &tarq_wind::busbar));
  cases.push_back(partner<tarq_solar>([](const tarq_busbar& b) { return b.solar_units.size(); }, &tarq_solar::busbar));
  for (PartnerCase& c : cases) {
    ObjectRelation relation(0, &busbar, c.object.get(), RELATION_STANDARD);
    EXPECT_TRUE(busbar.connect(relation)) << relation.to_type;
    EXPECT_EQ(c.listed(busbar), 1u) << relation.to_type;
    EXPECT_EQ(c.back(), &busbar) << relation.to_type;
  }
  // The busbar was the from side of both line relations, so the lines are outgoing. The incoming
  // lists are filled when a line connects to its to-end.
  EXPECT_TRUE(busbar.ac_lines_in.empty());
  EXPECT_TRUE(busbar.dc_lines_in.empty());
  tarq_reserve_group group("G");
  tarq_busbar other("C");
  // The element type is spelled out because the two pointers have different types, from which no
  // common list type can be deduced.
  for (CoreObject* refused : std::initializer_list<CoreObject*>{&group, &other}) {
    ObjectRelation relation(0, &busbar, refused, RELATION_STANDARD);
    EXPECT_FALSE(busbar.connect(relation)) << relation.to_type;
  }
}

// B1 stands before B10 so that a match by prefix would return the wrong busbar for "B10". Case
// counts too, and a miss gives null.
TEST(BusbarLookup, ByExactName) {
  tarq_sys sys{nullptr};
  sys.busbars.push_back(std::make_unique<tarq_busbar>("B1"));
  sys.busbars.push_back(std::make_unique<tarq_busbar>("B10"));
  EXPECT_EQ(TARQ_busbar_find(&sys, "B10"), sys.busbars[1].get());
  EXPECT_EQ(TARQ_busbar_find(&sys, "B1"), sys.busbars[0].get());
  EXPECT_EQ(TARQ_busbar_find(&sys, "b1"), nullptr);
}

// The search takes an area index from 0, one less than the area number stored in the slot: index 2
// seeks area 3 and index 1 seeks area 2, which no slot has, hence -1.
TEST(NetworkAreas, SlotsByAreaNumber) {
  NetworkAreaTable table;
  table.resize(4);
  for (int slot = 0; slot < 3; ++slot) table.loads[slot] = series_of({1.0});
  TARQ_set_area_number(&table, 0, 1);
  TARQ_set_area_number(&table, 1, 3);
  TARQ_set_area_number(&table, 2, 3);
  EXPECT_EQ(TARQ_find_area_slot(&table, 2), 1);  // the first of two slots of area 3
  EXPECT_EQ(TARQ_find_area_slot(&table, 0), 0);
  EXPECT_EQ(TARQ_find_area_slot(&table, 1), -1);
  EXPECT_EQ(TARQ_find_area_slot(nullptr, 0), -1);
  EXPECT_EQ(TARQ_area_number(&table, 2), 3);
  EXPECT_EQ(table.area_prices.size(), 4u);
  // Four slots end at 3, so 4 is the first one refused. Reading a number throws for a bad slot or
  // a null table, whereas the search above answers null with -1.
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_area_number(&table, 4); }), "Network area slot 4 does not exist");
  EXPECT_EQ(tarq_test::thrown_text([&] { TARQ_area_number(nullptr, 0); }), "The model has no network area table");
}

}  // namespace
